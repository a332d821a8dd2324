#!/usr/bin/env bash
# A new user's first start in a real 80x25 terminal (tmux), answered ahead:
# once from a key script in one burst; once as keys typed in one burst at
# the installation question (Y for the quick install and two more); once by
# a user who types Y each time the screen changes, so that keys come during
# the copying and the timed messages. The keys after the first wait for the
# tree screen (where Y means nothing); every run reaches the tree screen and
# ends there with F3 and Y (exit code 0). Last, a user who answers every
# question of the full installation: on the framed screens no message line,
# echo or notice covers the frame's columns 0 and 79.
set -u
: "${FOLDRIX_BIN:?}" "${FOLXPRO_BIN:?}"
. "${FOLDRIX_SOURCE_DIR:?}/tests/e2e/tmux_session.bash"
tmux_session foldrix-install
tree_shown() { pane | sed -n 4p | grep -q '^C:\\►' && pane | sed -n 5p | grep -q '^└─FOLDRIX'; }

# start NAME [KEYS-FILE]: FOLDRIX in a fresh pane with an empty home as C:.
start() {
  home="$work/$1"
  mkdir -p "$home"
  rm -f "$work/rc"
  cat > "$work/run.sh" <<EOS
cd "$home"
HOME="$home" TERM=xterm-256color FOLDRIX_DRIVES="C=$home" ${2:+FOLDRIX_INPUT="$2"} "$FOLDRIX_BIN"
echo "\$?" > "$work/rc"
exec sleep 60
EOS
  tm new-session -d -s fx -x 80 -y 25 "sh $work/run.sh"
}
ended_with() {
  wait_for '[ -s "$work/rc" ]' || fail "the program did not end"
  [ "$(cat "$work/rc")" = "$1" ] || fail "exit code $(cat "$work/rc"), expected $1"
}
# installed FILE...: the installation directory holds the files.
installed() {
  for f in "$@"; do
    [ -f "$home/FOLDRIX/$f" ] || fail "$f is missing after the installation"
  done
}
product="FOLDRIX.DEF FOLDRIX.PRO foldrix folxpro FOLDRIX.HLP FOLDRIX5.HLP"

# The key script: the quick install, F3 out of the help popup that follows
# it, then F3 and Y at the tree screen.
printf 'y{wait USER CUSTOM HELP}\033OR\033ORy' > "$work/install.keys"
start scripted "$work/install.keys"
ended_with 0
installed $product FOLDRIX.DAT
tm kill-session -t fx

# quit_from_tree [help]: the tree screen is up and the program runs (after a
# quick installation with the help popup over it, which F3 closes); F3 and
# Y end it.
quit_from_tree() {
  wait_for 'tree_shown || [ -s "$work/rc" ]' || fail "the installation did not reach the tree screen"
  [ ! -e "$work/rc" ] || fail "the program ended with $(cat "$work/rc") before the tree screen"
  installed $product
  if [ "${1:-}" = help ]; then
    wait_for 'shows "USER CUSTOM HELP" || [ -s "$work/rc" ]' || fail "no help popup after the quick installation"
    tm send-keys -t fx F3
    wait_for '! shows "USER CUSTOM HELP"' || fail "F3 did not close the help popup"
  fi
  tm send-keys -t fx F3
  wait_for 'shows "Are you sure you want to QUIT"' || fail "F3 did not ask the quit question"
  tm send-keys -t fx y
  ended_with 0
  installed FOLDRIX.DAT
  tm kill-session -t fx
}

# Typed keys in one burst while the question is up.
start burst
wait_for 'shows "QUICK INSTALL"' || fail "the installation question never appeared"
tm send-keys -t fx y y y
quit_from_tree help

# Y at every change of the screen until the tree screen shows.
start steady
wait_for 'shows "QUICK INSTALL"' || fail "the installation question never appeared"
typed=0
until tree_shown || [ -s "$work/rc" ]; do
  [ $typed -lt 200 ] || fail "still no tree screen after $typed keys"
  before=$(pane)
  tm send-keys -t fx y
  typed=$((typed + 1))
  wait_for '[ "$(pane)" != "$before" ] || [ -s "$work/rc" ]' || fail "the screen stopped changing"
done
quit_from_tree help

# The full installation, N to each question and Enter at every other wait.
# Until the tree screen the frame's edges hold no text. A key goes only to
# a screen that waits for one, and the next only after the screen (the
# clock aside) has changed.
frame_kept() { ! pane | grep -Eq '^[[:alnum:]]|^.{79}[[:alnum:]]'; }
still() { pane | sed 's/[0-9][0-9]:[0-9][0-9]:[0-9][0-9]//'; }
start full
wait_for 'shows "QUICK INSTALL"' || fail "the installation question never appeared"
typed=0
until tree_shown || [ -s "$work/rc" ]; do
  frame_kept || fail "a message line covers the frame's edge"
  [ $typed -lt 100 ] || fail "still no tree screen after $typed keys"
  key=
  # A question waits in its box; an answered one stays on its line.
  if pane | grep -q 'Y/N N █'; then
    key=n
  elif pane | grep -Eq 'HIT ANY KEY|█ Enter '; then
    key=Enter
  fi
  before=$(still)
  if [ -n "$key" ]; then
    tm send-keys -t fx "$key"
    typed=$((typed + 1))
  fi
  wait_for '[ "$(still)" != "$before" ] || tree_shown || [ -s "$work/rc" ]' || fail "the screen stopped changing"
done
quit_from_tree
echo "PASS"
