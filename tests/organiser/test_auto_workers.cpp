// The automatic execute and backup runs on temporary drives, in virtual
// time: the date stems, the command file's lines, the merged backup lists,
// the progress text, the busy refusals and the timer beep thread.
#include "organiser/auto_workers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>

#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/timer_threads.h"
#include "platform/clock.h"
#include "state/list_state.h"
#include "state/popup_items.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "tests/core/test_message_boxes_helpers.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"
#include "tests/support/stand_ins.h"

namespace {

using test_files::slurp;
using test_files::local_time_of;
using test_files::spit;

// Runs the automatic execute and backup procedures, both called directly and started in the
// background, and checks the files, lists and messages they leave. The fixture maps the drives to
// scratch directories and sets the names and flags the runs read. A pinned clock keeps the date
// stems constant. Results come back through globals: the history queues 'O' and 'N', the busy flag
// and the recorded messages. A background run that was started must be joined before its results
// are read.
bool has_message(const std::string& text) {
  for (const std::string& m : shown_messages())
    if (m.find(text) != std::string::npos) return true;
  return false;
}

// Frees the queue before adding, so the list holds just the given names whatever an earlier test
// left; an empty list of names is the way to clear it.
void set_list(char key, std::initializer_list<std::string> names) {
  Queue* q = history_queue(key);
  q_free(*q);
  for (const std::string& n : names) add_q_unique(*q, 20000, n);
}

// Follows the next links from the head, so the names come out in queue order; a null queue gives
// an empty result. The walk takes no lock, so join a background run first.
std::vector<std::string> list_of(char key) {
  std::vector<std::string> out;
  Queue* q = history_queue(key);
  for (QueueNode* n = *q ? (*q)->head : nullptr; n; n = n->next) out.push_back(q_text(n));
  return out;
}

class AutoWorkers : public box_test::BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    drives.use();
    std::filesystem::create_directories(drives.c / "TMP");
    temp_disk.set("C:\\TMP");
    chime_flag = 0;
    thread_sleep = 15;
    background_tree_make_flag = 0;
    // With this flag set, a name copied successfully leaves the 'O' list; the tests that need the
    // other behaviour switch it off themselves.
    auto_backup_clear_flag = 1;
    auto_backup_busy_flag = 0;
    mini_help_str.set(" F1=Help ");
    auto_execute_file_name.set("C:\\#AUTO.DAT");
    auto_execute_file_name_out.set("C:\\#AUTO.ERR");
    // The token is expanded when the backup runs: in January 1991 &MONTH becomes 191, so the
    // copies land below D:\BK\191.
    backup_destination.set("D:\\BK\\&MONTH");
    set_list('O', {});
    set_list('N', {});
    at(1991, 1, 5, 14, 7);
  }
  void TearDown() override {
    // The join comes first because a worker still running could use the lists and the clock that
    // the next lines change.
    join_auto_workers();
    set_list('O', {});
    set_list('N', {});
    // The platform holds a bare pointer to the dated clock, so the base fixture's clock must be
    // back in place before dated_ is destroyed with the fixture.
    platform::set_clock(&clock);
    BoxTest::TearDown();
  }
  // Replaces the virtual clock by one that starts at this local time. The assignment destroys the
  // previous clock before the new one is installed, so call it only while no worker is running.
  void at(int year, int month, int day, int hour, int minute, int second = 0) {
    dated_ = std::make_unique<platform::VirtualClock>(local_time_of(year, month, day, hour, minute, second));
    platform::set_clock(dated_.get());
  }
  // Reads the log by its host path; to the program the same file is C:\TMP\FOLDRIX.ERR, in the
  // directory set as temp_disk.
  std::string error_log() const { return slurp(drives.c / "TMP" / "FOLDRIX.ERR"); }

  TempDrives drives;
  std::unique_ptr<platform::VirtualClock> dated_;
};

// For 5 January 1991, 14:07, kind 2 gives 1E140791: month 1, day 5 as the letter E, then 1407 and
// the year 91. Years count from 1900, so 2001 ends the stem with 101 and 2026 with 126. Kind 3
// adds the seconds, and kind 4 writes the hour as a letter from A for 0, which makes 14 an O.
TEST_F(AutoWorkers, TheDateStemsOfEachKind) {
  struct Case {
    int year, month, day, hour, minute, second, kind;
    const char* stem;
  } cases[] = {
      {1991, 1, 5, 14, 7, 0, 0, "191"},         {1991, 1, 5, 14, 7, 0, 1, "10591"},
      {1991, 1, 5, 14, 7, 0, 2, "1E140791"},    {1991, 1, 5, 14, 7, 9, 3, "1E140791.09"},
      {1991, 1, 5, 14, 7, 0, 4, "JAN0591.O07"}, {2001, 12, 28, 9, 30, 0, 2, "C20930101"},
      {2026, 10, 31, 0, 0, 0, 4, "OCT31126.A00"},
  };
  for (const Case& c : cases) {
    at(c.year, c.month, c.day, c.hour, c.minute, c.second);
    std::string stem = "unchanged";
    get_file_name(stem, c.kind);
    EXPECT_EQ(stem, c.stem) << c.kind;
  }
  // A kind above 4 has no stem and must leave the caller's string alone; the preset text shows
  // that it was not even emptied.
  std::string stem = "unchanged";
  get_file_name(stem, 5);
  EXPECT_EQ(stem, "unchanged");
  at(1991, 1, 5, 14, 7);
  // Two &DAY tokens side by side expand with nothing between them, to 10591 twice. &FULLTIME takes
  // the kind 4 stem, while &TIME takes kind 2.
  EXPECT_EQ(replace_date_tokens("x&DAY&DAY\\&MONTH.&TIME &FULLTIME"), "x1059110591\\191.1E140791 JAN0591.O07");
}

TEST_F(AutoWorkers, TheExecuteRunSkipsRemarksAndCollectsTheOutput) {
  // The second line must not run although REM is only the start of a longer word in its middle.
  // The file also holds blank lines, a 200-character argument, a line ending in CR LF and a last
  // line without a newline.
  spit(drives.c / "#AUTO.DAT",
       "REM the first line\n"
       "echo REMOTE > never.txt\n"
       "\n"
       "echo one &DAY\n"
       "   \n"
       "printf '%s\\n' \"" + std::string(200, 'y') + "\"\r\n"
       "cat /nonexistent-foldrix-file\n"
       "echo last");
  ::chmod((drives.c / "#AUTO.DAT").c_str(), 0644);
  EXPECT_EQ(process_auto_execute_proc(73, no_statement, 0, 0), LOOP_CONTINUE);
  // The failing cat adds nothing here and does not stop the lines after it. The carriage return is
  // gone too, or it would follow the 200 letters.
  EXPECT_EQ(slurp(drives.c / "#AUTO.ERR"), "one 10591\n" + std::string(200, 'y') + "\nlast\n");
  EXPECT_FALSE(std::filesystem::exists(drives.c / "never.txt"));
  EXPECT_EQ(auto_execute_running.load(), 0);

  // No output file: the output goes nowhere.
  auto_execute_file_name_out.set("");
  // The first run's output has to go, or the check below would find the old file.
  std::filesystem::remove(drives.c / "#AUTO.ERR");
  process_auto_execute_proc(73, no_statement, 0, 0);
  EXPECT_FALSE(std::filesystem::exists(drives.c / "#AUTO.ERR"));

  // A missing command file: nothing runs, nothing is logged.
  std::filesystem::remove(drives.c / "#AUTO.DAT");
  process_auto_execute_proc(73, no_statement, 0, 0);
  EXPECT_FALSE(std::filesystem::exists(drives.c / "TMP" / "FOLDRIX.ERR"));
}

TEST_F(AutoWorkers, AnOutputNameIsOneWordForTheShell) {
  spit(drives.c / "#AUTO.DAT", "echo safe\n");
  ::chmod((drives.c / "#AUTO.DAT").c_str(), 0600);
  // Unquoted, this name would be split at its blanks and semicolon, and the touch inside $( )
  // would run. The output must land in a file with literally this name.
  auto_execute_file_name_out.set("C:\\OUT $(touch pwned); x.TXT");
  process_auto_execute_proc(73, no_statement, 0, 0);
  EXPECT_EQ(slurp(drives.c / "OUT $(touch pwned); x.TXT"), "safe\n");
  EXPECT_FALSE(std::filesystem::exists(drives.c / "pwned"));
}

// The owner and the permissions are checked before any line runs. Mode 0666 lets others write, so
// the run ends with a log line and ran.txt is not created.
TEST_F(AutoWorkers, ACommandFileOthersMayWriteIsNotRun) {
  spit(drives.c / "real.dat", "touch ran.txt\n");
  ::chmod((drives.c / "real.dat").c_str(), 0666);
  auto_execute_file_name.set("C:\\real.dat");
  process_auto_execute_proc(73, no_statement, 0, 0);
  EXPECT_FALSE(std::filesystem::exists(drives.c / "ran.txt"));
  EXPECT_EQ(error_log(), "Auto execute file C:\\real.dat is not your own or is writable by others: not run!\n");

  // Through a link neither.
  ::chmod((drives.c / "real.dat").c_str(), 0644);
  // The target now has mode 0644, which would be accepted under its own name, so the link alone is
  // the reason for the refusal.
  std::filesystem::create_symlink(drives.c / "real.dat", drives.c / "#AUTO.DAT");
  auto_execute_file_name.set("C:\\#AUTO.DAT");
  process_auto_execute_proc(73, no_statement, 0, 0);
  EXPECT_FALSE(std::filesystem::exists(drives.c / "ran.txt"));
  // The log is appended to and still holds the first refusal, hence a search instead of a
  // comparison of the whole text.
  EXPECT_NE(error_log().find("Auto execute file C:\\#AUTO.DAT is not your own"), std::string::npos);
}

TEST_F(AutoWorkers, TheBackupCopiesBothListsOnceIntoTheDatedTree) {
  std::filesystem::create_directories(drives.c / "WORK" / "SUB");
  spit(drives.c / "WORK" / "A.TXT", "alpha");
  spit(drives.c / "B.TXT", "bravo");
  spit(drives.c / "WORK" / "SUB" / "C.TXT", "charlie");
  // The two lists hold five entries for four different files: A.TXT is on both, and GONE.TXT does
  // not exist.
  set_list('O', {"C:\\WORK\\A.TXT", "C:\\B.TXT", "C:\\WORK\\GONE.TXT"});
  set_list('N', {"C:\\WORK\\A.TXT", "C:\\WORK\\SUB\\C.TXT"});
  auto_backup_busy_flag = 1;  // as the background thread runs it
  EXPECT_EQ(process_auto_backup_proc(75, no_statement, 0, 0), LOOP_CONTINUE);
  EXPECT_EQ(slurp(drives.d / "BK" / "191" / "WORK" / "A.TXT"), "alpha");
  EXPECT_EQ(slurp(drives.d / "BK" / "191" / "B.TXT"), "bravo");
  EXPECT_EQ(slurp(drives.d / "BK" / "191" / "WORK" / "SUB" / "C.TXT"), "charlie");
  // The source stays; only the failed name is left on the dynamic list.
  EXPECT_EQ(slurp(drives.c / "B.TXT"), "bravo");
  EXPECT_EQ(list_of('O'), std::vector<std::string>{"C:\\WORK\\GONE.TXT"});
  EXPECT_EQ(list_of('N'), (std::vector<std::string>{"C:\\WORK\\A.TXT", "C:\\WORK\\SUB\\C.TXT"}));
  EXPECT_NE(error_log().find("C:\\WORK\\GONE.TXT"), std::string::npos);
  // The progress reaches 100% although one of the names failed, so it does not measure successful
  // copies.
  EXPECT_EQ(backup_progress_text(), "    BACKING UP:100%        ");
  // While a backup runs this string carries the progress; afterwards the help text set in SetUp is
  // back.
  EXPECT_EQ(mini_string.get(), " F1=Help ");
  EXPECT_EQ(auto_backup_running.load(), 0);
  auto_backup_busy_flag = 0;

  // Without the clear flag the dynamic list keeps every name.
  auto_backup_clear_flag = 0;
  set_list('O', {"C:\\B.TXT"});
  process_auto_backup_proc(75, no_statement, 0, 0);
  EXPECT_EQ(list_of('O'), std::vector<std::string>{"C:\\B.TXT"});
}

// The percentage is cut, not rounded: 2 of 3 gives 66. It fills three columns, so 5 gets two
// leading blanks and 100 none, and the text around it does not shift.
TEST_F(AutoWorkers, TheProgressTextRightAlignsItsPercentage) {
  const std::string start = "    BACKING UP:  0%        ";
  struct Case {
    uint32_t copied, count;
    const char* text;
  } cases[] = {{1, 3, "    BACKING UP: 33%        "}, {2, 3, "    BACKING UP: 66%        "},
               {3, 3, "    BACKING UP:100%        "}, {1, 20, "    BACKING UP:  5%        "},
               {0, 7, "    BACKING UP:  0%        "}};
  for (const Case& c : cases) EXPECT_EQ(backup_progress_step(start, c.copied, c.count), c.text);
}

TEST_F(AutoWorkers, ABackupOntoAFullFloppyAsksAndEscapeStopsIt) {
  spit(drives.c / "A.TXT", "alpha");
  set_list('O', {"C:\\A.TXT"});
  backup_destination.set("A:\\BK");
  clock_thread_run = 1;  // the question is shown only while the clock runs
  // The answers are used in order: 'x' makes the backup try again and ask a second time, and 27,
  // the Escape key, ends it. That is why two questions are counted below.
  push_box_answer('x');
  push_box_answer(27);
  process_auto_backup_proc(75, no_statement, 0, 0);
  clock_thread_run = 0;
  int asked = 0;
  for (const std::string& m : shown_messages()) asked += m.find("Floppy Disk is FULL.  Please insert another FLOPPY!") != std::string::npos;
  EXPECT_EQ(asked, 2);
  // Nothing was copied, so the name stays on the list even though the clear flag is on.
  EXPECT_EQ(list_of('O'), std::vector<std::string>{"C:\\A.TXT"});
  EXPECT_FALSE(std::filesystem::exists(drives.base / "missing"));
}

TEST_F(AutoWorkers, TheBackgroundRunsRefuseEachOther) {
  // Stands for a run in progress. Both starters look at this flag, show their own refusal and
  // start no thread, so no join is needed before the messages are read.
  auto_backup_busy_flag = 1;
  tree_auto_backup_thread();
  tree_auto_execute_thread();
  EXPECT_TRUE(has_message("**  Unable to run Backup procedure because BACKUP already in Progress!"));
  EXPECT_TRUE(has_message("**  Unable to run Auto execute procedure because BACKUP already in Progress!"));
  auto_backup_busy_flag = 0;

  // An empty backup in the background says so on the statistics panel.
  tree_auto_backup_thread();
  join_auto_workers();
  EXPECT_EQ(backup_progress_text(), "BACKUP QUEUE IS EMPTY!     ");
  // The flag is lowered again when the background run ends; if it stayed up, the execute run
  // started below would be refused.
  EXPECT_EQ(auto_backup_busy_flag.load(), 0);
  EXPECT_EQ(mini_string.get(), " F1=Help ");

  // A background execute run.
  spit(drives.c / "#AUTO.DAT", "echo background\n");
  ::chmod((drives.c / "#AUTO.DAT").c_str(), 0644);
  tree_auto_execute_thread();
  join_auto_workers();
  EXPECT_EQ(slurp(drives.c / "#AUTO.ERR"), "background\n");
  EXPECT_EQ(auto_backup_busy_flag.load(), 0);
}

TEST_F(AutoWorkers, TheClearFlagClearsTheShownListsBackupMarks) {
  // Both lists are empty here, so the marks are cleared by the run itself and not name by name as
  // files are copied.
  file_list.assign(2, FileListEntry{});
  file_list[0].backup = 'D';
  file_list[1].backup = 'P';
  auto_backup_clear_flag = 1;
  tree_auto_backup_thread();
  join_auto_workers();
  EXPECT_EQ(file_list[0].backup, 0);
  EXPECT_EQ(file_list[1].backup, 0);

  // In a todo popup its rows' marks are cleared; the list beneath keeps its own.
  file_list[0].backup = 'D';
  std::vector<PopupItem> rows(2);
  rows[0].backup = 1;
  rows[1].backup = 1;
  // This global points at a local vector, so it must be null again before the test returns and the
  // rows are destroyed.
  popup_items = &rows;
  current_popup_code = 194;
  mode = 6;
  tree_auto_backup_thread();
  join_auto_workers();
  EXPECT_EQ(rows[0].backup, 0);
  EXPECT_EQ(rows[1].backup, 0);
  EXPECT_EQ(file_list[0].backup, 'D');
  popup_items = nullptr;
  current_popup_code = 0;
  mode = 3;
  file_list.clear();
}

TEST_F(AutoWorkers, TheTimerThreadAsksOfEachBeepingTimer) {
  timer_table[1].state = TIMER_BEEPING;
  timer_table[3].state = TIMER_BEEPING;
  {
    // The message texts are guarded by this mutex, while the state is an atomic and is set without
    // it.
    std::lock_guard<std::mutex> lock(timer_table_mutex);
    timer_table[1].beep_message = "ONE is BEEPING!";
    timer_table[3].beep_message = "THREE is BEEPING!";
  }
  // The timers are asked about in table order, so 27 answers timer 1 and stops it, and 'x' answers
  // timer 3, which goes on running.
  push_box_answer(27);
  push_box_answer('x');
  tree_timer_thread();
  join_auto_workers();
  EXPECT_EQ(timer_table[1].state.load(), TIMER_STOP);
  EXPECT_EQ(timer_table[3].state.load(), TIMER_RUNNING);
  EXPECT_TRUE(has_message("ONE is BEEPING!"));
  // The table is global; without this, timer 3 would still be running for the next test.
  for (OrganiserTimer& t : timer_table) t.state = TIMER_IDLE;
}

}  // namespace
