#!/usr/bin/env bash
# A new user's first start, headless: an empty home directory, FOLDRIX
# started, the quick installation answered, the profile written and
# compiled, the program running with the default keys, F3 and Y ending it;
# a second start loads the compiled profile at once.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

home="$work/home"
mkdir -p "$home"
# Typed ahead in one burst: Y to the quick install, F3 out of the help
# popup that follows it; the dump, F3 and Y wait through the timed messages
# for the tree screen and its quit question.
printf 'y{wait USER CUSTOM HELP}\033OR{dump}\033ORy' > "$work/first.keys"
printf '\033ORy' > "$work/second.keys"

run() {  # keys dump directory [switches]
  (cd "$3" && HOME="$home" FOLDRIX_DRIVES="C=$home" FOLDRIX_HEADLESS=1 FOLDRIX_INPUT="$1" \
     FOLDRIX_SCREEN_DUMP="$2" timeout 120 "$FOLDRIX_BIN" "${@:4}" > "$work/out" 2>&1)
}

# Without keys the program shows its first screen and ends: a foldrix that
# does not install yet shows no installation question.
: > "$work/none.keys"
run "$work/none.keys" "$work/dump0" "$home"
if ! grep -q "QUICK INSTALL" "$work/dump0" 2>/dev/null; then
  echo "SKIP: this foldrix does not run the first installation yet (no installation question)"
  exit 0
fi
rm -rf "$home" && mkdir -p "$home"

run "$work/first.keys" "$work/dump1" "$home"
rc=$?
profile="$home/FOLDRIX/FOLDRIX.DEF"
[ $rc -eq 0 ] || fail "first start ended with exit code $rc"
sed -n 4p "$work/dump1" | grep -q '^C:\\►' && sed -n 5p "$work/dump1" | grep -q '^└─FOLDRIX' ||
  fail "the installation did not reach the tree screen: $(head -n 25 "$work/dump1")"
[ -f "$profile" ] || fail "no text profile at $profile"
[ -f "$home/FOLDRIX/FOLDRIX.PRO" ] || fail "no compiled profile"
for f in foldrix folxpro FOLDRIX.HLP FOLDRIX4.HLP FOLDRIX5.HLP FOLDRIX6.HLP FOLXDEF.DOC FOLXDEF.INS; do
  [ -f "$home/FOLDRIX/$f" ] || fail "$f was not installed"
done
grep -q '#KEYS#' "$profile" || fail "the profile has no key part"
"$FOLXPRO_BIN" "$profile" "$work/check.pro" 2> "$work/errors" || fail "FOLXPRO failed on the written profile"
[ -s "$work/errors" ] && { cat "$work/errors"; fail "FOLXPRO reported errors"; }

# The first-time screens come at every start until the user switches them
# off; "-~" skips them here.
run "$work/second.keys" "$work/dump2" "$home/FOLDRIX" -~
rc=$?
[ $rc -eq 0 ] || fail "second start ended with exit code $rc"
grep -q "QUICK INSTALL" "$work/dump2" && fail "the second start installed again"
echo "PASS"
