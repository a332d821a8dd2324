#!/usr/bin/env bash
# A child program started from FOLDRIX prints to the terminal and reads a
# line; the pause is read under its output; then FOLDRIX's screen is back.
set -euo pipefail
driver="${FOLDRIX_E2E_TOOLS:?}/child_run_driver"
work=$(mktemp -d /tmp/foldrix-e2e-child-XXXXXX)
sock="foldrix-e2e-child-$$"
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/child.sh" <<'SCRIPT'
#!/bin/sh
echo "CHILD OUTPUT: type a word"
read -r word
echo "$word" > "$1/child.got"
echo "CHILD DONE"
SCRIPT
chmod +x "$work/child.sh"

pane() { tmux -L "$sock" capture-pane -p -t t; }
refute() {
  if pane | grep -qF -- "$1"; then
    echo "unexpected on the screen: $1" >&2
    pane >&2
    exit 1
  fi
}
# Waits up to 10 s for the pane to show a text.
wait_for() {
  for _ in $(seq 1 200); do
    if pane | grep -qF -- "$1"; then return 0; fi
    sleep 0.05
  done
  echo "timed out waiting for: $1" >&2
  echo "---- pane ----" >&2
  pane >&2
  return 1
}

tmux -L "$sock" -f /dev/null new-session -d -s t -x 80 -y 25 \
  "env -u FOLDRIX_HEADLESS -u FOLDRIX_INPUT '$driver' '\"$work/child.sh\" \"$work\"' '$work/result'; sleep 30"

wait_for "CHILD OUTPUT: type a word"
tmux -L "$sock" send-keys -t t "hello" Enter
wait_for "Press any key to continue"
pane | grep -qF "CHILD DONE"
# The driver's screen stays away until the key.
refute "after the run"
echo "---- under the pause ----"; pane | sed '/^$/d'
tmux -L "$sock" send-keys -t t "x"
wait_for "after the run: rc=0 mode=3 clock=1 kbd_sem=0 lent=0"
pane | grep -qF "DRIVER SCREEN: FOLDRIX CHILD RUN"
refute "CHILD OUTPUT"
[ "$(cat "$work/child.got")" = "hello" ]
[ "$(cat "$work/result")" = "after the run: rc=0 mode=3 clock=1 kbd_sem=0 lent=0" ]
echo "---- back ----"; pane | sed '/^$/d'
tmux -L "$sock" send-keys -t t "q" Enter
echo "child run: ok"
