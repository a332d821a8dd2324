# Sourced (after tmux_session.bash) by the terminal runs on the default
# profile. default_profile [SED-EXPRESSION...]: drive C: in $work with
# C:\WORK and C:\FOLDRIX holding the default profile ($def), first-time
# screens off and each expression applied, compiled; $work/run.sh starts
# FOLDRIX in C:\FOLDRIX, with $work/bin first on PATH, and writes its exit
# code to $work/rc. start_foldrix: the tmux session "fx" (window "fx") on it,
# up to the tree screen. at TEXT KEY...: the keys once TEXT shows. typed
# PROMPT TEXT: TEXT into the field of PROMPT, its old text cleared (Ctrl-E)
# first, and Enter.
default_profile() {
  : "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}" "${FOLDRIX_SOURCE_DIR:?}"
  mkdir -p "$work/c/FOLDRIX" "$work/c/WORK" "$work/bin"
  def="$work/c/FOLDRIX/FOLDRIX.DEF"
  local edits=(-e 's/first_time_in_flag \( *\)= YES/first_time_in_flag \1= NO /')
  local e
  for e in "$@"; do edits+=(-e "$e"); done
  sed "${edits[@]}" "$FOLDRIX_SOURCE_DIR/tests/compiler/data/foldrix_written.def" > "$def"
  grep -q 'first_time_in_flag *= NO' "$def" || fail "the profile keeps its first-time screens"
  (cd "$work/c/FOLDRIX" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || fail "the profile did not compile"
  cat > "$work/run.sh" <<EOS
cd "$work/c/FOLDRIX"
PATH="$work/bin:\$PATH" TERM=xterm-256color FOLDRIX_DRIVES="C=$work/c" "$FOLDRIX_BIN"
echo "\$?" > "$work/rc"
exec sleep 600
EOS
}
start_foldrix() {
  tm new-session -d -s fx -n fx -x 80 -y 25 "sh $work/run.sh"
  wait_for 'shows "└─WORK"' || fail "no tree screen"
}
at() {
  local text=$1
  shift
  wait_for "shows '$text'" || fail "no \"$text\""
  tm send-keys -t fx "$@"
}
typed() {
  wait_for "shows '$1'" || fail "no prompt \"$1\""
  tm send-keys -t fx C-e
  tm send-keys -t fx -l "$2"
  tm send-keys -t fx Enter
}
