#!/usr/bin/env bash
# A terminal command at work on the data folder as the program starts: an export into a named pipe
# that no one reads yet holds the folder for as long as that takes. The real program, started
# headless beside it, waits for the folder without opening a data file, and SIGTERM still ends it
# at once, with nothing written; the command then finishes its export as usual.
set -euo pipefail
tolva=$(realpath "$1")
timeout_s=${COMMAND_AT_WORK_TIMEOUT:-30}

work=$(mktemp -d)
pid="" command=""
cleanup() {
  [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null
  [[ -n $command ]] && kill -KILL "$command" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "command_at_work: $*" >&2
  local log
  for log in tolva command; do
    [[ -s $work/$log.log ]] && sed "s/^/  $log: /" "$work/$log.log" >&2
  done
  exit 1
}
source "$(dirname "$0")/steps.sh"
# The process sleeps between tries of a lock (its main thread waits in a nanosleep).
between_tries() {
  running "$1" || fail "the program ended by itself before it was told to"
  grep -q nanosleep "/proc/$1/wchan" 2>/dev/null
}
opens_a_data_file() {
  local fd
  for fd in /proc/"$1"/fd/*; do
    [[ $(readlink "$fd" 2>/dev/null) == "$work"/data/*.Dat ]] && return 0
  done
  return 1
}

mkdir -p "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
printf '%-2905s' Birch >"$work/data/Records.Dat"
chmod 600 "$work/data/Records.Dat"
before=$(sha256sum <"$work/data/Records.Dat")
mkfifo "$work/book.vcf"

(cd "$work/data" && exec "$tolva" export vcard "$work/book.vcf") >"$work/command.log" 2>&1 &
command=$!
wait_until "the export to hold the folder while it waits for a reader" \
  eval 'compgen -G "$work/runtime/tolva-*-command.lock" >/dev/null'

(cd "$work/data" && exec env QT_QPA_PLATFORM=offscreen "$tolva") >"$work/tolva.log" 2>&1 &
pid=$!
wait_until "the program to wait for the folder" between_tries "$pid"
! opens_a_data_file "$pid" || fail "the program opened a data file while a command held the folder"

end_by_sigterm
[[ $(sha256sum <"$work/data/Records.Dat") == "$before" ]] || fail "Records.Dat changed"
no_window_files_made

# The command goes on as if nothing had happened: its reader comes, and it exports the book.
cards=$(cat "$work/book.vcf")
status=0
wait "$command" || status=$?
command=""
((status == 0)) || fail "the export ended with status $status"
[[ $cards == *"FN:Birch"* ]] || fail "the export did not write the book's record: $cards"
echo "command_at_work: SIGTERM ended the program waiting for the folder after $took ms"
