#!/usr/bin/env bash
# The task popup inside tmux, with the default profile: Alt-W opens the
# window menu, Enter on its first row the task list, which lists the
# server's windows; Enter on another window switches to it (tmux makes it
# the active one); Del and Yes on it end its sleeping program and the row
# reads "***TASK DELETED***"; Del and Yes on FOLDRIX's own window is refused
# and FOLDRIX goes on until F3.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}" "${FOLDRIX_SOURCE_DIR:?}"
. "${FOLDRIX_SOURCE_DIR}/tests/e2e/tmux_session.bash"
ended() { ! kill -0 "$1" 2>/dev/null || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
tmux_session foldrix-task-popup
active() { tm list-windows -t fx: -F '#{window_active} #{window_name}' | awk '$1 == 1 { print $2 }'; }

. "${FOLDRIX_SOURCE_DIR}/tests/e2e/default_profile.bash"
default_profile
grep -q '^A_W *: *window ' "$def" || fail "Alt-W does not open the window menu"
start_foldrix
tm new-window -d -t fx: -n victim "exec sleep 600"
victim_pid=$(tm list-windows -t fx: -F '#{window_name} #{pane_pid}' | awk '$1 == "victim" { print $2 }')
[ -n "$victim_pid" ] || fail "no victim window"

tm send-keys -t fx:fx M-w
wait_for 'shows "OS/2 Custom TASK LIST"' || fail "Alt-W did not open the window menu"
tm send-keys -t fx:fx Enter
wait_for 'shows "OS/2 TASKS LIST:"' || fail "the first row of the window menu did not open the task list"
pane | grep -q '^.\{5\}.   fx  ' || fail "FOLDRIX's own window is not listed"
pane | grep -q '   victim  ' || fail "the victim window is not listed"

# The rows follow the server's window order: fx, then victim.
tm send-keys -t fx:fx Down Enter
wait_for '[ "$(active)" = victim ]' || fail "Enter did not switch to the victim window (active: $(active))"
kill -0 "$victim_pid" 2>/dev/null || fail "the switch ended the victim"
tm select-window -t fx:fx

tm send-keys -t fx:fx DC
wait_for 'shows "Are you sure you want to DELETE this ITEM"' || fail "Del did not ask before the kill"
tm send-keys -t fx:fx y
wait_for 'shows "***TASK DELETED***"' || fail "the killed task's row does not read ***TASK DELETED***"
# Ended: gone, or a zombie that tmux, having closed its window, has not
# reaped yet.
wait_for 'ended "$victim_pid"' || fail "the victim's program still runs"

tm send-keys -t fx:fx Up DC
wait_for 'shows "Are you sure you want to DELETE this ITEM"' || fail "Del on FOLDRIX's window did not ask"
tm send-keys -t fx:fx y
wait_for 'shows "Error: Could not Kill Task!"' || fail "the kill of FOLDRIX's own window was not refused"
tm send-keys -t fx:fx Enter
wait_for '! shows "Error: Could not Kill Task!"' || fail "the error stayed up"
shows "OS/2 TASKS LIST:" || fail "the task list closed after the refusal"
[ -s "$work/rc" ] && fail "FOLDRIX ended at the refused kill"

tm send-keys -t fx:fx Escape
wait_for '! shows "OS/2 TASKS LIST:"' || fail "Escape did not close the task list"
tm send-keys -t fx:fx Escape
wait_for '! shows "OS/2 Custom TASK LIST"' || fail "Escape did not close the window menu"
tm send-keys -t fx:fx F3
wait_for 'shows "Are you sure you want to QUIT"' || fail "F3 did not ask"
tm send-keys -t fx:fx y
wait_for '[ -s "$work/rc" ]' || fail "F3 did not end the program"
[ "$(cat "$work/rc")" = 0 ] || fail "the program ended with $(cat "$work/rc")"
echo "PASS"
