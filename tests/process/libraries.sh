#!/usr/bin/env bash
# The libraries that only some runs use are opened when first needed, not loaded with the program:
# the program does not name them among the libraries it is linked to, the command that needs one
# works with it, and a library it cannot use is told on the terminal with nothing written.
# Usage: libraries.sh PROGRAM HOLLOW_FOLDER, where HOLLOW_FOLDER holds libical.so.3 without any of
# the library's functions.
set -euo pipefail
tolva=$(realpath "$1")
hollow=$(realpath "$2")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "libraries: $*" >&2
  exit 1
}
mkdir -p "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

linked=$(readelf -d "$tolva" | awk '/\(NEEDED\)/ { print $NF }')
for library in libical; do
  ! grep -q "\[$library\." <<<"$linked" || fail "the program is linked to $library, which loads at every start"
done

# The calendar export opens the iCalendar library.
(cd "$work/data" && "$tolva" export ical out.ics) || fail "the calendar export failed"
grep -q '^BEGIN:VCALENDAR' "$work/data/out.ics" || fail "the calendar export wrote no calendar"

# A library that lacks what the export needs: a clear message, status 2, and no file.
status=0
message=$(cd "$work/data" && LD_LIBRARY_PATH="$hollow" "$tolva" export ical later.ics 2>&1) || status=$?
((status == 2)) || fail "the export with an unusable library ended with status $status: $message"
[[ $message == "tolva: The iCalendar library cannot be used: libical.so.3 has no function "*"; nothing was exported" ]] ||
  fail "unclear message: $message"
[[ ! -e $work/data/later.ics ]] || fail "a calendar was written without the library"
echo "libraries: opened when needed; an unusable one is told: $message"
