#!/usr/bin/env bash
# The formatter's options dialog and the option editor from the window menu
# in a real 80x25 terminal (tmux), with the default profile. The dialog
# ("Custom Formatting Options" of the formatter popup) takes a new first
# header line, stores it as the default and formats C:\WORK\a.txt with it;
# the option editor ("FOLDRIX Custom OPTIONS List") switches hidden_enabled
# to YES on the screen. Y at the close-down question keeps both: FOLDRIX.DEF
# holds them and compiles cleanly.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}" "${FOLDRIX_SOURCE_DIR:?}"
. "${FOLDRIX_SOURCE_DIR}/tests/e2e/tmux_session.bash"
tmux_session foldrix-format-options
row() { pane | sed -n "$(($1 + 1))p"; }
. "${FOLDRIX_SOURCE_DIR}/tests/e2e/default_profile.bash"
default_profile
grep -q '^ *hidden_enabled *= NO' "$def" || fail "the profile does not start with hidden_enabled NO"
grep -q '^ *format_header1 *= ""' "$def" || fail "the profile does not start with an empty first header line"
printf 'alpha\nbeta\n' > "$work/c/WORK/a.txt"
start_foldrix

# The formatter popup, its last row: the dialog.
tm send-keys -t fx M-w
at "FOLDRIX Document Formatter" Down Enter
at "DOCUMENT FORMATTER OPTIONS:" End
wait_for 'pane | grep -q "Custom Formatting Options"' || fail "End did not reach the dialog row"
tm send-keys -t fx Enter
typed "Enter Formatted file destination:" 'C:\WORK\out.txt'
typed 'Enter filename to be Formatted to C:\WORK\out.txt:' 'C:\WORK\a.txt'
at 'Enter FORMAT destination file name: C:\WORK\out.txt' Enter
at "Are custom FORMAT PARAMETERS Desired" y
at "Is a header file Desired" n
typed "Enter FORMAT header line1:" "E2E HEADER"
# The line is edited in the row below its prompt.
wait_for 'pane | grep -A1 "Enter FORMAT header line1:" | grep -q "^.E2E HEADER  "' || fail "the new header line is not on the screen"
for n in 2 3 4 5 6; do at "Enter FORMAT header line$n:" Enter; done
at "Is a trailer file Desired" n
for n in 1 2 3 4 5 6; do at "Enter FORMAT trailer line$n:" Enter; done
at "Store these header/trailer lines as the new defaults" y
# Every other answer as it stands.
for q in "Enter FORMAT Starting Page Number:" "Enter Left Margin:" "Insert Line numbers" "PRINTER Two Option" \
  "Is DUAL PAGE MODE Desired" "Page Length:" "Border Desired" "Is automatic centering" "Truncate lines greater" \
  "No Header on first page" "Is special printer" "Is a header and trailer on the cover page Desired"; do
  at "$q" Enter
done
wait_for '[ -s "$work/c/WORK/out.txt" ] && grep -q "E2E HEADER" "$work/c/WORK/out.txt"' ||
  fail "the formatted file has not the new header"
grep -q "alpha" "$work/c/WORK/out.txt" || fail "the formatted file lacks the text"
# The run closes the formatter popup; the window menu is back.
wait_for '! shows "DOCUMENT FORMATTER OPTIONS:" && shows "FOLDRIX Custom OPTIONS List"' ||
  fail "the window menu did not come back after the run"

# The option editor: Enter on hidden_enabled switches it.
at "FOLDRIX Custom OPTIONS List" Home
for _ in 1 2 3 4 5 6 7 8; do tm send-keys -t fx Down; done
tm send-keys -t fx Enter
wait_for 'shows "OPTION WINDOW:"' || fail "the ninth row of the window menu did not open the option editor"
pane | grep -q 'hidden_enabled  *= NO ' || fail "the option editor does not show hidden_enabled = NO"
tm send-keys -t fx Down Down Enter
wait_for 'pane | grep -q "hidden_enabled  *= YES "' || fail "Enter did not switch hidden_enabled on the screen"
tm send-keys -t fx Escape
wait_for '! shows "OPTION WINDOW:"' || fail "Escape did not close the option editor"
tm send-keys -t fx Escape
wait_for '! shows "FOLDRIX Custom OPTIONS List"' || fail "Escape did not close the window menu"

tm send-keys -t fx F3
at "Are you sure you want to QUIT" y
at "Do you want to save changes" y
at "has been created" Enter
wait_for '[ -s "$work/rc" ]' || fail "the program did not end"
[ "$(cat "$work/rc")" = 0 ] || fail "the program ended with $(cat "$work/rc")"
grep -q '^ *hidden_enabled *= YES' "$def" || { grep -n hidden_enabled "$def"; fail "hidden_enabled was not kept"; }
grep -q '^ *format_header1 *= "E2E HEADER"' "$def" || { grep -n format_header1 "$def"; fail "the header line was not kept"; }
(cd "$work/c/FOLDRIX" && "$FOLXPRO_BIN" FOLDRIX.DEF check.pro > /dev/null 2> "$work/errors") || fail "FOLXPRO failed on the kept profile"
[ -s "$work/errors" ] && { cat "$work/errors"; fail "FOLXPRO reported errors"; }
echo "PASS"
