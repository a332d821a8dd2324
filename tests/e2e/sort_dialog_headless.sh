#!/usr/bin/env bash
# Headless run on a fixture drive: the sort dialog over the list of C:\WORK
# (compared with its golden rows), the direction question, and the list
# after the sort by size, descending; then the find prompt and the page it
# moves to.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}" "${FOLDRIX_SOURCE_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$FOLDRIX_SOURCE_DIR/tests/e2e/sort_fixture.bash"
sort_fixture "$work"
export LC_ALL=C.UTF-8 FOLDRIX_DRIVES="C=$work/c;D=$work/d"
# The tree: C:\, FOLDRIX, WORK.
printf '%s' $'{wait └─WORK}\033[B\033[B\r{wait PC directory C:\\WORK}S{wait SORTING ORDER POPUP}{dump}s\r'\
$'{wait Sort ascending}{dump}d{wait  file33.txt}{dump}F{wait Find Filename:}{dump}file48.txt\r{wait  file48.txt}{dump}\033OR' \
  > "$work/keys"
FOLDRIX_HEADLESS=1 FOLDRIX_INPUT="$work/keys" FOLDRIX_SCREEN_DUMP="$work/dump" timeout 60 "$FOLDRIX_BIN" \
  > "$work/out" 2>&1
rc=$?
[ $rc -eq 0 ] || { cat "$work/out"; fail "exit code $rc"; }
# screen N (from 1) of the dump, 25 rows each followed by ----.
screen() { awk -v n="$1" 'BEGIN{s=1} /^----$/{s++; next} s==n' "$work/dump"; }
golden="$FOLDRIX_SOURCE_DIR/tests/golden/filelist/sort_dialog_25.txt"
if [ "${FOLDRIX_UPDATE_GOLDEN:-}" = 1 ]; then
  screen 1 | sed -n '9,17p' > "$golden"
  screen 2 | sed -n '9,17p' >> "$golden"
fi
{ screen 1 | sed -n '9,17p'; screen 2 | sed -n '9,17p'; } | diff - "$golden" > "$work/diff" ||
  { cat "$work/diff"; fail "the sort dialog differs from its golden rows"; }
screen 3 | sed -n 4p | grep -q '^ file33.txt' || fail "the largest file is not first after the sort"
screen 3 | grep -q 'SORTING ORDER POPUP' && fail "the dialog stayed on the screen"
screen 4 | grep -q 'Find Filename:' || fail "no find prompt"
screen 5 | grep -q '^ file48.txt' || fail "the find did not show file48.txt"
echo "PASS"
