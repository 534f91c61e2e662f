# Steps the process tests share. The test defines `fail` (says why and ends the test) and
# `timeout_s` (how long a wait may take) before it uses them.

now_ms() { date +%s%3N; }

# Whether the process runs (a zombie has ended).
running() {
  local state
  read -r _ _ state _ 2>/dev/null <"/proc/$1/stat" && [[ $state != Z ]]
}

# Waits until the command succeeds, saying what it waited for when it never does.
wait_until() {
  local what=$1 deadline=$(($(date +%s) + timeout_s))
  shift
  until "$@"; do
    (($(date +%s) < deadline)) || fail "timed out after ${timeout_s} s waiting for $what"
    sleep 0.02
  done
}

# Sends SIGTERM to the program ($pid, its output in $work/tolva.log) and waits for it to end with
# status 0 and no report from the sanitizers; `took` is then how long that took, in milliseconds.
end_by_sigterm() {
  local asked status=0
  asked=$(now_ms)
  kill -TERM "$pid"
  wait_until "the program to end after SIGTERM" eval '! running $pid'
  took=$(($(now_ms) - asked))
  wait "$pid" || status=$?
  pid=""
  ((status == 0)) || fail "the program ended with status $status"
  ! grep -q -E "Sanitizer|runtime error" "$work/tolva.log" || fail "the sanitizers reported a fault"
}

# No window loaded: none of their data files was made in $work/data.
no_window_files_made() {
  local f
  for f in Hidden.Dat Planner.Dat Clock.Dat; do
    [[ ! -e $work/data/$f ]] || fail "$f was made although no window had loaded"
  done
}
