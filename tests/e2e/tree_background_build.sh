#!/usr/bin/env bash
# A tree build in the background in a real 80x25 terminal (tmux): with the
# LAN sizes being read at the start (a LAN drive F: of many directories,
# walked with its pauses; E:, a network drive outside the LAN list, tells
# the builds that LAN drives exist), F11 asks for a build, Y sends it to the
# background; the build waits for the LAN sizes while Down and Up still move
# the cursor bar; then the completion notice comes up and a key answers it.
# The new tree is in the old tree file; the tree file shown is untouched.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-tree-background
coloured_row() { tm capture-pane -p -e -t fx | sed -n "$(($1 + 1))p"; }

# F: holds 1500 directories: at 10 ms a directory its LAN size takes 15 s.
mkdir -p "$work/c/FOLDRIX" "$work/c/ALPHA" "$work/c/BETA" "$work/d" "$work/e"
(cd "$work" && mkdir -p f/N{0..14}/D{0..99})
printf 'lan\n' > "$work/f/N0/FILE.TXT"
cat > "$work/c/FOLDRIX.DEF" <<'EOP'
startup : first_time_in_flag = NO , pulldown_mode1_flag = 1 , lan_check_flag = YES , net_drives_list = "F:" ;
f3 : quit ;
down : move_down 1 ;
up : move_down -1 ;
f11 : new_tree_harddisks ;
EOP
(cd "$work/c" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || fail "the profile did not compile"

start_in_pane <<EOS
TERM=xterm-256color FOLDRIX_DRIVES="C=$work/c;D=$work/d;E=$work/e:net;F=$work/f:net" "$FOLDRIX_BIN"
EOS
tree_shown() { pane | sed -n 7p | grep -q '^└─FOLDRIX'; }
wait_for tree_shown || fail "the tree screen never showed the built tree"
cp "$work/c/FOLDRIX/FOLDRIX.DAT" "$work/shown.dat"
[ ! -e "$work/c/FOLDRIX/FOLDRIXO.DAT" ] || fail "an old tree file before the background build"

tm send-keys -t fx F11
wait_for 'shows "Do you wish to MAKE the new tree in the BACKGROUND"' || fail "F11 did not ask for the background"
tm send-keys -t fx y
wait_for 'shows "TREE BUILDING:"' || fail "the panel does not show the background build"

# The build runs; the keys still move the bar.
alpha_before=$(coloured_row 4)
tm send-keys -t fx Down
wait_for '[ "$(coloured_row 4)" != "$alpha_before" ]' || fail "Down did not move the bar during the build"
beta_before=$(coloured_row 5)
tm send-keys -t fx Down
wait_for '[ "$(coloured_row 5)" != "$beta_before" ]' || fail "a second Down did not move the bar"
tm send-keys -t fx Up
wait_for '[ "$(coloured_row 5)" = "$beta_before" ]' || fail "Up did not move the bar back"
shows "BACKGROUND TREE MAKE HAS COMPLETED" && fail "the build was over before the keys were answered"
cmp -s "$work/shown.dat" "$work/c/FOLDRIX/FOLDRIX.DAT" || fail "the tree file shown changed during the build"

wait_for 'shows "BACKGROUND TREE MAKE HAS COMPLETED"' || fail "no completion notice"
tm send-keys -t fx Enter
wait_for '! shows "BACKGROUND TREE MAKE HAS COMPLETED"' || fail "the notice did not go on a key"
grep -q 'N14' "$work/c/FOLDRIX/FOLDRIXO.DAT" || fail "the old tree file does not hold the new tree"
cmp -s "$work/shown.dat" "$work/c/FOLDRIX/FOLDRIX.DAT" || fail "the tree file shown was touched"

tm send-keys -t fx F3
wait_for '[ -s "$work/rc" ]' || fail "the program did not end after F3"
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc") after F3"
echo "PASS"
