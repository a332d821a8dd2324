#!/usr/bin/env bash
# Headless run: the tree screen is dumped in the documented form while the
# program waits for its first key, on 25 rows and on 43 (the statistics
# panel on the last five rows); after F3 the final dump is the cleared screen
# of the close-down.
set -u
: "${FOLDRIX_BIN:?}" "${FOLDRIX_SOURCE_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$work/c" "$work/d"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/installed_drive.bash"
installed_drive "$work/c"
export LC_ALL=C.UTF-8 FOLDRIX_DRIVES="C=$work/c;D=$work/d"

# row_is DUMP LINE PATTERN: the dump's line matches the extended pattern.
row_is() { sed -n "$2p" "$1" | grep -Eq "$3"; }
panel_top='^█▀+█▀+█$'
panel_bottom='^█▄+█▄+█$'

printf '{dump}\033OR' > "$work/f3.keys"
FOLDRIX_HEADLESS=1 FOLDRIX_INPUT="$work/f3.keys" FOLDRIX_SCREEN_DUMP="$work/dump25" \
  timeout 60 "$FOLDRIX_BIN" > "$work/out" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc after F3"
row_is "$work/dump25" 4 '^C:\\►.*D:\\►' || fail "the roots line is not on row 3"
row_is "$work/dump25" 5 '^└─FOLDRIX +$' || fail "the set-up directory is not below the root of C:"
row_is "$work/dump25" 21 "$panel_top" || fail "the statistics panel does not start on row 20"
row_is "$work/dump25" 25 "$panel_bottom" || fail "the statistics panel does not end on row 24"
[ "$(sed -n 26p "$work/dump25")" = "----" ] || fail "25-row dump does not end with ----"
[ "$(wc -l < "$work/dump25")" -eq 52 ] || fail "expected the tree screen and the final screen, got $(wc -l < "$work/dump25") lines"
[ -z "$(sed -n '27,51p' "$work/dump25" | tr -d ' ')" ] || fail "the final screen is not cleared"

FOLDRIX_HEADLESS=1 FOLDRIX_ROWS=43 FOLDRIX_INPUT="$work/f3.keys" FOLDRIX_SCREEN_DUMP="$work/dump43" \
  timeout 60 "$FOLDRIX_BIN" > "$work/out" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc with 43 rows"
[ "$(sed -n 44p "$work/dump43")" = "----" ] || fail "43-row dump does not end with ----"
row_is "$work/dump43" 39 "$panel_top" || fail "the statistics panel does not start on row 38"
row_is "$work/dump43" 43 "$panel_bottom" || fail "the statistics panel does not end on row 42"
echo "PASS"
