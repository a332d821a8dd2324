#!/usr/bin/env bash
# Headless run: the frame is dumped in the documented form when the program
# ends, on 25 rows (the golden dump) and on 43.
set -u
: "${FOLDRIX_BIN:?}" "${FOLDRIX_SOURCE_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf '\033OR' > "$work/f3.keys"
FOLDRIX_HEADLESS=1 FOLDRIX_INPUT="$work/f3.keys" FOLDRIX_SCREEN_DUMP="$work/dump25" \
  timeout 20 "$FOLDRIX_BIN" > "$work/out" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc after F3"
cmp -s "$work/dump25" "$FOLDRIX_SOURCE_DIR/tests/golden/border_25.txt" ||
  { diff "$work/dump25" "$FOLDRIX_SOURCE_DIR/tests/golden/border_25.txt"; fail "25-row dump differs from the golden"; }

FOLDRIX_HEADLESS=1 FOLDRIX_ROWS=43 FOLDRIX_INPUT="$work/f3.keys" FOLDRIX_SCREEN_DUMP="$work/dump43" \
  timeout 20 "$FOLDRIX_BIN" > "$work/out" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc with 43 rows"
[ "$(wc -l < "$work/dump43")" -eq 44 ] || fail "43-row dump has $(wc -l < "$work/dump43") lines"
[ "$(sed -n 44p "$work/dump43")" = "----" ] || fail "43-row dump does not end with ----"
sed -n 43p "$work/dump43" | grep -q '^└─*┘$' || fail "bottom line of the frame not on row 42"
echo "PASS"
