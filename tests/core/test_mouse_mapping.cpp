// The mouse mapping: the pure maps of the clickable places, the list window
// clicks of VXSetWindowPos on a window record of the test's own, and
// VXDoMouse's branches for questions, button boxes, the viewer and the
// window types. The tree's side is tests/tree/test_tree_mouse.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/field_editor.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/mouse_mapping.h"
#include "core/screen.h"
#include "core/window.h"
#include "frame/hooks.h"
#include "include/key_codes.h"
#include "include/window_types.h"
#include "platform/clock.h"
#include "platform/mouse.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "tests/support/stand_ins.h"

namespace fs = std::filesystem;
using namespace mouse_event;
using namespace mouse_code;

namespace {

// What the list hooks were asked, in order.
std::vector<std::string>& list_calls() {
  static std::vector<std::string> calls;
  return calls;
}
void record_function_down(int delta, int view_type) {
  list_calls().push_back("function_down " + std::to_string(delta) + " " + std::to_string(view_type));
}
// Positions the page as a list window does: the item on the page, the
// cursor row on it.
void record_find_move(WindowRecord* w, int item) {
  list_calls().push_back("vx_find_move_proc " + std::to_string(item));
  w->first_shown = std::max(0, std::min(item, w->item_count - w->rows_shown));
  w->cursor_row = static_cast<int16_t>(item - w->first_shown);
  w->last_shown = w->first_shown + w->rows_shown - 1;
}
void record_show_rows(int first_row, int first_item, int last_row, int last_item, int view_type) {
  list_calls().push_back("show_rows " + std::to_string(first_row) + " " + std::to_string(first_item) + " " +
                         std::to_string(last_row) + " " + std::to_string(last_item) + " " +
                         std::to_string(view_type));
}
void record_show_files() { list_calls().push_back("show_files"); }

int tree_position_answer = 1;
std::vector<std::string>& tree_calls() {
  static std::vector<std::string> calls;
  return calls;
}
int record_tree_pos(int row, int column, int move) {
  tree_calls().push_back("VXSetTreePos " + std::to_string(row) + " " + std::to_string(column) + " " +
                         std::to_string(move));
  return tree_position_answer;
}

class MouseMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("FOLDRIX_HEADLESS", "1", 1);
    beep_log_ = fs::temp_directory_path() / ("foldrix-mouse-beeps-" + std::to_string(::getpid()));
    fs::remove(beep_log_);
    ::setenv("FOLDRIX_BEEP_LOG", beep_log_.c_str(), 1);
    platform::set_clock(&clock_);
    mode_bits_reset();
    mode = tree_mode;
    num_rows = 25;
    tree_panel_rows = 6;
    trailer_line_count = 2;
    tree_box = 1;
    show_file_contents_flag = 0;
    show_file_number_lines = 8;
    current_popup_code = 0;
    mini_string.set(" F1=Help  ?=Commands  L=List  F3=Exit ");
    for (int i = 0; i < 8; ++i) *label_keys[i] = 1001 + i;
    list_calls().clear();
    tree_calls().clear();
    tree_position_answer = 1;
    function_down_hook = record_function_down;
    vx_find_move_proc_hook = record_find_move;
    show_rows_hook = record_show_rows;
    show_files_hook = record_show_files;
    VXSetTreePos_hook = record_tree_pos;
    saved_window_ = current_window;
    window_ = WindowRecord{};
    current_window = &window_;
    drag_event_count = 0;
    edge_scroll_delay = 0;
  }
  void TearDown() override {
    install_hooks();
    current_window = saved_window_;
    mode_bits_reset();
    platform::set_clock(nullptr);
    ::unsetenv("FOLDRIX_BEEP_LOG");
    fs::remove(beep_log_);
  }

  int beeps() const {
    std::ifstream in(beep_log_);
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  void forget_beeps() { fs::remove(beep_log_); }

  // A PC list window over the tree: columns 10..55, rows 4..20, ten data
  // rows from row 8 (T) to 17 (B), text columns 13..52, the scroll bar in
  // columns 52..54; 50 items, the cursor on item 23 (page row 3), the thumb
  // on row 12.
  void list_window(int type = window_pc_mode) {
    mode = type;
    WindowRecord& w = window_;
    w.left = 10;
    w.top = 4;
    w.right = 55;
    w.bottom = 20;
    w.left_margin = 3;
    w.first_text_column = 13;
    w.last_text_column = 52;
    w.first_data_row = 8;
    w.rows_shown = 10;
    w.item_count = 50;
    w.first_shown = 20;
    w.last_shown = 29;
    w.cursor_row = 3;
    w.thumb_row = 12;
    file_no = 23;
  }

  static inline NumSetting* label_keys[8] = {&mouse_key1_ch, &mouse_key2_ch, &mouse_key3_ch, &mouse_key4_ch,
                                             &mouse_key5_ch, &mouse_key6_ch, &mouse_key7_ch, &mouse_key8_ch};
  static int mouse(uint16_t code, int row, int column, int act = 1) {
    return VXDoMouse({code, static_cast<uint8_t>(row), static_cast<uint8_t>(column)}, act);
  }

  platform::VirtualClock clock_;
  fs::path beep_log_;
  WindowRecord window_;
  WindowRecord* saved_window_ = nullptr;
};

// ---- the pure maps

TEST(MouseMaps, MenuWordsAndTheGapsBetween) {
  struct Word {
    int first, last, key;
  } words[] = {{1, 4, key::a_l},   {9, 12, key::c_d},  {18, 26, key::a_i}, {32, 36, key::a_f},
               {42, 47, key::a_w}, {53, 59, key::a_o}, {64, 70, '?'},      {75, 78, key::f1}};
  for (int column = 0; column < 80; ++column) {
    int expected = 0;
    for (const Word& w : words)
      if (column >= w.first && column <= w.last) expected = w.key;
    EXPECT_EQ(menu_bar_key(column), expected) << "column " << column;
  }
}

TEST(MouseMaps, LabelBoundaries) {
  const std::pair<int, int> cases[] = {{0, 1},  {6, 1},  {7, 2},  {11, 2}, {12, 3}, {16, 3}, {17, 4}, {21, 4},
                                       {22, 5}, {25, 5}, {26, 6}, {30, 6}, {31, 7}, {35, 7}, {36, 8}, {79, 8}};
  for (auto [column, label] : cases) EXPECT_EQ(mouse_label_number(column), label) << "column " << column;
}

TEST(MouseMaps, InfoOffsetsPastTheText) {
  EXPECT_EQ(info_field_key(7, "AB"), 0);
  EXPECT_EQ(info_field_key(8, "AB"), 'A');
  EXPECT_EQ(info_field_key(9, "AB"), 'B');
  EXPECT_EQ(info_field_key(10, "AB"), 0);  // past the text
  EXPECT_EQ(info_field_key(8, ""), 0);
  const std::string long_text = "0123456789abcdefghijklmnop";
  EXPECT_EQ(info_field_key(29, long_text), 'l');  // the field's last column
  EXPECT_EQ(info_field_key(30, long_text), 0);    // beyond the field
}

TEST(MouseMaps, ViewerRows) {
  struct Case {
    int row, column, key;
  } cases[] = {
      {0, 0, key::up},          {0, 79, key::up},         {0, 1, 0},                {0, 2, key::page_up},
      {0, 3, key::page_up},     {0, 4, 0},                {0, 5, 0},                {0, 6, key::page_up},
      {0, 13, key::page_up},    {0, 14, 0},               {0, 15, key::page_down},  {0, 24, key::page_down},
      {0, 25, 0},               {0, 57, 0},               {0, 58, key::esc},        {0, 73, key::esc},
      {0, 74, 0},               {0, 76, key::page_up},    {0, 77, key::page_up},    {0, 78, 0},
      {24, 0, key::down},       {24, 79, key::down},      {24, 5, key::left},       {24, 74, key::right},
      {24, 2, key::page_down},  {24, 3, key::page_down},  {24, 76, key::page_down}, {24, 77, key::page_down},
      {24, 4, 0},               {24, 6, 0},               {24, 40, 0},              {12, 0, 0},
      {1, 79, 0},               {23, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(viewer_mouse_key(c.row, c.column, 25), c.key) << c.row << "," << c.column;
  EXPECT_EQ(viewer_mouse_key(42, 5, 43), key::left);  // the last row of a taller screen
  EXPECT_EQ(viewer_mouse_key(24, 5, 43), 0);
}

TEST(MouseMaps, ViewBoxArrows) {
  EXPECT_EQ(view_box_arrow_key(16, 77, 25, 8), key::a_page_up);
  EXPECT_EQ(view_box_arrow_key(23, 77, 25, 8), key::a_page_down);
  EXPECT_EQ(view_box_arrow_key(16, 76, 25, 8), 0);
  EXPECT_EQ(view_box_arrow_key(20, 77, 25, 8), 0);
  EXPECT_EQ(view_box_arrow_key(24, 77, 25, 8), 0);
}

// ---- the maps with their side effects

TEST_F(MouseMapping, PulldownSetsKeyFromMouseAndBeepsBesideTheWords) {
  EXPECT_EQ(set_pulldown(44, 1), key::a_w);
  EXPECT_TRUE(mode_on(mb::key_from_mouse));
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(set_pulldown(6, 1), -2);  // between FILE and DISK
  EXPECT_EQ(set_pulldown(2, 0), -2);  // the rows above and below the words
  EXPECT_EQ(set_pulldown(2, 2), -2);
  EXPECT_EQ(beeps(), 3);
}

TEST_F(MouseMapping, LabelsOnTheirRowOnly) {
  const int labels = num_rows - tree_panel_rows + 2;  // row 21
  EXPECT_EQ(set_mouse_rc(6, labels), 1001);
  EXPECT_EQ(set_mouse_rc(7, labels), 1002);
  EXPECT_EQ(set_mouse_rc(35, labels), 1007);
  EXPECT_EQ(set_mouse_rc(36, labels), 1008);
  EXPECT_EQ(set_mouse_rc(6, labels - 1), -1);
  EXPECT_TRUE(mode_on(mb::key_from_mouse));
  EXPECT_EQ(beeps(), 0);
}

TEST_F(MouseMapping, TreeScreenRows) {
  const int panel = num_rows - tree_panel_rows;
  struct Case {
    int row, column, answer;
  } cases[] = {
      {1, 44, key::a_w},          {1, 2, key::a_l},      {1, 6, -2},  // a gap beeps
      {0, 2, -2},                 {2, 44, -2},           {panel + 2, 1, -1},
      {panel + 2, 2, 1001},       {panel + 2, 41, 1008}, {panel + 2, 42, -1},
      {panel + 4, 8, ' '},        {panel + 4, 9, 'F'},   {panel + 4, 29, ' '},
      {panel + 4, 30, -1},        {10, 10, -1},          {panel + 3, 9, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(process_tree_mouse(c.row, c.column), c.answer) << c.row << "," << c.column;
  EXPECT_EQ(beeps(), 3);

  mini_string.set("AB");
  EXPECT_EQ(process_tree_mouse(panel + 4, 9), 'B');
  EXPECT_EQ(process_tree_mouse(panel + 4, 10), -1);  // past the text: no key from the field
  mode_set(mb::field_input_active);
  EXPECT_EQ(process_tree_mouse(panel + 4, 9), -1);
  mode_clear(mb::field_input_active);
  tree_box = 0;
  EXPECT_EQ(process_tree_mouse(panel + 4, 9), -1);
  EXPECT_EQ(process_tree_mouse(panel + 2, 2), -1);
}

TEST_F(MouseMapping, ViewBoxArrowsUnderAPcListWindow) {
  show_file_contents_flag = 1;
  mode = window_pc_mode;
  EXPECT_EQ(process_tree_mouse(16, 77), key::a_page_up);
  EXPECT_EQ(process_tree_mouse(23, 77), key::a_page_down);
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(process_tree_mouse(15, 10), -2);  // in the box, not on an arrow
  EXPECT_EQ(beeps(), 1);
  mode = window_mf_mode;  // the host list has no view box
  EXPECT_EQ(process_tree_mouse(16, 77), -1);
  EXPECT_EQ(process_page_up_down_mouse(15, 10, 0), -2);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(MouseMapping, ViewerMapBeepsOnlyWhenAsked) {
  EXPECT_EQ(process_foldrix_viewer_mouse(24, 74, 1), key::right);
  EXPECT_EQ(process_foldrix_viewer_mouse(12, 40, 0), -2);
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(process_foldrix_viewer_mouse(12, 40, 1), -2);
  EXPECT_EQ(beeps(), 1);
}

// ---- list windows

TEST_F(MouseMapping, WindowPositions) {
  list_window();
  struct Case {
    int row, column, answer;
    std::vector<std::string> calls;
  } cases[] = {
      {7, 30, -1, {"function_down -1 2"}},   // the row above the rows
      {18, 30, -1, {"function_down 1 2"}},   // the row below
      {8, 54, 2, {"function_down -1 2"}},    // the bar's top arrow
      {17, 53, 2, {"function_down 1 2"}},    // its bottom arrow
      {14, 53, 2, {"function_down 9 2"}},    // below the thumb: a page down
      {10, 52, 2, {"function_down -9 2"}},   // above it: a page up
      {12, 53, 2, {}},                       // on the thumb
      {7, 54, 2, {"function_down -9 2"}},    // above the rows, beyond the text
      {13, 30, -1, {"function_down 2 2"}},   // a data row two below the cursor
      {8, 10, -1, {"function_down -3 2"}},   // the first data row at the left column
      {11, 51, -1, {}},                      // the cursor's own row
      {5, 30, -2, {}},                       // the title, beside the rows
      {12, 55, -2, {}},                      // the right frame
      {19, 30, -2, {}},                      // the trailer
      {10, 70, 1, {}},                       // outside, over the tree window
      {4, 5, 1, {}},
      {18, 9, 1, {}},                        // the tree window's last row (the panel starts at 19)
      {19, 70, -1, {}},                      // the panel
      {3, 70, -1, {}},                       // the roots line
      {2, 30, -1, {}},                       // the header
  };
  for (const Case& c : cases) {
    list_calls().clear();
    forget_beeps();
    EXPECT_EQ(VXSetWindowPos(press1, c.row, c.column), c.answer) << c.row << "," << c.column;
    EXPECT_EQ(list_calls(), c.calls) << c.row << "," << c.column;
    EXPECT_EQ(beeps(), c.answer == -2 ? 1 : 0) << c.row << "," << c.column;
  }
  EXPECT_EQ(file_no.load(), 23);  // the moves are the list's, not the mapping's
}

TEST_F(MouseMapping, ThumbDragStaysInsideTheList) {
  list_window();
  window_.flags = win_redraw_header | win_redraw_trailer;
  EXPECT_EQ(VXSetWindowPos(drag1, 13, 53), 2);
  // (13 - 8) * 49 / 8 = 30.6: item 30.
  EXPECT_EQ(file_no.load(), 30);
  EXPECT_EQ(list_calls(), (std::vector<std::string>{"vx_find_move_proc 30", "show_rows 8 30 17 39 2", "show_files"}));
  EXPECT_EQ(window_.flags, win_redraw_rows);

  struct Case {
    int rows, count, row, item;
  } cases[] = {
      {10, 50, 18, 49},  // below the last row: the last item, not past it
      {10, 50, 7, 0},    // above the first: the first
      {10, 50, 16, 49},  // (16 - 8) * 49 / 8 = 49
      {10, 50, 15, 42},
      {2, 50, 10, 49},   // two rows: no track between the arrows, no division by zero
      {1, 50, 9, 49},
      {1, 1, 9, 0},
      {2, 50, 7, 0},
  };
  for (const Case& c : cases) {
    list_window();
    window_.rows_shown = static_cast<int16_t>(c.rows);
    window_.item_count = c.count;
    list_calls().clear();
    EXPECT_EQ(VXSetWindowPos(drag1, c.row, 54), 2) << c.rows << " " << c.row;
    EXPECT_EQ(file_no.load(), c.item) << c.rows << " " << c.row;
    ASSERT_FALSE(list_calls().empty());
    EXPECT_EQ(list_calls()[0], "vx_find_move_proc " + std::to_string(c.item));
  }

  // Nothing to drag in an empty list; a drag answers 2 wherever it is.
  list_window();
  window_.item_count = 0;
  list_calls().clear();
  EXPECT_EQ(VXSetWindowPos(drag1, 12, 54), 2);
  EXPECT_TRUE(list_calls().empty());
  list_window();
  EXPECT_EQ(VXSetWindowPos(drag1, 10, 70), 2);
  EXPECT_EQ(VXSetWindowPos(drag1, 13, 30), 2);
  // A window of two rows still has its arrows.
  window_.rows_shown = 2;
  list_calls().clear();
  EXPECT_EQ(VXSetWindowPos(drag1, 8, 54), 2);
  EXPECT_EQ(list_calls(), std::vector<std::string>{"function_down -1 2"});
}

TEST_F(MouseMapping, ARowBelowAShortListBeeps) {
  list_window();
  window_.item_count = 3;
  window_.first_shown = 0;
  window_.last_shown = 2;
  window_.cursor_row = 0;
  file_no = 0;
  EXPECT_EQ(VXSetWindowPos(press1, 12, 30), -2);  // row 4 of a list of 3
  EXPECT_EQ(VXSetWindowPos(press1, 11, 30), -2);
  EXPECT_TRUE(list_calls().empty());
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(VXSetWindowPos(press1, 10, 30), -1);  // the last item
  EXPECT_EQ(list_calls(), std::vector<std::string>{"function_down 2 2"});
}

TEST_F(MouseMapping, FullScreenListRows) {
  mode = pc_mode;
  window_.left = 0;
  window_.top = 0;
  window_.right = 79;
  window_.bottom = 22;
  window_.rows_shown = 20;
  window_.item_count = 100;
  window_.cursor_row = 0;
  file_no = 0;
  // The rows are 3 .. 22 (two trailer lines), the text the whole width.
  EXPECT_EQ(VXSetWindowPos(release1, 5, 0), -1);
  EXPECT_EQ(VXSetWindowPos(release1, 2, 70), -1);
  EXPECT_EQ(VXSetWindowPos(release1, 22, 40), -1);
  EXPECT_EQ(list_calls(), (std::vector<std::string>{"function_down 2 0", "function_down -1 0", "function_down 19 0"}));
  EXPECT_EQ(beeps(), 0);
}

TEST_F(MouseMapping, ListClicksThroughVXDoMouse) {
  list_window();
  window_.click = ClickZone{19, 17, 24};
  // Button 1 on a row moves there; the repeated release records do it again.
  EXPECT_EQ(mouse(press1, 13, 30), -1);
  EXPECT_EQ(mouse(release1, 13, 30), -1);
  EXPECT_EQ(list_calls(), (std::vector<std::string>{"function_down 2 2", "function_down 2 2"}));
  // The trailer's ESC/F3 closes; a release there does nothing.
  list_calls().clear();
  EXPECT_EQ(mouse(press1, 19, 20), key::esc);
  EXPECT_EQ(mouse(release1, 19, 20), -1);
  EXPECT_EQ(mouse(double1, 19, 20), key::esc);
  EXPECT_TRUE(list_calls().empty());
  // The mouse thread asks without moving anything.
  EXPECT_EQ(mouse(press1, 13, 30, 0), -1);
  EXPECT_EQ(mouse(release1, 13, 30, 0), -1);
  EXPECT_EQ(mouse(double1, 13, 30, 0), -1);
  EXPECT_TRUE(list_calls().empty());
  // A double click on a row gives the tree's button-1 key from the mouse;
  // beside the rows it beeps.
  mouse_tree_button1 = 32;
  EXPECT_EQ(mouse(double1, 13, 30), 32);
  EXPECT_TRUE(mode_on(mb::key_from_mouse));
  mode_clear(mb::key_from_mouse);
  EXPECT_EQ(mouse(double1, 13, 51), -2);  // right of the last text column - 2
  EXPECT_FALSE(mode_on(mb::key_from_mouse));
  EXPECT_EQ(mouse(double1, 5, 30), -2);
  EXPECT_EQ(beeps(), 2);
  // Button 2 and its double click give the list's keys.
  mouse_list_button2 = 360;
  mouse_list_buttond2 = 361;
  EXPECT_EQ(mouse(press2, 13, 30), 360);
  EXPECT_EQ(mouse(double2, 13, 30), 361);
}

TEST_F(MouseMapping, BesideTheWindowOverTheTreeJumps) {
  list_window();
  EXPECT_EQ(mouse(press1, 10, 70), -1);  // no disk there
  EXPECT_FALSE(mode_on(mb::jump_pending));
  tree_position_answer = 0;
  EXPECT_EQ(mouse(press1, 10, 70), key::esc);
  EXPECT_TRUE(mode_on(mb::jump_pending));
  mode_clear(mb::jump_pending);
  EXPECT_EQ(mouse(double1, 10, 70), key::esc);
  EXPECT_TRUE(mode_on(mb::jump_pending));
  EXPECT_EQ(tree_calls(), (std::vector<std::string>{"VXSetTreePos 10 70 0", "VXSetTreePos 10 70 0",
                                                    "VXSetTreePos 10 70 0"}));
}

TEST_F(MouseMapping, ListPopupRowsChoose) {
  list_window(special_edit_mode);
  current_popup_code = 150;
  EXPECT_EQ(mouse(press1, 13, 30), key::enter);
  EXPECT_EQ(mouse(double1, 13, 30), key::enter);
  EXPECT_EQ(list_calls(), (std::vector<std::string>{"function_down 2 6", "function_down 2 6"}));
  EXPECT_EQ(mouse(press1, 8, 54), -1);  // the scroll arrow scrolls, chooses nothing
  // A TODO popup is a list like the file lists.
  current_popup_code = 194;
  mouse_tree_button1 = 32;
  EXPECT_EQ(mouse(press1, 13, 30), -1);
  EXPECT_EQ(mouse(double1, 13, 30), 32);
}

// ---- questions and button boxes

TEST_F(MouseMapping, WhileAQuestionIsUpOnlyYNLabelsAndMenuRowsCount) {
  mode_set(mb::ask_popup_up);
  yes_no_row = 12;
  yes_no_column = 40;
  const int labels = num_rows - tree_panel_rows + 2;
  struct Case {
    uint16_t code;
    int row, column, answer;
  } cases[] = {
      {press1, 12, 40, 'Y'},       {press1, 12, 42, 'N'},       {press1, 12, 41, key::enter},
      {press1, 12, 10, key::enter}, {press1, 10, 10, key::enter}, {press1, labels, 2, 1001},
      {press1, labels, 39, 1008},   {press1, labels, 40, key::enter}, {press1, labels, 1, key::enter},
      {press1, 1, 44, key::a_w},    {press1, 1, 6, -2},          {press1, 0, 2, -2},
      {press2, 12, 42, 'N'},        {double1, 12, 40, 'Y'},      {double2, labels, 7, 1002},
      {release1, 12, 40, -1},       {drag1, 12, 40, -1},         {mouse_flag | both_press, 12, 40, -1},
      {mouse_flag | button2_release, 12, 40, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mouse(c.code, c.row, c.column), c.answer) << c.code << " " << c.row << "," << c.column;
    EXPECT_EQ(mouse(c.code, c.row, c.column, 0), c.answer) << "act 0";
  }
  tree_box = 0;
  EXPECT_EQ(mouse(press1, labels, 2), key::enter);
  EXPECT_TRUE(tree_calls().empty());
}

TEST_F(MouseMapping, ButtonBoxButtons) {
  mode_set(mb::message_box_buttons);
  message_button_spans.row = 15;
  message_button_spans.escape_first = 45;
  message_button_spans.escape_last = 59;
  message_button_spans.continue_first = 19;
  message_button_spans.continue_last = 41;
  EXPECT_EQ(mouse(press1, 15, 45), key::esc);
  EXPECT_EQ(mouse(press1, 15, 59), key::esc);
  EXPECT_EQ(mouse(double1, 15, 19), key::enter);
  EXPECT_EQ(mouse(press2, 15, 41), key::enter);
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(mouse(press1, 15, 43), -2);  // between the buttons
  EXPECT_EQ(mouse(press1, 14, 50), -2);
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(mouse(release1, 15, 45), -1);
  EXPECT_EQ(beeps(), 2);
}

// ---- the other branches

TEST_F(MouseMapping, ViewerRowsThroughVXDoMouse) {
  mode_set(mb::viewer_active);
  mode = window_pc_mode;
  EXPECT_EQ(mouse(press1, 0, 0), key::up);
  EXPECT_EQ(mouse(double1, 24, 74), key::right);
  EXPECT_EQ(mouse(release1, 0, 0), key::up);  // a held arrow repeats
  EXPECT_EQ(mouse(release1, 12, 40), -2);     // and a held button elsewhere is quiet
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(mouse(press1, 12, 40), -2);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(MouseMapping, FullScreenFileListsBeep) {
  for (int t : {pc_mode, mf_mode}) {
    mode = t;
    EXPECT_EQ(mouse(press1, 10, 10), -2);
    EXPECT_EQ(mouse(double1, 10, 10), -2);
    EXPECT_EQ(mouse(press2, 10, 10), -2);
  }
  EXPECT_EQ(beeps(), 6);
}

TEST_F(MouseMapping, PlacesPastTheScreenMeanNothing) {
  for (int t : {tree_mode, window_pc_mode, pc_mode}) {
    mode = t;
    if (t == window_pc_mode) list_window();
    for (uint16_t code : {press1, release1, double1, press2, double2, drag1}) {
      EXPECT_EQ(mouse(code, 1, 80), -1);
      EXPECT_EQ(mouse(code, 1, 223), -1);
      EXPECT_EQ(mouse(code, 1, 255), -1);
      EXPECT_EQ(mouse(code, 25, 10), -1);  // below the 25 rows
    }
  }
  mode_set(mb::ask_popup_up);
  EXPECT_EQ(mouse(press1, 12, 200), -1);
  mode_clear(mb::ask_popup_up);
  mode_set(mb::viewer_active);
  EXPECT_EQ(mouse(press1, 0, 200), -1);
  EXPECT_EQ(beeps(), 0);
  EXPECT_TRUE(list_calls().empty());
  EXPECT_TRUE(tree_calls().empty());
  EXPECT_FALSE(mode_on(mb::key_from_mouse));
}

TEST_F(MouseMapping, SecondButton) {
  mouse_tree_button2 = 't';
  mouse_tree_buttond2 = 'u';
  mode_set(mb::field_input_active);
  EXPECT_EQ(mouse(press2, 10, 10), key::enter);
  EXPECT_EQ(mouse(double2, 10, 10), -2);
  mode_clear(mb::field_input_active);
  EXPECT_EQ(mouse(press2, 10, 10, 0), 't');  // the mouse thread: the key, no move
  EXPECT_EQ(mouse(press2, 10, 10), 't');
  EXPECT_EQ(mouse(double2, 10, 10), 'u');
  EXPECT_TRUE(tree_calls().empty());  // only c_ins and c_del move the cursor first
  mode = external_mode;
  EXPECT_EQ(mouse(press2, 10, 10), -1);
  EXPECT_EQ(mouse(double2, 10, 10), -2);
  EXPECT_EQ(beeps(), 2);
}

TEST_F(MouseMapping, TreeClicksAndFields) {
  // A click beside the menu, labels and INFO field goes to the tree cursor;
  // the mouse thread leaves it alone.
  EXPECT_EQ(mouse(press1, 6, 3), -1);
  EXPECT_EQ(mouse(press1, 6, 3, 0), -1);
  EXPECT_EQ(tree_calls(), std::vector<std::string>{"VXSetTreePos 6 3 1"});
  EXPECT_EQ(mouse(release1, 6, 3), -1);
  // While a field is edited a click ends it.
  mode_set(mb::field_input_active);
  EXPECT_EQ(mouse(press1, 6, 3), key::enter);
  EXPECT_EQ(mouse(double1, 6, 3), -2);
  mode_clear(mb::field_input_active);
  // During a file function a click on nothing beeps.
  mode_set(mb::file_function_running);
  EXPECT_EQ(mouse(press1, 6, 3, 0), -2);
  EXPECT_EQ(beeps(), 2);
  mode_clear(mb::file_function_running);
  // A double click on the menu beeps but keeps its key.
  EXPECT_EQ(mouse(double1, 1, 44), key::a_w);
  EXPECT_EQ(beeps(), 3);
  // In the destination chooser a double click is Enter.
  mode = tree_edit_mode;
  EXPECT_EQ(mouse(double1, 6, 3), key::enter);
  EXPECT_EQ(tree_calls().size(), 1u);
}

TEST_F(MouseMapping, DragOnTheMouseThreadIsLeftToTheKeyReader) {
  mode = tree_edit_mode;
  for (int i = 0; i < 30; ++i) EXPECT_EQ(mouse(drag1, 6, 3, 0), -1);
  EXPECT_EQ(drag_event_count, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(mouse(drag1, 6, 3, 1), -1);
  EXPECT_EQ(drag_event_count, 5);
  // Outside the destination chooser a drag means nothing.
  mode = tree_mode;
  EXPECT_EQ(mouse(drag1, 6, 3, 1), -1);
  EXPECT_EQ(drag_event_count, 5);
}

TEST_F(MouseMapping, ThePointerIsPutBack) {
  list_window();
  platform::MouSetPtrPos({13, 30});
  show_files_hook = [] { platform::MouSetPtrPos({1, 1}); };
  function_down_hook = [](int, int) { platform::MouSetPtrPos({2, 2}); };
  mouse(press1, 13, 30);  // a row: the pointer back where it was
  platform::PtrLoc p;
  platform::MouGetPtrPos(p);
  EXPECT_EQ(p.row, 13);
  EXPECT_EQ(p.col, 30);
  mouse(press1, 14, 53);  // the scroll bar: left where the move put it
  platform::MouGetPtrPos(p);
  EXPECT_EQ(p.row, 2);
  EXPECT_EQ(p.col, 2);
}

}  // namespace
