// Stand-ins for the tree model, the tree screen and the tree builder (see
// the header).
#include "tree/stub_tree_model.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <strings.h>

#include "language/settings.h"

int insert_depth_choice = 2;
std::atomic<int> background_tree_make_flag{0};
std::atomic<int> roots_first_level_flag{0};
int tree_panel_rows = 6;

namespace {
// Guards both disks and update_messages. It is not recursive, so a function that holds it must not
// call another function here that locks it.
std::mutex tree_mutex;
std::vector<std::vector<StubTreeEntry>> disks;
std::vector<std::string> update_messages;

// Returns null for a disk or directory out of range. The caller must already hold tree_mutex, and
// the pointer is good only until the disk's vector is changed, since an insert can move the
// entries.
StubTreeEntry* entry(int disk, int dir) {
  if (disk < 0 || disk >= int(disks.size())) return nullptr;
  if (dir < 0 || dir >= int(disks[disk].size())) return nullptr;
  return &disks[disk][dir];
}
}  // namespace

void tree_current(int, int, int, int, int) {}
void stats_percent_proc(int, int) {}
void redraw_tree_top_line(int) {}
void disk_stats_box_fillonly() {}
void get_disk_info_proc(int) {}
void refresh_disk_space_stats(int) {}

// Picks the unit by size and rounds before printing: 1536 bytes is 1.5 KB and shows as "2KB",
// while 1572864 bytes shows as "1.5MB". Zero and negative sizes share the first branch.
void set_tree_size(double bytes, std::string& text, char marker, int padded) {
  char buf[32];
  if (bytes <= 0)
    std::snprintf(buf, sizeof buf, "%s", padded ? "0.0B" : "0B");
  else if (bytes >= 1048576.0)
    std::snprintf(buf, sizeof buf, "%.1fMB", std::round(bytes / 1048576.0 * 10) / 10);
  else if (bytes >= 1024.0)
    std::snprintf(buf, sizeof buf, "%.0fKB", std::round(bytes / 1024.0));
  else
    std::snprintf(buf, sizeof buf, "%.0fB", bytes);
  text = std::string(1, marker) + buf;
  // The marker counts as one of the seven characters, so at most six are left for the number and
  // its unit.
  if (text.size() > 7) text.resize(7);
  if (padded) text.resize(7, ' ');
}

void tree_disk_clear_sizes(int) {}

int tree_disk_entry_count(int disk) {
  std::lock_guard<std::mutex> lock(tree_mutex);
  return disk >= 0 && disk < int(disks.size()) ? int(disks[disk].size()) : 0;
}

std::string tree_entry_path(int disk, int dir) {
  std::lock_guard<std::mutex> lock(tree_mutex);
  StubTreeEntry* e = entry(disk, dir);
  return e ? e->path : std::string();
}

void tree_entry_set_level_mark(int disk, int dir, char mark) {
  std::lock_guard<std::mutex> lock(tree_mutex);
  if (StubTreeEntry* e = entry(disk, dir)) e->level_mark = mark;
}

void tree_entry_set_size_text(int disk, int dir, const std::string& text) {
  std::lock_guard<std::mutex> lock(tree_mutex);
  if (StubTreeEntry* e = entry(disk, dir)) e->size_text = text;
}

// Entries are kept in depth-first order, with name_column growing by 2 for each level. The
// parent's subtree is therefore the run of entries after it whose column is greater than its own,
// and the scan ends where that run ends.
int VXTreeInsertDir(const std::string& name, int disk, int parent, int, int mark, int, int) {
  std::lock_guard<std::mutex> lock(tree_mutex);
  StubTreeEntry* p = entry(disk, parent);
  if (!p) return 0;
  int n = p->name_column;
  std::string parent_path = p->path;
  std::vector<StubTreeEntry>& es = disks[disk];
  int i = parent + 1;
  for (; i < int(es.size()) && es[i].name_column > n; ++i) {
    // Deeper descendants are passed over, so names are compared with direct children only.
    if (es[i].name_column != n + 2) continue;
    std::string child = es[i].path.substr(es[i].path.find_last_of('\\') + 1);
    int c = strcasecmp(name.c_str(), child.c_str());
    // Siblings are kept in order without regard to case, so the first greater name marks the
    // insert position. With children A and C, a new B stops at C and goes before it, after all of
    // A's subtree.
    if (c < 0) break;
    // A child's index is at least 1, so a negative answer cannot be confused with the 0 for a
    // missing parent.
    if (c == 0) return -i;
  }
  StubTreeEntry e;
  // A root such as "C:\" already ends in a backslash, so none is added. The parent path must not
  // be empty, because back() needs a character.
  e.path = parent_path + (parent_path.back() == '\\' ? "" : "\\") + name;
  e.name_column = n + 2;
  e.level_mark = mark ? '+' : '\xC4';
  e.size_text = "\x10" "0.0B  ";
  es.insert(es.begin() + i, e);
  return i;
}

int tree_move(int, int, int key, int count, int) {
  std::lock_guard<std::mutex> lock(tree_mutex);
  int disk = cur_disk.load();
  if (disk < 0 || disk >= int(disks.size()) || count == 0) return 0;
  int last = int(disks[disk].size()) - 1;
  int from = cur_dir.load();
  int to = key == 328 ? from - count : from + count;
  if (to < 0) to = 0;
  if (to > last) to = last;
  cur_dir = int16_t(to);
  return to == from ? -1 : 0;
}

void make_update_msg_proc(const std::string& percent, const std::string& path) {
  std::lock_guard<std::mutex> lock(tree_mutex);
  update_messages.push_back(percent + " " + path);
}

void maketree_malloc_error() {
  std::fputs("Unable to get enough memory to build the FOLDRIX TREE STRUCTURE!!\n", stderr);
  std::exit(1);
}

void stub_tree_reset(const std::vector<std::string>& roots) {
  std::lock_guard<std::mutex> lock(tree_mutex);
  disks.clear();
  for (const std::string& r : roots) disks.push_back({StubTreeEntry{r, 0, '\xC4', "\x10" "0.0B  "}});
  update_messages.clear();
}

std::vector<StubTreeEntry> stub_tree_entries(int disk) {
  std::lock_guard<std::mutex> lock(tree_mutex);
  return disk >= 0 && disk < int(disks.size()) ? disks[disk] : std::vector<StubTreeEntry>{};
}

std::vector<std::string> stub_update_messages() {
  std::lock_guard<std::mutex> lock(tree_mutex);
  return update_messages;
}
