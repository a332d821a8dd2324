#!/usr/bin/env bash
# GREP from a file list in a real 80x25 terminal (tmux), with the default
# profile: two marked files of C:\WORK, Alt-G, the string and the answers;
# the grep box stands at the bottom of the screen while the run asks
# whether to add to the old output; FOLDRIX.GRP then holds the hits and is
# handed to the grep editor (a fake on PATH that copies it). Then a GREP
# REPLACE on two marked files changes the one with a hit and leaves the
# other, without a hit, byte for byte and its time as they were; an
# unmarked file with a hit is not touched.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}" "${FOLDRIX_SOURCE_DIR:?}"
. "${FOLDRIX_SOURCE_DIR}/tests/e2e/tmux_session.bash"
tmux_session foldrix-grep
row() { pane | sed -n "$(($1 + 1))p"; }

. "${FOLDRIX_SOURCE_DIR}/tests/e2e/default_profile.bash"
default_profile 's/grep_editor_file_name = "FOLDRIX_VIEWER"/grep_editor_file_name = "fakeedit"/'
grep -q 'grep_editor_file_name = "fakeedit"' "$def" || fail "the profile does not name the fake editor"
grep -q '^A_G *: .*ifpc .*grep_mark' "$def" || fail "Alt-G is not grep_mark in the list"
printf 'alpha\nneedle one\nbeta\n' > "$work/c/WORK/a.txt"
printf 'needle two\nbeta\nNEEDLE three\nneedle four\n' > "$work/c/WORK/b.txt"
printf 'no such line here\r\nneither here\r\n' > "$work/c/WORK/c.txt"
echo "an old grep output" > "$work/c/WORK/FOLDRIX.GRP"
touch -d '2001-02-03 04:05:06' "$work/c/WORK/c.txt"
cp -p "$work/c/WORK/b.txt" "$work/b.orig"
cp -p "$work/c/WORK/c.txt" "$work/c.orig"
# The grep editor: it keeps a copy of the file it is handed.
printf '#!/bin/sh\ncp "$1" "%s/edited.grp"\n' "$work" > "$work/bin/fakeedit"
chmod +x "$work/bin/fakeedit"
start_foldrix
line=$(pane | grep -n '─WORK' | head -1 | cut -d: -f1)
first=$(pane | grep -n '^C:' | head -1 | cut -d: -f1)
for _ in $(seq 1 $((line - first))); do tm send-keys -t fx Down; done
tm send-keys -t fx Enter
wait_for 'row 0 | grep -q "^PC directory C:\\\\WORK"' || fail "Enter did not show the list of C:\\WORK"
row 3 | grep -q '^ a\.txt' || fail "a.txt is not the first row"

# Space marks a.txt and b.txt.
tm send-keys -t fx Space Space
wait_for 'row 4 | grep -q "^►b\.txt"' || fail "Space did not mark a.txt and b.txt"
row 3 | grep -q '^►a\.txt' || fail "a.txt is not marked"

# The string field holds the last string: typed clears it first.
tm send-keys -t fx M-g
typed "Enter GREP string:" needle
at 'Do you want "STRING REPLACEMENT" Grep' n
at 'Do you want "Case Sensitive" Grep' y
at 'GREP Marked Files. Confirm each GREP' n
wait_for 'shows "Do you want to concatenate the GREP OUTPUT"' || fail "no question about the old output"
# The box: its title on row 19, its bottom title on row 23, above the trailer.
row 19 | grep -qF ' GREP STRING: "needle" ' || fail "the grep box has no title at the bottom"
row 23 | grep -qF ' CASE SENSITIVE SEARCH ' || fail "the grep box does not say CASE SENSITIVE SEARCH"
tm send-keys -t fx n
wait_for '[ -s "$work/edited.grp" ]' || fail "the grep editor was not given the output"
grp="$work/c/WORK/FOLDRIX.GRP"
cmp -s "$grp" "$work/edited.grp" || fail "the editor was given another file than FOLDRIX.GRP"
sed 's/OUTPUT DATE: .*/OUTPUT DATE: -/' "$grp" > "$work/grp.got"
printf '%s\n' 'GREP STRING: "needle"  OUTPUT DATE: -' '' '(001) C:\WORK\A.TXT' '  (00002) needle one' \
  '(002) C:\WORK\B.TXT' '  (00001) needle two' '  (00004) needle four' > "$work/grp.want"
diff "$work/grp.want" "$work/grp.got" || fail "FOLDRIX.GRP does not hold the hits"
# The run's progress lines go with it: the first rows show the list again.
wait_for 'row 3 | grep -q "a\.txt" && ! { row 3; row 4; } | grep -q "GREPP"' ||
  fail "the run's progress lines stayed over the first rows of the list"

# GREP REPLACE of beta by BETA on a.txt and c.txt (F10 clears the marks).
tm send-keys -t fx F10
wait_for '! pane | grep -q "^►"' || fail "F10 did not clear the marks"
tm send-keys -t fx Home Space Down Space
wait_for 'row 5 | grep -q "^►c\.txt"' || fail "Space did not mark c.txt"
row 3 | grep -q '^►a\.txt' || fail "a.txt is not marked for the replace"
tm send-keys -t fx M-g
typed "Enter GREP string:" beta
at 'Do you want "STRING REPLACEMENT" Grep' y
typed "Enter GREP REPLACE string:" BETA
at 'GREP Marked Files. Confirm each GREP' n
wait_for 'grep -q "^BETA$" "$work/c/WORK/a.txt"' || fail "the replace did not change a.txt"
[ "$(cat "$work/c/WORK/a.txt")" = $'alpha\nneedle one\nBETA' ] || fail "a.txt holds $(cat -A "$work/c/WORK/a.txt")"
cmp -s "$work/c.orig" "$work/c/WORK/c.txt" || fail "c.txt, without a hit, changed"
[ "$(stat -c %Y "$work/c.orig")" = "$(stat -c %Y "$work/c/WORK/c.txt")" ] || fail "c.txt, without a hit, was rewritten"
cmp -s "$work/b.orig" "$work/c/WORK/b.txt" || fail "the unmarked b.txt changed"
[ "$(stat -c %Y "$work/b.orig")" = "$(stat -c %Y "$work/c/WORK/b.txt")" ] || fail "the unmarked b.txt was rewritten"
! ls -a "$work/c/WORK" | grep -q '^\.foldrix-' || fail "a work file was left behind"

tm send-keys -t fx F3
at "Are you sure you want to QUIT" y
wait_for '[ -s "$work/rc" ]' || fail "F3 did not end the program"
[ "$(cat "$work/rc")" = 0 ] || fail "the program ended with $(cat "$work/rc")"
echo "PASS"
