#!/usr/bin/env bash
# Desktop figures of the real program under its own Xvfb, each against a baseline of the same run:
#   start-up: from starting tolva to the welcome screen's first frame (the first drawing into it
#             once the X server has mapped it), against a minimal Qt program showing a window with
#             one line of text (both match and load a font); the same minimal window maximised,
#             as the welcome screen is, tells what drawing a whole screen costs by itself; the
#             maps alone, before anything is drawn; and how long after the welcome screen the
#             address book follows (by design a tenth of a second);
#   idle:     CPU time over a stretch of wall time with every window created and the game open;
#   memory:   peak resident memory with every window created, against the minimal program.
# Usage: bench/desktop.sh <build folder> [idle seconds]
set -euo pipefail
build=$(cd "$1" && pwd)
idle_seconds=${2:-30}
runs=11

# The X server, window and menu steps are those of the end-to-end test.
here=$(cd "$(dirname "$0")/../tests/e2e" && pwd)
source "$here/desktop.sh"
POLL=0.005
work=$(mktemp -d)
mkdir "$work/data" "$work/tmp"
trap stop_desktop EXIT
start_x_server
# A temp folder of its own: a copy of the program running elsewhere is not this run's business.
export QT_QPA_PLATFORM=xcb TMPDIR="$work/tmp"

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# Program and its arguments, --, then the titles of its windows in the order they come; prints for
# each window the milliseconds from the start to its map and to its first frame, as the X server
# reports them (looking for the windows from outside would add the lookups' own time, and more of
# it to a busier program).
startup_ms() {
  local program=()
  while [[ $1 != -- ]]; do
    program+=("$1")
    shift
  done
  shift
  (cd "$work/data" && "$build/bench/bench_map_watch" "$@" -- "${program[@]}" 2>/dev/null)
}

peak_kib() { awk '/VmHWM/ { print $2 }' "/proc/$1/status"; }
# Nanoseconds the process has run on a processor (all its threads).
cpu_ns() { awk '{ s += $1 } END { print s }' /proc/"$1"/task/*/schedstat; }

# The programs take turns, so that a machine that grows busier or quieter during the runs weighs
# on all alike.
minimal_runs="" maximised_runs="" tolva_runs=""
for _ in $(seq $runs); do
  minimal_runs+="$(startup_ms "$build/bench/bench_minimal_window" -- "Minimal Window")"$'\n'
  maximised_runs+="$(startup_ms "$build/bench/bench_minimal_window" --maximised -- "Minimal Window")"$'\n'
  rm -f "$work"/data/*.Dat
  tolva_runs+="$(startup_ms "$build/tolva" -- "Well Come Screen" "Rizuz Azuz")"$'\n'
done
# The median of a column of the runs: 1 and 2 the first window's map and first frame, 3 and 4 the
# second window's.
column() { awk -v c="$2" 'NF { print $c }' <<<"$1" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
welcome=$(column "$tolva_runs" 2) minimal=$(column "$minimal_runs" 2) maximised=$(column "$maximised_runs" 2)
welcome_map=$(column "$tolva_runs" 1) minimal_map=$(column "$minimal_runs" 1)
tolva=$(column "$tolva_runs" 4)
book_after=$(awk 'NF { print $4 - $2 }' <<<"$tolva_runs" | median)
# From the map to the first frame: the drawing itself, and for a whole screen the server's copy of it.
drawn_after() { awk 'NF { print $2 - $1 }' <<<"$1" | median; }
echo "start-up: tolva's welcome screen drawn after ${welcome} ms, minimal Qt window with a line of text ${minimal} ms, ratio $(ratio "$welcome" "$minimal") (aim: within 1.2)"
echo "          the minimal window maximised as the welcome screen is: ${maximised} ms, ratio of the welcome screen to it $(ratio "$welcome" "$maximised")"
echo "          mapped, before anything is drawn: welcome screen ${welcome_map} ms, minimal window ${minimal_map} ms, ratio $(ratio "$welcome_map" "$minimal_map")"
echo "          from the map to the first frame: welcome screen $(drawn_after "$tolva_runs") ms, minimal window $(drawn_after "$minimal_runs") ms, maximised $(drawn_after "$maximised_runs") ms"
echo "          the address book follows the welcome screen by ${book_after} ms (designed: 100 ms), ${tolva} ms after the start"

(cd "$work/data" && exec "$build/bench/bench_minimal_window") >/dev/null 2>&1 &
pid=$!
wait_window "Minimal Window"
sleep 0.5
minimal_kib=$(peak_kib $pid)
kill $pid; wait $pid 2>/dev/null || true

(cd "$work/data" && exec "$build/tolva") >/dev/null 2>&1 &
pid=$!
tolva_pid=$pid # stop_desktop ends it on any exit
wait_window "Rizuz Azuz"
# The first Programs switch creates every program window; then the game opens from the address
# book's File menu (its fifth item).
programs_menu n
wait_window "Planner"
programs_menu a
wait_window "Rizuz Azuz"
xdotool windowfocus --sync "$(window_id "Rizuz Azuz")" key alt+f
wait_until "the File menu" menu_open
xdotool key Down Down Down Down Return
wait_window "The  Foot - Ball  Game"
sleep 1
tolva_kib=$(peak_kib $pid)
before=$(cpu_ns $pid)
sleep "$idle_seconds"
after=$(cpu_ns $pid)
kill $pid; wait $pid 2>/dev/null || true

echo "idle: $(awk -v t=$((after - before)) -v s="$idle_seconds" 'BEGIN { printf "%.3f", 100 * t / 1e9 / s }') % of one core over ${idle_seconds} s with every window created and the game open (aim: below 0.5 %)"
echo "memory: tolva peak ${tolva_kib} KiB, minimal Qt window ${minimal_kib} KiB, ratio $(awk -v a="$tolva_kib" -v b="$minimal_kib" 'BEGIN { printf "%.2f", a / b }') (aim: within 2)"
