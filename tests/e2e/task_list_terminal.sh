#!/usr/bin/env bash
# The task list inside tmux: the server's windows are the tasks; switching
# to one selects that window; killing ends the window's program; FOLDRIX's
# own window is refused and the program goes on.
set -u
driver="${FOLDRIX_E2E_TOOLS:?}/task_list_driver"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
ended() { ! kill -0 "$1" 2>/dev/null || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
tmux_session foldrix-e2e-tasks

tm new-session -d -s fx -n fx -x 80 -y 25 "exec sleep 600"
tm new-window -d -t fx: -n victim "exec sleep 600"
victim_pid=$(tm list-windows -t fx: -F '#{window_name} #{pane_pid}' | awk '$1 == "victim" { print $2 }')
[ -n "$victim_pid" ] || fail "no victim window"
tm respawn-pane -k -t fx:fx "env -u FOLDRIX_HEADLESS '$driver' victim fx '$work/result'; exec sleep 600"

wait_for 'grep -q "^switch " "$work/result" 2>/dev/null' || fail "the driver never switched: $(cat "$work/result" 2>/dev/null)"
grep -qx "count 2" "$work/result" || fail "not two tasks: $(cat "$work/result")"
grep -qx "task victim" "$work/result" || fail "the victim window is not listed"
grep -qx "task fx" "$work/result" || fail "the driver's window is not listed"
grep -qx "switch 0" "$work/result" || fail "the switch failed: $(cat "$work/result")"
active=$(tm list-windows -t fx: -F '#{window_active} #{window_name}' | awk '$1 == 1 { print $2 }')
[ "$active" = "victim" ] || fail "the active window is $active, not victim"
touch "$work/result.go"

wait_for 'grep -q "^alive" "$work/result"' || fail "the driver did not finish: $(cat "$work/result")"
grep -qx "kill 0" "$work/result" || fail "the victim was not killed: $(cat "$work/result")"
grep -qx "kill own 1" "$work/result" || fail "the driver's own window was not refused: $(cat "$work/result")"
# Ended: gone, or a zombie that tmux, having closed its window, has not
# reaped yet.
wait_for 'ended "$victim_pid"' || fail "the victim's program still runs"
echo "task list: ok"
