// List window geometry, cursor and refresh: the list window over the tree
// and its loop, the page of a window, the cursor moves with their partial
// scrolls, the scroll bar, the location line, the drawing of a fresh list,
// and the re-reading of a list with its decision how the window goes on.
#include "filelist/list_window.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/clock_thread.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/item_paths.h"
#include "filelist/list_rows.h"
#include "filelist/marks.h"
#include "filelist/view_box.h"
#include "include/key_codes.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/cp437.h"
#include "platform/text_width.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/tree_cursor.h"
#include "tree/tree_screen.h"

std::atomic<int16_t> view_box_relayout_pending{0};
std::atomic<int16_t> empty_list_window_seen{0};
// Read and written by code that places list popups; the routines here leave it alone.
std::atomic<int16_t> last_popup_left{0};

namespace {

constexpr int screen_width = 80;
constexpr int refresh_pause_ms = 125;
constexpr int filespec_in_title = 20;
constexpr int list_window_width_pc = 44;
constexpr int list_window_width_host = 45;
constexpr int tree_list_code = 206;

// Any result but LOOP_REFRESH and LOOP_RELAYOUT ends the loop of get_tree_files_req, so with this
// default a list window is set up once and left again.
void no_window_selection(WindowRecord*, int, int, int& result) { result = LOOP_QUIT; }

// The list window's header texts and trailer live as long as the window.
WindowHeader list_window_header;
std::string list_window_trailer;

bool full_screen(int view_type) { return view_type == pc_mode || view_type == mf_mode; }

// Both columns belong to the text, hence the + 1: columns 5 to 40 give 36. A record whose last
// column lies before its first gives 0 instead of a negative width.
int window_text_width(const WindowRecord* w) { return std::max(0, w->last_text_column - w->first_text_column + 1); }

// The screen row of the window's first data row (row 3 on the full screen).
int first_row_of(const WindowRecord* w, int view_type) { return full_screen(view_type) ? 3 : w->first_data_row; }

// The lowest bottom row the screen allows the current window.
int deepest_bottom(const WindowRecord* w, int view_type) {
  const bool tree_shown = display_mode.load() == display_tree;
  // With the view box open under the tree, the window must end above it. On 25 rows with 5 number
  // lines the bottom is 25 - 5 - 3 = 17. Other window types fall through to the plain limit below.
  if (show_file_contents_flag.load() && tree_shown &&
      (view_type == window_pc_mode || is_todo_popup_type(view_type))) {
    return num_rows.load() - show_file_number_lines.load() - 3;
  }
  static_cast<void>(w);
  // Row numbers start at 0, hence the - 1. A full-screen list on 25 rows with 2 trailer lines ends
  // on row 22, which together with first row 3 gives a page of 20 rows.
  return num_rows.load() - (tree_shown ? tree_panel_rows.load() : trailer_line_count.load()) - 1;
}

// An absent and an empty trailer count the same. The rows reserved here enter both page_size_of
// and most_rows, so the two agree on the height of the window.
int border_rows_below(const WindowRecord* w) { return w->trailer && !w->trailer->empty() ? 2 : 0; }

// The rows a window of its top would have down to the deepest bottom.
int most_rows(const WindowRecord* w, int view_type) {
  // This must stay the same sum as in page_size_of: test_border_proc compares it with rows_shown
  // to learn whether the window already has its full height. Bottom 20, top 4, two header lines,
  // two rows above and no trailer give 20 - 2 - 0 - 4 - 2 = 12.
  const int above = w->has(win_one_row_less) ? 1 : 2;
  return deepest_bottom(w, view_type) - above - border_rows_below(w) - w->top - w->header_lines;
}

// Draws the items first..last of the page on their rows.
void draw_page_part(WindowRecord* w, int view_type, int first_index_in_page, int count) {
  if (count <= 0) return;
  const int row = first_row_of(w, view_type) + first_index_in_page;
  // Items follow from first_shown, so a caller that scrolls has to update first_shown before
  // drawing. With first_shown 40 and first row 3, index 8 and count 2 draw items 48 and 49 on rows
  // 11 and 12. The last item is held to the end of the list when the page is longer than what
  // remains.
  const int item = w->first_shown + first_index_in_page;
  show_rows(row, item, row + count - 1, std::min(item + count - 1, w->item_count - 1), view_type);
}

void draw_whole_page(WindowRecord* w, int view_type) { draw_page_part(w, view_type, 0, w->rows_shown); }

// The title of a list window: its kind, directory and filespec.
std::string list_window_title(const std::string& path, const WindowRecord* w) {
  auto spec = [](const std::string& s) { return platform::cut_to_width(s, filespec_in_title); };
  std::string title;
  if (mode_on(mb::host_mode)) {
    title = message_format("  %s [%s]", {platform::cut_to_width(main_frame_name.get(), 4), spec(host_filespec)});
  } else if (mode_on(mb::tag_list_mode)) {
    title = message_format("  TAGGED FILESPEC: [%s]", {spec(tag_filespec)});
  } else if (mode_on(mb::dynamic_backup_list_mode)) {
    title = message_format("  BACKUP FILESPEC: [%s]", {spec(backup_filespec)});
  } else if (mode_on(mb::permanent_backup_list_mode)) {
    title = message_format("  PERM BACKUP FILESPEC: [%s]", {spec(backup_filespec)});
  } else if (mode_on(mb::show_all_list_mode)) {
    title = message_format("  SHOWALL FILESPEC: [%s]", {spec(show_all_filespec)});
  } else {
    std::string dir = path;
    if (mode_on(mb::missing_dir_mode)) {
      // In this mode the title takes the last part of the current path instead of the path handed
      // in: C:\A\B shows as B. A path without a backslash, or one ending in it such as C:\, is
      // shown whole.
      const std::string missing = current_path.get();
      const size_t slash = missing.find_last_of('\\');
      dir = slash == std::string::npos || slash + 1 == missing.size() ? missing : missing.substr(slash + 1);
    }
    title = message_format("  DIR: %s [%s]", {dir, spec(pc_filespec)});
  }
  title += "   ";
  const int room = std::max(0, w->text_width - 4);
  std::string trimmed = title;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  // The width is tested with the three trailing blanks included, and trimmed tells whether real
  // text was lost. With room 40, a text of 38 columns plus blanks is cut to 40 and loses just a
  // blank, while a text of 45 columns loses its bracket and needs a new one.
  if (platform::display_width(title) >= room) {
    std::string cut = platform::cut_to_width(title, room);
    if (platform::display_width(trimmed) > room && !cut.empty()) {
      // The cut fell inside the text: the bracket stays visible.
      const size_t last = platform::prev_char_offset(cut, cut.size());
      cut = cut.substr(0, last) + "]";
    }
    title = cut;
  }
  return title;
}

// The thumb row of the scroll bar.
int thumb_row(int first, int last, int rows, int count, int item) {
  // The arrows occupy first and last, so the thumb moves between first + 1 and last - 1. For rows
  // 5 to 14 and 101 items, item 50 gives 6 + floor(8 * 0.5 + 0.5) = 10. A list of one item counts
  // as being at its end, which also avoids dividing by zero.
  const double fraction = count > 1 ? static_cast<double>(item) / (count - 1) : 1.0;
  int thumb = first + 1 + static_cast<int>(std::floor((rows - 2) * fraction + 0.5));
  // At fraction 1.0 the sum lands on the lower arrow (row 14 in the same example) and is pulled
  // back to 13.
  if (thumb > last - 1) thumb = last - 1;
  // The two end positions are kept for the first and the last item, so that the bar shows whether
  // more follows. Item 1 of 101 would round to row 6 and is moved to 7. This needs at least four
  // rows; with three the thumb would be pushed onto an arrow.
  if (thumb == first + 1 && item != 0) thumb = first + 2;
  if (thumb == last - 1 && item != count - 1) thumb = last - 2;
  return thumb;
}

// The page of window w shown as view type t.
void page_size_of(WindowRecord* w, int t) {
  // border_layout holds the rows taken above the data in [0] and below it in [1];
  // set_win_position_proc uses [1] again when it shrinks the window. The bottom set here is the
  // deepest one possible, whatever the number of items.
  w->border_layout[0] = 2;
  w->border_layout[1] = 0;
  w->bottom = static_cast<int16_t>(deepest_bottom(w, t));
  if (is_window_type(t)) {
    w->border_layout[1] = static_cast<int16_t>(border_rows_below(w));
    w->first_data_row = static_cast<int16_t>(w->top + w->top_margin + w->header_lines);
    // One row fewer lies above the data with this flag, so the first data row moves up by one and
    // the page gains a row.
    if (w->has(win_one_row_less)) {
      w->border_layout[0] = 1;
      w->first_data_row = static_cast<int16_t>(w->first_data_row - 1);
    }
    w->rows_shown = static_cast<int16_t>(
        std::max(0, w->bottom - w->border_layout[0] - w->border_layout[1] - w->top - w->header_lines));
  } else {
    w->first_data_row = 3;
    // The full-screen page runs from row 3 to the bottom inclusive: bottom 22 gives 20 rows.
    w->rows_shown = static_cast<int16_t>(std::max(0, w->bottom - 3 + 1));
  }
}

}  // namespace

void (*window_selection_hook)(WindowRecord* w, int window_type, int loop_flag, int& result) = no_window_selection;

int get_tree_files_req(int top, int left, const std::string& path, int view_type) {
  TRACE_FUNC();
  // The name and index saved by the caller's list are kept here, because the window overwrites
  // them when it saves its own position, as do_refresh does.
  const std::string saved_name = saved_element_name;
  const int32_t saved_index = saved_list_index;
  const int rows_at_start = num_rows.load();
  const int area_bottom = num_rows.load() - tree_panel_rows.load() - 1;
  // The saved width is that of the wider host window, left + 45, so it covers either kind, and it
  // is held to the last screen column.
  std::unique_ptr<AreaBlock> area = VXSaveScreenArea(top, left, area_bottom, std::min(left + 45, screen_width - 1));
  const int16_t contents_shown = show_file_contents_flag.load();
  int result = LOOP_REFRESH;
  while (result == LOOP_REFRESH || result == LOOP_RELAYOUT) {
    // Each round builds the window record anew from file_list. That is how a refresh with another
    // number of items gets a window of another height.
    set_window_list_proc(top, left, path, view_type);
    window_selection_hook(current_window, view_type, 1, result);
    // A relayout draws the new window over the old one, so restoring the tree in between would
    // just flicker. After a change of the row count the saved area no longer fits the screen. The
    // continue still tests the loop condition, so a final result ends the loop here too.
    if (num_rows.load() != rows_at_start || result == LOOP_RELAYOUT) continue;
    // The saved area is valid if the view box was closed at the start and still is. If it was open
    // or has changed, what lies under the window is different now and a redraw is requested
    // instead.
    if (mode_on(mb::host_mode) || (show_file_contents_flag.load() == contents_shown && !contents_shown)) {
      VXRestoreScreenArea(area.get());
    } else {
      mode_set(mb::view_redraw_request);
    }
  }
  area.reset();
  if (result == LOOP_TOGGLE_VIEW || result == LOOP_TO_HOST_LIST || result == LOOP_TO_HOST_LIST_2) save_list_position();
  // After a view toggle the position just saved stays in force for the next view; with other
  // results the caller's values come back.
  if (result != LOOP_TOGGLE_VIEW) {
    saved_element_name = saved_name;
    saved_list_index = saved_index;
  }
  if (!mode_on(mb::host_mode) && !multi_directory_list()) reset_disk_values(view_type, 1);
  return result;
}

void set_window_list_proc(int top, int left, const std::string& path, int view_type) {
  TRACE_FUNC();
  WindowRecord* w = current_window;
  if (!w) return;
  // do_refresh leaves file_no at -1 before loading, which becomes item 0 here. The value is read
  // before set_win_defaults and stored again after it, so the set-up cannot lose the cursor item.
  const int32_t current = std::max(0, file_no.load());
  const int right = left + (mode_on(mb::host_mode) ? list_window_width_host : list_window_width_pc);
  list_window_trailer.clear();
  // The bottom is passed as top for now; page_size_of sets the real one. The record receives
  // pointers to the header and trailer objects of this file, so filling list_window_trailer
  // afterwards still reaches the window.
  set_win_defaults(w, left, top, right, top, &list_window_header, &list_window_trailer, list_round_counter.load() % 3);
  if (files_list_trailer.is_empty()) {
    // Without a trailer pointer border_rows_below reserves no rows, and the page gains them.
    w->trailer = nullptr;
  } else {
    list_window_trailer = files_list_trailer.get();
  }
  file_no = current;
  w->saved_item = current;
  w->set(win_redraw_header);
  w->set(win_redraw_rows);
  w->set(win_list_items);
  w->clear(win_find_by_text);
  w->item_count = static_cast<int32_t>(file_list.size());
  list_window_header.texts = {list_window_title(path, w),
                              message_format("  NUMBER FILES: %d", {static_cast<int>(w->item_count)}),
                              "     FILELIST: ", "      MARKED FILES:"};
  // The header lines must be set before page_size_of, which subtracts them from the page.
  w->header_lines = 2;
  w->first_shown = 0;
  w->last_shown = 0;
  w->cursor_row = 0;
  page_size_of(w, view_type);
  set_dir_marked_proc();
}

void set_win_pagesize_proc() {
  TRACE_FUNC();
  if (current_window) page_size_of(current_window, mode.load());
}

void set_win_position_proc() {
  TRACE_FUNC();
  WindowRecord* w = current_window;
  if (!w) return;
  const int rows = std::max<int>(w->rows_shown, 1);
  if (w->last_shown == 0) w->last_shown = rows - 1;
  // The page moves down by as much as the cursor moves up, so the item under the cursor stays the
  // same. With 12 rows, first item 10 and cursor row 14 become first item 13 and cursor row 11,
  // item 24 both times.
  if (w->cursor_row > rows - 1) {
    w->first_shown += w->cursor_row - (rows - 1);
    w->cursor_row = static_cast<int16_t>(rows - 1);
  }
  w->last_shown = w->first_shown + rows - 1;
  // A short list shrinks its window; full-screen lists keep their height. Five items from data row
  // 8 with two trailer rows put the bottom on 8 + 5 + 2 = 15.
  if (is_window_type(mode.load()) && w->item_count < w->rows_shown) {
    w->rows_shown = static_cast<int16_t>(std::max(0, w->item_count));
    w->bottom = static_cast<int16_t>(w->first_data_row + w->rows_shown + w->border_layout[1]);
    w->last_shown = w->first_shown + std::max(0, w->rows_shown - 1);
  }
}

void vx_find_move_proc(WindowRecord* w, int item) {
  TRACE_FUNC();
  if (!w) return;
  // A page counts as at least one row, which keeps the sums below valid for a window too low to
  // show any. An item out of range goes to the nearest end, and an empty list uses 0.
  const int rows = std::max<int>(w->rows_shown, 1);
  const int count = w->item_count;
  int i = std::max(0, item);
  if (count > 0) i = std::min(i, count - 1);
  else i = 0;
  file_no = i;
  // An item of the first page shows that page, one near the end shows the last page, and others
  // stand near the middle. With 10 rows and 100 items, item 97 gives first item 90 and cursor row
  // 7; item 50 gives first item 46 and cursor row 4, as (1 - 10) / 2 truncates to -4. In each case
  // first_shown + cursor_row is the item.
  if (i < rows) {
    w->first_shown = 0;
    w->cursor_row = static_cast<int16_t>(i);
  } else if (i + (rows - 1) / 2 > count - 1) {
    w->first_shown = count - rows;
    w->cursor_row = static_cast<int16_t>(rows + i - count);
  } else {
    w->first_shown = i + (1 - rows) / 2;
    w->cursor_row = static_cast<int16_t>(i - w->first_shown);
  }
  w->last_shown = 0;
  set_win_position_proc();
}

void function_down(int delta, int view_type) {
  TRACE_FUNC();
  WindowRecord* w = current_window;
  if (!w || w->item_count <= 0) return;
  const int from = file_no.load();
  const int to = std::clamp(from + delta, 0, w->item_count - 1);
  // The move is shortened to what the list allows: 10 down from item 95 of 100 becomes 4. At
  // either end nothing is left and the screen stays untouched.
  delta = to - from;
  if (delta == 0) return;
  if (full_screen(view_type)) {
    w->clear(win_redraw_header);
    w->clear(win_redraw_trailer);
  }
  // The bar has to go before file_no and cursor_row change, since it is drawn for the current
  // item.
  show_current_option(w, 0);
  file_no = to;
  const int rows = std::max<int>(w->rows_shown, 1);
  int cursor = w->cursor_row + delta;
  if (cursor >= 0 && cursor <= rows - 1) {
    w->cursor_row = static_cast<int16_t>(cursor);
  } else {
    // The redraw request is put aside while part of the page is drawn, and set again afterwards if
    // it was there.
    const bool bar_flag = w->has(win_redraw_rows);
    w->clear(win_redraw_rows);
    reset_screen_color(0, view_type);
    const int top = first_row_of(w, view_type);
    const int bottom = top + rows - 1;
    const int left = full_screen(view_type) ? 0 : w->first_text_column;
    const int right = full_screen(view_type) ? screen_width - 1 : w->last_text_column;
    if (cursor > rows - 1) {
      // With 20 rows, cursor row 18 and a move of 3, the cursor would be on row 21: overflow 2.
      // The first item rises by 2, the page scrolls up 2 rows, and rows 18 and 19 are drawn anew.
      const int overflow = cursor - (rows - 1);
      w->first_shown += overflow;
      w->cursor_row = static_cast<int16_t>(rows - 1);
      // Once the move passes a whole page nothing on the screen can be reused, so the page is
      // drawn instead of scrolled.
      if (overflow >= rows) {
        draw_whole_page(w, view_type);
      } else {
        scroll_screen(top, left, bottom, right, overflow, key::up);
        draw_page_part(w, view_type, rows - overflow, overflow);
      }
    } else {
      // Upwards it mirrors the case above: cursor row 1 and a move of -3 give -2, so the page
      // scrolls down by 2 and its top two rows are drawn. first_shown cannot fall below 0, because
      // the target item was clamped and now stands on row 0.
      const int overflow = -cursor;
      w->first_shown -= overflow;
      w->cursor_row = 0;
      if (overflow >= rows) {
        draw_whole_page(w, view_type);
      } else {
        scroll_screen(top, left, bottom, right, overflow, key::down);
        draw_page_part(w, view_type, 0, overflow);
      }
    }
    w->last_shown = w->first_shown + rows - 1;
    if (bar_flag) w->set(win_redraw_rows);
  }
  function_down_processing(view_type);
}

void function_down_processing(int view_type) {
  TRACE_FUNC();
  WindowRecord* w = current_window;
  if (!w) return;
  if (is_window_type(view_type)) {
    // A window shows the bar on request of its flag, a full-screen list without asking. The parts
    // after it all read file_no, so the move must be complete by now.
    if (w->has(win_cursor_bar)) show_current_option(w, 1);
    display_view_contents(file_no.load(), 0, 1, 0, view_type);
    display_show_all_path(w);
    set_window_edge();
  } else {
    show_current_option(w, 1);
  }
}

void function_adjust(int item, WindowRecord* w) {
  TRACE_FUNC();
  if (!w) return;
  show_current_option(w, 0);
  // The item changes by the same distance as the row: from item 30 on row 5 to row 8 gives item
  // 33. The row is not clamped here, so it must lie on the page and hold an item.
  file_no = file_no.load() + item - w->cursor_row;
  w->cursor_row = static_cast<int16_t>(item);
  show_current_option(w, 1);
  set_window_edge();
}

void move_window_index(int n, WindowRecord* w) {
  TRACE_FUNC();
  if (!w) return;
  const int t = mode.load();
  std::string name;
  if (is_todo_popup_type(t)) {
    const std::string* text = window_row_text(n);
    // The first character of a popup row is not part of the name and is left out of the search
    // text.
    if (text && !text->empty()) name = text->substr(1);
  } else if (n >= 0 && n < static_cast<int>(file_list.size())) {
    const FileListEntry& e = file_list[static_cast<size_t>(n)];
    name = mode_on(mb::host_mode) ? e.fn : e.name + (e.ext.empty() ? "" : ".") + e.ext;
  }
  // The hook places the cursor and page by name, so it must run before the page is drawn. An n
  // outside the list passes an empty name.
  set_win_element_proc_hook(name, 0, n, 1, t, 1);
  const int flags_before = w->flags;
  w->clear(win_redraw_rows);
  draw_whole_page(w, t);
  // The whole flag word comes back, so flags changed by the drawing are undone along with the
  // cleared row request.
  w->flags = static_cast<uint16_t>(flags_before);
  show_current_option(w, 1);
  set_window_edge();
}

void display_show_all_path(WindowRecord* w) {
  const int t = mode.load();
  if (!w || !is_list_window_type(t)) return;
  if (mode_on(mb::host_mode) && !mode_on(mb::show_all_mode)) return;
  const int width = std::max(0, window_text_width(w) - 7);
  const int n = file_no.load();
  const bool valid = n >= 0 && n < static_cast<int>(file_list.size());
  std::string text;
  // The index is tested first because file_no can be -1 during a refresh. A gone entry leaves the
  // text empty.
  if (valid && !is_gone_name(file_list[static_cast<size_t>(n)].name)) {
    const FileListEntry& e = file_list[static_cast<size_t>(n)];
    if (mode_on(mb::show_all_mode)) {
      // A show-all list tells where the file is. Other lists show a name here just when it exceeds
      // the 12 columns of an 8.3 name.
      setup_path(n, text);
    } else if (platform::display_width(entry_file_name(e)) > 12) {
      text = entry_file_name(e);
    }
  }
  put_screen(0, w->top + w->header_lines + 1, w->left + w->left_margin, platform::fit_to_width(text, width),
             w->colors.marked_fore, w->colors.marked_back);
}

void set_window_edge() {
  WindowRecord* w = current_window;
  const int t = mode.load();
  // Below three rows the arrows and the thumb would fall on each other.
  if (!w || !is_window_type(t) || w->item_count <= w->rows_shown || w->rows_shown < 3) return;
  const int column = w->right - 2;
  const int first = w->first_data_row;
  const int last = first + w->rows_shown - 1;
  const int fore = w->colors.border;
  const int back = w->colors.back;
  put_screen(0, first, column, platform::cp437_char_text(30), fore, back);
  for (int r = first + 1; r < last; ++r) put_screen(0, r, column, platform::cp437_char_text(179), fore, back);
  put_screen(0, last, column, platform::cp437_char_text(31), fore, back);
  // With three rows a single one lies between the arrows, so the thumb goes there without
  // thumb_row, whose end rules need two.
  if (w->rows_shown == 3) {
    put_screen(0, first + 1, column, platform::cp437_char_text(177), fore, back);
    w->thumb_row = static_cast<int16_t>(first + 1);
    return;
  }
  const int thumb = thumb_row(first, last, w->rows_shown, w->item_count, file_no.load());
  put_screen(0, thumb, column, platform::cp437_char_text(177), fore, back);
  w->thumb_row = static_cast<int16_t>(thumb);
}

void show_files() {
  TRACE_FUNC();
  WindowRecord* w = current_window;
  if (!w) return;
  const int t = mode.load();
  DisableMousePtr();
  // The totals are recomputed before any drawing, so the header shows the current marks even if
  // the list was just loaded or changed.
  set_dir_marked_proc();
  if (w->item_count <= 0) {
    // An empty popup is the popup engine's to tell.
    if (!is_any_file_list_type(t)) return;
    const std::string none = "NO FILES EXIST FOR THE SELECTED DIRECTORY!!";
    if (full_screen(t)) {
      reset_screen_color(1, t);
      header(current_path.get(), t);
      // The message stands halfway between row 3 and the trailer: 25 rows with 2 trailer lines
      // give 3 + 20 / 2 = 13.
      const int middle = 3 + (num_rows.load() - trailer_line_count.load() - 3) / 2;
      put_screen(0, middle, (screen_width - static_cast<int>(none.size())) / 2, none, pc_files_color.load(),
                 list_screen_back_color.load());
      trailer(t);
    } else {
      say(none);
    }
    return;
  }
  if (w->has(win_full_redraw)) {
    w->clear(win_full_redraw);
    if (w->has(win_draw_frame) && is_window_type(t)) {
      // test_border_proc sets this when the frame on the screen still fits. It holds for one
      // drawing and is cleared here, so the next full redraw draws the frame again.
      if (mode_on(mb::keep_window_frame)) {
        mode_clear(mb::keep_window_frame);
      } else {
        window_border(w->top, w->left, w->bottom, w->right, w->colors.border, w->colors.back,
                      window_border_horizontal_t.load(), window_border_horizontal_b.load(),
                      window_border_vertical.load(), window_border_vertical.load(), window_border_top_left.load(),
                      window_border_top_right.load(), window_border_bot_left.load(), window_border_bot_right.load(), 1);
      }
    }
    w->set(win_redraw_header);
    w->set(win_redraw_trailer);
    w->set(win_redraw_rows);
    // The page must be placed first: drawing takes first_shown and rows_shown from the record, and
    // a short list reduces the rows here.
    vx_find_move_proc(w, file_no.load());
    draw_whole_page(w, t);
    display_show_all_path(w);
    w->set(win_draw_frame);
    set_window_edge();
    return;
  }
  // The same page is shown with changed marks, as after the mark-all commands, so neither the
  // frame nor the scroll bar needs drawing. Without this flag the header marks and the cursor row
  // are enough.
  if (w->has(win_rows_changed)) {
    w->clear(win_rows_changed);
    draw_whole_page(w, t);
  } else {
    header_mark(t);
    show_row(1, first_row_of(w, t) + w->cursor_row, file_no.load(), t, 1);
  }
  display_show_all_path(w);
  w->set(win_draw_frame);
}

int do_refresh(int view_type) {
  TRACE_FUNC();
  // The rows of a popup are not read here. The three toggles start over, so the next mark-all,
  // tag-all or backup-all switches on, and the result has the caller build the popup again.
  if (view_type == special_edit_mode) {
    toggle_mark_all_state = 0;
    toggle_tag_all_state = 0;
    toggle_backup_all_state = 0;
    if (show_file_contents_flag.load()) view_box_relayout_pending = 1;
    return LOOP_REFRESH;
  }
  WindowRecord* w = current_window;
  // The count has to be taken before the load, which works on the same window record.
  const int old_count = w ? w->item_count : 0;
  if (view_box_relayout_pending.load() && !show_file_contents_flag.load() && tree_box.load()) {
    view_box_shown = false;
    display_disk_stat_box(1);
  }
  std::unique_ptr<AreaBlock> box;
  say_middle(box, "Refreshing filename list.  Please wait...         ", 3, 0);
  VXSleep(refresh_pause_ms);
  if (Queue* directories = history_queue('D')) add_q_unique(*directories, n_queue.load(), current_path.get());
  const bool host = mode_on(mb::host_mode);
  if (host) host_refresh_pending = 1;
  // The position is saved while the list and file_no still exist; the next two steps discard both.
  save_list_position();
  file_no = -1;
  clear_memory();
  mode_clear(mb::show_all_hold);
  int loaded;
  // Result -2 from a list over many directories offers another filespec and loads again. It ends
  // when the load answers otherwise, when the filespec already matches everything, or when no new
  // one is given.
  for (;;) {
    loaded = get_files_list(1, 1, 1, 0, view_type, 0);
    if (loaded != -2 || !multi_directory_list()) break;
    const std::string& spec = mode_on(mb::tag_list_mode)      ? tag_filespec
                              : mode_on(mb::show_all_list_mode) ? show_all_filespec
                                                                : backup_filespec;
    if (spec == (host ? "* * *" : "*.*") || new_filespec_tree_test() != 1) break;
  }
  // The loaded entries are new, so their tag and backup marks are taken from the queues again.
  if (loaded == 0) {
    check_tag_all(tree_list_code);
    check_backup_all(tree_list_code);
  }
  // The box's elapsed counter ends with it; left on, it ticked on in every
  // later box and question.
  say_middle(box, "", 4, 2);
  int result;
  const int new_count = w ? w->item_count : 0;
  if (loaded != 0 || new_count == 0) {
    if (is_list_window_type(view_type)) empty_list_window_seen = 1;
    // On the host a result of -1 leaves the window loop running; other failures and an empty list
    // close the window. With no window record the count is 0 and the result is the same.
    result = host && loaded == -1 ? LOOP_CONTINUE : LOOP_CLOSE;
  } else {
    if (w) w->set(win_full_redraw);
    result = is_window_type(view_type) ? test_border_proc(new_count, old_count) : LOOP_REFRESH;
  }
  // This comes after test_border_proc, which still reads the request to choose its result.
  if (!show_file_contents_flag.load()) view_box_relayout_pending = 0;
  return result;
}

int test_border_proc(int new_count, int old_count) {
  TRACE_FUNC();
  WindowRecord* w = current_window;
  const int t = mode.load();
  if (!w || !is_window_type(t)) return LOOP_REFRESH;
  if (view_box_relayout_pending.load() && !show_file_contents_flag.load()) return LOOP_CLOSE_REDRAW;
  if (show_file_contents_flag.load()) {
    view_box_relayout_pending = 1;
    return LOOP_REFRESH;
  }
  if (new_count == 0) return LOOP_CLOSE;
  // At full height the item count matters only when it drops below the page. With 12 rows, 40
  // items becoming 30 keep frame and place; 40 becoming 8 return LOOP_REFRESH, so that the caller
  // restores the tree the smaller window uncovers.
  if (w->rows_shown == most_rows(w, t)) {
    if (new_count < w->rows_shown) return LOOP_REFRESH;
    mode_set(mb::keep_window_frame);
    return LOOP_RELAYOUT;
  }
  // Below full height the window is as high as its list. From 8 items to 6 it shrinks and the area
  // behind must be restored, 8 to 8 keeps the frame, and 8 to 11 draws a larger frame over the old
  // one.
  if (new_count < old_count) return LOOP_REFRESH;
  if (new_count == old_count) mode_set(mb::keep_window_frame);
  return LOOP_RELAYOUT;
}
