// Stand-in for the list searches until they exist: a list entry matches by
// its exact name (name, "." and extension), a popup row by containing the
// text; the sort dialog and the tree find answer what a test scripts (0
// otherwise); the find commands beep. The sort orders by name and
// extension without regard to case (gone and nameless entries last), so
// that the duplicates meet.
#include <algorithm>
#include <strings.h>

#include "core/mode_bits.h"
#include "core/stand_in.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/sort_find.h"
#include "state/list_state.h"

int new_sort() { return stand_in("new_sort"); }

int do_sort(int count) {
  stand_in("do_sort " + std::to_string(count));
  count = std::min<int>(count, static_cast<int>(file_list.size()));
  if (count <= 0) return 0;
  auto last = [](const FileListEntry& e) {
    return (e.name.empty() && e.ext.empty()) || e.name == "*DELETED" || e.name == "*SDELETED";
  };
  std::stable_sort(file_list.begin(), file_list.begin() + count, [&](const FileListEntry& a, const FileListEntry& b) {
    if (last(a) != last(b)) return last(b);
    if (int c = strcasecmp(a.name.c_str(), b.name.c_str())) return c < 0;
    if (int c = strcasecmp(a.ext.c_str(), b.ext.c_str())) return c < 0;
    return a.location < b.location;
  });
  if (!mode_on(mb::show_all_collecting)) do_eliminate_dups();
  return 0;
}

int find_next_name(const std::string& text, int, int count, int current, int new_search) {
  int n = std::min<int>(count, static_cast<int>(file_list.size()));
  for (int k = 0; k < n; ++k) {
    int i = new_search ? k : (current + 1 + k) % n;
    const FileListEntry& e = file_list[static_cast<size_t>(i)];
    std::string full = e.ext.empty() ? e.name : e.name + "." + e.ext;
    if (full == text) return i;
  }
  return -1;
}

int vx_find_search_string_proc(WindowRecord* w, const std::string& text, int current) {
  if (!w || !w->items) return -1;
  int n = static_cast<int>(w->items->size());
  for (int k = 1; k <= n; ++k) {
    int i = (current + k) % n;
    if ((*w->items)[static_cast<size_t>(i)].find(text) != std::string::npos) return i;
  }
  return -1;
}

int tcase_find_proc(int split, int command, int report, std::string& name, std::string& path, int resume, int draw,
                    int window_type) {
  auto n = [](int v) { return " " + std::to_string(v); };
  return stand_in("tcase_find_proc" + n(split) + n(command) + n(report) + " " + name + " " + path + n(resume) +
                  n(draw) + n(window_type));
}

int tcase_find(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
