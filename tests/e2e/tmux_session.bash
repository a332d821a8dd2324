# The tmux side of the terminal tests, sourced by them. `tmux_session NAME`
# skips the test (exit 0) when tmux is missing, sets a UTF-8 locale and the
# leak suppressions of the terminal library, makes $work unless it is set,
# and starts using a private tmux server that is killed (and $work removed)
# at exit. Then: tm runs tmux on that server; pane prints the pane "fx";
# shows TEXT tells whether the pane shows the text; fail shows the pane and
# ends the test; wait_for CONDITION tries until the condition holds, for up
# to $wait_seconds (60) seconds, so that a busy machine only makes it slower.
# start_in_pane runs the command lines it reads in a fresh 80x25 pane "fx";
# the exit code goes to $work/rc and the pane stays open after it.
tmux_session() {
  if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed"
    exit 0
  fi
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
  # For sanitizer builds: the terminal library's own lasting cache is no leak.
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=${FOLDRIX_SOURCE_DIR:-.}/tests/e2e/lsan_curses.supp}"
  [ -n "${work:-}" ] || work=$(mktemp -d)
  sock="$1-$$"
  trap 'tm kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
}
tm() { tmux -u -L "$sock" -f /dev/null "$@"; }
pane() { tm capture-pane -p -t fx; }
shows() { pane | grep -qF -- "$1"; }
fail() {
  echo "FAIL: $*"
  echo "--- pane:"
  pane 2>/dev/null
  exit 1
}
wait_for() {
  local end=$((SECONDS + ${wait_seconds:-60}))
  until eval "$1"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
start_in_pane() {
  { cat; printf 'echo "$?" > "%s/rc"\nexec sleep 60\n' "$work"; } > "$work/run.sh"
  tm new-session -d -s fx -x 80 -y 25 "sh $work/run.sh"
}
