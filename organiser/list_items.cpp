// The list item operations. Each handler looks at the popup shown now and
// does what its rows mean; insertions and deletions answer a result that
// makes the popup rebuild itself, with saved_find_text naming the row the
// cursor lands on.
#include "organiser/list_items.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/clock_thread.h"
#include "core/field_editor.h"
#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/queue.h"
#include "core/screen.h"
#include "core/screen_modes.h"
#include "core/probe.h"
#include "core/timer_threads.h"
#include "core/window.h"
#include "filelist/copy.h"
#include "filelist/editor_launch.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "organiser/dates.h"
#include "organiser/format_options.h"
#include "organiser/formatter.h"
#include "organiser/popup_catalogue.h"
#include "organiser/popups.h"
#include "organiser/task_list.h"
#include "platform/beep.h"
#include "platform/file_ops.h"
#include "platform/name_case.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/priority.h"
#include "platform/text_width.h"
#include "state/popup_items.h"
#include "state/setting_access.h"
#include "state/settings.h"
#include "state/settings_store.h"
#include "tree/destination.h"
#include "tree/tree_screen.h"

namespace {

int refused(int, StatementRef, int, int) {
  platform::refusal_beep();
  return LOOP_CONTINUE;
}
int no_profile_writer(int, int) { return -1; }

}  // namespace

// The handlers call through these pointers without a null test, so a replacement must be a
// callable function too.
int (*tcase_mark_hook)(int command, StatementRef statement, int item, int window_type) = refused;
int (*tcase_move_down_hook)(int command, StatementRef statement, int item, int window_type) = refused;
int (*store_vx_def_hook)(int install, int keys) = no_profile_writer;

namespace {

int beep_on() {
  platform::refusal_beep();
  return LOOP_CONTINUE;
}

int code_now() { return current_popup_code.load(); }
bool is_todo(int c) { return c == 194 || c == 200; }
bool is_slot_list(int c) { return c == 193 || is_todo(c); }

// The pointer goes into the popup's own vector and is good only until the rows are rebuilt. A row
// out of range, such as -1 with no cursor row, answers null, which the callers test for.
PopupItem* item_at(int n) {
  if (!popup_items || n < 0 || n >= static_cast<int>(popup_items->size())) return nullptr;
  return &(*popup_items)[static_cast<size_t>(n)];
}

// The row text of row n of the popup shown.
std::string row_text(int n) {
  const std::string* t = window_row_text(n);
  return t ? *t : std::string();
}

// Draws row n again where it stands on the screen.
void draw_row(int n) {
  WindowRecord* w = current_window;
  // A row scrolled out of the window has no screen line, so it is left alone.
  if (!w || n < w->first_shown || n > w->last_shown) return;
  show_row(0, w->first_data_row + (n - w->first_shown), n, special_edit_mode, n == file_no.load());
}

// Row n's text blanked over width columns with text from column 1.
void rewrite_row(int n, const std::string& text, int width) {
  std::string* row = window_row_text(n);
  if (!row) return;
  // Rows carry one blank before their text, which the editing code strips again with substr(1).
  // The text is cut to width and the whole padded to width + 1 columns, so a shorter text leaves
  // nothing of the old one behind; width 40 gives 41 columns.
  std::string fresh = " " + platform::cut_to_width(text, std::max(0, width));
  *row = platform::fit_to_width(fresh, std::max(platform::display_width(fresh), width + 1));
  // The popup item holds its own copy of the row text, which has to stay the same as the window's.
  if (PopupItem* it = item_at(n)) it->text = *row;
  draw_row(n);
}

// The slot lists kept as text settings: the todo lists and the program starter.
struct SlotList {
  int first_setting;
  int capacity;
  const char* insert_name;
  const char* rename_name;
};
// A popup code without a catalogue entry gets capacity 0, which full() refuses at once, so no
// setting is written for it.
SlotList slot_list(int c) {
  const PopupEntry* e = popup_entry(c);
  const int first = e ? e->first_setting : 0;
  const int capacity = e ? e->rows : 0;
  if (c == 194) return {first, capacity, "TODO", "TODO"};
  if (c == 200) return {first, capacity, "GENERIC", "GENERAL"};
  return {first, capacity, "PROGRAM STARTER", "GENERAL"};
}
std::string slot_text(const SlotList& l, int k) {
  std::string v;
  get_text_setting(l.first_setting + k, v);
  return v;
}
// Deleting empties a slot without closing the gap, so the whole capacity is scanned. The count
// therefore says nothing about which slot is the last one used.
int slot_count(const SlotList& l) {
  int n = 0;
  for (int k = 0; k < l.capacity; ++k) n += slot_text(l, k).empty() ? 0 : 1;
  return n;
}
// Finds the gap a deletion left, or the slot after the last entry. The answer -1 means no room,
// which the insertion rules out by calling full() first.
int first_free_slot(const SlotList& l) {
  for (int k = 0; k < l.capacity; ++k)
    if (slot_text(l, k).empty()) return k;
  return -1;
}

int window_items() { return current_window ? current_window->item_count : 0; }

// A count equal to the capacity is already full: with a capacity of 20, 19 entries pass and 20 are
// refused with a beep and a message.
bool full(int count, int capacity, const char* name) {
  if (count < capacity) return false;
  platform::refusal_beep();
  say_time_cleanup(message_format("Max %s list size (%d) reached!", {name, capacity}), 1250);
  return true;
}

// The fallback queue is static so that the reference stays valid after the return when the key has
// no history queue.
Queue& history(char key) {
  static Queue none = nullptr;
  Queue* q = history_queue(key);
  return q ? *q : none;
}

// Asks for the subject and then the file name, and stores nothing until both are answered, so
// Escape at either prompt leaves the settings as they were.
int insert_slot_entry(int c) {
  const SlotList l = slot_list(c);
  const int count = slot_count(l);
  if (full(count, l.capacity, l.insert_name)) return LOOP_CONTINUE;
  const int slot = count == 0 ? 0 : first_free_slot(l);
  std::string subject;
  if (get_destination_req(message_format("%s List SUBJECT NAME to INSERT: ", {l.insert_name}), subject, history('R'), 1,
                          0, 2, 0) != 1)
    return count > 0 ? LOOP_CONTINUE : LOOP_REFRESH;
  // Set before the second prompt, so giving that prompt up has to clear it again; otherwise the
  // popup would look for a row that was not added.
  saved_find_text = subject;
  std::string file_name;
  if (get_destination_req(message_format("%s List FILE NAME to INSERT: ", {l.insert_name}), file_name, history('r'), 1,
                          1, 2, 0) != 1) {
    saved_find_text.clear();
    return LOOP_REFRESH;
  }
  set_text_setting(l.first_setting + slot, todo_entry(subject, file_name));
  mode_set(mb::profile_changed);
  return count == 0 ? LOOP_CONTINUE : test_border_proc(count + 1, window_items());
}

// The first slot of a display table without a line.
template <size_t N>
int first_free_line(const std::array<std::string, N>& table) {
  // The display tables are shared under this mutex. It is recursive, so a caller that already
  // holds it can come here without blocking itself.
  std::lock_guard<std::recursive_mutex> lock(organiser_dates_mutex);
  for (size_t k = 0; k < N; ++k)
    if (table[k].empty()) return static_cast<int>(k);
  // A table without a free line answers 0, the same as a free first line, so the caller must have
  // tested for room with full() before.
  return 0;
}

// The dates and special lists' prompt: the current row's text offered,
// unless the entry goes to slot 0. False on Escape.
bool ask_line(int slot, std::string& answer) {
  answer.clear();
  if (slot != 0) {
    const std::string row = row_text(file_no.load());
    // The row's leading blank is dropped, so the user edits the text alone; a row of one blank or
    // less offers an empty answer.
    answer = row.size() > 1 ? row.substr(1) : std::string();
  }
  return get_destination_req("", answer, history('R'), 1, 1, 2, 0) == 1;
}

int insert_dates_entry() {
  const int count = dates_count.load();
  if (full(count, dates_list_capacity, "DATES")) return LOOP_CONTINUE;
  const int slot = count == 0 ? 0 : first_free_line(dates_display_table);
  std::string answer;
  if (!ask_line(slot, answer)) return LOOP_REFRESH;
  std::string date, time, text;
  // The answer 0 means that not even a date was found. A line with a date alone is accepted and
  // gets the default time and an empty text.
  if (read_dates_line(answer, date, time, text) == 0) {
    platform::refusal_beep();
    say_time_cleanup("Illegal input for DATES FUNCTION.  Please try again!", 1250);
    return LOOP_CONTINUE;
  }
  // The blank in front makes this equal to the row text, which starts with one.
  saved_find_text = " " + answer;
  {
    // Record, display line and count change under one lock, so a thread that takes the lock does
    // not meet a new record with an old count.
    std::lock_guard<std::recursive_mutex> lock(organiser_dates_mutex);
    ImportantDateRecord& r = important_dates[static_cast<size_t>(slot)];
    r.date = date;
    r.time = time;
    r.text = text;
    r.active = 1;
    // The display line is built as an edit builds it, so the stored file
    // keeps its columns.
    set_dates_string(slot, slot);
    dates_count = static_cast<int16_t>(count + 1);
  }
  mode_set(mb::dates_list_changed);
  return count == 0 ? LOOP_CONTINUE : test_border_proc(count + 1, window_items());
}

int insert_special_entry() {
  const int count = special_count.load();
  if (full(count, special_list_capacity, "SPECIALS")) return LOOP_CONTINUE;
  const int slot = count == 0 ? 0 : first_free_line(special_display_table);
  std::string answer;
  if (!ask_line(slot, answer)) return LOOP_REFRESH;
  if (answer.empty()) {
    platform::refusal_beep();
    say_time_cleanup("Illegal input for SPECIAL LIST FUNCTION.  Please try again!", 1250);
    return LOOP_CONTINUE;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(organiser_dates_mutex);
    special_list[static_cast<size_t>(slot)].text = answer;
    special_list[static_cast<size_t>(slot)].active = 1;
    // The display line must be filled as well as the record, since first_free_line judges a slot
    // free by its empty display line.
    special_display_table[static_cast<size_t>(slot)] = answer;
    special_count = static_cast<int16_t>(count + 1);
  }
  mode_set(mb::special_list_changed);
  return count == 0 ? LOOP_CONTINUE : test_border_proc(count + 1, window_items());
}

// Indexed by the priority class less one: class 2 is REGULAR.
const char* const class_names[] = {"IDLE-TIME", "REGULAR", "TIME-CRITICAL", "FIXED-HIGH"};

// The present priority is read first, because the level change is worked out from it and the
// closing message shows old and new side by side.
int change_priority(int n, int w) {
  const PopupItem* it = item_at(n);
  // The item's value is an index into popup_tasks, checked here against the task list as it is
  // now.
  if (!it || it->value < 0 || it->value >= static_cast<int>(popup_tasks.size())) return LOOP_CONTINUE;
  const int pid = popup_tasks[static_cast<size_t>(it->value)].process_id;
  int old_class = 0, old_level = 0;
  if (const int rc = platform::get_process_priority(pid, old_class, old_level); rc != 0) {
    say_time_cleanup(rc == platform::priority_refused ? std::string("PRIORITY PROCESS ID unavailable!")
                                                      : message_format("Error: Routine - DosGetPrty rc=%d", {rc}),
                     2000);
    return LOOP_CONTINUE;
  }
  // The process id is set only while the priority popup is up and cleared whatever the answer, so
  // that no later popup finds a stale one.
  priority_popup_pid = pid;
  const int row = case_display_list(priority_popup_code, no_statement, 0, w);
  priority_popup_pid = 0;
  if (row < 0 || row > 5) return LOOP_CONTINUE;
  int cls = 0, change = 0;
  if (row <= 1) {
    // Rows 0 and 1 raise or lower the level by up to 10. The setter takes a difference, so the old
    // level is subtracted again: a move from 25 to 31 is passed as 6. The class stays 0 here, as
    // only the level is to move.
    change = platform::moved_priority_level(old_level, row == 0 ? 10 : -10) - old_level;
  } else {
    // Rows 2 to 5 choose classes 1 to 4 with no level change: row 3 gives class 2, REGULAR.
    cls = row - 1;
  }
  if (const int rc = platform::set_process_priority(pid, cls, change); rc != 0) {
    say_time_cleanup(rc == platform::priority_refused
                         ? std::string("Protected Task - Can NOT change PRIORITY!")
                         : message_format("Error: Could not change Task Priority Class! rc=%d", {rc}),
                     2000);
    return LOOP_CONTINUE;
  }
  int new_class = 0, new_level = 0;
  // The priority is read back, so the message shows what the system now reports and not what was
  // asked for.
  if (platform::get_process_priority(pid, new_class, new_level) != 0) return LOOP_CONTINUE;
  if (old_class >= 1 && new_class >= 1) {
    say_time_cleanup(message_format("Priority Class %s -> %s and Level %d -> %d",
                                    {class_names[old_class - 1], class_names[new_class - 1], old_level, new_level}),
                     1000);
  } else {
    say_time_cleanup(message_format("Priority Class %d -> %d and Level %d -> %d",
                                    {old_class - 1, new_class - 1, old_level, new_level}),
                     1000);
  }
  return LOOP_CONTINUE;
}

// The colour fields popup: a field's colour chosen in popup 152.
int choose_color(int n, int w) {
  // Row 0 is no field of its own: it puts back the normal colours without opening the colour
  // popup.
  if (n == 0) {
    set_mono_normal_colors(0);
    mode_set(mb::profile_changed);
    return LOOP_CLOSE_REDRAW;
  }
  if (n < 0 || n >= color_field_count) return LOOP_CONTINUE;
  const int kept = file_no.load();
  // The cursor row is lent to the colour popup: it holds the field's present colour while that
  // popup is up, and the old row is put back before the answer is looked at.
  file_no = color_table[n].load();
  const int chosen = case_display_list(152, no_statement, 0, w);
  file_no = kept;
  if (chosen < 0 || chosen > 15) return LOOP_CONTINUE;
  namespace f = color_field;
  // The fields that row 1 sets together. The group fields all_back_color and all_tree_back_color
  // are in the list too, so their own rows show the chosen colour.
  static constexpr std::array all_back = {f::all_back_color,         f::list_screen_back_color, f::clock_back_color,
                                          f::header_back_color,      f::trailer_back_color,     f::all_tree_back_color,
                                          f::tree_stats_keyback_color, f::tree_stats_back_color, f::tree_name_back_color,
                                          f::tree_clock_back_color,  f::tree_back_color,        f::tree_box_back_color,
                                          f::tree_pulldown_back_color};
  static constexpr std::array tree_back = {f::all_tree_back_color,   f::tree_stats_keyback_color, f::tree_stats_back_color,
                                           f::tree_name_back_color,  f::tree_clock_back_color,    f::tree_back_color,
                                           f::tree_pulldown_back_color};
  // Rows 1 and 2 stand for groups: row 1 writes one colour to 13 background fields, row 2 to 7
  // tree fields. They write without comparing, since the members may differ even when the group's
  // own colour is the one chosen.
  if (n == 1 || n == 2) {
    for (int field : n == 1 ? std::span<const int>(all_back) : std::span<const int>(tree_back))
      color_table[field] = static_cast<int16_t>(chosen);
    mode_set(mb::profile_changed);
    return LOOP_CLOSE_REDRAW;
  }
  // Choosing the colour already set leaves the profile unmarked and saves a redraw.
  if (color_table[n].load() == chosen) return LOOP_CONTINUE;
  color_table[n] = static_cast<int16_t>(chosen);
  mode_set(mb::profile_changed);
  return LOOP_CLOSE_REDRAW;
}

void put_state(int n, size_t column, int on) {
  std::string* row = window_row_text(n);
  if (!row) return;
  const std::string s = on ? option_state_yes : option_state_no;
  // The row is first grown with blanks, because replacing at a position beyond the end of a string
  // throws. With column 40 and a state text of 3 characters, the row is made at least 43 long.
  if (row->size() < column + s.size()) row->resize(column + s.size(), ' ');
  row->replace(column, s.size(), s);
}

int toggle_copy_option(int n) {
  // The order here is the order of the popup's rows, as n indexes it directly.
  NumSetting* options[] = {&spcopy_after_ts_enabled, &spcopy_ts_enabled, &spcopy_date_enabled, &spcopy_exact_enabled};
  if (n < 0 || n > 3) return LOOP_CONTINUE;
  NumSetting& o = *options[n];
  o = static_cast<int16_t>(o.load() ? 0 : 1);
  put_state(n, copy_option_state_column, o.load());
  draw_row(n);
  return LOOP_CONTINUE;
}

// Rows 0 to 4 are the options that can be combined, rows 5 to 7 the exclusive ones, of which at
// most one is on. Touching one group switches the whole other group off.
int toggle_list_option(int n) {
  NumSetting* enabled[] = {&readonly_enabled, &hidden_enabled, &system_enabled, &directories_enabled,
                           &archive_enabled};
  NumSetting* exclusive[] = {&hidden_exclusive, &readonly_exclusive, &directories_exclusive};
  if (n < 0 || n > 7) return LOOP_CONTINUE;
  if (n <= 4) {
    *enabled[n] = static_cast<int16_t>(enabled[n]->load() ? 0 : 1);
    for (NumSetting* x : exclusive) *x = 0;
  } else {
    // Row 6 is exclusive[1], readonly_exclusive.
    NumSetting& x = *exclusive[n - 5];
    x = static_cast<int16_t>(x.load() ? 0 : 1);
    for (NumSetting* other : exclusive)
      if (other != &x) *other = 0;
    for (NumSetting* e : enabled) *e = 0;
  }
  // One toggle can change several options, so all eight state texts are written again and the
  // shown rows repainted, not just row n.
  for (int k = 0; k < 8; ++k) put_state(k, list_option_state_column, k <= 4 ? enabled[k]->load() : exclusive[k - 5]->load());
  if (WindowRecord* w = current_window) {
    w->set(win_redraw_rows);
    show_rows(w->first_data_row, w->first_shown, w->first_data_row + w->rows_shown - 1, w->last_shown,
              special_edit_mode);
  }
  return LOOP_CONTINUE;
}

int choose_line_mode(int n, StatementRef s, int w) {
  static constexpr int modes[] = {25, 43, 50, 60};
  if (n < 0 || n > 3) return LOOP_CONTINUE;
  // The mode hook is given only the statement, the row and the window type, so the wanted number
  // of lines travels in this setting and must be set before the call.
  wanted_rows = static_cast<int16_t>(modes[n]);
  if (modes[n] == num_rows.load()) {
    platform::refusal_beep();
    say_time_cleanup(message_format("          Already in %d line mode!          ", {modes[n]}), 2000);
    return LOOP_CONTINUE;
  }
  return SetMode_hook(s, n, w);
}

// Edits a row's text in place on its screen line: 1 with a new text, 0 when
// unchanged.
int edit_row_in_place(int n, std::string& text) {
  WindowRecord* w = current_window;
  if (!w) return 0;
  const std::string row = row_text(n);
  // The leading blank of the row is not part of the text; it stays on screen, which is why the
  // field starts one column to the right.
  text = row.size() > 1 ? row.substr(1) : std::string();
  static const char accepted[] =
      " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789\"`./,\\_+-=!@#$%^&*()[]{}?<>;':~";
  static const char escape_terminator[] = "\x1b";
  static const char f3_key[] = {61, 0};
  const int screen_row = w->first_data_row + (n - w->first_shown);
  const int answer = get_screen_e(text, w->text_width - 1, 1, edit_field_fore_color.load(),
                                  edit_field_back_color.load(), escape_terminator, f3_key, accepted, screen_row,
                                  w->first_text_column + 1, 0);
  // An edit left without acceptance and an emptied field both count as no change. The text may
  // have been altered by then, so a caller may use it only after the answer 1.
  if (answer != 0 || text.empty()) return 0;
  return 1;
}

int edit_special_row(int n) {
  std::string text;
  if (edit_row_in_place(n, text)) {
    saved_find_text = " " + text;
    mode_set(mb::special_list_changed);
    if (const PopupItem* it = item_at(n)) {
      std::lock_guard<std::recursive_mutex> lock(organiser_dates_mutex);
      // The slot is the item's value, not the row number: after a deletion the two differ, since
      // the gap in the table is not shown as a row.
      special_list[static_cast<size_t>(it->value)].text = text;
    }
    rewrite_row(n, text, current_window ? current_window->text_width : 0);
  } else {
    // The row is painted again to take the edit field's colours and typed text off the screen.
    draw_row(n);
  }
  return LOOP_CONTINUE;
}

int choose_pulldown(int n) {
  const PopupItem* it = item_at(n);
  const int v = it ? it->value : 0;
  // LOOP_SELECTED says only that a row was chosen; which one is passed on here.
  pulldown_choice = static_cast<int16_t>(v);
  const int c = code_now();
  const bool custom = v == custom_user_a.load() || v == custom_user_b.load();
  // In these two popups a custom user command is also handed on as a pushed key.
  if ((c == 183 || c == 186) && custom) mode_bits->pushed_key = static_cast<int16_t>(v);
  if (v == 207 || v == 244 || v == 211 || custom) mode_set(mb::tree_redraw_pending);
  return LOOP_SELECTED;
}

int edit_option(int c, StatementRef s, int n, int w) {
  const int answer = case_switch_options_hook(c, s, n, w);
  // Marked whatever the hook answers, so the profile counts as changed even when the edit was
  // given up.
  mode_set(mb::profile_changed);
  // The row texts are built anew from the settings before anything is drawn, as both the repaint
  // below and draw_row show the stored texts.
  if (WindowRecord* win = current_window; win && win->items) set_up_option_popup_rows_hook(*win->items);
  // The redraw is done here and the answer turned into LOOP_CONTINUE. Other answers go back to the
  // caller unchanged, after row n alone is drawn.
  if (answer == LOOP_REDRAW) {
    if (WindowRecord* win = current_window) {
      win->set(win_redraw_rows);
      show_rows(win->first_data_row, win->first_shown, win->first_data_row + win->rows_shown - 1, win->last_shown,
                special_edit_mode);
    }
    return LOOP_CONTINUE;
  }
  draw_row(n);
  return answer;
}

}  // namespace

// An empty answer means either that there is no such row or that the row has no file.
std::string popup_item_file_name(int item) {
  const PopupItem* it = item_at(item);
  return it ? it->path : std::string();
}

int popup_item_mark(int item) {
  const PopupItem* it = item_at(item);
  return it ? it->mark : 0;
}

void split_todo_entry(const std::string& entry, std::string& subject, std::string& file_name) {
  // The last separator is the one that counts, so a subject may hold the character itself but a
  // file name may not. An entry without one is all subject.
  const size_t at = entry.rfind(static_cast<char>(todo_separator.load()));
  if (at == std::string::npos) {
    subject = entry;
    file_name.clear();
    return;
  }
  subject = entry.substr(0, at);
  size_t from = at + 1;
  while (from < entry.size() && entry[from] == ' ') ++from;
  file_name = entry.substr(from);
}

std::string todo_entry(const std::string& subject, const std::string& file_name) {
  const std::string head = subject + static_cast<char>(todo_separator.load());
  // The head is padded to 44 columns so that file names line up; a longer head keeps its full
  // width and is not cut. "Shopping" and the separator take 9 columns, 35 blanks follow, then one
  // more blank and the file name.
  return platform::fit_to_width(head, std::max(44, platform::display_width(head))) + " " + file_name;
}

// Answers how many fields were found, 0 to 3, in the order date, time, text. Fields not reached
// keep the values set at the start: no_date_time for the time and an empty text.
int read_dates_line(const std::string& line, std::string& date, std::string& time, std::string& text) {
  // The line is taken as padded with blanks to 80 characters.
  std::string padded = line;
  if (padded.size() < 80) padded.resize(80, ' ');
  size_t at = 0;
  // Skips blanks and takes a word of at most the given length, moving the shared position on. A
  // longer word is split, not refused: of 12 characters without a blank, 10 become the date and
  // the other 2 the time.
  auto word = [&](size_t most, std::string& out) {
    while (at < padded.size() && std::isspace(static_cast<unsigned char>(padded[at]))) ++at;
    const size_t from = at;
    while (at < padded.size() && at - from < most && !std::isspace(static_cast<unsigned char>(padded[at]))) ++at;
    out = padded.substr(from, at - from);
    return at > from;
  };
  date.clear();
  time = no_date_time;
  text.clear();
  if (!word(10, date)) return 0;
  std::string t;
  if (!word(8, t)) return 1;
  time = t;
  while (at < padded.size() && std::isspace(static_cast<unsigned char>(padded[at]))) ++at;
  // The text must have its full width left in the padded line. After a 10-character date and a
  // 5-character time, with one blank after each, it starts at 17 and 63 of the 80 characters
  // remain to be compared with that width. With no text at all nothing remains, so the answer is
  // 2.
  if (padded.size() - at < static_cast<size_t>(dates_text_width)) return 2;
  text = padded.substr(at, dates_text_width);
  return 3;
}

int case_select_item(int c, StatementRef s, int n, int w) {
  // Turns the popup row into the stored protocol number: row 1 stores 2, row 5 stores 1.
  static constexpr int16_t protocols[] = {0, 2, 3, 4, 5, 1};
  // The popup shown decides what a selection means; the command number c is only passed on to the
  // functions that take it.
  const int code = code_now();
  switch (code) {
    // The row number itself is the result: change_priority opens this popup and reads the row from
    // the answer.
    case priority_popup_code: return n;
    case transfer_program_popup_code:
      if (n >= 0 && n <= 5) commun_protocol = protocols[n];
      return n;
    case 151: return choose_color(n, w);
    case 150: return process_timer_proc(n);
    case 189:
      // Has to be set before the timer popup opens, because process_timer_proc finds its timer
      // through it.
      current_timer = static_cast<int16_t>(n);
      return case_display_list(150, no_statement, 0, w);
    case 171: return process_window_proc(w, window_menu_fixed_count.load());
    case 191: return process_format_proc(n, w);
    case 194:
    case 200:
      // Marks the row and then moves the cursor down; only the answer of the move is returned.
      tcase_mark_hook(c, s, n, w);
      return tcase_move_down_hook(c, s, n, w);
    case 196:
      process_printer_list_proc(n);
      return LOOP_CONTINUE;
    case 193:
      if (const PopupItem* it = item_at(n); it && !it->path.empty()) start_session_line(it->path);
      return LOOP_CONTINUE;
    case 198:
      process_dates_proc(n, w);
      return LOOP_CONTINUE;
    case 245: return edit_special_row(n);
    case 192:
      if (const PopupItem* it = item_at(n); it && it->value >= 0 && it->value < static_cast<int>(popup_tasks.size()))
        switch_session(popup_tasks[static_cast<size_t>(it->value)].title);
      return LOOP_CONTINUE;
    case 195: return edit_option(c, s, n, w);
    case 190: return choose_line_mode(n, s, w);
    case 197: return toggle_copy_option(n);
    case 199: return toggle_list_option(n);
    default: break;
  }
  // A range test, so it comes after the switch: a code with a case of its own is dealt with there
  // first.
  if (code >= first_pulldown_code && code <= command_list_code) return choose_pulldown(n);
  if (is_filespec_popup_code(code)) return LOOP_SELECTED;
  return beep_on();
}

int case_insert_item(int, StatementRef, int n, int w) {
  const int code = code_now();
  // A task cannot be inserted, so in the task list this command changes the priority of the task
  // on the row.
  if (code == 192) return change_priority(n, w);
  if (is_slot_list(code)) return insert_slot_entry(code);
  if (code == 198) return insert_dates_entry();
  if (code == 245) return insert_special_entry();
  return LOOP_REFRESH;
}

int case_delete_item(int, StatementRef, int n, int) {
  const int code = code_now();
  const bool history_popup = is_filespec_popup_code(code);
  const bool organiser_list = code == 193 || is_todo(code) || code == 198 || code == 245;
  // Popups with fixed rows refuse the deletion before any question is asked.
  if (!history_popup && !organiser_list && code != 192) return beep_on();
  // A killed task cannot come back: it is confirmed like a list entry.
  if (organiser_list || code == 192) {
    // Only the answer 1 deletes; Escape and No both leave the list alone. Entries of a prompt
    // history go without a question.
    if (ask_popup(message_row.load(), "Are you sure you want to DELETE this ITEM", 1, 0) != 1) return LOOP_CONTINUE;
  }
  int count = 0;
  if (code == 192) {
    const PopupItem* it = item_at(n);
    if (!it || it->value < 0 || it->value >= static_cast<int>(popup_tasks.size())) return LOOP_CONTINUE;
    const TaskEntry& t = popup_tasks[static_cast<size_t>(it->value)];
    if (kill_session(t.session_id, t.title) != 0) {
      say_time_cleanup("Error: Could not Kill Task!", 2000);
    } else {
      // The row of a killed task stays in place with this text instead of being removed, so the
      // other rows keep their items.
      rewrite_row(n, platform::cut_to_width("***TASK DELETED***", std::max(0, current_window->text_width - 1)),
                  current_window->text_width);
    }
    return LOOP_CONTINUE;
  }
  if (history_popup) {
    if (!popup_queue) return LOOP_CONTINUE;
    Queue& q = *popup_queue;
    const char* e = q_first(q);
    // The walk moves the queue's current entry along to entry n, and that current entry is what
    // q_delete_current takes out. Any other call that moves it must not come in between.
    for (int k = 0; e && k < n; ++k) e = q_next(q, 1);
    if (!e) return LOOP_CONTINUE;
    q_delete_current(q);
    count = q_count(q);
  } else if (is_slot_list(code)) {
    const SlotList l = slot_list(code);
    const PopupItem* it = item_at(n);
    if (!it) return LOOP_CONTINUE;
    // The slot is emptied and the entries after it keep their numbers; the next insertion fills
    // the gap.
    set_text_setting(l.first_setting + it->value, "");
    count = slot_count(l);
    mode_set(mb::profile_changed);
  } else {
    const PopupItem* it = item_at(n);
    if (!it) return LOOP_CONTINUE;
    std::lock_guard<std::recursive_mutex> lock(organiser_dates_mutex);
    const size_t v = static_cast<size_t>(it->value);
    if (code == 198) {
      important_dates[v] = ImportantDateRecord{};
      // Clearing the display line is what frees the slot for first_free_line; resetting the record
      // alone would not.
      dates_display_table[v].clear();
      dates_count = static_cast<int16_t>(std::max(0, dates_count.load() - 1));
      count = dates_count.load();
      mode_set(mb::dates_list_changed);
    } else {
      special_list[v] = SpecialListRecord{};
      special_display_table[v].clear();
      special_count = static_cast<int16_t>(std::max(0, special_count.load() - 1));
      count = special_count.load();
      mode_set(mb::special_list_changed);
    }
  }
  // The cursor is to land on the row above the deleted one. Deleting row 0 leaves no row to look
  // for, so the text is empty.
  saved_find_text = n > 0 ? row_text(n - 1) : std::string();
  return test_border_proc(count, window_items());
}

int case_save_options(int c, StatementRef, int, int) {
  if (code_now() != 195) return LOOP_CONTINUE;
  // The screen is kept over the profile writer and put back afterwards, so whatever the writer
  // shows does not stay in the popup.
  std::unique_ptr<ScreenBlock> screen = save_screen();
  store_vx_def_hook(0, c == 234 ? 1 : 0);
  restore_screen(screen.get());
  screen.reset();
  mode_clear(mb::profile_changed);
  return LOOP_CLOSE;
}

int case_backup_item(int c, StatementRef s, int n, int w) {
  if (!is_todo(code_now())) return beep_on();
  return case_todo_gen_backup(c, s, n, w);
}

int case_rename_item(int c, StatementRef s, int n, int w) {
  if (!is_slot_list(code_now())) return beep_on();
  return case_todo_gen_rename(c, s, n, w);
}

int case_todo_gen_rename(int, StatementRef, int n, int) {
  const int code = code_now();
  const SlotList l = slot_list(code);
  const char* word = code == 194 ? "TODO" : "GENERAL";
  PopupItem* it = item_at(n);
  if (!it) return LOOP_CONTINUE;
  std::string subject, file_name;
  // The stored entry is split so that both prompts offer the present values; an edit starts from
  // the old name.
  split_todo_entry(slot_text(l, it->value), subject, file_name);
  while (!subject.empty() && subject.back() == ' ') subject.pop_back();
  if (get_destination_req(message_format("RENAME %s SUBJECT NAME: ", {word}), subject, history('R'), 1, 0, 2, 0) != 1) {
    vx_clear_messages();
    return LOOP_CONTINUE;
  }
  saved_find_text = subject;
  if (get_destination_req(message_format("RENAME %s FILE NAME: ", {word}), file_name, history('r'), 0, 1, 2, 0) != 1) {
    saved_find_text.clear();
    return LOOP_CONTINUE;
  }
  set_text_setting(l.first_setting + it->value, todo_entry(subject, file_name));
  // The popup is not rebuilt after a rename, so the item's file name and row text are brought up
  // to date by hand.
  it->path = file_name;
  if (std::string* row = window_row_text(n)) {
    const int width = current_window ? current_window->text_width : 0;
    // One column of the width goes to the leading blank, so the subject is cut to width - 1.
    std::string fresh = " " + platform::cut_to_width(subject, std::max(0, width - 1));
    while (fresh.size() > 1 && fresh.back() == ' ') fresh.pop_back();
    *row = fresh;
    it->text = fresh;
  }
  mode_set(mb::profile_changed);
  draw_row(n);
  vx_clear_messages();
  return LOOP_CONTINUE;
}

int case_todo_gen_backup(int command, StatementRef, int, int w) {
  const int code = code_now();
  // Choosing a destination in the tree can change the current disk; the old one is kept to tell
  // tree_display whether it did.
  const int disk_at_entry = cur_disk.load();
  const bool personal = code == 194;
  const std::string source = personal ? todo_file_directory.get() : generic_file_directory.get();
  TextSetting& dest_setting = personal ? todo_backup_dest : generic_backup_dest;
  std::string destination = dest_setting.get();
  const char* name = personal ? "TODO" : "GENERIC";
  const int count = slot_count(slot_list(code));
  const std::string question = message_format("%s List BACKUP Process.  Confirm each BACKUP", {name});
  tree_edited = 0;
  int answer = get_tree_destination(personal ? "BACKUP TODO List To: " : "BACKUP GENERIC List To: ", destination,
                                    no_destination_item, command, w, 1, current_window);
  if (display_mode.load() == 3 && answer != 27) {
    tree_display(cur_disk.load() != disk_at_entry ? 1 : 0, 1, 1, w);
    if (is_window_type(w) && current_window) {
      current_window->set(win_full_redraw);
      current_window->set(win_draw_frame);
      show_files();
    }
  }
  // Each list is tested by its own count, and a list of one entry is backed up too.
  if (answer != 27 && count >= 1) {
    // The answer has three meanings: Escape stops the backup, 1 asks before each file, and any
    // other answer copies without asking, which case_todo_copy learns from the empty question
    // word.
    const int confirm = ask_popup(message_row.load(), question, 1, 0);
    if (confirm != 27) {
      // Must come before the copy, since case_todo_copy reads the destination back from this
      // setting. It is kept only when the backup was not escaped from.
      dest_setting.set(destination);
      answer = case_todo_copy(command, confirm == 1 ? "BACKUP" : "", count, source);
    }
  }
  vx_clear_messages();
  return LOOP_CONTINUE;
}

int case_todo_copy(int command, const std::string& question_word, int count, const std::string& source_directory) {
  const int code = code_now();
  const char* name = code == 194 ? "TODO" : "GENERAL";
  // Only 1 chooses the comparing copy; any other answer, Escape included, goes on with the plain
  // one.
  const bool special =
      ask_popup(message_row.load(), message_format("Do you want to use SPECIAL_COPY in the %s list Backup Process ? Y/N ",
                                                   {name}),
                1, 0) == 1;
  const std::string destination = (code == 194 ? todo_backup_dest : generic_backup_dest).get();
  int answer = 1;
  const int rows = popup_items ? static_cast<int>(popup_items->size()) : 0;
  for (int i = 0; i < count && i < rows && answer != 27; ++i) {
    const std::string path = (*popup_items)[static_cast<size_t>(i)].path;
    // Only files named relative to the list's directory are backed up: NOTES.TXT is copied, while
    // C:\NOTES.TXT names its own drive and is passed over, as is an entry without a file.
    if (path.empty() || path.find(':') != std::string::npos) continue;
    std::string from = source_directory.empty() ? path
                       : source_directory + (source_directory.back() == '\\' ? "" : "\\") + path;
    std::string to = destination + (!destination.empty() && destination.back() == '\\' ? "" : "\\") + path;
    if (special) {
      // The compare answers non-zero for a file to leave alone.
      answer = vx_compare_copy_proc(command, i, question_word, from, to) == 0 ? 1 : 0;
    } else if (!question_word.empty()) {
      std::string q;
      special_sprintf(q, "%s %s TO %s", 0, 3, question_word, from, to);
      // Escape (27) ends the loop through its condition; any other answer but 1 skips this file
      // and goes on to the next.
      answer = ask_popup(message_row.load(), q, 1, 0);
    } else {
      answer = 1;
    }
    if (answer == 1) {
      std::string shown;
      special_sprintf(shown, "BACKING UP %s to %s ", 1, 2, from, to);
      // Escape during a copy is turned into the loop's own stop value; other results do not hold
      // up the files that follow.
      if (copy_files(from, to, 1) == 27) answer = 27;
    }
  }
  return answer;
}

int process_dates_proc(int n, int) {
  std::string text;
  if (edit_row_in_place(n, text)) {
    std::string date, time, body;
    // An edit without a date is dropped without a message, and the old row is drawn again at the
    // end.
    if (read_dates_line(text, date, time, body) > 0) {
      saved_find_text = " " + text;
      mode_set(mb::dates_list_changed);
      if (const PopupItem* it = item_at(n)) {
        std::lock_guard<std::recursive_mutex> lock(organiser_dates_mutex);
        ImportantDateRecord& r = important_dates[static_cast<size_t>(it->value)];
        r.date = date;
        r.time = time;
        r.text = body;
        rewrite_row(n, text, current_window ? current_window->text_width : 0);
        // Builds the stored display line from the new record, so it comes after the fields are
        // set. The lock is held from the record to here, so the two change together.
        set_dates_string(it->value, it->value);
      }
    }
  }
  draw_row(n);
  return LOOP_CONTINUE;
}

int process_printer_list_proc(int n) {
  if (n < 0 || n > 9) return LOOP_CONTINUE;
  std::string code;
  // Each row owns two settings in a row and the code is the first of them: row 3 reads
  // printer_code1 + 6.
  get_text_setting(setting_id::printer_code1 + 2 * n, code);
  if (code.empty()) return LOOP_CONTINUE;
  const std::string port = printer_port.get();
  const bool sent = port.size() > 4 && platform::upper(port.substr(0, 3)) == "LPT";
  // Printer names go through the printer map, never into a file of that
  // name; any other port is a file the codes are appended to.
  const int rc = platform::printer_number(port) >= 0
                     ? platform::print_data(code, port, platform::host_path(temp_disk.get()))
                     : platform::append_private_file(platform::host_path(port), code);
  const char* message = rc != 0 ? "Unable to access printer file: %s"
                        : sent  ? "PRINTER COMMANDS have been sent to %s"
                                : "PRINTER COMMANDS concatenated to %s";
  say_time_cleanup(message_format(message, {port}), 1000);
  return LOOP_CONTINUE;
}

int process_timer_proc(int n) {
  // The timer chosen in the timer list, which sets this before opening the popup; out of range, no
  // timer is touched.
  const int t = current_timer.load();
  if (t < 0 || t >= timer_count) return LOOP_CONTINUE;
  OrganiserTimer& timer = timer_table[static_cast<size_t>(t)];
  switch (n) {
    case 0:
      // Cleared before the state is set, so a thread that sees TIMER_START does not find the stop
      // time of the last run.
      timer.stop_time = 0;
      timer.state = TIMER_START;
      return LOOP_CONTINUE;
    case 1: {
      int16_t running = TIMER_RUNNING;
      // Only a running timer is stopped. Test and change are one atomic step, so a state that
      // another thread has just set is not overwritten.
      timer.state.compare_exchange_strong(running, TIMER_STOP);
      return LOOP_CONTINUE;
    }
    case 2: platform::refusal_beep(); return LOOP_CONTINUE;
    case 3: {
      std::string text = timer_buzzer_text(t);
      edit_timer(timer_place_row.load() + 3, timer_place_column.load(), text);
      set_timer_buzzer_text(t, text);
      if (std::string* row3 = window_row_text(3)) {
        const std::string* row0 = window_row_text(0);
        // The text starts one column after the length of row 0. Row 3 is first cut and then padded
        // to exactly that length, so the old text goes: with row 0 at 20 characters, a row of 30
        // is cut to 21 and one of 15 is padded to 21.
        const size_t at = (row0 ? row0->size() : 0) + 1;
        row3->resize(std::min(row3->size(), at), ' ');
        if (row3->size() < at) row3->resize(at, ' ');
        *row3 += text;
      }
      return LOOP_REFRESH;
    }
    default: return LOOP_CONTINUE;
  }
}
