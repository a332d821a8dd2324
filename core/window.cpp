#include "core/window.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/startup.h"
#include "core/timer_threads.h"
#include "core/trace.h"
#include "core/window_colors.h"
#include "filelist/stub_find.h"
#include "filelist/stub_list_rows.h"
#include "filelist/stub_list_window.h"
#include "filelist/stub_view_box.h"
#include "include/command_numbers.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "language/settings.h"
#include "core/start_up_state.h"
#include "language/install.h"
#include "language/stub_navigation.h"
#include "organiser/stub_file_list.h"
#include "organiser/stub_popups.h"
#include "platform/beep.h"
#include "platform/mouse.h"
#include "tree/drives.h"
#include "tree/disk_stats.h"
#include "tree/stub_tree_commands.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

WindowRecord* current_window = nullptr;
WindowRecord* main_window = nullptr;
std::string saved_element_name;
int saved_element_field = 0;
std::string saved_find_text;
std::string demo_step_text;

namespace {

KeyProgramRunner key_program_runner = nullptr;

int run_key_program(int offset, int window_type) {
  return key_program_runner ? key_program_runner(offset, window_type, 1) : do_it(offset, window_type, 1);
}

constexpr int minimum_text_width = 43;
// The pseudo command of a pending tree list after a disk check.
constexpr int pending_tree_list_checked = 9999;
// Window results of the destination commands edit_bad .. edit_copy.
constexpr int first_destination_result = 116;
constexpr int last_destination_result = 121;

void colors_from_set(WindowColors& c, int set) {
  struct Set {
    NumSetting* f[8];
  };
  static const Set sets[3] = {
      {{&window_fore_color, &window_back_color, &window_marked_fore_color, &window_marked_back_color,
        &window_fore_t_color, &window_fore_tr_color, &window_border_color, &window_hilite_color}},
      {{&window1_fore_color, &window1_back_color, &window1_marked_fore_color, &window1_marked_back_color,
        &window1_fore_t_color, &window1_fore_tr_color, &window1_border_color, &window1_hilite_color}},
      {{&window2_fore_color, &window2_back_color, &window2_marked_fore_color, &window2_marked_back_color,
        &window2_fore_t_color, &window2_fore_tr_color, &window2_border_color, &window2_hilite_color}},
  };
  const Set& s = sets[std::clamp(set, 0, 2)];
  c.fore = s.f[0]->load();
  c.back = s.f[1]->load();
  c.marked_fore = s.f[2]->load();
  c.marked_back = s.f[3]->load();
  c.fore_t = s.f[4]->load();
  c.fore_tr = s.f[5]->load();
  c.border = s.f[6]->load();
  c.hilite = s.f[7]->load();
}

bool is_popup_shown_by_engine(int code) {
  return code == 150 || code == 151 || code == 152 || code == 171 || (code >= 189 && code <= 201) || code == 245 ||
         code == 500 || code == 501;
}

bool is_gone_name(const std::string& name) {
  return name == "*DELETED" || name == "*SDELETED" || name == "*RENAMED" || name == "*REMOVED";
}

void beep_refused() { platform::DosBeep(1000, 100); }

// The list of a full-screen list redrawn in full.
void full_list_redraw(WindowRecord* w) {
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

TurnEnd turn_end(int t, int result, int loop_flag) {
  if (result == LOOP_REDRAW) {
    if (is_window_type(t)) return TurnEnd::end_at_entry_type;
    return TurnEnd::next_turn;
  }
  if (t == special_edit_mode && result != LOOP_CONTINUE && result != LOOP_REFRESH && result != LOOP_RELAYOUT)
    return TurnEnd::end_at_entry_type;
  if (loop_flag == 0) return TurnEnd::end_at_entry_type;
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
  if (t == tree_edit_mode || t == special_edit_mode) return entry_mode;
  int return_to = entry_mode;
  if (result != LOOP_REFRESH && result != LOOP_RELAYOUT) {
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
  const int command = mode_bits->pending_command.exchange(0);
  if (command == 0) return false;
  if (command == cmd_tree_list || command == pending_tree_list_checked || command == cmd_mf_popup) {
    update_current_disk_info(0);
    if (command == cmd_mf_popup) {
      result = command_table[cmd_mf_popup](cmd_mf_popup, no_statement, file_no.load(), t);
    } else if (display_mode.load() == display_tree) {
      std::string path = tree_entry_path(cur_disk.load(), cur_dir.load());
      if (check_os2_disk_drive(path, 1) == 0)
        result = command_table[cmd_tree_list](pending_tree_list_checked, no_statement, file_no.load(), t);
    }
  } else if (is_popup_shown_by_engine(command)) {
    result = case_display_list(command, no_statement, file_no.load(), t);
  } else if (command > 0 && command < command_table_size) {
    result = command_table[command](command, no_statement, file_no.load(), t);
  }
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
  if (find_popup && !saved_find_text.empty()) {
    command_table[cmd_find_save](cmd_find_save, no_statement, file_no.load(), t);
    saved_find_text.clear();
  } else if (!saved_element_name.empty()) {
    set_win_element_proc(saved_element_name, saved_element_field, 0, 1, t, 1);
  } else if (w) {
    vx_find_move_proc(w, w->saved_item);
  }
  show_files();
}

int demo_message(int top, int left, int bottom, int right, const std::string& text) {
  return message_popup(top, left, bottom, right, text, 0, 0, 0, MSG_BUTTON_BAR, 0, 0, nullptr, 1);
}

// The hint of a demo step, shown at the first turn of the step's window.
int demo_step_hint() {
  if (clock_row.load() <= 3) {
    clock_display.store(0);
    VXClearClock();
  }
  const int n = num_rows.load();
  return demo_message(n - 8, 2, n - 2, 78, demo_step_text) == 27 ? LOOP_QUIT : LOOP_CLOSE;
}

}  // namespace

int tree_edit_saved_cur_dir = 0;
int tree_edit_saved_cur_disk = 0;

void set_key_program_runner(KeyProgramRunner runner) { key_program_runner = runner; }

void set_win_inits(WindowRecord* w, int cursor_row, int saved_item, int first_shown, int last_shown) {
  TRACE_FUNC();
  w->click = ClickZone{};
  file_no.store(static_cast<int16_t>(saved_item));
  w->saved_item = saved_item;
  w->cursor_row = static_cast<int16_t>(cursor_row);
  w->first_shown = first_shown;
  w->last_shown = last_shown;
  w->raw_width = static_cast<int16_t>(w->right - w->left_margin - w->left - 3);
  w->text_width = std::max<int16_t>(w->raw_width, minimum_text_width);
  w->first_text_column = static_cast<int16_t>(w->left + w->left_margin);
  w->last_text_column = static_cast<int16_t>(w->right - 3);
  w->first_data_row = static_cast<int16_t>(w->top + w->top_margin + w->header_lines - (w->has(win_one_row_less) ? 1 : 0));
}

void set_win_defaults(WindowRecord* w, int left, int top, int right, int bottom, WindowHeader* header,
                      std::string* trailer, int color_set) {
  TRACE_FUNC();
  w->items = nullptr;
  w->header = header;
  if (header) {
    header->position[0] = 0;
    header->position[1] = 0;
  }
  w->header_lines = header ? 1 : 0;
  w->trailer = trailer;
  if (trailer) *trailer = default_window_trailer;
  w->left = static_cast<int16_t>(left);
  w->top = static_cast<int16_t>(top);
  w->right = static_cast<int16_t>(right);
  w->bottom = static_cast<int16_t>(bottom);
  w->left_margin = 3;
  w->top_margin = 2;
  constexpr uint16_t set_flags = win_find_by_text | win_full_redraw | win_draw_frame | win_cursor_bar | win_flag_8000;
  constexpr uint16_t cleared_flags = win_popup_rows | win_flag_0002 | win_flag_0008 | win_flag_0010 |
                                     win_rows_changed | win_redraw_rows | win_one_row_less | win_redraw_header |
                                     win_list_items;
  w->flags = static_cast<uint16_t>((w->flags & ~cleared_flags) | set_flags);
  set_win_inits(w, 0, 0, 0, 0);
  colors_from_set(w->colors, color_set);
}

void set_win_trailer_detect(WindowRecord* w) {
  TRACE_FUNC();
  w->click = ClickZone{};
  if (!w->trailer) return;
  std::string upper = *w->trailer;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const size_t at = upper.find("ESC/F3");
  if (at == std::string::npos) return;
  w->click.row = static_cast<int16_t>(w->bottom - 1);
  w->click.first_column = static_cast<int16_t>(w->left + static_cast<int>(at) + 1);
  w->click.last_column = static_cast<int16_t>(w->click.first_column + 7);
}

int set_window(int& saved_popup_code, std::unique_ptr<ScreenBlock>& saved_screen, int popup_code, int window_type,
               WindowRecord*& saved_record, int& saved_window_type) {
  TRACE_FUNC();
  WindowRecord* fresh = new (std::nothrow) WindowRecord;
  if (!fresh) return -1;
  saved_popup_code = current_popup_code.load();
  current_popup_code.store(static_cast<int16_t>(popup_code));
  saved_screen.reset();
  saved_screen = save_screen();
  saved_window_type = mode.load();
  mode.store(static_cast<int16_t>(window_type));
  saved_record = current_window;
  if (saved_record) saved_record->saved_item = file_no.load();
  current_window = fresh;
  fresh->rows_shown = 0;
  file_no.store(0);
  return 0;
}

void clear_window(int free_flag, int saved_popup_code, std::unique_ptr<ScreenBlock>& saved_screen,
                  WindowRecord* saved_record, int saved_window_type) {
  TRACE_FUNC();
  saved_screen.reset();
  current_popup_code.store(static_cast<int16_t>(saved_popup_code));
  WindowRecord* gone = nullptr;
  if (free_flag) {
    gone = current_window;
    current_window = saved_record;
  } else {
    gone = saved_record;
  }
  // The first window lives for the whole run.
  if (gone && gone != main_window && gone != current_window) delete gone;
  if (current_window) file_no.store(static_cast<int16_t>(current_window->saved_item));
  mode.store(static_cast<int16_t>(saved_window_type));
  const int t = mode.load();
  if (is_window_type(t) && current_window) {
    set_screen_color(current_window->colors.fore, current_window->colors.back);
  } else if (t == tree_mode) {
    set_screen_color(tree_fore_color.load(), tree_back_color.load());
  } else {
    set_screen_color(tree_fore_color.load(), list_screen_back_color.load());
  }
}

void window_selection(WindowRecord* w, int window_type, int loop_flag, int& result) {
  TRACE_FUNC();
  view_box_shown.store(false);
  display_view_contents(file_no.load(), 0, 1, 0, window_type);
  int r;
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
      result = LOOP_QUIT;
      mode.store(static_cast<int16_t>(entry_mode));
      break;
    }
    hide_cursor();
    if (!(mode_on(mb::jump_pending) && is_tree_type(t)) && mode_bits->pending_command.load() == 0) {
      vx_mouse_set(t);
      if (is_window_type(t) && w) set_win_trailer_detect(w);
    }
    if (quick_install.load()) {
      quick_install.store(0);
      result = case_display_list(201, no_statement, file_no.load(), t);
    } else if (mode_on(mb::demo_mode)) {
      result = mode_on(mb::demo_step_active) ? demo_step_hint() : vx_demo_current_proc();
    } else {
      if (t == tree_mode) {
        if (mode_on(mb::view_redraw_request)) {
          mode_clear(mb::view_redraw_request);
          tree_redraw(t);
        }
        if (mode_on(mb::jump_offer_pending)) result = vx_jump_ask_proc(0, no_statement, file_no.load(), t);
        if (mode_on(mb::jump_pending)) result = vx_jump(0, no_statement, file_no.load(), t);
      }
      if (full_screen_list && mode_on(mb::view_redraw_request) && w) {
        mode_clear(mb::view_redraw_request);
        full_list_redraw(w);
      }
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
        if (mode_on(mb::break_requested)) continue;
        result = run_key_program(offset, t);
      }
      if (mode_on(mb::jump_offer_pending) && t != tree_edit_mode)
        result = vx_jump_ask_proc(0, no_statement, file_no.load(), t);
      if (is_tree_type(t) || full_screen_list) {
        if (result == LOOP_CLOSE_REDRAW) result = LOOP_REDRAW;
        if (result == LOOP_CLOSE_REFRESH) result = LOOP_REFRESH;
      }
    }

    const TurnEnd end = turn_end(t, result, a);
    if (end == TurnEnd::next_turn) {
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
  if (t == tree_mode) clean_up(0, 1, result);
  return result;
}

int vx_special_processing(int command, int window_type, int item, StatementRef statement) {
  TRACE_FUNC();
  if (command == cmd_select_item || command < 0 || command >= command_table_size) return 0;
  return command_table[command](command, statement, item, window_type);
}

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
      std::string upper = name;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      index = find_next_name(upper, field, w->item_count, file_no.load(), new_search);
    }
  }
  if (index >= 0) {
    vx_find_move_proc(w, index);
    return index;
  }
  if (!fallback_flag) return -1;
  index = std::max(0, std::min(fallback_item, w->item_count - 1));
  vx_find_move_proc(w, index);
  return index;
}

std::string* window_row_text(int n) {
  WindowRecord* w = current_window;
  if (!w || !w->items || n < 0 || n >= static_cast<int>(w->items->size())) return nullptr;
  return &(*w->items)[static_cast<size_t>(n)];
}

std::vector<int>* vx_mouse_set_trace = nullptr;

void vx_mouse_set(int t) {
  TRACE_FUNC();
  if (vx_mouse_set_trace) vx_mouse_set_trace->push_back(t);
  if (mouseenabled.load() != 1 || !mouseasciimode.load()) return;
  if (!mode_on(mb::key_from_mouse)) {
    int row = 0;
    int column = 0;
    if (is_tree_type(t)) {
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

int vx_demo_current_proc() {
  TRACE_FUNC();
  if (!is_full_screen_type(mode.load())) {
    beep_refused();
    say_time_cleanup("DEMO can only be run from a FULL SCREEN MODE!!!\n\nClose any open FOLDRIX windows and try again.",
                     3000);
    return LOOP_CONTINUE;
  }
  struct Step {
    int code;  // popup code; 0 the opening message, cmd_tree_list the tree list window
    const char* hint;
  };
  static const Step steps[15] = {
      {0, "   THE DEMO OF 'FOLDRIX' IS READY TO START!"},
      {186, "'?' key will display a LIST of ALL AVAILABLE FUNCTIONS in FOLDRIX."},
      {cmd_tree_list, "'L' key will display a LIST OF FILES in the CURRENT DIRECTORY."},
      {195, "'CNTL_O' key will display a POPUP of all USER CHANGABLE FOLDRIX FIELDS."},
      {199, "'F2' key will display a POPUP of TYPES of FILES to LIST."},
      {151, "'F9' key will display a LIST of FOLDRIX CURRENT COLOR FIELDS."},
      {190, "'CNTL_F5' key will display a POPUP of SCREEN MODE CHOICES."},
      {197, "'CNTL_F6' key will display a POPUP of COPY OPTIONS."},
      {201, "'ALT_F1' key will display a 'USER CUSTOMIZABLE' QUICK HELP POPUP."},
      {171, "'ALT_W' key will display a LIST of WINDOW OPTIONS."},
      {194, "'CNTL_X' key will display a CUSTOM TODO LIST POPUP."},
      {200, "'CNTL_G' key will display a CUSTOM GENERAL/SPECIAL TODO LIST POPUP."},
      {196, "'CNTL_L' key will display a POPUP of USER DEFINED PRINTER MODIFICATIONS."},
      {192, "'CNTL_T' key will display an OS/2 TASK LIST POPUP."},
      {193, "'CNTL_Z' key will display a USER DEFINED START PROGRAM POPUP."},
  };
  mode_set(mb::demo_mode);
  mode_set(mb::demo_step_active);
  const int16_t contents_flag = show_file_contents_flag.load();
  show_file_contents_flag.store(0);
  VXClearClock();
  const int n = num_rows.load();
  int result = LOOP_CONTINUE;
  for (const Step& s : steps) {
    demo_step_text = s.hint;
    if (s.code == 0) {
      result = demo_message(n - 9, 10, n - 2, 70, demo_step_text) == 27 ? LOOP_QUIT : LOOP_CONTINUE;
    } else if (s.code == cmd_tree_list) {
      result = command_table[cmd_tree_list](cmd_tree_list, no_statement, 0, tree_mode);
    } else {
      result = case_display_list(s.code, no_statement, 0, tree_mode);
    }
    if (result == LOOP_QUIT || mode_on(mb::break_requested)) break;
  }
  if (result != LOOP_QUIT && !mode_on(mb::break_requested))
    demo_message(n - 6, 10, n - 2, 70, "      This completes the FOLDRIX DEMO.");
  show_file_contents_flag.store(contents_flag);
  mode_clear(mb::demo_step_active);
  mode_clear(mb::demo_mode);
  return result;
}

void reset_file_postion() {
  TRACE_FUNC();
  file_no.store(0);
  if (current_window) {
    current_window->first_shown = 0;
    current_window->saved_item = 0;
  }
}

bool current_window_paint(WindowPaint& paint) {
  const WindowRecord* w = current_window;
  if (!w) return false;
  paint.fore = w->colors.fore;
  paint.back = w->colors.back;
  paint.first_data_row = w->first_data_row;
  paint.first_text_column = w->first_text_column;
  paint.text_width = w->text_width;
  paint.rows_shown = w->rows_shown;
  return true;
}
