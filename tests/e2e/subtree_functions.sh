#!/usr/bin/env bash
# The file functions over a directory tree in a real 80x25 terminal (tmux),
# on a fixture drive table: a COPY to D:\TARGET mirrors ALPHA, SUB and
# DEEP there; a MOVE to D:\OTHER mirrors them again and removes the emptied
# source from the bottom up; a COPY of the expanded BETA to a destination
# where a file has BETA's name stops with the error log in the viewer and
# leaves BETA expanded in the tree. The destinations are typed on the edit
# line.
set -u
: "${FOLXPRO_BIN:?}"
driver="${FOLDRIX_E2E_TOOLS:?}/subtree_driver"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-subtree
tree_rows() { pane | sed -n '5,12p' | sed 's/ *$//'; }

mkdir -p "$work/c/FOLDRIX" "$work/c/ALPHA/SUB/DEEP" "$work/c/BETA/INNER" "$work/d/TARGET" "$work/d/OTHER" "$work/d/BLOCKED"
printf 'keep\n' > "$work/c/BETA/KEEP.TXT"
# Files in every level, one of them binary, to be found byte-identical.
head -c 70000 /dev/urandom > "$work/c/ALPHA/DATA.BIN"
printf 'sub\n' > "$work/c/ALPHA/SUB/S.TXT"
printf 'deep\r\n' > "$work/c/ALPHA/SUB/DEEP/D.TXT"
cp -p "$work/c/ALPHA/DATA.BIN" "$work/ALPHA.BIN"
printf 'in the way\n' > "$work/d/BLOCKED/BETA"
cat > "$work/c/FOLDRIX.DEF" <<'EOP'
startup : first_time_in_flag = NO , pulldown_mode1_flag = 1 , ask_tree_speed_function_flag = NO , auto_cursor_flag = NO , custom_group_function_flag = NO ;
f3 : quit ;
down : move_down 1 ;
f5 : copy_mark ;
f6 : move_mark ;
f7 : insert_tree_dirs ;
EOP
(cd "$work/c" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || fail "the profile did not compile"

start_in_pane <<EOS
TERM=xterm-256color FOLDRIX_DRIVES="C=$work/c;D=$work/d" "$driver"
EOS
wait_for 'tree_rows | grep -q "^└─FOLDRIX"' || fail "the tree screen never showed the built tree"
# ALPHA's subtree read into the tree, all levels.
tm send-keys -t fx Down
tm send-keys -t fx F7
wait_for 'shows "EXPAND TREE to ROOT DIRECTORIES LEVEL ONLY"' || fail "insert_tree_dirs asked nothing"
tm send-keys -t fx n
wait_for 'tree_rows | grep -q "DEEP"' || fail "the tree does not show ALPHA's subtree"

# The destination is typed, not picked with the cursor.
destination() {
  wait_for 'shows "pick the Destination using the CURSOR"' || fail "no question about the cursor"
  tm send-keys -t fx n
  wait_for "shows \"$1 TO:\"" || fail "no destination prompt for $1"
  tm send-keys -t fx C-e
  tm send-keys -t fx -l "$2"
  tm send-keys -t fx Enter
}

# COPY mirrors the subtree.
tm send-keys -t fx F5
destination COPY 'D:\TARGET'
wait_for '[ -d "$work/d/TARGET/ALPHA/SUB/DEEP" ]' || fail "COPY did not mirror ALPHA"
[ -d "$work/c/ALPHA/SUB/DEEP" ] || fail "COPY removed the source"
wait_for '[ -f "$work/d/TARGET/ALPHA/SUB/DEEP/D.TXT" ]' || fail "COPY did not copy the deepest file"
cmp -s "$work/ALPHA.BIN" "$work/d/TARGET/ALPHA/DATA.BIN" || fail "COPY changed DATA.BIN"
cmp -s "$work/c/ALPHA/SUB/S.TXT" "$work/d/TARGET/ALPHA/SUB/S.TXT" || fail "COPY changed S.TXT"
cmp -s "$work/c/ALPHA/SUB/DEEP/D.TXT" "$work/d/TARGET/ALPHA/SUB/DEEP/D.TXT" || fail "COPY changed D.TXT"
wait_for '[ "$(pane | grep -c DEEP)" -ge 2 ]' || fail "the mirror is not in the tree on screen"
echo "---- after COPY ----"; pane | sed -n '3,14p'
[ -z "$(find "$work" -name FOLDRIX.ERR)" ] || fail "a clean run left a log"

# MOVE mirrors it again and removes the emptied source.
tm send-keys -t fx F6
destination MOVE 'D:\OTHER'
wait_for 'shows "Do you want to SECURE DELETE"' || fail "MOVE did not ask about the secure delete"
tm send-keys -t fx n
wait_for '[ -d "$work/d/OTHER/ALPHA/SUB/DEEP" ]' || fail "MOVE did not mirror ALPHA"
wait_for '[ ! -e "$work/c/ALPHA" ]' || fail "MOVE did not remove the emptied source"
cmp -s "$work/ALPHA.BIN" "$work/d/OTHER/ALPHA/DATA.BIN" || fail "MOVE changed DATA.BIN"
[ "$(cat "$work/d/OTHER/ALPHA/SUB/DEEP/D.TXT")" = "$(printf 'deep\r')" ] || fail "MOVE changed D.TXT"
wait_for '! tree_rows | grep -q "^├─ALPHA"' || fail "ALPHA is still in the source's tree"
echo "---- after MOVE ----"; pane | sed -n '3,14p'
[ "$(cat "$work/c/BETA/KEEP.TXT")" = keep ] || fail "BETA changed"

# A file has the name of the first mirror: the run stops and the log shows.
# The MOVE left the cursor on the root, above BETA.
wait_for 'tree_rows | sed -n 1p | grep -q "^├[─+]BETA "' || fail "BETA is not the first directory"
# BETA's subtree read into the tree first.
tm send-keys -t fx Down
tm send-keys -t fx F7
wait_for 'shows "EXPAND TREE to ROOT DIRECTORIES LEVEL ONLY"' || fail "insert_tree_dirs asked nothing"
tm send-keys -t fx n
wait_for 'tree_rows | grep -q "INNER"' || fail "the tree does not show BETA's subtree"
tm send-keys -t fx F5
destination COPY 'D:\BLOCKED'
# The insert's own message comes first, then the log in the viewer.
wait_for 'shows "File exists with same name!"' || fail "no message for the file in the way"
tm send-keys -t fx Enter
wait_for 'shows "MKDIR failed trying to create directory: D:\BLOCKED\BETA"' ||
  fail "the error log did not show the failed mirror"
wait_for 'shows "Error in PATH:"' || fail "the log shows no path"
echo "---- the error log ----"; pane | sed -n '1,8p'
log=$(find "$work" -name FOLDRIX.ERR | head -1)
[ -n "$log" ] || fail "no FOLDRIX.ERR"
grep -q "^FUNCTION: COPY        OUTPUT DATE: " "$log" || fail "the log has no header"
[ "$(stat -c %a "$log")" = 600 ] || fail "the log is readable by others"
tm send-keys -t fx Escape
wait_for '! shows "MKDIR failed"' || fail "the viewer stayed"
[ "$(cat "$work/d/BLOCKED/BETA")" = "in the way" ] || fail "the file in the way changed"
# The window loop reads the tree file again after the stopped run: BETA
# stays expanded there, with INNER below it.
wait_for 'tree_rows | sed -n 2p | grep -q "^│ └─INNER"' || fail "BETA's subtree left the tree after the stopped COPY"
tree_rows | sed -n 1p | grep -q "^├─BETA " || fail "BETA shows collapsed after the stopped COPY"
echo "---- after the stopped COPY ----"; pane | sed -n '3,14p'

tm send-keys -t fx F3
wait_for '[ -s "$work/rc" ]' || fail "the program did not end after F3"
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"
echo "PASS"
