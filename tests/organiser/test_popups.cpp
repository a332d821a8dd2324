// The list popup engine and the item operations, headless, with the keys of
// the compiled default profile: what each popup shows, where it stands,
// how popups nest and remember their place, and what the keys do to the
// organiser's lists.
#include "organiser/popups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/queue.h"
#include "core/timer_threads.h"
#include "core/window.h"
#include "filelist/marks.h"
#include "frame/window_loop.h"
#include "include/key_codes.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "organiser/dates.h"
#include "organiser/list_items.h"
#include "platform/priority.h"
#include "platform/terminal.h"
#include "platform/sessions.h"
#include "state/key_table.h"
#include "state/popup_items.h"
#include "state/program_state.h"
#include "state/setting_access.h"
#include "state/settings.h"
#include "tests/compiler/compile_helpers.h"
#include "tests/core/test_message_boxes_helpers.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"
#include "tests/support/stand_ins.h"

namespace {

using box_test::Typist;

// Finds the text anywhere in any message gathered so far. A test that runs several cases has to
// call clear_shown_messages between them, or an earlier message would satisfy a later check.
bool shown(const std::string& needle) {
  for (const std::string& m : shown_messages())
    if (m.find(needle) != std::string::npos) return true;
  return false;
}

// Gives each test a tree screen, the default keys and popup state as if no popup had ever been
// opened. The popup code works on globals, so whatever one test left there would change what the
// next one sees.
class Popups : public box_test::BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    // Static, so the profile is compiled once and its result is reused by each later test.
    static const test_folxpro::Compiled profile =
        test_folxpro::compile(test_files::slurp(test_folxpro::source_file("tests/compiler/data/foldrix_written.def")));
    ASSERT_EQ(profile.messages, "");
    // Must come before the installation, which overwrites the key table. TearDown copies the saved
    // keys back.
    std::copy(std::begin(key_table), std::end(key_table), saved_keys_.begin());
    ASSERT_EQ(install_compiled_profile(profile.profile), pro::profile_ok);
    set_key_program_runner(nullptr);
    // A bit left set would make its popup be refused as already displayed, a depth other than 0
    // would change the colours, and an old position would move the starting row.
    for (auto& w : open_popup_set) w = 0;
    popup_depth = 0;
    for (auto& b : popup_position_blocks) b.fill(0);
    popup_cursor_words.fill(0);
    record_ = WindowRecord{};
    main_window = &record_;
    current_window = &record_;
    current_popup_code = 0;
    popup_items = nullptr;
    file_no = 0;
    mode = tree_mode;
    show_file_contents_flag = 0;
    paint_tree_screen();
  }
  void TearDown() override {
    std::copy(saved_keys_.begin(), saved_keys_.end(), std::begin(key_table));
    // These pointers lead into the fixture object, which is destroyed after the test, so they are
    // cleared before the base class takes its turn.
    current_window = nullptr;
    main_window = nullptr;
    popup_items = nullptr;
    BoxTest::TearDown();
  }

  // Opens the popup of a display command with keys typed at its waits; the
  // screens at each wait, and the answer in *result.
  std::vector<std::string> show(int code, std::vector<int> keys, int* result = nullptr,
                                std::function<void()> at_wait = nullptr) {
    // The typist must exist before the popup opens, since the call below returns only when the
    // popup has closed. The keys therefore have to end with one that closes it, unless the popup
    // has nothing to show and doesn't wait.
    Typist typist(std::move(keys), std::move(at_wait));
    const int r = case_display_list(code, no_statement, 0, tree_mode);
    if (result) *result = r;
    return typist.screens();
  }

  WindowRecord record_;
  std::array<uint16_t, key_table_size> saved_keys_{};
};

// ---- what the popups show

TEST_F(Popups, Screens) {
  struct Case {
    const char* golden;
    int code;
    std::function<void()> prepare;
  } cases[] = {
      {"popup_window_menu_25.txt", 171, nullptr},
      {"popup_file_pulldown_25.txt", 180, nullptr},
      {"popup_help_pulldown_25.txt", 187, nullptr},
      {"popup_todo_25.txt", 194,
       [] {
         todo_list_title.set("  PERSONAL TO-DO List Popup (+=backup ~=tag)");
         todo0.set(todo_entry("PERSONAL SCHEDULE", "SCHEDULE.TXT"));
         todo2.set(todo_entry("AUTOMOBILE RECORDS", "CAR.TXT"));
         todo5.set(todo_entry("TELEFONBUCH \xc3\x9c", "TEL.TXT"));  // a UTF-8 subject keeps the frame
       }},
      {"popup_options_25.txt", 195, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    // The golden files hold the whole screen, background included, so each case starts from a
    // freshly painted one.
    paint_tree_screen();
    if (c.prepare) c.prepare();
    int result = 0;
    const std::vector<std::string> screens = show(c.code, {key::esc}, &result);
    ASSERT_EQ(screens.size(), 1u);
    box_test::expect_golden(c.golden, screens[0]);
    // Closing must undo what opening did: the former window is current again, the depth is back at
    // 0 and neither word of the open set has a bit left.
    EXPECT_EQ(current_window, &record_);
    EXPECT_EQ(popup_depth.load(), 0);
    EXPECT_EQ(open_popup_set[0].load() | open_popup_set[1].load(), 0);
  }
}

// The dates popup's three header lines over its filled slots.
TEST_F(Popups, TheDatesPopupShowsItsFilledSlots) {
  {
    // The lock guards the dates table against other threads. The inner block releases it before
    // the popup opens, so it isn't held while the popup waits for keys.
    std::lock_guard<std::recursive_mutex> lock(organiser_dates_mutex);
    for (auto& d : dates_display_table) d.clear();
    dates_display_table[0] = "12/25/26   10:00:00 CHRISTMAS";
    dates_display_table[7] = "01/01/26   99:99:99 NEW YEAR";
    // The count must agree with the slots filled above, 0 and 7. The gap between them shows that
    // empty slots take up no row.
    dates_count = 2;
  }
  const std::vector<std::string> screens = show(198, {key::esc});
  ASSERT_EQ(screens.size(), 1u);
  box_test::expect_golden("popup_dates_25.txt", screens[0]);
  std::lock_guard<std::recursive_mutex> lock(organiser_dates_mutex);
  for (auto& d : dates_display_table) d.clear();
  dates_count = 0;
}

TEST_F(Popups, AnEmptyTodoListSaysSoAndOffersAnInsertion) {
  for (int k = 0; k < 50; ++k) set_text_setting(setting_id::todo0 + k, "");
  // Starts at -1 so that the 0 expected below can only come from the call.
  int result = -1;
  const std::vector<std::string> screens = show(194, {key::esc}, &result);
  EXPECT_TRUE(shown("     No items exist in TODO popup!     "));
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find("TODO List SUBJECT NAME to INSERT:"), std::string::npos);
  EXPECT_EQ(result, 0);  // Escape at the first question: nothing to show
  EXPECT_EQ(popup_depth.load(), 0);
}

TEST_F(Popups, TheFifthPulldownHasNoItems) {
  int result = -1;
  // No keys are given because the popup mustn't get as far as waiting for one; an empty list of
  // screens proves it.
  EXPECT_TRUE(show(184, {}, &result).empty());
  EXPECT_EQ(result, LOOP_CONTINUE);
  EXPECT_TRUE(shown("No items exist in the selected PULLDOWN!"));
  // The pulldown may not leave its bit behind although it showed nothing, or its next call would
  // be refused as already displayed.
  EXPECT_EQ(open_popup_set[1].load(), 0);
}

// The default profile's Ctrl-X is "display_todo_list 3 4 50 4 YES": its
// fifth number sorts the rows, whatever sort_special_list says.
TEST_F(Popups, TheFifthNumberOfADisplayCommandSortsTheRows) {
  for (int k = 0; k < 50; ++k) set_text_setting(setting_id::todo0 + k, "");
  todo0.set(todo_entry("ZED", "Z.TXT"));
  todo1.set(todo_entry("ALPHA", "A.TXT"));
  sort_special_list = 0;
  std::string first;
  Typist typist({key::esc}, [&] { first = *window_row_text(0); });
  // Ctrl-X is character 24. Going through do_it runs the key's own statement, which carries the
  // fifth number; show passes no_statement and couldn't test that.
  do_it(key_table[24], tree_mode, 1);
  typist.finish();
  // Unsorted, slot 0 would put ZED first. The leading blank is the column for marks.
  EXPECT_EQ(first, " ALPHA");
  EXPECT_EQ(sort_special_list.load(), 0);  // for that showing only
}

// The todo popup's keys mark, back up and tag its rows in the popup's own
// records: Space marks the row and steps down, Ctrl-Tab backs the next one
// up, Alt-Q tags all; each row shows its marks in its first column.
TEST_F(Popups, TheTodoKeysMarkTheRows) {
  for (int k = 0; k < 50; ++k) set_text_setting(setting_id::todo0 + k, "");
  todo0.set(todo_entry("ALPHA", "A.TXT"));
  todo1.set(todo_entry("BRAVO", "B.TXT"));
  todo2.set(todo_entry("NOTE", ""));
  todo_file_directory.set("C:\\TODO");
  // Both queues are global. They start empty so that the contents compared at the end come from
  // this test alone, and they are freed again afterwards.
  q_free(tag_queue());
  q_free(dynamic_backup_queue());
  // Alt-Q switches between two states, so the start is fixed here to make its first press tag the
  // rows.
  toggle_tag_all_state = 0;
  std::vector<std::vector<int>> seen;  // mark, tag and backup of each row at each wait
  int file_no_after_space = -1;
  Typist typist({key::space, key::c_tab, key::a_q, key::esc}, [&] {
    std::vector<int> words;
    if (popup_items)
      for (const PopupItem& it : *popup_items) words.insert(words.end(), {it.mark, it.tag, it.backup});
    // The callback runs at each wait, before the next key is taken. One entry in seen means that
    // Space has been handled and Ctrl-Tab has not.
    if (seen.size() == 1) file_no_after_space = file_no.load();
    seen.push_back(words);
  });
  case_display_list(194, no_statement, 0, tree_mode);
  const std::vector<std::string> screens = typist.screens();
  ASSERT_EQ(seen.size(), 4u);
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(seen[0], (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(seen[1], (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(file_no_after_space, 1);
  // Each row takes three numbers, so index 5 is row 1's backup: 1 * 3 + 2. Space had moved the
  // cursor there from row 0.
  EXPECT_EQ(seen[2], (std::vector<int>{1, 0, 0, 0, 0, 'D', 0, 0, 0}));
  EXPECT_EQ(seen[3], (std::vector<int>{1, 1, 0, 0, 1, 'D', 0, 0, 0}));  // the note names no file
  // The first column has one character for several marks: + for a backup, ~ for a tag, ^ for both.
  // ALPHA is marked as well as tagged and still shows ~.
  EXPECT_NE(screens[2].find("+BRAVO"), std::string::npos) << screens[2];
  EXPECT_NE(screens[3].find("~ALPHA"), std::string::npos) << screens[3];
  EXPECT_NE(screens[3].find("^BRAVO"), std::string::npos) << screens[3];
  EXPECT_NE(screens[3].find(" NOTE"), std::string::npos) << screens[3];
  std::vector<std::string> tagged;
  for (QueueNode* n = tag_queue() ? tag_queue()->head : nullptr; n; n = n->next) tagged.push_back(q_text(n));
  EXPECT_EQ(tagged, (std::vector<std::string>{"C:\\TODO\\A.TXT", "C:\\TODO\\B.TXT"}));
  EXPECT_EQ(q_count(dynamic_backup_queue()), 1);
  q_free(tag_queue());
  q_free(dynamic_backup_queue());
}

// ---- where they stand

TEST_F(Popups, Geometry) {
  // 80 characters fill the screen, so the box can grow no wider than columns 0 to 79. The title
  // set by that case stays set, which is why the history case with the built-in title runs before
  // it.
  std::string long_title(80, 'T');
  struct Case {
    const char* what;
    int code;
    std::function<void()> prepare;
    // The built-in history box leaves 13 columns free on either side. 180 keeps its left edge and
    // grows from column 31 to 39. 187 stands at 75 to 105 in the catalogue and ends at 43 to 79,
    // so it is widened from 31 to 37 columns as well as shifted.
    int left, top, right;
  } cases[] = {
      {"a history popup with the built-in title and trailer", 83, nullptr, 13, 3, 66},
      {"a history popup with a long title spans the screen", 83, [&] { queue_list_title.set(long_title); }, 0, 3,
       79},
      {"a trailer longer than the width widens to the right", 180, nullptr, 1, 2, 39},
      {"a right edge past 79 shifts left", 187, nullptr, 43, 2, 79},
  };
  Queue q = nullptr;
  add_q_unique(q, 10, "C:\\FIRST");
  add_q_unique(q, 10, "C:\\SECOND");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.prepare) c.prepare();
    int left = -1, top = -1, right = -1;
    auto at_wait = [&] {
      left = current_window->left;
      top = current_window->top;
      right = current_window->right;
    };
    Typist typist({key::esc}, at_wait);
    // A history popup reads its rows from popup_queue and not from the catalogue, so it is called
    // directly. The pointer leads to a local queue and is cleared right after.
    if (c.code == 83) {
      popup_queue = &q;
      std::string buffer;
      general_popup_proc(83, 0, 0, 0, 0, buffer);
      popup_queue = nullptr;
    } else {
      case_display_list(c.code, no_statement, 0, tree_mode);
    }
    typist.finish();
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(right, c.right);
  }
  q_free(q);
}

TEST_F(Popups, ALeftShiftStopsAtColumnZero) {
  int left = -1, right = -1;
  Typist typist({key::esc}, [&] {
    left = current_window->left;
    right = current_window->right;
  });
  std::string none;
  // Bringing the right edge from 200 back to 79 takes a shift of 121, which would put the left
  // edge at -121. It has to stop at 0, with the right edge still at 79.
  general_popup_proc(189, 0, 3, 200, 3, none);
  typist.finish();
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 79);
}

TEST_F(Popups, AHistoryRowChosenComesBackInTheBuffer) {
  Queue q = nullptr;
  add_q_unique(q, 10, "C:\\FIRST");
  add_q_unique(q, 10, "C:\\SECOND");
  popup_queue = &q;
  std::string buffer = "C:\\SECOND";
  std::string find_text;
  Typist typist({key::down, key::enter});
  const int result = general_popup_proc(83, 0, 0, 0, 0, buffer);
  typist.finish();
  popup_queue = nullptr;
  EXPECT_EQ(result, LOOP_SELECTED);
  EXPECT_EQ(buffer, "C:\\SECOND");
  q_free(q);
}

// ---- nesting, colours, memory

TEST_F(Popups, APopupAlreadyShownIsRefused) {
  // 0x0100 in word 1 is the bit of 181, set by hand to stand for an outer popup that is still
  // open.
  open_popup_set[1] = 0x0100;  // 181 is up
  WindowRecord* before = current_window;
  EXPECT_EQ(case_display_list(181, no_statement, 0, tree_mode), LOOP_CONTINUE);
  EXPECT_TRUE(shown("FUNCTION POPUP is already DISPLAYED!"));
  EXPECT_EQ(current_window, before);
  EXPECT_EQ(open_popup_set[1].load(), 0x0100);  // the outer one's bit stays
  EXPECT_EQ(popup_depth.load(), 0);
  // 1 means already shown, 0 means the popup may open. 202 has no bit, so it can't be refused on
  // this ground.
  EXPECT_EQ(general_popup_proc_begin(181), 1);
  EXPECT_EQ(general_popup_proc_begin(180), 0);
  EXPECT_EQ(general_popup_proc_begin(202), 0);  // no bit
}

TEST_F(Popups, TheColourSetFollowsTheDepth) {
  for (int depth : {0, 1, 2}) {
    SCOPED_TRACE(depth);
    // A depth set by hand stands for that many popups already open. The popup shown counts as one
    // more, so depths 0, 1 and 2 use colour sets 1, 2 and 0.
    popup_depth = static_cast<int16_t>(depth);
    WindowColors seen{};
    show(189, {key::esc}, nullptr, [&] { seen = current_window->colors; });
    WindowRecord expected;
    // The expected colours come from the same function that fills in a window's defaults, so a
    // change of palette doesn't break the test.
    set_win_defaults(&expected, 0, 0, 10, 0, nullptr, nullptr, (depth + 1) % 3);
    EXPECT_EQ(seen.fore, expected.colors.fore);
    EXPECT_EQ(seen.back, expected.colors.back);
    EXPECT_EQ(popup_depth.load(), depth);
  }
}

TEST_F(Popups, ThePlaceIsRememberedUntilTheRowsChange) {
  // Three steps down from row 0 leave the cursor on row 3. Leaving with Escape must store the
  // place too, not just a selection.
  show(171, {key::down, key::down, key::down, key::esc});
  int start = -1;
  show(171, {key::esc}, nullptr, [&] { start = file_no.load(); });
  EXPECT_EQ(start, 3);
  reset_remembered_popup_positions();
  show(171, {key::esc}, nullptr, [&] { start = file_no.load(); });
  EXPECT_EQ(start, 0);
}

TEST_F(Popups, TheColourChoiceStartsOnTheFieldsColour) {
  // file_no carries the colour in and then serves as the popup's own cursor, so the popup has to
  // save it and put it back for the window underneath.
  file_no = 14;
  int start = -1;
  std::string row;
  show(152, {key::esc}, nullptr, [&] {
    start = file_no.load();
    row = *window_row_text(start);
  });
  EXPECT_EQ(start, 14);
  EXPECT_EQ(row, "YELLOW");
  EXPECT_EQ(file_no.load(), 14);  // given back
}

// The backgrounds of the screen, one hex digit a cell.
std::string backgrounds() {
  std::string out;
  for (int r = 0; r < num_rows.load(); ++r) {
    std::vector<platform::VioCell> cells;
    platform::VioReadCellStr(cells, screen_columns.load(), r, 0);
    // The high half of the attribute byte is the background: an attribute of 0x1E adds the digit
    // 1.
    for (const platform::VioCell& c : cells) out += "0123456789ABCDEF"[(c.attr >> 4) & 0x0F];
    out += '\n';
  }
  return out;
}

// Each row of the colour popups shows its colour in a cell two columns
// before the row's end, clear of the scroll bar: the field's colour (151),
// the colour itself (152); a cursor move redraws the rows with their cells.
TEST_F(Popups, EachColourRowShowsItsColour) {
  color_table[3] = 13;  // a field of the first page in a colour of its own
  struct Case {
    int code;
    const char* golden;
    const char* colour_golden;
  } cases[] = {
      {151, "popup_color_fields_25.txt", "popup_color_fields_25_colors.txt"},
      {152, "popup_color_choice_25.txt", "popup_color_choice_25_colors.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    paint_tree_screen();
    // Popup 152 takes its starting row from file_no, so the previous case's value would change its
    // golden screen.
    file_no = 0;
    std::vector<std::string> colour_screens;
    int rows_checked = 0;
    std::vector<std::string> wrong;
    const std::vector<std::string> screens = show(c.code, {key::down, key::esc}, nullptr, [&] {
      colour_screens.push_back(backgrounds());
      const WindowRecord* w = current_window;
      // Two limits apply, as the window can have more lines than there are items left to show on
      // the last page.
      for (int i = 0; i < w->rows_shown && w->first_shown + i < w->item_count; ++i) {
        const int n = w->first_shown + i;
        std::vector<platform::VioCell> cell;
        platform::VioReadCellStr(cell, 1, w->first_data_row + i, w->last_text_column - 2);
        // In the colour choice the row number is itself the colour, while the fields popup looks
        // it up in color_table. Row 3 there must give the 13 set above.
        const int want = c.code == 152 ? n : int{color_table[n].load()};
        if (cell.size() != 1 || (cell[0].attr >> 4) != want || cell[0].ch != U' ')
          wrong.push_back(*window_row_text(n));
        ++rows_checked;
      }
    });
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_GE(rows_checked, 16);  // two pages of rows seen
    EXPECT_EQ(wrong, std::vector<std::string>{});
    box_test::expect_golden(c.golden, screens[0]);
    box_test::expect_golden(c.colour_golden, colour_screens[0]);
  }
}

TEST_F(Popups, TheLineModePopupStartsOnTheCurrentMode) {
  std::string row;
  show(190, {key::esc}, nullptr, [&] { row = *window_row_text(file_no.load()); });
  EXPECT_EQ(row, "                    25 LINE MODE");
}

}  // namespace

namespace {

// The item operations on the popup shown: current_popup_code and the rows
// of the window record stand for it.
class Items : public Popups {
 protected:
  // Runs after the base SetUp, which replaces record_ with an empty one and would wipe out the
  // values set here.
  void SetUp() override {
    Popups::SetUp();
    mode = special_edit_mode;
    record_.items = &rows_;
    record_.text_width = 43;
  }
  // Replaces the rows while the window record keeps pointing at the same vector. The item count
  // must be set with them, as it is a separate field.
  void popup(int code, std::vector<std::string> rows) {
    current_popup_code = static_cast<int16_t>(code);
    rows_ = std::move(rows);
    record_.item_count = static_cast<int32_t>(rows_.size());
  }
  // popup_items points into the fixture, and the base TearDown clears it before the fixture goes
  // away.
  void items(std::vector<PopupItem> items) {
    items_ = std::move(items);
    popup_items = &items_;
  }
  std::vector<std::string> rows_;
  std::vector<PopupItem> items_;
};

TEST_F(Items, AnInsertionTakesTheFirstFreeSlot) {
  // Slot 0 is left free in front of the used slot 1, so an insertion that simply appended would
  // land in slot 2 and fail.
  for (int k = 0; k < 50; ++k) set_text_setting(setting_id::todo0 + k, "");
  todo1.set(todo_entry("KEPT", "KEPT.TXT"));  // slot 0 was deleted earlier
  popup(194, {" KEPT"});
  // Answers two questions in turn, the subject and then the file name. The name is typed in lower
  // case and stored as N.T.
  Typist typist({'N', 'E', 'W', key::enter, 'n', '.', 't', key::enter});
  case_insert_item(231, no_statement, 0, special_edit_mode);
  typist.finish();
  EXPECT_EQ(todo0.get(), todo_entry("NEW", "N.T"));
  // The separator follows the subject directly and blanks pad the rest: 3 + 1 + 41 characters make
  // the 45 compared.
  EXPECT_EQ(todo0.get().substr(0, 45), "NEW" + std::string(1, char(todo_separator.load())) + std::string(41, ' '));
  EXPECT_EQ(todo1.get(), todo_entry("KEPT", "KEPT.TXT"));
  // The text to look for is how the cursor finds the new row once the list has been built again.
  EXPECT_EQ(saved_find_text, "NEW");
  EXPECT_TRUE(mode_on(mb::profile_changed));
}

TEST_F(Items, AFullListRefusesAnInsertion) {
  // With all ten slots taken the refusal must come before the first question; no typist is set up
  // here to answer one.
  for (int k = 0; k < 10; ++k) set_text_setting(setting_id::task_req0 + k, todo_entry("P", "p"));
  popup(193, {" P"});
  EXPECT_EQ(case_insert_item(231, no_statement, 0, special_edit_mode), LOOP_CONTINUE);
  EXPECT_TRUE(shown("Max PROGRAM STARTER list size (10) reached!"));
}

TEST_F(Items, DeletingAHistoryRowPutsTheCursorOnTheRowBefore) {
  Queue q = nullptr;
  for (const char* e : {"A", "B", "C", "D", "E"}) add_q_unique(q, 10, e);
  std::vector<std::string> entries;
  // The order is read back from the queue, so the test doesn't depend on which end add_q_unique
  // uses.
  for (const char* e = q_first(q); e; e = q_next(q, 1)) entries.emplace_back(e);
  popup_queue = &q;
  popup(83, entries);
  case_delete_item(232, no_statement, 3, special_edit_mode);
  // Row 3 is gone, so the text to find is that of row 2. When row 0 is deleted below there is no
  // row before it and the text is empty.
  EXPECT_EQ(saved_find_text, entries[2]);
  EXPECT_EQ(q_count(q), 4);
  // The rows are given again without entries[3], since the row number passed in must match the
  // shortened queue.
  popup(83, {entries[0], entries[1], entries[2], entries[4]});
  case_delete_item(232, no_statement, 0, special_edit_mode);
  EXPECT_EQ(saved_find_text, "");
  std::vector<std::string> left;
  for (const char* e = q_first(q); e; e = q_next(q, 1)) left.emplace_back(e);
  EXPECT_EQ(left, (std::vector<std::string>{entries[1], entries[2], entries[4]}));
  popup_queue = nullptr;
  q_free(q);
}

TEST_F(Items, DeletingATaskAsksFirst) {
  // The task's process is a child of ours, ended only once Yes is answered.
  const pid_t child = ::fork();
  if (child == 0) {
    ::pause();
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  // The fixture takes the place of the system's task list, so the deletion finds this child and no
  // other process.
  platform::set_switch_list_fixture(std::vector<platform::SwitchEntry>{{"EDITOR", 7, child}});
  popup_tasks = {{"EDITOR", 7, child}};
  popup(192, {" EDITOR"});
  items({{" EDITOR", "", 0, 0, 0, 0}});
  push_box_answer(0);
  EXPECT_EQ(case_delete_item(232, no_statement, 0, special_edit_mode), LOOP_CONTINUE);
  // With WNOHANG, 0 means that the child exists and hasn't ended, which proves that answering No
  // left it alone.
  EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0);  // still runs
  push_box_answer(1);
  case_delete_item(232, no_statement, 0, special_edit_mode);
  int status = 0;
  // This call waits until the child is gone and also reaps it. WIFSIGNALED then tells an end by
  // signal from the ordinary exit the child would make itself.
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  // The row keeps its place and changes its text, so the rows below it still match their task
  // numbers.
  EXPECT_EQ(rows_[0].substr(0, 19), " ***TASK DELETED***");
  popup_tasks.clear();
  platform::set_switch_list_fixture(std::nullopt);
}

TEST_F(Items, ListOptionsKeepTheExclusiveRule) {
  std::vector<std::string> rows(8, std::string(32, ' '));
  popup(199, rows);
  readonly_enabled = 1;
  hidden_enabled = 1;
  // One digit for each row, 1 where columns 29 to 31 read YES. A blank state counts as 0, just
  // like NO.
  auto states = [&] {
    std::string s;
    for (const std::string& r : rows_) s += r.substr(29, 3) == "YES" ? '1' : '0';
    return s;
  };
  // Rows 5 and 6 are the exclusive ones. Choosing either switches the seven others off, including
  // the two options enabled above.
  case_select_item(230, no_statement, 5, special_edit_mode);
  EXPECT_EQ(states(), "00000100");
  case_select_item(230, no_statement, 6, special_edit_mode);
  EXPECT_EQ(states(), "00000010");
  EXPECT_EQ(hidden_exclusive.load(), 0);
  EXPECT_EQ(readonly_exclusive.load(), 1);
  // Choosing an ordinary option ends the exclusive state, so row 6 goes off and row 0 stands
  // alone.
  case_select_item(230, no_statement, 0, special_edit_mode);
  EXPECT_EQ(states(), "10000000");
  EXPECT_EQ(readonly_exclusive.load(), 0);
}

TEST_F(Items, ACopyOptionFlipsInColumn51) {
  std::vector<std::string> rows(copy_option_rows.begin(), copy_option_rows.end());
  popup(197, rows);
  spcopy_date_enabled = 0;
  case_select_item(230, no_statement, 2, special_edit_mode);
  EXPECT_EQ(spcopy_date_enabled.load(), 1);
  EXPECT_EQ(rows_[2].substr(51, 3), "YES");
  case_select_item(230, no_statement, 2, special_edit_mode);
  // NO carries a leading blank to fill the same three columns as YES. Without it the row would
  // become shorter with each flip.
  EXPECT_EQ(rows_[2].substr(51, 3), " NO");
}

TEST_F(Items, AnEntryWithoutSeparatorRenamesWithAnEmptyFileName) {
  // No separator here, so the whole text counts as the subject and the file name is empty.
  todo0.set("PLAIN");
  popup(194, {" PLAIN"});
  items({{" PLAIN", "", 0, 0, 0, 0}});
  // The first Enter accepts the subject offered; x is then the new file name, stored in upper
  // case.
  Typist typist({key::enter, 'x', key::enter});
  EXPECT_EQ(case_rename_item(237, no_statement, 0, special_edit_mode), LOOP_CONTINUE);
  typist.finish();
  EXPECT_EQ(todo0.get(), todo_entry("PLAIN", "X"));
  // The setting, the item's path and the row shown are three copies of one entry, and the rename
  // has to keep them in step.
  EXPECT_EQ(items_[0].path, "X");
  EXPECT_EQ(rows_[0], " PLAIN");
}

TEST_F(Items, ADateOnlyLineGetsNoTime) {
  struct Case {
    const char* line;
    int fields;
    const char* date;
    const char* time;
    const char* text;
  } cases[] = {
      {"12/25/26", 1, "12/25/26", "99:99:99", ""},
      {"12/25/26 08:00:00", 2, "12/25/26", "08:00:00", ""},
      {"", 0, "", "99:99:99", ""},
      {"12/25/2026XX 08:00:00123 rest", 3, "12/25/2026", "XX", "08:00:00123 rest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string date, time, text;
    // In the last case the date takes ten characters, what is left of that word, XX, becomes the
    // time, and the rest is text. The result counts the fields found, so a time filled in as
    // 99:99:99 isn't counted.
    EXPECT_EQ(read_dates_line(c.line, date, time, text), c.fields);
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(time, c.time);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    EXPECT_EQ(text, c.text);
  }
  // An insertion of a date alone.
  {
    std::lock_guard<std::recursive_mutex> lock(organiser_dates_mutex);
    for (auto& r : important_dates) r = ImportantDateRecord{};
    for (auto& d : dates_display_table) d.clear();
    dates_count = 0;
  }
  popup(198, {});
  // Enter follows the date at once, so the time has to come from the default.
  Typist typist({'1', '2', '/', '2', '5', '/', '2', '6', key::enter});
  case_insert_item(231, no_statement, 0, special_edit_mode);
  typist.finish();
  EXPECT_EQ(important_dates[0].date, "12/25/26");
  EXPECT_EQ(important_dates[0].time, "99:99:99");
  EXPECT_EQ(important_dates[0].active, 1);
  // Eight characters of date, three blanks and eight of time make up the 19 compared.
  EXPECT_EQ(dates_display_table[0].substr(0, 19), "12/25/26   99:99:99");
  EXPECT_EQ(dates_count.load(), 1);
  EXPECT_TRUE(mode_on(mb::dates_list_changed));
  // The dates tables are global, so slot 0 and the count are cleared again for the tests that
  // follow.
  std::lock_guard<std::recursive_mutex> lock(organiser_dates_mutex);
  important_dates[0] = ImportantDateRecord{};
  dates_display_table[0].clear();
  dates_count = 0;
}

TEST_F(Items, PriorityLevelsStayWithinLimits) {
  // Limits the sum to the range from -31 to 31: 25 + 10 would be 35 and becomes 31. Sums inside
  // the range pass unchanged.
  EXPECT_EQ(platform::moved_priority_level(25, 10), 31);
  EXPECT_EQ(platform::moved_priority_level(-25, -10), -31);
  EXPECT_EQ(platform::moved_priority_level(0, 10), 10);
}

// The priority popup on a child of the test: {-10} lowers its level.
TEST_F(Items, ThePriorityOfATaskChanges) {
  // A real process is needed because its priority is read back from the platform. If exec fails
  // the child leaves with _exit, so it can't go on running the tests.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
    _exit(127);
  }
  popup_tasks = {{"SLEEPER", 1, static_cast<int32_t>(child)}};
  popup(192, {" SLEEPER"});
  items({{" SLEEPER", "", 0, 0, 0, 0}});
  std::string row0;
  // Inserting on the task list opens the priority popup. Its first row is {+10}, so one step down
  // and Enter choose {-10}.
  Typist typist({key::down, key::enter}, [&] {
    // Taken at the first wait only, before the cursor has moved.
    if (row0.empty()) row0 = *window_row_text(0);
  });
  EXPECT_EQ(case_insert_item(231, no_statement, 0, special_edit_mode), LOOP_CONTINUE);
  typist.finish();
  EXPECT_EQ(row0, "   CHANGE DELTA {+10} : REGULAR: 0");
  int cls = 0, level = 0;
  EXPECT_EQ(platform::get_process_priority(child, cls, level), 0);
  EXPECT_EQ(cls, 2);
  EXPECT_EQ(level, -10);
  EXPECT_TRUE(shown("Priority Class REGULAR -> REGULAR and Level 0 -> -10"));
  kill(child, SIGKILL);
  // A killed child keeps its process number until it is waited for. The query after this needs the
  // number to be gone, or it wouldn't be refused.
  waitpid(child, nullptr, 0);
  int gone_class = 0, gone_level = 0;
  EXPECT_EQ(platform::get_process_priority(child, gone_class, gone_level), platform::priority_refused);
  popup_tasks.clear();
}

}  // namespace

namespace {

// Printer codes go through the printer map: LPT1 is appended to and
// reported as concatenated, "LPT1:" as sent; an empty code sends nothing.
TEST_F(Items, PrinterCodesGoThroughThePrinterMap) {
  Sandbox sandbox;
  const std::string out = (sandbox.dir("spool") / "lpt1.out").string();
  ::setenv("FOLDRIX_LPT1", out.c_str(), 1);
  popup(196, std::vector<std::string>(10, " CODE"));
  // Written as two literals because E is a hexadecimal digit: in one literal it would be read as
  // part of the \x escape.
  set_text_setting(setting_id::printer_code1, "\x1b" "E");
  set_text_setting(setting_id::printer_code2, "");
  struct Case {
    const char* port;
    int row;
    const char* message;
    // The file's contents after the case, not what the case adds. The cases build on each other,
    // so the second expects the code twice and the third, with its empty code, finds the file
    // unchanged.
    const char* file;
  } cases[] = {
      {"LPT1", 0, "PRINTER COMMANDS concatenated to LPT1", "\x1b" "E"},
      {"lpt1:", 0, "PRINTER COMMANDS have been sent to lpt1:", "\x1b" "E\x1b" "E"},
      {"LPT1", 1, nullptr, "\x1b" "E\x1b" "E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    // The last case expects no message at all, so those of the cases before it have to go first.
    clear_shown_messages();
    printer_port.set(c.port);
    EXPECT_EQ(case_select_item(230, no_statement, c.row, special_edit_mode), LOOP_CONTINUE);
    if (c.message) EXPECT_TRUE(shown(c.message));
    else EXPECT_TRUE(shown_messages().empty());
    EXPECT_EQ(test_files::slurp(out), c.file);
  }
  ::unsetenv("FOLDRIX_LPT1");
}

}  // namespace

namespace {

// The todo backup copies the rows' files from the list's directory: the
// special copy question first, a file with a drive skipped, Escape at a
// file's question stops the run.
TEST_F(Items, TheTodoBackupCopiesTheRowsFiles) {
  TempDrives drives;
  drives.use();
  test_files::spit(drives.c / "TODO" / "A.TXT", "alpha");
  test_files::spit(drives.c / "TODO" / "B.TXT", "bravo");
  test_files::spit(drives.c / "X.TXT", "x-ray");
  std::filesystem::create_directories(drives.d / "BAK");
  popup(194, {" A", " X", " B"});
  // Bare names are joined to the directory passed in the call. The middle item names a drive
  // itself, and standing between the other two it shows that a skipped file doesn't stop the run.
  items({{" A", "A.TXT", 0, 0, 0, 0}, {" X", "C:\\X.TXT", 0, 0, 0, 1}, {" B", "B.TXT", 0, 0, 0, 2}});
  todo_backup_dest.set("D:\\BAK");
  push_box_answer(0);  // no special copy
  EXPECT_EQ(case_todo_copy(235, "", 3, "C:\\TODO"), 1);
  EXPECT_EQ(test_files::slurp(drives.d / "BAK" / "A.TXT"), "alpha");
  EXPECT_EQ(test_files::slurp(drives.d / "BAK" / "B.TXT"), "bravo");
  EXPECT_FALSE(std::filesystem::exists(drives.d / "BAK" / "X.TXT"));  // a file with a drive is skipped
  std::vector<std::string> asked;
  // Keeps the messages that begin with "ask", which are the questions. rfind with position 0 looks
  // at the start alone.
  for (const std::string& m : shown_messages())
    if (m.rfind("ask", 0) == 0) asked.push_back(m);
  ASSERT_FALSE(asked.empty());
  EXPECT_NE(asked[0].find("Do you want to use SPECIAL_COPY in the TODO list Backup Process"), std::string::npos);

  // The second run needs an empty target, as the files copied by the first would hide whether
  // anything was copied this time.
  std::filesystem::remove_all(drives.d / "BAK");
  std::filesystem::create_directories(drives.d / "BAK");
  clear_shown_messages();
  push_box_answer(0);   // no special copy
  push_box_answer(27);  // Escape at the first file's question
  // Escape comes back as its key code 27, which lets a caller tell a stopped run from the 1 of a
  // finished one.
  EXPECT_EQ(case_todo_copy(235, "BACKUP", 3, "C:\\TODO"), 27);
  EXPECT_TRUE(std::filesystem::is_empty(drives.d / "BAK"));
}

}  // namespace
