/*
 * Runs real child programs, mostly small shell scripts in a stub directory, through the launch
 * functions and checks what they received and what state is left behind. The Launch fixture
 * replaces the clock, the screen, the key input and the drives, so pauses cost no real time and
 * keys have to be queued before the call that reads them. Message boxes are answered from a queue
 * in the same way and read back as text lines. A recorder script notes its directory, its argument
 * count and then its arguments, which is where the indexes 0, 1 and 2 come from. Start adds the
 * cases with and without tmux.
 */
#include "core/launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/terminal.h"
#include "platform/video.h"

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/screen_modes.h"
#include "filelist/file_list.h"
#include "filelist/view_box.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/faulty_file_system.h"
#include "platform/process.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "tests/platform/fake_programs.h"
#include "tests/support/sandbox.h"
#include "tests/support/stand_ins.h"

namespace {

// Keys reach the key reader through the input pipe.
void stub_push_key(int code) { platform::input_pipe().write({static_cast<uint16_t>(code), 0, 0}); }
// Each pushed key is one entry in the pipe, so the count shows whether the code under test has
// read a key: a pause takes one away, a launch without a pause leaves it there.
int stub_pending_keys() { return static_cast<int>(platform::input_pipe().size()); }
// 9999 stands for a mouse that is not there, so the switches answer at once.
bool stub_mouse_on() { return mouseenabled.load() == 9999; }
void stub_set_mouse(bool on) { mouseenabled.store(on ? 9999 : 0); }

// Beeps go to the beep log; the tests read it back.
std::string beep_log_path() {
  // The process id keeps test programs that run at the same time from writing to one log.
  return ::testing::TempDir() + "foldrix-launch-beeps-" + std::to_string(::getpid()) + ".log";
}
void clear_beeps() {
  ::setenv("FOLDRIX_BEEP_LOG", beep_log_path().c_str(), 1);
  ::unlink(beep_log_path().c_str());
}
// A log that does not exist means that nothing has beeped since clear_beeps() removed it, so it
// gives an empty list and not an error.
std::vector<std::string> beeps() {
  std::vector<std::string> out;
  FILE* f = std::fopen(beep_log_path().c_str(), "r");
  if (!f) return out;
  char line[128];
  while (std::fgets(line, sizeof line, f)) {
    std::string l = line;
    if (!l.empty() && l.back() == '\n') l.pop_back();
    out.push_back(l);
  }
  std::fclose(f);
  return out;
}

const std::string missing_tail = " is missing!  Please check your PATH statement in your config.sys file.";

// Resolves symbolic links, because the directory a script reports for itself may be spelled
// differently from the path it was created under. A path that cannot be resolved is returned
// unchanged.
std::string real(const std::string& p) {
  char buf[PATH_MAX];
  return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
}

class Launch : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("FOLDRIX_HEADLESS", "1", 1);
    // The environment of whoever runs the tests must not choose the editor or the printer; tests
    // that need these variables set them afterwards.
    for (const char* v : {"VISUAL", "EDITOR", "FOLDRIX_LPT1", "FOLDRIX_LPT2"}) ::unsetenv(v);
    platform::set_clock(&clock);
    clear_shown_messages();
    platform::video_reset(25);
    clear_beeps();
    stand_ins::clear();
    platform::input_pipe().discard();
    file_list.clear();
    file_no.store(0);
    detach_answer.store(0);
    mode.store(tree_mode);
    mode_bits_reset();
    // The clock display and the mouse start switched on and the mode at tree_mode, so that a
    // launch which fails to restore them afterwards can be noticed.
    clock_display.store(1);
    clock_display_save.store(0);
    stub_set_mouse(true);
    platform::DosSemClear(kbd_sem);
    rc.store(0);
    // The list items live in the stub directory, the current directory.
    drives_.drives("C=" + stubs.dir());
    current_path.set("C:\\");
    display_mode.store(display_pc_list);
  }
  void TearDown() override {
    // The clock is a member of the fixture and is destroyed with it, so the platform must let go
    // of the pointer first. Taking the terminal back covers a test that ended while it was still
    // lent.
    platform::set_clock(nullptr);
    platform::take_back_terminal();
  }

  // Adds a list item for a file in the stub directory.
  int add_item(const std::string& name, const std::string& ext) {
    FileListEntry e;
    e.name = name;
    e.ext = ext;
    // The refusal checks look at fn as well as at name, so a normal item needs both;
    // GoneEntriesAreRefusedWithTheirMessage sets them apart.
    e.fn = name;
    file_list.push_back(e);
    return static_cast<int>(file_list.size()) - 1;
  }

  // Matches a whole line, prefix included, but accepts other messages around it. Tests that must
  // rule out further messages compare shown_messages() as a whole instead.
  bool shown(const std::string& line) const {
    std::vector<std::string> m = shown_messages();
    return std::find(m.begin(), m.end(), line) != m.end();
  }

  platform::VirtualClock clock;
  FakePrograms stubs;
  Sandbox drives_;
};

TEST_F(Launch, AMissingProgramIsReportedWithoutAPause) {
  // The key is bait: had the launch paused, it would have been read, so finding it still pending
  // proves that no pause took place. The box takes its answer from a separate queue.
  stub_push_key('x');
  push_box_answer(13);  // the missing-program box
  EXPECT_EQ(execute("NOSUCH_PROGRAM.EXE", PAUSE_KEY, 1, 1), -1);
  EXPECT_EQ(rc.load(), -1);
  EXPECT_TRUE(shown("missing: The Executing Program: NOSUCH_PROGRAM.EXE" + missing_tail));
  EXPECT_EQ(stub_pending_keys(), 1);  // no "Press any key"
  EXPECT_EQ(clock.slept_ms(), 0);

  // Through the shell the first word names the program.
  clear_shown_messages();
  push_box_answer(13);
  // The last argument 0 sends the line through the shell. The shell itself starts without trouble,
  // so the missing program has to be recognised from its outcome, and the report names only the
  // first word, not the redirection.
  EXPECT_EQ(execute("nosuch_command_xyz 2>/dev/null", PAUSE_KEY, 1, 0), -1);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"missing: The Executing Program: nosuch_command_xyz" +
                                                       missing_tail});
  EXPECT_EQ(stub_pending_keys(), 1);
}

TEST_F(Launch, PauseCodes) {
  struct Case {
    int code;
    int64_t slept;
  } cases[] = {{PAUSE_NONE, 0}, {200, 500}, {201, 1000}, {202, 2000}, {203, 3000}};
  for (const Case& c : cases) {
    // The virtual clock adds up all sleeps, so each case is measured as a difference. The total at
    // the end is 500 + 1000 + 2000 + 3000 = 6500, which also shows that the key waits did not
    // sleep.
    int64_t before = clock.slept_ms();
    child_pause(c.code);
    EXPECT_EQ(clock.slept_ms() - before, c.slept) << c.code;
  }
  // Any other code waits for exactly one key under the prompt.
  for (int code : {PAUSE_KEY, 5, 999}) {
    stub_push_key('a');
    // Two keys are queued so that "one read" differs from "all read": one must remain after the
    // prompt. The KbdIn below removes it, or the next code would start with a key too many.
    stub_push_key('b');
    ::testing::internal::CaptureStdout();
    child_pause(code);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nPress any key to continue") << code;
    EXPECT_EQ(stub_pending_keys(), 1) << code;
    KbdIn();
  }
  EXPECT_EQ(clock.slept_ms(), 6500);
}

TEST_F(Launch, AChildRunLeavesModeClockKeyboardAndScreenAsTheyWere) {
  stubs.recorder("rec");
  mode.store(window_pc_mode);
  clock_display.store(1);
  mode_set(mb::screen_lent);
  // Without text of its own on the screen, a restore that merely cleared it would pass the
  // comparison below.
  put_screen(0, 5, 10, "FOLDRIX SCREEN BEFORE THE CHILD", 15, 1);
  const std::string screen_before = platform::screen_dump_text();
  EXPECT_EQ(execute("rec", 201, 1, 1), 0);
  // Two lines are the directory and the argument count 0, so the child ran and received no
  // arguments. The pause code 201 accounts for the 1000 ms checked next.
  EXPECT_EQ(stubs.recorded("rec").size(), 2u);
  EXPECT_EQ(clock.slept_ms(), 1000);
  EXPECT_EQ(mode.load(), window_pc_mode);
  EXPECT_EQ(clock_display.load(), 1);
  EXPECT_TRUE(mode_on(mb::screen_lent));
  EXPECT_FALSE(kbd_sem.is_set());
  EXPECT_TRUE(stub_mouse_on());
  EXPECT_FALSE(platform::terminal_lent());
  EXPECT_FALSE(save_slot_held());
  EXPECT_EQ(platform::screen_dump_text(), screen_before);
  EXPECT_TRUE(shown_messages().empty());

  // A mouse that was off stays off.
  stub_set_mouse(false);
  EXPECT_EQ(execute("rec", PAUSE_NONE, 1, 1), 0);
  EXPECT_FALSE(stub_mouse_on());
}

TEST_F(Launch, TheKeyboardAndTheTerminalBelongToTheChildWhileItRuns) {
  std::string started = stubs.path("started"), release = stubs.path("release");
  // The script and the observer wait for each other through two files: the script creates
  // "started" and stays alive until "release" appears. Both give up after about ten seconds, 1000
  // steps of 10 ms, so a failure cannot hang the test.
  stubs.write("waiter", "#!/bin/sh\ntouch '" + started + "'\ni=0\nwhile [ ! -e '" + release +
                            "' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n");
  // Plain variables are enough because the observer writes them and the test reads them only after
  // join(). clock_seen starts at -1, so the 0 expected later must have been read from the running
  // program.
  bool held = false, lent = false;
  int16_t mode_seen = 0, clock_seen = -1;
  std::thread observer([&] {
    for (int i = 0; i < 1000 && !FakePrograms::exists(started); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    held = kbd_sem.is_set();
    lent = platform::terminal_lent();
    mode_seen = mode.load();
    clock_seen = clock_display.load();
    // Written last, since the child may end as soon as it sees the file and the launch then puts
    // back the values sampled above.
    stubs.write("release", "");
  });
  EXPECT_EQ(execute("waiter", PAUSE_NONE, 1, 1), 0);
  observer.join();
  EXPECT_TRUE(held);
  EXPECT_TRUE(lent);
  EXPECT_EQ(mode_seen, external_mode);
  EXPECT_EQ(clock_seen, 0);
  EXPECT_FALSE(kbd_sem.is_set());
  EXPECT_EQ(clock_display.load(), 1);
}

TEST_F(Launch, EditorArgumentsAreNeverParsedByAShell) {
  stubs.recorder("rec");
  // If a shell ever read this name, the $(touch ...) in it would create the file "pwned" and the
  // quotes and blanks would split or alter the argument. One argument equal to odd, and no such
  // file, rule that out.
  std::string odd = stubs.path("my file 'q' \"d\" $(touch " + stubs.path("pwned") + ").txt");
  // REC.EXE finds the script rec: the extension is dropped and the letter case ignored. The blank
  // at the end of the command makes the file name a word of its own; in the second call below
  // there is none after /F=, so the name is joined to it.
  edit_system(odd, "REC.EXE ");
  std::vector<std::string> r = stubs.recorded("rec");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1], "1");
  EXPECT_EQ(r[2], odd);
  EXPECT_FALSE(FakePrograms::exists(stubs.path("pwned")));

  // A switch that takes the name keeps it in one piece.
  edit_system("C.TXT", "rec  -x /F=");
  r = stubs.recorded("rec");
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[2], "-x");
  EXPECT_EQ(r[3], "/F=C.TXT");
}

// EPM.EXE does not exist here, so the fallback decides: VISUAL goes before EDITOR, and with
// neither set vi is used. Words after the program in the variable are kept ahead of the file name,
// giving two arguments, -w and a.txt. Since a fallback was found, no missing-program message may
// appear.
TEST_F(Launch, AnEditorThatIsNotFoundFallsBackToTheEnvironment) {
  stubs.recorder("visual-ed");
  stubs.recorder("plain-ed");
  ::setenv("EDITOR", "plain-ed -w", 1);
  edit_system("a.txt", "EPM.EXE ");
  std::vector<std::string> r = stubs.recorded("plain-ed");
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(r.begin() + 1, r.end()), (std::vector<std::string>{"2", "-w", "a.txt"}));
  ::setenv("VISUAL", "visual-ed", 1);
  edit_system("b.txt", "EPM.EXE ");
  EXPECT_EQ(stubs.recorded("visual-ed").size(), 3u);
  EXPECT_EQ(stubs.recorded("visual-ed")[2], "b.txt");
  EXPECT_EQ(fallback_editor(), std::vector<std::string>{"visual-ed"});
  ::unsetenv("VISUAL");
  ::unsetenv("EDITOR");
  EXPECT_EQ(fallback_editor(), std::vector<std::string>{"vi"});
  EXPECT_EQ(editor_command("E.EXE ", "x"), (std::vector<std::string>{"vi", "x"}));
  EXPECT_TRUE(shown_messages().empty());
}

// Extensions such as EXE, cmd and Bat are accepted in any of these letter cases. Another file has
// to be executable in its own right, which is what separates e.sh from d.TXT. An entry marked
// *DELETED is refused like a file that cannot be run.
TEST_F(Launch, ExecuteProcStartsListItemsByArgumentVector) {
  stubs.recorder("A.EXE");
  stubs.recorder("b.cmd", false, false);
  stubs.recorder("c.Bat", false, false);
  stubs.recorder("d.TXT", false);
  stubs.recorder("e.sh");  // execute bit
  struct Case {
    const char* name;
    const char* ext;
    int result;
    bool runs;
    bool refused_text;
  } cases[] = {
      {"A", "EXE", 0, true, false},  {"b", "cmd", 0, true, false},      {"c", "Bat", 0, true, false},
      {"d", "TXT", 1, false, true},  {"e", "sh", 0, true, false},       {"*DELETED", "", 1, false, true},
  };
  mode.store(pc_mode);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "." + c.ext);
    file_list.clear();
    clear_shown_messages();
    clear_beeps();
    int item = add_item(c.name, c.ext);
    // Serves both outcomes: a program that runs ends with a pause that takes the key, while a
    // refusal leaves it queued, and the else branch below then removes it before the next case.
    stub_push_key(13);
    std::string buffer;
    EXPECT_EQ(execute_proc(item, buffer, pc_mode), c.result);
    std::string file = std::string(c.name) + "." + c.ext;
    std::vector<std::string> r = stubs.recorded(file);
    EXPECT_EQ(!r.empty(), c.runs);
    if (c.runs) {
      EXPECT_EQ(r[0], real(stubs.dir()));  // runs in its own directory
      EXPECT_EQ(r[1], "0");
      EXPECT_EQ(stub_pending_keys(), 0);  // paused for a key
    } else {
      EXPECT_EQ(stub_pending_keys(), 1);
      KbdIn();
    }
    EXPECT_EQ(shown("timed: Can't EXECUTE a non_executable File!!"), c.refused_text);
    EXPECT_EQ(beeps().size(), c.refused_text ? 1u : 0u);
    EXPECT_EQ(mode.load(), pc_mode);
    EXPECT_FALSE(mode_on(mb::screen_lent));
  }
}

TEST_F(Launch, ExecuteProcRefusals) {
  stubs.recorder("A.EXE");
  int a = add_item("A", "EXE");
  int gone = add_item("*SDELETED", "");
  std::string buffer;
  // In a list window the current entry must not be gone.
  file_no.store(static_cast<int16_t>(gone));
  EXPECT_EQ(execute_proc(a, buffer, window_pc_mode), 1);
  // Other window types refuse at once.
  EXPECT_EQ(execute_proc(a, buffer, tree_mode), 1);
  EXPECT_EQ(execute_proc(a, buffer, special_edit_mode), 1);
  // Item 0 does not exist in an empty list, so the index must be refused before the entry is read.
  // Together with the three refusals above this makes the four beeps.
  file_list.clear();
  EXPECT_EQ(execute_proc(0, buffer, window_pc_mode), 1);
  EXPECT_EQ(beeps(), std::vector<std::string>(4, "BEEP 1000 100"));
  EXPECT_TRUE(shown_messages().empty());
  EXPECT_TRUE(stubs.recorded("A.EXE").empty());
}

TEST_F(Launch, ExecuteProcWithDetachStartsWithoutWaitingOrPausing) {
  stubs.recorder("A.EXE");
  int a = add_item("A", "EXE");
  detach_answer.store(1);
  std::string buffer;
  EXPECT_EQ(execute_proc(a, buffer, pc_mode), 0);
  // The call returns while the program may still be starting, so its record is polled for up to
  // five seconds, until both the directory and the count line are there. No key was queued, as a
  // detached start does not pause.
  for (int i = 0; i < 500 && stubs.recorded("A.EXE").size() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(stubs.recorded("A.EXE").size(), 2u);
  EXPECT_EQ(rc.load(), 0);
}

TEST_F(Launch, ANameWithShellCharactersCannotChangeWhatRuns) {
  // A shell would run rec at the semicolon and create "pwned" from the substitution. The script
  // really carries this name and writes odd.rec by relative path, so finding the file in the stub
  // directory also shows where it ran.
  std::string name = "odd $(touch pwned) 'q'; rec";
  stubs.write(name + ".EXE", "#!/bin/sh\necho \"$#\" > odd.rec\n");
  stubs.recorder("rec");
  int item = add_item(name, "EXE");
  stub_push_key(13);
  std::string buffer;
  EXPECT_EQ(execute_proc(item, buffer, pc_mode), 0);
  EXPECT_EQ(FakePrograms::read(stubs.path("odd.rec")), "0\n");
  EXPECT_TRUE(stubs.recorded("rec").empty());
  EXPECT_FALSE(FakePrograms::exists(stubs.path("pwned")));
}

TEST_F(Launch, PrintCopiesTheFileToTheMappedPrinter) {
  std::string file = stubs.write("list.txt", "a line\n", false);
  std::string out = stubs.path("printer.out");
  ::setenv("FOLDRIX_LPT2", out.c_str(), 1);
  print_device.set("LPT2");
  // Printed twice to show that the second job is added after the first and does not replace it.
  EXPECT_EQ(print(file), 0);
  EXPECT_EQ(print(file), 0);
  EXPECT_EQ(FakePrograms::read(out), "a line\na line\n");
  EXPECT_TRUE(shown("special: File: " + file + " is being Printed.  Please stand by!"));
  // SetUp leaves print_device alone, so the test puts it back for those that follow.
  print_device.set("LPT1");
  ::unsetenv("FOLDRIX_LPT2");
}

TEST_F(Launch, ViewShowsAFileOrReportsItMissing) {
  // Used here as a recorder of file operations; no fault is set up. It lets the test show that a
  // missing file is reported without an attempt to open it, and that an existing one is really
  // read.
  platform::FaultyFileSystem fs;
  platform::ScopedFileSystem use(fs);
  const std::string screen_before = platform::screen_dump_text();
  push_box_answer(13);  // the box that reports it
  EXPECT_EQ(view(stubs.path("nothing.txt")), -1);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"popup: Requested File: " + stubs.path("nothing.txt") +
                                                       " was not found!"});
  EXPECT_EQ(platform::screen_dump_text(), screen_before);
  EXPECT_FALSE(save_slot_held());
  EXPECT_FALSE(fs.called(platform::FsOp::open, "nothing.txt"));

  // The viewer reads the file until Escape; the screen comes back.
  std::string file = stubs.write("seen.txt", "x\n", false);
  // The Escape must be queued beforehand because view() does not return until it gets one. An
  // empty pipe afterwards shows that the viewer took it.
  stub_push_key(27);
  EXPECT_EQ(view(file), 0);
  EXPECT_TRUE(fs.called(platform::FsOp::read, "seen.txt"));
  EXPECT_EQ(stub_pending_keys(), 0);
  EXPECT_EQ(platform::screen_dump_text(), screen_before);
  EXPECT_FALSE(save_slot_held());
  EXPECT_EQ(mode.load(), tree_mode);
  EXPECT_EQ(clock_display.load(), 1);
}

TEST_F(Launch, HelpFindsTheHelpFileWithoutRegardToCase) {
  platform::FaultyFileSystem fs;
  platform::ScopedFileSystem use(fs);
  // The file is stored in lower case while the setting names it in capitals, and the read recorded
  // below uses the name as it is on disk.
  stubs.write("foldrix.hlp", "help\n", false);
  std::string saved = help_file_name.get();
  help_file_name.set(stubs.path("FOLDRIX.HLP"));
  stub_push_key(27);
  EXPECT_EQ(help(), 0);
  EXPECT_TRUE(fs.called(platform::FsOp::read, "foldrix.hlp"));
  EXPECT_EQ(stub_pending_keys(), 0);
  help_file_name.set(saved);
}

// The one-letter editors are matched with or without .exe and in either case. check_proc leaves
// mode at external_mode and nothing here puts it back; the next SetUp does.
TEST_F(Launch, CheckProcAnnouncesTheSmallEditors) {
  for (const char* name : {"E", "b", "e.exe", "B.EXE"}) {
    clear_shown_messages();
    check_proc(0, 0, 0, name, 0);
    EXPECT_EQ(shown_messages(), std::vector<std::string>{"say: Program is being loaded.  Please stand by!"}) << name;
  }
  clear_shown_messages();
  check_proc(0, 0, 0, "EPM.EXE", 0);
  EXPECT_TRUE(shown_messages().empty());
  EXPECT_EQ(mode.load(), external_mode);
}

// A marker in either name or fn is enough, as the README case with fn *DELETED shows. The result
// is -2 for editing a renamed entry, -1 for the other refusals and 0 when the command may go on.
// Commands 113 to 115 refuse with a beep alone.
TEST_F(Launch, GoneEntriesAreRefusedWithTheirMessage) {
  struct Case {
    const char* name;
    const char* fn;
    int command;
    int result;
    const char* text;  // null: only a beep
  } cases[] = {
      {"*RENAMED", "*RENAMED", 26, -2, "You cannot EDIT a RENAMED file UNTIL a REFRESH is performed!"},
      {"*RENAMED", "*RENAMED", 113, -1, nullptr},
      {"*DELETED", "*DELETED", 114, -1, nullptr},
      {"*REMOVED", "*REMOVED", 115, -1, nullptr},
      {"*SDELETED", "", 15, -1, "This file has been SECURE DELETED and you can't DELETE it!"},
      {"README", "*DELETED", 19, -1, "This file has been DELETED and you can't PRINT it!"},
      {"*REMOVED", "", 5, -1, "This file has been UNTAGGED and you can't EXECUTE it!"},
      {"README", "README", 26, 0, nullptr},
  };
  mode.store(pc_mode);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.command));
    file_list.clear();
    clear_shown_messages();
    clear_beeps();
    FileListEntry e;
    e.name = c.name;
    e.fn = c.fn;
    file_list.push_back(e);
    EXPECT_EQ(check_deleted_renamed_proc(c.command, 0), c.result);
    EXPECT_EQ(beeps().size(), c.result ? 1u : 0u);
    if (c.text) {
      EXPECT_EQ(shown_messages(), std::vector<std::string>{std::string("confirm: ") + c.text});
    } else {
      EXPECT_TRUE(shown_messages().empty());
    }
  }
  // Only while a full-screen list is shown.
  mode.store(window_pc_mode);
  EXPECT_EQ(check_deleted_renamed_proc(26, 0), 0);
  // The entry is now a gone one, yet window_pc_mode still lets the command through; the same entry
  // is refused as soon as mode is mf_mode.
  file_list[0].name = "*DELETED";
  EXPECT_EQ(check_deleted_renamed_proc(26, 0), 0);
  mode.store(mf_mode);
  EXPECT_EQ(check_deleted_renamed_proc(26, 0), -1);
}

}  // namespace

namespace {

class Start : public Launch {
 protected:
  // start_session takes another route when TMUX is set, so the variable is removed in case the
  // tests themselves are run inside tmux.
  void SetUp() override {
    Launch::SetUp();
    ::unsetenv("TMUX");
  }
  void TearDown() override {
    ::unsetenv("TMUX");
    Launch::TearDown();
  }
};

TEST_F(Start, OutsideTmuxTheProgramGetsTheTerminalAndIsWaitedFor) {
  stubs.recorder("cheques");
  int ended = 0;
  // Capturing the local counter by reference works because this route waits for the program: the
  // callback has already run when the call returns. The argument $(x) arrives as written, so no
  // shell has read it.
  EXPECT_EQ(start_session({"cheques", "a file", "$(x)"}, "Executing", "cheques", [&] { ++ended; }), 0);
  const std::vector<std::string> recorded = stubs.recorded("cheques");
  ASSERT_EQ(recorded.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(recorded.begin() + 1, recorded.end()),
            (std::vector<std::string>{"2", "a file", "$(x)"}));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(mode.load(), tree_mode);
  EXPECT_EQ(clock_display.load(), 1);

  // A missing program is reported and the end runs at once.
  push_box_answer(13);
  EXPECT_EQ(start_session({"no-such-cheques"}, "Executing", "no-such-cheques", [&] { ++ended; }), -1);
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(shown("missing: The Executing Program: no-such-cheques" + missing_tail));

  // A kept command line goes to the shell whole.
  EXPECT_EQ(start_session_line("cd '" + stubs.dir() + "' && echo started > line.out"), 0);
  EXPECT_EQ(FakePrograms::read(stubs.path("line.out")), "started\n");
}

TEST_F(Start, InsideTmuxTheProgramOpensANewWindowAndItsEndIsWatched) {
  ::setenv("TMUX", "/tmp/fake-tmux-socket,1,0", 1);
  // The stand-in tmux records its arguments and answers the pane's process,
  // which runs until the test lets it end.
  const std::string gate = stubs.path("gate");
  // Writes one argument per line, then leaves a background loop as the pane's process and prints
  // its id, as new-window -P -F "#{pane_pid}" would. The loop's output goes to /dev/null, since a
  // caller that reads tmux's output to its end would otherwise wait for the loop as well.
  stubs.write("tmux", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + stubs.path("tmux.args") +
                          "'\n( while [ ! -e '" + gate + "' ]; do sleep 0.05; done ) >/dev/null 2>&1 &\necho $!\n");
  const std::string program = stubs.recorder("cheques");
  // The watcher may outlive a failed test.
  static std::atomic<int> ended{0};
  // The counter is static so that a late callback still has somewhere to write, and it therefore
  // keeps its value when the test is repeated in one process.
  ended = 0;
  EXPECT_EQ(start_session({"cheques", "C:\\TMP\\special.out"}, "Executing", "cheques", [] { ++ended; }), 0);
  std::vector<std::string> args;
  {
    std::istringstream in(FakePrograms::read(stubs.path("tmux.args")));
    for (std::string line; std::getline(in, line);) args.push_back(line);
  }
  // Four options at the front and two words at the end are the least the checks below need;
  // whatever stands between them is left open.
  ASSERT_GE(args.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 4),
            (std::vector<std::string>{"new-window", "-P", "-F", "#{pane_pid}"}));
  EXPECT_EQ(std::vector<std::string>(args.end() - 2, args.end()),
            (std::vector<std::string>{program, "C:\\TMP\\special.out"}));
  // The call did not wait; the end comes once the pane's process has ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(ended.load(), 0);
  // Opens the gate, so the loop ends and the watcher can notice it. The wait is limited to five
  // seconds, and until this point the count had to stay 0.
  std::ofstream(gate) << "go";
  for (int i = 0; i < 500 && ended.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ended.load(), 1);

  // One word alone goes to a fixed shell line, never read as one.
  start_session({"cheques"}, "Executing", "cheques");
  args.clear();
  {
    std::istringstream in(FakePrograms::read(stubs.path("tmux.args")));
    for (std::string line; std::getline(in, line);) args.push_back(line);
  }
  EXPECT_EQ(std::vector<std::string>(args.end() - 4, args.end()),
            (std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\"", program}));
}

}  // namespace
