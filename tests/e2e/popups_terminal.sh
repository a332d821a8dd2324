#!/usr/bin/env bash
# The list popups from a compiled default profile. In a real 80x25
# terminal: Alt-L opens the FILE pulldown, End goes to its last entry and
# Enter on "EXIT {Close Window/Program}" ends FOLDRIX with 0; F9 opens the
# colour fields, each row with a cell in its field's colour. Headless: a
# todo entry inserted in the personal todo popup and kept with Y at the
# close-down question is in FOLDRIX.DEF, which compiles cleanly.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}" "${FOLDRIX_SOURCE_DIR:?}"
. "${FOLDRIX_SOURCE_DIR}/tests/e2e/tmux_session.bash"
tmux_session foldrix-popups

# drive C: with the default profile in C:\FOLDRIX (where the profile
# writer keeps it), first-time screens off; FOLDRIX starts there.
drive() {
  rm -rf "$work/c" "$work/rc"
  mkdir -p "$work/c/FOLDRIX" "$work/c/WORK"
  def="$work/c/FOLDRIX/FOLDRIX.DEF"
  sed 's/first_time_in_flag \( *\)= YES/first_time_in_flag \1= NO /' \
    "$FOLDRIX_SOURCE_DIR/tests/compiler/data/foldrix_written.def" > "$def"
  grep -q 'first_time_in_flag *= NO' "$def" || fail "the profile keeps its first-time screens"
  (cd "$work/c/FOLDRIX" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || fail "the profile did not compile"
}

drive
start_in_pane <<EOS
cd "$work/c/FOLDRIX"
TERM=xterm-256color FOLDRIX_DRIVES="C=$work/c" "$FOLDRIX_BIN"
EOS
wait_for 'shows "└─WORK"' || fail "no tree screen"
tm send-keys -t fx M-l
wait_for 'shows "CHANGE/NEW FILE SPEC"' || fail "Alt-L did not open the FILE pulldown"
pane | grep -q "FILE" || fail "the pulldown has no FILE header"
tm send-keys -t fx End
wait_for 'shows "EXIT {Close Window/Program}"' || fail "End did not reach the last entry"
tm send-keys -t fx Enter
wait_for '[ -s "$work/rc" ]' || fail "EXIT did not end the program"
[ "$(cat "$work/rc")" = 0 ] || fail "EXIT ended with $(cat "$work/rc"), expected 0"
tm kill-session -t fx

# F9 opens the colour fields: each row shows a cell in its field's colour
# between its name and the scroll bar, so CLOCK_BACK's and CLOCK_FORE's
# rows differ there.
drive
tm new-session -d -s fx -x 80 -y 25 "sh $work/run.sh"
wait_for 'shows "└─WORK"' || fail "no tree screen"
tm send-keys -t fx F9
wait_for 'shows "FOLDRIX COLOR FIELDS:"' || fail "F9 did not open the colour fields"
wait_for 'shows "CLOCK_FORE"' || fail "the colour fields show no CLOCK_FORE row"
cell_part() {
  local line
  line=$(tm capture-pane -p -e -t fx | grep -F "$1" | head -1)
  line=${line#*"$1"}
  printf '%s' "${line%%[│▒▼▲]*}"
}
escapes() { local s=$1 n=0; while [[ $s == *$'\e['* ]]; do s=${s#*$'\e['}; n=$((n + 1)); done; echo $n; }
back=$(cell_part CLOCK_BACK)
fore=$(cell_part CLOCK_FORE)
[ "$(escapes "$back")" -ge 2 ] || fail "CLOCK_BACK's row shows no colour cell: $(printf '%q' "$back")"
[ "${back// /}" != "${fore// /}" ] || fail "CLOCK_BACK's and CLOCK_FORE's cells have one colour"
tm send-keys -t fx Escape
wait_for '! shows "FOLDRIX COLOR FIELDS:"' || fail "Escape did not close the colour fields"
tm kill-session -t fx

# Headless: the insertion, Escape out of the popup, F3 and Y to quit, Y to
# keep the changed profile.
drive
printf '%s' $'{wait └─WORK}\x18{wait TOTAL FILES}\033[2~{wait SUBJECT NAME}E2E TASK\r{wait FILE NAME}notes.txt\r{wait E2E TASK}{dump}\033{wait Used C}\033OR{wait QUIT}y{wait save changes}y{wait has been created}\r' \
  > "$work/keys"
(cd "$work/c/FOLDRIX" && FOLDRIX_HEADLESS=1 FOLDRIX_DRIVES="C=$work/c" FOLDRIX_INPUT="$work/keys" \
   FOLDRIX_SCREEN_DUMP="$work/dump" timeout 120 "$FOLDRIX_BIN" > "$work/out" 2>&1)
rc=$?
[ $rc -eq 0 ] || { cat "$work/dump"; fail "the todo run ended with $rc"; }
grep -q "E2E TASK" "$work/dump" || fail "the new entry is not in the rebuilt popup"
grep -qi '^ *todo[0-9]* *= "E2E TASK,  *notes.txt"' "$def" ||
  { grep -n "E2E" "$def"; fail "the kept entry is not in FOLDRIX.DEF"; }
(cd "$work/c/FOLDRIX" && "$FOLXPRO_BIN" FOLDRIX.DEF check.pro > /dev/null 2> "$work/errors") || fail "FOLXPRO failed on the kept profile"
[ -s "$work/errors" ] && { cat "$work/errors"; fail "FOLXPRO reported errors"; }
echo "PASS"
