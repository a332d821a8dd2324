#!/usr/bin/env bash
# FOLXPRO run by hand: compile, compile errors, default names, a missing file.
set -euo pipefail
: "${FOLXPRO_BIN:?}" "${FOLDRIX_SOURCE_DIR:?}"
export FOLDRIX_HEADLESS=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'startup : rc = 0 ;\nenter : if rc == 1 then quit ; ;\n' > in.def
"$FOLXPRO_BIN" in.def out.pro 2> err.txt || fail "exit $? for a clean profile"
[ ! -s err.txt ] || fail "messages for a clean profile: $(cat err.txt)"
[ "$(stat -c %s out.pro)" -eq 1129 ] || fail "out.pro is $(stat -c %s out.pro) bytes"
[ "$(head -c 2 out.pro | od -An -tx1 | tr -d ' ')" = "7c02" ] || fail "format number"

# The profile FOLDRIX writes compiles without a message.
"$FOLXPRO_BIN" "$FOLDRIX_SOURCE_DIR/tests/compiler/data/foldrix_written.def" written.pro 2> err.txt ||
  fail "exit $? for the written profile"
[ ! -s err.txt ] || fail "messages for the written profile: $(cat err.txt)"

# Errors are reported with their lines; the profile is still written.
printf 'enter : beep ;\nf1 : beeep ;\nf2 : quit\n' > bad.def
rm -f out.pro
"$FOLXPRO_BIN" bad.def out.pro 2> err.txt || fail "exit $? with compile errors"
printf '\nUnrecognized command, line 2\nUnrecognized command, line 3' | cmp -s - err.txt ||
  fail "messages: $(od -c err.txt)"
[ -f out.pro ] || fail "no compiled profile after compile errors"

# No names: foldrix.def and foldrix.pro in any case.
mkdir names && cd names
cp ../in.def FOLDRIX.DEF
"$FOLXPRO_BIN" || fail "exit $? with default names"
[ -f foldrix.pro ] || fail "default compiled profile missing: $(ls)"
cd ..

# A missing text profile: exit -1, the old compiled profile untouched.
echo old > keep.pro
set +e
"$FOLXPRO_BIN" nosuch.def keep.pro 2> err.txt
rc=$?
set -e
[ "$rc" -eq 255 ] || fail "exit $rc for a missing text profile"
[ "$(cat err.txt)" = "Can't open nosuch.def" ] || fail "message: $(cat err.txt)"
[ "$(cat keep.pro)" = old ] || fail "old compiled profile changed"
echo "folxpro by hand: ok"
