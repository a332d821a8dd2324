#!/usr/bin/env bash
# Headless clicks on the tree screen ({mouse B R C} in the script): a click
# on BETA moves the tree cursor there, one on the right edge column steps to
# D:, WINDOW in the menu bar gives a_w, the LIST label of the panel its key,
# button 2 expands the collapsed ALPHA and compresses BETA; a click between
# the menu words beeps, one past the 80 columns does nothing.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/dump" ] && cat "$work/dump"; exit 1; }

# C: holds ALPHA (with a directory not read yet), BETA and the set-up
# directory. Clicks come 2 ms apart in the script: no double-click window,
# so that each is a click of its own.
mkdir -p "$work/c/FOLDRIX" "$work/c/ALPHA/INNER" "$work/c/BETA" "$work/d"
cat > "$work/c/FOLDRIX.DEF" <<'EOP'
startup : first_time_in_flag = NO , mouse_delay = 0 ;
f3 : quit ;
f6 : say "AT " | cur_disk | " " | cur_dir ;
a_w : say "WINDOW KEY" ;
76 : say "LIST LABEL" ;
c_ins : say "EXPAND " | cur_dir ;
c_del : say "COMPRESS " | cur_dir ;
EOP
(cd "$work/c" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || fail "the profile did not compile"

# Rows: 3 the roots, 4 ALPHA, 5 BETA, 6 FOLDRIX; the labels on row 21 (LIST
# at columns 26-30); WINDOW at columns 42-47 of row 1.
f6=$'\033[17~'
printf '%s' "{dump}{mouse 1 5 2}$f6{dump}{mouse 1 10 79}$f6{dump}{mouse 1 1 44}{dump}{mouse 1 21 27}{dump}" \
  "{mouse 1 10 0}{mouse 2 4 3}{dump}{mouse 2 5 3}{dump}{mouse 1 1 6}{mouse 1 1 150}{mouse 1 4 223}$f6{dump}" \
  $'\033OR' > "$work/keys"
FOLDRIX_HEADLESS=1 FOLDRIX_INPUT="$work/keys" FOLDRIX_SCREEN_DUMP="$work/dump" FOLDRIX_BEEP_LOG="$work/beeps" \
  FOLDRIX_DRIVES="C=$work/c;D=$work/d" LC_ALL=C.UTF-8 timeout 60 "$FOLDRIX_BIN" > "$work/out" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc"

# dump N: the Nth screen of the dump file.
dump() { awk -v n="$1" 'BEGIN{k=1} /^----$/{k++; next} k==n' "$work/dump"; }
dump 1 | sed -n 6p | grep -q '^├─BETA' || fail "BETA is not on row 5"
dump 2 | grep -q "AT 0 2" || fail "the click on BETA did not move the cursor there"
dump 3 | grep -q "AT 1 0" || fail "the click on the right edge did not step to D:"
dump 4 | grep -q "WINDOW KEY" || fail "WINDOW in the menu bar did not give a_w"
dump 5 | grep -q "LIST LABEL" || fail "the LIST label did not give its key"
dump 6 | grep -q "EXPAND 1" || fail "button 2 on the collapsed ALPHA did not expand it"
dump 7 | grep -q "COMPRESS 2" || fail "button 2 on BETA did not compress it"
# The gap beeps once; the clicks past column 79 neither beep nor move.
[ "$(cat "$work/beeps" 2>/dev/null)" = "BEEP 1000 100" ] || fail "expected one beep, got: $(cat "$work/beeps" 2>/dev/null)"
dump 8 | grep -q "AT 0 2" || fail "a click past the 80 columns moved the cursor"
echo "PASS"
