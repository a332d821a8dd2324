#!/usr/bin/env bash
# The mouse in a real terminal 240 columns wide (tmux), as xterm SGR mouse
# reports: a click at column 45 of the menu bar is WINDOW (a_w), a click on
# BETA moves the tree cursor there; clicks past column 223 (beyond what the
# older report form can carry) and wheel steps mean nothing - no key, no
# beep - and the keys and clicks after them are read as they should be.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-mouse

mkdir -p "$work/c/FOLDRIX" "$work/c/ALPHA" "$work/c/BETA" "$work/d"
cat > "$work/c/FOLDRIX.DEF" <<'EOP'
startup : first_time_in_flag = NO , mouse_delay = 0 ;
f3 : quit ;
f6 : say "AT " | cur_disk | " " | cur_dir ;
a_w : say "WINDOW KEY" ;
f7 : say "NEXT KEY" ;
EOP
(cd "$work/c" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || fail "the profile did not compile"

cat > "$work/run.sh" <<EOS
TERM=xterm-256color FOLDRIX_BEEP_LOG="$work/beeps" FOLDRIX_DRIVES="C=$work/c;D=$work/d" "$FOLDRIX_BIN"
echo "\$?" > "$work/rc"
exec sleep 60
EOS
tm new-session -d -s fx -x 240 -y 25 "sh $work/run.sh"
wait_for 'pane | sed -n 6p | grep -q "^├─BETA"' || fail "the tree screen never showed BETA on row 5"
wait_for 'pane | sed -n 2p | grep -q "WINDOW"' || fail "no menu bar"

# click ROW COLUMN [BUTTON]: a press and its release at the 0-based cell.
click() {
  local b=${3:-0}
  tm send-keys -t fx -l $'\033'"[<$b;$(($2 + 1));$(($1 + 1))M"
  tm send-keys -t fx -l $'\033'"[<$b;$(($2 + 1));$(($1 + 1))m"
}
# Row N of the pane with its colour sequences: the cursor bar shows there.
coloured_row() { tm capture-pane -p -e -t fx | sed -n "$(($1 + 1))p"; }
# click_moves ROW COLUMN: a click on a tree line, and the bar comes to it.
# (Clicks and keys come through two threads; a key sent at once may be
# read before the click.)
click_moves() {
  local before
  before=$(coloured_row "$1")
  click "$1" "$2"
  wait_for '[ "$(coloured_row '"$1"')" != "$before" ]' || fail "the click on row $1 did not move the bar there"
}
# f6_says TEXT: F6 shows the tree cursor's disk and line. The say boxes
# stay on the screen, so every text waited for is a new one.
f6_says() {
  tm send-keys -t fx F6
  wait_for "shows '$1'" || fail "F6 did not show '$1' (beeps: $(cat "$work/beeps" 2>/dev/null | wc -l))"
}

click 1 45
wait_for 'shows "WINDOW KEY"' || fail "a click at column 45 of the menu bar did not give WINDOW's key"
click_moves 5 2
f6_says "AT 0 2"

# Past column 223, on the menu row and on a tree row, then a wheel step over
# WINDOW: nothing happens, and the next key is still F7.
click 1 230
click 5 300
tm send-keys -t fx -l $'\033[<64;46;2M'
tm send-keys -t fx -l $'\033[<65;46;2M'
tm send-keys -t fx F7
wait_for 'shows "NEXT KEY"' || fail "the key after the clicks past column 223 was lost"
# And a click still acts (after the ones before it).
click_moves 4 2
f6_says "AT 0 1"
[ ! -s "$work/beeps" ] || fail "a click meant nothing but beeped: $(cat "$work/beeps")"

tm send-keys -t fx F3
wait_for '[ -s "$work/rc" ]' || fail "the program did not end after F3"
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc") after F3"
echo "PASS"
