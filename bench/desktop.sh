#!/usr/bin/env bash
# Desktop figures of the real program under its own Xvfb, each against a baseline of the same run:
#   start-up: from starting tolva to the address book being mapped, against a minimal Qt program
#             showing one empty window;
#   idle:     CPU time over a stretch of wall time with every window created and the game open;
#   memory:   peak resident memory with every window created, against the minimal program.
# Usage: bench/desktop.sh <build folder> [idle seconds]
set -euo pipefail
build=$(cd "$1" && pwd)
idle_seconds=${2:-30}
runs=5

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Waits until a window of that exact title is mapped; prints the window id.
wait_window() {
  local title=$1 id
  for _ in $(seq 2000); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.005
  done
  echo "window \"$title\" never came" >&2
  return 1
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

startup_ms() { # program, then the titles of the windows to wait for in turn; prints each time
  local program=$1 start pid title times=()
  shift
  start=$(now_ms)
  (cd "$work" && exec "$program") >/dev/null 2>&1 &
  pid=$!
  for title in "$@"; do
    wait_window "$title" >/dev/null
    times+=($(( $(now_ms) - start )))
  done
  echo "${times[@]}"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

peak_kib() { awk '/VmHWM/ { print $2 }' "/proc/$1/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

minimal=$(for _ in $(seq $runs); do startup_ms "$build/bench/bench_minimal_window" "Minimal Window"; done | median)
tolva_runs=$(for _ in $(seq $runs); do rm -f "$work"/*.Dat; startup_ms "$build/tolva" "Well Come Screen" "Rizuz Azuz"; done)
welcome=$(awk '{ print $1 }' <<<"$tolva_runs" | median)
tolva=$(awk '{ print $2 }' <<<"$tolva_runs" | median)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "start-up: tolva's address book ${tolva} ms, minimal Qt window ${minimal} ms, ratio $(ratio "$tolva" "$minimal") (aim: within 1.5)"
echo "          of which the welcome screen ${welcome} ms, ratio $(ratio "$welcome" "$minimal"); the address book follows by design 100 ms after it"

(cd "$work" && exec "$build/bench/bench_minimal_window") >/dev/null 2>&1 &
pid=$!
wait_window "Minimal Window" >/dev/null
sleep 0.5
minimal_kib=$(peak_kib $pid)
kill $pid; wait $pid 2>/dev/null || true

(cd "$work" && exec "$build/tolva") >/dev/null 2>&1 &
pid=$!
welcome=$(wait_window "Well Come Screen")
wait_window "Rizuz Azuz" >/dev/null
# The first Programs switch creates every program window; then the game opens from the address
# book's File menu (its fifth item).
xdotool windowfocus --sync "$welcome" key --delay 60 alt+p n
wait_window "Planner" >/dev/null
xdotool windowfocus --sync "$welcome" key --delay 60 alt+p a
book=$(wait_window "Rizuz Azuz")
xdotool windowfocus --sync "$book" key --delay 60 alt+f Down Down Down Down Return
wait_window "The  Foot - Ball  Game" >/dev/null
sleep 1
tolva_kib=$(peak_kib $pid)
hz=$(getconf CLK_TCK)
before=$(cpu_ticks $pid)
sleep "$idle_seconds"
after=$(cpu_ticks $pid)
kill $pid; wait $pid 2>/dev/null || true

echo "idle: $(awk -v t=$((after - before)) -v hz="$hz" -v s="$idle_seconds" 'BEGIN { printf "%.3f", 100 * t / hz / s }') % of one core over ${idle_seconds} s with every window created and the game open (aim: below 0.5 %)"
echo "memory: tolva peak ${tolva_kib} KiB, minimal Qt window ${minimal_kib} KiB, ratio $(awk -v a="$tolva_kib" -v b="$minimal_kib" 'BEGIN { printf "%.2f", a / b }') (aim: within 2)"
