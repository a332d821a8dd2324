# Sourced by the viewer scripts. help_viewer_drive DIR NAME: DIR as drive C:
# of an installed FOLDRIX whose help file is C:\NAME - the compiled profile
# in the root (F1 shows the help file, F3 quits, the first-time screens are
# off) and the set-up directory.
help_viewer_drive() {
  : "${FOLXPRO_BIN:?}"
  mkdir -p "$1/FOLDRIX"
  printf '%s\n' "startup : first_time_in_flag = NO , help_file_name = \"C:\\\\$2\" ;" 'f1 : help ;' 'f3 : quit ;' \
    > "$1/FOLDRIX.DEF"
  (cd "$1" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || { echo "FAIL: the profile did not compile"; exit 1; }
}
