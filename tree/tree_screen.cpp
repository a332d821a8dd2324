/*
 * Paints the tree screen from the model's line grid and keeps the scroll offsets in step with the
 * cursor. A line is coloured cell by cell under the tree lock and written to the screen after the
 * lock is released; the cursor bar is laid over it afterwards as attributes alone, so each redraw
 * of its line wipes it. tree_display puts header, roots line, visible lines and panel together,
 * while the toggles choose between that and a smaller redraw. All of them share h_off, v_off,
 * cur_disk, cur_dir and tree_panel_rows, and page_size must be set anew whenever tree_panel_rows
 * changes.
 */
#include "tree/tree_screen.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "core/clock_thread.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/window.h"
#include "core/window_colors.h"
#include "include/key_codes.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/beep.h"
#include "platform/cp437.h"
#include "platform/text_width.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/destination.h"
#include "tree/disk_stats.h"
#include "tree/tree_colors.h"
#include "tree/tree_commands.h"
#include "tree/tree_cursor.h"
#include "tree/tree_model.h"
#include "tree/tree_workers.h"

using platform::VioCell;
namespace sid = setting_id;

namespace {

// The attributes of one line's drawing, read once per line.
struct Palette {
  uint8_t tree;
  uint8_t name;
  uint8_t size_key;
  uint8_t stats;
  char32_t separator;
};

Palette palette() {
  return Palette{tree_attr_of(sid::tree_fore_color, sid::tree_back_color), tree_attr_of(sid::tree_name_fore_color, sid::tree_name_back_color),
                 tree_attr_of(sid::tree_stats_keyfore_color, sid::tree_stats_keyback_color),
                 tree_attr_of(sid::tree_stats_fore_color, sid::tree_stats_back_color),
                 platform::cp437_to_unicode(static_cast<uint8_t>(stat_separator.load() & 0xFF))};
}

bool is_line_character(TreeCell c) {
  return c == tree_cell::size_marker || c == tree_cell::down_tee || c == tree_cell::tee || c == tree_cell::bar ||
         c == tree_cell::blank || c == tree_cell::dash || c == tree_cell::last;
}

// Colours one cell from its kind and from what stood to its left, so a line's cells must come in
// order with the same st. For a tee, a dash, BIN, a size marker, 12 and a blank the colours are
// tree, tree, three times name, key, twice stats, tree. With collect set, the index where the size
// field begins is noted. Answers 1 past the end of the line, where callers stop.
int colour_cell(int index, int column, const TreeLine& line, bool collect, TreeLineState& st,
                std::vector<int>& size_columns, std::vector<VioCell>& cells, const Palette& p) {
  if (column >= line.length()) return 1;
  TreeCell ch = line.at(column);
  VioCell& out = cells[static_cast<size_t>(index)];
  out.ch = tree_cell_glyph(ch);
  if (!st.in_size && !is_line_character(ch)) {
    st.in_name = true;
    out.attr = p.name;
  } else if (ch == tree_cell::size_marker) {
    st.in_size = true;
    if (st.in_name && collect) size_columns.push_back(index);
    st.in_name = false;
    out.ch = p.separator;
    out.attr = p.size_key;
  } else if (st.in_size && ch != tree_cell::blank) {
    out.attr = p.stats;
  } else if (st.in_name && ch != tree_cell::blank) {
    // Reached by a line-drawing cell in the middle of a name, which keeps the name's colour.
    out.attr = p.name;
  } else {
    out.attr = p.tree;
    st.in_size = false;
    // The blank size field after a name while sizes are off.
    if (st.in_name && collect) size_columns.push_back(index);
    st.in_name = false;
  }
  return 0;
}

// A cell string cut at a wide character's half shows a blank there.
void mend_wide_edges(std::vector<VioCell>& cells, uint8_t attr) {
  if (cells.empty()) return;
  // A wide character takes two cells, itself and a WIDE_TAIL; a tail in front has lost its first
  // half, and a wide character at the back has lost its tail.
  if (cells.front().ch == platform::WIDE_TAIL) cells.front() = VioCell{U' ', attr};
  if (cells.size() >= 2 && cells.back().ch != platform::WIDE_TAIL &&
      platform::char_display_width(cells.back().ch) == 2)
    cells.back() = VioCell{U' ', attr};
}

// The last row for tree lines: 18 on a screen of 25 rows with a six-row panel, 24 with no panel.
int window_bottom() { return num_rows - tree_panel_rows - 1; }

// Screen row of grid line l (line 0 is the roots line on row 3).
int row_of(int l) { return l == 0 ? 3 : l - v_off + tree_window_top; }

// The tree window's rectangle: the whole width, or the open list window's
// text columns.
void window_area(int& top, int& left, int& bottom, int& right) {
  top = tree_window_top;
  bottom = window_bottom();
  left = 0;
  right = 79;
  WindowPaint w;
  // Narrows the area only if the window's paint data can be had. The right edge is inclusive: a
  // first column of 10 and a width of 40 give 10 to 49.
  if (is_list_window_type(mode) && current_window_paint(w)) {
    left = w.first_text_column;
    right = w.first_text_column + w.text_width - 1;
  }
}

void write_cells(const std::vector<VioCell>& cells, size_t from, size_t count, int row, int column) {
  if (count == 0 || from >= cells.size()) return;
  count = std::min(count, cells.size() - from);
  platform::VioWrtCellStr(std::span<const VioCell>(cells.data() + from, count), row, column);
}

void show_at(int row, int column, const std::string& text, int fore, int back) {
  display_string(make_string(row, column, text, fore, back));
}

// The visible lines: v_off .. while below the line count and the page.
template <typename F>
void for_visible_lines(F f) {
  int count;
  {
    // Only the count is read under the lock; f runs without it, since the drawing functions passed
    // in take the lock themselves.
    TreeLock lock = lock_tree();
    count = tree_model().tree_line_count;
  }
  for (int i = v_off; i < count && i < v_off + page_size; ++i) f(i);
}

}  // namespace

// ---------------------------------------------------------------- layout

int tree_stats_panel_rows() { return 6; }
int tree_trailer_rows() { return 0; }

// The 4 stands for rows 0 to 3, the header and the roots line: 25 rows with a panel of 6 leave 15
// lines.
void tree_set_page_size() { page_size = num_rows - tree_panel_rows - 4; }

// ---------------------------------------------------------------- lines

int tree_display_attr(int index, int column, const TreeLine& line, int collect, TreeLineState& state,
                      std::vector<int>& size_columns, std::vector<VioCell>& cells) {
  TRACE_FUNC();
  // Reads the palette again for each cell; the line functions below take it once and call
  // colour_cell themselves.
  return colour_cell(index, column, line, collect != 0, state, size_columns, cells, palette());
}

// Draws one grid line in one of three ways: top writes the roots line to row 3 whatever v_off is,
// sizes_only writes just the size fields, and otherwise the whole width is written. highlight_root
// counts only together with top.
void vxtree_line(int top, int line, int width, int sizes_only, int highlight_root) {
  TRACE_FUNC();
  const int row = top ? 3 : row_of(line);
  if (!top && (row < tree_window_top || row > window_bottom())) return;
  if (width <= 0) return;
  const Palette p = palette();
  // Filled with blanks beforehand, so that a line shorter than the screen also wipes what stood to
  // its right.
  std::vector<VioCell> cells(static_cast<size_t>(width), VioCell{U' ', p.tree});
  std::vector<int> sizes;
  {
    TreeLock lock = lock_tree();
    const TreeModel& m = tree_model();
    if (line >= 0 && line < static_cast<int>(m.lines.size())) {
      const TreeLine& l = m.lines[static_cast<size_t>(line)];
      // tree_line_width counts two columns more than the text. With a width of 100 and h_off 40,
      // at most 58 cells are drawn; a limit below 1 draws none.
      const int limit = std::min(width, m.tree_line_width - h_off - 2);
      TreeLineState st;
      for (int c = 0; c < limit; ++c)
        if (colour_cell(c, h_off + c, l, sizes_only != 0, st, sizes, cells, p)) break;
    }
  }
  mend_wide_edges(cells, p.tree);
  DisableMousePtr();
  if (top) {
    size_t w = cells.size();
    // While a question is up, columns 61 and beyond of this row are left alone, just as the header
    // then clears its row 2 only up to column 60.
    if (mode_on(mb::verify_question_active)) w = std::min<size_t>(w, 61);
    write_cells(cells, 0, w, 3, 0);
    // The write has just wiped the bar if it stood on a root, so it is put back here.
    if (highlight_root && cur_dir == 0) tree_current(1, cur_disk, 0, h_off, v_off);
  } else if (sizes_only) {
    // Seven cells hold the separator and six more, cut at the right edge. When sizes are off the
    // noted column is the blank after the name, so the same write erases the old figures.
    for (int s : sizes) write_cells(cells, static_cast<size_t>(s), static_cast<size_t>(std::min(width - s, 7)), row, s);
  } else {
    write_cells(cells, 0, cells.size(), row, 0);
  }
}

// Draws screen columns first to last of one line, which is what a sideways scroll has uncovered.
void tree_line_scroll(int line, int first, int last) {
  int length = 0, width = 0;
  {
    TreeLock lock = lock_tree();
    const TreeModel& m = tree_model();
    if (line >= 0 && line < static_cast<int>(m.lines.size())) length = m.lines[static_cast<size_t>(line)].length();
    width = m.tree_line_width;
  }
  std::string label;
  if (trace_flag || trace_thread_flag) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "tree_line_scroll   len=%d, tree_line_width=%d, h_off=%d", length, width,
                  h_off.load());
    label = buf;
  }
  TraceScope scope(label.empty() ? "tree_line_scroll" : label.c_str());
  const int row = row_of(line);
  if (row < 3 || row > window_bottom()) return;
  const int off = h_off;
  first = std::max(first, 0);
  // The range is cut to the screen, the tree width and the line's own end. With h_off 20 and a
  // line of 90 cells, a request for 60 to 79 draws 60 to 69, as 90 - 20 - 1 is 69.
  last = std::min({last, first + 79, width - off, first + screen_columns - 1, length - off - 1});
  if (last < first) return;
  const Palette p = palette();
  std::vector<VioCell> cells(static_cast<size_t>(last - first + 1), VioCell{U' ', p.tree});
  size_t produced = 0;
  {
    TreeLock lock = lock_tree();
    const TreeModel& m = tree_model();
    // Tested again because the lock was released after the length was read and the grid may have
    // changed since.
    if (line < 0 || line >= static_cast<int>(m.lines.size())) return;
    const TreeLine& l = m.lines[static_cast<size_t>(line)];
    // Looks left from the first cell for a size marker, stopping at a blank. Starting with an
    // empty state in the middle of the digits would paint them as a name.
    TreeLineState st;
    // Digits of a size field cut by the range keep their colour.
    for (int k = off + first; k >= 1; --k) {
      TreeCell c = l.at(k);
      if (c == tree_cell::blank) break;
      if (c == tree_cell::size_marker) {
        st.in_size = true;
        break;
      }
    }
    std::vector<int> unused;
    for (int c = first; c <= last; ++c, ++produced)
      if (colour_cell(c - first, off + c, l, false, st, unused, cells, p)) break;
  }
  // Drops the cells colour_cell did not fill, so nothing is written past the end of the line.
  cells.resize(produced);
  mend_wide_edges(cells, p.tree);
  DisableMousePtr();
  write_cells(cells, 0, cells.size(), row, first);
}

void redraw_tree_top_line(int highlight) {
  TRACE_FUNC();
  vxtree_line(1, 0, screen_columns, 0, highlight);
}

// ---------------------------------------------------------------- cursor bar, level mark, names

void tree_current(int on, int disk, int dir, int off, int voff) {
  // Lays the bar over a name (on 1) or gives the name its plain colour back (on 0). The offsets
  // are arguments, so a caller can address the bar where earlier offsets had placed it.
  TRACE_FUNC();
  if (display_mode != display_tree || is_file_list_type(mode)) return;
  int column, row, length;
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    if (disk < 0 || disk >= m.tree_disk_count || dir < 0 || dir >= m.disk(disk).entry_count()) return;
    const TreeDirEntry& e = m.entry(disk, dir);
    column = e.name_column + m.disk(disk).start_column - off;
    row = dir == 0 ? 3 : dir - voff + tree_window_top;
    length = e.name_length;
  }
  // Row 3 belongs to the roots, so a directory scrolled to just above the window must not mark it.
  if (row < 3 || row > window_bottom() || (dir > 0 && row < tree_window_top)) return;
  // A name starting at column -5 with length 12 is marked from column 0 over 7 cells; one starting
  // at 75 is cut to 5.
  if (column < 0) {
    length += column;
    column = 0;
  }
  length = std::min(length, 80 - column);
  if (length <= 0) return;
  uint8_t attr;
  if (!on) {
    attr = tree_attr_of(sid::tree_name_fore_color, sid::tree_name_back_color);
  } else if (mono_flag) {
    // In mono the bar is the name's two colours swapped, without the highlight colour.
    attr = tree_attr_of(sid::tree_name_back_color, sid::tree_name_fore_color);
  } else {
    attr = tree_attr_of(sid::tree_name_fore_color, sid::tree_hilite_color);
  }
  DisableMousePtrPos(row, column, row, column + length - 1);
  // Changes attributes only, so the text must already be on the screen.
  platform::VioWrtNAttr(attr, length, row, column);
}

void VXTreeWriteLevel(char mark) {
  TRACE_FUNC();
  // A root has no mark in front of its name.
  if (cur_dir <= 0) return;
  TreeCell cell = mark == '+' ? tree_cell::plus : tree_cell::dash;
  int column;
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    if (cur_disk < 0 || cur_disk >= m.tree_disk_count || cur_dir >= m.disk(cur_disk).entry_count()) return;
    TreeDirEntry& e = m.entry(cur_disk, cur_dir);
    // Record, grid and screen take the mark together: the record feeds the next rebuild, the grid
    // the next redraw of the line.
    e.mark = cell;
    // The mark stands one column to the left of the name.
    int grid = e.name_column + m.disk(cur_disk).start_column - 1;
    if (cur_dir < static_cast<int>(m.lines.size())) m.lines[static_cast<size_t>(cur_dir)].put(grid, cell);
    column = grid - h_off;
  }
  const int row = row_of(cur_dir);
  if (column < 0 || column > 79 || row < tree_window_top || row > window_bottom()) return;
  DisableMousePtrPos(row, column, row, column);
  platform::VioWrtNCell(VioCell{tree_cell_glyph(cell), tree_attr_of(setting_id::tree_fore_color, setting_id::tree_back_color)},
                        1, row, column);
}

void tree_dir_update() {
  TRACE_FUNC();
  if (cur_dir <= 0) return;
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    if (cur_disk < 0 || cur_disk >= m.tree_disk_count || cur_dir >= m.disk(cur_disk).entry_count() ||
        cur_dir >= static_cast<int>(m.lines.size()))
      return;
    const TreeDirEntry& e = m.entry(cur_disk, cur_dir);
    std::vector<TreeCell> name = name_cells(e.name);
    TreeLine& line = m.lines[static_cast<size_t>(cur_dir)];
    int at = m.disk(cur_disk).start_column + e.name_column;
    line.put(at, name.data(), static_cast<int>(name.size()));
    // Blanks the size field behind the new name, which also clears that much of a longer old name.
    for (int k = 0; k < 7; ++k) line.put(at + static_cast<int>(name.size()) + k, tree_cell::blank);
  }
  // The redraw takes its cells from the grid, so it follows the change there, and the bar it wipes
  // is laid again last.
  vxtree_line(0, cur_dir, screen_columns, 0, 0);
  tree_current(1, cur_disk, cur_dir, h_off, v_off);
}

// The screen column just past the cursor directory's name, or 0 if the cursor names no entry. A
// disk at 21, a name at 4 with length 8 and h_off 10 give 23.
int tree_name_end_column() {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  if (cur_disk < 0 || cur_disk >= m.tree_disk_count || cur_dir < 0 || cur_dir >= m.disk(cur_disk).entry_count())
    return 0;
  const TreeDirEntry& e = m.entry(cur_disk, cur_dir);
  return m.disk(cur_disk).start_column + e.name_column + e.name_length - h_off;
}

// ---------------------------------------------------------------- horizontal placement

void adjust_left_right(int extra, int draw, int skip) {
  TRACE_FUNC();
  // Scrolls by whole disk columns until the current disk fits, moving h_off and left_disk together
  // so that the screen's left edge stays on the start of a disk. With extra, only the cursor's
  // name start plus extra columns has to fit; without it, the whole disk column.
  if (skip) return;
  int top, left, bottom, right;
  window_area(top, left, bottom, right);
  auto start = [](int d) { return tree_model().disk(d).start_column; };
  set_screen_color(tree_colour(setting_id::tree_fore_color), tree_colour(setting_id::tree_back_color));

  int shift = 0;
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    const int n = m.tree_disk_count;
    if (cur_disk < 0 || cur_disk >= n || m.disk(cur_disk).entries.empty()) return;
    const int name_column = m.entry(cur_disk, cur_dir < m.disk(cur_disk).entry_count() ? cur_dir.load() : 0).name_column;
    auto right_edge = [&] {
      return extra ? name_column + start(cur_disk) - h_off + extra : start(cur_disk + 1) - h_off;
    };
    // With disks starting at 0, 30 and 60, the tree ending at 100 and the cursor on the third, the
    // right edge is 100; one step of 30 brings it to 70 and the loop ends.
    while (right_edge() > 80 && left_disk < n) {
      int w = start(left_disk + 1) - start(left_disk);
      if (w <= 0) break;
      if (draw) scroll_screen(top, left, bottom, right, w, key::left);
      h_off += w;
      ++left_disk;
      shift += w;
    }
  }
  if (shift && draw) {
    redraw_tree_top_line(0);
    // Only the uncovered strip is drawn: columns 50 to 79 after a shift of 30.
    for_visible_lines([&](int i) { tree_line_scroll(i, 80 - shift, 79); });
  }

  shift = 0;
  {
    TreeLock lock = lock_tree();
    // Runs second so that the left edge wins. A first disk 100 columns wide is pushed out of view
    // by the loop above, and this one brings its start back to column 0.
    while (start(cur_disk) - h_off < 0 && left_disk > 0) {
      int w = start(left_disk) - start(left_disk - 1);
      if (draw) scroll_screen(top, left, bottom, right, w, key::right);
      h_off -= w;
      --left_disk;
      shift += w;
    }
  }
  if (shift && draw) {
    redraw_tree_top_line(0);
    for_visible_lines([&](int i) { tree_line_scroll(i, 0, shift - 1); });
  }
}

// ---------------------------------------------------------------- header and panel

void display_tree_header_sizes() {
  TRACE_FUNC();
  if (display_mode != display_tree || !tree_header_shows_sizes()) return;
  put_screen(0, 0, 53, " " + platform::cp437_char_text(stat_separator & 0xFF), tree_colour(sid::tree_stats_keyfore_color),
             tree_colour(sid::tree_stats_keyback_color));
  put_screen(0, 0, 55, tree_percent ? "=[TOTAL]FREE(USED%) Space" : "=[TOTAL]USED/FREE Space  ",
             tree_colour(sid::tree_stats_keydef_color), tree_colour(sid::tree_back_color));
}

void tree_display_header() {
  TRACE_FUNC();
  // The header belongs to the tree display while no file function runs, unless header_sizes_forced
  // asks for it elsewhere.
  if (!((display_mode == display_tree && !mode_on(mb::file_function_running)) || mode_on(mb::header_sizes_forced)) ||
      !tree_header_shows_sizes())
    return;
  const int back = tree_colour(sid::tree_back_color);
  set_screen_color(tree_colour(sid::tree_fore_color), back);
  const int pd_fore = tree_colour(sid::tree_pulldown_fore_color), pd_back = tree_colour(sid::tree_pulldown_back_color);
  if (!pulldown_mode1_flag) {
    put_screen(0, 0, 0, pulldown_mode2_flag ? pulldown1.get() : pulldown2.get(), pd_fore, pd_back);
    put_screen(0, 1, 0, pulldown3.get(), pd_fore, pd_back);
    put_screen(0, 2, 0, pulldown4.get(), pd_fore, pd_back);
    return;
  }
  put_screen(0, 1, 0, pulldown0.get(), pd_fore, pd_back);
  clear_area_screen(2, 0, 2, mode_on(mb::verify_question_active) ? 60 : 79);
  std::string title;
  uint32_t mask, available;
  {
    // Copies what the header needs, so the lock is not held during the screen writes.
    TreeLock lock = lock_tree();
    const TreeModel& m = tree_model();
    title = m.tree_title;
    mask = m.tree_drive_mask;
    available = m.available_drive_map;
  }
  put_screen(0, 0, 0, title, tree_colour(sid::tree_title_color), back);
  put_screen(0, 0, 24, "Disks: ", tree_colour(sid::tree_availdisks_color), back);
  const int yes = tree_colour(sid::tree_availyes_color), no = tree_colour(sid::tree_availno_color);
  int column = 31;
  bool dash_last = false;
  // Bit 0 is drive A. With C and D in the tree and A and E merely available, the list reads A-CDE;
  // the dash for F to Z is drawn and then blanked again, as nothing follows it.
  for (int bit = 0; bit < 26; ++bit) {
    std::string letter(1, static_cast<char>('A' + bit));
    if (mask >> bit & 1u) {
      put_screen(0, 0, column++, letter, yes, back);
      dash_last = false;
    } else if (available >> bit & 1u) {
      put_screen(0, 0, column++, letter, no, back);
      dash_last = false;
    } else if (!dash_last) {
      // A run of absent drives shows as one dash.
      put_screen(0, 0, column++, "-", no, back);
      dash_last = true;
    }
  }
  if (dash_last) put_screen(0, 0, column - 1, " ", no, back);
  // Wipes the rest of a longer earlier list, up to the size legend that starts at column 53.
  if (column <= 52) clear_area_screen(0, column, 0, 52);
  display_tree_header_sizes();
}

void display_disk_stat_box(int draw_frame) {
  TRACE_FUNC();
  if (!((display_mode == display_tree && !mode_on(mb::file_function_running)) ||
        mode_on(mb::destination_choice_active)))
    return;
  const int r = num_rows - tree_panel_rows;
  // Without a panel r equals num_rows and nothing is drawn. On 25 rows with a panel of 6, r is 19
  // and the box ends exactly on row 24.
  if (r + 5 > num_rows - 1) return;
  const int box_fore = tree_colour(sid::tree_box_fore_color), box_back = tree_colour(sid::tree_box_back_color);
  // The frame overwrites the figures inside it, so a call with draw_frame is followed by
  // display_disk_stat_box_fill.
  if (draw_frame) {
    DisableMousePtr();
    platform::VioWrtNCell(VioCell{U' ', tree_attr_of(sid::tree_fore_color, sid::tree_back_color)}, 80, r, 0);
    const int ht = window_border_horizontal_t, hb = window_border_horizontal_b, v = window_border_vertical;
    window_border(r + 1, 0, r + 5, 79, box_fore, box_back, ht, hb, v, v, window_border_top_left,
                  window_border_top_right, window_border_bot_left, window_border_bot_right, 1);
    window_border(r + 1, 60, r + 5, 79, box_fore, box_back, ht, hb, v, v, window_border_top_left,
                  window_border_top_right, window_border_bot_left, window_border_bot_right, 0);
    struct Label {
      const char* text;
      int row, column;
    };
    static constexpr Label labels[] = {{" Used ", 2, 62}, {" Free ", 3, 62}, {"Total ", 4, 62}, {"INFO:", 4, 2},
                                       {"MEM:", 4, 49},   {"NET:", 3, 2},    {"SYSTEM:", 3, 30}, {"DIRS:", 4, 32}};
    const int text = tree_colour(sid::tree_box_text_color);
    for (const Label& l : labels) show_at(r + l.row, l.column, l.text, text, box_back);
    refresh_mini_string();
  }
  const int hilite = tree_colour(sid::tree_box_hilite_color);
  // The clock can stand on this same row; the hint then gives way to it.
  if (clock_row != r + 2) show_at(r + 2, 41, "<-- MOUSE BUTTONS", hilite, box_back);
  struct MouseLabel {
    TextSetting* text;
    int column, at_most;
  };
  // Each length ends a label before the next one starts: four cells from column 2 leave column 6
  // free before the label at 7.
  const MouseLabel mouse_labels[] = {{&mouse_key1_str, 2, 4},  {&mouse_key2_str, 7, 4},  {&mouse_key3_str, 12, 4},
                                     {&mouse_key4_str, 17, 4}, {&mouse_key5_str, 22, 3}, {&mouse_key6_str, 26, 4},
                                     {&mouse_key7_str, 31, 4}, {&mouse_key8_str, 36, 3}};
  for (const MouseLabel& l : mouse_labels)
    show_at(r + 2, l.column, platform::cut_to_width(l.text->get(), l.at_most), hilite, box_back);
}

// ---------------------------------------------------------------- whole screen

void tree_display(int highlight, int with_header, int with_panel, int window_type) {
  TRACE_FUNC();
  const int16_t saved = mode;
  // The functions called below look at the global mode, so it holds window_type for the time of
  // the drawing. An early return added here would have to restore it.
  mode = static_cast<int16_t>(window_type);
  DisableMousePtr();
  reset_screen_color(0, window_type);
  if (with_header) {
    if (mode != tree_edit_mode) tree_display_header();
    redraw_tree_top_line(highlight);
  }
  int count;
  {
    TreeLock lock = lock_tree();
    count = tree_model().tree_line_count;
  }
  int i = v_off;
  for (; i < count && i < v_off + page_size; ++i) {
    vxtree_line(0, i, screen_columns, 0, 0);
    if (i == cur_dir && highlight) tree_current(1, cur_disk, cur_dir, h_off, v_off);
  }
  const VioCell blank{U' ', tree_attr_of(setting_id::tree_fore_color, setting_id::tree_back_color)};
  // Goes on with i where the lines ended and blanks the rest of the page, so a tree that became
  // shorter leaves no old rows behind.
  for (; i < v_off + page_size; ++i) {
    int row = row_of(i);
    if (row >= tree_window_top && row <= window_bottom()) platform::VioWrtNCell(blank, 80, row, 0);
  }
  if (tree_box && with_panel) {
    display_disk_stat_box(1);
    display_disk_stat_box_fill(1);
  } else if (num_rows - tree_panel_rows < num_rows) {
    platform::VioWrtNCell(blank, 80, num_rows - tree_panel_rows, 0);
  }
  mode_clear(mb::screen_lent);
  mode = saved;
}

// Redraws the figures without touching the names. The roots line is written whole, and with it a
// bar on a root is lost, so the bar is laid again at the end.
void tree_display_stats_only() {
  TRACE_FUNC();
  display_disk_stat_box_fill(1);
  redraw_tree_top_line(0);
  for_visible_lines([](int i) { vxtree_line(0, i, screen_columns, 1, 0); });
  tree_current(1, cur_disk, cur_dir, h_off, v_off);
}

std::string tree_entry_path_text;

int vxtree_display_screen() {
  TRACE_FUNC();
  tree_entry_path_text = current_path.get();
  set_tree_directory();
  save_list_before();
  // Must come before the drawing: tree_current does nothing unless display_mode is display_tree,
  // and the mode is handed to tree_display and the hook.
  if (mode == external_mode) {
    mode = tree_mode;
    display_mode = display_tree;
  }
  tree_cmd_stats();
  if (lan_check_flag && mode_on(mb::main_view_hidden) && tree_has_lan_disk()) tree_checklan_thread();
  mode_clear(mb::tree_loading);
  message_row = 2;
  message_column = 0;
  // Stays 0 while the screen is being built and goes back to 1 when it is complete.
  clock_display = 0;
  counter_on = 0;
  mode_clear(mb::please_wait_box_up);
  VXClearClock();
  mode_clear(mb::main_view_hidden);

  // tree_display takes its number of lines from page_size, so this comes first.
  tree_set_page_size();
  set_screen_color(tree_colour(setting_id::tree_fore_color), tree_colour(setting_id::tree_back_color));
  // The start-up frame ends here: a framed screen holds the blanker back.
  clear_screen(1);
  tree_display(1, 1, 1, mode);

  set_vxtree_display(0, 0, 0, 0, 0, 0, 0);
  update_vx_tree_clock_colors_hook(99, 99);
  clock_display = 1;
  VXClearClock();
  mode_clear(mb::mouse_pointer_suppressed);
  return vx_edit_hook(mode, current_window, 1, no_statement);
}

// ---------------------------------------------------------------- toggles

namespace {

// Re-lays the window for the current tree_box; true when the whole screen
// must be drawn again.
bool relayout_panel() {
  // The caller sets tree_box beforehand; here the rows, the page size and the clock follow it.
  if (tree_box) {
    tree_panel_rows = tree_stats_panel_rows();
    const int last_row = num_rows - 7;
    const int cursor_row = cur_dir - v_off + tree_window_top;
    bool moved = false;
    // The panel would cover the cursor line, so the tree scrolls just far enough: on 25 rows
    // last_row is 18, and a cursor on row 22 adds 4 to v_off. A root stays on its fixed row and
    // needs no scroll.
    if (cur_dir > 0 && cursor_row > last_row) {
      v_off += cursor_row - last_row;
      moved = true;
    }
    tree_set_page_size();
    if (clock_row >= num_rows - tree_panel_rows) clock_display = 1;
    return moved;
  }
  const bool clock_in_panel = clock_row >= num_rows - tree_stats_panel_rows();
  tree_panel_rows = tree_trailer_rows();
  tree_set_page_size();
  if (clock_in_panel) clock_display = 0;
  // The rows given up by the panel now belong to the tree, which takes a full redraw.
  return true;
}

// The toggles work on the tree screen and the destination chooser only.
bool refused_outside_the_tree(int window_type) {
  if (window_type == tree_mode || window_type == tree_edit_mode) return false;
  platform::refusal_beep();
  return true;
}

}  // namespace

// Adjusts the layout to tree_box without drawing, so the screen changes only with the next
// display.
int tree_box_proc() {
  TRACE_FUNC();
  relayout_panel();
  return 0;
}

int tree_function_box(int, StatementRef, int, int window_type) {
  TRACE_FUNC();
  if (refused_outside_the_tree(window_type)) return LOOP_CONTINUE;
  tree_box = tree_box ? 0 : 1;
  if (relayout_panel()) {
    tree_display(1, 1, 1, mode);
  } else {
    // The offsets did not change, so the tree lines above are still right and drawing the panel is
    // enough.
    display_disk_stat_box(1);
    display_disk_stat_box_fill(1);
  }
  return LOOP_CONTINUE;
}

int tree_function_stat(int, StatementRef, int, int window_type) {
  TRACE_FUNC();
  if (refused_outside_the_tree(window_type)) return LOOP_CONTINUE;
  // Switched first, because the message chosen below depends on the new value.
  tree_stat = tree_stat ? 0 : 1;
  std::unique_ptr<AreaBlock> area;
  say_middle(area,
             tree_stat ? "FOLDRIX statistics being calculated.  Please wait... "
                       : "FOLDRIX statistics being removed.  Please wait... ",
             3, 0);
  VXSleep(125);
  tree_cmd_stats();
  say_middle(area, "", 4, 2);
  tree_display_stats_only();
  return LOOP_CONTINUE;
}
