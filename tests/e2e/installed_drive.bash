# Sourced by the frame scripts. installed_drive DIR [DEFINITION...]: DIR as
# drive C: of an installed FOLDRIX - the compiled profile in the root (F3
# quits, the first-time screens are off, and the definitions given are
# added) and the set-up directory for the tree file.
installed_drive() {
  : "${FOLXPRO_BIN:?}"
  local dir=$1
  shift
  mkdir -p "$dir/FOLDRIX"
  printf '%s\n' 'startup : first_time_in_flag = NO ;' 'f3 : quit ;' "$@" > "$dir/FOLDRIX.DEF"
  (cd "$dir" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || { echo "FAIL: the profile did not compile"; exit 1; }
}
