// The navigation and window commands: cursor moves, leaving and switching
// windows, the host list popup, the command session, the small tools, the
// alarm and backup clock times, and the jump steps of the window loop.
#include "language/navigation_commands.h"

#include <cstdlib>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/item_paths.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "filelist/show_all.h"
#include "filelist/sort_find.h"
#include "filelist/upload_download.h"
#include "filelist/view_box.h"
#include "include/command_numbers.h"
#include "include/key_codes.h"
#include "include/loop_results.h"
#include "language/command_handlers.h"
#include "language/general_commands.h"
#include "language/parm_file.h"
#include "organiser/auto_workers.h"
#include "organiser/clock_display.h"
#include "organiser/task_list.h"
#include "platform/beep.h"
#include "platform/process.h"
#include "platform/threads.h"
#include "state/current_path.h"
#include "state/settings.h"
#include "state/settings_store.h"
#include "state/trace.h"
#include "tree/destination.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_cursor.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

// tcase_zip raises this to 1 for its run and then puts back the value it found, which need not be
// 0.
std::atomic<int16_t> output_file_writing{0};

namespace {

// jump_cur_disk's value for "jump to jump_path".
constexpr int jump_to_path = -99;
// The alarm and backup clock times share this history.
constexpr char clock_times_history_key = 't';
// One more than the longest text offered for editing: a stored setting is cut to 82 - 1 = 81
// characters first.
constexpr size_t clock_times_buffer_size = 82;
// A move this long reaches the end of the tree in its direction.
constexpr int whole_tree = 32000;

constexpr const char* zip_notice = "PKZIP feature currently in development!";
constexpr const char* no_marked_files = "NO MARKED FILES.  PLEASE MARK DESIRED FILES FIRST!!!!!";

// A tree cursor move with its drawing.
int tree_step(int direction_key, int count) { return tree_move(1, 1, direction_key, count, 0); }
// A tree cursor move without drawing.
void tree_walk(int direction_key, int count) { tree_move(0, 0, direction_key, count, 0); }

// The list window of the tree list command, through the command table.
int tree_list_window(int command, StatementRef statement, int item, int window_type) {
  // The slot is fixed at cmd_tree_list, but the caller's own command number is passed on, so the
  // handler can still tell which command led to it.
  return command_table[cmd_tree_list](command, statement, item, window_type);
}

// Edits a copy of the setting and writes it back unless the prompt returns 27, so a prompt left
// that way keeps the old times, including any text beyond the 81 characters offered.
void edit_clock_times(TextSetting& setting, const std::string& prompt) {
  std::string buffer = setting.get().substr(0, clock_times_buffer_size - 1);
  // Fallback for when history_queue has no queue for the key. Being static, it outlives the call
  // and serves both the alarm and the backup prompt.
  static Queue own = nullptr;
  Queue* history = history_queue(clock_times_history_key);
  if (get_destination_req(prompt, buffer, history ? *history : own, 0, 0, 2, 0) != 27) setting.set(buffer);
}

}  // namespace

// An unset SHELL and an empty one are treated alike: both give /bin/sh, so the result is never an
// empty command.
std::string command_session_shell() {
  const char* shell = std::getenv("SHELL");
  return shell && *shell ? std::string(shell) : std::string("/bin/sh");
}

std::string about_box_text() {
  return "\n       FOLDRIX - the directory tree and file manager"
         "\n"
         "\n       Every disk in one tree, file lists and file functions,"
         "\n       an organiser, and keys of your own in the text profile"
         "\n       FOLDRIX.DEF (see FOLXDEF.DOC)."
         "\n"
         "\n       VERSION: 1.95"
         "\n"
         "\n       PM VERSION Coming Fall '93..."
         "\n"
         "\n"
         "\n       Help: F1, and the help popup of the command menu.";
}

// Handles both directions: any command other than cmd_default_page_down pages up. In the tree, the
// step is a full page only between row 0 and row page_size, otherwise one less. With a page size
// of 20, paging down goes from 0 to 20 and then by 19 to 39; paging up goes back to 20 and then to
// 0.
int tcase_page_down(int command, StatementRef, int, int window_type) {
  TRACE_FUNC();
  const bool down = command == cmd_default_page_down;
  if (is_tree_type(window_type)) {
    const int page = page_size.load();
    const int from = cur_dir.load();
    const bool whole_page = down ? from == 0 : from == page;
    tree_step(down ? key::down : key::up, whole_page ? page : page - 1);
  } else {
    // One row less than the window shows, so a row of the old page stays in view: 15 rows move the
    // cursor by 14, or by -14 for page up.
    const int rows = current_window->rows_shown - 1;
    function_down(down ? rows : -rows, window_type);
  }
  return LOOP_CONTINUE;
}

// The sign of the argument gives the direction: 3 moves down three, -3 moves up three.
// cmd_select_item reads no argument and counts as 1. A zero is refused only in the tree; in a list
// it goes to function_down as it is.
int tcase_move_down(int command, StatementRef statement, int, int window_type) {
  TRACE_FUNC();
  const int n = command == cmd_select_item ? 1 : argument_number(statement_arguments(statement), 0);
  if (!is_tree_type(window_type)) {
    function_down(n, window_type);
  } else if (n == 0) {
    platform::refusal_beep();
  } else if (tree_step(n > 0 ? key::down : key::up, n > 0 ? n : -n) == 0 && window_type == tree_mode) {
    // Set only when the move returned 0 and the window is the main tree; other tree windows move
    // their cursor without flagging a directory change.
    tree_dir_change_pending = 1;
  }
  return LOOP_CONTINUE;
}

// Moves across the tree only, right for a positive count and left for a negative one. The mouse
// hook, disk figures and box are brought up to date after the move, since they have to follow the
// new cursor place.
int tcase_move_right(int, StatementRef statement, int, int window_type) {
  TRACE_FUNC();
  if (!is_tree_type(window_type)) {
    platform::refusal_beep();
    return LOOP_CONTINUE;
  }
  const int n = argument_number(statement_arguments(statement), 0);
  if (n == 0) {
    platform::refusal_beep();
  } else {
    tree_step(n > 0 ? key::right : key::left, n > 0 ? n : -n);
  }
  vx_mouse_set_hook(window_type);
  update_disk_info(1);
  display_disk_stat_box_dirs();
  if (window_type == tree_mode) tree_dir_change_pending = 1;
  return LOOP_CONTINUE;
}

// Turns the command into the key value that display_view_contents takes: 0 pages down, 1 pages up,
// and the rest are real key codes. An unlisted command acts as Home.
int tcase_viewbox_page(int command, StatementRef, int, int) {
  TRACE_FUNC();
  int key = 0;
  switch (command) {
    case cmd_viewbox_page_down: key = 0; break;
    case cmd_viewbox_down: key = key::down; break;
    case cmd_viewbox_page_up: key = 1; break;
    case cmd_viewbox_up: key = key::up; break;
    case cmd_viewbox_end: key = key::end; break;
    default: key = key::home; break;
  }
  const bool backward = key == 1 || key == key::home || key == key::up;
  const ViewerLineBuffer& v = viewer_line_buffer;
  if (backward ? v.first_shown == 0 : v.end_met && v.end_shown == v.end_line + 1) platform::refusal_beep();
  display_view_contents(file_no.load(), key, 0, 0, mode.load());
  return LOOP_CONTINUE;
}

int tcase_redraw(int, StatementRef, int, int) {
  TRACE_FUNC();
  // Both counters are zeroed before the clock is cleared; the drawing itself is left to the window
  // loop, which gets LOOP_REDRAW.
  counter_on = 0;
  counter_shown = 0;
  VXClearClock();
  return LOOP_REDRAW;
}

// Only the main tree records its cursor directory and runs clean_up. File lists just return
// LOOP_QUIT, and every other window returns LOOP_CLOSE, which ends that window alone.
int tcase_exit(int, StatementRef, int, int window_type) {
  TRACE_FUNC();
  if (window_type == tree_mode) {
    // Must come before clean_up, so that the path under the cursor is already the current one when
    // closing down starts.
    current_path.set(tree_entry_path(cur_disk.load(), cur_dir.load()));
    mode_set(mb::exit_requested);
    clean_up(1, 1, LOOP_QUIT);
  }
  return window_type == tree_mode || is_file_list_type(window_type) ? LOOP_QUIT : LOOP_CLOSE;
}

// Only files the request: vx_jump carries it out later, using whatever jump_path holds by then. A
// tree window can stay open for that, while any other window has to close first.
int tcase_before_after(int, StatementRef, int, int window_type) {
  TRACE_FUNC();
  mode_set(mb::jump_pending);
  jump_cur_disk = jump_to_path;
  return is_tree_type(window_type) ? LOOP_CONTINUE : LOOP_CLOSE;
}

int tcase_switch_percent(int, StatementRef, int, int window_type) {
  TRACE_FUNC();
  if (window_type != tree_mode) {
    platform::refusal_beep();
    return LOOP_CONTINUE;
  }
  // Any nonzero value turns to 0, so the switch always settles on 0 or 1.
  tree_percent = tree_percent.load() == 0 ? 1 : 0;
  update_disk_info(1);
  return LOOP_CONTINUE;
}

int tcase_sort_order(int, StatementRef, int, int window_type) {
  TRACE_FUNC();
  if (window_type == tree_edit_mode) {
    platform::refusal_beep();
    return LOOP_CONTINUE;
  }
  // A full-screen window may sort even when empty; a popup window needs at least one item.
  const bool allowed = is_full_screen_type(window_type) || (is_window_type(window_type) && current_window->item_count >= 1);
  // new_sort returning anything but 0 leaves the rows as they are. In the main tree the new order
  // is taken without redrawing, as no file rows are shown there.
  if (allowed && new_sort() == 0 && window_type != tree_mode) {
    // The flags go up before show_files, which is then called to bring the rows up to date.
    current_window->flags |= win_rows_changed | win_redraw_rows;
    show_files();
  }
  return LOOP_CONTINUE;
}

int tcase_get_mf_file(int, StatementRef, int, int) {
  TRACE_FUNC();
  get_mf_file_proc();
  return LOOP_CONTINUE;
}

int tcase_mf_popup(int command, StatementRef statement, int item, int window_type) {
  TRACE_FUNC();
  // Refuses a second host list, whether the first is the current popup or the mode is already
  // mf_mode.
  if (current_popup_code.load() == cmd_mf_popup || mode.load() == mf_mode) {
    platform::refusal_beep();
    say_time_cleanup(std::string("MAIN FRAME LIST") + " POPUP is already DISPLAYED!", 750);
    return LOOP_CONTINUE;
  }
  // Set before the list window opens, so that the shared tree list handler runs with host mode on.
  mode_set(mb::host_mode);
  const int result = tree_list_window(command, statement, item, window_type);
  rc = static_cast<int16_t>(result);
  // These three results keep host mode and the list in memory for the step that follows. Any other
  // result ends the host list, so both are dropped here.
  if (result != LOOP_TOGGLE_VIEW && result != LOOP_TO_HOST_LIST_2 && result != LOOP_TO_HOST_LIST) {
    mode_clear(mb::host_mode);
    clear_memory();
  }
  return result;
}

int tcase_os2_cmd(int, StatementRef, int, int window_type) {
  TRACE_FUNC();
  const uint8_t start = start_attribute.load();
  // The attribute byte holds two colours of four bits each: 0x1F is split into 15 and 1.
  set_screen_color(start & 0x0F, start >> 4);
  // kbd_sem stays set from before the pause until the shell has ended. The clear after execute is
  // needed, or whatever waits on the semaphore would stay blocked.
  platform::DosSemSet(kbd_sem);
  VXSleep(250);
  execute(command_session_shell(), PAUSE_NONE, 1, 1);
  platform::DosSemClear(kbd_sem);
  reset_screen_color(0, window_type);
  return LOOP_CONTINUE;
}

int tcase_special_file_name(int, StatementRef, int, int) {
  TRACE_FUNC();
  edit(special_file_name.get(), tiny_editor_file_name.get());
  return LOOP_CONTINUE;
}

// Three shared values are changed for the run and restored at the bottom. Each branch therefore
// falls through to the end; an early return would leave them changed for later commands.
int tcase_zip(int, StatementRef, int, int window_type) {
  TRACE_FUNC();
  const int16_t saved_popup_code = current_popup_code.load();
  const int16_t saved_upcase = upcase.load();
  const int16_t saved_writing = output_file_writing.load();
  output_file_writing = 1;
  current_popup_code = cmd_zip_mark;
  upcase = 0;
  int result = LOOP_CONTINUE;
  if (window_type == tree_mode) {
    std::string dir = tree_entry_path(cur_disk.load(), cur_dir.load());
    int status = set_path(dir, 0);
    // The files are read only if the path could be set. The first nonzero status becomes the
    // command's result in place of LOOP_CONTINUE.
    if (status == 0) status = get_files_list(1, 1, 1, 0, tree_mode, 0);
    if (status != 0) result = status;
    Say_time_confirm_cleanup(zip_notice, 2, 1);
    clear_memory();
  } else if (is_list_or_todo_popup(window_type, saved_popup_code)) {
    // The window is judged by its own popup code, not the one set for the run.
    if (current_window->marked_count == 0) {
      Say_time_confirm_cleanup(no_marked_files, 1, 1);
    } else {
      Say_time_confirm_cleanup(zip_notice, 2, 1);
    }
  } else {
    platform::refusal_beep();
  }
  upcase = saved_upcase;
  output_file_writing = saved_writing;
  current_popup_code = saved_popup_code;
  return result;
}

int tcase_alarm_clock(int, StatementRef, int, int) {
  TRACE_FUNC();
  edit_clock_times(alarm_str, "Enter ALARM CLOCK TIMES: ");
  return LOOP_CONTINUE;
}

int tcase_backup_clock(int, StatementRef, int, int) {
  TRACE_FUNC();
  edit_clock_times(backup_str, "Enter BACKUP CLOCK TIMES: ");
  return LOOP_CONTINUE;
}

// One handler for many small commands, told apart by number. None of them affects the window loop,
// and a number without a case does nothing.
int tcase_misc(int command, StatementRef statement, int item, int window_type) {
  TRACE_FUNC();
  switch (command) {
    case cmd_help:
      help();
      break;
    case cmd_cursor_maximum:
      speed_cursor(15);
      say_time_cleanup("Cursor speed has been set to MAXIMUM SPEED: " + std::to_string(15), 1000);
      break;
    case cmd_cursor_minimum:
      speed_cursor(0);
      say_time_cleanup("Cursor speed has been set to MINIMUM SPEED: " + std::to_string(0), 1000);
      break;
    case cmd_auto_execute_now:
      tree_auto_execute_thread();
      break;
    case cmd_auto_backup_now:
      tree_auto_backup_thread();
      break;
    case cmd_beep:
      platform::refusal_beep();
      break;
    case cmd_header:
      header(current_path.get(), window_type);
      break;
    case cmd_trailer:
      trailer(window_type);
      break;
    case cmd_sleep: {
      // A count of 0 or less waits nothing.
      const int32_t tenths = argument_number(statement_arguments(statement), 0);
      // The argument counts tenths of a second, so 5 waits 500 milliseconds. It is widened before
      // multiplying because a large count, such as 30000000, would overflow 32 bits.
      VXSleep(tenths > 0 ? int64_t{tenths} * 100 : 0);
      break;
    }
    case cmd_help_doc:
      view(find_product_file(profile_doc_file_name.get()));
      break;
    case cmd_help_general:
      view(find_product_file(install_doc_file_name.get()));
      break;
    case cmd_keyboard_lock:
      // The configured name and its arguments, by argument vector.
      execute_program(keyboard_lock_name.get(), PAUSE_NONE, 1);
      break;
    case cmd_music:
      play_notes_proc(argument_text(statement_arguments(statement), 0, item));
      break;
    case cmd_music_default:
      play_notes_proc(chime_notes_str.get());
      break;
    case cmd_help_about_window:
      Say_time_confirm_cleanup(about_box_text(), 2, 0);
      break;
    default:  // tree
      break;
  }
  return LOOP_CONTINUE;
}

std::vector<std::string> edit_command(const std::string& file, const std::string& program) {
  // The program text names the program (with any arguments it carries);
  // the file follows as an argument of its own.
  return editor_command(program + " ", file);
}

// Runs the editor and waits for its result, which is reported through check_error and also
// returned. Mouse, keyboard and mode are put back whether or not the run succeeded.
int edit(const std::string& file, const std::string& program) {
  TRACE_FUNC();
  const int16_t saved_mode = mode.load();
  // Remembers whether the mouse was really switched off here, so that it is not turned on
  // afterwards for a user who had it off.
  const bool mouse_was_on = VXDisableMouse() == 0;
  check_proc(1, 1, 1, program, 0);
  hold_keyboard();
  platform::ChildOptions options;
  options.hand_over_terminal = true;
  const int result = platform::run_program(edit_command(file, program), options);
  hide_cursor();
  // Releases the keyboard again after hold_keyboard, and does so before check_error, which may
  // have something to show.
  platform::DosSemClear(kbd_sem);
  check_error(result, "Edit", program, 1, PAUSE_NONE, 1, 1, 1, 1);
  if (mouse_was_on) VXEnableMouse();
  mode = saved_mode;
  return result;
}

// Offers the jump once: the offer bit is cleared on every path, even when no question was asked.
// An answer other than yes also drops a jump that was pending before, because that bit is cleared
// ahead of the question.
int vx_jump_ask_proc(int, StatementRef, int, int window_type) {
  TRACE_FUNC();
  int result = LOOP_CONTINUE;
  if (mode_on(mb::jump_offer_pending) && !jump_path.empty() && destination_chosen.load()) {
    mode_clear(mb::jump_pending);
    if (ask(message_row.load(), "Do you want to JUMP to DESTINATION PATH ? Y/N ", 1) == 1) {
      mode_set(mb::jump_pending);
      if (window_type == window_pc_mode || window_type == special_edit_mode) result = LOOP_CLOSE;
    }
  }
  mode_clear(mb::jump_offer_pending);
  return result;
}

// Carries out a pending jump in one of three ways: by disk and directory numbers, by finding the
// path in the tree, or, when it is not found there, by listing the directory directly. Without a
// pending jump it does nothing.
int vx_jump(int command, StatementRef statement, int item, int window_type) {
  TRACE_FUNC();
  int result = LOOP_CONTINUE;
  if (!mode_on(mb::jump_pending)) return result;
  mode_clear(mb::show_all_mode);
  if (jump_cur_disk.load() != jump_to_path) {
    // Going to the top first gives a known starting row, so jump_cur_dir can be used below as a
    // plain count of steps down.
    tree_walk(key::up, whole_tree);
    // The sign picks the side: from disk 2 to disk 4 is 2 steps right, from 3 to 1 is -2 and so 2
    // steps left. These walks draw nothing; the tree is drawn once at the end.
    const int across = jump_cur_disk.load() - cur_disk.load();
    if (across > 0) tree_walk(key::right, across);
    if (across < 0) tree_walk(key::left, -across);
    if (jump_cur_dir.load() > 0) tree_walk(key::down, jump_cur_dir.load());
    tree_display(1, 1, 0, window_type);
    update_disk_info(1);
    mode_bits->pending_command = cmd_tree_list;
  } else if (tcase_find_proc(0, cmd_find, 0, jump_name, jump_path, 0, 1, window_type) == 1) {
    mode_bits->pending_command = cmd_tree_list;
  } else {
    std::string saved = current_path.get();
    std::string target = jump_path;
    if (set_path(target, 1) == 0) {
      // The bit covers just this one list window and is cleared as soon as it returns.
      mode_set(mb::missing_dir_mode);
      result = tree_list_window(command, statement, item, window_type);
      mode_clear(mb::missing_dir_mode);
    }
    // Goes back to the path held before the jump, also when the target could not be set.
    set_path(saved, 1);
  }
  // A popup window closes after any jump, and this replaces the result the list window gave.
  if (is_window_type(window_type)) result = LOOP_CLOSE;
  mode_clear(mb::jump_pending);
  return result;
}
