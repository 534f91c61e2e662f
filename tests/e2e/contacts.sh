#!/usr/bin/env bash
# vCard files into the address book from outside the program, as the desktop and a terminal hand
# them over: the program started with a file (the desktop's open-with), then, while it runs, an
# import typed in a terminal and a second start with a file, both of which hand their files to the
# running program. Each time its book shows the report in a box and then the first new record, and
# Records.Dat holds the cards. (A drop of files on the book is checked by its window tests: no tool
# here can drag a file onto a window under X.)
#
# Usage: contacts.sh <tolva> <e2e_screen> <folder for the screenshots>
set -euo pipefail
tolva=$(realpath "$1")
screen_reader=$(realpath "$2")
shots=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"

BOOK="Rizuz Azuz"
REPORT="vCard Import!"
LAST_NAME=(1560 1920)
FIRST_NAME=(1560 2400)
RECORD=(4560 960)

# One record of Records.Dat: nine fields blank-padded to 60, 60, 100, 100, 25, 10, 25, 2500 and 25.
address_record() { printf '%-60s%-60s%-100s%-100s%-25s%-10s%-25s%-2500s%-25s' "$@"; }
card() { printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:%s;%s;;;\r\nEND:VCARD\r\n' "$1" "$2"; }

# The records the cards below give, in the order they came in.
expect_records() {
  local expected="" name
  for name in "$@"; do
    expected+=$(address_record "${name%,*}" "${name#*,}" "" "" "" "" "" "" "")
  done
  cmp -s "$(data_file Records.Dat)" <(printf '%s' "$expected") ||
    fail "Records.Dat does not hold the records $*, byte for byte"
}

# Whether the report box says the text, as a screen reader reads it.
report_says() {
  read_screen
  awk -F '\t' -v w="$REPORT" -v t="$1" '$1 == w && index($4 "\t" $5, t) { found = 1 } END { exit !found }' <<<"$screen"
}

# The window is the book's own box: a window manager keeps it above the book.
belongs_to_book() {
  local owner
  owner=$(xprop -id "$(window_id "$1")" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
  [[ -n $owner ]] && (($(printf '%d' "$owner") == $(window_id "$BOOK")))
}

# Waits for the report box with the text, closes it with Return, and waits for the book to show
# the first new record.
expect_report() {
  local text=$1 last=$2 first=$3 record=$4
  wait_window "$REPORT"
  wait_until "the report \"$text\"" report_says "$text"
  wait_until "the focus in the report" focused "$REPORT"
  belongs_to_book "$REPORT" || fail "the report belongs to no window of the book's: $(xprop -id "$(window_id "$REPORT")" WM_TRANSIENT_FOR)"
  shot "$REPORT" "report-$last"
  xdotool key Return
  wait_until "the report to close" hidden "$REPORT"
  wait_texts "$BOOK" text "${LAST_NAME[@]}" "$last" "${FIRST_NAME[@]}" "$first" "${RECORD[@]}" "$record"
  wait_until "the focus back in the book" focused "$BOOK"
}

started=$(now_ms)
mkdir -p "$shots"
rm -f "$shots"/*.png
start_desktop
cards="$work/cards"
mkdir "$cards"
{ card Ash Ann; card Birch Bob; } >"$cards/first.vcf"
card Cedar Cy >"$cards/second.vcf"
card Elm Eve >"$cards/third.vcf"

# ---- the desktop opens a file with the program
start_tolva "$cards/first.vcf"
expect_report "2 cards read: 2 added, 0 already in the book." Ash Ann " 1 /  2"
expect_records Ash,Ann Birch,Bob
say "a file the program was started with is in the book"

# ---- an import typed in a terminal goes to the running program
status=0
message=$(run_tolva import "$cards/second.vcf" 2>&1) || status=$?
((status == 0)) || fail "the import ended with status $status: $message"
[[ $message == *"handed to Tolva PIM"* ]] || fail "the import does not say where the files went: $message"
expect_report "1 card read: 1 added, 0 already in the book." Cedar Cy " 3 /  3"
expect_records Ash,Ann Birch,Bob Cedar,Cy
say "a terminal's import went to the running program"

# ---- a second start with a file hands it over and ends
status=0
(run_tolva "$cards/third.vcf" "$cards/first.vcf") >>"$work/second-start.log" 2>&1 || status=$?
((status == 0)) || fail "the second start ended with status $status: $(cat "$work/second-start.log")"
expect_report "3 cards read: 1 added, 2 already in the book." Elm Eve " 4 /  4"
expect_records Ash,Ann Birch,Bob Cedar,Cy Elm,Eve
running "$tolva_pid" || fail "the first copy ended"
say "a second start's files went to the running program"

# ---- the program ends as the desktop ends it, and the book is as the imports left it
kill -TERM "$tolva_pid"
wait_tolva_end
expect_records Ash,Ann Birch,Bob Cedar,Cy Elm,Eve
# With the program gone the terminal's import writes the book itself.
message=$(run_tolva import "$cards/third.vcf" 2>&1) || fail "the import without the program failed: $message"
[[ $message == *"1 card read: 0 added, 1 already in the book."* ]] || fail "the import says: $message"
say "passed in $((($(now_ms) - started) / 1000)) s"
