/*
 * Draws the progress thermometer and, for window type 3, the progress box, and asks about or
 * announces single file operations. A run goes through thermom_popup: state -1 opens and must come
 * first, -3 closes, and any other state counts one finished item. The thermometer record holds the
 * current directory's counts, while tree_totals carries on from one directory to the next. box_row
 * links opening, counting and closing: at -1 no box counters are drawn. Asking is a separate path
 * through confirm_proc.
 */
#include "core/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "core/window.h"
#include "include/file_functions.h"
#include "platform/cp437.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/video.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "state/trace.h"

std::string destination_text;
std::string subtree_start_path;
ThermometerState thermometer;

namespace {

// The hooks start on these versions, so they can be called before anything else is set.
// no_setup_path still clears the buffer, so no leftover text passes for a path.
void no_tree_current(int) {}
int no_setup_path(int, std::string& buffer) {
  buffer.clear();
  return 0;
}
void no_display_filename(int) {}
std::string no_host_disk() { return {}; }
void no_header_redraw() {}

// These own the screen saved under the thermometer and the box. Opening drops what an earlier run
// left, without restoring it; state -3 frees them.
std::unique_ptr<AreaBlock> frame_area;
std::unique_ptr<AreaBlock> box_area;
// Row of the progress box's "Current Dir" numbers; -1 when no box is shown.
int box_row = -1;
int box_column = 0;

int rows() { return num_rows.load(); }
bool rows25() { return rows() == 25; }
int k_row() { return rows25() ? 3 : 4; }
// Rounds down to an even number. The added 2 keeps the remainder at 0 or 1 for negative n too: -3
// % 2 is -1, becomes 1, and the result is -4.
int even_down(int n) { return n - (n % 2 + 2) % 2; }
// With 25 rows and 3 trailer lines this is 25 - 3 - 3 = 19, rounded to 18, and b2_row is 26 - 3 =
// 23, rounded to 22. The two bars then share a bottom row: b_row() - 1 and b2_row() - 5 are both
// 17.
int b_row() { return even_down(rows() - k_row() - trailer_line_count.load()); }
int b2_row() { return even_down((rows25() ? rows() + 1 : rows()) - trailer_line_count.load()); }

// A number right-aligned in width columns ("%7d"), and a fixed-point
// number ("%7.3f").
std::string num(int width, long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*ld", width, v);
  return buf;
}
std::string fixed(int width, int precision, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, precision, v);
  return buf;
}
std::string pct(long v) { return num(3, v) + "%"; }

int thermo_fore() { return tree_thermom_fore_color.load(); }
int thermo_back() { return tree_thermom_back_color.load(); }

void thermo_text(int row, int column, const std::string& text) {
  put_screen(0, row, column, text, thermo_fore(), thermo_back());
}

void message_text(int row, int column, const std::string& text) {
  put_screen(0, row, column, text, message_fore_color.load(), message_back_color.load());
}

// h cells of the bar, width wide from column, upward from row bottom; the
// rest of the bar's height blank.
void draw_cells(int bottom, int column, int width, int h, int height) {
  const std::string cell = platform::cp437_char_text(thermom_character.load() & 0xFF);
  std::string full, blank(static_cast<size_t>(width), ' ');
  for (int i = 0; i < width; ++i) full += cell;
  for (int i = 0; i < height; ++i) {
    const int row = bottom - i;
    if (row < 0) break;
    if (i < h)
      put_screen(0, row, column, full, thermo_fore(), tree_thermom_merc_color.load());
    else
      put_screen(0, row, column, blank, thermo_fore(), thermo_back());
  }
}

// A total of 0 counts as nothing done, so an empty tree or directory shows 0% and nothing is
// divided by 0.
double ratio(double done, double total) { return total == 0 ? 0.0 : done / total; }

int percent_of(double q) { return static_cast<int>(std::floor(100.0 * q)); }

void inner_frame(int top, int left, int bottom, int right) {
  window_border(top, left, bottom, right, thermo_fore(), thermo_back(), 196, 196, 179, 179, 195, 180, 192, 217, 0);
}

// The counters of the progress box.
void box_counters(double dir_q) {
  if (box_row < 0) return;
  const TreeTotals& t = tree_totals;
  // The seven-wide done counts start at c, the totals at c + 11 and the three-wide percentages at
  // c + 24. These offsets must match the text that open_box lays out.
  const int c = box_column;
  message_text(box_row, c + 24, num(3, percent_of(dir_q)));
  message_text(box_row + 1, c + 24, num(3, percent_of(ratio(t.tt_dir_ordinal, t.tt_dirs))));
  message_text(box_row + 2, c + 24, num(3, percent_of(ratio(t.tt_files_done, t.tt_files))));
  message_text(box_row + 3, c + 24, num(3, percent_of(ratio(t.tt_bytes_done, t.tt_total_bytes))));
  message_text(box_row, c, num(7, thermometer.dir_done));
  message_text(box_row + 1, c, num(7, t.tt_dir_ordinal));
  message_text(box_row + 2, c, num(7, t.tt_files_done));
  message_text(box_row + 3, c, fixed(7, 3, t.tt_bytes_done / 1048576.0));
}

bool delete_kind(int f) { return is_cmd_delete(f) || is_cmd_secure_wipe(f); }

// Prints the running totals into the text at once, so a box opened for a later directory starts
// with what is already done.
void open_box(int function_number, int secure, int screen_flag) {
  std::string title;
  if (delete_kind(function_number) && secure)
    title = "SECURE-DELET";
  else if (is_cmd_special_copy(function_number))
    title = "SPECIAL COPY";
  else
    set_confirm_msg(function_number, title);
  title += "ING";
  if (screen_flag) tree_current_hook(1);
  std::string path;
  setup_path_hook(-1, path);
  std::string text;
  if (delete_kind(function_number)) {
    // A longer path picks a form with fewer line breaks, leaving the rows to the path: 42
    // characters get eight breaks, 43 get seven, 87 six and 131 five.
    const char* form = path.size() < 43   ? "%s:\n\n\nParent:\n  %s\nTarget:\n  %s\n\n"
                       : path.size() < 87  ? "%s:\n\n\nParent:\n  %s\nTarget:\n  %s\n"
                       : path.size() < 131 ? "%s:\n\nParent:\n  %s\nTarget:\n  %s\n"
                                           : "%s:\nParent:\n  %s\nTarget:\n  %s\n";
    text = message_format(form, {title, subtree_start_path, path});
  } else {
    const std::string source = path;
    const char* form = path.size() < 43 && destination_text.size() < 43 ? "  %s:\n\nSource: %s\nTarget: %s\n\n"
                                                                          : "  %s:\n\nSource:\n  %s\nTarget:\n  %s\n\n";
    text = message_format(form, {title, source, destination_text});
  }
  const TreeTotals& t = tree_totals;
  text += "   Current Dir:       0 of       0    -    %   \n";
  text += "   Directories: " + num(7, t.tt_dir_ordinal) + " of " + num(7, t.tt_dirs) +
          "    -    %   \n";
  text += "   Total Files: " + num(7, t.tt_files_done) + " of " + num(7, t.tt_files) +
          "    -    %   \n";
  text += "   Total Bytes: " + fixed(7, 3, t.tt_bytes_done / 1048576.0) + " of " +
          fixed(7, 3, t.tt_total_bytes / 1048576.0) + " MB -    %   ";
  const int top = rows25() ? 11 : 12;
  mode_set(mb::file_function_running);
  mode_set(mb::record_progress_box);
  message_popup(top, 20, top + 2, 70, text, 0, 0, 0, MSG_PROGRESS, 0, 0, box_area, 0);
  box_row = progress_box_position.current_dir_row;
  box_column = progress_box_position.current_dir_column;
  thermometer.box_saved = box_area != nullptr;
  thermometer.column = 8;
  thermometer.top = k_row() + 1;
}

// The order matters: top gets its default first, since open_box and the full-screen branch move it
// down a row; the screen is saved once the place is settled and before anything is drawn there.
void open_thermometer(int function_number, int window_type, int secure, int screen_flag) {
  ThermometerState& th = thermometer;
  frame_area.reset();
  box_area.reset();
  th.frame_saved = th.box_saved = false;
  const int k = k_row(), B = b_row(), B2 = b2_row();
  th.top = k;
  th.bottom = B + 1;
  bool box_shown = false;
  if (window_type == 3 && !mode_on(mb::entire_mode)) {
    open_box(function_number, secure, screen_flag);
    box_shown = true;
  } else if (window_type == 3) {
    th.column = 8;
  } else if (window_type == 2 || window_type == 4 || window_type == 6) {
    const WindowRecord* w = current_window;
    const int right = w ? w->right : 67;
    th.column = right + 2;
    // The frame takes columns column to column + 10. A window ending at column 66 puts it at 68,
    // which fits; one ending at 67 gives 69 + 11 = 80, so the frame goes left of the window, at
    // left - 12.
    if (th.column + 11 > 79) th.column = (w ? w->left : 20) - 12;
  } else {
    // A full-screen list: the thermometer stands on the left of the list.
    th.column = 8;
    th.top = k + 1;
    mode_set(mb::message_box_up);
  }
  const int col = th.column;
  frame_area = VXSaveScreenArea(th.top, col, th.bottom, col + 10);
  th.frame_saved = frame_area != nullptr;
  set_screen_color(thermo_fore(), thermo_back());
  const int attr = ((thermo_back() & 0x0F) << 4) | (thermo_fore() & 0x0F);
  std::vector<platform::VioCell> a, b;
  platform::VioReadCellStr(a, 1, th.top, col);
  platform::VioReadCellStr(b, 1, th.top, col + 10);
  // Both top corners in the right colours mean that the frame already stands. Frame and labels are
  // then left alone and just the directory's bar is blanked.
  const bool present = !a.empty() && !b.empty() && a[0].ch == platform::cp437_to_unicode(218) &&
                       b[0].ch == platform::cp437_to_unicode(191) && a[0].attr == attr && b[0].attr == attr;
  if (!present) {
    clear_area_screen(th.top, col, th.bottom, col + 10);
    window_border(th.top, col, th.bottom, col + 10, thermo_fore(), thermo_back(), 196, 196, 179, 179, 218, 191, 192,
                  217, 0);
  }
  const int H = thermom_bar_height();
  const bool two_bars = tree_totals.tt_dirs > 1;
  if (two_bars) {
    if (present) {
      for (int row = rows25() ? 8 : 9; row <= B2 - 5; ++row) thermo_text(row, col + 7, "  ");
    } else {
      const int inner_bottom = even_down(rows() - (rows25() ? 0 : 1) - trailer_line_count.load() - 3);
      inner_frame(k + 4, col + 1, inner_bottom, col + 4);
      inner_frame(k + 4, col + 6, inner_bottom, col + 9);
      thermo_text(k + 2, col + 1, "TOTAL");
      thermo_text(k + 2, col + 7, "DIR");
      thermo_text(rows25() ? 4 : 5, col + 3, "STATS");
    }
    thermo_text(rows25() ? 6 : 7, col + 6, pct(0));
    // Drawn at once from tree_totals, so the TOTAL bar keeps what earlier directories reached
    // while DIR starts again at 0%.
    thermom_draw_bar();
  } else {
    if (present) {
      for (int row = k + 4; row <= B2 - 6; ++row) thermo_text(row, col + 6, "   ");
    } else {
      inner_frame(rows25() ? 6 : 7, col + 5, B2 - 5, col + 9);
      const char* label = function_number == 42 ? "FORMATTER"
                          : function_number == 44 ? " JOINING "
                          : function_number == 43 ? "GREPPING "
                                                  : "DIRECTORY";
      thermo_text(rows25() ? 4 : 5, col + 1, label);
      // 25 rows leave one row for each step of ten: 100% at B - 11, 90% at B - 10, down to 10% at
      // B - 2 and 0% at B - 1.
      if (rows25()) {
        thermo_text(B - 11, col + 1, "100%");
        for (int p = 90, row = B - 10; p >= 10; p -= 10, ++row) thermo_text(row, col + 2, std::to_string(p) + "%");
        thermo_text(B - 1, col + 3, "0%");
      } else {
        thermo_text(7, col + 1, "100%");
        thermo_text((k + B2 - 2) / 2, col + 2, "50%");
        thermo_text(B - 1, col + 3, "0%");
      }
    }
    if (window_type == 0 || window_type == 1) mode_clear(mb::message_box_up);
    thermo_text(k + 2, col + 1, num(4, 0));
    thermo_text(k + 2, col + 6, pct(0));
  }
  (void)H;
  if (box_row >= 0) message_text(box_row, box_column + 11, num(7, file_list_count));
  const WindowRecord* w = current_window;
  th.dir_done = 0;
  // Without a window the count and the bytes are 0, and the steps then leave the directory's share
  // at 0.
  th.dir_count = w ? (tree_totals.tt_files != 0 ? w->item_count : w->marked_count) : 0;
  th.dir_bytes_done = 0;
  th.dir_byte_total = w ? w->marked_bytes : 0;
  if ((box_shown || two_bars) && box_row >= 0) box_counters(0);
}

}  // namespace

void (*tree_current_hook)(int on) = no_tree_current;
int (*setup_path_hook)(int item, std::string& buffer) = no_setup_path;
void (*display_filename_hook)(int item) = no_display_filename;
std::string (*host_disk_display_name_hook)() = no_host_disk;
void (*tree_header_redraw_hook)() = no_header_redraw;

int thermom_bar_height() { return b_row() - k_row() - 5; }

// Rounds to the nearest cell, halves up, and caps at h: 10 cells at 0.25 give floor(3.0) = 3, and
// a share above 1 still fills just 10.
int thermom_cells(int h, double q) { return std::min(h, static_cast<int>(std::floor(h * q + 0.5))); }

// Stops the counters but keeps box_area, so a later state -3 can still restore the screen under
// the box.
void forget_progress_box() { box_row = -1; }
bool progress_box_shown() { return box_row >= 0; }

// Shows the mean of the files' and the bytes' shares. With 10 cells, half the files and a quarter
// of the bytes done, (3.0 + 5.5) * 0.5 = 4.25 gives 4 cells, and floor(0.75 * 50) gives 37%.
void thermom_draw_bar() {
  const TreeTotals& t = tree_totals;
  const double qf = ratio(t.tt_files_done, t.tt_files);
  const double qb = ratio(t.tt_bytes_done, t.tt_total_bytes);
  const int H = thermom_bar_height();
  const int cells = std::min(H, static_cast<int>(std::floor(((H * qb + 0.5) + (H * qf + 0.5)) * 0.5)));
  draw_cells(b_row() - 1, thermometer.column + 2, 2, cells, H);
  thermo_text(k_row() + 3, thermometer.column + 1, pct(static_cast<int>(std::floor((qb + qf) * 50.0))));
}

int thermom_popup(int function_number, int state, double item_size, int window_type, int secure, int screen_flag) {
  TRACE_FUNC();
  ThermometerState& th = thermometer;
  if (state == -1) {
    open_thermometer(function_number, window_type, secure, screen_flag);
    return 0;
  }
  if (state == -3) {
    // Without screen_flag the saved areas are dropped and the screen stays as it is. Restoring
    // goes against the order of opening: the frame was saved last and comes back first.
    if (frame_area && screen_flag) VXRestoreScreenArea(frame_area.get());
    if (box_area && screen_flag) VXRestoreScreenArea(box_area.get());
    frame_area.reset();
    box_area.reset();
    th.frame_saved = th.box_saved = false;
    if (screen_flag && window_type == 3) tree_current_hook(0);
    box_row = -1;
    return 0;
  }
  th.dir_done += 1;
  th.dir_bytes_done += item_size;
  // The share counts items, not bytes; the byte total only decides whether there is a share at
  // all. With 0 marked bytes the bar and percentage stay at 0 however many items pass.
  const double q = th.dir_byte_total != 0 ? ratio(th.dir_done, th.dir_count) : 0.0;
  const int H = thermom_bar_height();
  const int h = th.dir_byte_total != 0 ? thermom_cells(H, q) : 0;
  const int percent = th.dir_byte_total != 0 ? std::min(100, percent_of(q)) : 0;
  const int col = th.column;
  if (tree_totals.tt_dirs > 1) {
    thermom_draw_bar();
    draw_cells(b2_row() - 5, col + 7, 2, h, H);
    thermo_text(rows25() ? 6 : 7, col + 6, pct(percent));
  } else {
    draw_cells(b2_row() - 6, col + 6, 3, h, H);
    thermo_text(k_row() + 2, col + 1, num(4, th.dir_done));
    thermo_text(rows25() ? 5 : 6, col + 6, pct(percent));
  }
  tree_totals.tt_bytes_done += item_size;
  tree_totals.tt_files_done += 1;
  if (window_type == 3 && box_row >= 0) box_counters(q);
  return 0;
}

// Gives the verb that ING is added to, so these kinds lose their last letter, as in DELET. A
// number outside the table gives an empty text, on which pop_back would be undefined.
void set_confirm_msg(int function_number, std::string& buffer) {
  buffer = function_number >= 0 && function_number < file_function_count ? file_function_names[function_number] : "";
  const int f = function_number;
  if ((f == 5 || f == 64 || is_cmd_secure_wipe(f) || is_cmd_delete(f) || is_cmd_move(f) || is_cmd_rename(f)) &&
      !buffer.empty())
    buffer.pop_back();
}

// Answers 0 for yes or when no question is needed, 27 when the box answered 27, and 1 for any
// other answer.
int verify_proc(int function_number, const std::string& item_name, const std::string& destination) {
  TRACE_FUNC();
  const std::string f =
      function_number >= 0 && function_number < file_function_count ? file_function_names[function_number] : "";
  std::string text;
  if (is_cmd_grep(function_number) || destination.empty()) {
    text = message_format("%s %s", {f, item_name});
  } else if (is_cmd_send(function_number)) {
    text = message_format("%s %s TO %s ON %s", {f, item_name, destination, host_disk_display_name_hook()});
  } else if (is_cmd_upload(function_number)) {
    text = message_format("%s %s TO %s", {f, item_name, destination});
  } else {
    // For the remaining functions the question is about overwriting: when the destination does not
    // exist there is nothing to ask.
    if (!platform::file_exists(platform::host_path(destination))) return 0;
    text = message_format("File Exists: %s %s%s%s", {f, item_name, " over ", destination});
  }
  if (text.size() > 68) text.resize(68);
  if (mode.load() == 3) {
    mode_set(mb::header_sizes_forced);
    if (is_cmd_grep(function_number) || is_cmd_format(function_number) || is_cmd_join(function_number))
      mode_set(mb::verify_question_active);
    tree_header_redraw_hook();
    mode_clear(mb::verify_question_active);
    mode_clear(mb::header_sizes_forced);
  }
  const int answer = ask(message_row.load(), text, 1);
  if (answer == 27) return 27;
  return answer == 1 ? 0 : 1;
}

void disp_confirm_proc(int function_number, int item, const std::string& item_name, const std::string& destination) {
  TRACE_FUNC();
  std::string verb;
  set_confirm_msg(function_number, verb);
  const int w = mode.load();
  const int f = function_number;
  bool show = false;
  if (mode_on(mb::entire_mode)) {
    show = true;
  } else if (w != 3 && is_list_or_todo_popup(w, current_popup_code.load())) {
    // These kinds stay silent only if both IsFloppy calls answer 0; every other kind is shown
    // without making the calls.
    const bool quiet_kind = f == 21 || f == 22 || f == 14 || f == 61 || f == 62 || f == 41 || is_cmd_tag(f) ||
                            is_cmd_untag(f) || (f >= 10 && f <= 13) || (f >= 56 && f <= 59) || (f >= 29 && f <= 36);
    // IsFloppy answers 0 for a floppy drive.
    show = !quiet_kind || !(IsFloppy_hook(item_name.c_str()) == 0 && IsFloppy_hook(destination.c_str()) == 0);
  } else if (w == 3) {
    if (is_cmd_grep(f)) {
      show = true;
    } else if (is_cmd_delete(f) || is_cmd_secure_wipe(f) || is_cmd_copy(f) || is_cmd_move(f) || is_cmd_rename(f) ||
               is_cmd_special_copy(f)) {
      display_filename_hook(item);
    }
  }
  if (!show) return;
  const std::string to = destination.empty() ? "" : " to ";
  std::string dest = destination;
  if (is_cmd_send(f)) dest += " on " + host_disk_display_name_hook();
  std::string buffer;
  // GREPPING doubles its P, which adding ING to a verb can't do, so it has its own form.
  if (is_cmd_grep(f))
    special_sprintf(buffer, "GREPPING %s%s%s", 1, 3, item_name, to, dest);
  else
    special_sprintf(buffer, "%sING %s%s%s", 1, 4, verb, item_name, to, dest);
}

// Asks first and announces only when the answer is 0. A question skipped by ask_flag 0, or for a
// delete by speed_delete_flag 1, counts as 0 and goes straight on to the announcement.
int confirm_proc(int function_number, int item, int show_flag, int ask_flag, const std::string& item_name,
                 const std::string& destination) {
  TRACE_FUNC();
  int answer = 0;
  const bool quiet = ask_flag == 0 || (is_cmd_delete(function_number) && speed_delete_flag == 1);
  if (!quiet) answer = verify_proc(function_number, item_name, destination);
  if (answer == 0 && show_flag) disp_confirm_proc(function_number, item, item_name, destination);
  return answer;
}
