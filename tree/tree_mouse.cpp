/*
 * Turns a click on the tree into a cursor move, a stored jump target or a key. VXSetTreePos first
 * sorts out the two edge columns, then finds the disk under the click and either walks the cursor
 * there with tree_move or just stores jump_cur_disk and jump_cur_dir. Moves are relative, so they
 * count from the shared cur_disk and cur_dir, with h_off and v_off turning screen places into grid
 * places. Entering the directory is left for later: only tree_dir_change_pending is set.
 */
#include "tree/tree_mouse.h"

#include <algorithm>

#include "core/interpreter.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "include/key_codes.h"
#include "include/window_types.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/tree_cursor.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

namespace {

constexpr int roots_row = 3;
// Up by this many lines always ends on the root.
constexpr int to_the_root = 32000;
constexpr int last_screen_column = 79;

// The grid line shown on a row of the tree window.
int line_under(int row) { return v_off + row - tree_window_top; }

// The disk whose column holds screen column `column`, or -1.
int disk_at(int column) {
  // The record after the last disk is read too, as its start_column closes the last range. With
  // start columns 0, 21 and 50 and h_off 21, screen column 5 fails for disk 0 (-21 to 0) and
  // matches disk 1 (0 to 29).
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  for (int d = 0; d < m.tree_disk_count; ++d) {
    const int first = m.disk(d).start_column - h_off;
    const int next = m.disk(d + 1).start_column - h_off;
    if (first <= column && column < next) return d;
  }
  return -1;
}

void move_to_line(int row) {
  if (row == roots_row) {
    tree_move(1, 0, key::up, to_the_root, 0);
    return;
  }
  const int delta = line_under(row) - cur_dir;
  if (delta > 0) tree_move(1, 0, key::down, delta, 0);
  if (delta < 0) tree_move(1, 0, key::up, -delta, 0);
}

}  // namespace

void tree_mouse_column_step(int column) {
  TRACE_FUNC();
  DisableMousePtr();
  tree_move(1, 1, column == 0 ? key::left : key::right, 1, 0);
  update_current_disk_info(1);
  EnableMousePtr();
  if (mode == tree_mode) tree_dir_change_pending = 1;
}

void tree_mouse_move_to_row(int disk, int row) {
  TRACE_FUNC();
  DisableMousePtr();
  tree_current(0, cur_disk, cur_dir, h_off, v_off);
  const int across = disk - cur_disk;
  if (across > 0) tree_move(1, 0, key::right, across, 0);
  if (across < 0) tree_move(1, 0, key::left, -across, 0);
  // Comes after the disk step, since it measures from cur_dir as that step left it.
  move_to_line(row);
  tree_current(1, cur_disk, cur_dir, h_off, v_off);
  update_current_disk_info(1);
  EnableMousePtr();
}

int VXSetTreePos(int row, int column, int move_flag) {
  TRACE_FUNC();
  if (is_tree_type(mode) && (column == 0 || column == last_screen_column)) {
    tree_mouse_column_step(column);
    return 1;
  }
  const int disk = disk_at(column);
  if (disk < 0) return 1;
  if (move_flag) {
    const int from_disk = cur_disk;
    const int from_dir = cur_dir;
    tree_mouse_move_to_row(disk, row);
    // The cursor now names another directory than the current one: the
    // next command that needs the directory enters it first.
    if (mode == tree_mode && (cur_disk != from_disk || cur_dir != from_dir)) tree_dir_change_pending = 1;
  } else {
    DisableMousePtr();
    jump_cur_disk = disk;
    jump_cur_dir = std::max(line_under(row), 0);
    EnableMousePtr();
  }
  return 0;
}

int tree_mouse_expand_key() {
  TRACE_FUNC();
  const int disk = cur_disk;
  const int dir = cur_dir;
  bool collapsed = false;
  bool only_root = false;
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    if (disk >= 0 && disk < m.tree_disk_count) {
      only_root = m.disk(disk).entry_count() <= 1;
      if (dir >= 0 && dir < m.disk(disk).entry_count()) collapsed = m.entry(disk, dir).mark == tree_cell::plus;
    }
  }
  if (collapsed || (dir == 0 && only_root)) return key::c_ins;
  if (dir == 0) say_flash_popup("Pruning (non-destructive) ROOT DISC TREE!", 1000);
  return key::c_del;
}
