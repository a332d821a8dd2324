#!/usr/bin/env bash
# Headless run of the internal viewer on a 1 GB file (sparse: a few text
# lines, then no line feed at all), opened through the help key: the first
# page shows the text lines; PgDn shows the next page; End stops at the line
# limit of the viewer with END in the corners; Escape gives the tree screen
# back and F3 ends the program with 0. The file is removed afterwards.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/dump" ] && cat "$work/dump"; exit 1; }
mkdir -p "$work/d"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/help_viewer_drive.bash"
help_viewer_drive "$work/c" BIG.TXT
for i in $(seq 1 30); do echo "text line $i of the big file"; done > "$work/c/BIG.TXT"
truncate -s 1G "$work/c/BIG.TXT"
[ "$(stat -c %s "$work/c/BIG.TXT")" -eq 1073741824 ] || fail "no 1 GB file"

# F1, a dump; PgDn, a dump; End, a dump; Escape, a dump; F3.
printf '\033OP{dump}\033[6~{dump}\033[F{dump}\033{sleep 200}{dump}\033OR' > "$work/keys"
FOLDRIX_HEADLESS=1 FOLDRIX_DRIVES="C=$work/c;D=$work/d" FOLDRIX_INPUT="$work/keys" \
  FOLDRIX_SCREEN_DUMP="$work/dump" LC_ALL=C.UTF-8 timeout 120 "$FOLDRIX_BIN" > "$work/out" 2>&1
rc=$?
[ -f "$work/dump" ] || fail "no screen dump"
# dump N: the Nth screen of the dump file.
dump() { awk -v want="$1" 'BEGIN{n=1} /^----$/{n++; next} n==want' "$work/dump"; }
row() { dump "$1" | sed -n "$(($2 + 1))p"; }

row 1 0 | grep -q '^TOP .*\[PAGE_UP-PAGE_DOWN\].*\[ESC/F3 to EXIT\].* TOP$' || fail "no viewer frame on the first page"
[ "$(row 1 1 | sed 's/ *$//')" = "text line 1 of the big file" ] || fail "the first page does not start with the file"
[ "$(row 1 23 | sed 's/ *$//')" = "text line 23 of the big file" ] || fail "the first page is not 23 lines"
row 1 24 | grep -q 'C:\\BIG.TXT' || fail "no title on the bottom row"
[ "$(row 2 1 | sed 's/ *$//')" = "text line 24 of the big file" ] || fail "PgDn did not show the next page"
row 2 0 | grep -q '^▲ ▲▲' || fail "no up arrows after PgDn"
row 3 24 | grep -q '^END .* END$' || fail "End did not reach the line limit"
row 4 3 | grep -q '^C:\\' || fail "Escape did not give the tree screen back"
[ $rc -eq 0 ] || fail "exit code $rc after F3"
echo "PASS"
