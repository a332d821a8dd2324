#!/usr/bin/env bash
# The tree screen in a real 80x25 terminal (tmux): the roots line with its
# box characters below, the statistics panel on the bottom rows with the
# clock line in it; a resized terminal is redrawn; Ctrl-C and SIGINT only
# ask the Break question (answered No), each through the traced Break
# handler; F3 ends the program with 0, and after it (and after a crash
# signal) the terminal is as it was. A key program that never reads a key
# is broken off by Ctrl-C. A terminal that goes away (its session killed,
# whether or not its hang-up signal reaches the program) ends the program
# through the close-down, writing no parameter file. The help switch with
# its key typed ahead in a key script shows the help screen and ends with 1.
set -u
: "${FOLDRIX_BIN:?}"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-e2e
mkdir -p "$work/c" "$work/d"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/installed_drive.bash"
installed_drive "$work/c" 'f2 : say "LOOPING" , while 1 do rc = 1 ; ;'
flag() { tm display -p -t fx "#{$1}"; }
# The bottom row of the statistics panel.
bottom_row='^█▄+█▄+█$'
is_bottom() { pane | sed -n 25p | grep -Eq "$bottom_row"; }
# The tree screen is up: the tree file the start-up builds is loaded and
# shown with the roots line and the set-up directory below the root of C:.
tree_shown() {
  local p
  p=$(pane)
  sed -n 4p <<< "$p" | grep -q '^C:\\►.*D:\\►' && sed -n 5p <<< "$p" | grep -q '^└─FOLDRIX'
}

# launch [VAR=VALUE...] [-- ARGS...]: FOLDRIX in a fresh 80x25 pane with
# the variables and arguments (started through $run_with when it is set);
# the shell around it records the terminal modes before and after, and the
# exit code.
launch() {
  local vars="" args=""
  while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+="'$1' "; shift; done
  [ $# -gt 0 ] && shift
  for a in "$@"; do args+="'$a' "; done
  rm -f "$work/rc" "$work/stty.before" "$work/stty.after"
  cat > "$work/run.sh" <<EOS
ulimit -c 0
stty -a > "$work/stty.before"
env TERM=xterm-256color FOLDRIX_DRIVES="C=$work/c;D=$work/d" $vars ${run_with:-} "$FOLDRIX_BIN" $args
echo "\$?" > "$work/rc"
stty -a > "$work/stty.after"
exec sleep 60
EOS
  tm new-session -d -s fx -x 80 -y 25 "sh $work/run.sh"
}
# start_session [ARGS...]: launch, then wait for the tree screen.
start_session() {
  launch -- "$@"
  wait_for tree_shown || fail "the tree screen never appeared"
  wait_for is_bottom || fail "no statistics panel on the bottom rows"
}
# The program's process under the pane.
program_pid() {
  local shell
  shell=$(tm display -p -t fx '#{pane_pid}')
  cat /proc/"$shell"/task/*/children 2>/dev/null | tr ' ' '\n' | grep -m1 .
}
# The process has ended (a zombie nobody reaps counts as ended).
gone() { [ ! -e "/proc/$1" ] || grep -q '^[0-9]* (.*) Z' "/proc/$1/stat" 2>/dev/null; }
# How often the Break handler is in the trace file.
breaks_traced() { grep -c 'break_signal_handler' "$work/c/FOLDRIX.TRC" 2>/dev/null || true; }
check_restored() {
  wait_for '[ -s "$work/rc" ]' || fail "the program did not end"
  [ "$(cat "$work/rc")" = "$1" ] || fail "exit code $(cat "$work/rc"), expected $1"
  wait_for '[ -s "$work/stty.after" ]' || fail "no terminal modes after the end"
  cmp -s "$work/stty.before" "$work/stty.after" ||
    { diff "$work/stty.before" "$work/stty.after"; fail "terminal modes not restored"; }
  [ "$(flag alternate_on)" = 0 ] || fail "still on the alternate screen"
  [ "$(flag mouse_sgr_flag)" = 0 ] || fail "mouse reporting left on"
  [ "$(flag mouse_button_flag)" = 0 ] || fail "mouse button reporting left on"
  [ "$(flag cursor_flag)" = 1 ] || fail "cursor left hidden"
}

start_session -+
shown=$(pane)
want0=$(sed -n 1p <<< "$shown")
[ -n "$(tr -d ' ' <<< "$want0")" ] || fail "row 0 is blank"
sed -n 21p <<< "$shown" | grep -Eq '^█▀+█▀+█$' || fail "row 20 is not the top of the statistics panel"
wait_for 'pane | sed -n 22p | grep -q " [0-9][0-9]:[0-9][0-9]:[0-9][0-9] "' ||
  fail "no clock line in the statistics panel"
[ "$(flag alternate_on)" = 1 ] || fail "not on the alternate screen"
[ "$(flag mouse_sgr_flag)" = 1 ] || fail "SGR mouse reporting not on"
[ "$(flag mouse_button_flag)" = 1 ] || fail "button-motion mouse reporting not on"

# A smaller terminal and back: the whole screen is drawn again.
tm resize-window -t fx -x 50 -y 15
tm resize-window -t fx -x 80 -y 25
wait_for is_bottom || fail "not redrawn after a resize"
[ "$(pane | sed -n 1p)" = "$want0" ] || fail "row 0 not redrawn after a resize"

break_asked() { shows 'BREAK OUT'; }
tm send-keys -t fx C-c
wait_for break_asked || fail "Ctrl-C did not ask the Break question"
tm send-keys -t fx n
wait_for '! break_asked' || fail "the Break question stayed after No"
[ ! -e "$work/rc" ] || fail "Ctrl-C ended the program"
[ "$(breaks_traced)" -ge 1 ] || fail "Ctrl-C did not go through the Break handler"
traced=$(breaks_traced)
shell=$(tm display -p -t fx '#{pane_pid}')
pid=$(cat /proc/"$shell"/task/*/children 2>/dev/null | tr ' ' '\n' | grep -m1 .)
[ -n "$pid" ] || fail "no program process under the pane"
kill -INT "$pid"
wait_for break_asked || fail "SIGINT did not ask the Break question"
tm send-keys -t fx n
wait_for '! break_asked' || fail "the Break question stayed after No"
[ ! -e "$work/rc" ] || fail "SIGINT ended the program"
[ "$(breaks_traced)" -gt "$traced" ] || fail "SIGINT did not go through the Break handler"
tm send-keys -t fx F3
check_restored 0
tm kill-session -t fx

# A key program that never reads a key: Ctrl-C asks the Break question in
# the middle of it, and Y ends the program through the close-down.
start_session
tm send-keys -t fx F2
wait_for 'shows LOOPING' || fail "F2 did not start its key program"
tm send-keys -t fx C-c
wait_for break_asked || fail "Ctrl-C did not ask the Break question while the key program ran"
tm send-keys -t fx y
check_restored 0
tm kill-session -t fx

# The terminal goes away: the session is killed, once with the program in
# it and once with the program in a session of its own, which the hang-up
# signal does not reach.
for run_with in "" setsid; do
  rm -f "$work/c/FOLDRIX/FOLDRIX.PRM" "$work/c/FOLDRIX.TRC"
  start_session -+
  pid=$(program_pid)
  [ -n "$pid" ] || fail "no program process under the pane"
  tm kill-session -t fx
  wait_for "gone $pid" || fail "the program went on without its terminal (${run_with:-same session})"
  grep -q 'vx_main_close_mode' "$work/c/FOLDRIX.TRC" || fail "no close-down without the terminal (${run_with:-same session})"
  [ ! -e "$work/c/FOLDRIX/FOLDRIX.PRM" ] || fail "the parameter file was written without the terminal"
done
run_with=

for sig in TERM SEGV; do
  start_session
  shell=$(tm display -p -t fx '#{pane_pid}')
  pid=$(cat /proc/"$shell"/task/*/children 2>/dev/null | tr ' ' '\n' | grep -m1 .)
  [ -n "$pid" ] || fail "no program process under the pane"
  kill -s "$sig" "$pid"
  case $sig in TERM) code=143 ;; SEGV) code=139 ;; esac
  check_restored "$code"
  tm kill-session -t fx
done

# The help switch: a dump and the key come from a script, typed ahead of
# the screen.
printf '{dump} ' > "$work/help.keys"
launch FOLDRIX_INPUT="$work/help.keys" FOLDRIX_SCREEN_DUMP="$work/help.dump" -- -?
check_restored 1
grep -q 'COMMAND LINE HELP FOR FOLDRIX:' "$work/help.dump" || fail "the help screen was not shown"
tm kill-session -t fx
echo "PASS"
