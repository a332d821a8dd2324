#!/usr/bin/env bash
# The program frame headless, with a test drive table: the tree screen with
# the roots line, F3 ends with 0, the help switch ends with 1, the trace switch
# writes the trace file, a Break (Ctrl-C, its question answered No) leaves
# the program running (SIGINT: terminal_frame.sh), a path argument is taken,
# and a used-up script ends with 2 through the close-down.
set -u
: "${FOLDRIX_BIN:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$work/c" "$work/d/sub"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/installed_drive.bash"
installed_drive "$work/c"
export FOLDRIX_HEADLESS=1 FOLDRIX_DRIVES="C=$work/c;D=$work/d"

# run NAME KEYS ARGS...: the program with scripted keys; sets rc.
run() {
  local name=$1 keys=$2
  shift 2
  printf '%s' "$keys" > "$work/$name.keys"
  rm -f "$work/$name.dump"
  FOLDRIX_INPUT="$work/$name.keys" FOLDRIX_SCREEN_DUMP="$work/$name.dump" \
    timeout 60 "$FOLDRIX_BIN" "$@" > "$work/$name.out" 2>&1
  rc=$?
}

f3=$'\033OR'
run quit "{dump}$f3" -~
[ $rc -eq 0 ] || fail "exit code $rc after F3"
row0=$(sed -n 1p "$work/quit.dump")
row3=$(sed -n 4p "$work/quit.dump")
case "$row3" in 'C:\►'*'D:\►'*) ;; *) fail "the roots line is not on row 3: '$row3'" ;; esac

run help "{dump} " -?
[ $rc -eq 1 ] || fail "exit code $rc after -?"
sed -n 3p "$work/help.dump" | grep -q 'COMMAND LINE HELP FOR FOLDRIX:' || fail "the help screen was not shown"
run help_slash " " /?
[ $rc -eq 1 ] || fail "exit code $rc after /?"
run help_bare " " "?"
[ $rc -eq 1 ] || fail "exit code $rc after ?"

run trace "$f3" -+ -~
[ $rc -eq 0 ] || fail "exit code $rc with -+"
[ -f "$work/c/FOLDRIX.TRC" ] || fail "no FOLDRIX.TRC in the C drive"
[ "$(grep -m1 '^1:' "$work/c/FOLDRIX.TRC")" = "1: main" ] || fail "the first traced line is not main"
grep -q '^1:  *vx_main_processing_proc' "$work/c/FOLDRIX.TRC" || fail "the main loop is not traced"
grep -q '^1:  *vx_edit' "$work/c/FOLDRIX.TRC" || fail "the window loop is not traced"

# Ctrl-C: the question is asked and answered No, so the program goes on
# and F3 ends it normally.
rm -f "$work/c/FOLDRIX.TRC"
run break $'\003'"n$f3" -+ -~
[ $rc -eq 0 ] || fail "exit code $rc after Ctrl-C and F3"
grep -q 'break_signal_handler' "$work/c/FOLDRIX.TRC" || fail "Ctrl-C did not reach the Break question"


# An absolute path is the PATH argument, a fifth positional is reported.
run path "$f3" -~ "$work/d/sub" FN FT FM EXTRA
[ $rc -eq 0 ] || fail "exit code $rc with a path argument"

run used_up "{dump}" -~
[ $rc -eq 2 ] || fail "exit code $rc when the script is used up"
[ "$(sed -n 1p "$work/used_up.dump")" = "$row0" ] || fail "the used-up dump does not show the tree screen"
[ -z "$(tail -n 26 "$work/used_up.dump" | head -n 25 | tr -d ' ')" ] || fail "the close-down did not clear the screen"
echo "PASS"
