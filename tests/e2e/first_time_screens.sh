#!/usr/bin/env bash
# The first-time screens run headless from a script: both screens, both
# questions (Yes, then No), and the clock line on the frame; then the same
# script in a real terminal.
set -u
driver="${FOLDRIX_E2E_TOOLS:?}/first_time_driver"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Typed ahead in one burst; each dump is taken at a wait.
printf '{dump}x{dump}x{dump}y{dump}n' > "$work/keys"
FOLDRIX_HEADLESS=1 FOLDRIX_INPUT="$work/keys" FOLDRIX_SCREEN_DUMP="$work/dump" \
  timeout 60 "$driver" "$work/result" > "$work/out" 2>&1
rc=$?
[ $rc -eq 0 ] || { cat "$work/out"; fail "exit code $rc"; }
[ "$(cat "$work/result")" = "first=1 first_time_in=0 store=1 demo=0" ] || fail "result: $(cat "$work/result")"

# Five dumps of 25 rows and a "----" line each: four at the waits, one at the end.
[ "$(grep -c '^----$' "$work/dump")" -eq 5 ] || fail "$(grep -c '^----$' "$work/dump") dumps"
screen() { awk -v n="$1" 'BEGIN{k=1} /^----$/{k++; next} k==n' "$work/dump"; }
screen 1 | grep -q '\*\*\* Important Commands for FIRST TIME USERS!!!!!!! \*\*\*' || fail "first screen"
screen 1 | grep -q 'HIT ANY KEY TO CONTINUE!  TO PRINT THE SCREEN USE PRINT_SCREEN KEY' || fail "first prompt"
screen 2 | grep -q '\*\* HIT ANY KEY TO CONTINUE \*\*' || fail "banner prompt"
screen 3 | grep -q 'Do you wish to disable FIRST TIME USER MESSAGES in the Future ? Y/N' || fail "first question"
screen 4 | grep -q 'Is a DEMO of the basic FOLDRIX FUNCTIONS Desired ? Y/N' || fail "second question"
screen 4 | grep -q 'in the Future ? Y/N Y' || fail "first answer on the message line"
# The clock line on the frame's bottom row, column 29: " Www Mmm dd hh:mm:ss ".
clock='^└─{28} [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} ─+┘$'
for n in 1 3 4; do
  screen $n | sed -n 25p | grep -Eq "$clock" || { screen $n | sed -n 25p; fail "clock line on screen $n"; }
done

# The same script in a real 80x25 terminal (tmux): both screens and both
# questions pass, and the answers are the same.
if ! command -v tmux >/dev/null 2>&1; then
  echo "PASS (the terminal run skipped: tmux is not installed)"
  exit 0
fi
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-first-time
rm -f "$work/result"
tm new-session -d -s fx -x 80 -y 25 \
  "env -u FOLDRIX_HEADLESS TERM=xterm-256color LANG=C.UTF-8 FOLDRIX_INPUT='$work/keys' FOLDRIX_SCREEN_DUMP='$work/tdump' '$driver' '$work/result'; echo \$? > '$work/rc'; exec sleep 60"
wait_for '[ -s "$work/rc" ]' || fail "the terminal run did not end"
[ "$(cat "$work/rc")" = 0 ] || fail "the terminal run ended with $(cat "$work/rc")"
[ "$(cat "$work/result")" = "first=1 first_time_in=0 store=1 demo=0" ] || fail "terminal result: $(cat "$work/result")"
[ "$(grep -c '^----$' "$work/tdump")" -eq 5 ] || fail "$(grep -c '^----$' "$work/tdump") dumps in the terminal run"
echo "PASS"
