// The window record and the window loop: defaults, the trailer click zone,
// the element search, the push and pop of windows, and the end-of-turn and
// next-type rules of vx_edit run with scripted key programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/window_colors.h"
#include "filelist/file_list.h"
#include "include/command_numbers.h"
#include "language/install.h"
#include "platform/terminal.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "tests/compiler/compile_helpers.h"
#include "tests/core/test_message_boxes_helpers.h"
#include "tests/frame/frame_fixture.h"
#include "tests/support/files.h"

namespace {

using frame_test::Frame;
using frame_test::keys_left;
using frame_test::key_programs_run;
using frame_test::script_results;

// An own class gives these tests their suite name; the set-up is that of Frame.
class Window : public Frame {};

// ---- defaults and geometry

TEST_F(Window, DefaultsSetClearAndKeepTheFlagsAndTakeTheColourSet) {
  WindowRecord w;
  // Starting with each bit on shows which flags the defaults clear: what is left is the set flags
  // plus the kept ones.
  w.flags = 0xFFFF;
  std::string trailer;
  WindowHeader header;
  header.position[0] = 7;
  header.position[1] = 9;
  window1_border_color = 1;
  set_win_defaults(&w, 10, 5, 60, 20, &header, &trailer, 1);
  // Set 0x0004 0x0020 0x0040 0x0200 0x8000; keep 0x0080 and 0x2000; clear the rest.
  EXPECT_EQ(w.flags, win_find_by_text | win_full_redraw | win_draw_frame | win_cursor_bar | win_flag_8000 |
                         win_flag_0080 | win_redraw_trailer);
  // Starting from zero shows the other half: the two kept flags are not turned on by the defaults.
  w.flags = 0;
  set_win_defaults(&w, 10, 5, 60, 20, nullptr, nullptr, 0);
  EXPECT_EQ(w.flags, win_find_by_text | win_full_redraw | win_draw_frame | win_cursor_bar | win_flag_8000);

  // The same trailer and header went through the first call already, so the values below also hold
  // when a window is set up twice.
  set_win_defaults(&w, 10, 5, 60, 20, &header, &trailer, 1);
  EXPECT_EQ(trailer, "     'ESC/F3' to Exit");
  EXPECT_EQ(header.position[0], 0);
  EXPECT_EQ(header.position[1], 0);
  EXPECT_EQ(w.header_lines, 1);
  // Top row 5, two rows below it, and one more for the header line: data starts at row 8.
  EXPECT_EQ(w.first_data_row, 5 + 2 + 1);
  EXPECT_EQ(w.first_text_column, 13);
  EXPECT_EQ(w.last_text_column, 57);
  // The text lies 3 columns inside either side, from 13 to 57, and the width is the difference,
  // 44. That is above the minimum of 43, so text_width takes it unchanged.
  EXPECT_EQ(w.raw_width, 60 - 3 - 10 - 3);
  EXPECT_EQ(w.text_width, 44);
  EXPECT_EQ(w.colors.border, 1);
  EXPECT_EQ(w.colors.fore, window1_fore_color.load());
  // A row of -1 means that no click zone is set; set_win_trailer_detect fills it in later.
  EXPECT_EQ(w.click.row, -1);
}

TEST_F(Window, InitsKeepTheTextWidthAtLeast43AndHonourTheRowLessFlag) {
  WindowRecord w;
  // 50 - 3 - 30 - 3 leaves a raw width of 14. raw_width keeps that number while text_width is
  // raised to 43.
  set_win_defaults(&w, 30, 4, 50, 20, nullptr, nullptr, 2);
  EXPECT_EQ(w.raw_width, 14);
  EXPECT_EQ(w.text_width, 43);
  EXPECT_EQ(w.first_data_row, 6);
  // The flag takes effect in set_win_inits, not when it is set: the first data row then moves up
  // from 6 to 5.
  w.set(win_one_row_less);
  // The numbers fit together: with item 10 on cursor row 1, item 12 stands on row 3. The current
  // item goes both to the program-wide file_no and into the record.
  set_win_inits(&w, 3, 12, 10, 19);
  EXPECT_EQ(w.first_data_row, 5);
  EXPECT_EQ(file_no.load(), 12);
  EXPECT_EQ(w.saved_item, 12);
  EXPECT_EQ(w.cursor_row, 3);
  EXPECT_EQ(w.first_shown, 10);
  EXPECT_EQ(w.last_shown, 19);
}

TEST_F(Window, TrailerClickZone) {
  WindowRecord w;
  std::string trailer;
  set_win_defaults(&w, 10, 5, 60, 20, nullptr, &trailer, 0);
  // The default trailer has ESC/F3 at offset 6, so the zone starts at 10 + 6 + 1 = 17 and covers
  // eight columns to 24. Its row is one above the bottom, 20 - 1.
  set_win_trailer_detect(&w);
  EXPECT_EQ(w.click.row, 19);
  EXPECT_EQ(w.click.first_column, 17);
  EXPECT_EQ(w.click.last_column, 24);

  // The record still refers to this string, so a new text is seen without setting the defaults
  // again. Here the words start at offset 16.
  trailer = "  enter=select  esc/f3=leave";  // found in an upper-cased copy
  set_win_trailer_detect(&w);
  EXPECT_EQ(w.click.first_column, 10 + 16 + 1);
  EXPECT_EQ(trailer, "  enter=select  esc/f3=leave");

  // Without ESC/F3 in the text the zone of the call before has to be wiped, or a click on the old
  // columns would still count.
  trailer = "  ENTER=select";
  set_win_trailer_detect(&w);
  EXPECT_EQ(w.click.row, -1);
  EXPECT_EQ(w.click.first_column, -1);
}

TEST_F(Window, CurrentWindowPaintComesFromTheInnermostRecord) {
  WindowPaint p;
  // Without a current window there is nothing to copy, and the call says so by returning false.
  current_window = nullptr;
  EXPECT_FALSE(current_window_paint(p));
  WindowRecord w;
  set_win_defaults(&w, 10, 5, 60, 20, nullptr, nullptr, 0);
  w.colors.fore = 4;
  w.colors.back = 7;
  w.rows_shown = 9;
  current_window = &w;
  ASSERT_TRUE(current_window_paint(p));
  EXPECT_EQ(p.fore, 4);
  EXPECT_EQ(p.back, 7);
  EXPECT_EQ(p.first_data_row, w.first_data_row);
  EXPECT_EQ(p.first_text_column, 13);
  EXPECT_EQ(p.text_width, w.text_width);
  EXPECT_EQ(p.rows_shown, 9);
  // w lives on this function's stack, so the pointer goes back to the fixture's record before w is
  // gone.
  current_window = &record_;
}

// ---- the element search

TEST_F(Window, ElementSearchFindsByNameOrFallsBack) {
  file_list.clear();
  for (const char* n : {"ALPHA", "BETA", "GAMMA", "DELTA"}) {
    FileListEntry e;
    e.name = n;
    e.ext = "TXT";
    file_list.push_back(e);
  }
  WindowRecord& w = record_;
  set_win_defaults(&w, 0, 0, 79, 21, nullptr, nullptr, 0);
  // The defaults turn this flag on. It is cleared so that the search compares the names in
  // file_list and not the text rows of the window.
  w.clear(win_find_by_text);
  w.item_count = 4;
  w.rows_shown = 19;

  // Results are indexes from 0, so GAMMA.TXT is 2, and the hit also moves file_no there.
  EXPECT_EQ(set_win_element_proc("gamma.txt", 0, 1, 1, pc_mode, 1), 2);  // found again upper-cased
  EXPECT_EQ(file_no.load(), 2);
  EXPECT_EQ(set_win_element_proc("*DELETED", 0, 1, 1, pc_mode, 1), 1);
  EXPECT_EQ(file_no.load(), 1);
  // The wanted position 9 lies past the four items and is cut to 3, the index of the last one.
  EXPECT_EQ(set_win_element_proc("*DELETED", 0, 9, 1, pc_mode, 1), 3);  // at most the last item
  // With 0 as the fourth argument a missing name gives -1, and file_no stays at 3 from the call
  // before.
  EXPECT_EQ(set_win_element_proc("NONE.TXT", 0, 1, 0, pc_mode, 1), -1);
  EXPECT_EQ(file_no.load(), 3);

  std::vector<std::string> rows = {" one", " two", " three"};
  // The record just points at the rows; the vector belongs to the test.
  w.items = &rows;
  w.set(win_find_by_text);
  w.item_count = 3;
  file_no = 0;
  // The rows start with a blank, yet "thr" finds " three" at index 2.
  EXPECT_EQ(set_win_element_proc("thr", 0, 0, 1, special_edit_mode, 1), 2);
  file_list.clear();
}

// ---- pushing and popping windows

TEST_F(Window, ThreeNestedWindowsGiveEverythingBack) {
  struct Level {
    int popup_code;
    int window_type;
    int item;
    std::string text;
  };
  const Level levels[3] = {{171, special_edit_mode, 4, "first"}, {206, window_pc_mode, 7, "second"},
                           {195, special_edit_mode, 2, "third"}};
  // What set_window hands out for one level and clear_window needs back: the outer popup code, the
  // saved screen, the outer record and the outer window type. Each level needs a set of its own.
  struct Saved {
    int popup_code = 0;
    std::unique_ptr<ScreenBlock> screen;
    WindowRecord* record = nullptr;
    int window_type = 0;
  } saved[3];

  mode = tree_mode;
  current_popup_code = 0;
  file_no = 11;
  put_screen(0, 10, 10, "under everything", 15, 1);
  std::vector<std::string> screens;
  std::vector<WindowRecord*> records;
  for (int i = 0; i < 3; ++i) {
    screens.push_back(platform::screen_dump_text());
    records.push_back(current_window);
    // Read before the push, because set_window stores this item in the outer record and starts the
    // new window at item 0.
    const int outer_item = file_no.load();
    ASSERT_EQ(set_window(saved[i].popup_code, saved[i].screen, levels[i].popup_code, levels[i].window_type,
                         saved[i].record, saved[i].window_type),
              0);
    EXPECT_EQ(saved[i].record->saved_item, outer_item);
    EXPECT_NE(current_window, saved[i].record);
    EXPECT_EQ(current_popup_code.load(), levels[i].popup_code);
    EXPECT_EQ(mode.load(), levels[i].window_type);
    EXPECT_EQ(file_no.load(), 0);
    EXPECT_EQ(current_window->rows_shown, 0);
    // Each window sits one column and one row further in than the one before and takes another
    // colour set, so the screens of the levels differ.
    set_win_defaults(current_window, 10 + i, 4 + i, 60, 20, nullptr, nullptr, i);
    // Set after the push, which has just put file_no to 0; the next push has to save this value.
    file_no = static_cast<int16_t>(levels[i].item);
    put_screen(0, 12 + i, 20, levels[i].text, 0, 7);
  }
  // The windows are popped innermost first, since each saved set describes the level directly
  // below. After the pop of i = 2 the state is that of level 1: code 206, window_pc_mode, item 7.
  // After i = 0 it is what the test set at the start, with item 11.
  for (int i = 2; i >= 0; --i) {
    // The screen goes back first, because clear_window releases the block and leaves the pointer
    // null.
    restore_screen(saved[i].screen.get());
    clear_window(1, saved[i].popup_code, saved[i].screen, saved[i].record, saved[i].window_type);
    EXPECT_EQ(saved[i].screen, nullptr);
    EXPECT_EQ(current_window, records[static_cast<size_t>(i)]);
    EXPECT_EQ(platform::screen_dump_text(), screens[static_cast<size_t>(i)]);
    EXPECT_EQ(current_popup_code.load(), i == 0 ? 0 : levels[i - 1].popup_code);
    EXPECT_EQ(mode.load(), i == 0 ? tree_mode : levels[i - 1].window_type);
    EXPECT_EQ(file_no.load(), i == 0 ? 11 : levels[i - 1].item);
  }
  EXPECT_EQ(current_window, main_window);
}

TEST_F(Window, PopWithoutFreeFlagKeepsTheInnerRecordAndNeverFreesTheFirstWindow) {
  int code = 0;
  std::unique_ptr<ScreenBlock> screen;
  WindowRecord* outer = nullptr;
  int type = 0;
  mode = pc_mode;
  ASSERT_EQ(set_window(code, screen, 194, special_edit_mode, outer, type), 0);
  ASSERT_EQ(outer, main_window);
  WindowRecord* inner = current_window;
  // The pop takes file_no from the saved item of the record that stays current; 5 makes that
  // visible.
  inner->saved_item = 5;
  // The saved record is the first window: it stays, the inner one is current.
  clear_window(0, code, screen, outer, type);
  EXPECT_EQ(current_window, inner);
  EXPECT_EQ(file_no.load(), 5);
  EXPECT_EQ(mode.load(), pc_mode);
  main_window->item_count = 42;  // still a live record
  EXPECT_EQ(main_window->item_count, 42);
  // With the free flag 0 the pop left this record alive, so the test frees it and then points
  // current_window back at a live record.
  delete inner;
  current_window = main_window;
}

// ---- the window loop

struct LoopCase {
  // Becomes part of the test name, so it has to be unique in the table and made of letters and
  // digits.
  const char* name;
  int window_type;
  // One result for each scripted key program, in the order of the turns.
  std::vector<int> results;
  // With 0 the loop ends after a single turn, whatever that turn returns.
  int loop_flag;
  bool host;
  int expect_result;
  int expect_mode;      // -1: the entry value
  int expect_previous;  // -1: unchanged
  // How many key programs run before the loop ends.
  int expect_turns;
};

// GoogleTest calls this when it prints a parameter; without it a failure would show the bytes of
// the struct.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

// Entry: mode mf_mode (the value the loop gives back), previous pc_mode.
constexpr int entry_mode = mf_mode;
// Differs from entry_mode, so a loop that gives back the entry type can be told from one that goes
// to the previous type.
constexpr int entry_previous = pc_mode;

// Which results end the loop depends on the window type. A popup ends on LOOP_REFRESH and hands
// LOOP_CLOSE_REDRAW on unchanged, while a full list turns it into a redraw and goes on: in that
// case the second result, LOOP_CLOSE, ends the loop after 2 turns, mode becomes the previous type
// and previous_window_type the type that was left. The destination chooser keeps the entry type
// even on results that would switch a full-screen type.
const LoopCase loop_cases[] = {
    {"PopupGoesOnAfterContinueAndEndsOnSelected", special_edit_mode, {LOOP_CONTINUE, LOOP_SELECTED}, 1, false,
     LOOP_SELECTED, -1, -1, 2},
    {"PopupEndsOnRefresh", special_edit_mode, {LOOP_REFRESH}, 1, false, LOOP_REFRESH, -1, -1, 1},
    {"PopupEndsOnCloseRedrawUnchanged", special_edit_mode, {LOOP_CLOSE_REDRAW}, 1, false,
     LOOP_CLOSE_REDRAW, -1, -1, 1},
    {"ListWindowEndsOnRedraw", window_pc_mode, {LOOP_REDRAW}, 1, false, LOOP_REDRAW, -1, -1, 1},
    {"ListWindowGoesOnAfterContinue", window_pc_mode, {LOOP_CONTINUE, LOOP_BACK}, 1, false, LOOP_BACK,
     entry_previous, window_pc_mode, 2},
    {"FullListRedrawsAndGoesOn", pc_mode, {LOOP_REDRAW, LOOP_QUIT}, 1, false, LOOP_QUIT, entry_previous, pc_mode, 2},
    {"FullListCloseRefreshBecomesRefresh", pc_mode, {LOOP_CLOSE_REFRESH}, 1, false, LOOP_REFRESH, -1, -1, 1},
    {"FullListCloseRedrawBecomesRedraw", pc_mode, {LOOP_CLOSE_REDRAW, LOOP_CLOSE}, 1, false, LOOP_CLOSE,
     entry_previous, pc_mode, 2},
    {"FullListRelayoutKeepsTheEntryType", pc_mode, {LOOP_RELAYOUT}, 1, false, LOOP_RELAYOUT, -1, -1, 1},
    {"ToggleFromPcListGoesToTheTree", pc_mode, {LOOP_TOGGLE_VIEW}, 1, false, LOOP_TOGGLE_VIEW, tree_mode, pc_mode, 1},
    {"ToggleFromTreeGoesToTheHostListInHostMode", tree_mode, {LOOP_TOGGLE_VIEW}, 1, true, LOOP_TOGGLE_VIEW, mf_mode,
     tree_mode, 1},
    {"ToggleFromTreeGoesToThePcList", tree_mode, {LOOP_TOGGLE_VIEW}, 1, false, LOOP_TOGGLE_VIEW, pc_mode, tree_mode,
     1},
    {"QuitOnTheTreeReturnsToThePreviousType", tree_mode, {LOOP_CONTINUE, LOOP_QUIT}, 1, false, LOOP_QUIT,
     entry_previous, tree_mode, 2},
    {"ToTree", pc_mode, {LOOP_TO_TREE}, 1, false, LOOP_TO_TREE, tree_mode, pc_mode, 1},
    {"ToPcList", tree_mode, {LOOP_TO_PC_LIST}, 1, false, LOOP_TO_PC_LIST, pc_mode, tree_mode, 1},
    {"ToHostList", tree_mode, {LOOP_TO_HOST_LIST}, 1, false, LOOP_TO_HOST_LIST, mf_mode, tree_mode, 1},
    {"ToHostList2", pc_mode, {LOOP_TO_HOST_LIST_2}, 1, false, LOOP_TO_HOST_LIST_2, mf_mode, pc_mode, 1},
    {"HostToPcList", mf_mode, {LOOP_HOST_TO_PC_LIST}, 1, false, LOOP_HOST_TO_PC_LIST, pc_mode, mf_mode, 1},
    {"OtherEndingResultReturnsToThePreviousType", pc_mode, {LOOP_FIND_PASS}, 1, false, LOOP_FIND_PASS,
     entry_previous, pc_mode, 1},
    {"NotEndingResultsGoOn", tree_mode, {LOOP_CONTINUE, LOOP_DIR_GONE, LOOP_NO_TREE_FILE, LOOP_REDRAW, LOOP_CLOSE},
     1, false, LOOP_CLOSE, entry_previous, tree_mode, 5},
    {"LoopFlagZeroEndsAfterOneTurn", pc_mode, {LOOP_CONTINUE}, 0, false, LOOP_CONTINUE, -1, -1, 1},
    {"LoopFlagZeroKeepsTheEntryTypeOnAnEndingResult", pc_mode, {LOOP_TO_TREE}, 0, false, LOOP_TO_TREE, -1, -1, 1},
    {"DestinationChooserEndsOnEditSelect", tree_edit_mode, {LOOP_CONTINUE, 117}, 1, false, 117, -1, -1, 2},
    {"DestinationChooserEndsOnCloseRefresh", tree_edit_mode, {LOOP_CLOSE_REFRESH}, 1, false, LOOP_REFRESH, -1, -1, 1},
    {"DestinationChooserRedrawsOnCloseRedraw", tree_edit_mode, {LOOP_CLOSE_REDRAW, LOOP_TREE_LIST_DONE}, 1, false,
     LOOP_TREE_LIST_DONE, -1, -1, 2},
    {"DestinationChooserOtherEndingKeepsTheEntryType", tree_edit_mode, {LOOP_TO_PC_LIST}, 1, false,
     LOOP_TO_PC_LIST, -1, -1, 1},
};

class WindowLoop : public Frame, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(WindowLoop, EndOfTurnAndNextType) {
  const LoopCase& c = GetParam();
  mode = entry_mode;
  previous_window_type = entry_previous;
  mode_put(mb::host_mode, c.host);
  set_win_defaults(&record_, 0, 0, 79, 21, nullptr, nullptr, 0);
  script_results(c.results);
  // Without a spare key a loop that ran one turn too many could wait for input; with it the error
  // shows up in the counts below.
  platform::input_pipe().write({frame_test::bound_key, 0, 0});  // one key more than the loop may take

  EXPECT_EQ(vx_edit(c.window_type, &record_, c.loop_flag, no_statement), c.expect_result);
  EXPECT_EQ(key_programs_run(), c.expect_turns);
  // For a case with two results and two turns, 2 + 1 - 2 = 1: just the spare key is left.
  EXPECT_EQ(keys_left(), static_cast<int>(c.results.size()) + 1 - c.expect_turns);
  EXPECT_EQ(mode.load(), c.expect_mode == -1 ? entry_mode : c.expect_mode);
  EXPECT_EQ(previous_window_type.load(), c.expect_previous == -1 ? entry_previous : c.expect_previous);
  // The bit stays on after the loop has returned.
  EXPECT_TRUE(mode_on(mb::window_loop_active));
}

// The case name is the suffix of the test name, for example
// Rules/WindowLoop.EndOfTurnAndNextType/ToTree, so a single rule can be run with a filter.
INSTANTIATE_TEST_SUITE_P(Rules, WindowLoop, ::testing::ValuesIn(loop_cases),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST_F(Window, PendingPopupOpensAtTheNextTurnWithoutAKey) {
  mode = tree_mode;
  mode_bits->pending_command = 195;
  script_results({LOOP_CLOSE, LOOP_QUIT});
  EXPECT_EQ(vx_edit(pc_mode, &record_, 1, no_statement), LOOP_QUIT);
  // The first key went to the popup, the second to the list below it.
  EXPECT_EQ(frame_test::popup_codes_at_turns(), (std::vector<int>{195, 0}));
  // The command has to be cleared when it is taken, or the popup would open again at the following
  // turn.
  EXPECT_EQ(mode_bits->pending_command.load(), 0);
}

TEST_F(Window, PendingCommandOutsideTheEngineGoesThroughTheCommandTable) {
  // The command table takes a plain function, and a lambda converts to one just when it captures
  // nothing. The arguments therefore go into static storage.
  static int called_with[4];
  CommandHandler saved = command_table[112];
  command_table[112] = [](int c, StatementRef s, int item, int t) {
    called_with[0] = c;
    called_with[1] = s;
    called_with[2] = item;
    called_with[3] = t;
    return static_cast<int>(LOOP_CLOSE);
  };
  file_no = 0;
  mode_bits->pending_command = 112;
  EXPECT_EQ(vx_edit(window_pc_mode, &record_, 1, no_statement), LOOP_CLOSE);
  // The table is shared by the whole program, so the real handler goes back before the checks.
  command_table[112] = saved;
  EXPECT_EQ(called_with[0], 112);
  EXPECT_EQ(called_with[1], no_statement);
  EXPECT_EQ(called_with[2], 0);
  EXPECT_EQ(called_with[3], window_pc_mode);
  // The handler's LOOP_CLOSE ended the list window by itself, without a key.
  EXPECT_EQ(key_programs_run(), 0);
}

TEST_F(Window, QuickInstallShowsTheHelpPopupOnce) {
  quick_install = 1;
  help0.set("HELP LINE");
  // The first result closes the help popup, the second ends the tree below it.
  script_results({LOOP_CLOSE, LOOP_QUIT});
  EXPECT_EQ(vx_edit(tree_mode, &record_, 1, no_statement), LOOP_QUIT);
  EXPECT_EQ(frame_test::popup_codes_at_turns(), (std::vector<int>{201, 0}));
  EXPECT_EQ(quick_install.load(), 0);
}

TEST_F(Window, SpecialProcessingCallsTheHandlerButNotSelectItem) {
  CommandHandler saved = command_table[40];
  // Packs the four arguments into one number so that their order can be read from the result. The
  // call below gives 40432: command 40, statement 4, item 3, type 2. vx_special_processing
  // therefore takes the type second and the statement last, the reverse of the handler's order.
  command_table[40] = [](int c, StatementRef s, int item, int t) { return c * 1000 + s * 100 + item * 10 + t; };
  EXPECT_EQ(vx_special_processing(40, 2, 3, 4), 40000 + 400 + 30 + 2);
  command_table[40] = saved;
  EXPECT_EQ(vx_special_processing(230, 2, 3, 4), 0);
}

TEST_F(Window, DemoRefusedOutsideAFullScreenType) {
  // A popup type, so the tour is refused with a timed message and the caller's loop simply goes
  // on.
  mode = special_edit_mode;
  EXPECT_EQ(vx_demo_current_proc(cmd_demo, no_statement, 0, mode.load()), LOOP_CONTINUE);
  std::vector<std::string> m = shown_messages();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.back(),
            "timed: DEMO can only be run from a FULL SCREEN MODE!!!\n\nClose any open FOLDRIX windows and try again.");
  EXPECT_FALSE(mode_on(mb::demo_mode));
}

TEST_F(Window, DemoTourOpensEveryStepAndEndsWithItsMessage) {
  mode = tree_mode;
  show_file_contents_flag = 1;
  // Lists with an entry each, so that no popup asks for a first one.
  todo0.set("TODO ENTRY");
  generic0.set("WORK ENTRY");
  task_req0.set("STARTER ENTRY");
  help0.set("HELP LINE");
  // The twelve hints checked below and the two messages need fourteen answers, so sixteen are
  // enough for them.
  for (int i = 0; i < 16; ++i) push_box_answer(key::enter);  // the opening and closing messages and every hint
  EXPECT_EQ(vx_demo_current_proc(cmd_demo, no_statement, 0, mode.load()), LOOP_CONTINUE);
  std::vector<std::string> m = shown_messages();
  for (const char* hint : {"'?' key will display", "'CNTL_O' key", "'F2' key", "'F9' key", "'CNTL_F5' key",
                           "'CNTL_F6' key", "'ALT_F1' key", "'ALT_W' key", "'CNTL_X' key", "'CNTL_G' key",
                           "'CNTL_L' key", "'CNTL_Z' key"}) {
    // Names the missing hint when a check in this loop fails.
    SCOPED_TRACE(hint);
    // Each popup's window showed its step's hint at its first turn.
    EXPECT_TRUE(std::ranges::any_of(m, [&](const std::string& t) { return t.find(hint) != std::string::npos; }));
  }
  ASSERT_GE(m.size(), 2u);
  EXPECT_EQ(m.front(), "popup:    THE DEMO OF 'FOLDRIX' IS READY TO START!");
  EXPECT_EQ(m.back(), "popup:       This completes the FOLDRIX DEMO.");
  // The tour gives this flag back as it was set above.
  EXPECT_EQ(show_file_contents_flag.load(), 1);
  EXPECT_FALSE(mode_on(mb::demo_mode));
  EXPECT_FALSE(mode_on(mb::demo_step_active));
  show_file_contents_flag = 0;
}

// The default keys bind Alt-F6 to demo (command 241): from the compiled
// text profile the profile writer writes, the key starts the tour, whose
// opening message waits for a key; Escape there ends it.
TEST_F(Window, TheDemoKeyOfTheDefaultProfileStartsTheTour) {
  const test_folxpro::Compiled c =
      test_folxpro::compile(test_files::slurp(test_folxpro::source_file("tests/compiler/data/foldrix_written.def")));
  ASSERT_EQ(c.messages, "");
  ASSERT_EQ(install_compiled_profile(c.profile), pro::profile_ok);
  // Takes away the scripted runner, so that do_it runs the key program from the compiled profile.
  set_key_program_runner(nullptr);
  mode = tree_mode;
  box_test::Typist typist({key::esc});
  EXPECT_EQ(do_it(key_table[key::a_f6], tree_mode, 1), LOOP_QUIT);
  const std::vector<std::string> screens = typist.screens();
  // One screen means that a key was awaited once, at the opening message; after Escape no step of
  // the tour opened.
  ASSERT_EQ(screens.size(), 1u);
  box_test::expect_golden("demo_start_25.txt", screens[0]);
  EXPECT_FALSE(mode_on(mb::demo_mode));
  EXPECT_TRUE(stand_ins::popups_shown().empty());
}

TEST_F(Window, DemoStepShowsItsHintAtTheFirstTurnOfItsWindow) {
  mode_set(mb::demo_mode);
  // The two bits and the text are set by hand here, as if the tour had just opened a window for
  // one of its steps.
  mode_set(mb::demo_step_active);
  demo_step_text = "a hint";
  push_box_answer(key::enter);
  EXPECT_EQ(vx_edit(special_edit_mode, &record_, 1, no_statement), LOOP_CLOSE);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"popup: a hint"});
  // The turn that shows the hint ends the window with LOOP_CLOSE by itself, so no key program
  // runs.
  EXPECT_EQ(key_programs_run(), 0);
}

}  // namespace
