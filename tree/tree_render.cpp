/*
 * Rebuilds the tree's text grid from the directory records, writes a tree to a file, and adds or
 * removes disk columns. rebuild_tree takes the lock; rebuild_tree_locked draws into a separate
 * work grid, joins the connectors and then writes that grid out, swaps it in for m.lines or copies
 * one disk's column over. Rebuilding the current disk alone relies on the widths, start columns
 * and disk_width_change that update_disk_maxwidth leaves behind. Inserting and deleting a disk
 * change the records but not m.lines, so the grid shows them only after a rebuild.
 */
#include "tree/tree_render.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/message_boxes.h"
#include "platform/beep.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/tree_builder.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"

namespace {

// Draws disk d into the work grid at column c; answers its rendered width.
int render_disk(TreeModel& m, TreeBuildGrid& work, int d, int c, bool stats_into_work) {
  TreeDisk& disk = m.disk(d);
  // Cleared per disk, because its value after the drawing is taken as this disk's width.
  work.build_column_used = 0;
  if (disk.entries.empty()) return 21;
  TreeDirEntry& root = disk.entries[0];
  bool host = is_host_disk_root(root.path);
  if (host) {
    // The host disk carries its display text alone, as the builder draws it,
    // so that the roots line keeps one token per column.
    std::string t = root.path;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    work.line(0).put_text(c, t);
  } else {
    std::string t = root.path;
    if (t.empty() || t.back() != '\\') t += '\\';
    std::vector<TreeCell> cells = cells_from_text(t);
    cells.push_back(tree_cell::size_marker);
    cells.insert(cells.end(), 6, tree_cell::blank);
    work.line(0).put(c, cells.data(), static_cast<int>(cells.size()));
    stats_percent_proc(d, stats_into_work ? &work.line(0) : nullptr);
  }
  int count = disk.entry_count();
  for (int i = 1; i < count; ++i) {
    TreeDirEntry& e = disk.entries[static_cast<size_t>(i)];
    // A name_column of 4 gives level 1: the outline is drawn from offset 2 and the column written
    // back below is 4 again.
    int level = e.name_column / 2 - 1;
    bool more = i + 1 < count && disk.entries[static_cast<size_t>(i + 1)].name_column == e.name_column;
    std::vector<TreeCell> text = name_cells(e.name);
    int name_part = static_cast<int>(text.size());
    // Room for the size field, as long as the marker and six blanks after a root; name_part leaves
    // it out of the name.
    text.insert(text.end(), 7, tree_cell::blank);
    outline(work, 2 * level, i, c, more, text, name_part, e.mark);
    e.name_column = 2 * (level + 1);
  }
  return std::max(work.build_column_used, 21);
}

// An entry drawn as a last child whose later sibling comes after its own
// subtree gets its tee and the bar down to that sibling.
void fix_connectors(TreeBuildGrid& work, int line_count, int columns) {
  for (int l = line_count - 1; l >= 1; --l) {
    TreeLine& below = work.line(l);
    TreeLine& above = work.line(l - 1);
    for (int c = 0; c < columns; ++c) {
      TreeCell x = below.at(c), y = above.at(c);
      if (x == tree_cell::bar && y == tree_cell::last) {
        above.put(c, tree_cell::tee);
      } else if ((x == tree_cell::last || x == tree_cell::tee || x == tree_cell::bar) && y == tree_cell::blank) {
        above.put(c, tree_cell::bar);
      }
    }
  }
}

int write_tree_text(TreeModel& m, TreeFileWriter& out, const std::vector<TreeLine>& lines, int cut, int width,
                    int printer) {
  if (printer && !out.write(format_special_land1.get() + format_special_char1.get())) return -1;
  std::string header;
  VxSetHeaderLine(header, m.tree_line_count, width);
  if (!out.write(header)) return -1;
  for (int l = 0; l < m.tree_line_count; ++l) {
    // A copy, since laying the sizes and cutting the length must not touch the grid; a line the
    // grid lacks starts empty.
    TreeLine line = l < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(l)] : TreeLine(0);
    if (l > 0) m.lay_size_texts(line, l);
    line.set_length(cut);
    if (!out.write(line.text() + "\n")) {
      tree_console_write(2, "Error writing file: ");
      return -1;
    }
  }
  if (printer && !out.write(format_special_clear1.get())) return -1;
  if (out.commit() != 0) {
    tree_console_write(2, "Error writing file: ");
    return -1;
  }
  return 0;
}

int rebuild_tree_locked(const std::string& file, int kind, int printer) {
  TreeModel& m = tree_model();
  bool with_file = !file.empty();
  TreeFileWriter out;
  if (with_file && !out.open(file)) {
    Say_time_confirm_cleanup("Can't open output file: " + file, 3, 2);
    return -1;
  }
  // The current disk alone is re-rendered in memory and then written as
  // the grid holds it, so no other column is drawn over.
  if (with_file && kind == rebuild_current_disk) {
    rebuild_tree_locked("", rebuild_current_disk, 0);
    kind = rebuild_nothing;
  }

  // Entry i of each disk stands on line i, so the longest disk sets the height; 1 keeps the roots
  // line when there are no disks.
  int count = 1;
  for (int d = 0; d < m.tree_disk_count; ++d) count = std::max(count, m.disk(d).entry_count());
  m.tree_line_count = count;

  if (kind == rebuild_nothing) {
    if (!with_file) return 0;
    return write_tree_text(m, out, m.lines, m.end_column(), m.end_column() + 2, printer);
  }

  TreeBuildGrid work(count);
  for (int l = 0; l < count; ++l) work.line(l);
  if (kind == rebuild_current_disk) {
    // The grid follows the new line count.
    if (static_cast<int>(m.lines.size()) > count) m.lines.resize(static_cast<size_t>(count));
    while (static_cast<int>(m.lines.size()) < count) m.lines.emplace_back(m.end_column());
    m.grid_allocated = true;
  }

  int c = 0, total = 0;
  for (int d = 0; d < m.tree_disk_count; ++d) {
    if (kind == rebuild_all_disks || d == cur_disk) {
      // c is the place in the work grid, total the place in the whole tree. When only disk 2 is
      // drawn after widths 21 and 30, it goes to work column 0 but its start_column becomes 51.
      m.disk(d).start_column = kind == rebuild_all_disks ? c : total;
      int w = render_disk(m, work, d, c, kind == rebuild_all_disks);
      if (kind == rebuild_all_disks) m.disk(d).column_width = w;
      c += w;
      total += w;
    } else {
      total += m.disk(d).column_width;
    }
  }
  fix_connectors(work, count, c);

  if (with_file) return write_tree_text(m, out, work.lines, c, c + 2, printer);

  if (kind == rebuild_all_disks) {
    for (TreeLine& line : work.lines) {
      line.set_length(c);
      line.compact();
    }
    m.lines = std::move(work.lines);
    m.grid_allocated = true;
    if (tree_stat)
      for (int l = 1; l < count; ++l) m.lay_size_texts(m.lines[static_cast<size_t>(l)], l);
    m.tree_line_width = c + 2;
    m.disk(m.tree_disk_count).start_column = m.tree_line_width - 1;
    return 0;
  }

  // The current disk's column.
  TreeDisk& disk = m.disk(cur_disk);
  // The start columns have already moved, the text has not. If the width grew from 21 to 29 for
  // the first disk, change is 8, to is 29 and from is 21.
  int change = m.disk_width_change;
  if (change != 0 && cur_disk + 1 < m.tree_disk_count) {
    int to = m.disk(cur_disk + 1).start_column;
    int from = to - change;
    for (int l = 0; l < count; ++l) {
      TreeLine& line = m.lines[static_cast<size_t>(l)];
      // Each disk fills its lines from the top without gaps, so once a line has nothing past from,
      // the lines below hold no entry of a later disk either.
      if (line.length() <= from) break;
      VXStrOverLapCpy(line, to, from);
    }
  }
  bool last = cur_disk == m.tree_disk_count - 1;
  int w = last ? disk.column_width - 2 : disk.column_width;
  // Starts at 1: in this kind of rebuild the roots line is shifted but not redrawn.
  for (int l = 1; l < disk.entry_count(); ++l) {
    std::vector<TreeCell> cells = work.line(l).cells(0, w);
    m.lines[static_cast<size_t>(l)].put(disk.start_column, cells.data(), w);
  }
  // Wipes the lines this disk no longer reaches, for example 25 to 39 when it has 25 entries and
  // the tree 40 lines.
  for (int l = disk.entry_count(); l < count; ++l)
    m.lines[static_cast<size_t>(l)].blank_range(disk.start_column, disk.column_width);
  if (tree_stat)
    for (int l = 1; l < count; ++l) m.lay_size_texts(m.lines[static_cast<size_t>(l)], l);
  for (TreeLine& line : m.lines) line.compact();
  m.tree_line_width = m.end_column() + 2;
  return 0;
}

}  // namespace

int rebuild_tree(const std::string& file, int kind, int printer) {
  TRACE_FUNC();
  // Held over the whole rebuild, so that other holders of the lock don't meet start columns and
  // lines that disagree.
  TreeLock lock = lock_tree();
  try {
    return rebuild_tree_locked(file, kind, printer);
  } catch (const std::bad_alloc&) {
    maketree_malloc_error();
  }
}

void update_disk_maxwidth() {
  TRACE_FUNC();
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  if (cur_disk < 0 || cur_disk >= m.tree_disk_count) return;
  TreeDisk& disk = m.disk(cur_disk);
  int w = 21;
  // The 8 covers the seven-cell size field and one more column: a name of 12 at column 4 needs 24.
  for (const TreeDirEntry& e : disk.entries) w = std::max(w, e.name_column + e.name_length + 8);
  m.disk_width_change = w - disk.column_width;
  disk.column_width = w;
  if (m.disk_width_change != 0)
    for (int k = cur_disk + 1; k <= m.tree_disk_count; ++k)
      m.disk(k).start_column = m.disk(k - 1).start_column + m.disk(k - 1).column_width;
}

void VXStrOverLapCpy(TreeLine& line, int destination, int source) {
  TRACE_FUNC();
  int len = line.length();
  if (source >= len || destination == source || destination < 0 || source < 0) return;
  // Saved first because the two ranges can overlap. Moving from 21 to 29 in a line of 30 saves 9
  // cells, blanks 21 to 28 and leaves a length of 38.
  std::vector<TreeCell> moved = line.cells(source, len - source);
  if (destination > source) line.blank_range(source, destination - source);
  line.set_length(destination);
  line.put(destination, moved.data(), static_cast<int>(moved.size()));
  line.set_length(destination + len - source);
}

int insert_disk_tree(int command, char letter) {
  TRACE_FUNC();
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  if (m.tree_disk_count >= max_tree_disks) {
    platform::refusal_beep();
    return 0;
  }
  int b = command == insert_after_disk ? cur_disk + 1 : cur_disk.load();
  b = std::clamp(b, 0, m.tree_disk_count);
  // Goes from the top down so that no record is overwritten before it has moved. This also
  // overwrites the end record, which is set again once the count has grown.
  for (int k = m.tree_disk_count; k > b; --k) m.disk(k) = std::move(m.disk(k - 1));
  TreeDisk& disk = m.disk(b);
  disk = TreeDisk{};
  try {
    disk.entries.resize(1);
  } catch (const std::bad_alloc&) {
    maketree_calloc_error();
  }
  // Disks moved to the right keep their old start_column here; a rebuild of all disks lays them
  // out anew.
  disk.start_column = b == 0 ? 0 : m.disk(b - 1).start_column + m.disk(b - 1).column_width;
  disk.column_width = 21;
  ++m.tree_disk_count;
  m.tree_line_width += 21;
  m.disk(m.tree_disk_count).start_column = m.tree_line_width - 1;
  TreeDirEntry& root = disk.entries[0];
  root.name_column = 0;
  root.name_length = 3;
  root.mark = tree_cell::dash;
  root.name = std::string(1, letter) + ":";
  root.path = root.name + "\\";
  root.set_size_text(std::string(1, size_marker_char));
  return 0;
}

int delete_disk_tree() {
  TRACE_FUNC();
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  if (m.tree_disk_count <= 0 || cur_disk < 0 || cur_disk >= m.tree_disk_count) return 0;
  m.disk(cur_disk).entries.clear();
  int old_count = m.tree_disk_count;
  --m.tree_disk_count;
  for (int k = cur_disk; k < m.tree_disk_count; ++k) m.disk(k) = std::move(m.disk(k + 1));
  // Clears the slot that fell free and the old end record; the slot at the new count then becomes
  // the end record. cur_disk is not changed, so after the last column goes it equals the new
  // count.
  for (int k = m.tree_disk_count; k <= old_count; ++k) m.disk(k) = TreeDisk{};
  m.disk(m.tree_disk_count).start_column = m.tree_line_width - 1;
  return 0;
}
