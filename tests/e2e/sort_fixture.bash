# Sourced by the sort and find scripts. sort_fixture DIR: DIR as drives C:
# and D: with C:\WORK of 40 small files dated 1 Mar 2024 13:30 (file33.txt
# the one large one), and a compiled profile whose keys open the list (Down,
# Enter), sort (S), find (F), tag (T), show the TAG list (L) and
# open the list window over the tree (W); Esc closes a list window.
sort_fixture() {
  : "${FOLXPRO_BIN:?}"
  local dir=$1
  mkdir -p "$dir/c/FOLDRIX" "$dir/c/WORK" "$dir/d"
  for i in $(seq 10 49); do echo "file $i" > "$dir/c/WORK/file$i.txt"; done
  head -c 5000 /dev/zero > "$dir/c/WORK/file33.txt"
  touch -d '2024-03-01 13:30:00' "$dir/c/WORK"/*
  printf '%s\n' 'startup : first_time_in_flag = NO , display_tree_structure = 1 ;' 'f3 : quit ;' \
    'down : move_down 1 ;' 'enter : switchmode 0 ;' "'S' : sort_order ;" "'F' : find ;" "'T' : toggle_tag ;" \
    "'L' : show_tag_all ;" "'W' : tree_list ;" 'esc : iftreepc iftreemf quit ;' > "$dir/c/FOLDRIX.DEF"
  (cd "$dir/c" && "$FOLXPRO_BIN" FOLDRIX.DEF FOLDRIX.PRO > /dev/null) || { echo "FAIL: the profile did not compile"; exit 1; }
}
