/*
 * Runs small shell scripts through the process functions and checks what the child received, what
 * it returned and what last_run_error reports. The fixture's FakePrograms object supplies the
 * scripts, which are found by bare name or by full path. Scripts leave their findings in files of
 * the stub directory, which the test reads once the run has returned; only the detached start has
 * to poll for its file. A run that could not start gives -1, and last_run_error then tells the
 * reason.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

#include "platform/result_codes.h"
#include "tests/platform/fake_programs.h"

namespace {

using namespace platform;

// Resolves symbolic links so that two spellings of one directory compare equal; a path that cannot
// be resolved comes back as it was.
std::string real(const std::string& p) {
  char buf[PATH_MAX];
  return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
}

// Waits up to five seconds for a file a child writes.
bool appears(const std::string& p) {
  for (int i = 0; i < 500; ++i) {
    if (FakePrograms::exists(p)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class Process : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("FOLDRIX_HEADLESS", "1", 1); }
  FakePrograms stubs;
};

TEST_F(Process, FindsProgramsAlongPathWithAndWithoutProductSuffixes) {
  std::string tool = stubs.recorder("folxtool");
  stubs.write("notrun", "#!/bin/sh\n", false);
  // The suffixes EXE, COM and CMD are dropped in any case and the name is matched in lower case,
  // so FolxTool.Cmd finds folxtool. BAT is not dropped, and notrun exists but does not count as a
  // program.
  struct Case {
    const char* name;
    std::string expected;
  } cases[] = {
      {"folxtool", tool},     {"FOLXTOOL.EXE", tool}, {"folxtool.exe", tool}, {"FolxTool.Cmd", tool},
      {"FOLXTOOL.COM", tool}, {"FOLXTOOL", tool},     {"FOLXTOOL.BAT", ""},   {"notrun", ""},
      {"no_such_tool", ""},   {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(find_program(c.name), c.expected) << c.name;
  // A path is taken as it is, relative to the working directory given.
  EXPECT_EQ(find_program("./folxtool", stubs.dir()), stubs.dir() + "/./folxtool");
  EXPECT_EQ(find_program(tool), tool);
  EXPECT_EQ(find_program(stubs.dir() + "/missing"), "");
}

TEST_F(Process, ArgumentsArriveUnchangedInTheWorkingDirectoryGiven) {
  stubs.recorder("rec");
  // A shell that parsed this argument would run the touch and create pwned, so the missing file at
  // the end shows that no shell expanded it.
  std::string nasty = "my file 'x' \"y\" $(touch " + stubs.path("pwned") + ") `id` ; & | > *";
  ChildOptions o;
  o.cwd = stubs.dir();
  EXPECT_EQ(run_program({"REC.EXE", nasty, "", "two"}, o), 0);
  EXPECT_EQ(last_run_error(), 0);
  std::vector<std::string> rec = stubs.recorded("rec");
  // The record has one line each for the working directory, the argument count and the three
  // arguments; the empty one keeps its own line.
  ASSERT_EQ(rec.size(), 5u);
  EXPECT_EQ(rec[0], real(stubs.dir()));
  EXPECT_EQ(rec[1], "3");
  EXPECT_EQ(rec[2], nasty);
  EXPECT_EQ(rec[3], "");
  EXPECT_EQ(rec[4], "two");
  EXPECT_FALSE(FakePrograms::exists(stubs.path("pwned")));
}

TEST_F(Process, ResultsAndRunErrors) {
  stubs.write("exit7", "#!/bin/sh\nexit 7\n");
  stubs.write("killed", "#!/bin/sh\nkill -TERM $$\n");
  // The kernel refuses to execute a script without an interpreter line, so the 0 and the output
  // below show that it was still run by a shell.
  stubs.write("plain", "echo plain > '" + stubs.path("plain.out") + "'\n");  // no "#!"
  stubs.write("locked.exe", "#!/bin/sh\n", false);
  EXPECT_EQ(run_program({"exit7"}), 7);
  // Death by a signal is reported the way shells do it: 128 plus the signal number, 143 for
  // SIGTERM.
  EXPECT_EQ(run_program({"killed"}), 128 + SIGTERM);
  EXPECT_EQ(run_program({"plain"}), 0);
  EXPECT_EQ(FakePrograms::read(stubs.path("plain.out")), "plain\n");

  EXPECT_EQ(run_program({"no_such_program_anywhere"}), -1);
  EXPECT_EQ(last_run_error(), rc_os::FILE_NOT_FOUND);
  EXPECT_EQ(run_program({}), -1);
  EXPECT_EQ(last_run_error(), rc_os::FILE_NOT_FOUND);
  // The file exists but may not be run, which has to be told apart from a missing one.
  EXPECT_EQ(run_program({stubs.path("locked.exe")}), -1);
  EXPECT_EQ(last_run_error(), rc_os::ACCESS_DENIED);
  ChildOptions nowhere;
  nowhere.cwd = stubs.path("no_such_dir");
  // The program itself can be found, so the error can only come from the working directory.
  EXPECT_EQ(run_program({"exit7"}, nowhere), -1);
  EXPECT_EQ(last_run_error(), rc_os::PATH_NOT_FOUND);
}

TEST_F(Process, ShellRunsOnlyTheLineGivenAndCountsStatus127AsMissing) {
  ChildOptions o;
  o.cwd = stubs.dir();
  EXPECT_EQ(run_shell("echo typed > out.txt; exit 3", o), 3);
  EXPECT_EQ(FakePrograms::read(stubs.path("out.txt")), "typed\n");
  // Keeps the shell's own complaint about the unknown command out of the test output.
  o.null_errors = true;
  EXPECT_EQ(run_shell("no_such_command_here with args", o), -1);
  EXPECT_EQ(last_run_error(), rc_os::FILE_NOT_FOUND);
  EXPECT_EQ(run_shell("exit 0", o), 0);
  // A successful run clears the error left by the failed one before it.
  EXPECT_EQ(last_run_error(), 0);
}

TEST_F(Process, OutputCanBeAppendedOrCaptured) {
  stubs.write("talk", "#!/bin/sh\necho \"out $1\"\necho \"err $1\" >&2\nexit 2\n");
  std::string out;
  EXPECT_EQ(run_capture({"talk", "a b"}, out), 2);
  // Capture collects standard error along with standard output, in the order written.
  EXPECT_EQ(out, "out a b\nerr a b\n");

  ChildOptions o;
  o.output_append = stubs.path("log");
  o.null_errors = true;
  EXPECT_EQ(run_program({"talk", "1"}, o), 2);
  EXPECT_EQ(run_program({"talk", "2"}, o), 2);
  EXPECT_EQ(FakePrograms::read(stubs.path("log")), "out 1\nout 2\n");

  EXPECT_EQ(run_capture({"no_such_program_anywhere"}, out), -1);
  EXPECT_EQ(last_run_error(), rc_os::FILE_NOT_FOUND);
  // The text of the first capture is still in out before this run, so a failed start must empty
  // it.
  EXPECT_EQ(out, "");
}

TEST_F(Process, InputCanBeFedAndAReaderThatStopsEarlyIsNoHarm) {
  stubs.write("sink", "#!/bin/sh\ncat > '" + stubs.path("sink.out") + "'\n");
  stubs.write("early", "#!/bin/sh\nexit 0\n");
  EXPECT_EQ(run_with_input({"sink"}, "line 1\nline 2\n"), 0);
  EXPECT_EQ(FakePrograms::read(stubs.path("sink.out")), "line 1\nline 2\n");
  // One mebibyte is more than a pipe holds by default, so the feeder is still writing when the
  // child exits. The broken pipe must neither kill this process through SIGPIPE nor change the
  // child's result of 0.
  EXPECT_EQ(run_with_input({"early"}, std::string(1 << 20, 'x')), 0);
}

TEST_F(Process, DetachedStartRunsInASessionOfItsOwnWithoutWaiting) {
  // Field 6 of the stat line is the session id. The script writes it under another name and
  // renames it, so the poll below cannot find the file half written.
  stubs.write("bg", "#!/bin/sh\ncut -d' ' -f6 /proc/$$/stat > '" + stubs.path("bg.tmp") + "'\nmv '" +
                        stubs.path("bg.tmp") + "' '" + stubs.path("bg.sid") + "'\n");
  EXPECT_EQ(start_detached({"bg"}, stubs.dir()), 0);
  ASSERT_TRUE(appears(stubs.path("bg.sid")));
  long sid = std::stol(FakePrograms::read(stubs.path("bg.sid")));
  EXPECT_NE(sid, static_cast<long>(::getsid(0)));
  EXPECT_EQ(start_detached({"no_such_program_anywhere"}), -1);
  EXPECT_EQ(last_run_error(), rc_os::FILE_NOT_FOUND);
}

TEST_F(Process, TerminalHandOverIsIdempotentAndThePromptIsWrittenBeforeTheKey) {
  // The lent state outlives a test, so this one relies on starting with the terminal in hand and
  // gives it back at the end.
  EXPECT_FALSE(terminal_lent());
  lend_terminal();
  lend_terminal();
  EXPECT_TRUE(terminal_lent());
  int keys_read = 0;
  ::testing::internal::CaptureStdout();
  // The callback takes the place of the key read; counting shows that it is called exactly once.
  lent_terminal_prompt("\nPress any key to continue", [&] { ++keys_read; });
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nPress any key to continue");
  EXPECT_EQ(keys_read, 1);
  take_back_terminal();
  take_back_terminal();
  EXPECT_FALSE(terminal_lent());
}

}  // namespace
