#!/usr/bin/env bash
# Headless runs of the organiser: the dates reminder of an entry due today
# shows once the first screen is up and goes at a key; the screen blanks
# with the big clock and the password banner when nobody types, and the
# password typed in lower case brings the tree screen back.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}" "${FOLDRIX_SOURCE_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/dump" ] && cat "$work/dump"; exit 1; }
export LC_ALL=C.UTF-8

# drive C: with the profile; $1 is the settings part.
drive() {
  rm -rf "$work/c" "$work/dump"
  mkdir -p "$work/c/FOLDRIX" "$work/c/WORK"
  printf '%s\n' "startup : first_time_in_flag = NO , $1 ;" 'f3 : quit ;' > "$work/c/FOLDRIX.DEF"
  (cd "$work/c" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || fail "the profile did not compile"
}
run() {
  printf '%s' "$1" > "$work/keys"
  FOLDRIX_HEADLESS=1 FOLDRIX_DRIVES="C=$work/c" FOLDRIX_INPUT="$work/keys" FOLDRIX_SCREEN_DUMP="$work/dump" \
    timeout 60 "$FOLDRIX_BIN" > "$work/out" 2>&1
}
# dump N: the N-th screen of the dump file.
dump() { awk -v n="$1" 'BEGIN { k = 1 } /^----$/ { k++; next } k == n' "$work/dump"; }

# The reminder: held back while the first screen is built, then shown.
drive 'display_dates_reminder_flag = YES , chime_flag = NO , blanker_interval = 0'
# Today is due; a hundred days on is not, over the new year or not.
printf '%s 99:99:99 E2E REMINDER ENTRY\n%s 99:99:99 NOT DUE\n' "$(date +%m/%d/%y)" "$(date -d '+100 days' +%m/%d/%y)" \
  > "$work/c/#DATES"
run $'{wait E2E REMINDER ENTRY}{dump}x{wait └─WORK}{dump}\033OR'
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc after the reminder"
dump 1 | grep -q "IMPORTANT DATES OF INTEREST" || fail "no reminder on the first screen"
dump 1 | grep -q "E2E REMINDER ENTRY" || fail "the due entry is not in the reminder"
dump 1 | grep -q "NOT DUE" && fail "an entry that is not due is in the reminder"
dump 2 | grep -q "IMPORTANT DATES" && fail "the reminder did not go at the key"
dump 2 | grep -q "FOLDRIX" || fail "the tree screen is not back after the reminder"

# The blanker: two idle seconds, the big clock, a lower-case password.
drive 'blanker_interval = 2 , blanker_clock_flag = YES , password = "abc" , display_dates_reminder_flag = NO'
run $'{wait Current ACTIVE Chimes}{wait █}{dump}abc{wait └─WORK}{dump}\033OR'
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc after the blank"
dump 1 | sed -n 4p | grep -q '^ *\*\** PASSWORD PROTECTION ENABLED \*\** *$' || fail "no password banner on row 3"
[ "$(dump 1 | sed -n '9,17p' | grep -c '█')" -eq 9 ] || fail "the big clock does not fill rows 8 to 16"
dump 1 | grep -q "FOLDRIX" && fail "the blanked screen still shows the tree"
dump 1 | grep -q "Current ACTIVE Chimes: HOURLY" || fail "no chime line on the blanked screen"
dump 2 | grep -q "PASSWORD PROTECTION" && fail "the lower-case password did not unblank"
dump 2 | grep -q "FOLDRIX" || fail "the tree screen is not back after the password"
echo "PASS"
