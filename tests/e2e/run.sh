#!/usr/bin/env bash
# The whole program as a person meets it, under a real X server: start-up, two records typed and
# kept, an alarm that brings its record back at the next start, and a round of the other windows
# through the welcome screen's Programs menu before its Exit saves them. With E2E_WM set, the same
# run goes on under that window manager, which also checks that the backdrop stays beneath and
# that the window on show holds the focus.
#
# Usage: run.sh <tolva> <e2e_screen> <folder for the screenshots>
set -euo pipefail
tolva=$(realpath "$1")
screen_reader=$(realpath "$2")
shots=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"

BOOK="Rizuz Azuz"
WELCOME="Well Come Screen"
NOTICE="An Alarm Has Been Triggered In Your Address Book Please Check!"

# The address book's controls, in twips of its client area: left, top, width, height.
LAST_NAME=(1560 1920 3255 405)
FIRST_NAME=(1560 2400 2415 405)
ADDRESS1=(1560 2880 4095 405)
ADDRESS2=(1560 3360 4095 405)
COUNTY=(1560 3840 1815 405)
ZIP=(3840 3840 1695 405)
PHONE=(1920 4320 2775 405)
RECORD=(4560 960 1215 405)
NEW=(6000 240 1095 255)
NEXT=(6000 600 1095 255)
ALARM=(6000 2040 1095 255)
SET=(2520 600 375 375)
EXIT=(6000 4800 1095 375)
CALENDAR=(0 240)      # the picture box the month is drawn in
CALENDAR_TEXT=(0 0)   # the day last picked on it
ALARM_DATE=(2520 240) # the record's alarm
DATE_TODAY=(4200 240)
NOTES=(0 2400)
ADDRESS_BOXES=(LAST_NAME FIRST_NAME ADDRESS1 ADDRESS2 COUNTY ZIP PHONE)

FIRST=("Smith" "John" "12 High Street" "Little Wittering" "Kent" "TN1 2AB" "01234 567890")
SECOND=("Jones" "Mary" "3 Mill Lane" "Upper Slaughter" "Glos" "GL54 2HJ" "09876 543210")

# One record of Records.Dat: nine fields blank-padded to 60, 60, 100, 100, 25, 10, 25, 2500 and 25.
address_record() { printf '%-60s%-60s%-100s%-100s%-25s%-10s%-25s%-2500s%-25s' "$@"; }

expect_records() {
  cmp "$(data_file Records.Dat)" <(address_record "${FIRST[@]}" "" "" && address_record "${SECOND[@]}" "" "$1") ||
    fail "Records.Dat does not hold the two records byte for byte"
}

type_address() {
  local texts=("$@") i=0
  local -n place
  for place in "${ADDRESS_BOXES[@]}"; do
    type_into "$BOOK" "${place[@]}" "${texts[i++]}"
  done
}

# Waits until the seven address boxes say the texts.
expect_address() {
  local texts=("$@") i=0 expected=()
  local -n place
  for place in "${ADDRESS_BOXES[@]}"; do
    expected+=("${place[0]}" "${place[1]}" "${texts[i++]}")
  done
  wait_texts "$BOOK" text "${expected[@]}"
}

# A run that crossed midnight would look for two different days' alarms; wait for the new day.
clear_of_midnight() {
  local left=$(($(date -d 'tomorrow 00:00' +%s) - $(date +%s)))
  if ((left < 180)); then
    say "waiting ${left} s for midnight to pass"
    sleep $((left + 1))
  fi
}

# Clicks today's cell of a calendar, the address book's unless a window and the place of its
# picture box are given. The calendar sizes its picture box to hold exactly seven by eight cells
# inside the 3-D border (60 twips); rows 0 and 1 hold the title and the weekday initials, and day
# 1 stands in row 2 under its weekday, Sunday first.
click_today_on_calendar() {
  control_box "${1:-$BOOK}" filler "${2:-${CALENDAR[0]}}" "${3:-${CALENDAR[1]}}"
  local border=$(($(px 60) / 2))
  local cell_w=$(((box_w - 2 * border) / 7)) cell_h=$(((box_h - 2 * border) / 8))
  local first_column day index
  first_column=$(date -d "$(date +%Y-%m-01)" +%w)
  day=$(date +%-d)
  index=$((first_column + day - 1))
  xdotool mousemove $((box_x + border + (index % 7) * cell_w + cell_w / 2)) \
    $((box_y + border + (2 + index / 7) * cell_h + cell_h / 2)) click 1
}

# The welcome screen's notice label in the screen last read.
welcome_label() { awk -F '\t' -v w="$WELCOME" '$1 == w && $3 == "label" { print; exit }' <<<"$screen"; }

# Pixels of the picture, within the box, that are red.
red_pixels() {
  convert "$1" -crop "${box_w}x${box_h}+${box_x}+${box_y}" +repage -fuzz 20% \
    -fill black +opaque red -fill white -opaque red -format '%[fx:round(mean*w*h)]' info:
}

# The clock's time of day is on show, as its half-second timer writes it: "9:5:7 a".
clock_ticking() {
  read_screen
  [[ $(control_text Clock label 1800 0) =~ ^[0-9]{1,2}:[0-9]{1,2}:[0-9]{1,2}\ [ap]$ ]]
}

# The window is on top with the backdrop beneath it and holds the focus (under a window manager).
expect_on_top() {
  wait_until "\"$1\" on top of the backdrop with the focus" stacked_over_backdrop "$1"
  expect_fixed_border "$1"
}

# A program window's form has no minimise, maximise or close box and a fixed size. Both window
# managers take the program's word on maximising and resizing; xfwm4 on minimising too (openbox
# draws minimise and close whatever a program asks, and its maximise button stays disabled).
fixed_border() {
  local actions
  actions=$(xprop -id "$(window_id "$1")" _NET_WM_ALLOWED_ACTIONS)
  observed="offered: $actions"
  [[ $actions == *_NET_WM_ACTION_MOVE* && $actions != *MAXIMIZE* && $actions != *RESIZE* ]] &&
    [[ $E2E_WM != xfwm4 || $actions != *MINIMIZE* ]]
}
expect_fixed_border() {
  [[ ${E2E_WM:-} == openbox || ${E2E_WM:-} == xfwm4 ]] || return 0
  wait_until "\"$1\" to be offered moving and nothing more" fixed_border "$1"
}


# ---- 1. start-up
start_up() {
  start_tolva
  say "the address book was seen ${book_delay_ms} ms after the welcome screen"
  expect_on_top "$BOOK"
  fills_screen "$WELCOME" || fail "the welcome screen does not fill the screen: $frame"
  for f in Records.Dat Hidden.Dat; do
    [[ -f $(data_file "$f") ]] || fail "$f was not created"
    (($(file_size "$f") == 0)) || fail "$f is not empty"
  done
  wait_texts "$BOOK" text "${RECORD[@]:0:2}" " 1 /  1"
  shot root 1-start-up
  # The backdrop came up whole: its foot, which no other window covers, is one colour right
  # across (the server was made to read its memory before the first frame, through columns a
  # page apart that must never show).
  local screen_w screen_h colours
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  colours=$(convert "$shots/1-start-up.png" -crop "${screen_w}x20+0+$((screen_h - 60))" +repage -unique-colors \
    -format '%w' info:)
  ((colours == 1)) || fail "the welcome screen's foot is not one colour: $colours colours"
}

# ---- 2. two records, kept by the Exit button
two_records() {
  type_address "${FIRST[@]}"
  expect_address "${FIRST[@]}"
  click "$BOOK" "${NEW[@]}"
  wait_texts "$BOOK" text "${RECORD[@]:0:2}" " 2 /  2"
  blanker_off
  type_address "${SECOND[@]}"
  expect_address "${SECOND[@]}"
  shot "$BOOK" 2-second-record
  click "$BOOK" "${EXIT[@]}"
  wait_tolva_end
  expect_records ""

  start_tolva
  wait_texts "$BOOK" text "${RECORD[@]:0:2}" " 1 /  2"
  expect_address "${FIRST[@]}"
  shot "$BOOK" 2-first-record-again
}

# "Blanker Off!" hides the welcome screen and leaves the address book on show, and under a
# window manager on top and movable by its caption; the second record is then typed into it.
blanker_off() {
  options_menu b
  wait_until "the welcome screen to hide" hidden "$WELCOME"
  visible "$BOOK" || fail "the address book went with the welcome screen"
  [[ -n ${E2E_WM:-} ]] || return 0
  [[ $(stacking | tail -n 1) == "$BOOK" ]] || fail "the address book is not on top: $(stacking | paste -s -d '|')"
  frame_geometry "$BOOK"
  local from_x=$frame_x from_y=$frame_y x=$((frame_x + frame_w / 2)) y=$((frame_y + 6))
  xdotool mousemove "$x" "$y" sleep 0.1 mousedown 1 sleep 0.1 mousemove $((x + 20)) $((y + 15)) sleep 0.1 \
    mousemove $((x + 40)) $((y + 30)) sleep 0.1 mouseup 1
  wait_until "the address book to move by its caption" \
    eval 'frame_geometry "$BOOK"; ((frame_x == from_x + 40 && frame_y == from_y + 30))'
}

# ---- 3. an alarm for today on record 2 brings it back at the next start
alarm_today() {
  click "$BOOK" "${NEXT[@]}"
  wait_texts "$BOOK" text "${RECORD[@]:0:2}" " 2 /  2"
  local today
  today=$(control_text "$BOOK" label "${DATE_TODAY[@]}") || fail "the address book is not on show"
  [[ $today == "$(date +%d/%m/%Y)" ]] || fail "the address book's date today reads \"$today\""
  click "$BOOK" "${ALARM[@]}"
  wait_until "the Set button" on_show "$BOOK" "push button" "${SET[@]:0:2}"
  click_today_on_calendar
  wait_texts "$BOOK" label "${CALENDAR_TEXT[@]}" "$(date +%d/%m/%y)" "${ALARM_DATE[@]}" "$today"
  click "$BOOK" "${SET[@]}"
  wait_until "the Set button to go" eval '! on_show "$BOOK" "push button" "${SET[@]:0:2}"'
  shot "$BOOK" 3-alarm-set
  click "$BOOK" "${EXIT[@]}"
  wait_tolva_end
  expect_records "$today"
  [[ -z $(notices "$NOTICE") ]] || fail "the address book told the desktop of an alarm before its day"

  local streams
  streams=$(sound_streams)
  start_tolva
  wait_texts "$BOOK" text "${RECORD[@]:0:2}" " 2 /  2" "${LAST_NAME[@]:0:2}" "${SECOND[0]}"
  [[ -n $(control_line "$BOOK" text "${NOTES[@]}") ]] || fail "the notes page is not open"
  [[ -z $(control_line "$BOOK" text "${FIRST_NAME[@]:0:2}") ]] || fail "the address page is still on show"
  [[ $(welcome_label | cut -f 4) == "$NOTICE" ]] || fail "the welcome screen reads \"$(welcome_label | cut -f 4)\""
  shot root 3-alarm-at-start
  IFS=, read -r box_x box_y box_w box_h < <(welcome_label | cut -f 2)
  local red
  red=$(red_pixels "$shots/3-alarm-at-start.png")
  ((red > 50)) || fail "the alarm notice is not red ($red red pixels)"
  say "the alarm notice is on the welcome screen in red ($red red pixels)"
  shot "$BOOK" 3-notes-page

  # The desktop is told too: a notification on the record, and the alarm sound.
  wait_until "the alarm's notification" eval '[[ -n $(notices "$NOTICE") ]]'
  local notice
  notice=$(notices "$NOTICE")
  [[ $(cut -f 2,3,5,6,7 <<<"$notice") == "Tolva PIM	tolva	${SECOND[1]} ${SECOND[0]}	default,Show	2" ]] ||
    fail "the alarm's notification reads \"$notice\""
  wait_until "the alarm's sound" eval '(($(sound_streams) > streams))'
  say "the alarm was told to the desktop: a notification and a sound"
}

# ---- 4. a date-and-time alarm set a minute ahead rings: its stop button, a notification and the
# alarm sound; its stop button takes the notification down
CLOCK_CALENDAR=(0 2280)
DATE_TIME=(2040 1080 1215 405)
TIME_LIST=(1680 600 1695 345)
ALARM_DAY=(0 1560)
ALARM_TIME=(1680 1560)
STOP_DATE_ALARM=(3360 1560 615 375)

clock_alarm() {
  clear_of_midnight
  programs_menu c
  wait_window Clock
  click Clock "${DATE_TIME[@]}"
  click_today_on_calendar Clock "${CLOCK_CALENDAR[@]}"
  wait_texts Clock label "${ALARM_DAY[@]}" "$(date +%-d:%-m:%y)"
  local streams
  streams=$(sound_streams)
  click Clock "${TIME_LIST[@]}" # the first time: the next minute
  wait_until "the alarm's time" eval 'read_screen && [[ -n $(control_text Clock label "${ALARM_TIME[@]}") ]]'
  say "the date-and-time alarm is set for $(control_text Clock label "${ALARM_TIME[@]}")"

  TIMEOUT=$((TIMEOUT + 60)) wait_until "the date-and-time alarm to ring" on_show Clock "push button" "${STOP_DATE_ALARM[@]:0:2}"
  wait_until "the alarm's notification" eval '[[ -n $(notices "Date and time alarm") ]]'
  wait_until "the alarm's sound" eval '(($(sound_streams) > streams))'
  shot Clock 4-clock-alarm
  local notice
  notice=$(notices "Date and time alarm")
  [[ $(cut -f 2,3,5,6,7 <<<"$notice") == "Tolva PIM	tolva	$(date +%-d:%-m:%y) $(control_text Clock label "${ALARM_TIME[@]}")	default,Show	2" ]] ||
    fail "the alarm's notification reads \"$notice\""

  click Clock "${STOP_DATE_ALARM[@]}"
  wait_until "the notification to go" notice_closed "$(cut -f 1 <<<"$notice")"
  (($(notices "Date and time alarm" | wc -l) == 1)) || fail "the alarm raised more than one notification"
  say "the ring was told to the desktop and ended by its stop button"
}

# ---- 5. the other windows through the Programs menu, and the welcome screen's Exit
# A window manager draws a minimise button on the address book, which its form does not have;
# minimised, the book comes back through the Programs menu. The welcome screen is the active
# window once the book has gone: under xfwm4 at once; openbox minimises it along with the book,
# which belongs to it, and it comes back shown by the program, the book with it, a moment later.
# Until then a click on the backdrop would find nothing there.
minimised_book_comes_back() {
  xdotool windowminimize --sync "$(window_id "$BOOK")"
  wait_until "the welcome screen on show and active after the address book was minimised" \
    eval 'visible "$WELCOME" && [[ $(active_title) == "$WELCOME" ]]'
  programs_menu a
  wait_window "$BOOK"
  expect_on_top "$BOOK"
}

# The welcome screen's Exit; under a window manager, its close button (Alt+F4), which does the same.
end_from_welcome_screen() {
  if [[ -n ${E2E_WM:-} ]]; then
    click_backdrop
    xdotool key alt+F4
  else
    programs_menu x
  fi
}

other_windows() {
  programs_menu c
  wait_window Clock
  expect_on_top Clock
  wait_until "the address book to hide" hidden "$BOOK"
  wait_texts Clock label 0 0 "$(date +%-d:%-m:%y)"
  wait_until "the clock to tell the time" clock_ticking
  shot Clock 4-clock

  programs_menu n
  wait_window Planner
  expect_on_top Planner
  type_into Planner 1680 0 4335 375 "Pay the milkman"
  wait_texts Planner text 1680 0 "Pay the milkman"
  shot Planner 4-planner

  local finance="The Interest Rate Is A Fixed Amount "
  programs_menu f
  wait_window "$finance"
  expect_on_top "$finance"
  type_into "$finance" 0 240 1815 285 1000
  type_into "$finance" 0 960 1215 285 10
  type_into "$finance" 0 1920 1215 285 5
  click "$finance" 2400 2040 1215 495
  wait_texts "$finance" label 2400 240 "12.5" 2400 960 "500" 2400 1680 "1500"
  shot "$finance" 4-finance

  programs_menu l
  wait_window Lottery
  expect_on_top Lottery
  shot Lottery 4-lottery

  # Its Exit asks first: the box lies above it, with the backdrop still beneath; Yes closes it.
  click Lottery 4320 2400 975 495
  wait_window "Exit To Address Book!"
  expect_on_top "Exit To Address Book!"
  xdotool key Return
  wait_window "$BOOK"
  wait_until "the lottery to close" hidden Lottery
  expect_on_top "$BOOK"
  # Opened afresh, it still lies above the backdrop.
  programs_menu l
  wait_window Lottery
  expect_on_top Lottery

  programs_menu a
  wait_window "$BOOK"
  wait_until "the lottery to hide" hidden Lottery
  expect_on_top "$BOOK"
  [[ -z ${E2E_WM:-} ]] || minimised_book_comes_back

  end_from_welcome_screen
  wait_tolva_end
  (($(file_size Planner.Dat) == 3950)) || fail "Planner.Dat holds $(file_size Planner.Dat) bytes, not 3950"
  (($(file_size Clock.Dat) == 75)) || fail "Clock.Dat holds $(file_size Clock.Dat) bytes, not 75"
  [[ $(tail -c +3501 "$(data_file Planner.Dat)" | head -c 250) == "$(printf '%-250s' "Pay the milkman")" ]] ||
    fail "Planner.Dat does not hold the reminder typed before Exit"
}

# ---- 6. ended by the system: the SIGTERM a desktop sends at logout stores what was typed, as
# Exit does, and ends the program cleanly
ended_by_the_system() {
  start_tolva
  programs_menu n
  wait_window Planner
  click Planner 1680 0 4335 375
  wait_until "the focus in \"Planner\"" focused Planner
  xdotool key ctrl+a
  xdotool type --delay 15 "Ring the plumber"
  wait_texts Planner text 1680 0 "Ring the plumber"
  kill -TERM "$tolva_pid"
  wait_tolva_end
  [[ $(tail -c +3501 "$(data_file Planner.Dat)" | head -c 250) == "$(printf '%-250s' "Ring the plumber")" ]] ||
    fail "Planner.Dat does not hold the reminder typed before the program was told to end"
}

started=$(now_ms)
clear_of_midnight
mkdir -p "$shots"
rm -f "$shots"/*.png
start_desktop
part start_up
part two_records
part alarm_today
part clock_alarm
part other_windows
part ended_by_the_system
say "passed in $((($(now_ms) - started) / 1000)) s; screenshots in $shots"
