#!/usr/bin/env bash
# COPY in a real 80x25 terminal (tmux): from the list of C:\WORK, C copies
# the file under the bar to the destination typed at "COPY TO: ", over an
# older copy there; the copy keeps the file's date; F3 ends the program.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-copy
row() { pane | sed -n "$(($1 + 1))p"; }

mkdir -p "$work/c/FOLDRIX" "$work/c/WORK" "$work/d/OUT"
head -c 300000 /dev/urandom > "$work/c/WORK/data.bin"
touch -d '1994-05-09 08:05:06' "$work/c/WORK/data.bin"
echo old > "$work/d/OUT/data.bin"
cat > "$work/c/FOLDRIX.DEF" <<'EOP'
startup : first_time_in_flag = NO , display_tree_structure = 1 ;
f3 : quit ;
down : move_down 1 ;
enter : switchmode 0 ;
'C' : copy ;
EOP
(cd "$work/c" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || fail "the profile did not compile"

start_in_pane <<EOS
TERM=xterm-256color FOLDRIX_DRIVES="C=$work/c;D=$work/d" "$FOLDRIX_BIN"
EOS
wait_for 'pane | grep -q "WORK"' || fail "the tree never showed C:\\WORK"
line=$(pane | grep -n '─WORK' | head -1 | cut -d: -f1)
first=$(pane | grep -n '^C:' | head -1 | cut -d: -f1)
for _ in $(seq 1 $((line - first))); do tm send-keys -t fx Down; done
tm send-keys -t fx Enter
wait_for 'row 3 | grep -q "^ data.bin"' || fail "the list of C:\\WORK did not show data.bin"

tm send-keys -t fx C
wait_for 'pane | grep -q "COPY TO:"' || fail "C did not ask for the destination"
tm send-keys -t fx -l 'D:\OUT'
tm send-keys -t fx Enter
wait_for 'cmp -s "$work/c/WORK/data.bin" "$work/d/OUT/data.bin"' || fail "the copy did not replace the old file"
[ "$(stat -c %Y "$work/d/OUT/data.bin")" = "$(stat -c %Y "$work/c/WORK/data.bin")" ] || fail "the copy lost the date"
! ls -a "$work/d/OUT" | grep -q '^\.foldrix-' || fail "a temporary file was left behind"

tm send-keys -t fx F3
wait_for '[ -s "$work/rc" ]' || fail "the program did not end after F3"
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc") after F3"
echo "PASS"
