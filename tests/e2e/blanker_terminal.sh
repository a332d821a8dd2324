#!/usr/bin/env bash
# The screen blanker in a real 80x25 terminal (tmux): after four idle seconds
# the tree screen gives way to the big clock with the password banner and
# the status lines; keys that are not the password leave it blanked; the
# password typed in lower case brings the tree screen back, and F3 ends
# the program with 0.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-blanker

mkdir -p "$work/c/FOLDRIX" "$work/c/WORK" "$work/d"
cat > "$work/c/FOLDRIX.DEF" <<'EOP'
startup : first_time_in_flag = NO , blanker_interval = 4 , blanker_clock_flag = YES ,
          password = "open sesame" , display_dates_reminder_flag = NO ;
f3 : quit ;
EOP
(cd "$work/c" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || fail "the profile did not compile"

start_in_pane <<EOS
TERM=xterm-256color FOLDRIX_DRIVES="C=$work/c;D=$work/d" "$FOLDRIX_BIN"
EOS
wait_for 'pane | grep -q "└─WORK"' || fail "the tree screen never showed"

# Nobody types: the screen blanks with the big clock.
blanked() { pane | sed -n 4p | grep -q "PASSWORD PROTECTION ENABLED"; }
wait_for blanked || fail "the screen did not blank"
big_clock() { [ "$(pane | sed -n '9,17p' | grep -c '█')" -eq 9 ]; }
wait_for big_clock || fail "no big clock on rows 8 to 16"
p=$(pane)
grep -q "WORK" <<< "$p" && fail "the blanked screen still shows the tree"
grep -q "Current ACTIVE Chimes: HOURLY" <<< "$p" || fail "no chime line on the blanked screen"

# Wrong keys leave it blanked; the password brings the tree back.
tm send-keys -t fx -l "OPEN SESAME"
tm send-keys -t fx Enter
# The big clock redraws every second: after two redraws the keys have been
# read, and the screen is still blanked.
for tick in 1 2; do
  before=$(pane)
  wait_for '[ "$(pane)" != "$before" ]' || fail "the big clock stopped"
done
blanked || fail "a wrong password unblanked the screen"
tm send-keys -t fx -l "xx open sesame"
wait_for 'pane | grep -q "└─WORK"' || fail "the password did not bring the tree screen back"
blanked && fail "the banner stayed after the password"

tm send-keys -t fx F3
wait_for '[ -s "$work/rc" ]' || fail "the program did not end after F3"
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc") after F3"
echo "PASS"
