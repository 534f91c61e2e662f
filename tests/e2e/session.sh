#!/usr/bin/env bash
# A logout through a session manager, as a desktop's makes one: the program joins the session
# (e2e_session, found through SESSION_MANAGER), is asked to save for a shutdown and then told to
# end. On a bare X server:
#   1. windows never opened: the save writes no file of theirs, and the program ends when told,
#      writing nothing more; it tells the session manager the folder to restart it in, its data
#      folder, so that a session brought back at the next login opens the same book;
#   2. the reminder typed into the planner, the welcome screen hidden (Blanker Off!): the save
#      stores it, and the program ends when told although no window it shows would close;
#   3. a store that fails (Planner.Dat made immutable, which even root cannot write): its box holds
#      the logout back until it is answered, the program then asks for the shutdown to be
#      cancelled and runs on, taking typing again; the next logout stores and ends;
#   4. a vCard file handed over from a terminal while a box stands: the save puts its card into
#      the book, once, and the program ends when told.
#
# Usage: session.sh <tolva> <e2e_screen> <e2e_session>
set -euo pipefail
tolva=$(realpath "$1")
screen_reader=$(realpath "$2")
session_manager=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"

session_pid=""

start_session_manager() {
  mkfifo "$work/session.in"
  "$session_manager" "$work/session.address" <"$work/session.in" >"$work/session.events" 2>"$work/session.log" &
  session_pid=$!
  exec 7>"$work/session.in"
  wait_until "the session manager" test -s "$work/session.address"
  SESSION_MANAGER=$(cat "$work/session.address")
  export SESSION_MANAGER
}

# Ends the session manager, and lets the scratch folder go: no file in it stays immutable.
stop_session() {
  chattr -i "$work/data/"* 2>/dev/null || true
  exec 7>&- || true
  [[ -z $session_pid ]] || { kill "$session_pid" 2>/dev/null || true; wait "$session_pid" 2>/dev/null || true; }
}

# What the session manager heard since the last mark.
mark() { mark=$(wc -l <"$work/session.events"); }
heard() { tail -n "+$((mark + 1))" "$work/session.events" | grep -q -x -E "$1"; }
tell() {
  mark
  echo "$1" >&7
}
wait_heard() { wait_until "the session manager to hear \"$1\"" heard "$1"; }

# The program joins the session and gives the save every newcomer is asked for.
start_in_session() {
  mark
  start_tolva "$@"
  wait_heard registered
  wait_heard "save-done 1"
}

# The data files and what each holds, to compare before and after.
data_files() { (cd "$work/data" && for f in *.Dat; do [[ -e $f ]] && echo "$f $(sha1sum <"$f")"; done); }

type_reminder() {
  programs_menu n
  wait_window Planner
  click Planner 1680 0 4335 375
  wait_until "the focus in \"Planner\"" focused Planner
  xdotool key ctrl+a
  xdotool type --delay 15 "$1"
  wait_texts Planner text 1680 0 "$1"
}

reminder_stored() { [[ $(tail -c +3501 "$(data_file Planner.Dat)" | head -c 250) == "$(printf '%-250s' "$1")" ]]; }

# Logs out: the save for a shutdown, then the end.
log_out() {
  tell "logout any"
  wait_heard "save-done 1"
  stored=$(data_files)
  tell die
  wait_tolva_end
  [[ $(data_files) == "$stored" ]] || fail "a data file was written after the logout's save: $(diff <(echo "$stored") <(data_files))"
}

never_opened() {
  # One record, as the book stores it: nine fields blank-padded to 60, 60, 100, 100, 25, 10, 25,
  # 2500 and 25.
  printf '%-60s%-60s%-100s%-100s%-25s%-10s%-25s%-2500s%-25s' Birch Ada "" "" "" "" "" "" "" >"$(data_file Records.Dat)"
  start_in_session
  local before
  before=$(data_files)
  log_out
  [[ $stored != *Planner.Dat* && $stored != *Clock.Dat* ]] || fail "the logout's save wrote a window that never opened: $stored"
  [[ $stored == "$before" ]] || fail "the logout's save changed the data files: $(diff <(echo "$before") <(echo "$stored"))"
  ! heard interact-request || fail "the program asked to speak to the user at a save that went well"
  grep -q -x -F "property CurrentDirectory $work/data" "$work/session.events" ||
    fail "the program did not tell the session manager its data folder: $(grep property "$work/session.events" | sort -u)"
}

typed_and_hidden() {
  start_in_session
  type_reminder "Ring the plumber"
  options_menu b
  wait_until "the welcome screen to hide" hidden "Well Come Screen"
  log_out
  reminder_stored "Ring the plumber" || fail "Planner.Dat does not hold the reminder typed before the logout"
}

failed_store() {
  # Root writes through any file mode: only an immutable file stops it, which some file systems
  # (tmpfs) cannot make.
  local probe="$work/data/immutable-probe"
  touch "$probe"
  if [[ $(id -u) == 0 ]] && ! chattr +i "$probe" 2>/dev/null; then
    rm -f "$probe"
    echo "skipped the failed store: this file system cannot make a file immutable, and root writes any other"
    return 0
  fi
  chattr -i "$probe" 2>/dev/null || true
  rm -f "$probe"
  start_in_session
  type_reminder "Call the vet"
  if [[ $(id -u) == 0 ]]; then chattr +i "$(data_file Planner.Dat)"; else chmod a-w "$(data_file Planner.Dat)"; fi
  tell "logout any"
  wait_window "File Problem!"
  sleep 1
  ! heard "save-done .*" || fail "the session manager heard the save was done while the box of its failure stood"
  xdotool key Return
  wait_heard "interact-done 1"
  wait_heard "save-done 0"
  wait_until "the box to go" hidden "File Problem!"
  sleep 1
  running "$tolva_pid" || fail "the program ended after a logout it had cancelled"
  visible Planner || fail "the planner went at a logout the program had cancelled"

  # It takes typing again, and the next logout stores it.
  type_reminder "Call the vet at noon"
  if [[ $(id -u) == 0 ]]; then chattr -i "$(data_file Planner.Dat)"; else chmod u+w "$(data_file Planner.Dat)"; fi
  log_out
  reminder_stored "Call the vet at noon" || fail "Planner.Dat does not hold the reminder typed before the logout"
}

# The book's Delete asks first; a card handed over meanwhile waits for the box.
card_behind_a_box() {
  start_in_session
  printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:Quince;Ada;;;\r\nFN:Ada Quince\r\nEND:VCARD\r\n' >"$work/ada.vcf"
  click "Rizuz Azuz" 6000 1320 1095 255
  wait_window "Tolva PIM"
  (cd "$work/data" && "$tolva" import "$work/ada.vcf") >"$work/import.log" 2>&1 ||
    fail "the import was not handed to the program: $(cat "$work/import.log")"
  tell "logout any"
  wait_heard "save-done 1"
  (($(grep -c Quince "$(data_file Records.Dat)") == 1)) || fail "Records.Dat does not hold the handed card once after the save"
  stored=$(data_files)
  tell die
  wait_tolva_end
  [[ $(data_files) == "$stored" ]] || fail "a data file was written after the logout's save"
}

started=$(now_ms)
start_desktop
trap 'stop_session; stop_desktop' EXIT
start_session_manager
part never_opened
part typed_and_hidden
part failed_store
part card_behind_a_box
say "passed in $((($(now_ms) - started) / 1000)) s"
