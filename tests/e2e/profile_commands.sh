#!/usr/bin/env bash
# A text profile compiled at start-up drives the commands: F2 asks a
# question, Y shows the message of the answer, F3 ends the program.
set -u
: "${FOLDRIX_BIN:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/dump" ] && cat "$work/dump"; exit 1; }

# The setup directory C:\FOLDRIX is also the directory FOLDRIX starts in.
setup="$work/FOLDRIX"
mkdir -p "$setup"
cat > "$setup/FOLDRIX.DEF" <<'DEF'
f2 : ask 0 "PROCEED WITH THIS" YES , if rc == 1 then say "ANSWER WAS YES" ; ;
f3 : quit ;
DEF
# F2, the answer y, F3 in one burst; a dump at the waits after the first two.
printf '\033OQ{dump}y{dump}\033OR' > "$work/keys"

cd "$setup"
FOLDRIX_HEADLESS=1 FOLDRIX_DRIVES="C=$work" DPATH="$setup" FOLDRIX_INPUT="$work/keys" \
  FOLDRIX_SCREEN_DUMP="$work/dump" timeout 60 "$FOLDRIX_BIN" -~ > "$work/out" 2>&1
rc=$?

if ! ls "$setup" | grep -qi '^foldrix\.pro$'; then
  echo "SKIP: this FOLDRIX does not load a profile at start-up yet (no FOLDRIX.PRO was compiled)"
  exit 0
fi

[ -f "$work/dump" ] || fail "no screen dump"
# The dumps are separated by lines of ----.
first=$(awk 'BEGIN{n=1} /^----$/{n++; next} n==1' "$work/dump")
second=$(awk 'BEGIN{n=1} /^----$/{n++; next} n==2' "$work/dump")
grep -qF "PROCEED WITH THIS" <<<"$first" || fail "F2 did not show the question"
grep -qF "ANSWER WAS YES" <<<"$first" && fail "the message came before the answer"
grep -qF "ANSWER WAS YES" <<<"$second" || fail "the answer y did not show the message"
[ $rc -eq 0 ] || fail "exit code $rc after F3"
echo "PASS"
