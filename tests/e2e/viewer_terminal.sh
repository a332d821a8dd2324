#!/usr/bin/env bash
# The internal viewer in a real 80x25 terminal (tmux), opened through the
# help key on the help file: the full-screen frame with its key hints, TOP in
# the corners and the file's first lines; PgDn pages on; Right shifts the text
# one column; Escape gives the tree screen back; F3 ends the program with 0.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-viewer
mkdir -p "$work/d"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/help_viewer_drive.bash"
help_viewer_drive "$work/c" HELP.TXT
for i in $(seq 1 60); do echo "help line $i"; done > "$work/c/HELP.TXT"

start_in_pane <<EOS
TERM=xterm-256color FOLDRIX_DRIVES="C=$work/c;D=$work/d" "$FOLDRIX_BIN"
EOS
row() { pane | sed -n "$(($1 + 1))p"; }
tree_shown() { row 3 | grep -q '^C:\\►'; }
wait_for tree_shown || fail "the tree screen never appeared"

tm send-keys -t fx F1
viewer_shown() { row 0 | grep -q '^TOP .*\[PAGE_UP-PAGE_DOWN\].*\[ESC/F3 to EXIT\].* TOP$'; }
wait_for viewer_shown || fail "F1 did not open the viewer"
[ "$(row 1 | sed 's/ *$//')" = "help line 1" ] || fail "the viewer does not show the file's first line"
[ "$(row 23 | sed 's/ *$//')" = "help line 23" ] || fail "the first page is not 23 lines"
row 24 | grep -q 'C:\\HELP.TXT' || fail "no title on the bottom row"

tm send-keys -t fx NPage
wait_for '[ "$(row 1 | sed "s/ *$//")" = "help line 24" ]' || fail "PgDn did not page on"
row 0 | grep -q '^▲ ▲▲' || fail "no up arrows after PgDn"
tm send-keys -t fx Right
wait_for '[ "$(row 1 | sed "s/ *$//")" = "elp line 24" ]' || fail "Right did not shift the text"
row 24 | grep -q '^.....◄' || fail "no left pointer after the shift"

tm send-keys -t fx Escape
wait_for tree_shown || fail "Escape did not give the tree screen back"
wait_for '! shows "ESC/F3 to EXIT"' || fail "the viewer stayed on the screen"
tm send-keys -t fx F3
wait_for '[ -s "$work/rc" ]' || fail "the program did not end"
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc") after F3"
echo "PASS"
