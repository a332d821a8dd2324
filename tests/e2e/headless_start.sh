#!/usr/bin/env bash
# Headless starts a new user meets: the compiled profile found along DPATH
# under a name in another case; the command-line help on 43, 50 and 60 rows
# (also after a row switch) with the clock on the frame's bottom line and
# nowhere else; a parameter file that cannot be read, said at the start and
# again (in its box) when the end would write it, and left as it was.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}" "${FOLDRIX_SOURCE_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export LC_ALL=C.UTF-8 FOLDRIX_HEADLESS=1
. "${FOLDRIX_SOURCE_DIR}/tests/e2e/installed_drive.bash"
clock='[0-9][0-9]:[0-9][0-9]:[0-9][0-9]'
printf '{dump}\033OR' > "$work/f3.keys"
: > "$work/none.keys"

# The compiled profile along DPATH, in lower and in mixed case; neither the
# drive nor the working directory holds one, so only the lookup finds it.
installed_drive "$work/prof"
mkdir -p "$work/c3/FOLDRIX" "$work/elsewhere"
for name in foldrix.pro Foldrix.Pro; do
  rm -f "$work"/dpath/* "$work/dump3"
  mkdir -p "$work/dpath"
  cp "$work/prof/FOLDRIX.PRO" "$work/dpath/$name"
  (cd "$work/elsewhere" && DPATH="$work/dpath" FOLDRIX_DRIVES="C=$work/c3" FOLDRIX_INPUT="$work/f3.keys" \
    FOLDRIX_SCREEN_DUMP="$work/dump3" timeout 60 "$FOLDRIX_BIN" > /dev/null 2>&1)
  rc=$?
  grep -q 'QUICK INSTALL' "$work/dump3" && fail "$name along DPATH not found: the installation was offered"
  [ $rc -eq 0 ] || fail "exit code $rc with $name along DPATH"
  sed -n 4p "$work/dump3" | grep -q '^C:\\►' || fail "no tree screen with $name along DPATH"
done

# The help screen on every row count: the clock is on the last row (the
# frame's bottom line) and over no help line. The dump is the screen the
# program waits on when the script is used up.
installed_drive "$work/c"
for case in "43 -?" "50 -?" "60 -?" "25 -60 -?"; do
  set -- $case
  start_rows=$1
  shift
  rm -f "$work/dump6"
  FOLDRIX_ROWS=$start_rows FOLDRIX_DRIVES="C=$work/c" FOLDRIX_INPUT="$work/none.keys" \
    FOLDRIX_SCREEN_DUMP="$work/dump6" timeout 60 "$FOLDRIX_BIN" "$@" > /dev/null 2>&1
  shown=$(sed '/^----$/q' "$work/dump6")
  rows=$(($(wc -l <<< "$shown") - 1))
  grep -q 'COMMAND LINE HELP FOR FOLDRIX:' <<< "$shown" || fail "no help screen ($case)"
  sed -n "${rows}p" <<< "$shown" | grep -q "^└.*$clock.*┘$" || fail "no clock on the bottom line of $rows rows ($case)"
  [ "$(grep -c "$clock" <<< "$shown")" -eq 1 ] || fail "the clock is drawn over the help ($case): $(grep -n "$clock" <<< "$shown")"
done

# A parameter file that cannot be read (a directory of its name): said at
# the start (the trace shows the timed message inside the load), said again
# in a box when the end would write it, and left alone.
rm -f "$work/c/FOLDRIX.TRC" "$work/dump9"
mkdir -p "$work/c/FOLDRIX/FOLDRIX.PRM"
printf '\033OR{dump}\r' > "$work/end.keys"
(cd "$work/c" && FOLDRIX_DRIVES="C=$work/c" FOLDRIX_INPUT="$work/end.keys" FOLDRIX_SCREEN_DUMP="$work/dump9" \
  timeout 60 "$FOLDRIX_BIN" -+ > /dev/null 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc with an unreadable parameter file"
grep -A1 'parm_load$' "$work/c/FOLDRIX.TRC" | grep -q 'say_time_cleanup' ||
  fail "the unreadable parameter file was not said at the start"
grep -q "Can't open FOLDRIX PARM FILE: C:\\\\FOLDRIX\\\\FOLDRIX.PRM" "$work/dump9" ||
  fail "no box for the parameter file at the end"
[ -d "$work/c/FOLDRIX/FOLDRIX.PRM" ] || fail "the parameter file was replaced"
echo "PASS"
