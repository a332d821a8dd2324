#!/usr/bin/env bash
# Headless run: the frame is dumped in the documented form while the
# program waits for its first key, on 25 rows (the golden dump) and on 43;
# after F3 the final dump is the cleared screen of the close-down.
set -u
: "${FOLDRIX_BIN:?}" "${FOLDRIX_SOURCE_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$work/c" "$work/d"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/installed_drive.bash"
installed_drive "$work/c"
export FOLDRIX_DRIVES="C=$work/c;D=$work/d"

# The clock line " Www Mmm dd hh:mm:ss " at column 29 of the bottom row, once
# the clock has drawn it, is taken back to the bare frame line.
unclock() { sed -E 's/^(└─{28}) [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} (─{29}┘)$/\1─────────────────────\2/'; }

printf '{dump}\033OR' > "$work/f3.keys"
FOLDRIX_HEADLESS=1 FOLDRIX_INPUT="$work/f3.keys" FOLDRIX_SCREEN_DUMP="$work/dump25" \
  timeout 20 "$FOLDRIX_BIN" > "$work/out" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc after F3"
head -26 "$work/dump25" | unclock > "$work/first25"
cmp -s "$work/first25" "$FOLDRIX_SOURCE_DIR/tests/golden/border_25.txt" ||
  { diff "$work/first25" "$FOLDRIX_SOURCE_DIR/tests/golden/border_25.txt"; fail "25-row dump differs from the golden"; }
[ "$(wc -l < "$work/dump25")" -eq 52 ] || fail "expected the frame and the final screen, got $(wc -l < "$work/dump25") lines"
[ -z "$(sed -n '27,51p' "$work/dump25" | tr -d ' ')" ] || fail "the final screen is not cleared"

FOLDRIX_HEADLESS=1 FOLDRIX_ROWS=43 FOLDRIX_INPUT="$work/f3.keys" FOLDRIX_SCREEN_DUMP="$work/dump43" \
  timeout 20 "$FOLDRIX_BIN" > "$work/out" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc with 43 rows"
[ "$(sed -n 44p "$work/dump43")" = "----" ] || fail "43-row dump does not end with ----"
sed -n 43p "$work/dump43" | unclock | grep -q '^└─*┘$' || fail "bottom line of the frame not on row 42"
echo "PASS"
