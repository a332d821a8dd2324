#!/usr/bin/env bash
# FOLXPRO run by hand: compile, compile errors, default names, a missing
# file, a directory for a file, and many errors with the output captured.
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

# Parentheses with nothing inside are reported like a missing ")"; the
# definitions around them stay.
printf 'f1 : x = ( ;\nf2 : beep ( ;\nf3 : x = ( 1 ;\nf4 : quit ;\n' > paren.def
"$FOLXPRO_BIN" paren.def paren.pro 2> err.txt || fail "exit $? for the parentheses"
printf "\nExpected ')', line 1\nExpected ')', line 2\nExpected ')', line 3" | cmp -s - err.txt ||
  fail "messages for the parentheses: $(od -c err.txt)"

# With the messages going to a file (as when FOLDRIX runs it), an improper
# key name holds nothing up: 300 of them would take ten minutes with the
# pause each gets on a terminal.
for i in $(seq 1 300); do printf 'nokey%d : beep ;\n' "$i"; done > keys.def
timeout 120 "$FOLXPRO_BIN" keys.def keys.pro 2> err.txt || fail "exit $? (or held up) for improper key names"
[ "$(grep -c 'improper key name' err.txt)" -eq 300 ] || fail "$(grep -c 'improper key name' err.txt) of 300 messages"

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

# A directory given as the text profile cannot be read: the same failure,
# never an empty compiled profile.
mkdir adir
set +e
"$FOLXPRO_BIN" adir keep.pro 2> err.txt
rc=$?
set -e
[ "$rc" -eq 255 ] || fail "exit $rc for a directory as the text profile"
[ "$(cat err.txt)" = "Can't open adir" ] || fail "message for a directory: $(cat err.txt)"
[ "$(cat keep.pro)" = old ] || fail "old compiled profile changed by a directory"
echo "folxpro by hand: ok"
