/*
 * Obtains a destination path from the tree cursor, an edit line or the first followed by the
 * second, then splits it into a directory name and path kept in globals. get_tree_destination
 * saves the screen state, runs the chooser, opens the edit line when the answer calls for it, and
 * restores the view before save_before checks the text. Results share one code throughout: 1 is
 * accepted, 0 means the edit line is still to come, and 27 is cancelled. The tree is read under
 * its lock, with names and paths copied out.
 */
#include "tree/destination.h"

#include <strings.h>

#include <algorithm>
#include <string>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/queue.h"
#include "include/command_numbers.h"
#include "include/window_types.h"
#include "platform/beep.h"
#include "platform/text_width.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_cursor.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

std::atomic<int16_t> destination_chosen{0};
std::atomic<int16_t> tree_edited{0};
// Stays -1 unless the directory was picked outright in the chooser; an edited path does not set
// it.
int32_t destination_disk = -1;
int32_t destination_origin_disk = 0;
int32_t destination_origin_dir = 0;
std::string destination_dir_name;
std::string destination_dir_path;
std::string list_origin_name;
std::string list_origin_path;

namespace {

void nothing_to_free() {}

constexpr char destination_history = 'Z';
constexpr int destination_code = 83;
// The edit line keeps this much room for the prompt and the text; a longer
// destination shows its head on the message line.
constexpr int edit_line_room = 63;

// "X:" alone, or "X:/".
bool is_bare_drive(const std::string& path) {
  // The size is tested first so that path[1] is never read from a shorter string. "C:\" does not
  // count as bare.
  return (path.size() == 2 || (path.size() == 3 && path[2] == '/')) && path[1] == ':';
}

Queue& destination_queue() {
  // Static because a reference to it is returned: without a history queue, callers still get a
  // queue they can pass on.
  static Queue none = nullptr;
  Queue* q = history_queue(destination_history);
  return q ? *q : none;
}

struct CursorEntry {
  std::string name;
  std::string path;
};

CursorEntry cursor_entry() {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  // The disk index is checked before it is used to fetch the entry count. A cursor outside the
  // tree gives an empty name and path.
  if (cur_disk < 0 || cur_disk >= m.tree_disk_count || cur_dir < 0 || cur_dir >= m.disk(cur_disk).entry_count())
    return {};
  const TreeDirEntry& e = m.entry(cur_disk, cur_dir);
  return {e.name, e.path};
}

// The name edit_copy appends: a todo item's file name, or the list entry's
// name with its extension.
std::string item_name(int item, int window_type) {
  if (item == no_destination_item) return {};
  if (is_todo_popup_type(window_type)) return popup_item_file_name_hook(item);
  // An item outside the list yields no name, so edit_copy then offers just the directory.
  if (item < 0 || item >= static_cast<int>(file_list.size())) return {};
  const FileListEntry& e = file_list[static_cast<size_t>(item)];
  return e.ext.empty() ? e.name : e.name + "." + e.ext;
}

// The chooser's answer as a destination: the result so far (1 picked, 0
// the edit line follows, 27 cancelled).
int chooser_answer(int answer, std::string& destination, int item, int window_type) {
  const std::string path = cursor_entry().path;
  Queue& history = destination_queue();
  switch (answer) {
    case cmd_edit_select:
      destination = path;
      // A picked "C:" becomes "C:\", so it names the root and not the drive's current directory.
      if (is_bare_drive(destination)) destination += '\\';
      destination_disk = cur_disk;
      add_q_unique(history, n_queue, destination);
      return 1;
    case cmd_edit_path:
      destination = path;
      add_q_unique(history, n_queue, destination);
      return 0;
    case cmd_edit_copy:
      destination = path;
      if (destination.empty() || destination.back() != '\\') destination += '\\';
      destination += item_name(item, window_type);
      add_q_unique(history, n_queue, destination);
      return 0;
    case cmd_edit_old: {
      // A history without a current entry gives null, and the edit line then starts empty.
      const char* last = q_current(history);
      destination = last ? last : "";
      return 0;
    }
    case cmd_edit_new: destination.clear(); return 0;
    default: destination.clear(); return 27;
  }
}

// The edit line in its box; a head too long for the room stands on the
// message line and only the rest is edited. 1 on Enter, 27 cancelled.
int edit_destination(const std::string& prompt, std::string& destination) {
  // A prompt 10 cells wide leaves 53. A destination of 60 single-width characters then shows its
  // first 53 on the message line and leaves 7 to edit. With no room left by the prompt, the whole
  // text stays in the field.
  const int room = edit_line_room - platform::display_width(prompt);
  std::string head;
  std::string field = destination;
  if (room > 0 && platform::display_width(destination) > room) {
    // The cut is measured in display cells but applied in bytes, as the two differ for multibyte
    // text.
    const size_t cut = platform::prefix_bytes_for_width(destination, room);
    head = destination.substr(0, cut);
    field = destination.substr(cut);
    say(head);
  }
  const std::string accepted = std::string(name_characters) + " .\\";
  const int width = 76 - platform::display_width(prompt);
  // The cursor starts at the end of the text but stays inside the field: for a prompt of 10 cells
  // the width is 66 and the last position 65.
  const int cursor = std::max(0, std::min(platform::display_width(field), width - 1));
  const int status = ask_with_history(prompt, field, destination_history, destination_code, accepted, cursor);
  // The head was never in the field, so it must be joined on again; any status but 1 empties the
  // destination.
  destination = status == 1 ? head + field : std::string();
  return status;
}

// Puts the cursor on the entry whose path is exactly path: false when the
// tree holds none.
bool find_directory(const std::string& path) {
  // disk doubles as the found mark: once it is set, the outer loop stops too, so the first match
  // wins.
  int disk = -1, line = 0;
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    for (int d = 0; d < m.tree_disk_count && disk < 0; ++d)
      for (int l = 0; l < m.disk(d).entry_count(); ++l)
        if (m.entry(d, l).path == path) {
          disk = d;
          line = l;
          break;
        }
  }
  if (disk < 0) return false;
  find_tree_move(1, disk, line);
  return true;
}

void split_into(std::string name, const std::string& path, std::string& name_out, std::string& path_out) {
  // A bare drive has no directory name, so its path serves as the name too.
  if (is_bare_drive(path)) name = path;
  name_out = name;
  path_out = path;
}

}  // namespace

// Called without a null check, so it must always point to a function.
void (*free_showlines_hook)() = nothing_to_free;

int get_tree_destination(const std::string& prompt, std::string& destination, int item, int command,
                         int window_type, int draw, WindowRecord* window) {
  TRACE_FUNC();
  // The state saved from here on is put back further down, some of it only just before the single
  // return; an early return would leave the pipe mode and flags changed.
  const int16_t saved_mode = mode;
  const bool saved_subtree = mode_on(mb::subtree_function_running);
  const bool saved_header_sizes = mode_on(mb::header_sizes_forced);
  const bool saved_choice_active = mode_on(mb::destination_choice_active);
  const int16_t saved_contents = show_file_contents_flag;
  const bool saved_pipe = mode_on(mb::pipe_mode);
  // Keys come through the input pipe while the destination is chosen.
  pipe_mode_under_kbd_sem(true);
  mode_clear(mb::subtree_function_running);
  // Cleared first, so that finding it set later means a tree command in the chooser moved the
  // lines.
  mode_clear(mb::destination_find_first);
  show_file_contents_flag = 0;

  destination_disk = -1;
  destination_origin_disk = cur_disk;
  destination_origin_dir = cur_dir;
  destination.clear();

  bool use_cursor = false;
  // These window types and the rename mark go straight to the edit line; for the others,
  // auto_cursor_flag replaces the question.
  if (window_type != pc_mode && window_type != mf_mode && command != cmd_rename_mark)
    use_cursor = auto_cursor_flag || ask(message_row, "Do you wish to pick the Destination using the CURSOR", 1) != 0;

  int result = 0;
  // Starts from the present position, so the comparison after the choice also works when the
  // cursor was not used.
  int32_t disk = cur_disk, dir = cur_dir, v = v_off, h = h_off, left = left_disk;
  std::string remembered;
  if (use_cursor) {
    // Taken before the chooser runs, because line numbers may no longer fit the tree afterwards
    // but the path can still be searched for.
    remembered = cursor_entry().path;
    save_tree_position(disk, dir, v, h, left);
    if (draw) {
      if (saved_contents) {
        free_showlines_hook();
        mode_set(mb::destination_choice_active);
        tree_display(1, 1, 1, tree_edit_mode);
        mode_put(mb::destination_choice_active, saved_choice_active);
      } else {
        tree_display(1, 1, 0, tree_edit_mode);
        display_disk_stat_box_fill(1);
      }
    }
    const int answer = vx_edit_hook(tree_edit_mode, window ? window : current_window, 1, no_statement);
    result = chooser_answer(answer, destination, item, window_type);
  }

  // A directory picked outright (1) or a cancel (27) skips the edit line; the other chooser
  // answers only prefill it.
  if (result == 0 || command == cmd_rename_mark) result = edit_destination(prompt, destination);

  mode = saved_mode;
  mode_put(mb::subtree_function_running, saved_subtree);
  // The clock stays off during the redraw and is set to 1 afterwards, whatever it was before.
  clock_display = 0;
  if (clock_row >= 3) VXClearClock();

  if (use_cursor || tree_edited) {
    mode_set(mb::header_sizes_forced);
    mode_set(mb::destination_choice_active);
    // An unmoved cursor and scroll position need only a new header; otherwise the old position is
    // restored and the tree drawn again.
    if (disk == cur_disk && dir == cur_dir && v == v_off && h == h_off && left == left_disk) {
      tree_display_header();
    } else {
      restore_tree_position(disk, dir, v, h, left);
      tree_display(1, 1, 0, tree_mode);
    }
    display_disk_stat_box_fill(1);
    mode_put(mb::header_sizes_forced, saved_header_sizes);
    mode_put(mb::destination_choice_active, saved_choice_active);
    if (mode_on(mb::destination_find_first)) {
      // A tree command in the chooser moved the lines: the directory the
      // destination is for is found again by its path.
      if (!find_directory(remembered)) {
        // The directory the destination was meant for is no longer in the tree, so the choice is
        // cancelled instead of applying to another line.
        result = 27;
      } else {
        std::string path = cursor_entry().path;
        current_path.set(path);
        if (set_path(path, 1) != 0) result = 27;
      }
      mode_clear(mb::destination_find_first);
    }
  }

  if (display_mode == display_tree) set_vxtree_display(0, 0, 0, 0, 0, 0, 0);
  else set_vx_display(0, 0, 0, 0, 0, 0, 0);
  clock_display = 1;

  // A cancelled choice is not split, so the stored name and path keep their earlier values. A 27
  // arising here leaves text in destination, so callers must go by the result.
  if (result != 27 && !mode_on(mb::entire_mode) && save_before(destination) == 27) result = 27;

  // Set after a cancel as well; only the result tells the two apart.
  destination_chosen = 1;
  show_file_contents_flag = saved_contents;
  pipe_mode_under_kbd_sem(saved_pipe);
  return result;
}

// The stored path is the directory, not the file: C:\DOCS\A.TXT, if not a directory, gives name
// DOCS and path C:\DOCS. Text without a backslash is stored as a name with an empty path.
int save_before(const std::string& destination) {
  TRACE_FUNC();
  std::string name, path;
  if (destination.find('\\') == std::string::npos) {
    name = destination;
  } else {
    std::string text = destination;
    if (text.size() > 3 && text.back() == '\\') text.pop_back();
    const int kind = IsDirectory(text);
    if (kind == 2) return 27;
    // Not a directory: the last name is a file's.
    if (kind == 1) {
      const size_t cut = text.rfind('\\');
      text.erase(cut == std::string::npos ? 0 : cut);
    }
    const size_t last = text.rfind('\\');
    if (last == std::string::npos) {
      path = text + "\\";
    } else {
      name = text.substr(last + 1);
      path = text;
    }
  }
  split_into(name, path, destination_dir_name, destination_dir_path);
  return 0;
}

// Takes the entry under the tree cursor instead of a typed text. Outside the tree view it beeps,
// changes nothing and still returns 0.
int save_before() {
  TRACE_FUNC();
  if (display_mode != display_tree) {
    platform::refusal_beep();
    return 0;
  }
  const CursorEntry e = cursor_entry();
  split_into(e.name, e.path, destination_dir_name, destination_dir_path);
  return 0;
}

void save_list_before() {
  TRACE_FUNC();
  // Unlike save_before, this leaves silently outside the tree view, with the earlier origin kept.
  if (display_mode != display_tree) return;
  const CursorEntry e = cursor_entry();
  split_into(e.name, e.path, list_origin_name, list_origin_path);
}

// Returns the command unchanged when it may run in the chooser, or cmd_edit_bad after a beep.
// Command 122 and other window types are refused.
int case_edit_tree(int command, StatementRef, int, int window_type) {
  TRACE_FUNC();
  if (window_type == tree_edit_mode && command != 122) {
    const std::string host = main_frame_name.get();
    // Only as many characters as the host name has are compared, ignoring case, so a host of "H:"
    // covers h:\DOCS and everything else on that drive.
    const std::string cut = cursor_entry().path.substr(0, host.size());
    // An empty host disk name names no host disk.
    const bool host_disk = !host.empty() && strcasecmp(cut.c_str(), host.c_str()) == 0;
    // missing_dir_mode lets the command through even on the host disk.
    if (mode_on(mb::missing_dir_mode) || !host_disk) return command;
  }
  platform::refusal_beep();
  return cmd_edit_bad;
}
