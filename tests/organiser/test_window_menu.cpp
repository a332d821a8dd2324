// The window menu's rows and the task list behind the task popup: the
// title test, switching and killing on a fixture switch list (with real
// processes to kill), the host-session maintenance start and stop with a
// stand-in TORVANE on PATH, the cursor speed steps, the documentation and
// tree listing rows, the system level report, and the dispatch of the
// list, command and tree rows.
#include "organiser/window_menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/launch.h"
#include "core/prompts.h"
#include "core/queue.h"
#include "core/probe.h"
#include "include/loop_results.h"
#include "platform/ports.h"
#include "platform/process.h"
#include "platform/sessions.h"
#include "state/settings_store.h"
#include "tests/core/test_message_boxes_helpers.h"
#include "tests/platform/fake_programs.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"
#include "tests/support/stand_ins.h"
#include "tests/support/wait.h"

namespace {

namespace fs = std::filesystem;
using platform::SwitchEntry;

// A process to kill: a long sleep started detached, ended at the end.
class Sleeper {
 public:
  // The callback adds an empty string to the log, and the id of the started process comes back
  // through pid_.
  explicit Sleeper(const fs::path& log) {
    platform::start_detached_logged({"sleep", "1000"}, log.string(), [](int) { return std::string(); }, pid_);
  }
  // A start that failed leaves pid_ at 0, and the test may already have killed the process, so
  // both are checked before anything is ended.
  ~Sleeper() {
    if (pid_ > 1 && platform::process_running(pid_)) platform::end_process(pid_);
  }
  int pid() const { return pid_; }

 private:
  int pid_ = 0;
};

// Polls, since a process that has been told to end may still be listed for a moment.
bool gone(int pid) {
  return eventually([pid] { return !platform::process_running(pid); });
}

// Fixture for calling menu rows without real popups or a real viewer. SetUp puts recorders into
// the global hooks and points the file names at temporary drives; TearDown puts the saved hooks
// back before the base class cleans up, so later tests don't inherit them.
class Menu : public box_test::BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    drives_.use();
    saved_display_list_ = window_menu_display_list;
    // Each popup is recorded under its code and answers LOOP_CONTINUE, unless the test has queued
    // another answer with stand_ins::answer_next.
    window_menu_display_list = [](int code, StatementRef, int, int) {
      return stand_in("case_display_list " + std::to_string(code), LOOP_CONTINUE);
    };
    menu_cursor_speed = -1;
    temp_disk.set("C:\\TMP");
    fs::create_directories(drives_.c / "TMP");
    torvane_file_name.set("C:\\TORVANE.$$$");
    // Protocol 1 gives the mode word "cm" that the start test waits for.
    commun_protocol = 1;
    // The list is static because the hook is a plain function pointer and its lambda can't capture
    // the fixture. It therefore outlives each test and has to be emptied here.
    viewed.clear();
    foldrix_viewer_hook = [](const std::string& name) {
      viewed.push_back(name);
      return 0;
    };
  }
  void TearDown() override {
    window_menu_display_list = saved_display_list_;
    // Drops the fixture list together with its switch callback, which may refer to locals of the
    // finished test.
    platform::set_switch_list_fixture(std::nullopt);
    foldrix_viewer_hook = saved_viewer;
    BoxTest::TearDown();
  }
  int (*saved_display_list_)(int, StatementRef, int, int) = nullptr;
  // Runs one menu row: the row number travels in the global file_no, not as an argument, and the
  // call must leave it unchanged.
  int row(int n, int w = tree_mode) {
    file_no = static_cast<int16_t>(n);
    const int result = process_window_proc(w, 48);
    EXPECT_EQ(file_no.load(), n);
    return result;
  }
  // True when the text is part of a message recorded since the last clear, so tests clear first
  // when an earlier step could have shown the same words.
  static bool shown(const std::string& text) {
    for (const std::string& m : shown_messages())
      if (m.find(text) != std::string::npos) return true;
    return false;
  }

  TempDrives drives_;
  static inline std::vector<std::string> viewed;
  // Initialised when the fixture is constructed, before SetUp replaces the hook, so it holds the
  // original.
  int (*saved_viewer)(const std::string&) = foldrix_viewer_hook;
};

TEST(TaskTitles, MatchIgnoresCaseAndTakesNoTextAsEveryTitle) {
  // The text may stand anywhere in the title, as "Editor" in "an EDITOR here". A text longer than
  // the title, "foldrixx" against "FOLDRIX", can't match.
  struct Case {
    const char* title;
    const char* text;
    bool found;
  } cases[] = {{"FOLDRIX Main", "", true},      {"", "", true},           {"FOLDRIX Main", "foldrix", true},
               {"an EDITOR here", "Editor", true}, {"FOLDRIX", "foldrixx", false}, {"Shell", "main", false}};
  for (const Case& c : cases) EXPECT_EQ(match(c.title, c.text) != 0, c.found) << c.title << " / " << c.text;
}

TEST_F(Menu, TaskListGivesTheEntriesWithTheirWholeIdsAndAnEmptyListIsAnError) {
  // 70000 is above 65535: cut to 16 bits it would come back as 4464, so this entry shows that the
  // id is kept whole.
  platform::set_switch_list_fixture(
      std::vector<SwitchEntry>{{"editor", 70000, 4242}, {"shell (pts/3)", 12, 99}});
  std::vector<TaskEntry> tasks;
  ASSERT_EQ(task_list(tasks), 2);
  EXPECT_EQ(tasks[0].title, "editor");
  EXPECT_EQ(tasks[0].session_id, 70000);
  EXPECT_EQ(tasks[0].process_id, 4242);
  EXPECT_EQ(tasks[1].title, "shell (pts/3)");

  platform::set_switch_list_fixture(std::vector<SwitchEntry>{});
  // The vector still holds the two earlier tasks here, so the call must empty it as well as return
  // -1. Switching and killing turn that error into their own failure result, 1.
  EXPECT_EQ(task_list(tasks), -1);
  EXPECT_TRUE(tasks.empty());
  EXPECT_EQ(switch_session("editor"), 1);
  EXPECT_EQ(kill_session(70000, "editor"), 1);
  // The error goes to the trace, never onto the screen.
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(Menu, SwitchingTakesTheFirstMatchingTask) {
  // The callback notes which session was switched to, and its result decides whether
  // switch_session reports success.
  std::vector<int32_t> switched;
  platform::set_switch_list_fixture(
      std::vector<SwitchEntry>{{"Shell one", 1, 10}, {"EDIT notes", 2, 20}, {"edit letters", 3, 30}},
      [&switched](const SwitchEntry& e) {
        switched.push_back(e.session_id);
        return true;
      });
  // "edit" fits both session 2 and session 3; the earlier entry wins. The search without a match
  // must not reach the callback, so only the 2 is recorded.
  EXPECT_EQ(switch_session("edit"), 0);
  EXPECT_EQ(switch_session("nothing like it"), 1);
  EXPECT_EQ(switched, std::vector<int32_t>{2});
  // Here the title matches but the switch itself is refused, which also has to come back as 1.
  platform::set_switch_list_fixture(std::vector<SwitchEntry>{{"Shell one", 1, 10}},
                                    [](const SwitchEntry&) { return false; });
  EXPECT_EQ(switch_session("shell"), 1);
}

TEST_F(Menu, KillEndsOnlyTheChosenTasksProcess) {
  Sleeper a(drives_.base / "a.log"), b(drives_.base / "b.log");
  // Without two real processes the checks below would prove nothing, so the test stops here if a
  // start failed.
  ASSERT_GT(a.pid(), 1);
  ASSERT_GT(b.pid(), 1);
  // Both session ids end in the same low byte; only the whole id chooses.
  platform::set_switch_list_fixture(std::vector<SwitchEntry>{{"sleep one", 0x0105, a.pid()},
                                                             {"sleep two", 0x0205, b.pid()}});
  // The text "sleep" fits both titles, which leaves the session id as the only thing that tells
  // the two apart.
  EXPECT_EQ(kill_session(0x0205, "sleep"), 0);
  EXPECT_TRUE(gone(b.pid()));
  EXPECT_TRUE(platform::process_running(a.pid()));
  // The title must match too.
  EXPECT_EQ(kill_session(0x0105, "editor"), 1);
  EXPECT_TRUE(platform::process_running(a.pid()));
}

TEST_F(Menu, KillRefusesFoldrixItsAncestorsAndReportsAFailedKill) {
  // The first three entries carry the ids of live processes: this test, its parent and process 1.
  // The last, 4195303, lies above the highest process id Linux can give out, so that kill has
  // nothing to hit.
  platform::set_switch_list_fixture(std::vector<SwitchEntry>{{"FOLDRIX", 1, static_cast<int32_t>(::getpid())},
                                                             {"its shell", 2, static_cast<int32_t>(::getppid())},
                                                             {"init", 3, 1},
                                                             {"long gone", 4, 4194303 + 1000}});
  // Each text matches its entry's title, the empty one included, so the refusals come from the
  // process id and not from a failed title match.
  EXPECT_EQ(kill_session(1, "FOLDRIX"), 1);
  EXPECT_EQ(kill_session(2, ""), 1);
  EXPECT_EQ(kill_session(3, "init"), 1);
  EXPECT_EQ(kill_session(4, "gone"), 1);
}

TEST_F(Menu, TorvaneProcessIdIsReadFromItsFile) {
  const fs::path file = drives_.c / "TORVANE.$$$";
  std::string pid;
  EXPECT_EQ(get_torvane_process_id(pid), -1);
  EXPECT_TRUE(shown("TORVANE has not been INSTALLED!"));
  // At most five digits are taken, so 1234567 becomes "12345", while 812 ends at the full stop. A
  // file without digits still returns 0 with an empty string, so 0 alone doesn't mean that an id
  // was found.
  struct Case {
    const char* contents;
    const char* pid;
  } cases[] = {{"The Process Identification Number is 1234567.\r\n", "12345"},
               {"The Process Identification Number is 812.\r\n", "812"},
               {"no number at all\r\n", ""}};
  for (const Case& c : cases) {
    test_files::spit(file, c.contents);
    EXPECT_EQ(get_torvane_process_id(pid), 0);
    EXPECT_EQ(pid, c.pid) << c.contents;
  }
  // Root can read a file whatever its mode, so the refusal can only be tested as another user.
  if (::geteuid() != 0) {
    ::chmod(file.c_str(), 0);
    clear_shown_messages();
    EXPECT_EQ(get_torvane_process_id(pid), -1);
    EXPECT_TRUE(shown("Can't open torvane file: Authorization Failed!"));
  }
}

// Fixture with a fake program whose error output lands in the same file as the id line. Tests read
// that file to learn both the process id and the words the program was started with.
class Torvane : public Menu {
 protected:
  void SetUp() override {
    Menu::SetUp();
    // It says what it was asked on its standard error, then stays until killed.
    fakes.write("torvane", "#!/bin/sh\necho \"torvane $*\" >&2\nwhile :; do sleep 1; done\n");
  }
  // "Number is " is 10 characters long, so the number begins at at + 10, and atoi stops at the
  // full stop behind it. Text without the phrase gives 0.
  static int pid_in(const std::string& text) {
    const size_t at = text.find("Number is ");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 10);
  }
  FakePrograms fakes;
  fs::path file() const { return drives_.c / "TORVANE.$$$"; }
};

TEST_F(Torvane, StartedThenKilledAndItsFileRemoved) {
  EXPECT_EQ(row(48), LOOP_CONTINUE);
  // The program runs detached, so its line may reach the file after the row has returned.
  ASSERT_TRUE(eventually([this] { return test_files::slurp(file()).find("torvane cm 32") != std::string::npos; }));
  const std::string text = test_files::slurp(file());
  // rfind with position 0 looks only at the start, so the id line must come before the program's
  // own output.
  EXPECT_EQ(text.rfind("The Process Identification Number is ", 0), 0u) << text;
  const int pid = pid_in(text);
  EXPECT_TRUE(platform::process_running(pid));
  struct stat st;
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  // Only the owner may read or write the file, since the kill row later takes a process id from
  // it.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(shown("TORVANE has completed.  Please REMEMBER TO LOGOFF before you leave!"));

  clear_shown_messages();
  EXPECT_EQ(row(49), LOOP_CONTINUE);
  EXPECT_TRUE(shown("TORVANE has been KILLED!"));
  EXPECT_TRUE(gone(pid));
  EXPECT_FALSE(fs::exists(file()));

  clear_shown_messages();
  // The successful kill removed the file, so a second one finds nothing installed.
  EXPECT_EQ(row(49), LOOP_CONTINUE);
  EXPECT_TRUE(shown("TORVANE has not been INSTALLED!"));
}

TEST_F(Torvane, TheModeWordFollowsTheTransferProgram) {
  struct Case {
    int protocol;
    const char* words;
  } cases[] = {{0, "torvane cp 32"}, {2, "torvane cp 32"}, {3, "torvane my 32"}, {5, "torvane cm 32"}};
  // Ending the process directly leaves its file behind, so the next round starts over an existing
  // one. pid_in takes the first id it finds, so each start must replace the old contents.
  for (const Case& c : cases) {
    commun_protocol = static_cast<int16_t>(c.protocol);
    torvane();
    ASSERT_TRUE(eventually([this, &c] { return test_files::slurp(file()).find(c.words) != std::string::npos; }))
        << c.protocol;
    const int pid = pid_in(test_files::slurp(file()));
    EXPECT_EQ(platform::end_process(pid), 0);
    EXPECT_TRUE(gone(pid));
  }
  // The old file has to go first, or the last check couldn't show that an unknown protocol creates
  // none.
  fs::remove(file());
  commun_protocol = 7;
  torvane();
  EXPECT_TRUE(shown("Unknown communication protocol!"));
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(Torvane, KillEndsNothingButTheProgramStarted) {
  // Our own id, an id that runs no TORVANE, no digits: nothing is ended.
  for (const std::string& text : {"The Process Identification Number is " + std::to_string(::getpid()) + ".",
                                  std::string("The Process Identification Number is 1."), std::string("none")}) {
    // The id in the file is not enough to end a process. After a refused kill the file stays,
    // unlike after a successful one.
    test_files::spit(file(), text);
    clear_shown_messages();
    EXPECT_EQ(row(49), LOOP_CONTINUE);
    EXPECT_TRUE(shown("ERROR:  KILL could not uninstall TORVANE!")) << text;
    EXPECT_TRUE(fs::exists(file()));
  }
}

TEST_F(Torvane, TheOutputFileIsNeverReachedThroughALink) {
  const fs::path victim = drives_.base / "victim";
  test_files::spit(victim, "keep me");
  fs::create_symlink(victim, file());
  torvane();
  // The start must fail with a message and leave the link's target untouched, neither truncated
  // nor written to.
  EXPECT_EQ(test_files::slurp(victim), "keep me");
  EXPECT_TRUE(shown("Can't open torvane file: "));
}

TEST_F(Menu, CursorSpeedStepsFromFifteenDownAndRoundAgain) {
  platform::port_clear(platform::keyboard_data_port);
  std::vector<std::string> expected;
  std::vector<uint8_t> rates;
  // Sixteen presses cover the whole round: press 0 sets 15, press 14 sets 1, and press 15 goes
  // back to 15.
  for (int i = 0; i < 16; ++i) {
    clear_shown_messages();
    EXPECT_EQ(row(31), LOOP_CONTINUE);
    const int speed = i < 15 ? 15 - i : 15;
    // For i = 1 this gives "from 15 to 14", and for i = 15 "from 1 to 15". Only the first message
    // has the other wording.
    const std::string text = i == 0 ? "Cursor speed (max=15) changed from ?? to 15"
                                    : "Cursor speed changed from " + std::to_string(i < 15 ? 16 - i : 1) + " to " +
                                          std::to_string(speed) + " (max=15)";
    EXPECT_TRUE(shown(text)) << text;
    EXPECT_EQ(menu_cursor_speed.load(), speed);
    // Each step writes two bytes to the port, 0xF3 and then 15 - speed: speed 15 sends 0 and speed
    // 1 sends 14.
    rates.push_back(0xF3);
    rates.push_back(static_cast<uint8_t>(15 - speed));
  }
  EXPECT_EQ(platform::port_written(platform::keyboard_data_port), rates);
}

TEST_F(Menu, ListRowsOpenTheirPopupsAndAClosedOneKeepsTheMenu) {
  // The position is the row number: row 0 opens popup 192 and row 13 opens popup 245.
  const int codes[] = {192, 191, 194, 200, 193, 198, 199, 196, 195, 189, 201, 197, 190, 245};
  for (int n = 0; n <= 13; ++n) {
    stand_ins::answer_next("case_display_list", LOOP_CLOSE);
    EXPECT_EQ(row(n), LOOP_CONTINUE) << n;
  }
  // Unlike a plain close, a close with refresh passes through the row unchanged.
  stand_ins::answer_next("case_display_list", LOOP_CLOSE_REFRESH);
  EXPECT_EQ(row(0), LOOP_CLOSE_REFRESH);
  // The colours popup's own close ends the menu.
  stand_ins::answer_next("case_display_list", LOOP_CLOSE);
  EXPECT_EQ(row(32), LOOP_CLOSE);
  std::vector<int> expected(std::begin(codes), std::end(codes));
  // The two extra popups are the second call of row 0 and the colours popup, 151, of row 32.
  expected.push_back(192);
  expected.push_back(151);
  EXPECT_EQ(stand_ins::popups_shown(), expected);
}

TEST_F(Menu, CommandRowsRunTheirCommands) {
  static std::vector<int> ran;
  ran.clear();
  // The table is global, so the whole of it is copied and put back after the rows have run.
  const auto saved = command_table;
  for (int c : {207, 208, 209, 210, 211, 244, 246, 247})
    command_table[static_cast<size_t>(c)] = [](int command, StatementRef, int, int) -> int {
      ran.push_back(command);
      return LOOP_CLOSE_REDRAW;
    };
  // The flag is cleared before each row, so finding it set shows that this very row asked for the
  // redraw.
  for (int n = 14; n <= 19; ++n) {
    mode_clear(mb::tree_redraw_pending);
    // What the show-all command answers is not the menu's.
    EXPECT_EQ(row(n), LOOP_CONTINUE) << n;
    EXPECT_TRUE(mode_on(mb::tree_redraw_pending)) << n;
  }
  // These two rows do hand on their command's answer, unlike rows 14 to 19.
  EXPECT_EQ(row(41), LOOP_CLOSE_REDRAW);
  EXPECT_EQ(row(42), LOOP_CLOSE_REDRAW);
  command_table = saved;
  // The order of the commands is not the order of the rows: row 14 runs 208, while 207 belongs to
  // row 17.
  EXPECT_EQ(ran, (std::vector<int>{208, 209, 210, 207, 244, 211, 246, 247}));
}

TEST_F(Menu, QueueRowsAndNoticeRows) {
  static int cleared = 0;
  cleared = 0;
  auto saved = process_clear_queue_proc_hook;
  process_clear_queue_proc_hook = [] { return ++cleared; };
  EXPECT_EQ(row(34), LOOP_CONTINUE);
  process_clear_queue_proc_hook = saved;
  EXPECT_EQ(cleared, 1);
  EXPECT_TRUE(shown("Prompt queues have been cleared successfully."));

  const struct {
    int row;
    char key;
    const char* text;
  } queues[] = {{43, 'T', "All Files have been removed from TAG QUEUE!"},
                {44, 'N', "All Files have been removed from BACKUP QUEUES!"},
                {45, 'O', "All Files have been removed from BACKUP QUEUES!"}};
  for (const auto& q : queues) {
    Queue& queue = *history_queue(q.key);
    // One entry goes in first, so that a count of 0 afterwards shows that the row emptied the
    // queue.
    add_q(queue, 100, "C:\\A.TXT");
    clear_shown_messages();
    EXPECT_EQ(row(q.row), LOOP_CONTINUE);
    EXPECT_EQ(q_count(queue), 0) << q.row;
    EXPECT_TRUE(shown(q.text)) << q.row;
  }
  clear_shown_messages();
  EXPECT_EQ(row(40), LOOP_CONTINUE);
  EXPECT_TRUE(shown("Future BATCH processing coming soon...."));
  clear_shown_messages();
  // Row numbers without an action, above or below the list, only beep and keep the menu open.
  EXPECT_EQ(row(50), LOOP_CONTINUE);
  EXPECT_EQ(row(-1), LOOP_CONTINUE);
  EXPECT_EQ(box_test::beeps().size(), 2u);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(Menu, TreeRowsOnlyOnTheTreeAndNoRedrawDuringABulkInsert) {
  display_mode = display_pc_list;
  for (int n : {38, 39}) {
    clear_shown_messages();
    EXPECT_EQ(row(n, pc_mode), LOOP_CONTINUE);
    EXPECT_TRUE(shown("This function only available when in TREE MODE!!")) << n;
  }
  display_mode = display_tree;
  // The tree is painted before the dump is taken, so a redraw by mistake would have a known screen
  // to differ from.
  paint_tree_screen();
  mode_set(mb::tree_bulk_insert);
  const std::string before = platform::screen_dump_text();
  clear_shown_messages();
  EXPECT_EQ(row(39), LOOP_CLOSE_REFRESH);
  EXPECT_EQ(platform::screen_dump_text(), before);
  EXPECT_TRUE(shown_messages().empty());
  mode_clear(mb::tree_bulk_insert);
}

TEST_F(Menu, DocumentationIsFoundWithoutRegardToCaseAndPrintedThroughThePrinterMap) {
  // The names on disk differ in case from the configured ones, and the viewer must be given the
  // spelling found on disk.
  test_files::spit(drives_.c / "folxdef.doc", "profile words\n");
  test_files::spit(drives_.c / "FolxDef.Ins", "how to install\n");
  profile_doc_file_name.set("C:\\FOLXDEF.DOC");
  install_doc_file_name.set("C:\\FOLXDEF.INS");
  const fs::path printer = drives_.base / "printer.out";
  ::setenv("FOLDRIX_LPT1", printer.c_str(), 1);
  print_device.set("LPT1");
  EXPECT_EQ(row(20), LOOP_CONTINUE);
  EXPECT_EQ(row(22), LOOP_CONTINUE);
  EXPECT_EQ(viewed, (std::vector<std::string>{"C:\\folxdef.doc", "C:\\FolxDef.Ins"}));
  EXPECT_EQ(row(21), LOOP_CONTINUE);
  EXPECT_TRUE(shown("C:\\folxdef.doc is printing.  Please stand by!"));
  EXPECT_EQ(row(23), LOOP_CONTINUE);
  ::unsetenv("FOLDRIX_LPT1");
  // Both documents go to the same printer file, so the second must be added behind the first.
  EXPECT_EQ(test_files::slurp(printer), "profile words\nhow to install\n");

  fs::remove(drives_.c / "folxdef.doc");
  clear_shown_messages();
  EXPECT_EQ(row(20), LOOP_CONTINUE);
  EXPECT_EQ(row(21), LOOP_CONTINUE);
  // With no file to take a spelling from, the messages use the configured name. The rows still
  // keep the menu open, and the viewer isn't called again.
  EXPECT_TRUE(shown("Can't find file C:\\FOLXDEF.DOC to BROWSE!"));
  EXPECT_TRUE(shown("Can't find file C:\\FOLXDEF.DOC to PRINT!"));
  EXPECT_EQ(viewed.size(), 2u);
}

TEST_F(Menu, TreeListingGoesIntoTheTemporaryDirectory) {
  EXPECT_EQ(row(35), LOOP_CONTINUE);
  EXPECT_TRUE(fs::exists(drives_.c / "TMP" / "tree.lst"));
  EXPECT_EQ(viewed, std::vector<std::string>{"C:\\TMP\\tree.lst"});
}

TEST_F(Menu, SystemLevelReportWithoutAndWithSyslevel) {
  FakePrograms fakes;
  // Only the fake directory and the system's own: no SYSLEVEL is found.
  const std::string old_path = std::getenv("PATH");
  ::setenv("PATH", (fakes.dir() + ":/usr/bin:/bin").c_str(), 1);
  const fs::path report = drives_.c / "TMP" / "FOLDRIX.SYS";
  // With no SYSLEVEL to run, the report is built from the program's own facts, and the closing
  // message is the same.
  EXPECT_EQ(row(47), LOOP_CONTINUE);
  const std::string own = test_files::slurp(report);
  EXPECT_NE(own.find("Kernel: Linux"), std::string::npos) << own;
  EXPECT_NE(own.find("FOLDRIX VERSION"), std::string::npos) << own;
  EXPECT_EQ(viewed, std::vector<std::string>{"C:\\TMP\\FOLDRIX.SYS"});
  EXPECT_TRUE(shown("SYSLEVEL output has been stored in C:\\TMP\\FOLDRIX.SYS"));

  fakes.write("SYSLEVEL", "#!/bin/sh\necho 'LEVEL 42'\necho noise >&2\n");
  EXPECT_EQ(row(47), LOOP_CONTINUE);
  ::setenv("PATH", old_path.c_str(), 1);
  // The report replaces the earlier one and takes only standard output, so "noise" must not appear
  // in it.
  EXPECT_EQ(test_files::slurp(report), "LEVEL 42\n");
  // The report is the only entry in the directory, so no working file was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(drives_.c / "TMP"), fs::directory_iterator()), 1);
}

}  // namespace

namespace {

// The boxes of the stop row on the tree screen, as they wait for their key.
TEST_F(Torvane, StopBoxesOnTheTreeScreen) {
  paint_tree_screen();
  clock_thread_run = 1;  // messages are shown only while the clock thread runs
  const std::string under = platform::screen_dump_text();
  {
    // The row waits for a key while its box is up, so the typist has to exist before the row is
    // called. One key and one captured screen mean one box.
    box_test::Typist typist({13});
    EXPECT_EQ(row(49), LOOP_CONTINUE);
    const std::vector<std::string> screens = typist.screens();
    ASSERT_EQ(screens.size(), 1u);
    box_test::expect_golden("torvane_not_installed_25.txt", screens[0]);
  }
  // The file now exists but names process 1, so the row gets past the "not installed" box and
  // shows the kill error.
  test_files::spit(file(), "The Process Identification Number is 1.");
  {
    box_test::Typist typist({13});
    EXPECT_EQ(row(49), LOOP_CONTINUE);
    const std::vector<std::string> screens = typist.screens();
    ASSERT_EQ(screens.size(), 1u);
    box_test::expect_golden("torvane_kill_error_25.txt", screens[0]);
  }
  // The screen is given back as it was.
  EXPECT_EQ(platform::screen_dump_text(), under);
}

}  // namespace
