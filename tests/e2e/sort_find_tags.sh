#!/usr/bin/env bash
# Sorting, finding and tags in a real 80x25 terminal (tmux): in the list of
# C:\WORK the sort dialog orders the files by size, descending; a find puts
# the cursor on a name below the page, which then moves; a tagged file is
# in the TAG list after a restart (the tags are kept in FOLDRIX.PRM); the
# list window of the tree cursor directory opens over the tree.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-sort
row() { pane | sed -n "$(($1 + 1))p"; }

. "$FOLDRIX_SOURCE_DIR/tests/e2e/sort_fixture.bash"
sort_fixture "$work"

cat > "$work/run.sh" <<EOS
TERM=xterm-256color FOLDRIX_DRIVES="C=$work/c;D=$work/d" "$FOLDRIX_BIN"
echo "\$?" >> "$work/rc"
EOS
start() {
  tm new-session -d -s fx -x 80 -y 25 "sh $work/run.sh; exec sleep 60"
  wait_for 'pane | grep -q "WORK"' || fail "the tree never showed C:\\WORK"
}
open_work() {
  line=$(pane | grep -n '─WORK' | head -1 | cut -d: -f1)
  first=$(pane | grep -n '^C:' | head -1 | cut -d: -f1)
  for _ in $(seq 1 $((line - first))); do tm send-keys -t fx Down; done
  tm send-keys -t fx Enter
  wait_for 'row 0 | grep -q "^PC directory C:\\\\WORK"' || fail "Enter did not show the list of C:\\WORK"
}
start
open_work
row 3 | grep -q '^ file10.txt' || fail "the list does not start in name order"

# By size, descending: the big file comes first.
tm send-keys -t fx S
wait_for 'shows "SORTING ORDER POPUP"' || fail "no sort dialog"
shows "Current sort order: NAME EXT DATE SIZE" || fail "the dialog does not show the order"
tm send-keys -t fx s Enter
wait_for 'shows "Sort ascending or descending?"' || fail "no direction question"
tm send-keys -t fx d
wait_for 'row 3 | grep -q "^ file33.txt"' || fail "the largest file is not first after the sort"
shows "SORTING ORDER POPUP" && fail "the dialog stayed on the screen"

# Back to name order; a find for a name below the page moves the page.
tm send-keys -t fx S
wait_for 'shows "SORTING ORDER POPUP"' || fail "no sort dialog the second time"
tm send-keys -t fx n Enter
wait_for 'shows "Sort ascending or descending?"' || fail "no direction question the second time"
tm send-keys -t fx a
wait_for 'row 3 | grep -q "^ file10.txt"' || fail "the name order did not come back"
pane | grep -q '^ file48.txt' && fail "file48.txt is on the first page already"
tm send-keys -t fx F
wait_for 'shows "Find Filename:"' || fail "no find prompt"
tm send-keys -t fx file48.txt Enter
wait_for 'pane | grep -q "^ file48.txt"' || fail "the find did not move the page to file48.txt"

# Tag it, end, start again: the TAG list holds it.
tm send-keys -t fx T
wait_for 'pane | grep -q "^ file48.txt .* T "' || fail "the tag mark did not show"
tm send-keys -t fx F3
wait_for '[ -s "$work/rc" ]' || fail "the program did not end after F3"
grep -rq 'C:\\WORK\\file48.txt' "$work/c" --include='FOLDRIX.PRM' || fail "the tag was not kept in FOLDRIX.PRM"
tm kill-session -t fx
: > "$work/rc"
start
tm send-keys -t fx L
wait_for 'pane | grep -q "file48.txt"' || fail "the TAG list after the restart does not show file48.txt"
tm send-keys -t fx Escape
wait_for '! pane | grep -q "file48.txt"' || fail "Esc did not close the TAG list"
# The list window of the cursor directory (WORK, where the last list was)
# opens over the tree, just right of the name.
tm send-keys -t fx W
wait_for 'shows "DIR: WORK [*.*]"' || fail "tree_list did not open the list window of WORK"
pane | grep -q '^└─WORK █' || fail "the window does not open beside the name"
echo "PASS"
