# The desktop the end-to-end run works on, and the steps a person takes there. Sourced by run.sh.
#
# Everything runs in a scratch folder: an X server of its own on a free display, a session bus
# and an accessibility bus, and the program in a fresh working folder. Controls are found where
# the program places them: twips from the top left corner of a window's client area, 15 twips a
# pixel, below the window's menu bar. Under a bare X server windows have no frames, so a
# window's geometry is its menu bar and client area, and the bar is as high as the window less its
# client area.
#
# What the program shows is read back through its window titles, its files and the accessibility
# bus: e2e_screen lists every control on show with its place, role, spoken name and text.
#
# E2E_TIMEOUT sets how long any one wait may take (seconds); E2E_KEEP=1 keeps the scratch folder
# with the logs of the X server, the buses and the program; E2E_SCREEN sets the screen's size
# (1280x1024 unless told).

TIMEOUT=${E2E_TIMEOUT:-60} # seconds that any one wait may take on a loaded machine
POLL=0.02
A11Y_LAUNCHER=/usr/libexec/at-spi-bus-launcher

# Client area heights in twips, by window title.
declare -A CLIENT_HEIGHT=(
  ["Rizuz Azuz"]=5430
  ["Clock"]=4710
  ["Planner"]=3735
  ["The Interest Rate Is A Fixed Amount "]=4155
  ["Lottery"]=3780
)

work="" xvfb_pid="" bus_pid="" a11y_pid="" tolva_pid=""
notices_pid="" pulse_pid="" subscribe_pid=""

say() { echo "e2e: $*"; }

fail() {
  echo "e2e FAILED: $*" >&2
  if [[ -n $DISPLAY && -d ${shots:-} ]]; then
    import -window root "$shots/failure.png" 2>/dev/null && echo "the screen at the failure: $shots/failure.png" >&2
  fi
  [[ -s $work/tolva.log ]] && { echo "--- the program's output:" >&2; tail -n 40 "$work/tolva.log" >&2; }
  exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Runs the command every POLL seconds until it succeeds; fails the run after TIMEOUT seconds.
wait_until() {
  local what=$1
  shift
  local deadline=$(($(date +%s) + TIMEOUT))
  until "$@"; do
    (($(date +%s) < deadline)) || fail "timed out waiting for $what"
    sleep "$POLL"
  done
}

# Twips to pixels, rounded as the program rounds them.
px() { echo $(((2 * $1 + 15) / 30)); }

# ---- the desktop

start_desktop() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/tolva-e2e.XXXXXX")
  mkdir -m 700 "$work/runtime"
  mkdir "$work/tmp" "$work/data"
  trap stop_desktop EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM

  start_x_server
  dbus-daemon --config-file="$here/session-bus.conf" --address="unix:dir=$work/runtime" --nofork \
    --print-address=3 3>"$work/bus" >"$work/bus.log" 2>&1 &
  bus_pid=$!
  wait_until "the session bus" told "$bus_pid" "$work/bus" "$work/bus.log"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/runtime"

  [[ -x $A11Y_LAUNCHER ]] || fail "no $A11Y_LAUNCHER (Debian's at-spi2-core)"
  "$A11Y_LAUNCHER" --launch-immediately --a11y=1 >"$work/a11y.log" 2>&1 &
  a11y_pid=$!
  wait_until "the accessibility bus" bus_name_taken org.a11y.Bus
  start_notices_and_sounds
  say "X server $DISPLAY, scratch folder $work"
}

# What the program tells the desktop of its alarms. A notification service of the run's own
# (e2e_notices, beside e2e_screen) writes down every call it gets in $work/notices, and a sound
# server with a null sink, found by the program through PULSE_SERVER, plays the sounds; pactl
# writes down every playback stream it starts in $work/sounds, since a short sound is soon gone.
start_notices_and_sounds() {
  "$(dirname "$screen_reader")/e2e_notices" "$work/notices" >"$work/notices.log" 2>&1 &
  notices_pid=$!
  wait_until "the notification service" bus_name_taken org.freedesktop.Notifications

  mkdir -m 700 "$work/pulse"
  HOME="$work/pulse" pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no -n \
    --load=module-null-sink --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
    >"$work/pulse.log" 2>&1 &
  pulse_pid=$!
  export PULSE_SERVER="unix:$work/pulse/native"
  wait_until "the sound server" sound_server_up
  pactl subscribe >"$work/sounds" 2>&1 &
  subscribe_pid=$!
}

sound_server_up() {
  running "$pulse_pid" || fail "the sound server did not start: $(cat "$work/pulse.log")"
  pactl info >/dev/null 2>&1
}

# The Notify calls so far with that summary: id, app name, icon, summary, body, actions, urgency
# and timeout, tab separated.
notices() { awk -F '\t' -v s="$1" '$1 == "Notify" && $5 == s { $1 = ""; print substr($0, 2) }' OFS='\t' "$work/notices"; }
notice_closed() { grep -q -x "Close	$1" "$work/notices"; }
# How many playback streams the sound server has started so far.
sound_streams() { grep -c "'new' on sink-input" "$work/sounds" || true; }

# Starts Xvfb on a free display. A display is taken the way every X server takes one, by its lock
# file, so the run never meets another server (nor another run) on its display. The server does
# not reset when its last client leaves: a client arriving during a reset would be turned away.
start_x_server() {
  local display
  for display in $(seq $((500 + RANDOM % 400)) 999); do
    Xvfb ":$display" -screen 0 "${E2E_SCREEN:-1280x1024}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    if wait_x_server "$display"; then
      export DISPLAY=":$display"
      return
    fi
    wait "$xvfb_pid" || true
  done
  fail "no free display for the X server: $(cat "$work/xvfb.log")"
}

# Waits until the X server just started holds the display (its lock file names it) and answers;
# false when it ended instead, because another server holds the display.
wait_x_server() {
  local deadline=$(($(date +%s) + TIMEOUT))
  until [[ $(tr -d ' \n' 2>/dev/null <"/tmp/.X$1-lock") == "$xvfb_pid" ]] &&
    DISPLAY=":$1" xdotool getdisplaygeometry >/dev/null 2>&1; do
    running "$xvfb_pid" || return 1
    (($(date +%s) < deadline)) || fail "timed out waiting for the X server"
    sleep "$POLL"
  done
}

# Whether a server started in the background has written its line (its address) yet; fails the
# run with its log when it has ended instead.
told() {
  local pid=$1 file=$2 log=$3
  [[ -n $(head -n 1 "$file") ]] && return 0
  running "$pid" || fail "$(basename "$log" .log) did not start: $(cat "$log")"
  return 1
}

bus_name_taken() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    "string:$1" 2>/dev/null | grep -q true
}

# Ends what start_desktop and start_tolva started, on any exit; the accessibility bus launcher
# takes its own bus and registry with it.
stop_desktop() {
  local pid
  for pid in $tolva_pid $subscribe_pid $pulse_pid $notices_pid $a11y_pid $bus_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $tolva_pid $subscribe_pid $pulse_pid $notices_pid $a11y_pid $bus_pid $xvfb_pid; do
    wait "$pid" 2>/dev/null || true
  done
  if [[ -n $work && -z ${E2E_KEEP:-} ]]; then rm -rf "$work"; fi
}

# ---- the program

running() {
  local state
  read -r _ _ state _ 2>/dev/null <"/proc/$1/stat" && [[ $state != Z ]]
}

# Starts the program in the working folder and waits for its welcome screen and, a tenth of a
# second later, its address book; book_delay_ms is how long after the welcome screen the book came.
start_tolva() {
  (cd "$work/data" && exec env -u LC_ALL -u LC_NUMERIC -u LC_TIME LANG=en_GB.UTF-8 \
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 TMPDIR="$work/tmp" \
    ASAN_OPTIONS=detect_leaks=0 LSAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$tolva") >>"$work/tolva.log" 2>&1 &
  tolva_pid=$!

  local deadline=$(($(date +%s) + TIMEOUT)) welcome_at=""
  until visible "Rizuz Azuz"; do
    [[ -z $welcome_at ]] && visible "Well Come Screen" && welcome_at=$(now_ms)
    running "$tolva_pid" || fail "the program ended while starting"
    (($(date +%s) < deadline)) || fail "timed out waiting for the address book"
    sleep "$POLL"
  done
  local book_at
  book_at=$(now_ms)
  # Both may turn up within one look on a busy machine, but never the book without the backdrop.
  visible "Well Come Screen" || fail "the address book came up without the welcome screen"
  book_delay_ms=$((book_at - ${welcome_at:-$book_at}))
}

# Waits for the program to end by itself and checks that it ended cleanly.
wait_tolva_end() {
  wait_until "the program to end" eval '! running $tolva_pid'
  local status=0
  wait "$tolva_pid" || status=$?
  tolva_pid=""
  ((status == 0)) || fail "the program ended with status $status"
  ! grep -q -E "Sanitizer|runtime error" "$work/tolva.log" || fail "the sanitizers reported a fault"
}

data_file() { echo "$work/data/$1"; }
file_size() { stat -c %s "$(data_file "$1")"; }

# ---- windows

window_id() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
visible() { [[ -n $(window_id "$1") ]]; }
hidden() { ! visible "$1"; }
focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$(window_id "$1")" ]]; }

wait_window() { wait_until "the window \"$1\"" visible "$1"; }

# Sets win_x, win_y and bar (the menu bar's height) of a window on show.
measure() {
  local id WINDOW X Y WIDTH HEIGHT SCREEN
  id=$(window_id "$1")
  [[ -n $id ]] || fail "the window \"$1\" is not on show"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  win_x=$X win_y=$Y
  bar=$((HEIGHT - $(px "${CLIENT_HEIGHT[$1]}")))
}

# The screen point of a place in a window's client area, in twips.
screen_x() { echo $((win_x + $(px "$1"))); }
screen_y() { echo $((win_y + bar + $(px "$1"))); }

# Clicks the middle of a control: window, left, top, width, height in twips. The X server takes
# the pointer's move and the click in the order they are sent, so nothing waits between them.
click() {
  measure "$1"
  local x y
  x=$(($(screen_x "$2") + $(px "$4") / 2))
  y=$(($(screen_y "$3") + $(px "$5") / 2))
  xdotool mousemove "$x" "$y" click 1
}

# Clicks into a text box and types, as a person does: window, left, top, width, height, text.
type_into() {
  click "$1" "$2" "$3" "$4" "$5"
  wait_until "the focus in \"$1\"" focused "$1"
  xdotool type --delay 15 "$6"
}

# Chooses an entry of the welcome screen's Programs menu by its underlined letter: a click on
# the backdrop, Alt+P, the letter.
programs_menu() {
  local screen_w screen_h
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  xdotool mousemove $((screen_w - 3)) $((screen_h - 3)) click 1
  wait_until "the focus on the welcome screen" focused "Well Come Screen"
  xdotool key alt+p
  wait_until "the Programs menu" menu_open
  xdotool key "$1"
  wait_until "the Programs menu to close" eval '! menu_open'
}

# A drop-down menu of the program is on show: a window of its own that no window manager would
# place (override-redirect), as menus are under X.
menu_open() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^tolva$' 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}

# A picture of a window (or of the whole screen, "root") for a person to look at.
shot() {
  local window=$1 name=$2
  if [[ $window == root ]]; then
    import -window root "$shots/$name.png"
  else
    import -window "$(window_id "$window")" "$shots/$name.png"
  fi
}

# ---- what a screen reader finds

# Reads the screen into `screen`: every control on show, one a line: its window's title, its
# x,y,width,height on the screen, its role, its spoken name and its text.
read_screen() { screen=$("$screen_reader" 2>>"$work/screen.log") || screen=""; }

# From the screen last read: the line of the control with that role whose top left corner stands
# at left, top (twips) of the window's client area; nothing when no such control is on show.
control_line() {
  local window=$1 role=$2 at
  measure "$window"
  at="$(screen_x "$3"),$(screen_y "$4"),"
  awk -F '\t' -v w="$window" -v r="$role" -v at="$at" \
    '$1 == w && $3 == r && index($2, at) == 1 { print; exit }' <<<"$screen"
}

# Reads the screen and tells whether such a control is on show: window, role, left, top.
on_show() {
  read_screen
  [[ -n $(control_line "$@") ]]
}

# From the screen last read: what the control says, a label's caption (its spoken name) or the
# text in a text box.
control_text() {
  local line
  line=$(control_line "$@")
  if [[ $2 == label ]]; then cut -f 4 <<<"$line"; else cut -f 5 <<<"$line"; fi
}

# From the screen last read: whether the controls say their texts (window, role, then left, top
# and text of each); `mismatch` tells of the first that does not.
texts_match() {
  local window=$1 role=$2 seen
  shift 2
  while (($# >= 3)); do
    seen=$(control_text "$window" "$role" "$1" "$2")
    if [[ $seen != "$3" ]]; then
      mismatch="the $role at $1, $2 twips says \"$seen\", not \"$3\""
      return 1
    fi
    shift 3
  done
}

# Waits until the controls say their texts: window, role, then left, top and text of each.
wait_texts() {
  local deadline=$(($(date +%s) + TIMEOUT))
  until read_screen && texts_match "$@"; do
    (($(date +%s) < deadline)) || fail "\"$1\": $mismatch"
    sleep "$POLL"
  done
}

# Reads the screen and sets box_x, box_y, box_w and box_h: the place and size of a control on
# the screen (window, role, left, top).
control_box() {
  local line
  read_screen
  line=$(control_line "$@")
  [[ -n $line ]] || fail "\"$1\": no $2 on show at $3, $4 twips"
  IFS=, read -r box_x box_y box_w box_h < <(cut -f 2 <<<"$line")
}
