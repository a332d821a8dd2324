/*
 * Runs an editor, a pager or a typed program on files of the list, then brings the screen, clock
 * and list row back. case_window_edit_editors leads through the steps: case_edit_init saves the
 * screen and fills parm, case_edit_prep finds the file name, case_edit_set picks the program, the
 * child process runs, and case_edit_end restores and redraws. The order matters because prep, the
 * clock and the end all read the parm values that init sets. When the pager setting names the
 * internal viewer, the view commands skip these steps and start no process.
 */
#include "filelist/editor_launch.h"

#include <memory>
#include <string>
#include <vector>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/queue.h"
#include "core/screen.h"
#include "core/screen_modes.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/item_paths.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "filelist/marks.h"
#include "filelist/view_box.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/beep.h"
#include "platform/name_case.h"
#include "platform/process.h"
#include "platform/result_codes.h"
#include "platform/threads.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/popup_items.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/drives.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

// Outlives the call, so the next prompt is handed the program line typed last.
std::string operate_on_text;

namespace {

// Stand in for the hooks until others are set, so the hooks can be called without a test for null.
void no_clock_words() {}
int mode_unchanged(StatementRef, int, int) { return LOOP_CONTINUE; }

constexpr int cmd_operate_on = 25;
constexpr int cmd_edit = 26;
constexpr int cmd_view = 28;
constexpr int cmd_operate_on_each = 65;
constexpr int cmd_operate_on_mark = 66;
constexpr int cmd_view_mark = 69;
constexpr int cmd_auto_e = 122;
constexpr int special_copy_options_popup = 197;
constexpr int line_mode_popup = 190;
constexpr int todo_popup = 194;
constexpr int generic_popup = 200;
// As parm 7 or 8 this leaves the clock's colour as it is.
constexpr int16_t keep_colour = 99;
const char* const internal_viewer = "FOLDRIX_VIEWER";

// These tests sort the command numbers into overlapping groups. Command 94, for example, works on
// marked items, takes fixed parameters and uses the editor setting.
bool operate_on(int c) { return c == cmd_operate_on || c == cmd_operate_on_each || c == cmd_operate_on_mark; }
bool marked_variant(int c) { return c == 65 || c == 66 || c == 67 || c == 68 || c == 94 || c == 96; }
bool fixed_parameters(int c) { return operate_on(c) || (c >= 93 && c <= 96); }
bool editor_setting(int c) { return c == 26 || c == 67 || c == 93 || c == 94; }
bool tiny_setting(int c) { return c == 27 || c == 68 || c == 95 || c == 96; }
bool reread_after(int c) { return c == 26 || c == 27 || c == 93 || c == 95 || c == cmd_auto_e; }
bool viewer_command(int c) { return (c == cmd_view || c == cmd_view_mark) && pager_file_name.get() == internal_viewer; }

bool valid(int n) { return n >= 0 && n < static_cast<int>(file_list.size()); }

// A number outside the list answers false, so a caller that needs a real entry has to ask valid as
// well, as case_edit_end does.
bool gone_entry(int n) {
  if (!valid(n)) return false;
  const FileListEntry& e = file_list[static_cast<size_t>(n)];
  auto gone = [](const std::string& s) { return s == "*DELETED" || s == "*RENAMED" || s == "*REMOVED"; };
  return gone(e.name) || gone(e.fn) || e.name == "*SDELETED";
}

// True for an empty text too. The single space that case_edit_prep gives for a run without a file
// counts as blank, so no name reaches the program.
bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// A name handed to a program: the Linux path of a drive path, anything
// else as it is.
std::string program_argument(const std::string& name) { return host_file(name); }

// The dynamic backup an edit gives its file, never on a floppy.
void backup_before_edit(int item, int window_type) {
  if (auto_backup_edit_flag.load() && IsFloppy(current_path.get()) != 0) backup_proc(10, item, window_type);
}

// The screen row of item n in the current window, or -1 off the page.
int item_row(int n) {
  // With first_shown 20, 10 rows shown and data from screen row 4, item 23 lies on row 7 and item
  // 30 is off the page.
  WindowRecord* w = current_window;
  if (!w || n < w->first_shown || n >= w->first_shown + w->rows_shown) return -1;
  return w->first_data_row + (n - w->first_shown);
}

// Sets up the clock shown while the program runs, from the parm values that case_edit_init stored.
// A typed program gets no clock whatever parm holds.
void clock_for_run(int c) {
  if (parm[2] == 0 || operate_on(c)) {
    clock_display = 0;
    return;
  }
  clock_display = 1;
  clock_row = parm[4];
  clock_column = parm[5];
  clock_seconds_shown = parm[6];
  if (parm[7] != keep_colour) clock_colors.fore = parm[7];
  if (parm[8] != keep_colour) clock_colors.back = parm[8];
}

// Whether a program's output stays on the screen until a key: it is none of
// the editors and pagers the settings name.
bool pause_after(const std::string& program) {
  // Looks for either text inside the other, without regard to case: a setting "vi" is found in
  // "/usr/bin/vi", and the program "vi" in a setting "vi -R".
  const std::string p = platform::upper(program);
  for (const TextSetting* s : {&auto_e_editor_name, &editor_file_name, &tiny_editor_file_name, &pager_file_name}) {
    const std::string t = platform::upper(s->get());
    if (t.empty()) continue;  // an empty text would be inside every name
    if (p.find(t) != std::string::npos || t.find(p) != std::string::npos) return false;
  }
  return true;
}

// Has to be asked right after the run, because last_run_error tells only about the latest one.
bool missing(int result) { return result == -1 && platform::last_run_error() == rc_os::FILE_NOT_FOUND; }

// The internal viewer on the current item or a typed name.
void internal_view(int item, int window_type) {
  std::string name;
  if (window_type == tree_mode) {
    static std::string entry;
    Queue* history = history_queue('r');
    static Queue none;
    // Linux names depend on case, so the prompt must not turn them into capitals. The old value is
    // put back before the answer is looked at, so Escape restores it too.
    const int16_t saved_upcase = upcase;
    upcase = 0;
    const int answer = get_destination_req("Enter file name to VIEW: ", entry, history ? *history : none, 0, 0, 2, 0);
    upcase = saved_upcase;
    if (answer != 1) return;
    name = entry;
    // A plain name is taken to lie in the current directory. One with a drive, a backslash or a
    // leading slash already says where it is.
    if (name.find_first_of(":\\") == std::string::npos && !name.empty() && name[0] != '/') {
      std::string dir = current_path.get();
      join_dir_path(name, dir, entry);
    }
  } else if (display_mode.load() == display_tree || file_list_count != 0) {
    setup_filename(item, name, 1);
  }
  view(name);
}

// The program's runs: one with every name, or one per name.
int run_program(const std::vector<std::string>& program, const std::vector<std::string>& names, bool each) {
  platform::ChildOptions options;
  options.hand_over_terminal = true;
  if (!each) {
    std::vector<std::string> argv = program;
    argv.insert(argv.end(), names.begin(), names.end());
    return platform::run_program(argv, options);
  }
  // One run per name. Only -1 stops the row; a program that ends with another code doesn't keep
  // the next file from its turn. The result is that of the last run, or 0 without names.
  int result = 0;
  for (const std::string& name : names) {
    std::vector<std::string> argv = program;
    argv.push_back(name);
    result = platform::run_program(argv, options);
    if (result == -1) break;
  }
  return result;
}

}  // namespace

void (*save_clock_words_hook)() = no_clock_words;
void (*restore_clock_words_hook)() = no_clock_words;
int (*SetMode_hook)(StatementRef statement, int item, int window_type) = mode_unchanged;

// The driver for the edit, view and operate commands. The clock words are saved on entry and
// restored on every way out, either just before case_edit_end or at the bottom, with clock_back
// recording which.
int case_window_edit_editors(int c, StatementRef s, int item, int window_type) {
  TRACE_FUNC();
  // Kept from before the run because case_edit_end puts this mode back.
  const int16_t saved_mode = mode.load();
  save_clock_words_hook();
  int result = LOOP_CONTINUE;
  bool clock_back = false;  // step 18 ran: the clock words are back already

  if (viewer_command(c)) {
    internal_view(item, window_type);
  } else if (c >= cmd_operate_on && c <= cmd_view && check_deleted_renamed_proc(c, item) != 0) {
    result = LOOP_CONTINUE;
  } else {
    std::unique_ptr<ScreenBlock> screen;
    std::string program;
    const int init = case_edit_init(c, s, item, window_type, screen, program);
    if (init == LOOP_CLOSE || init == LOOP_CONTINUE || init == LOOP_CLOSE_REDRAW) {
      // Init has finished the work itself, for instance by entering a directory or changing the
      // popup. The saved screen is dropped, not restored, as that would wipe what init drew.
      screen.reset();
      result = init;
    } else if (init == 27) {
      // The prompt for a program was left. Nothing ran, but case_edit_end is still needed to put
      // the saved screen back.
      restore_clock_words_hook();
      VXClearClock();
      case_edit_end(c, s, item, window_type, screen, "Requested", program, 0, saved_mode);
      clock_back = true;
      result = 27;
    } else {
      std::string name;
      int missing_flag = 0;
      std::string program_name;
      const char* label = operate_on(c) ? "Requested" : "Edit";
      // A refusal here skips the run only; the screen and mode are still restored below.
      if (case_edit_prep(c, s, item, window_type, name) == 0) {
        case_edit_set(c, s, item, window_type, program);
        // A setting may hold options: "vi -R" becomes the program "vi" with the argument "-R", and
        // the file names follow.
        std::vector<std::string> argv = platform::split_words(program);
        program_name = argv.empty() ? std::string() : argv[0];

        // The names: every marked item in list order, else the current one.
        std::vector<std::string> names;
        if (marked_variant(c)) {
          // A list popup's rows keep their marks in the popup's records.
          const bool popup = mode.load() == special_edit_mode;
          const int count = popup ? (popup_items ? static_cast<int>(popup_items->size()) : 0)
                                  : static_cast<int>(file_list.size());
          for (int n = 0; n < count; ++n) {
            const int16_t mark = popup ? (*popup_items)[static_cast<size_t>(n)].mark : file_list[static_cast<size_t>(n)].mark;
            if (mark == 0) continue;
            std::string marked_name;
            item_edit_name(c, marked_name, n, window_type);
            if (!blank(marked_name)) names.push_back(program_argument(marked_name));
            backup_before_edit(n, window_type);
          }
        }
        // Nothing marked, so the current item is used. The backup is made here for the marked
        // commands because case_edit_prep makes it only for the others.
        if (names.empty() && !blank(name)) {
          names.push_back(program_argument(name));
          if (marked_variant(c)) backup_before_edit(item, window_type);
        }

        // A configured editor that is not found gives way to the user's own.
        if (!operate_on(c) && c != cmd_view_mark && c != cmd_view &&
            (argv.empty() || platform::find_program(argv[0]).empty()))
          argv = fallback_editor();

        // Remembers whether the mouse was on, so that it isn't switched on afterwards for a user
        // who had it off.
        const bool mouse_was_on = VXDisableMouse() == 0;
        check_proc(0, 1, 0, program_name, 0);
        clock_for_run(c);
        hold_keyboard();
        mode_set(mb::editor_running);
        editor_launch_code = static_cast<int16_t>(c);

        // With no program at all it only beeps, and the 0 is then handled like a run without
        // error.
        const int run = argv.empty() ? (platform::refusal_beep(), 0)
                                     : run_program(argv, names, c == cmd_operate_on_each);
        const bool not_found = missing(run);

        // The clock is switched off before it is erased, so it isn't drawn again on the cleared
        // place.
        if (clock_display.load() != 0) {
          clock_display = 0;
          VXClearClock();
        }
        mode_clear(mb::editor_running);
        platform::DosSemClear(kbd_sem);
        // Output of a typed program would vanish when the screen comes back, so a key is awaited.
        // Escape, a program not found and the known editors and pagers need no wait.
        const bool pause = operate_on(c) && run != 27 && !not_found && pause_after(program_name);
        missing_flag = not_found ? 1 : 0;
        check_error(run, label, program_name, 0, pause ? PAUSE_KEY : PAUSE_NONE, 1, 0, 1, 0);
        if (mouse_was_on) VXEnableMouse();
        // case_edit_set may have moved to the popup's own directory; this goes back to that of the
        // tree or list.
        if (is_todo_popup_type(mode.load()) || is_todo_popup_type(saved_mode)) {
          std::string dir = display_mode.load() == display_tree ? tree_entry_path(cur_disk.load(), cur_dir.load())
                                                               : current_path.get();
          set_path(dir, 0);
        }
      }
      restore_clock_words_hook();
      VXClearClock();
      clock_back = true;
      result = case_edit_end(c, s, item, window_type, screen, label, program_name, missing_flag, saved_mode);
    }
  }
  if (!clock_back) {
    restore_clock_words_hook();
    VXClearClock();
  }
  editor_launch_code = 0;
  return result;
}

// Decides whether a program runs at all: 0 goes on, 27 means the prompt was left, and a LOOP_
// value means the command is already dealt with. The screen is saved first, before a prompt can
// draw over it.
int case_edit_init(int c, StatementRef s, int item, int window_type, std::unique_ptr<ScreenBlock>& saved_screen,
                   std::string& program) {
  TRACE_FUNC();
  saved_screen = save_screen();
  int result = 0;
  WindowRecord* w = current_window;
  // In these popups the command changes the value in the current row instead of starting a
  // program, and codes without such a value only beep.
  if (is_other_popup_type(mode.load())) {
    result = LOOP_CONTINUE;
    const int row = w ? w->first_data_row + w->cursor_row : 0;
    const int left = w ? w->left : 0;
    const int code = current_popup_code.load();
    if (code == special_copy_options_popup) {
      edit_time_date(row, left + 33);
      show_row(0, row, item, window_type, 1);
    } else if (code == line_mode_popup) {
      if (edit_mode(row, left + 20) != 27) {
        // Asking for the line count already in use is refused with a note; only a real change
        // calls SetMode_hook, whose answer becomes the result.
        const int rows = wanted_rows.load();
        if (rows == num_rows.load()) {
          platform::refusal_beep();
          say_time_cleanup(message_format("          Already in %d line mode!          ", {rows}), 2000);
        } else {
          result = SetMode_hook(s, item, window_type);
        }
      }
      show_row(0, row, item, window_type, 1);
    } else {
      platform::refusal_beep();
    }
    return result;
  }
  if (window_type == tree_mode && c == cmd_operate_on) {
    platform::refusal_beep();
    return LOOP_CONTINUE;
  }
  if (operate_on(c)) {
    const char* prompt = c == cmd_operate_on_each ? "Enter Pgm to run on selected files individually: "
                                                  : "Enter Pgm to run using selected files as input: ";
    Queue* history = history_queue('P');
    static Queue none;
    // A program line keeps its case: options and names are case-sensitive here.
    const int16_t saved_upcase = upcase;
    upcase = 0;
    const int answer = get_destination_req(prompt, operate_on_text, history ? *history : none, 0, 0, 2, 0);
    upcase = saved_upcase;
    if (answer != 1) return 27;
    program = operate_on_text;
    clock_display = 0;
  } else {
    clock_display = 0;
    if ((window_type == pc_mode || window_type == window_pc_mode) && valid(item)) {
      const FileListEntry& e = file_list[static_cast<size_t>(item)];
      const std::string entry_name = entry_file_name(e);
      // Entries whose name starts with a dot, such as "." and "..", are not entered this way and
      // go on like files.
      if ((e.attrib & 0x10) != 0 && !entry_name.empty() && entry_name[0] != '.') {
        // A directory is entered, as the list's own Enter does.
        mode_set(mb::jump_pending);
        jump_cur_dir = -99;
        jump_cur_disk = -99;
        std::string path;
        setup_path(item, path);
        vx_test_list_dir_proc(item, path);
        return LOOP_CLOSE;
      }
    }
  }
  if (fixed_parameters(c)) {
    // Stands in for parameters from the statement. On a screen of 25 rows the clock goes to row
    // 22, column 61, with seconds, and the two 99 values keep its colours.
    const int16_t fixed[9] = {0, 0, 1, 1, static_cast<int16_t>(num_rows.load() - 3), 61, 1, 99, 99};
    for (int k = 0; k < 9; ++k) parm[k] = fixed[k];
  } else {
    set_parm(9, s);
  }
  return result;
}

// Fills name and makes the path ready; any answer but 0 means the program must not run. parm[1]
// other than 0 asks for a run without the item's name.
int case_edit_prep(int c, StatementRef, int item, int window_type, std::string& name) {
  TRACE_FUNC();
  name.clear();
  if (mode_on(mb::host_mode)) {
    const int protocol = commun_protocol.load();
    // In host mode only the plain edit command with one of these four protocols goes on; the rest
    // are refused.
    if (c != cmd_edit || !(protocol == 0 || protocol == 1 || protocol == 4 || protocol == 5)) {
      platform::refusal_beep();
      say_time_cleanup("You cannot EDIT a Main Frame file", 2000);
      return -1;
    }
    if (parm[1] != 0) {
      name = host_session_name.get() + ": ";
    } else {
      item_edit_name(c, name, item, window_type);
    }
    return 0;
  }
  if (parm[1] != 0) {
    name.assign(1, ' ');
  } else {
    item_edit_name(c, name, item, window_type);
    // For the marked commands the driver makes the backups, one for each marked item, so none is
    // made here.
    if (!marked_variant(c)) backup_before_edit(item, window_type);
  }
  // Items of this list can come from different directories, so the item's own one is set for the
  // program. case_edit_end returns to the current path.
  if (mode_on(mb::show_all_mode)) {
    if (file_list.empty() || !gone_entry(item)) {
      std::string dir;
      setup_path(item, dir);
      if (int failed = set_path(dir, 0)) {
        say_time_cleanup("There is no disk in the Drive and/or the PATH could not be found!!!", 3000);
        return failed;
      }
    } else if (parm[1] != 0) {
      say_time_cleanup("ERROR:  File Deleted, can't use it's path.  Default path assumed!", 2000);
    }
  }
  return 0;
}

int case_edit_set(int c, StatementRef, int, int, std::string& program) {
  TRACE_FUNC();
  // These popups may have a directory of their own in the settings; an empty setting leaves the
  // path alone.
  if (is_todo_popup_type(mode.load())) {
    std::string dir = current_popup_code.load() == todo_popup      ? todo_file_directory.get()
                      : current_popup_code.load() == generic_popup ? generic_file_directory.get()
                                                                   : std::string();
    if (!dir.empty()) set_path(dir, 0);
  }
  // No branch fits a typed program, so for those commands the line from case_edit_init stays in
  // program.
  if (editor_setting(c)) {
    program = editor_file_name.get();
  } else if (tiny_setting(c)) {
    program = tiny_editor_file_name.get();
  } else if (c == cmd_view || c == cmd_view_mark) {
    program = pager_file_name.get();
  } else if (c == cmd_auto_e) {
    program = auto_e_editor_name.get();
  }
  return 0;
}

// Undoes the run in a fixed order: path, screen, message, mode, row. The message about a missing
// program comes after the screen is restored, which would otherwise wipe it, and its answer
// becomes the result.
int case_edit_end(int c, StatementRef, int item, int window_type, std::unique_ptr<ScreenBlock>& saved_screen,
                  const std::string& label, const std::string& program, int missing_flag, int saved_window_type) {
  TRACE_FUNC();
  if (mode_on(mb::show_all_mode)) {
    std::string dir = current_path.get();
    set_path(dir, 0);
  }
  if (saved_screen) restore_screen(saved_screen.get());
  saved_screen.reset();
  int result = LOOP_CONTINUE;
  if (missing_flag) result = message_128(label, program);
  mode = static_cast<int16_t>(saved_window_type);
  const int m = mode.load();
  // After a run without a file name it isn't known what changed, so the whole list is refreshed.
  // Typed programs are left out, also because a prompt left with Escape ends before parm is filled
  // and parm[1] may be from an earlier command.
  if ((m == pc_mode || m == mf_mode || m == window_pc_mode) && parm[1] != 0 && !operate_on(c)) {
    return do_refresh(m);
  }
  // A PC item shows the edit's size, date and attributes.
  if (reread_after(c) && m != special_edit_mode && !mode_on(mb::host_mode) && valid(item) && !gone_entry(item)) {
    std::string full;
    if (setup_filename(item, full, 1) == 0) set_edit_item(full, item);
    // The entry is reread even when the item is off the page; only the drawing depends on a
    // visible row.
    const int row = item_row(item);
    if (row >= 0) show_row(0, row, item, window_type, item == file_no.load() ? 1 : 0);
  }
  display_view_contents(item, 0, 1, 0, window_type);
  return result;
}

// Handles one item for printing or executing. general_setup_proc comes first, and a non-zero
// answer ends the item. Functions 5 and 64 return what execute_proc says, while the others print
// and return 0.
int do_print_oper_exe_on(int function_number, int item, const std::string&, const std::string& confirm_verb,
                         int window_type) {
  TRACE_FUNC();
  std::string buffer;
  std::string path;
  if (int answer = general_setup_proc(function_number, item, confirm_verb.empty() ? 0 : 1, buffer, path, window_type))
    return answer;
  if (function_number == 5 || function_number == 64) return execute_proc(item, buffer, window_type);
  print(buffer);
  return 0;
}
