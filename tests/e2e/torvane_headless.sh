#!/usr/bin/env bash
# TORVANE from a compiled profile, headless: a key bound to the torvane
# command starts the stand-in TORVANE found on PATH, detached; its file
# holds its process id first and the program's standard error after it;
# the program outlives FOLDRIX until it is ended. An unknown transfer
# program starts nothing.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}" "${FOLDRIX_SOURCE_DIR:?}"
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/dump" ] && cat "$work/dump"; exit 1; }
export LC_ALL=C.UTF-8

mkdir -p "$work/bin"
printf '#!/bin/sh\necho "torvane $*" >&2\nwhile :; do sleep 1; done\n' > "$work/bin/torvane"
chmod +x "$work/bin/torvane"

drive() {
  rm -rf "$work/c" "$work/dump"
  mkdir -p "$work/c/FOLDRIX" "$work/c/WORK"
  printf '%s\n' "startup : first_time_in_flag = NO , $1 ;" 'f5 : torvane ;' 'f3 : quit ;' > "$work/c/FOLDRIX.DEF"
  (cd "$work/c" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || fail "the profile did not compile"
}
run() {
  printf '%s' "$1" > "$work/keys"
  PATH="$work/bin:$PATH" FOLDRIX_HEADLESS=1 FOLDRIX_DRIVES="C=$work/c" FOLDRIX_INPUT="$work/keys" \
    FOLDRIX_SCREEN_DUMP="$work/dump" timeout 60 "$FOLDRIX_BIN" > "$work/out" 2>&1
}

drive 'commun_protocol = 1 , torvane_file_name = "C:\TORVANE.$$$" , display_dates_reminder_flag = NO'
run $'{wait └─WORK}\033[15~{dump}\033OR'
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc"
file="$work/c/TORVANE.\$\$\$"
for _ in $(seq 600); do grep -q "torvane cm 32" "$file" 2>/dev/null && break; sleep 0.1; done
grep -q "torvane cm 32" "$file" || fail "TORVANE did not write its arguments: $(cat "$file" 2>/dev/null)"
head -n 1 "$file" | grep -q '^The Process Identification Number is [0-9][0-9]*\.' || fail "first line: $(head -n 1 "$file")"
[ "$(stat -c %a "$file")" = 600 ] || fail "the file's mode is $(stat -c %a "$file")"
pid=$(head -n 1 "$file" | tr -dc 0-9)
kill -0 "$pid" 2>/dev/null || fail "TORVANE (process $pid) does not run after FOLDRIX ended"
kill "$pid"
pid=""

drive 'commun_protocol = 9 , torvane_file_name = "C:\TORVANE.$$$" , display_dates_reminder_flag = NO'
run $'{wait └─WORK}\033[15~{wait Unknown communication protocol!}{dump}\033OR'
grep -q "Unknown communication protocol!" "$work/dump" || fail "no message for an unknown transfer program"
[ -e "$work/c/TORVANE.\$\$\$" ] && fail "a TORVANE file was written for an unknown transfer program"
echo "PASS"
