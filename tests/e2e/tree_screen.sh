#!/usr/bin/env bash
# The tree screen in a real 80x25 terminal (tmux), from a fixture drive table
# with no tree file: the start-up builds the tree, the screen shows the drive
# map in the header, the roots with their usage texts and the directories
# with their box characters; Down moves the cursor bar to the next line; F3
# then Y ends the program with 0, and the tree file exists.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-tree
# Row N of the pane with its colour sequences.
coloured_row() { tm capture-pane -p -e -t fx | sed -n "$(($1 + 1))p"; }

# C: holds the profile, the set-up directory and two directories; no tree file.
mkdir -p "$work/c/FOLDRIX" "$work/c/ALPHA/INNER" "$work/c/BETA" "$work/d"
cat > "$work/c/FOLDRIX.DEF" <<'EOP'
startup : first_time_in_flag = NO , pulldown_mode1_flag = 1 ;
f3 : question = "Are you sure you want to QUIT" , rc = 0 ,
     iftree ask 2 question YES ,
     if rc == 1 then quit ; # end if
     ;
down : move_down 1 ;
EOP
(cd "$work/c" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || fail "the profile did not compile"
[ ! -e "$work/c/FOLDRIX/FOLDRIX.DAT" ] || fail "a tree file before the start"

start_in_pane <<EOS
TERM=xterm-256color FOLDRIX_DRIVES="C=$work/c;D=$work/d" "$FOLDRIX_BIN"
EOS
tree_shown() { pane | sed -n 7p | grep -q '^└─FOLDRIX'; }
wait_for tree_shown || fail "the tree screen never showed the built tree"

p=$(pane)
sed -n 1p <<< "$p" | grep -q 'Disks: -CD' || fail "no drive map in the header"
# Megabytes stand without a unit; larger amounts carry theirs.
sed -n 4p <<< "$p" | grep -Eq '^C:\\►[0-9.]+/[0-9.]+([KMGT]?B)? +D:\\►[0-9.]+/[0-9.]+([KMGT]?B)?' ||
  fail "the roots line lacks the usage texts"
# The first build reads the roots and their first level: ALPHA shows the
# mark of directories not read.
[ "$(sed -n 5,7p <<< "$p" | sed 's/ *$//')" = "$(printf '%s\n' '├+ALPHA' '├─BETA' '└─FOLDRIX')" ] ||
  fail "the directories are not drawn with their box characters"

# The bar starts on the root of C:; Down puts it on ALPHA.
root_before=$(coloured_row 3)
alpha_before=$(coloured_row 4)
tm send-keys -t fx Down
wait_for '[ "$(coloured_row 4)" != "$alpha_before" ]' || fail "Down did not move the bar onto the next line"
[ "$(coloured_row 3)" != "$root_before" ] || fail "the bar stayed on the root"

tm send-keys -t fx F3
wait_for 'pane | grep -q "Are you sure you want to QUIT"' || fail "F3 did not ask the quit question"
tm send-keys -t fx y
wait_for '[ -s "$work/rc" ]' || fail "the program did not end after Y"
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc") after F3 and Y"
[ -s "$work/c/FOLDRIX/FOLDRIX.DAT" ] || fail "no tree file after the run"
echo "PASS"
