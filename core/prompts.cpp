/*
 * Asks for texts with a history and edits single fields of a row in place. A prompt first settles
 * where it goes, message line or centred box, and then loops: the field editor answers a status,
 * process_gen_popup_proc turns it into accept, cancel or edit again, and status 0 goes round once
 * more. The row editors share edit_in_row, which puts the screen under the field back before they
 * check the text and store it. Drives, popups and the tree are reached through hook pointers, and
 * the histories are queues shared with the popups through popup_queue.
 */
#include "core/prompts.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <sstream>

#include "core/field_editor.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/screen_modes.h"
#include "core/window.h"
#include "core/window_colors.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/beep.h"
#include "platform/text_width.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "state/trace.h"

// Period, comma, blank, quote and both slashes are left out on purpose of this common set: a
// prompt appends the ones it allows. Adding "/" here would let it into the name fields that must
// refuse it.
const char name_characters[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_+-=!@#$%^&*()[]{}?<>;':`~";

Queue missing_dir_queue = nullptr;
Queue new_dir_queue = nullptr;
std::string missing_dir_entry;
std::string new_dir_entry;
Queue* popup_queue = nullptr;
Queue printer_history = nullptr;

// The position of a key is also its slot in history_queues: 'a' is slot 0 and '3' is slot 13. Case
// counts, so 'b' and 'B' are two histories.
const char parm_queue_keys[] = "abcdefghijklm3456" "9BCDEFGMNOPRpqrstuvSTUVWXYyZ";

namespace {

// The size takes off the terminating zero of the key string, which sizeof counts.
Queue history_queues[sizeof parm_queue_keys - 1] = {};

int no_popup(int, int, int, int, int, std::string&) { return 27; }
int no_path(std::string&, int) { return 1; }
int no_current(std::string&) { return -2; }
// Non-zero means not a floppy; edit_pc_name narrows its field on 0.
int no_floppy(const char*) { return 1; }
std::string no_entry(int, int) { return {}; }
void no_messages() {}

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter because toupper is undefined for negative char values.
bool equal_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::string without(std::string set, char c) {
  set.erase(std::remove(set.begin(), set.end(), c), set.end());
  return set;
}

// Where a prompt goes: on the message line, or in a centred box across the
// whole width whose saved area is put back afterwards.
class PromptPlace {
 public:
  PromptPlace(bool may_use_line, int message_width, int line_room, int box_room, int box_fore, int box_back,
              int line_fore, int line_back)
      : on_line_(may_use_line && (message_row.load() > 2 || mode_on(mb::main_view_hidden))) {
    if (on_line_) {
      // The column comes out of the field width here: with a 15-column message at column 0 and a
      // line_room of 80, 65 columns are left to type in.
      row = message_row.load();
      column = message_column.load();
      width = line_room - message_width - column;
      fore = line_fore;
      back = line_back;
    } else {
      // The box takes five rows with the prompt in the middle one. With 25 rows and no offset, top
      // is 12 - 4 = 8, the box covers rows 8 to 12 and the prompt is on row 10.
      const int top = num_rows.load() / 2 + middle_box_offset.load() - 4;
      MessageSetup(area_, top, 0, top + 4, 79, 0, 1, 0);
      row = top + 2;
      column = 2;
      width = box_room - message_width;
      fore = box_fore;
      back = box_back;
    }
    // A message wider than the room would otherwise give a negative field width.
    width = std::max(width, 0);
  }
  PromptPlace(const PromptPlace&) = delete;
  PromptPlace& operator=(const PromptPlace&) = delete;

  bool on_line() const { return on_line_; }
  // Has no effect on the message line, where no area was saved, nor when called twice. Nothing
  // else redraws what the box covered, so a prompt must call this before it leaves.
  void put_back() {
    if (!area_) return;
    VXRestoreScreenArea(area_.get());
    area_.reset();
  }

  int row = 0;
  int column = 0;
  int width = 0;
  int fore = 0;
  int back = 0;

 private:
  bool on_line_;
  std::unique_ptr<AreaBlock> area_;
};

// Edits text in place from column on row over a saved strip of the row:
// 13 Enter, 27 Escape or F3 (the text then stays as edited).
int edit_in_row(int row, int column, std::string& text, int width, const std::string& accepted) {
  // The clamps keep the field inside the 80 columns: at column 70 a width of 20 becomes 10.
  column = std::clamp(column, 0, 79);
  width = std::clamp(width, 0, 80 - column);
  // The strip runs to the end of the row, not just under the field. It is null when the save
  // failed, hence the test before it is put back.
  std::unique_ptr<AreaBlock> strip = VXSaveScreenArea(row, column, row, 79);
  const int r = get_screen_e(text, width, 0, edit_field_fore_color.load(), edit_field_back_color.load(), "\x1b",
                             "=", accepted.c_str(), row, column, 0);
  if (strip) VXRestoreScreenArea(strip.get());
  // Whatever else ended the field counts as 27, so the callers have a single value to test for
  // cancel.
  return r == 13 ? 13 : 27;
}

// The column of a name in a list row: the layout's column, from the first
// text column in a list window.
int list_field_column(int layout_column) {
  WindowPaint w;
  if (is_list_window_type(mode.load()) && current_window_paint(w)) return layout_column + w.first_text_column;
  return layout_column;
}

bool valid_entry(int index) { return index >= 0 && index < static_cast<int>(file_list.size()); }

}  // namespace

// The pointers start on real functions, so the prompts call them without a null test; a hook must
// not be set to null.
int (*general_popup_proc_hook)(int code, int left, int top, int right, int bottom, std::string& buffer) = no_popup;
int (*set_path_hook)(std::string& path, int report) = no_path;
int (*get_path_hook)(std::string& buffer) = no_current;
int (*IsFloppy_hook)(const char* path) = no_floppy;
std::string (*tree_entry_path_hook)(int disk, int entry) = no_entry;
void (*vx_clear_messages_hook)() = no_messages;

Queue* history_queue(char key) {
  // strchr also finds the terminating zero, so key 0 is sorted out first; it would otherwise give
  // an index one past the array.
  const char* p = key ? std::strchr(parm_queue_keys, key) : nullptr;
  return p ? &history_queues[p - parm_queue_keys] : nullptr;
}

// An empty buffer counts as a cancel unless the history popup key was pressed, since that key is
// useful on an empty field. A status that fits none of the branches is passed on unchanged.
int process_gen_popup_proc(int code, std::string& buffer, Queue& queue, int& status) {
  TRACE_FUNC();
  if (status == 27 || (buffer.empty() && status != history_popup_key)) {
    buffer.clear();
    status = 27;
  } else if (status == history_popup_key) {
    // Must be set before the hook is called, because the popup takes the history to show from
    // here.
    popup_queue = &queue;
    const int r = general_popup_proc_hook(code, 0, 0, 0, 0, buffer);
    // A pick in a file-specification popup is accepted at once. Other answers except 27 give 0, so
    // the caller's loop opens the field again with the buffer the popup left.
    if (r == LOOP_SELECTED && is_filespec_popup_code(code)) {
      status = 1;
    } else if (r == 27) {
      buffer.clear();
      status = 27;
    } else {
      status = 0;
    }
  } else if (status == 0) {
    status = 1;
  }
  return status;
}

int get_destination_req(const std::string& message, std::string& buffer, Queue& queue, int wide_set,
                        int allow_empty, int placement, int echo, int name_field) {
  TRACE_FUNC();
  // Kept because a cancel empties the buffer inside process_gen_popup_proc.
  const std::string first = buffer;
  // An empty text is not stored; one already in the history moves to its newest end.
  add_q_unique(queue, n_queue.load(), buffer);
  const int message_width = platform::display_width(message);
  PromptPlace place(placement == 2, message_width, 79, 76, entry_fore_color.load(), entry_back_color.load(),
                    message_fore, message_back);
  // Paths take "/" as well as "\".
  std::string accepted = std::string(name_characters) + ".\"\\ /";
  if (wide_set) accepted += ",";
  // Takes back the "/" that was added for paths just above.
  if (name_field) accepted = without(accepted, '/');

  int status = 0;
  while (status == 0) {
    status = get_screen_queue(queue, n_queue.load(), buffer, message, place.width, 0, place.fore, place.back,
                              accepted.c_str(), place.row, place.column, 1, destination_popup_code);
    // An allowed empty entry has to be caught here, since process_gen_popup_proc would turn it
    // into a cancel.
    if (allow_empty && buffer.empty() && status != 27) {
      status = 1;
    } else {
      process_gen_popup_proc(destination_popup_code, buffer, queue, status);
    }
    // A bare ".." as a name would put the file one directory up.
    if (status == 1 && name_field && buffer == "..") {
      // This also catches a ".." picked from the history popup; status 0 sends the user back to
      // the field.
      platform::refusal_beep();
      status = 0;
    }
  }

  if (place.on_line()) {
    if (!mode_on(mb::screen_framed)) vx_clear_messages_hook();
  } else {
    place.put_back();
  }
  // Brings back the offered text after a cancel. With allow_empty the buffer stays empty, so the
  // caller has to tell a cancel from an empty answer by the 27.
  if (!allow_empty && status == 27) buffer = first;
  if (echo) {
    // On the framed screen the echo is written on a clean line.
    if (mode_on(mb::screen_framed)) say_position(std::string(79, ' '), message_row.load(), 0);
    // The answer follows the prompt where the frame put it.
    const int column = mode_on(mb::screen_framed) ? std::max<int>(message_column.load(), 1) : message_column.load();
    say_position(message, message_row.load(), column);
    say_position(buffer, message_row.load(), column + message_width);
  }
  return status;
}

int change_dir(std::string& path) {
  TRACE_FUNC();
  // Being an object on the stack, it gives upcase its old value back on every return below.
  UpcaseOff typed_as_is;
  const int m = mode.load();
  const bool own_window = m == tree_mode || m == window_pc_mode || m == window_mf_mode || m == special_edit_mode;
  const std::string prompt = own_window ? "Desired Missing Tree Directory: " : "New Directory: ";
  const int code = own_window ? missing_dir_popup_code : new_dir_popup_code;
  std::string& entry = own_window ? missing_dir_entry : new_dir_entry;
  Queue& queue = own_window ? missing_dir_queue : new_dir_queue;

  // From here path holds the current directory, which the typed text is compared with further
  // down.
  if (get_path_hook(path) != 0) return -4;

  const int prompt_width = platform::display_width(prompt);
  PromptPlace place(true, prompt_width, 80, 74, entry_fore_color.load(), entry_back_color.load(),
                    entry_fore_color.load(), entry_back_color.load());
  const std::string accepted = std::string(name_characters) + ". \\/";
  int status = 0;
  while (status == 0) {
    status = get_screen_queue(queue, n_queue.load(), entry, prompt, place.width, 0, place.fore, place.back,
                              accepted.c_str(), place.row, place.column, 0, code);
    process_gen_popup_proc(code, entry, queue, status);
  }
  if (place.on_line()) vx_clear_messages_hook();
  else place.put_back();
  if (status == 27) return 0;

  // Inside the program paths keep "\"; a Linux path stays as typed.
  std::string typed = entry;
  // "a/b" becomes "a\b", while "/home/x" keeps its slashes because it starts with one.
  if (typed.empty() || typed[0] != '/') std::replace(typed.begin(), typed.end(), '/', '\\');

  const std::string host_disk = main_frame_name.get();
  // Only the beginning of the entry is compared, so text after the disk name does not matter. An
  // empty disk name would match any entry, hence the first test.
  if (!host_disk.empty() && equal_ignoring_case(typed.substr(0, host_disk.size()), host_disk)) return 8;
  // Typing "C:" while the path is "C:\DATA" counts as being there already.
  const bool drive_of_path = typed.size() == 2 && typed[1] == ':' && !path.empty() &&
                             std::toupper(static_cast<unsigned char>(typed[0])) ==
                                 std::toupper(static_cast<unsigned char>(path[0]));
  if (equal_ignoring_case(typed, path) || drive_of_path) return m == window_pc_mode ? 0 : 1;

  std::string target = typed;
  // The hook takes its argument by reference, so it gets a copy and typed stays intact for the
  // second attempt.
  if (set_path_hook(target, 1) == 0) {
    path = target;
    return 1;
  }
  // The second attempt puts the path of the current disk's tree entry 0 in front, which makes no
  // sense for an entry that names a drive itself.
  if (typed.find(':') != std::string::npos) return 0;
  std::string full = tree_entry_path_hook(cur_disk.load(), 0);
  // These two steps leave one backslash at the joint: "C:\" with "\DATA" and "C:" with "DATA" both
  // give "C:\DATA".
  if (!full.empty() && full.back() == '\\' && !typed.empty() && typed[0] == '\\') full.pop_back();
  if (!full.empty() && full.back() != '\\' && (typed.empty() || typed[0] != '\\')) full += '\\';
  full += typed;
  if (set_path_hook(full, 1) == 0) {
    path = full;
    return 1;
  }
  entry = typed;
  return 0;
}

int edit_pc_name(int row, int entry_index) {
  TRACE_FUNC();
  if (!valid_entry(entry_index)) return -1;
  const int m = mode.load();
  const int column = list_field_column(pc_name_col.load()) + (is_host_list_type(m) ? 0 : 1);
  // The general width reaches to column 78; the first matching case below replaces it.
  int width = 79 - column;
  WindowPaint w;
  if (m == mf_mode) width = 21;
  else if (IsFloppy_hook(current_path.get().c_str()) == 0) width = 12;
  else if (is_list_window_type(m) && current_window_paint(w)) width = w.text_width - 8;

  FileListEntry& e = file_list[static_cast<size_t>(entry_index)];
  // The editing works on a copy, so Escape or an empty answer leaves the list entry as it was.
  std::string text = entry_file_name(e);
  // No "/" in a name: it would put the file somewhere else.
  const std::string accepted = std::string(name_characters) + ".";
  for (;;) {
    if (edit_in_row(row, column, text, width, accepted) == 27) return 27;
    if (text.empty()) return -1;
    if (text == "..") {
      platform::refusal_beep();
      continue;
    }
    // Name and extension part at the first period, as the list loader does.
    const size_t dot = text.find('.');
    // "a.tar.gz" gives the name "a" and the extension "tar.gz".
    e.name = text.substr(0, dot);
    e.ext = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // Needed for a name ending in its only period: "abc." splits into "abc" and an empty
    // extension, which would otherwise look the same as "abc".
    e.real_name = dot != std::string::npos && e.ext.empty() ? text : std::string();
    return 0;
  }
}

int edit_mf_name(int row, int entry_index) {
  TRACE_FUNC();
  if (!valid_entry(entry_index)) return -1;
  const int column = list_field_column(host_name_col.load()) + (is_pc_list_type(mode.load()) ? 0 : 1);
  FileListEntry& e = file_list[static_cast<size_t>(entry_index)];
  std::string text = e.fn + " " + e.ft + " " + e.fm;
  if (edit_in_row(row, column, text, 20, std::string(name_characters) + "./ ") == 27) return 27;
  if (text.empty()) return -1;
  // File name, file type and file mode, at most 8, 8 and 2 characters.
  std::istringstream parts(text);
  std::string fn, ft, fm;
  // Blanks separate the parts and a missing part becomes empty; words after the third are dropped.
  parts >> fn >> ft >> fm;
  e.fn = fn.substr(0, 8);
  e.ft = ft.substr(0, 8);
  e.fm = fm.substr(0, 2);
  return 0;
}

int edit_timer(int row, int column, std::string& text) {
  TRACE_FUNC();
  static const std::string untouched = "(0000 MINS 00 SECS)";
  if (text.empty()) text = untouched;
  if (edit_in_row(row, column, text, 19, "() 0123456789MINSECS") == 27) {
    // An Escape on the unchanged pattern empties the text again, so the pattern is not taken for
    // an entered time.
    if (equal_ignoring_case(text, untouched)) text.clear();
    return 27;
  }
  return text.empty() ? -1 : 0;
}

int edit_mode(int row, int column) {
  TRACE_FUNC();
  std::string text;
  const std::string accepted = std::string(name_characters) + "./";
  for (;;) {
    if (edit_in_row(row, column, text, 2, accepted) == 27) return 27;
    // With one or two digits assured, stoi below can neither throw nor leave the int16_t range;
    // "07" is stored as 7.
    const bool digits = !text.empty() && text.size() <= 2 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) {
      wanted_rows.store(static_cast<int16_t>(std::stoi(text)));
      return 0;
    }
    platform::refusal_beep();
  }
}

int edit_time_date(int row, int column) {
  TRACE_FUNC();
  std::string text = spcopy_timestamp.get();
  const std::string accepted = std::string(name_characters) + "./";
  for (;;) {
    if (edit_in_row(row, column, text, 17, accepted) == 27) return 27;
    // Tests the length and the separators of a text laid out like "01/02/24 10:30:00"; the size
    // test comes first so that index 14 exists.
    if (text.size() > 14 && text[2] == '/' && text[5] == '/' && text[11] == ':' && text[14] == ':') break;
  }
  text = platform::fit_to_width(text, 17);
  spcopy_timestamp.set(text);
  // The first row of the special copy options shows the moment at column 33.
  if (std::string* shown = window_row_text(0)) {
    // The moment fills columns 33 to 49, so the row must be 50 long; replace throws when its start
    // lies beyond the end of the string.
    if (shown->size() < 50) shown->resize(50, ' ');
    shown->replace(33, 17, text);
  }
  return 0;
}
