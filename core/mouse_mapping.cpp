// The mouse mapping. A record becomes a key that runs like a typed one, or
// moves the tree or list cursor itself; the key readers ask with act 1, the
// mouse thread with act 0 (then nothing moves).
#include "core/mouse_mapping.h"

#include <algorithm>

#include "core/field_editor.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/window.h"
#include "include/key_codes.h"
#include "include/window_types.h"
#include "platform/beep.h"
#include "platform/mouse.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"

// Both drag counters are plain integers that carry over from one record to the next. tree_drag
// leaves them alone when act is 0, so the mouse thread does not change them through this mapping.
int16_t drag_event_count = 0;
int16_t edge_scroll_delay = 0;

namespace {

using namespace mouse_code;

int no_tree_position(int, int, int) { return 1; }
void no_column_step(int) {}
void no_row_move(int, int) {}
int no_expand_key() { return key::c_ins; }
void no_list_move(int, int) {}
void no_find_move(WindowRecord*, int) {}
void no_drawing() {}

constexpr int last_screen_column = 79;
// The tree window's first row; the roots line is the row above it.
constexpr int tree_window_first_row = 4;
constexpr int info_first_column = 8;
constexpr int info_last_column = 29;
// A drag acts on every eleventh record; at a screen edge it then waits ten
// acting records before the next disk-column step.
constexpr int16_t drag_records_skipped = 10;
constexpr int16_t edge_acts_skipped = 10;

// -2 means the record is dealt with but gives no key, while -1 means nothing was decided here.
int beeped() {
  platform::refusal_beep();
  return -2;
}

bool is_press(uint16_t code) { return code == press1 || code == press2 || code == double1 || code == double2; }

bool is_edge_column(int column) { return column == 0 || column == last_screen_column; }

// The view box under a PC list window or a TODO popup, when it is shown.
bool over_view_box(int row) {
  // With 25 rows and 5 content lines the box begins at row 18. While a field takes input, its rows
  // are not treated as the box.
  return show_file_contents_flag.load() && is_pc_window_or_todo(mode.load()) &&
         row >= num_rows.load() - show_file_number_lines.load() - 2 && !mode_on(mb::field_input_active);
}

// The rows and columns of a list that clicks are measured against: the
// data rows T..B, the text columns L..Rt; the full-screen lists use the
// screen's list area.
struct ListPlaces {
  int first_row;
  int last_row;
  int first_column;
  int last_column;
};

ListPlaces list_places(const WindowRecord& w, int window_type) {
  // With 25 rows and 2 trailer lines, a full-screen list has data rows 3 to 22.
  if (!is_window_type(window_type))
    return {3, num_rows.load() - trailer_line_count.load() - 1, 0, last_screen_column};
  return {w.first_data_row, w.first_data_row + w.rows_shown - 1, w.first_text_column - w.left_margin,
          w.last_text_column + 1};
}

bool on_click_zone(int window_type, int row, int column) {
  const WindowRecord* w = current_window;
  // A negative row marks a window without a click zone.
  if (!w || !is_window_type(window_type) || w->click.row < 0) return false;
  return row == w->click.row && column >= w->click.first_column && column <= w->click.last_column;
}

// The thumb of the scroll bar dragged to row: the item at the same share of
// the list, kept inside it (a window of two rows or fewer has no track
// between its arrows, so the whole bar stands for the list).
void drag_thumb(WindowRecord& w, int window_type, const ListPlaces& p, int row) {
  if (w.item_count <= 0) return;
  // The first and last rows are arrows, so the thumb has rows_shown - 2 places. For 101 items in
  // 12 rows the ratio is 10: one row below the top arrow gives item 10, ten rows below gives item
  // 100, the last. The clamp covers the rows just outside the data rows.
  const double ratio = static_cast<double>(w.item_count - 1) / std::max(w.rows_shown - 2, 1);
  const int item = std::clamp(static_cast<int>((row - p.first_row) * ratio), 0, w.item_count - 1);
  file_no.store(static_cast<int16_t>(item));
  vx_find_move_proc_hook(&w, item);
  // Only the data rows need drawing again after a thumb move, so the header and trailer requests
  // are dropped before the rows are shown.
  w.clear(win_redraw_header);
  w.clear(win_redraw_trailer);
  w.set(win_redraw_rows);
  show_rows_hook(p.first_row, w.first_shown, p.last_row, w.last_shown, window_type);
  show_files_hook();
}

void scroll_bar(WindowRecord& w, int window_type, const ListPlaces& p, int code, int row) {
  // The arrow rows are tested before the drag, so a thumb dragged onto them steps by one item
  // instead of jumping.
  if (row == p.first_row) {
    function_down_hook(-1, window_type);
  } else if (row == p.last_row) {
    function_down_hook(1, window_type);
  } else if (code == drag1) {
    drag_thumb(w, window_type, p, row);
  } else if (w.thumb_row < row) {
    // Paging by one less than the rows shown keeps one row in common: 10 rows move by 9. A press
    // on the thumb itself matches no branch and moves nothing.
    function_down_hook(w.rows_shown - 1, window_type);
  } else if (w.thumb_row > row) {
    function_down_hook(1 - w.rows_shown, window_type);
  }
}

// Answers 1 for a place beside the window but over the tree, 2 for the scroll bar, -2 after a
// beep, and -1 otherwise, whether the cursor moved or the place means nothing. The callers turn
// these into keys.
int window_position(WindowRecord& w, int window_type, int code, int row, int column) {
  if (row < w.top || row > w.bottom || column < w.left || column > w.right)
    return row >= tree_window_first_row && row <= tree_panel_first_row() - 1 ? 1 : -1;
  const ListPlaces p = list_places(w, window_type);
  const bool across_text = column >= p.first_column && column <= p.last_column;
  // The lines directly above and below the data rows act as one-step arrows. They are tested
  // before the scroll bar, so where the two overlap the step wins.
  if (row == p.first_row - 1 && across_text) {
    function_down_hook(-1, window_type);
    return -1;
  }
  if (row == p.last_row + 1 && across_text) {
    function_down_hook(1, window_type);
    return -1;
  }
  if (row >= p.first_row - 1 && row <= p.last_row + 1 && column >= w.right - 3 && column <= w.right - 1) {
    scroll_bar(w, window_type, p, code, row);
    return 2;
  }
  if (row >= p.first_row && row <= p.last_row && across_text) {
    // cursor_row counts from the first data row. With first_row 5, cursor_row 2 and a click on row
    // 10 the delta is 3, so item 12 becomes item 15.
    const int delta = row - w.cursor_row - p.first_row;
    // A row below the last item of a short list has no item to move to.
    const int target = file_no.load() + delta;
    if (target < 0 || target > w.item_count - 1) return beeped();
    if (delta != 0) function_down_hook(delta, window_type);
    return -1;
  }
  return beeped();
}

// A question or a message box with buttons is shown.
int question_answer(uint16_t code, int row, int column) {
  // Releases and drags are left undecided, so letting go of the button cannot answer the question.
  if (!is_press(code)) return -1;
  if (mode_on(mb::ask_popup_up)) {
    if (row == yes_no_row.load()) {
      if (column == yes_no_column.load()) return 'Y';
      // The N stands two columns right of the Y in " ? Y/N ". The rest of that row counts as
      // Enter.
      if (column == yes_no_column.load() + 2) return 'N';
      return key::enter;
    }
    if (tree_box.load() && row == tree_panel_first_row() + 2 && column >= 2 && column <= 39)
      return set_mouse_rc(column, row);
    if (row <= 2) return set_pulldown(column, row);
    return key::enter;
  }
  const MessageButtonSpans& s = message_button_spans;
  if (row == s.row.load()) {
    if (column >= s.escape_first.load() && column <= s.escape_last.load()) return key::esc;
    if (column >= s.continue_first.load() && column <= s.continue_last.load()) return key::enter;
  }
  // Beeped: the mouse thread must not hand the record on to be beeped again.
  return beeped();
}

int button1(uint16_t code, int row, int column, int act, bool& keep_pointer) {
  const int t = mode.load();
  if (mode_on(mb::viewer_active)) return process_foldrix_viewer_mouse(row, column, 1);
  if (is_file_list_type(t)) return beeped();
  // The menu, panel and view box places come first, and a -2 from them ends the mapping as well,
  // so a refused click never moves a cursor.
  int answer = process_tree_mouse(row, column);
  if (answer != -1) return answer;
  if (mode_on(mb::field_input_active)) {
    // During field input a press elsewhere ends the field with Enter and leaves the tree and list
    // cursors alone.
    answer = key::enter;
  } else if (act == 1) {
    if (is_tree_type(t)) {
      VXSetTreePos_hook(row, column, 1);
    } else if (is_list_or_popup_type(t)) {
      if (on_click_zone(t, row, column)) {
        answer = key::esc;
      } else {
        const int r = VXSetWindowPos(code, row, column);
        if (r == 2) {
          // The pointer is not put back after scroll bar work.
          keep_pointer = true;
        } else if (r == 1) {
          // Beside the window over the tree: the window closes and the
          // tree cursor jumps to the click.
          if (VXSetTreePos_hook(row, column, 0) == 0) {
            mode_set(mb::jump_pending);
            answer = key::esc;
          }
        } else if (r == -1 && is_other_popup_type(t)) {
          answer = key::enter;
        }
      }
    }
  }
  // While a file function runs, a press that gave no key is refused with a beep, even if it moved
  // a cursor.
  if (answer == -1 && mode_on(mb::file_function_running)) answer = beeped();
  return answer;
}

// Outside the viewer a release gives no key, but with act 1 it can still move a list. In the
// viewer it asks for no beep.
int release1_record(uint16_t code, int row, int column, int act, bool& keep_pointer) {
  if (mode_on(mb::viewer_active)) return process_foldrix_viewer_mouse(row, column, 0);
  const int t = mode.load();
  if (!mode_on(mb::field_input_active) && act == 1 && is_list_or_popup_type(t) && !on_click_zone(t, row, column)) {
    if (VXSetWindowPos(code, row, column) == 2) keep_pointer = true;
  }
  return -1;
}

// A tree line: between the header and the statistics panel.
bool is_tree_line_row(int row) { return tree_box.load() ? row > 2 && row < num_rows.load() - 6 : row > 2; }

int double_click1(uint16_t code, int row, int column, int act, bool& keep_pointer) {
  const int t = mode.load();
  if (mode_on(mb::viewer_active)) return process_foldrix_viewer_mouse(row, column, 1);
  if (is_file_list_type(t)) return beeped();
  const int mapped = process_tree_mouse(row, column);
  if (mapped != -1) {
    // The beep does not cancel the key: a double click on a mapped place still returns what a
    // single press gives.
    platform::refusal_beep();
    return mapped;
  }
  const bool field = mode_on(mb::field_input_active);
  if (is_tree_type(t) && !field) {
    if (t == tree_edit_mode) return key::enter;
    // The cursor moves before the row is tested, so the configured key then works on the line just
    // clicked. With act 0 neither happens.
    if (act == 1 && VXSetTreePos_hook(row, column, 1) == 0 && is_tree_line_row(row))
      return mouse_tree_buttond1.load();
    return -1;
  }
  if (is_list_or_popup_type(t) && !field) {
    if (over_view_box(row)) return process_page_up_down_mouse(row, column, 1);
    if (act != 1) return -1;
    if (on_click_zone(t, row, column)) return key::esc;
    const int r = VXSetWindowPos(code, row, column);
    if (r == 2) {
      keep_pointer = true;
      return -1;
    }
    // The refusal was already beeped in window_position, so the code is passed on without a second
    // beep.
    if (r == -2) return -2;
    if (r == 1) {
      if (VXSetTreePos_hook(row, column, 0) != 0) return -1;
      mode_set(mb::jump_pending);
      return key::esc;
    }
    const WindowRecord* w = current_window;
    if (!w) return -1;
    const ListPlaces p = list_places(*w, t);
    if (is_other_popup_type(t)) {
      // A double click on a scroll arrow only scrolls; elsewhere it accepts the popup's choice
      // with Enter.
      const bool on_arrow = (row == p.first_row || row == p.last_row) && column >= w->right - 3 &&
                            column <= w->right - 1;
      return on_arrow ? -1 : key::enter;
    }
    if (row >= p.first_row && row <= p.last_row && column >= w->left && column <= w->last_text_column - 2) {
      mode_set(mb::key_from_mouse);
      return mouse_tree_button1.load();
    }
    return beeped();
  }
  return beeped();
}

int button2(int row, int column, int act) {
  const int t = mode.load();
  if (mode_on(mb::field_input_active)) return key::enter;
  if (is_file_list_type(t)) return beeped();
  if (is_list_or_popup_type(t)) return mouse_list_button2.load();
  if (!is_tree_type(t)) return -1;
  // Paired with EnableMousePtr below, so no branch in between may return early.
  DisableMousePtr();
  int answer;
  const int button = mouse_tree_button2.load();
  if (act == 0) {
    // The mouse thread learns the configured key, but the tree stays where it is.
    answer = button;
  } else if (is_edge_column(column)) {
    tree_mouse_column_step_hook(column);
    answer = -1;
  } else if (button == key::c_ins || button == key::c_del) {
    // The cursor goes to the clicked line first, because the hook then chooses the key to return.
    VXSetTreePos_hook(row, column, 1);
    answer = tree_mouse_expand_key_hook();
  } else {
    answer = button;
  }
  EnableMousePtr();
  if (answer == -1 && mode_on(mb::file_function_running)) answer = beeped();
  return answer;
}

int double_click2() {
  const int t = mode.load();
  if (mode_on(mb::field_input_active)) return beeped();
  if (is_tree_type(t)) return mouse_tree_buttond2.load();
  if (is_list_or_popup_type(t)) return mouse_list_buttond2.load();
  return beeped();
}

// Button 1 dragged over the destination tree.
int tree_drag(int row, int column, int act) {
  // The mouse thread leaves the tree alone: the record goes on to the key
  // reader, which moves the cursor on the main thread.
  if (act == 0) return -1;
  // Ten records are skipped and the eleventh acts. The count is not reset when a drag ends, so a
  // new drag may act sooner.
  if (++drag_event_count <= drag_records_skipped) return -1;
  drag_event_count = 0;
  if (is_edge_column(column)) {
    // The first edge record that acts steps at once and the next ten acting ones only count down,
    // so steps at a held edge are 121 records apart.
    if (edge_scroll_delay != 0) {
      --edge_scroll_delay;
      return -1;
    }
    edge_scroll_delay = edge_acts_skipped;
    tree_mouse_column_step_hook(column);
  } else if (row + v_off.load() - cur_dir.load() != tree_window_first_row) {
    edge_scroll_delay = 0;
    tree_mouse_move_to_row_hook(cur_disk.load(), row);
  }
  return -1;
}

int map_record(const InputRecord& record, int act, bool& keep_pointer) {
  const int row = record.row;
  const int column = record.column;
  // An open question takes all records before the window type is looked at, so nothing beneath it
  // can move.
  if (mode_on(mb::ask_popup_up) || mode_on(mb::message_box_buttons)) return question_answer(record.code, row, column);
  switch (record.code) {
    case press1: return button1(record.code, row, column, act, keep_pointer);
    case release1: return release1_record(record.code, row, column, act, keep_pointer);
    case double1: return double_click1(record.code, row, column, act, keep_pointer);
    case press2: return button2(row, column, act);
    case double2: return double_click2();
    case drag1: return mode.load() == tree_edit_mode ? tree_drag(row, column, act) : -1;
    default: return -1;
  }
}

}  // namespace

int (*VXSetTreePos_hook)(int row, int column, int move_flag) = no_tree_position;
void (*tree_mouse_column_step_hook)(int column) = no_column_step;
void (*tree_mouse_move_to_row_hook)(int disk, int row) = no_row_move;
int (*tree_mouse_expand_key_hook)() = no_expand_key;
void (*function_down_hook)(int delta, int view_type) = no_list_move;
void (*vx_find_move_proc_hook)(WindowRecord* w, int item) = no_find_move;
void (*show_files_hook)() = no_drawing;

// Both ends of a range belong to the word: column 20 gives the third key, while column 6 lies in a
// gap and gives 0.
int menu_bar_key(int column) {
  struct Word {
    int first, last, key;
  };
  static constexpr Word words[] = {
      {1, 4, key::a_l},   {9, 12, key::c_d},  {18, 26, key::a_i}, {32, 36, key::a_f},
      {42, 47, key::a_w}, {53, 59, key::a_o}, {64, 70, '?'},      {75, 78, key::f1},
  };
  for (const Word& w : words)
    if (column >= w.first && column <= w.last) return w.key;
  return 0;
}

// The last label starting at or before the column wins: column 13 gives 3, columns below 7 give 1
// and those from 36 on give 8.
int mouse_label_number(int column) {
  static constexpr int first_columns[] = {0, 7, 12, 17, 22, 26, 31, 36};
  int n = 1;
  for (int i = 1; i < 8; ++i)
    if (column >= first_columns[i]) n = i + 1;
  return n;
}

int info_field_key(int column, const std::string& info) {
  if (column < info_first_column || column > info_last_column) return 0;
  const auto offset = static_cast<size_t>(column - info_first_column);
  // Column 10 reads the third character. The cast keeps characters above 127 positive, so they
  // cannot be mistaken for -1 or -2.
  return offset < info.size() ? static_cast<unsigned char>(info[offset]) : 0;
}

int viewer_mouse_key(int row, int column, int rows) {
  const bool edge = column == 0 || column == 79;
  const bool page = column == 2 || column == 3 || column == 76 || column == 77;
  if (row == 0) {
    if (edge) return key::up;
    if (page) return key::page_up;
    if (column >= 58 && column <= 73) return key::esc;
    if (column >= 6 && column <= 13) return key::page_up;
    if (column >= 15 && column <= 24) return key::page_down;
  }
  if (row == rows - 1) {
    if (edge) return key::down;
    if (column == 5) return key::left;
    if (column == 74) return key::right;
    if (page) return key::page_down;
  }
  return 0;
}

int view_box_arrow_key(int row, int column, int rows, int number_lines) {
  if (column != 77) return 0;
  // With 25 rows and 5 content lines the arrows are on rows 19 and 23.
  if (row == rows - number_lines - 1) return key::a_page_up;
  if (row == rows - 2) return key::a_page_down;
  return 0;
}

int tree_panel_first_row() { return num_rows.load() - tree_panel_rows.load(); }

int set_pulldown(int column, int row) {
  mode_set(mb::key_from_mouse);
  // Only row 1 holds menu words; the other rows sent here are refused.
  const int k = row == 1 ? menu_bar_key(column) : 0;
  return k != 0 ? k : beeped();
}

int set_mouse_rc(int column, int row) {
  mode_set(mb::key_from_mouse);
  if (row != tree_panel_first_row() + 2) return -1;
  static NumSetting* const keys[] = {&mouse_key1_ch, &mouse_key2_ch, &mouse_key3_ch, &mouse_key4_ch,
                                     &mouse_key5_ch, &mouse_key6_ch, &mouse_key7_ch, &mouse_key8_ch};
  // The label number runs from 1 to 8, so the array must keep the order of the labels on the
  // screen.
  return keys[mouse_label_number(column) - 1]->load();
}

// Answers -1 when the place belongs to none of these areas, which lets the caller go on to the
// tree or list. An information column without a character falls through to the later tests.
int process_tree_mouse(int row, int column) {
  const int panel = tree_panel_first_row();
  if (row == panel + 4 && !mode_on(mb::field_input_active) && tree_box.load()) {
    if (int k = info_field_key(column, mini_string.get())) return k;
  }
  if (over_view_box(row)) return process_page_up_down_mouse(row, column, 1);
  if (row <= 2) return set_pulldown(column, row);
  if (tree_box.load() && row == panel + 2 && column >= 2 && column <= 41) return set_mouse_rc(column, row);
  return -1;
}

int process_foldrix_viewer_mouse(int row, int column, int beep) {
  const int k = viewer_mouse_key(row, column, num_rows.load());
  if (k != 0) return k;
  // The answer is -2 with or without the sound; beep controls only what is heard.
  if (beep) platform::refusal_beep();
  return -2;
}

int process_page_up_down_mouse(int row, int column, int beep) {
  const int k = view_box_arrow_key(row, column, num_rows.load(), show_file_number_lines.load());
  if (k != 0) return k;
  if (beep) platform::refusal_beep();
  return -2;
}

int VXSetWindowPos(int code, int row, int column) {
  TRACE_FUNC();
  WindowRecord* w = current_window;
  int answer = -1;
  if (w) {
    // The pointer is off while window_position redraws the list and is turned on again on the
    // single way out.
    DisableMousePtr();
    answer = window_position(*w, mode.load(), code, row, column);
    EnableMousePtr();
  }
  // A drag answers 2 whatever it hit, even with no window, so callers treat it like scroll bar
  // work.
  return code == drag1 ? 2 : answer;
}

int VXDoMouse(const InputRecord& record, int act) {
  TRACE_FUNC();
  // The screen is 80 columns of num_rows rows: a wider or taller terminal
  // reports places where nothing is.
  if (record.column > last_screen_column || record.row >= num_rows.load()) return -1;
  // The position is saved before mapping, since the cursor moves and drawing it sets off may shift
  // the pointer.
  platform::PtrLoc pointer;
  platform::MouGetPtrPos(pointer);
  bool keep_pointer = false;
  const int answer = map_record(record, act, keep_pointer);
  if (!keep_pointer) platform::MouSetPtrPos(pointer);
  return answer;
}
