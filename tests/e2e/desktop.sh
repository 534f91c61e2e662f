# The desktop the end-to-end run works on, and the steps a person takes there. Sourced by run.sh.
#
# Everything runs in a scratch folder: an X server of its own on a free display, a session bus
# and an accessibility bus, a sound server, the runtime, settings and cache folders that all of
# them use, and the program in a fresh working folder; runs side by side share none of them. Controls are found where
# the program places them: twips from the top left corner of a window's client area, 15 twips a
# pixel, below the window's menu bar. Under a bare X server windows have no frames, so a
# window's geometry is its menu bar and client area, and the bar is as high as the window less its
# client area.
#
# What the program shows is read back through its window titles, its files and the accessibility
# bus: e2e_screen lists every control on show with its place, role, spoken name and text.
#
# E2E_TIMEOUT sets how long any one wait may take (seconds); E2E_KEEP=1 keeps the scratch folder
# with the logs of the X server, the buses and the program. E2E_SCREEN sets the screen's size
# (1280x1024 unless told). E2E_WM names a window manager to run on the X server (openbox or
# xfwm4), or weston, a Wayland compositor that takes the X server's place; without one the X
# server is bare. Under weston windows are found through the accessibility bus alone, and nothing
# drives the keyboard or the pointer.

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

work="" xvfb_pid="" bus_pid="" a11y_pid="" tolva_pid="" wm_pids=""
notices_pid="" pulse_pid="" subscribe_pid=""

say() { echo "e2e: $*"; }

fail() {
  echo "e2e FAILED: $*" >&2
  if [[ -n ${DISPLAY:-} ]] && ! wayland; then
    echo "--- the desktop at the failure: $(desktop_state)" >&2
    if [[ -d ${shots:-} ]]; then
      import -window root "$shots/failure.png" 2>/dev/null && echo "the screen at the failure: $shots/failure.png" >&2
    fi
  fi
  [[ -s $work/tolva.log ]] && { echo "--- the program's output:" >&2; tail -n 40 "$work/tolva.log" >&2; }
  # A window manager that ended under the run explains a failure that the program did not cause.
  local pid
  for pid in $wm_pids; do
    running "$pid" && continue
    echo "--- ${E2E_WM:-the window manager} (process $pid) had ended; its output:" >&2
    tail -n 20 "$work/wm.log" >&2 2>/dev/null
  done
  exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Runs one part of a test and tells how long it took.
part() {
  local from
  from=$(now_ms)
  "$1"
  say "$1: passed in $(($(now_ms) - from)) ms"
}

# Runs the command every POLL seconds until it succeeds; fails the run after TIMEOUT seconds,
# saying what it waited for and, when the command set `observed`, what it saw last.
wait_until() {
  local what=$1
  shift
  local deadline=$(($(date +%s) + TIMEOUT))
  observed=""
  until "$@"; do
    (($(date +%s) < deadline)) || fail "timed out after ${TIMEOUT} s waiting for ${what}${observed:+ (seen last: $observed)}"
    sleep "$POLL"
  done
}

# Twips to pixels, rounded as the program rounds them.
px() { echo $(((2 * $1 + 15) / 30)); }

# ---- the desktop

start_desktop() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/tolva-e2e.XXXXXX")
  mkdir -m 700 "$work/runtime"
  mkdir "$work/tmp" "$work/data" "$work/config" "$work/cache"
  trap stop_desktop EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM

  [[ ${E2E_WM:-} == weston ]] || start_x_server
  dbus-daemon --config-file="$here/session-bus.conf" --address="unix:dir=$work/runtime" --nofork \
    --print-address=3 3>"$work/bus" >"$work/bus.log" 2>&1 &
  bus_pid=$!
  wait_until "the session bus" told "$bus_pid" "$work/bus" "$work/bus.log"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"

  [[ -x $A11Y_LAUNCHER ]] || fail "no $A11Y_LAUNCHER (Debian's at-spi2-core)"
  "$A11Y_LAUNCHER" --launch-immediately --a11y=1 >"$work/a11y.log" 2>&1 &
  a11y_pid=$!
  wait_until "the accessibility bus" bus_name_taken org.a11y.Bus
  [[ -z ${E2E_WM:-} ]] || start_window_manager "$E2E_WM"
  start_notices_and_sounds
  if wayland; then
    say "Wayland display $WAYLAND_DISPLAY, scratch folder $work"
  else
    say "X server $DISPLAY${E2E_WM:+ with $E2E_WM}, scratch folder $work"
  fi
}

wayland() { [[ ${E2E_WM:-} == weston ]]; }

# Starts a window manager on the X server and waits until it manages the screen: it then names
# its own check window on the root window (_NET_SUPPORTING_WM_CHECK). xfwm4 reads its settings
# through xfconfd on the session bus, which this bus does not start by itself. weston, headless,
# makes a screen of the same size, and takes clients once its socket is there.
start_window_manager() {
  case $1 in
  weston)
    unset DISPLAY
    export WAYLAND_DISPLAY=tolva-e2e
    weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1280 --height=1024 \
      --idle-time=0 --no-config >"$work/wm.log" 2>&1 &
    wm_pids=$!
    wait_until "weston" told_socket
    return
    ;;
  openbox)
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pids=$!
    ;;
  xfwm4)
    /usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd >"$work/xfconfd.log" 2>&1 &
    wm_pids=$!
    wait_until "xfconfd" bus_name_taken org.xfce.Xfconf
    xfwm4 --compositor=off --sm-client-disable >"$work/wm.log" 2>&1 &
    wm_pids="$! $wm_pids"
    ;;
  *) fail "no such window manager: $1 (openbox or xfwm4)" ;;
  esac
  wait_until "the window manager" window_manager_ready
}

told_socket() {
  [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && return 0
  running "$wm_pids" || fail "weston did not start: $(cat "$work/wm.log")"
  return 1
}

window_manager_ready() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  [[ -n $check ]] && xprop -id "$check" _NET_WM_NAME >/dev/null 2>&1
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
    (($(date +%s) < deadline)) || fail "timed out after ${TIMEOUT} s waiting for the X server on :$1"
    sleep "$POLL"
  done
}

# Whether a server started in the background has written its line (its address) yet; fails the
# run with its log when it has ended instead.
told() {
  local pid=$1 file=$2 log=$3
  [[ -n $(head -n 1 "$file" 2>/dev/null) ]] && return 0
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
  for pid in $tolva_pid $subscribe_pid $pulse_pid $notices_pid $wm_pids $a11y_pid $bus_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $tolva_pid $subscribe_pid $pulse_pid $notices_pid $wm_pids $a11y_pid $bus_pid $xvfb_pid; do
    wait "$pid" 2>/dev/null || true
  done
  if [[ -n $work && -z ${E2E_KEEP:-} ]]; then rm -rf "$work"; fi
}

# ---- the program

running() {
  local state
  read -r _ _ state _ 2>/dev/null <"/proc/$1/stat" && [[ $state != Z ]]
}

# Runs the program in the working folder as the desktop starts it, with the arguments given.
run_tolva() {
  cd "$work/data" && exec env -u LC_ALL -u LC_NUMERIC -u LC_TIME LANG=en_GB.UTF-8 \
    QT_QPA_PLATFORM="$(if wayland; then echo wayland; else echo xcb; fi)" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 TMPDIR="$work/tmp" \
    ASAN_OPTIONS=detect_leaks=0 LSAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$tolva" "$@"
}

# Starts the program in the working folder, with the arguments given, and waits for its welcome
# screen and, a tenth of a second later, its address book; book_delay_ms is how long after the
# welcome screen the book came.
start_tolva() {
  (run_tolva "$@") >>"$work/tolva.log" 2>&1 &
  tolva_pid=$!

  local deadline=$(($(date +%s) + TIMEOUT)) welcome_at=""
  until visible "Rizuz Azuz"; do
    [[ -z $welcome_at ]] && visible "Well Come Screen" && welcome_at=$(now_ms)
    running "$tolva_pid" || fail "the program ended while starting"
    (($(date +%s) < deadline)) ||
      fail "timed out after ${TIMEOUT} s waiting for the address book (the welcome screen $(if [[ -n $welcome_at ]]; then echo came; else echo "did not come either"; fi))"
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
visible() {
  if wayland; then
    read_screen
    [[ -n $(awk -F '\t' -v w="$1" '$1 == w { print; exit }' <<<"$screen") ]]
  else
    [[ -n $(window_id "$1") ]]
  fi
}
hidden() { ! visible "$1"; }
focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$(window_id "$1")" ]]; }

wait_window() { wait_until "the window \"$1\"" visible "$1"; }

# Sets X, Y, WIDTH and HEIGHT: where a window's client area stands on the screen and its size.
# xwininfo tells it of a window that a window manager has put in a frame as of any other (xdotool
# adds the frame's offset twice).
client_geometry() {
  eval "$(xwininfo -id "$1" | awk -F: '
    /Absolute upper-left X/ { print "X=" $2 } /Absolute upper-left Y/ { print "Y=" $2 }
    /Width/ { print "WIDTH=" $2 } /Height/ { print "HEIGHT=" $2 }' | tr -d ' ')"
}

# Sets win_x, win_y and bar (the menu bar's height) of a window on show; false when the window is
# not on show. It never fails the run itself: a wait that reads the screen in a command
# substitution would only end that subshell, and a window may be hidden for a moment while it is
# brought up afresh.
measure() {
  local id X Y WIDTH HEIGHT
  id=$(window_id "$1")
  [[ -n $id ]] || return 1
  client_geometry "$id"
  win_x=$X win_y=$Y
  bar=$((HEIGHT - $(px "${CLIENT_HEIGHT[$1]}")))
}

# The screen point of a place in a window's client area, in twips.
screen_x() { echo $((win_x + $(px "$1"))); }
screen_y() { echo $((win_y + bar + $(px "$1"))); }

# Clicks the middle of a control: window, left, top, width, height in twips. The X server takes
# the pointer's move and the click in the order they are sent, so nothing waits between them.
click() {
  measure "$1" || fail "the window \"$1\" is not on show to be clicked"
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
programs_menu() { welcome_menu p "$1"; }
options_menu() { welcome_menu o "$1"; }

# Chooses an entry of a menu of the welcome screen by the underlined letters of the menu and of
# the entry.
welcome_menu() {
  click_backdrop
  xdotool key "alt+$1"
  wait_until "the welcome screen's menu" menu_open
  xdotool key "$2"
  wait_until "the welcome screen's menu to close" eval '! menu_open'
}

# Clicks the welcome screen where nothing else lies, and waits for the focus there. The click
# waits until the welcome screen lies under the pointer, its frame placed where the window
# manager says: one that is still putting it back (openbox takes it along when a window that
# belongs to it is minimised, and the program shows it again at once) would take the click on
# its root window, and the focus would never come.
click_backdrop() {
  local screen_w screen_h x y
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  x=$((screen_w - 3)) y=$((screen_h - 3))
  xdotool mousemove "$x" "$y"
  wait_until "the welcome screen under the pointer at $x,$y" under_pointer "Well Come Screen" "$x" "$y"
  xdotool click 1
  wait_until "the focus on the welcome screen after a click on it at $x,$y" focused "Well Come Screen"
  [[ -z ${E2E_WM:-} ]] || wait_until "the welcome screen to stay beneath after a click on it" backdrop_beneath
}

# The outermost window that holds a window, below the root: its frame under a window manager.
frame_of() {
  local id=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  while parent=$(xwininfo -children -id "$id" | awk '/Parent window id:/ { print $4 }') && [[ $parent != "$root" ]]; do
    id=$parent
  done
  echo "$id"
}

# Whether the window on show, with the borders the window manager reports, covers the point (x,
# y) and is the window there under the pointer (the window itself, or its frame).
under_pointer() {
  local id pointer
  id=$(window_id "$1")
  [[ -n $id ]] || { observed="\"$1\" is not on show"; return 1; }
  frame_geometry "$1"
  pointer=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
  observed="\"$1\" is ${frame}; the pointer is over window $pointer"
  ((frame_x <= $2 && $2 < frame_x + frame_w && frame_y <= $3 && $3 < frame_y + frame_h)) &&
    [[ $pointer == "$id" || $pointer == "$(($(frame_of "$id")))" ]]
}

# ---- stacking, as a window manager keeps it (_NET_CLIENT_LIST_STACKING, _NET_ACTIVE_WINDOW)

# The titles of the windows the window manager keeps, from the bottom of the stack to the top.
stacking() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*window id # //p' | tr -d ,); do
    xdotool getwindowname "$id" 2>/dev/null
  done
}

active_title() { xdotool getactivewindow getwindowname 2>/dev/null; }

# The welcome screen lies beneath every other window the window manager keeps (or is hidden).
backdrop_beneath() {
  local stack
  stack=$(stacking)
  [[ $(head -n 1 <<<"$stack") == "Well Come Screen" ]] || ! grep -qx "Well Come Screen" <<<"$stack"
}

# Whether the window on show is on top, under a window manager, with the backdrop beneath it and
# the keyboard focus in it; `observed` tells what was seen. Always true on a bare X server.
stacked_over_backdrop() {
  [[ -n ${E2E_WM:-} ]] || return 0
  observed="$(stacking | paste -s -d '|') (bottom to top), active: $(active_title)"
  backdrop_beneath && [[ $(stacking | tail -n 1) == "$1" && $(active_title) == "$1" ]]
}

# What a failed wait under X is explained by: the window with the focus, the active window, the
# stack and the window under the pointer.
desktop_state() {
  local pointer x y window
  pointer=$(xdotool getmouselocation --shell 2>/dev/null) || true
  x=$(sed -n 's/^X=//p' <<<"$pointer") y=$(sed -n 's/^Y=//p' <<<"$pointer") window=$(sed -n 's/^WINDOW=//p' <<<"$pointer")
  echo "the focus on \"$(xdotool getwindowfocus getwindowname 2>/dev/null)\"," \
    "the active window \"$(active_title)\", the stack (bottom to top) $(stacking | paste -s -d '|')," \
    "the pointer at $x,$y over window $window${window:+ \"$(xdotool getwindowname "$window" 2>/dev/null)\"}"
}

# Sets frame_x, frame_y, frame_w and frame_h: the place and size of a window on show with the
# borders a window manager gives it (_NET_FRAME_EXTENTS; none on a bare X server); `frame` tells
# all of it.
frame_geometry() {
  local id X Y WIDTH HEIGHT left=0 right=0 top=0 bottom=0
  id=$(window_id "$1")
  [[ -n $id ]] || fail "the window \"$1\" is not on show"
  client_geometry "$id"
  IFS=', ' read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.* = //p') || true
  frame_x=$((X - ${left:-0})) frame_y=$((Y - ${top:-0}))
  frame_w=$((WIDTH + ${left:-0} + ${right:-0})) frame_h=$((HEIGHT + ${top:-0} + ${bottom:-0}))
  frame="${frame_w}x${frame_h} at ${frame_x},${frame_y}, borders ${left:-0} ${right:-0} ${top:-0} ${bottom:-0}"
}

# The window with its borders covers the whole screen.
fills_screen() {
  local screen_w screen_h
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  frame_geometry "$1"
  ((frame_x == 0 && frame_y == 0 && frame_w == screen_w && frame_h == screen_h))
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
# at left, top (twips) of the window's client area; nothing when no such control is on show, and
# false when the window is not.
control_line() {
  local window=$1 role=$2 at
  measure "$window" || return 1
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
  line=$(control_line "$@") || return 1
  if [[ $2 == label ]]; then cut -f 4 <<<"$line"; else cut -f 5 <<<"$line"; fi
}

# Reads the screen and tells whether the controls say their texts (window, role, then left, top
# and text of each); `observed` tells of the first that does not.
texts_match() {
  read_screen
  local window=$1 role=$2 seen
  shift 2
  while (($# >= 3)); do
    if ! seen=$(control_text "$window" "$role" "$1" "$2"); then
      observed="the window is not on show"
      return 1
    fi
    if [[ $seen != "$3" ]]; then
      observed="the $role at $1, $2 twips says \"$seen\", not \"$3\""
      return 1
    fi
    shift 3
  done
}

# Waits until the controls say their texts: window, role, then left, top and text of each.
wait_texts() { wait_until "the texts in \"$1\"" texts_match "$@"; }

# Reads the screen and sets box_x, box_y, box_w and box_h: the place and size of a control on
# the screen (window, role, left, top).
control_box() {
  local line
  read_screen
  line=$(control_line "$@") || fail "the window \"$1\" is not on show"
  [[ -n $line ]] || fail "\"$1\": no $2 on show at $3, $4 twips"
  IFS=, read -r box_x box_y box_w box_h < <(cut -f 2 <<<"$line")
}
