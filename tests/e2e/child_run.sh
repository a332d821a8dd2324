#!/usr/bin/env bash
# A child program started from FOLDRIX prints to the terminal and reads a
# line; the pause is read under its output; then FOLDRIX's screen is back.
set -u
driver="${FOLDRIX_E2E_TOOLS:?}/child_run_driver"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-e2e-child

cat >"$work/child.sh" <<'SCRIPT'
#!/bin/sh
echo "CHILD OUTPUT: type a word"
read -r word
echo "$word" > "$1/child.got"
echo "CHILD DONE"
SCRIPT
chmod +x "$work/child.sh"

tm new-session -d -s fx -x 80 -y 25 \
  "env -u FOLDRIX_HEADLESS -u FOLDRIX_INPUT '$driver' '\"$work/child.sh\" \"$work\"' '$work/result'; exec sleep 60"

wait_for 'shows "CHILD OUTPUT: type a word"' || fail "the child's output never appeared"
tm send-keys -t fx "hello" Enter
wait_for 'shows "Press any key to continue"' || fail "no pause after the child"
shows "CHILD DONE" || fail "the child's last line is not above the pause"
# The driver's screen stays away until the key.
shows "after the run" && fail "the driver's screen came back before the key"
echo "---- under the pause ----"; pane | sed '/^$/d'
tm send-keys -t fx "x"
wait_for 'shows "after the run: rc=0 mode=3 clock=1 kbd_sem=0 lent=0"' || fail "the driver's screen did not come back"
shows "DRIVER SCREEN: FOLDRIX CHILD RUN" || fail "the title row was not repainted"
shows "CHILD OUTPUT" && fail "the child's output stayed on the screen"
[ "$(cat "$work/child.got")" = "hello" ] || fail "the child read '$(cat "$work/child.got")'"
[ "$(cat "$work/result")" = "after the run: rc=0 mode=3 clock=1 kbd_sem=0 lent=0" ] || fail "result: $(cat "$work/result")"
echo "---- back ----"; pane | sed '/^$/d'
tm send-keys -t fx "q" Enter
echo "child run: ok"
