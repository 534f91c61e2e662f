#!/usr/bin/env bash
# The keyboard reaches the window in use. In each program window, after a click into it, every
# menu letter of its bar (Alt and the underlined letter) opens its own menu or runs its own
# command, and the welcome screen's letters that the window lacks open nothing of the welcome
# screen's. After each kind of box (message box, input box, file and printer dialog) the window
# that asked is the active window again and what is typed next reaches it, as the book is after the
# welcome screen's Blanker Off! has hidden the backdrop. With E2E_WM set, the
# same run goes on under that window manager.
#
# Usage: keys.sh <tolva> <e2e_screen>
set -euo pipefail
tolva=$(realpath "$1")
screen_reader=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"

BOOK="Rizuz Azuz"
WELCOME="Well Come Screen"
PRINT="Print Me"
FINANCE="The Interest Rate Is A Fixed Amount "
HELP="                         Help!"
CLIENT_HEIGHT["$PRINT"]=3120
CLIENT_HEIGHT["$HELP"]=5895

# Where a click into each window lands (twips of its client area: left, top, width, height): a
# text box where it has one, else a place where a click changes nothing.
LAST_NAME=(1560 1920 3255 405)
declare -A CLICK_AT=(
  ["$BOOK"]="${LAST_NAME[*]}"
  ["$PRINT"]="5400 2400 600 300"
  [Clock]="0 0 900 200"
  [Planner]="1680 0 4335 375"
  ["$FINANCE"]="0 240 1815 285"
  [Lottery]="0 0 5535 2160"
)

# ---- the window in use

# The window holds the keyboard: under a window manager it is the active window, on a bare X
# server the one with the input focus.
in_use() {
  observed="the active window \"$(active_title)\", the focus on \"$(xdotool getwindowfocus getwindowname 2>/dev/null)\""
  if [[ -n ${E2E_WM:-} ]]; then
    [[ $(active_title) == "$1" ]]
  else
    focused "$1"
  fi
}

expect_in_use() { wait_until "\"$1\" to be the window in use" in_use "$1"; }

click_into() {
  wait_window "$1"
  # shellcheck disable=SC2086 # the place is four numbers
  click "$1" ${CLICK_AT[$1]}
  expect_in_use "$1"
}

# ---- menus

# The program's drop-down menus on show (override-redirect windows, as menus are under X).
open_menus() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^tolva$' 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$id"
  done
}

# Whether exactly one menu is open and it hangs from the window's menu bar: its top left corner
# lies within the window, in its upper half. The welcome screen's menus hang from the top of the
# screen, far above every centred window. `menus` tells what was seen.
menu_of() {
  local ids X Y WIDTH HEIGHT menu_x menu_y
  mapfile -t ids < <(open_menus)
  menus="${#ids[@]} menus open"
  ((${#ids[@]} == 1)) || return 1
  client_geometry "${ids[0]}"
  menu_x=$X menu_y=$Y
  client_geometry "$(window_id "$1")"
  menus="a menu at $menu_x,$menu_y; \"$1\" stands at $X,$Y, ${WIDTH}x$HEIGHT"
  ((menu_x >= X && menu_x < X + WIDTH && menu_y >= Y && menu_y <= Y + HEIGHT / 2))
}

# Escape twice, as a person leaves a menu opened by its letter: the menu closes, then the bar
# gives the focus back. The second Escape waits until the menu has gone: sent while the program
# was still closing it, it reached the closing menu and was lost, and the bar kept the keyboard,
# so that the letters typed next opened its menus.
leave_menu() {
  xdotool key Escape
  wait_until "the menu to close after Escape" eval '[[ -z $(open_menus) ]]'
  xdotool key Escape
}

# Alt and the letter open the window's own menu, and nothing else opens.
own_menu() {
  local window=$1 letter=$2 menus=""
  xdotool key "alt+$letter"
  wait_until "a menu after Alt+$letter in \"$window\"" eval '[[ -n $(open_menus) ]]'
  menu_of "$window" || fail "Alt+$letter in \"$window\" did not open its own menu: $menus"
  leave_menu
}

# Alt and a letter of the welcome screen's that the window has not open nothing: a letter of the
# window's own menu pressed after it opens that menu alone. The program takes the keys in the
# order they come, so once that menu is open the first letter has been handled.
no_menu() {
  local window=$1 letter=$2 own=$3 menus=""
  xdotool key "alt+$letter" "alt+$own"
  wait_until "a menu after Alt+$letter, Alt+$own in \"$window\"" eval '[[ -n $(open_menus) ]]'
  menu_of "$window" || fail "Alt+$letter in \"$window\" opened a menu that is not its own: $menus"
  leave_menu
}

# ---- boxes

# Alt and the letter bring up a box of that title above the window, and after it the boxes of
# the further titles given, each answered by Escape; then the window is in use again.
box_from() {
  local window=$1 letter=$2 box
  shift 2
  xdotool key "alt+$letter"
  for box in "$@"; do
    wait_window "$box"
    wait_until "the focus in the box \"$box\"" in_use "$box"
    xdotool key Escape
    wait_until "the box \"$box\" to close" hidden "$box"
  done
  expect_in_use "$window"
}

# Alt+H shows the help window in use; its OK button's letter closes it, and the window that asked
# is in use again.
help_from() {
  xdotool key alt+h
  wait_window "$HELP"
  expect_in_use "$HELP"
  xdotool key alt+o
  wait_until "the help window to close" hidden "$HELP"
  expect_in_use "$1"
}

# The File menu's last entry (Up from the first) shows the about window in use; its Ok button's
# letter closes it, and the window that asked is in use again.
about_from() {
  xdotool key "alt+$2"
  wait_until "the menu" eval 'menu_of "$1"'
  xdotool key Up Return
  wait_window "About Box"
  expect_in_use "About Box"
  xdotool key alt+o
  wait_until "the about window to close" hidden "About Box"
  expect_in_use "$1"
}

# ---- the windows

welcome_screen() {
  click_backdrop
  own_menu "$WELCOME" p
  own_menu "$WELCOME" o
  own_menu "$WELCOME" h
  # Help > Help: the help window is in use, and after its OK the welcome screen again.
  xdotool key alt+h
  wait_until "the Help menu" eval '[[ -n $(open_menus) ]]'
  xdotool key Return
  wait_window "$HELP"
  expect_in_use "$HELP"
  xdotool key alt+o
  wait_until "the help window to close" hidden "$HELP"
  expect_in_use "$WELCOME"
}

# The book's menu letters, and its buttons' boxes: Previous on the first record, Delete and
# Search, each answered by Escape. What is typed after each box lands in the last name, where
# the book puts the focus back.
address_book() {
  click_into "$BOOK"
  own_menu "$BOOK" f
  own_menu "$BOOK" o
  box_from "$BOOK" p "Message!"
  xdotool type --delay 15 "Kim"
  wait_texts "$BOOK" text "${LAST_NAME[@]:0:2}" "Kim"
  box_from "$BOOK" d "Tolva PIM"
  xdotool type --delay 15 "ber"
  wait_texts "$BOOK" text "${LAST_NAME[@]:0:2}" "Kimber"
  box_from "$BOOK" s "Last Name Search!"
  xdotool type --delay 15 "ly"
  wait_texts "$BOOK" text "${LAST_NAME[@]:0:2}" "Kimberly"
  help_from "$BOOK"
  about_from "$BOOK" f
  xdotool type --delay 15 " J"
  wait_texts "$BOOK" text "${LAST_NAME[@]:0:2}" "Kimberly J"
  xdotool key BackSpace BackSpace
  xdotool key alt+r
  wait_window "$PRINT"
  expect_in_use "$PRINT"
}

# The print window's menus, its file dialog (Image > Browse) and its printer dialog (Print).
print_window() {
  click_into "$PRINT"
  own_menu "$PRINT" b
  own_menu "$PRINT" o
  own_menu "$PRINT" a
  own_menu "$PRINT" i
  help_from "$PRINT"
  xdotool key alt+i
  wait_until "the Image menu" eval 'menu_of "$PRINT"'
  xdotool key Return
  wait_window "Copy Image!"
  wait_until "the focus in the file dialog" in_use "Copy Image!"
  xdotool key Escape
  wait_until "the file dialog to close" hidden "Copy Image!"
  expect_in_use "$PRINT"
  own_menu "$PRINT" b
  box_from "$PRINT" p "Print"
  own_menu "$PRINT" b
}

clock_window() {
  programs_menu c
  click_into Clock
  own_menu Clock f
  own_menu Clock o
  no_menu Clock p f
  no_menu Clock h f
  box_from Clock e "Exit All Programs!"
  own_menu Clock o
}

planner_window() {
  programs_menu n
  click_into Planner
  own_menu Planner i
  no_menu Planner p i
  no_menu Planner o i
  no_menu Planner h i
  # An Alt+letter that nothing takes types its letter into the box, as in any Qt text box.
  xdotool key ctrl+a
  xdotool type --delay 15 "Milk"
  wait_texts Planner text 1680 0 "Milk"
}

finance_window() {
  programs_menu f
  click_into "$FINANCE"
  own_menu "$FINANCE" p
  own_menu "$FINANCE" o
  own_menu "$FINANCE" x
  help_from "$FINANCE"
  own_menu "$FINANCE" p
}

lottery_window() {
  programs_menu l
  click_into Lottery
  own_menu Lottery i
  own_menu Lottery r
  own_menu Lottery t
  no_menu Lottery o i
  no_menu Lottery h i
  box_from Lottery p "Is The Printer Ready!" "Problem!"
  box_from Lottery x "Tolva PIM"
  own_menu Lottery r
}

# The welcome screen's Blanker Off! hides it: the book the user came from is in use again, and
# takes what is typed in its last name.
blanker_off() {
  programs_menu a
  click_into "$BOOK"
  options_menu b
  wait_until "the welcome screen to go" hidden "$WELCOME"
  expect_in_use "$BOOK"
  xdotool type --delay 15 "n"
  wait_texts "$BOOK" text "${LAST_NAME[@]:0:2}" "Kimberlyn"
}

# The book left by its File menu's letters for the clock, and brought back by the clock's: what is
# typed then lands in the last name, where the user left the focus.
switch_by_letters() {
  xdotool key alt+f
  wait_until "the book's File menu" eval 'menu_of "$BOOK"'
  xdotool key c
  wait_window Clock
  expect_in_use Clock
  xdotool key alt+f
  wait_until "the clock's File menu" eval 'menu_of Clock'
  xdotool key d
  wait_window "$BOOK"
  expect_in_use "$BOOK"
  xdotool type --delay 15 "x"
  wait_texts "$BOOK" text "${LAST_NAME[@]:0:2}" "Kimberlynx"
  xdotool key BackSpace
  wait_texts "$BOOK" text "${LAST_NAME[@]:0:2}" "Kimberlyn"
}

# The book's Exit command (Alt+X) asks first; No keeps the book in use. Its Exit button (Alt+E)
# stores the last name typed between the boxes and ends the program.
book_exit() {
  box_from "$BOOK" x "Tolva PIM"
  xdotool key alt+e
  wait_tolva_end
  [[ $(head -c 60 "$(data_file Records.Dat)") == "$(printf '%-60s' Kimberlyn)" ]] ||
    fail "Records.Dat does not hold the last name typed between the boxes"
}

started=$(now_ms)
start_desktop
start_tolva
part welcome_screen
part address_book
part print_window
part clock_window
part planner_window
part finance_window
part lottery_window
part blanker_off
part switch_by_letters
part book_exit
say "passed in $((($(now_ms) - started) / 1000)) s"
