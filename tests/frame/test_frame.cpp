// The program frame: the Break question and its one way out, the main loop
// between the tree and the lists, the list turn, the save offer, the
// close-down's skips, and the built-in hint and menu lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/prompts.h"
#include "core/timer_threads.h"
#include "filelist/file_list.h"
#include "filelist/item_paths.h"
#include "language/parm_file.h"
#include "state/list_state.h"
#include "tests/frame/frame_fixture.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"
#include "tests/tree/tree_fixture.h"

namespace {

using frame_test::Frame;
using frame_test::key_programs_run;
using frame_test::keys_left;
using frame_test::script_results;

// The line has to equal a whole recorded message, with its prefix such as "ask: ", so a mere part
// of a message does not count as shown.
bool shown(const std::string& line) {
  std::vector<std::string> m = shown_messages();
  return std::find(m.begin(), m.end(), line) != m.end();
}

// The wording outside the installation; with install_mode set the question ends differently.
const std::string break_question = "ask: Are you sure you want to \"BREAK OUT\" of FOLDRIX";

// Tests change program-wide state such as mode, counters and the pending Break, so a test that
// turns on something SetUp does not set gives it back itself at its end.
class FrameTest : public Frame {
 protected:
  void SetUp() override {
    Frame::SetUp();
    // In this style the child of a death test runs the test binary anew up to the tested statement
    // instead of going on from a bare fork, which matters for a program with threads. SetUp
    // therefore runs again in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With a handler installed the Break key becomes a flag that readers look at; without one it
    // is queued like any other key.
    set_break_handler(break_signal_handler);
    skip_dates_reminder = 1;
    list_round_counter = 0;
    // The list turns read the directories of temporary drives.
    drives_.use();
    std::filesystem::create_directories(drives_.c / "WORK");
    current_path.set("C:\\");
    // The tree turns show a tree already in memory instead of loading one.
    tree_test::make_tree({{"C:\\", {{1, "WORK"}}}});
    // The lock is held for the write of tree_kept and let go when SetUp returns, before the test
    // body runs.
    TreeLock lock = lock_tree();
    tree_model().tree_kept = true;
  }
  void TearDown() override {
    {
      // The inner block ends the lock before Frame::TearDown, so the base clean-up does not run
      // while this thread holds the tree.
      TreeLock lock = lock_tree();
      tree_model().tree_kept = false;
    }
    Frame::TearDown();
  }

  TempDrives drives_;
};

// ---- Break

TEST_F(FrameTest, BreakAnsweredNoResumesWithTheClockBack) {
  main_loop_running = true;
  clock_enabled = 1;
  counter_on = 1;
  // The answer 0 is No. The reader takes the pending Break, asks, and then goes on to the scripted
  // key, whose LOOP_QUIT ends the loop; that is why one key program has run.
  push_box_answer(0);
  break_pending = break_request_key;
  script_results({LOOP_QUIT});
  EXPECT_EQ(vx_edit(tree_mode, &record_, 1, no_statement), LOOP_QUIT);
  EXPECT_TRUE(shown(break_question));
  EXPECT_EQ(key_programs_run(), 1);
  // Both displays were on before the question and have to be on again after it.
  EXPECT_EQ(clock_display.load(), 1);
  EXPECT_EQ(counter_on.load(), 1);
  EXPECT_FALSE(mode_on(mb::break_requested));
  counter_on = 0;
  clock_enabled = 0;
}

// The script offers LOOP_CONTINUE, yet vx_edit answers LOOP_QUIT, because the confirmed Break ends
// the turn before the key is read: no key program runs, and the key is still queued at the end.
// The mode stays pc_mode although the loop was entered with special_edit_mode.
TEST_F(FrameTest, BreakAnsweredYesInTheMainLoopEndsEveryLoopAtOnce) {
  main_loop_running = true;
  mode = pc_mode;
  push_box_answer(1);
  break_pending = break_request_key;
  script_results({LOOP_CONTINUE});
  EXPECT_EQ(vx_edit(special_edit_mode, &record_, 1, no_statement), LOOP_QUIT);
  EXPECT_TRUE(mode_on(mb::break_requested));
  EXPECT_EQ(key_programs_run(), 0);
  EXPECT_EQ(mode.load(), pc_mode);
  // Every reader now answers at once, without taking a key.
  EXPECT_EQ(KbdIn(), 27);
  EXPECT_EQ(command(), 0);
  EXPECT_EQ(keys_left(), 1);
  EXPECT_EQ(vx_edit(tree_mode, &record_, 1, no_statement), LOOP_QUIT);
}

TEST_F(FrameTest, BreakDuringTheInstallationAsksAboutTheInstallation) {
  mode_set(mb::install_mode);
  // 27 is the code of Escape. Just the wording of the question is checked here, not what the loop
  // returns.
  push_box_answer(27);
  break_pending = break_request_key;
  script_results({LOOP_QUIT});
  vx_edit(tree_mode, &record_, 1, no_statement);
  EXPECT_TRUE(shown("ask: Are you sure you want to \"BREAK OUT\" of the FOLDRIX INSTALL PROCESS"));
}

TEST_F(FrameTest, TheBreakKeyIsAFlagWhileAHandlerIsInstalled) {
  mode_set(mb::pipe_mode);
  kbd_deliver_key(3);
  // The key 3 is Ctrl-C. It sets the flag and leaves the queue empty.
  EXPECT_EQ(break_pending.load(), break_request_key);
  EXPECT_EQ(keys_left(), 0);
  EXPECT_FALSE(input_wanted());  // the script waits until a reader took the Break
  break_pending = break_request_none;
  // The same key without a handler: the flag stays untouched and the key waits in the queue as
  // ordinary input.
  set_break_handler(nullptr);
  kbd_deliver_key(3);
  EXPECT_EQ(break_pending.load(), break_request_none);
  EXPECT_EQ(keys_left(), 1);
}

// With main_loop_running false there is no loop to unwind, so KbdIn itself ends the process. Exit
// code 5 would mean that it had returned.
TEST_F(FrameTest, BreakAnsweredYesOutsideTheMainLoopEndsWithCode1) {
  EXPECT_EXIT(
      {
        main_loop_running = false;
        push_box_answer(1);
        break_pending = break_request_key;
        KbdIn();
        std::exit(5);
      },
      ::testing::ExitedWithCode(1), "");
}

// After a confirmed Break KbdIn answers Escape at once, so a loop that ignores Escape would spin
// for ever. The reader ends the program with code 0 somewhere within these 1000 calls; code 5
// would mean that it never did.
TEST_F(FrameTest, AReaderThatGoesOnAfterAConfirmedBreakEndsTheProgram) {
  EXPECT_EXIT(
      {
        main_loop_running = true;
        push_box_answer(1);
        break_pending = break_request_key;
        for (int i = 0; i < 1000; ++i) KbdIn();  // a loop that ignores Escape
        std::exit(5);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- main loop, list turn and save offer

TEST_F(FrameTest, MainLoopGoesFromTheListToTheTreeAndEndsOnQuit) {
  mode = pc_mode;
  previous_window_type = mf_mode;
  current_path.set("C:\\WORK");
  cur_dir = 1;  // the tree cursor on C:\WORK, where the tree turn leaves the current path
  // The first result ends the list turn and leads to the tree, the second ends the tree turn and
  // with it the main loop, hence two key programs.
  script_results({LOOP_TOGGLE_VIEW, LOOP_QUIT});
  EXPECT_EQ(vx_main_processing_proc(), LOOP_QUIT);
  EXPECT_EQ(key_programs_run(), 2);
  EXPECT_FALSE(main_loop_running.load());
  EXPECT_EQ(list_round_counter.load(), 0);
  EXPECT_EQ(return_directory.get(), "C:\\WORK");
  Queue* directories = history_queue('D');
  ASSERT_NE(directories, nullptr);
  // These ASSERTs stop the test before a null queue or entry would be read below.
  ASSERT_NE(q_last(*directories), nullptr);
  EXPECT_STREQ(q_last(*directories), "C:\\WORK");
  EXPECT_EQ(copies_default.get(), "1");
  EXPECT_EQ(date_time_default.get(), "");
}

TEST_F(FrameTest, ListTurnReadsTheListAgainAfterCloseRefresh) {
  mode = pc_mode;
  trailer_line_count = 3;
  window1_border_color = 1;
  // The first result makes vx_display read the list and run the window loop once more; the second
  // ends it.
  script_results({LOOP_CLOSE_REFRESH, LOOP_CLOSE});
  EXPECT_EQ(vx_display(), LOOP_CLOSE);
  EXPECT_EQ(key_programs_run(), 2);
  EXPECT_EQ(list_round_counter.load(), 0);
  // With 25 screen rows and 3 trailer lines the bottom is row 21. Data starts at row 3, and 19
  // rows from there reach row 21.
  EXPECT_EQ(record_.bottom, 25 - 3 - 1);
  EXPECT_EQ(record_.first_data_row, 3);
  EXPECT_EQ(record_.rows_shown, 19);
  EXPECT_EQ(record_.colors.border, 1);  // the first round takes colour set 1
  EXPECT_TRUE(record_.has(win_list_items));
  EXPECT_FALSE(record_.has(win_find_by_text));
  EXPECT_EQ(display_mode.load(), pc_mode);
  EXPECT_FALSE(mode_on(mb::main_view_hidden));
  trailer_line_count = 0;
}

TEST_F(FrameTest, ListTurnTakesTheDisplayTypeFromHostMode) {
  // A host list file is there, so the turn lists it without a transfer.
  lst_file_name.set("C:\\FOLDRIX.LST");
  // The offsets count from 0: the name fills 7 to 13, the type 16 to 19, the mode 25 and 26. Each
  // replacement is as long as what it replaces, so the record stays 80 characters wide.
  std::string line(80, ' ');
  line.replace(7, 7, "PROFILE");
  line.replace(16, 4, "EXEC");
  line.replace(25, 2, "A1");
  test_files::spit(drives_.c / "FOLDRIX.LST", line + "\n");
  const std::string filespec = host_filespec;
  host_filespec = "* * *";
  host_refresh_pending = 0;
  // The entry mode is the tree, so the mf_mode expected below can come just from the host_mode
  // bit.
  mode = tree_mode;
  mode_set(mb::host_mode);
  script_results({LOOP_QUIT});
  vx_display();
  EXPECT_EQ(display_mode.load(), mf_mode);
  EXPECT_EQ(previous_window_type.load(), mf_mode);
  ASSERT_EQ(file_list.size(), 1u);
  EXPECT_EQ(file_list[0].fn, "PROFILE");
  EXPECT_FALSE(std::filesystem::exists(drives_.c / "#HOST.CMD"));  // nothing was transferred
  clear_memory();
  host_filespec = filespec;
  host_refresh_pending = 0;
}

TEST_F(FrameTest, ListCountsAreReset) {
  record_.item_count = 9;
  record_.marked_count = 3;
  // Both byte totals lie above 4294967295, the largest value of 32 bits.
  record_.marked_bytes = 5e9;
  record_.total_bytes = 7e9;
  reset_list_window_counts();
  EXPECT_EQ(record_.item_count, 0);
  EXPECT_EQ(record_.marked_count, 0);
  EXPECT_EQ(record_.marked_bytes, 0);
  EXPECT_EQ(record_.total_bytes, 0);
}

TEST_F(FrameTest, SaveOfferAfterAChangedProfile) {
  mode = tree_mode;
  mode_set(mb::profile_changed);
  mode_set(mb::starting_up);
  rows_switch_given = 1;
  // Answers are used in order: this 1 is the Yes to the save question, the Enters after it close
  // the boxes of the store.
  push_box_answer(1);
  // The store finds no text profile here and says so in boxes that wait.
  for (int i = 0; i < 4; ++i) push_box_answer(13);
  script_results({LOOP_QUIT});
  tree_processing();
  EXPECT_TRUE(shown("ask: Do you want to save changes"));
  EXPECT_TRUE(mode_on(mb::saving_profile_at_exit));
  EXPECT_TRUE(mode_on(mb::closing_down));
  EXPECT_FALSE(mode_on(mb::starting_up));
  EXPECT_EQ(rows_switch_given.load(), 0);
}

TEST_F(FrameTest, BreakConfirmedInTheMainLoopSkipsTheSaveOffer) {
  mode = tree_mode;
  mode_set(mb::profile_changed);
  // The one answer belongs to the Break question. The profile counts as changed, as in the test
  // before, but no save question may follow.
  push_box_answer(1);
  break_pending = break_request_key;
  script_results({LOOP_CONTINUE});
  tree_processing();
  EXPECT_TRUE(shown(break_question));
  EXPECT_FALSE(shown("ask: Do you want to save changes"));
  EXPECT_EQ(key_programs_run(), 0);
  EXPECT_TRUE(mode_on(mb::break_requested));
}

// The close-down writes the parameter file except after a Break.
int close_and_report(bool after_break, const std::string& prm) {
  prm_file_name.set(prm);
  ::unlink(prm.c_str());
  if (after_break) mode_set(mb::break_requested);
  vx_main_close();
  struct stat st {};
  // The result becomes the exit code of the child process, the one thing the parent test can see
  // of it: 7 for a file written, 0 for none.
  return ::stat(prm.c_str(), &st) == 0 ? 7 : 0;
}

TEST_F(FrameTest, CloseDownWritesTheParameterFileUnlessBreakWasConfirmed) {
  // The process number in the name keeps test processes that run at the same time from sharing a
  // file.
  const std::string prm = ::testing::TempDir() + "foldrix-frame-" + std::to_string(::getpid()) + ".prm";
  EXPECT_EXIT(std::exit(close_and_report(true, prm)), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::exit(close_and_report(false, prm)), ::testing::ExitedWithCode(7), "");
  ::unlink(prm.c_str());
}

// ---- the built-in lines

TEST_F(FrameTest, BuiltInLinesAreEightyColumns) {
  for (const char* t : builtin_trailer_lines) EXPECT_EQ(std::string(t).size(), 80u) << t;
  for (const std::string& p : builtin_pulldown_lines) EXPECT_EQ(p.size(), 80u);
  EXPECT_EQ(builtin_trailer_lines[1],
            std::string("SPACE=mark  alt-C/D/R/M=copy/delete/rename/move Marked Files    F1=help   F3=end"));
}

TEST_F(FrameTest, PulldownWordsAreFramedInTheirColumns) {
  // First and last column of each framed word, both included: the word and one edge character on
  // either side. DIRECTORY has 9 letters and takes 11 columns, 17 to 27.
  const int spans[8][2] = {{0, 5}, {8, 13}, {17, 27}, {31, 37}, {41, 48}, {52, 59}, {63, 71}, {74, 79}};
  const char* words[8] = {"FILE", "DISK", "DIRECTORY", "FILES", "WINDOW", "OPTION", "COMMAND", "HELP"};
  const char* keys[8] = {"A_L", "C_D", "A_I", "A_F", "C_W", "C_O", "?", "F1"};
  const std::string& framed = builtin_pulldown_lines[3];
  const std::string& hot = builtin_pulldown_lines[1];
  for (int i = 0; i < 8; ++i) {
    const int first = spans[i][0];
    const int last = spans[i][1];
    EXPECT_EQ(framed.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1)),
              "\xDD" + std::string(words[i]) + "\xDE");
    EXPECT_EQ(hot[static_cast<size_t>(first)], '\xDD');
    EXPECT_EQ(hot[static_cast<size_t>(last)], '\xDE');
    EXPECT_NE(hot.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1)).find(keys[i]),
              std::string::npos);
    // The word of the plain bar stands over the framed word.
    EXPECT_EQ(builtin_pulldown_lines[0].substr(static_cast<size_t>(first + 1), std::string(words[i]).size()),
              words[i]);
  }
  // Columns between the boxes have to be blank in these three lines. Column 6, for example, lies
  // between FILE, which ends at 5, and DISK, which starts at 8.
  for (int column = 0; column < 80; ++column) {
    bool inside = false;
    for (const auto& s : spans) inside = inside || (column >= s[0] && column <= s[1]);
    EXPECT_EQ(builtin_pulldown_lines[2][static_cast<size_t>(column)], inside ? '\xDC' : ' ') << column;
    EXPECT_EQ(builtin_pulldown_lines[4][static_cast<size_t>(column)], inside ? '\xDF' : ' ') << column;
    if (!inside) {
      EXPECT_EQ(framed[static_cast<size_t>(column)], ' ') << column;
    }
  }
}

}  // namespace
