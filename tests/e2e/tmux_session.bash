# The tmux side of the terminal tests, sourced by them. After
# `tmux_session NAME` (with $work set): tm runs tmux on a private server that
# is killed (and $work removed) at exit; fail shows the pane "fx" and ends
# the test; wait_for CONDITION tries until the condition holds, for up to
# $wait_seconds (60) seconds, so that a busy machine only makes it slower.
tmux_session() {
  sock="$1-$$"
  trap 'tm kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
}
tm() { tmux -u -L "$sock" -f /dev/null "$@"; }
fail() {
  echo "FAIL: $*"
  echo "--- pane:"
  tm capture-pane -p -t fx 2>/dev/null
  exit 1
}
wait_for() {
  local end=$((SECONDS + ${wait_seconds:-60}))
  until eval "$1"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
# shows TEXT: the pane "fx" shows the text somewhere.
shows() { tm capture-pane -p -t fx | grep -qF -- "$1"; }
