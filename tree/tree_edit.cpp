/*
 * Keeps the in-memory tree of a disk in step when a directory is added or removed. The entries of
 * a disk stand in one flat list in display order, and nesting is read from the name column, two
 * columns per level, so a subtree is the run of deeper entries after its parent. Insertion finds
 * its place by the name order and can then rebuild the display lines. Removal can shift the lines
 * up first and erases the entry afterwards, because the shift still counts it.
 */
#include "tree/tree_edit.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "include/key_codes.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/tree_builder.h"
#include "tree/tree_cursor.h"
#include "tree/tree_model.h"
#include "tree/tree_render.h"
#include "tree/tree_screen.h"

// Lower-cased bytes decide first, then length, then the raw bytes: "ABC" sorts before "abc", and
// the two still count as different names.
int tree_name_order(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    int x = std::tolower(static_cast<unsigned char>(a[k]));
    int y = std::tolower(static_cast<unsigned char>(b[k]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

int VXTreeInsertDir(const std::string& name, int disk, int parent, int highlight, int mark, int tell, int redraw) {
  TRACE_FUNC();
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  TreeDisk& d = m.disk(disk);
  if (parent < 0 || parent >= d.entry_count()) return 0;
  int n = d.entries[static_cast<size_t>(parent)].name_column;
  bool bulk = mode_on(mb::tree_bulk_insert);
  bool subtree = mode_on(mb::subtree_function_running);
  std::unique_ptr<AreaBlock> area;
  bool box = !bulk && !subtree && tell && d.entry_count() > 300;
  if (box) say_middle(area, "Tree Rebuild after DIR INSERT.  Please wait.." + std::string(20, ' '), 3, 0);

  // Deeper descendants are passed over, so i ends up behind the whole subtree of the last smaller
  // sibling. With A, its child X and then C at indexes 1, 2 and 3 below root 0, inserting B stops
  // at C and gives 3, while a second C gives -3.
  int i = parent + 1;
  for (; i < d.entry_count() && d.entries[static_cast<size_t>(i)].name_column > n; ++i) {
    const TreeDirEntry& child = d.entries[static_cast<size_t>(i)];
    if (child.name_column != n + 2) continue;
    int order = tree_name_order(name, child.name);
    if (order == 0) {
      if (box) say_middle(area, "", 4, 2);
      if (!subtree && tell) Say_time_confirm_cleanup("Directory already exists in TREE STRUCTURE!", 1, 2);
      return -i;
    }
    if (order < 0) break;
  }

  TreeDirEntry e;
  const std::string& parent_path = d.entries[static_cast<size_t>(parent)].path;
  e.name = name;
  // A root path already ends in a backslash, so a second one must not be added.
  e.path = parent_path + (!parent_path.empty() && parent_path.back() == '\\' ? "" : "\\") + name;
  e.set_size_text(std::string(1, size_marker_char) + "0.0B  ");
  e.name_length = cell_width(name);
  e.name_column = n + 2;
  e.mark = mark ? tree_cell::plus : tree_cell::dash;
  try {
    d.entries.insert(d.entries.begin() + i, std::move(e));
  } catch (const std::bad_alloc&) {
    maketree_calloc_error();
  }

  if (!bulk && redraw) {
    update_disk_maxwidth();
    rebuild_tree("", 0, 0);
    if (box) say_middle(area, "", 4, 2);
    tree_display(highlight, 0, 0, mode);
    display_disk_stat_box_fill(0);
  } else if (box) {
    say_middle(area, "", 4, 2);
  }
  return i;
}

void VXTreeDeleteDir(int disk, int index, int shift) {
  TRACE_FUNC();
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  TreeDisk& d = m.disk(disk);
  // Index 0 is the root of the disk, which stays.
  if (index <= 0 || index >= d.entry_count()) return;
  if (speed_delete_flag == 0 && shift) VXTreeShiftVertical(disk, index, -1);
  // The cursor has to move off the entry while the entry is still in the list.
  if (index == cur_dir) tree_move(1, 0, key::up, 1, 0);
  d.entries.erase(d.entries.begin() + index);
}

void VXTreeShiftVertical(int disk, int start, int n) {
  TRACE_FUNC();
  reset_screen_color(0, mode);
  if (n > 0) return;
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  TreeDisk& d = m.disk(disk);
  int s = d.start_column;
  int next = m.disk(disk + 1).start_column;
  int w = next - s;
  int lines = static_cast<int>(m.lines.size());
  for (int l = start; l < m.tree_line_count + n && l - n < lines; ++l) {
    std::vector<TreeCell> cells = m.lines[static_cast<size_t>(l - n)].cells(s, w);
    m.lines[static_cast<size_t>(l)].put(s, cells.data(), w);
  }
  int count = d.entry_count();
  for (int l = std::max(count + n, 0); l < count && l < lines; ++l) m.lines[static_cast<size_t>(l)].blank_range(s, w);

  if (s - h_off >= 0 && s - h_off <= 79 && count >= v_off)
    scroll_screen(start - v_off + 4, s - h_off, num_rows - tree_panel_rows - 1, next - h_off - 1, -n, key::up);
  for (int i = v_off + page_size + n; i < count && i < v_off + page_size; ++i)
    tree_line_scroll(i, s - h_off, next - h_off);
}
