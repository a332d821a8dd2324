#!/usr/bin/env bash
# The batch file and the print list in a real 80x25 terminal (tmux): on the
# tree, B on C:\WORK asks for the batch file's name and the line mask and
# writes one line for each file of the directory; P writes the print list
# into the temp disk and, asked whether to print it, N leaves it there.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-batch

mkdir -p "$work/c/FOLDRIX" "$work/c/WORK" "$work/d"
echo one > "$work/c/WORK/one.txt"
echo "two two" > "$work/c/WORK/two words.txt"
cat > "$work/c/FOLDRIX.DEF" <<'EOP'
startup : first_time_in_flag = NO , display_tree_structure = 1 , temp_disk = "D:\\" ;
f3 : quit ;
down : move_down 1 ;
'B' : batch_mark ;
'P' : print_file_list ;
EOP
(cd "$work/c" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || fail "the profile did not compile"

cat > "$work/run.sh" <<EOS2
TERM=xterm-256color FOLDRIX_DRIVES="C=$work/c;D=$work/d" "$FOLDRIX_BIN"
echo "\$?" > "$work/rc"
exec sleep 60
EOS2
tm new-session -d -s fx -x 80 -y 25 "sh $work/run.sh"
wait_for 'pane | grep -q "WORK"' || fail "the tree never showed C:\\WORK"
line=$(pane | grep -n '─WORK' | head -1 | cut -d: -f1)
first=$(pane | grep -n '^C:' | head -1 | cut -d: -f1)
for _ in $(seq 1 $((line - first))); do tm send-keys -t fx Down; done

tm send-keys -t fx B
wait_for 'shows "Enter BATCH file name: "' || fail "B did not ask for the batch file"
tm send-keys -t fx -l 'D:\RUN.TXT'
tm send-keys -t fx Enter
wait_for 'shows "Enter LINE MASK: "' || fail "no line mask prompt"
tm send-keys -t fx -l 'cat %1'
tm send-keys -t fx Enter
wait_for '[ -s "$work/d/RUN.TXT" ]' || fail "no batch file written"
printf 'cat C:\\WORK\\one.txt\ncat '"'"'C:\\WORK\\two words.txt'"'"'\n' > "$work/want"
wait_for 'cmp -s "$work/want" "$work/d/RUN.TXT"' || { cat "$work/d/RUN.TXT"; fail "the batch file differs"; }

tm send-keys -t fx P
wait_for 'shows "Do you want to print DIRECTORY LISTING"' || fail "P did not offer to print the listing"
tm send-keys -t fx n
wait_for 'shows "DIRECTORY LISTING output to D:\FOLDRIX.PRT"' || fail "no notice of the listing"
grep -q '^ OUTPUT DATE: ' "$work/d/FOLDRIX.PRT" || fail "the listing has no date line"
grep -q 'PATH: C:\\WORK' "$work/d/FOLDRIX.PRT" || fail "the listing has no path"
grep -q ' TOTAL FILES: 2 SIZE:' "$work/d/FOLDRIX.PRT" || fail "the listing has no totals"
grep -q "^+two" "$work/d/FOLDRIX.PRT" || { cat "$work/d/FOLDRIX.PRT"; fail "the listing lacks a file"; }

wait_for '! shows "DIRECTORY LISTING output"' || fail "the notice stayed"
tm send-keys -t fx F3
wait_for '[ -s "$work/rc" ]' || fail "the program did not end after F3"
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc") after F3"
echo "PASS"
