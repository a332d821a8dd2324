#!/usr/bin/env bash
# The tree directory commands in a real 80x25 terminal (tmux), on a fixture
# drive table: insert_dir makes NEW\SUB below ALPHA, rename_dir renames SUB
# in place, delete_dir removes it and NEW again, and refuses BETA, which
# holds a file; the disk and the tree on screen follow each step.
set -u
: "${FOLXPRO_BIN:?}"
driver="${FOLDRIX_E2E_TOOLS:?}/tree_commands_driver"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-tree-commands
# The tree window's rows (5 on) without trailing blanks; row N of the pane
# with its colour sequences.
tree_rows() { pane | sed -n '5,12p' | sed 's/ *$//'; }
coloured_row() { tm capture-pane -p -e -t fx | sed -n "$(($1 + 1))p"; }

mkdir -p "$work/c/FOLDRIX" "$work/c/ALPHA" "$work/c/BETA" "$work/d"
printf 'keep\n' > "$work/c/BETA/KEEP.TXT"
cat > "$work/c/FOLDRIX.DEF" <<'EOP'
startup : first_time_in_flag = NO , pulldown_mode1_flag = 1 , ask_tree_speed_function_flag = NO ;
f3 : quit ;
down : move_down 1 ;
f5 : insert_dir ;
f6 : rename_dir ;
f7 : delete_dir ;
EOP
(cd "$work/c" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || fail "the profile did not compile"

start_in_pane <<EOS
TERM=xterm-256color FOLDRIX_DRIVES="C=$work/c;D=$work/d" "$driver"
EOS
wait_for 'tree_rows | grep -q "^└─FOLDRIX"' || fail "the tree screen never showed the built tree"
[ "$(tree_rows | sed -n 1,3p)" = "$(printf '%s\n' '├─ALPHA' '├─BETA' '└─FOLDRIX')" ] || fail "unexpected first tree"

# insert_dir on ALPHA: two levels, the cursor ends on the last.
tm send-keys -t fx Down
tm send-keys -t fx F5
wait_for 'shows "INSERT DIRECTORY name:"' || fail "insert_dir did not ask for the name"
tm send-keys -t fx -l 'NEW\SUB'
tm send-keys -t fx Enter
wait_for '[ -d "$work/c/ALPHA/NEW/SUB" ]' || fail "insert_dir did not make ALPHA/NEW/SUB"
wait_for '[ "$(tree_rows | sed -n 1,5p)" = "$(printf "%s\n" "├─ALPHA" "│ └─NEW" "│   └─SUB" "├─BETA" "└─FOLDRIX")" ]' ||
  fail "the tree does not show NEW and SUB below ALPHA"
echo "---- after insert_dir ----"; tree_rows

# rename_dir on SUB, typed over its name in place once the field is open
# (in the field's colours).
sub_row=$(coloured_row 6)
tm send-keys -t fx F6
wait_for '[ "$(coloured_row 6)" != "$sub_row" ]' || fail "rename_dir opened no field on SUB"
tm send-keys -t fx C-e
tm send-keys -t fx -l 'RENAMED'
tm send-keys -t fx Enter
wait_for '[ -d "$work/c/ALPHA/NEW/RENAMED" ]' || fail "rename_dir did not rename SUB"
[ -e "$work/c/ALPHA/NEW/SUB" ] && fail "SUB is still there"
wait_for 'tree_rows | sed -n 3p | grep -qx "│   └─RENAMED"' || fail "the tree does not show the new name"

# delete_dir twice: RENAMED, then NEW; the cursor climbs to the parent.
tm send-keys -t fx F7
wait_for '[ ! -e "$work/c/ALPHA/NEW/RENAMED" ]' || fail "delete_dir did not remove RENAMED"
wait_for '[ "$(tree_rows | sed -n 2p)" = "│ └─NEW" ] && [ "$(tree_rows | sed -n 3p)" = "├─BETA" ]' ||
  fail "RENAMED is still in the tree"
tm send-keys -t fx F7
wait_for '[ ! -e "$work/c/ALPHA/NEW" ]' || fail "delete_dir did not remove NEW"
wait_for '[ "$(tree_rows | sed -n 1,3p)" = "$(printf "%s\n" "├─ALPHA" "├─BETA" "└─FOLDRIX")" ]' ||
  fail "NEW is still in the tree"

# delete_dir on BETA, which holds a file: refused with the reason.
tm send-keys -t fx Down
tm send-keys -t fx F7
wait_for 'shows "File(s) exist in the directory!"' || fail "no message for a directory with files"
echo "---- delete_dir refused ----"; pane | sed -n '3,14p'
tm send-keys -t fx Enter
wait_for '! shows "File(s) exist in the directory!"' || fail "the message stayed"
[ "$(cat "$work/c/BETA/KEEP.TXT")" = keep ] || fail "the file in BETA changed"
[ "$(tree_rows | sed -n 2p)" = "├─BETA" ] || fail "BETA left the tree"

tm send-keys -t fx F3
wait_for '[ -s "$work/rc" ]' || fail "the program did not end after F3"
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"
echo "PASS"
