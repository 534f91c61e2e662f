#!/usr/bin/env bash
# Every window that centres itself stands in the middle of the screen, by its own size, on two
# screen sizes: each is opened through the menus as a person opens it, and its frame is measured
# from outside. The frame is the window's outermost X window below the root, so the check holds
# alike under a bare X server (no frames) and under a window manager that frames the windows.
#
# Usage: centre.sh <tolva> <e2e_screen>
set -euo pipefail
tolva=$(realpath "$1")
screen_reader=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"

BOOK="Rizuz Azuz"

# Sets frame_x, frame_y, frame_w and frame_h: the frame of a window on show, on the screen.
measure_frame() {
  local id info
  id=$(window_id "$1")
  [[ -n $id ]] || fail "the window \"$1\" is not on show"
  info=$(xwininfo -id "$(frame_of "$id")")
  frame_x=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
  frame_y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
  frame_w=$(awk '/Width:/ { print $2 }' <<<"$info")
  frame_h=$(awk '/Height:/ { print $2 }' <<<"$info")
}

# The part of the screen windows are placed in: the desktop's work area when a window manager
# tells it, else the whole screen.
work_area() {
  local area
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | grep -o '[0-9]\+, [0-9]\+, [0-9]\+, [0-9]\+' | head -n 1 | tr -d ',' || true)
  if [[ -n $area ]]; then
    read -r area_x area_y area_w area_h <<<"$area"
  else
    area_x=0 area_y=0
    read -r area_w area_h < <(xdotool getdisplaygeometry)
  fi
}

# Waits for the window, then checks that the middle of its frame stands within a pixel of the
# middle of the screen, moved down by the twips given.
expect_centred() {
  local title=$1 down=${2:-0}
  wait_window "$title"
  work_area
  # The window is placed before it is mapped, and once more only if its frame turns out
  # different; give a window manager that moment.
  wait_until "\"$title\" to stand in the middle of ${area_w}x${area_h}" centred "$title" "$down"
  say "\"$title\" (${frame_w}x${frame_h}) is centred on ${area_w}x${area_h}"
}

# Whether the middle of the window's frame stands within a pixel of the middle of the work area,
# moved down by the twips given.
centred() {
  local dx dy
  measure_frame "$1"
  dx=$((2 * frame_x + frame_w - (2 * area_x + area_w)))
  dy=$((2 * frame_y + frame_h - (2 * area_y + area_h) - 2 * $(px "$2")))
  observed="at ${frame_x},${frame_y} (${frame_w}x${frame_h}): $((dx / 2)), $((dy / 2)) pixels off the middle"
  ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}

# A command of the address book's menu bar, by its underlined letter, or an entry of its File menu
# by the Down presses from the first entry.
book_keys() {
  wait_until "the focus on the address book" focused "$BOOK"
  xdotool key "$@"
}

on_screen() {
  E2E_SCREEN=$1
  start_desktop
  start_tolva
  expect_centred "$BOOK"
  programs_menu c
  expect_centred Clock
  programs_menu n
  expect_centred Planner 1000
  programs_menu f
  expect_centred "The Interest Rate Is A Fixed Amount "
  programs_menu l
  expect_centred Lottery
  programs_menu a
  wait_window "$BOOK"
  book_keys alt+r
  expect_centred "Print Me"
  programs_menu a
  wait_window "$BOOK"
  book_keys alt+f
  wait_until "the File menu" menu_open
  xdotool key Down Down Down Down Return
  expect_centred "The  Foot - Ball  Game"
  programs_menu x
  wait_tolva_end
  stop_desktop
  trap - EXIT
}

for size in 1280x1024 1920x1080; do
  on_screen "$size"
done
say "every centred window is centred on both screens"
