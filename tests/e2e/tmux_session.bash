# The tmux side of the terminal tests, sourced by them. After
# `tmux_session NAME` (with $work set): tm runs tmux on a private server that
# is killed (and $work removed) at exit; fail shows the pane "fx" and ends
# the test; wait_for CONDITION tries for up to 10 seconds.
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
  local n=0
  while [ $n -lt 100 ]; do
    eval "$1" && return 0
    sleep 0.1
    n=$((n + 1))
  done
  return 1
}
