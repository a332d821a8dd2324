#!/usr/bin/env bash
# Headless start inside drive C: whose root is given with ".." and a
# trailing "/": C: is current in the directory the program starts in, so the
# compiled profile there is found and the tree screen comes up.
set -u
: "${FOLDRIX_BIN:?}" "${FOLDRIX_SOURCE_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$work/c/sub" "$work/d"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/installed_drive.bash"
installed_drive "$work/c"
mv "$work/c/FOLDRIX.PRO" "$work/c/sub/"
unset DPATH
export LC_ALL=C.UTF-8 FOLDRIX_DRIVES="C=$work/c/sub/FOLDRIX/../../;D=$work/d"

printf '{dump}\033OR' > "$work/f3.keys"
(cd "$work/c/sub" && FOLDRIX_HEADLESS=1 FOLDRIX_INPUT="$work/f3.keys" FOLDRIX_SCREEN_DUMP="$work/dump" \
  timeout 60 "$FOLDRIX_BIN" > "$work/out" 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc after F3 (profile of the starting directory not found?)"
sed -n 4p "$work/dump" | grep -Eq '^C:\\►.*D:\\►' || fail "the roots line is not on row 3"
grep -Eq '^└─sub +' "$work/dump" || fail "the starting directory is not in the tree below C:"
echo "PASS"
