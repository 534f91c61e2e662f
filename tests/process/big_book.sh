#!/usr/bin/env bash
# A Records.Dat far larger than memory could take in at once (a sparse file): the real program,
# started headless, draws its welcome screen and its address book reaches the file, and SIGTERM
# still ends it at once, with the file untouched and no other data file made.
set -euo pipefail
tolva=$(realpath "$1")
timeout_s=${BIG_BOOK_TIMEOUT:-30}

work=$(mktemp -d)
pid=""
cleanup() {
  [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "big_book: $*" >&2
  [[ -s $work/tolva.log ]] && sed 's/^/  tolva: /' "$work/tolva.log" >&2
  exit 1
}
source "$(dirname "$0")/steps.sh"
holds_records_open() {
  running "$pid" || fail "the program ended by itself before it was told to"
  local fd
  for fd in /proc/"$pid"/fd/*; do
    [[ $(readlink "$fd" 2>/dev/null) == "$work/data/Records.Dat" ]] && return 0
  done
  return 1
}

mkdir -p "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
# A terabyte where the file system allows it, else well beyond this machine's memory.
truncate -s 1T "$work/data/Records.Dat" 2>/dev/null || truncate -s 64G "$work/data/Records.Dat"
size=$(stat -c %s "$work/data/Records.Dat")

(cd "$work/data" && exec env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" "$tolva") >"$work/tolva.log" 2>&1 &
pid=$!
# The book loads once the welcome screen has been drawn; then it opens Records.Dat.
wait_until "the address book to open Records.Dat behind the drawn welcome screen" holds_records_open

end_by_sigterm
(($(stat -c %s "$work/data/Records.Dat") == size)) || fail "Records.Dat changed its size"
(($(du -k "$work/data/Records.Dat" | cut -f1) < 64)) || fail "data was written into Records.Dat"
no_window_files_made
echo "big_book: a Records.Dat of $size bytes; SIGTERM ended the program after $took ms"
