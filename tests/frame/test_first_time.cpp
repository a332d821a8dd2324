/*
 * Drives the first-time questions, the command line help and the row-count changes on a headless
 * screen, then compares screen text, global state and shown messages. A Typist gets its keys
 * before the call under test, since that call waits for them; afterwards screens() gives the
 * screen as it stood at each key and left_over() tells how many keys were not used. The code under
 * test reports through globals, so both fixtures put back the ones their tests change, and tests
 * that loop over first-time cases repeat SetUp and TearDown themselves.
 */
#include "frame/first_time.h"

#include <gtest/gtest.h>

#include "include/key_codes.h"
#include "language/profile_loader.h"
#include "state/key_table.h"
#include "tests/compiler/compile_helpers.h"

#include "core/screen_modes.h"
#include "include/key_codes.h"
#include "include/loop_results.h"
#include "platform/video.h"
#include "state/program_state.h"
#include "tests/core/test_message_boxes_helpers.h"

namespace {

using box_test::cols;
using box_test::row_of;
using box_test::Typist;

class FirstTime : public box_test::BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    // Starts at 1 so that a yes to the first question, which clears it, can be seen.
    first_time_in_flag = 1;
    profile_store_request = 0;
    quick_install = 0;
  }
  void TearDown() override {
    profile_store_request = 0;
    // A quick_install left at 1 would make later runs skip both questions.
    quick_install = 0;
    BoxTest::TearDown();
  }
};

TEST_F(FirstTime, TheTwoQuestionsAndWhatTheirAnswersChange) {
  // One row per pair of answers. With y and y the call returns 1, clears first_time_in_flag,
  // requests a profile store and keeps the demo. Escape at the second question counts as a no to
  // the demo, but at the first it ends the call with 27 and the second is not asked.
  struct Case {
    int first_key;
    int second_key;
    int result;
    int first_time_after;
    int store_request;
    bool demo;
    int message_row_after;
    size_t questions;
  } cases[] = {
      {'y', 'y', 1, 0, 1, true, 8, 2},
      {'n', 'n', 0, 1, 0, false, 8, 2},
      {'y', key::esc, 1, 0, 1, false, 8, 2},
      {key::esc, 0, 27, 1, 0, false, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_key);
    // Each row needs fresh globals, so the fixture's SetUp and TearDown are run by hand around it.
    SetUp();
    mode_set(mb::demo_mode);
    // The two x keys close the two screens that come before the first question.
    std::vector<int> keys = {'x', 'x', c.first_key};
    // Queued only when the second question is expected; otherwise it would remain and fail the
    // left_over check below.
    if (c.questions == 2) keys.push_back(c.second_key);
    Typist typist(keys);
    EXPECT_EQ(vx_first_time_msg_proc(), c.result);
    EXPECT_EQ(typist.left_over(), 0u);
    EXPECT_EQ(first_time_in_flag.load(), c.first_time_after);
    EXPECT_EQ(profile_store_request.load(), c.store_request);
    // The demo bit was set before the call. A no to the demo clears it, while escape at the first
    // question leaves it as it was.
    EXPECT_EQ(mode_on(mb::demo_mode), c.demo || c.first_key == key::esc);
    // The message line moves down two rows per question: 6 after one, 8 after both.
    EXPECT_EQ(message_row.load(), c.message_row_after);
    std::vector<std::string> asked;
    for (const std::string& m : shown_messages())
      if (m.rfind("ask: ", 0) == 0) asked.push_back(m);
    // Stops the test here on a wrong count, because the lines below index into asked.
    ASSERT_EQ(asked.size(), c.questions);
    EXPECT_EQ(asked[0], "ask: Do you wish to disable FIRST TIME USER MESSAGES in the Future");
    if (c.questions == 2) {
      EXPECT_EQ(asked[1], "ask: Is a DEMO of the basic FOLDRIX FUNCTIONS Desired");
    }
    TearDown();
  }
}

TEST_F(FirstTime, ScreensAndPrompts) {
  Typist typist({'x', 'x', 'n', 'n'});
  vx_first_time_msg_proc();
  const std::vector<std::string> screens = typist.screens();
  // Four keys give four screens: the command list, the banner and the two questions. The check has
  // to stop the test, since the indexes below rely on it.
  ASSERT_EQ(screens.size(), 4u);
  const std::string& first = screens[0];
  EXPECT_EQ(cols(row_of(first, 0), 0, 0), "\u250c");
  EXPECT_EQ(cols(row_of(first, 1), 7, 60), "*** Important Commands for FIRST TIME USERS!!!!!!! ***");
  EXPECT_EQ(cols(row_of(first, 4), 7, 49), "- ?           - Pops up a command help list");
  EXPECT_EQ(cols(row_of(first, 15), 7, 53), "- F1, ALT_F1  - Help screens, Quciky Help Popup");
  EXPECT_EQ(cols(row_of(first, 21), 7, 62), "- C_F12       - Builds new TREE for CURRENT DRIVE ONLY!!");
  EXPECT_NE(row_of(first, 23).find("HIT ANY KEY TO CONTINUE!  TO PRINT THE SCREEN"), std::string::npos);
  const std::string& banner = screens[1];
  // Both column bounds are included, so 8 to 15 gives eight characters. They are screen columns
  // and not bytes, as each block takes three bytes in UTF-8.
  EXPECT_EQ(cols(row_of(banner, 5), 8, 15), "\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588");
  // The command list must be gone from the screen by the time the banner is up.
  EXPECT_EQ(row_of(banner, 1).find("Important"), std::string::npos);
  EXPECT_NE(row_of(banner, 16).find("FOLDRIX"), std::string::npos);
  EXPECT_EQ(cols(row_of(banner, 22), 24, 54), " ** HIT ANY KEY TO CONTINUE ** ");
  EXPECT_NE(row_of(screens[2], 10).find("Do you wish to disable FIRST TIME USER MESSAGES in the Future ? Y/N "),
            std::string::npos);
  // The first answer is echoed on the message line (row 4).
  EXPECT_NE(row_of(screens[3], 4).find("in the Future ? Y/N N"), std::string::npos);
  EXPECT_NE(row_of(screens[3], 10).find("Is a DEMO of the basic FOLDRIX FUNCTIONS Desired ? Y/N "), std::string::npos);
}

TEST_F(FirstTime, OnFortyThreeRowsTheScreensStartLower) {
  platform::video_reset(43);
  // The headless screen and the program's own row count are separate values and have to agree.
  num_rows = 43;
  Typist typist({'x', 'x', 'n', 'n'});
  vx_first_time_msg_proc();
  const std::vector<std::string> screens = typist.screens();
  ASSERT_EQ(screens.size(), 4u);
  // The heading moves from row 1 to row 11, while the prompt keeps its distance from the bottom:
  // row 23 of 25 becomes row 41 of 43.
  EXPECT_EQ(cols(row_of(screens[0], 11), 7, 60), "*** Important Commands for FIRST TIME USERS!!!!!!! ***");
  EXPECT_NE(row_of(screens[0], 41).find("HIT ANY KEY"), std::string::npos);
  EXPECT_NE(row_of(screens[1], 40).find("HIT ANY KEY TO CONTINUE **"), std::string::npos);
}

TEST_F(FirstTime, QuickInstallAsksNothing) {
  quick_install = 1;
  mode_set(mb::demo_mode);
  // Both screens still wait for a key each; only the questions are left out, and the outcome
  // matches answering no to both.
  Typist typist({'x', 'x'});
  EXPECT_EQ(vx_first_time_msg_proc(), 0);
  EXPECT_FALSE(mode_on(mb::demo_mode));
  EXPECT_EQ(first_time_in_flag.load(), 1);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(FirstTime, CommandLineHelp) {
  // Switched on first so that the check for 0 below shows help_parms turning it off.
  clock_display = 1;
  Typist typist({'q'});
  EXPECT_EQ(help_parms(), 'q');
  const std::string shown = typist.screens().at(0);
  EXPECT_EQ(cols(row_of(shown, 2), 4, 33), "COMMAND LINE HELP FOR FOLDRIX:");
  EXPECT_EQ(cols(row_of(shown, 10), 4, 75),
            "-(d or D) force to BIG LIST MODE    -(p or P) Set Session Priority \"MAX\"");
  EXPECT_EQ(cols(row_of(shown, 20), 4, 69), "-(q or Q) set query flag=YES   -(s or S) Suppresses Dates Reminder");
  EXPECT_EQ(cols(row_of(shown, 21), 4, 28), "PATH, FNAME, FTYPE, FMODE");
  // The message line is on row 3, so the prompt stands on num_rows - 2.
  EXPECT_NE(row_of(shown, 23).find("HIT ANY KEY TO CONTINUE!"), std::string::npos);
  EXPECT_EQ(message_row.load(), 3);
  EXPECT_EQ(clock_display.load(), 0);
  // Nothing but blanks and line ends is left, so the help screen was wiped after its key.
  EXPECT_EQ(platform::screen_dump_text().find_first_not_of(" \n"), std::string::npos);
}

TEST_F(FirstTime, CommandLineHelpOnFiftyRows) {
  platform::video_reset(50);
  num_rows = 50;
  Typist typist({'q'});
  help_parms();
  const std::string shown = typist.screens().at(0);
  // With more rows the entries are spread out: the q and s switches, which share row 20 on 25
  // rows, get rows 30 and 31 here.
  EXPECT_EQ(cols(row_of(shown, 30), 4, 31), "-(q or Q) set query flag=YES");
  EXPECT_EQ(cols(row_of(shown, 31), 4, 38), "-(s or S) Suppresses Dates Reminder");
  EXPECT_EQ(cols(row_of(shown, 32), 4, 28), "PATH, FNAME, FTYPE, FMODE");
}

// --- screen modes ---

class ScreenModes : public box_test::BoxTest {
 protected:
  // A rows_switch_given left at 1 would hold back the mode commands of later tests. 21 is the tree
  // clock's row on 25 rows, from 25 - 4.
  void TearDown() override {
    rows_switch_given = 0;
    tree_clock_row = 21;
    list_clock_row = 1;
    BoxTest::TearDown();
  }
};

TEST_F(ScreenModes, TheFourRowCounts) {
  // The division is in whole numbers, so 350 / 43 gives a cell height of 8. No entry repeats the
  // count before it, so each call makes a real change.
  struct Case {
    int rows;
    int cell_height;
  } cases[] = {{43, 350 / 43}, {50, 8}, {60, 8}, {25, 16}};
  tree_clock_row = 21;
  list_clock_row = 1;
  clock_display = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    EXPECT_EQ(reset_mode(c.rows), 0);
    EXPECT_EQ(num_rows.load(), c.rows);
    EXPECT_EQ(platform::video_rows(), c.rows);
    EXPECT_EQ(cell_height.load(), c.cell_height);
    EXPECT_EQ(page_size.load(), c.rows - tree_panel_rows.load() - 4);
    EXPECT_EQ(tree_clock_row.load(), c.rows - 4);
    EXPECT_EQ(list_clock_row.load(), 1);  // above row 3: stays
    // In tree mode the clock in use follows tree_clock_row, so 43 rows put both on row 39.
    EXPECT_EQ(clock_row.load(), c.rows - 4);
    EXPECT_EQ(mode.load(), tree_mode);
    EXPECT_EQ(clock_display.load(), 1);
  }
  EXPECT_TRUE(shown_messages().empty());
}

// Before the main loop the screens carry the frame: the clock goes to its
// bottom line on every row count.
TEST_F(ScreenModes, DuringStartUpTheClockGoesToTheFramesBottomLine) {
  mode_set(mb::starting_up);
  for (int rows : {43, 50, 60, 25}) {
    EXPECT_EQ(reset_mode(rows), 0);
    // Only the clock in use moves to the bottom: on 43 rows it goes to row 42, while
    // tree_clock_row still becomes 39 for later.
    EXPECT_EQ(clock_row.load(), rows - 1) << rows;
    EXPECT_EQ(tree_clock_row.load(), rows - 4) << rows;
  }
}

TEST_F(ScreenModes, ARowCountTheScreenCannotTakeIsReported) {
  put_screen(0, 3, 3, "KEEP ME", 15, 1);
  const std::string before = platform::screen_dump_text();
  clock_display = 1;
  // A refused count must change nothing: row count, screen text, clock and mode all stay, and the
  // caller learns of it from the nonzero result and the message.
  EXPECT_NE(reset_mode(7), 0);
  EXPECT_EQ(num_rows.load(), 25);
  EXPECT_EQ(platform::video_rows(), 25);
  EXPECT_EQ(platform::screen_dump_text(), before);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"timed: Error trying to set MONITOR to 7 ROWS.  Process ABORTED!"});
  EXPECT_EQ(box_test::beeps(), std::vector<std::string>{"BEEP 1000 100"});
  EXPECT_EQ(clock_display.load(), 1);
  EXPECT_EQ(mode.load(), tree_mode);

  // Cleared so that the comparison at the end sees only the message for 0 rows.
  clear_shown_messages();
  const int16_t height = cell_height.load();
  EXPECT_NE(reset_mode(0), 0);
  EXPECT_EQ(cell_height.load(), height);
  EXPECT_EQ(num_rows.load(), 25);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"timed: Error trying to set MONITOR to 0 ROWS.  Process ABORTED!"});
}

TEST_F(ScreenModes, TheRowCountInUseKeepsTheScreen) {
  put_screen(0, 3, 3, "KEEP ME", 15, 1);
  const std::string before = platform::screen_dump_text();
  // Returns 0 just as a real change does, so the result alone does not tell whether the screen was
  // redrawn.
  EXPECT_EQ(reset_mode(25), 0);
  EXPECT_EQ(platform::screen_dump_text(), before);
}

TEST_F(ScreenModes, ModeCommands) {
  // Commands 79, 80 and 78 each carry a fixed row count. 77 takes its count from wanted_rows and
  // 76 from the statement passed to it.
  struct Case {
    int command;
    int rows;
  } cases[] = {{79, 43}, {80, 50}, {78, 25}};
  for (const Case& c : cases) {
    EXPECT_EQ(case_mode(c.command, no_statement, 0, tree_mode), LOOP_REDRAW) << c.command;
    EXPECT_EQ(num_rows.load(), c.rows);
  }
  wanted_rows = 60;
  EXPECT_EQ(case_mode(77, no_statement, 0, tree_mode), LOOP_REDRAW);
  EXPECT_EQ(num_rows.load(), 60);
  // mode_ takes its row count from its statement.
  const test_folxpro::Compiled c = test_folxpro::compile("f1 : mode_ 43 ; f2 : mode_ 7 ;");
  ASSERT_EQ(c.messages, "");
  // Has to succeed before the key_table lookups below, which fetch the statements this profile
  // binds to F1 and F2.
  ASSERT_EQ(install_compiled_profile(c.profile), pro::profile_ok);
  EXPECT_EQ(case_mode(76, key_table[key::f1], 0, tree_mode), LOOP_REDRAW);
  EXPECT_EQ(num_rows.load(), 43);
  // The refused 7 rows give LOOP_CONTINUE, so no redraw is asked for when the screen did not
  // change.
  EXPECT_EQ(case_mode(76, key_table[key::f2], 0, tree_mode), LOOP_CONTINUE);
  EXPECT_EQ(num_rows.load(), 43);

  // During start-up the row count in use changes nothing; a row switch
  // on the command line holds every mode command back.
  clear_shown_messages();
  mode_set(mb::starting_up);
  wanted_rows = 43;
  EXPECT_EQ(case_mode(77, no_statement, 0, tree_mode), LOOP_CONTINUE);
  mode_clear(mb::starting_up);
  rows_switch_given = 1;
  EXPECT_EQ(case_mode(78, no_statement, 0, tree_mode), LOOP_CONTINUE);
  EXPECT_EQ(num_rows.load(), 43);
  rows_switch_given = 0;
  // The same command that was just held back now works, which shows that the row switch alone was
  // stopping it.
  EXPECT_EQ(case_mode(78, no_statement, 0, tree_mode), LOOP_REDRAW);
  EXPECT_EQ(num_rows.load(), 25);
}

}  // namespace
