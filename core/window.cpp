// Window records: their defaults, the push and pop of set_window and
// clear_window, the rows of the current window, and the demo tour. The
// window loop itself is frame/window_loop.cpp.
#include "core/window.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "core/clock_thread.h"
#include "core/interpreter.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/window_colors.h"
#include "include/command_numbers.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/beep.h"
#include "platform/name_case.h"
#include "state/settings.h"
#include "state/trace.h"

// These globals start empty, and current_window stays null until the first set_window. Code here
// that may run that early tests it before use.
WindowRecord* current_window = nullptr;
WindowRecord* main_window = nullptr;
std::string saved_element_name;
int saved_element_field = 0;
std::string saved_find_text;
std::string demo_step_text;

namespace {

// set_win_inits raises a narrower text width to this value, so text_width can be larger than the
// space between the borders; raw_width keeps the unraised figure.
constexpr int minimum_text_width = 43;

int no_window_loop(int, WindowRecord*, int, StatementRef) { return LOOP_QUIT; }
void no_pointer_place(int) {}
int no_element(const std::string&, int, int, int, int, int) { return -1; }

// Copies the present values of one of three groups of colour settings into a record. A setting
// changed later does not reach the record until set_win_defaults runs on it again.
void colors_from_set(WindowColors& c, int set) {
  struct Set {
    NumSetting* f[8];
  };
  // The order within each row is tied to the indexes 0 to 7 read below, so both must change
  // together. The rows hold pointers to the settings, not values, which is why the table can be
  // static.
  static const Set sets[3] = {
      {{&window_fore_color, &window_back_color, &window_marked_fore_color, &window_marked_back_color,
        &window_fore_t_color, &window_fore_tr_color, &window_border_color, &window_hilite_color}},
      {{&window1_fore_color, &window1_back_color, &window1_marked_fore_color, &window1_marked_back_color,
        &window1_fore_t_color, &window1_fore_tr_color, &window1_border_color, &window1_hilite_color}},
      {{&window2_fore_color, &window2_back_color, &window2_marked_fore_color, &window2_marked_back_color,
        &window2_fore_t_color, &window2_fore_tr_color, &window2_border_color, &window2_hilite_color}},
  };
  // A set number out of range falls back to the nearest one: -1 uses the first row and 7 the last.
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

int demo_message(int top, int left, int bottom, int right, const std::string& text) {
  return message_popup(top, left, bottom, right, text, 0, 0, 0, MSG_BUTTON_BAR, 0, 0, nullptr, 1);
}

}  // namespace

// The hooks start with callable defaults instead of null, so callers need no test before calling
// them.
int (*vx_edit_hook)(int window_type, WindowRecord* w, int loop_flag, StatementRef statement) = no_window_loop;
void (*vx_mouse_set_hook)(int window_type) = no_pointer_place;
int (*set_win_element_proc_hook)(const std::string& name, int field, int fallback_item, int fallback_flag,
                                 int window_type, int new_search) = no_element;

int tree_edit_saved_cur_dir = 0;
int tree_edit_saved_cur_disk = 0;

// Works out the page geometry from borders, margins, header_lines and flags, which must be set
// beforehand. With left 0, top 0, right 79, margins 3 and 2 and one header line, raw_width is
// 79-3-0-3 = 73, the text columns run from 3 to 76 and the first data row is 3.
void set_win_inits(WindowRecord* w, int cursor_row, int saved_item, int first_shown, int last_shown) {
  TRACE_FUNC();
  // This forgets the mouse zone of the trailer, so set_win_trailer_detect has to come after this
  // call, not before it.
  w->click = ClickZone{};
  // The global file_no moves too, even when w is not the current window.
  file_no.store(saved_item);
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

// Puts a record into its standard state. It keeps only the pointers to header and trailer, so both
// must outlive the record, and it leaves the item counts and byte totals as they were.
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
  // This overwrites the caller's string, so a trailer of its own has to be assigned after this
  // call.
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
  // Bits named in neither mask keep their value: win_flag_0080 and win_redraw_trailer survive from
  // before.
  w->flags = static_cast<uint16_t>((w->flags & ~cleared_flags) | set_flags);
  w->item_color = nullptr;
  // Must follow the margins, header_lines and flags set above, because the first data row and the
  // text columns are computed from them.
  set_win_inits(w, 0, 0, 0, 0);
  colors_from_set(w->colors, color_set);
}

// Finds the exit hint in the trailer, whatever its letter case, and records its screen columns. In
// the default trailer the hint starts at index 6, so with left 10 the zone runs from column 17 to
// 24 on the row above bottom. Without a trailer or a hint the zone stays at -1.
void set_win_trailer_detect(WindowRecord* w) {
  TRACE_FUNC();
  w->click = ClickZone{};
  if (!w->trailer) return;
  const size_t at = platform::upper(*w->trailer).find("ESC/F3");
  if (at == std::string::npos) return;
  w->click.row = static_cast<int16_t>(w->bottom - 1);
  w->click.first_column = static_cast<int16_t>(w->left + static_cast<int>(at) + 1);
  w->click.last_column = static_cast<int16_t>(w->click.first_column + 7);
}

// The four outs hold the state of the window below and must be handed back to the matching
// clear_window, so nested pushes each need their own set.
int set_window(int& saved_popup_code, std::unique_ptr<ScreenBlock>& saved_screen, int popup_code, int window_type,
               WindowRecord*& saved_record, int& saved_window_type) {
  TRACE_FUNC();
  // The allocation comes before any shared state is touched, so a failure leaves nothing to undo.
  WindowRecord* fresh = new (std::nothrow) WindowRecord;
  if (!fresh) return -1;
  saved_popup_code = current_popup_code.load();
  current_popup_code.store(static_cast<int16_t>(popup_code));
  saved_screen.reset();
  saved_screen = save_screen();
  saved_window_type = mode.load();
  mode.store(static_cast<int16_t>(window_type));
  saved_record = current_window;
  // The outgoing record keeps its cursor item here, and clear_window reads it back; this has to
  // happen before file_no is zeroed below.
  if (saved_record) saved_record->saved_item = file_no.load();
  current_window = fresh;
  fresh->rows_shown = 0;
  file_no.store(0);
  return 0;
}

// A nonzero free_flag drops the current record and returns to the saved one. Zero keeps the
// current record and drops the saved one beneath it. With B pushed over A, nonzero leaves A and
// zero leaves B.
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
  // Taken from whichever record is current after the switch above, so the cursor item matches the
  // window that remains.
  if (current_window) file_no.store(current_window->saved_item);
  mode.store(static_cast<int16_t>(saved_window_type));
  // The colours below depend on the restored mode, so it must be stored first.
  const int t = mode.load();
  if (is_window_type(t) && current_window) {
    set_screen_color(current_window->colors.fore, current_window->colors.back);
  } else if (t == tree_mode) {
    set_screen_color(tree_fore_color.load(), tree_back_color.load());
  } else {
    set_screen_color(tree_fore_color.load(), list_screen_back_color.load());
  }
}

// The pointer leads into the items vector itself: writing through it changes the row, and adding
// or removing rows can make it invalid.
std::string* window_row_text(int n) {
  WindowRecord* w = current_window;
  if (!w || !w->items || n < 0 || n >= static_cast<int>(w->items->size())) return nullptr;
  return &(*w->items)[static_cast<size_t>(n)];
}

// The hint of a demo step, shown at the first turn of the step's window.
int demo_step_hint() {
  if (clock_row.load() <= 3) {
    clock_display.store(0);
    VXClearClock();
  }
  const int n = num_rows.load();
  // 27 is the Escape key. On a 25-row screen the box spans rows 17 to 23.
  return demo_message(n - 8, 2, n - 2, 78, demo_step_text) == 27 ? LOOP_QUIT : LOOP_CLOSE;
}

// Runs the steps in table order. Each one stores its hint and calls its command, whose window loop
// then shows the hint through demo_step_hint. LOOP_QUIT or a break request ends the tour early.
int vx_demo_current_proc(int, StatementRef, int, int) {
  TRACE_FUNC();
  if (!is_full_screen_type(mode.load())) {
    platform::refusal_beep();
    say_time_cleanup("DEMO can only be run from a FULL SCREEN MODE!!!\n\nClose any open FOLDRIX windows and try again.",
                     3000);
    return LOOP_CONTINUE;
  }
  struct Step {
    int code;  // popup code; 0 the opening message, cmd_tree_list the tree list window
    const char* hint;
  };
  // The bound must equal the number of entries: a surplus one would be zeroed, and its null hint
  // must not be assigned to a std::string.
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
    // Set before the command runs, because demo_step_hint reads it from inside that call.
    demo_step_text = s.hint;
    if (s.code == 0) {
      result = demo_message(n - 9, 10, n - 2, 70, demo_step_text) == 27 ? LOOP_QUIT : LOOP_CONTINUE;
    } else {
      // A popup code of 150..245 is the number of its display command, so
      // the table reaches the popup engine as it does the tree list.
      result = command_table[static_cast<size_t>(s.code)](s.code, no_statement, 0, tree_mode);
    }
    if (result == LOOP_QUIT || mode_on(mb::break_requested)) break;
  }
  if (result != LOOP_QUIT && !mode_on(mb::break_requested))
    demo_message(n - 6, 10, n - 2, 70, "      This completes the FOLDRIX DEMO.");
  // A break out of the loop also arrives here, so the flag and both mode bits are restored however
  // the tour ends. An early return in the loop would skip this.
  show_file_contents_flag.store(contents_flag);
  mode_clear(mb::demo_step_active);
  mode_clear(mb::demo_mode);
  return result;
}

// The record's cursor_row and last_shown keep their old values.
void reset_file_postion() {
  TRACE_FUNC();
  file_no.store(0);
  if (current_window) {
    current_window->first_shown = 0;
    current_window->saved_item = 0;
  }
}

// When there is no window, paint is left untouched.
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
