// The window loop: every screen and window runs in vx_edit, turn by turn
// (pending command, key program, redraws); and the operations of the loop
// that the lower layers reach through their hooks (core/window.h).
#include "frame/window_loop.h"

#include <algorithm>
#include <cctype>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/interpreter.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/timer_threads.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "filelist/sort_find.h"
#include "filelist/view_box.h"
#include "include/command_numbers.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "language/navigation_commands.h"
#include "organiser/popups.h"
#include "platform/mouse.h"
#include "platform/name_case.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_commands.h"
#include "tree/tree_cursor.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

namespace {

KeyProgramRunner key_program_runner = nullptr;

int run_key_program(int offset, int window_type) {
  return key_program_runner ? key_program_runner(offset, window_type, 1) : do_it(offset, window_type, 1);
}

// The pseudo command of a pending tree list after a disk check.
constexpr int pending_tree_list_checked = 9999;
// Window results of the destination commands edit_bad .. edit_copy.
constexpr int first_destination_result = 116;
// The two bounds are inclusive. turn_end ends a tree_edit_mode loop on any result from 116 to 121.
constexpr int last_destination_result = 121;

// run_pending_command asks this before it looks at the command table. A code such as 150 therefore
// goes to case_display_list, although it also lies within the range of command numbers.
bool is_popup_shown_by_engine(int code) {
  return code == 150 || code == 151 || code == 152 || code == 171 || (code >= 189 && code <= 201) || code == 245 ||
         code == 500 || code == 501;
}

// The list of a full-screen list redrawn in full.
void full_list_redraw(WindowRecord* w) {
  // The request flag is dropped first, then the parts to redraw are marked for show_files. If the
  // header and trailer flags are still set afterwards, vx_edit draws those lines itself before it
  // waits for a key.
  w->clear(win_full_redraw);
  w->set(win_rows_changed);
  w->set(win_redraw_header);
  w->set(win_redraw_trailer);
  w->set(win_redraw_rows);
  show_files();
}

void tree_redraw(int window_type) {
  tree_display(1, 1, 1, window_type);
  update_disk_info(1);
}

// How a turn ends.
enum class TurnEnd { next_turn, end_at_entry_type, end_with_next_type };

// The order of the tests decides the outcome. LOOP_REDRAW comes first, so a full-screen list
// called with loop_flag 0 still gets another turn to redraw, while any other result ends it after
// one turn. A window type ends on LOOP_REDRAW instead, and window_selection then enters vx_edit
// again.
TurnEnd turn_end(int t, int result, int loop_flag) {
  if (result == LOOP_REDRAW) {
    if (is_window_type(t)) return TurnEnd::end_at_entry_type;
    return TurnEnd::next_turn;
  }
  if (t == special_edit_mode && result != LOOP_CONTINUE && result != LOOP_REFRESH && result != LOOP_RELAYOUT)
    return TurnEnd::end_at_entry_type;
  if (loop_flag == 0) return TurnEnd::end_at_entry_type;
  // These results end the destination chooser at the type it was entered from. They must be caught
  // before the general exit test below, which would pick a next type.
  if (t == tree_edit_mode &&
      (result == LOOP_QUIT || result == LOOP_CLOSE || result == LOOP_TREE_LIST_DONE || result == LOOP_CLOSE_REDRAW ||
       result == LOOP_CLOSE_REFRESH || result == LOOP_REFRESH || result == LOOP_RELAYOUT ||
       (result >= first_destination_result && result <= last_destination_result)))
    return TurnEnd::end_at_entry_type;
  if (is_loop_exit_result(result)) return TurnEnd::end_with_next_type;
  return TurnEnd::next_turn;
}

// The window type after a loop that ended with a loop-ending result.
int next_window_type(int t, int result, int entry_mode) {
  // Both edit modes go back to the type they were entered from and leave previous_window_type
  // alone.
  if (t == tree_edit_mode || t == special_edit_mode) return entry_mode;
  int return_to = entry_mode;
  if (result != LOOP_REFRESH && result != LOOP_RELAYOUT) {
    // The old previous type becomes the default return and t takes its place. With t = pc_mode and
    // previous mf_mode, a result without its own case returns mf_mode and leaves pc_mode as the
    // previous type. A refresh or relayout skips this exchange and returns entry_mode.
    return_to = previous_window_type.load();
    previous_window_type.store(static_cast<int16_t>(t));
  }
  switch (result) {
    case LOOP_TO_PC_LIST:
    case LOOP_HOST_TO_PC_LIST: return pc_mode;
    case LOOP_TO_TREE: return tree_mode;
    case LOOP_TO_HOST_LIST_2:
    case LOOP_TO_HOST_LIST: return mf_mode;
    case LOOP_TOGGLE_VIEW:
      if (is_file_list_type(t)) return tree_mode;
      return mode_on(mb::host_mode) ? mf_mode : pc_mode;
    default: return return_to;
  }
}

// Runs a pending command; false when none was pending.
bool run_pending_command(int t, int& result) {
  // The exchange takes the command out before it runs, so a handler that stores a new pending
  // command has it run on a later turn instead of being wiped.
  const int command = mode_bits->pending_command.exchange(0);
  if (command == 0) return false;
  if (command == cmd_tree_list || command == pending_tree_list_checked || command == cmd_mf_popup) {
    update_current_disk_info(0);
    if (command == cmd_mf_popup) {
      result = command_table[cmd_mf_popup](cmd_mf_popup, no_statement, file_no.load(), t);
    } else if (display_mode.load() == display_tree) {
      std::string path = tree_entry_path(cur_disk.load(), cur_dir.load());
      // Only an answer of 0 lets the tree list run, and the handler then receives 9999 as its
      // command number. Otherwise the command is already used up and result keeps its earlier
      // value.
      if (check_os2_disk_drive(path, 1) == 0)
        result = command_table[cmd_tree_list](pending_tree_list_checked, no_statement, file_no.load(), t);
    }
  } else if (is_popup_shown_by_engine(command)) {
    result = case_display_list(command, no_statement, file_no.load(), t);
  } else if (command > 0 && command < command_table_size) {
    result = command_table[command](command, no_statement, file_no.load(), t);
  }
  // True means that a command was taken, even if no branch ran it. vx_edit then reads no key in
  // this turn.
  return true;
}

// The entry of a window loop: the destination chooser's banner, or the
// cursor placed and the list drawn.
void loop_entry(int t, WindowRecord* w) {
  if (t == tree_edit_mode) {
    set_screen_color(tree_fore_color.load(), tree_back_color.load());
    tree_edit_saved_cur_dir = cur_dir.load();
    tree_edit_saved_cur_disk = cur_disk.load();
    jump_cur_dir.store(-99);
    jump_cur_disk.store(-99);
    if (is_window_type(previous_window_type.load())) tree_cmd_stats();
    set_vxtree_display(1, 0, 1, 59, 1, 99, 99);
    VXClearClock();
    std::unique_ptr<AreaBlock> frame;
    MessageSetup(frame, 0, 0, 2, 79, 0, 1, 0);
    put_screen(0, 1, 1, " MOVE CURSOR to desired DESTINATION PATH and hit <ENTER>  ", tree_fore_color.load(),
               tree_back_color.load());
    return;
  }
  if (is_tree_type(t)) return;
  const int code = current_popup_code.load();
  const bool find_popup = is_window_type(t) && (code == 194 || code == 200 || code == 198 || code == 245 ||
                                                is_filespec_popup_code(code));
  // One source places the cursor, in this order: saved find text, saved element name, the window's
  // saved item. The find text is cleared after use, so the next entry does not search for it
  // again.
  if (find_popup && !saved_find_text.empty()) {
    command_table[cmd_find_save](cmd_find_save, no_statement, file_no.load(), t);
    saved_find_text.clear();
  } else if (!saved_element_name.empty()) {
    // Fallback item 0 with the flag set puts the cursor on the first item when the name is not
    // found.
    set_win_element_proc(saved_element_name, saved_element_field, 0, 1, t, 1);
  } else if (w) {
    vx_find_move_proc(w, w->saved_item);
  }
  show_files();
}

}  // namespace

void set_key_program_runner(KeyProgramRunner runner) { key_program_runner = runner; }

void window_selection(WindowRecord* w, int window_type, int loop_flag, int& result) {
  TRACE_FUNC();
  view_box_shown.store(false);
  display_view_contents(file_no.load(), 0, 1, 0, window_type);
  int r;
  // vx_edit ends a window type on LOOP_REDRAW, so the redraw happens by entering it again, which
  // repeats loop_entry. The Break test is needed here because a Break may be confirmed in the same
  // turn that answered LOOP_REDRAW.
  do {
    r = vx_edit(window_type, w, loop_flag, no_statement);
  } while (r == LOOP_REDRAW && !mode_on(mb::break_requested));
  result = r;
  free_showlines();
  free_view_box_area();
  reset_screen_color(0, window_type);
}

int vx_edit(int t, WindowRecord* w, int a, StatementRef statement) {
  TRACE_FUNC();
  static_cast<void>(statement);  // the statement that opened the window; key programs run on their own
  // Must be read before mode is overwritten: the Break exit and turn_end's entry type both restore
  // this value, which is how nested loops unwind.
  const int entry_mode = mode.load();
  int result = LOOP_CONTINUE;
  mode.store(static_cast<int16_t>(t));
  loop_entry(t, w);
  clock_display.store(clock_enabled.load());
  mode_set(mb::window_loop_active);

  const bool full_screen_list = t == pc_mode || t == mf_mode;
  for (;;) {
    // A confirmed Break ends every window loop.
    if (mode_on(mb::break_requested)) {
      // This exit bypasses turn_end, so it restores mode itself. The Break flag stays set, and an
      // enclosing window loop ends the same way at its next turn.
      result = LOOP_QUIT;
      mode.store(static_cast<int16_t>(entry_mode));
      break;
    }
    hide_cursor();
    // The pointer is placed only when the turn is likely to wait for a key, not when a tree jump
    // or a pending command is about to take it.
    if (!(mode_on(mb::jump_pending) && is_tree_type(t)) && mode_bits->pending_command.load() == 0) {
      vx_mouse_set(t);
      if (is_window_type(t) && w) set_win_trailer_detect(w);
    }
    if (quick_install.load()) {
      // Cleared before the popup opens, so a window loop running inside it does not start the
      // installation again.
      quick_install.store(0);
      result = case_display_list(201, no_statement, file_no.load(), t);
    } else if (mode_on(mb::demo_mode)) {
      result = mode_on(mb::demo_step_active) ? demo_step_hint()
                                            : vx_demo_current_proc(cmd_demo, no_statement, file_no.load(), t);
    } else {
      if (t == tree_mode) {
        if (mode_on(mb::view_redraw_request)) {
          mode_clear(mb::view_redraw_request);
          tree_redraw(t);
        }
        if (mode_on(mb::jump_offer_pending)) result = vx_jump_ask_proc(0, no_statement, file_no.load(), t);
        if (mode_on(mb::jump_pending)) result = vx_jump(0, no_statement, file_no.load(), t);
      }
      // Popup loops do not consume view_redraw_request; it stays set for a tree_mode or
      // full-screen list loop.
      if (full_screen_list && mode_on(mb::view_redraw_request) && w) {
        mode_clear(mb::view_redraw_request);
        full_list_redraw(w);
      }
      // Runs ahead of the header and trailer checks, so redraw flags set by the command are served
      // in this same turn.
      const bool key_wanted = !run_pending_command(t, result);
      if (full_screen_list && w) {
        if (w->has(win_redraw_header)) {
          header(current_path.get(), t);
          w->clear(win_redraw_header);
        }
        if (w->has(win_redraw_trailer)) {
          trailer(t);
          w->clear(win_redraw_trailer);
        }
        std::string path = current_path.get();
        set_path(path, 0);
      }
      if (key_wanted) {
        hide_cursor();
        const int offset = command();
        // A Break confirmed while waiting for the key discards that key; the test at the top of
        // the loop then ends it.
        if (mode_on(mb::break_requested)) continue;
        result = run_key_program(offset, t);
      }
      if (mode_on(mb::jump_offer_pending) && t != tree_edit_mode)
        result = vx_jump_ask_proc(0, no_statement, file_no.load(), t);
      if (is_tree_type(t) || full_screen_list) {
        // These screens stay open where a popup would close. The plain redraw gets another turn
        // from turn_end, unless t is a window type.
        if (result == LOOP_CLOSE_REDRAW) result = LOOP_REDRAW;
        if (result == LOOP_CLOSE_REFRESH) result = LOOP_REFRESH;
      }
    }

    const TurnEnd end = turn_end(t, result, a);
    if (end == TurnEnd::next_turn) {
      // A window type never arrives here with LOOP_REDRAW, because turn_end has already ended its
      // loop.
      if (result == LOOP_REDRAW) {
        if (is_tree_type(t)) tree_redraw(t);
        else if (full_screen_list && w) full_list_redraw(w);
      }
      continue;
    }
    mode.store(static_cast<int16_t>(end == TurnEnd::end_at_entry_type ? entry_mode
                                                                       : next_window_type(t, result, entry_mode)));
    break;
  }
  // Also reached after a Break, with result LOOP_QUIT.
  if (t == tree_mode) clean_up(0, 1, result);
  return result;
}

// Answers 0 without calling a handler for cmd_select_item or a number outside the table. No
// LoopResult has the value 0, so it cannot be mistaken for one.
int vx_special_processing(int command, int window_type, int item, StatementRef statement) {
  TRACE_FUNC();
  if (command == cmd_select_item || command < 0 || command >= command_table_size) return 0;
  return command_table[command](command, statement, item, window_type);
}

// Searches by text or by name, depending on the window, and moves the cursor to the match. A gone
// name skips the search and goes straight to the fallback.
int set_win_element_proc(const std::string& name, int field, int fallback_item, int fallback_flag, int window_type,
                         int new_search) {
  TRACE_FUNC();
  static_cast<void>(window_type);
  WindowRecord* w = current_window;
  if (!w) return -1;
  int index = -1;
  if (w->has(win_find_by_text)) {
    index = vx_find_search_string_proc(w, name, file_no.load());
  } else if (!is_gone_name(name)) {
    index = find_next_name(name, field, w->item_count, file_no.load(), new_search);
    if (index < 0) {
      // The second try uses the upper-case form, for lists that hold the name that way.
      index = find_next_name(platform::upper(name), field, w->item_count, file_no.load(), new_search);
    }
  }
  if (index >= 0) {
    vx_find_move_proc(w, index);
    return index;
  }
  if (!fallback_flag) return -1;
  // Keeps the fallback inside the list: item 9 of 5 items becomes 4. An empty list gives 0, so an
  // answer of 0 does not prove that an item exists.
  index = std::max(0, std::min(fallback_item, w->item_count - 1));
  vx_find_move_proc(w, index);
  return index;
}

void vx_mouse_set(int t) {
  TRACE_FUNC();
  if (mouseenabled.load() != 1 || !mouseasciimode.load()) return;
  // After a mouse action the pointer stays where the user put it and is only drawn again. Clearing
  // the flag below lets the next call move it to the cursor.
  if (!mode_on(mb::key_from_mouse)) {
    int row = 0;
    int column = 0;
    if (is_tree_type(t)) {
      // Turns the directory index into a screen row: cur_dir 12 with v_off 5 gives row 11.
      row = cur_dir.load() - v_off.load() + 4;
      column = tree_name_end_column() - h_off.load();
    } else {
      WindowRecord* w = current_window;
      const int first = is_window_type(t) && w ? w->first_data_row : 3;
      row = first + (w ? w->cursor_row : 0);
      if (!is_window_type(t)) {
        column = screen_columns.load() / 2;
      } else if (is_list_window_type(t) && !file_list.empty()) {
        column = w->first_text_column + list_item_name_width(file_no.load());
      } else {
        column = w ? w->first_text_column - 1 : 0;
      }
    }
    platform::MouSetPtrPos({static_cast<int16_t>(row), static_cast<int16_t>(column)});
  }
  platform::MouDrawPtr();
  mode_clear(mb::key_from_mouse);
}

