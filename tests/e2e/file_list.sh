#!/usr/bin/env bash
# The full-screen file list in a real 80x25 terminal (tmux): from the tree,
# Down and Enter show the list of C:\WORK with its header, names and dates;
# PgDn moves the cursor bar to the last row of the page; a file made while
# the list is shown appears after R (refresh); F3 ends the program with 0.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-list
# Row N (from 0) of the pane, and with its colour sequences.
row() { pane | sed -n "$(($1 + 1))p"; }
coloured_row() { tm capture-pane -p -e -t fx | sed -n "$(($1 + 1))p"; }

mkdir -p "$work/c/FOLDRIX" "$work/c/WORK" "$work/d"
for i in $(seq 10 49); do echo "file $i" > "$work/c/WORK/file$i.txt"; done
touch -d '1994-05-09 08:05:06' "$work/c/WORK/file10.txt"
cat > "$work/c/FOLDRIX.DEF" <<'EOP'
startup : first_time_in_flag = NO , display_tree_structure = 1 ;
f3 : quit ;
down : move_down 1 ;
enter : switchmode 0 ;
page_down : default_page_down ;
'R' : refresh ;
EOP
(cd "$work/c" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || fail "the profile did not compile"

start_in_pane <<EOS
TERM=xterm-256color FOLDRIX_DRIVES="C=$work/c;D=$work/d" "$FOLDRIX_BIN"
EOS
# The tree is built at the first start; WORK is the line after FOLDRIX's.
wait_for 'pane | grep -q "WORK"' || fail "the tree never showed C:\\WORK"
line=$(pane | grep -n '─WORK' | head -1 | cut -d: -f1)
[ -n "$line" ] || fail "no tree line for WORK"
first=$(pane | grep -n '^C:' | head -1 | cut -d: -f1)
for _ in $(seq 1 $((line - first))); do tm send-keys -t fx Down; done
tm send-keys -t fx Enter
wait_for 'row 0 | grep -q "^PC directory C:\\\\WORK"' || fail "Enter did not show the list of C:\\WORK"
row 1 | grep -q ' 40 Files ' || fail "the header does not count 40 files"
row 2 | grep -q 'PC Filename.*Size    Date      Time' || fail "no column titles"
row 3 | grep -q '^ file10.txt .* 5-09-94   8:05:06$' || fail "the first row lacks its name and date"
row 4 | grep -q '^ file11.txt' || fail "the names are not in order"

# The bar starts on the first row; PgDn puts it on the page's last row.
last=$(pane | grep -n '^ file' | tail -1 | cut -d: -f1)
last=$((last - 1))
bar_row_before=$(coloured_row "$last")
tm send-keys -t fx PageDown
wait_for '[ "$(coloured_row "$last")" != "$bar_row_before" ]' || fail "PgDn did not move the bar to the last row"

# A file made while the list is shown appears after the refresh.
echo new > "$work/c/WORK/file27b.txt"
! pane | grep -q 'file27b.txt' || fail "the new file showed before the refresh"
tm send-keys -t fx R
wait_for 'pane | grep -q "^ file27b.txt"' || fail "the new file did not appear after the refresh"
row 1 | grep -q ' 41 Files ' || fail "the header does not count the new file"

tm send-keys -t fx F3
wait_for '[ -s "$work/rc" ]' || fail "the program did not end after F3"
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc") after F3"
echo "PASS"
