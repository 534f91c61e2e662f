#!/usr/bin/env bash
# The program on native Wayland, under a headless weston: the welcome screen and the address book
# come up, the Programs menu's Planner shows the planner and hides the book, and with the welcome
# screen hidden by "Blanker Off!" the planner still switches to the book. A compositor
# without input devices takes no typing or clicks, so the menu item is pressed through the
# accessibility bus, and the windows are read back through it.
#
# Usage: wayland.sh <tolva> <e2e_screen>
set -euo pipefail
tolva=$(realpath "$1")
screen_reader=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
E2E_WM=weston
source "$here/desktop.sh"

# Reads the screen and tells whether the text box of that spoken name in the window says the text.
named_text() {
  read_screen
  [[ -n $(awk -F '\t' -v w="$1" -v n="$2" -v t="$3" '$1 == w && $3 == "text" && $4 == n && $5 == t' <<<"$screen") ]]
}

press() { "$screen_reader" --press "$@" 2>>"$work/screen.log" || fail "cannot press $*: $(tail -n 1 "$work/screen.log")"; }

started=$(now_ms)
start_desktop
start_tolva
say "the welcome screen and the address book are up"
wait_until "the address book on its first record" named_text "Rizuz Azuz" Data-Record " 1 /  1"

press "Well Come Screen" Programs Planner
wait_window Planner
wait_until "the address book to hide" hidden "Rizuz Azuz"
visible "Well Come Screen" || fail "the welcome screen went with the address book"
say "Programs > Planner shows the planner and hides the address book"

# With the backdrop hidden, the windows that belong to it still come and go.
press "Well Come Screen" Options "Blanker Off!"
wait_until "the welcome screen to hide" hidden "Well Come Screen"
visible Planner || fail "the planner went with the welcome screen"
press Planner File Address!
wait_window "Rizuz Azuz"
wait_until "the planner to hide" hidden Planner
say "after Blanker Off! the planner's File > Address! shows the address book"

press "Rizuz Azuz" Exit
wait_tolva_end
(($(file_size Planner.Dat) == 3950)) || fail "Planner.Dat holds $(file_size Planner.Dat) bytes, not 3950"
say "passed in $((($(now_ms) - started) / 1000)) s"
