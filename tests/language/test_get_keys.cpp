// Loading the compiled profile, with a stand-in compiler on PATH and with
// the real one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/clock_thread.h"
#include "core/interpreter.h"
#include "core/message_boxes.h"
#include "include/key_codes.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "language/profile_loader.h"
#include "state/key_table.h"
#include "state/settings_store.h"
#include "tests/compiler/compile_helpers.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"
#include "tests/support/stand_ins.h"

namespace fs = std::filesystem;

namespace {

// What lies at the profile's path before a load. none and empty both map to zero bytes in
// start_bytes, but the test writes no file for none and a zero-length file for empty, and the
// loader must tell the two apart.
enum class Start { none, good, truncated, back_level, key_past_code, empty };
enum class Compiler { writes_good, writes_nothing, writes_back_level };

// Compiled in-process, so no compiler program is needed to prepare it. The two statements leave
// separate marks: startup sets rc to 7 when run, and enter gives its key table entry a non-zero
// value.
std::vector<uint8_t> good_bytes() {
  return test_folxpro::compile("startup : rc = 7 ;\nenter : beep ;\n").bytes();
}

// Each damaged variant starts from the good bytes and spoils one thing, so a refusal by the loader
// can be put down to that one change.
std::vector<uint8_t> start_bytes(Start s) {
  std::vector<uint8_t> b = good_bytes();
  switch (s) {
    case Start::good:
      break;
    case Start::truncated:
      // The cut is at the tail, so the start of the file still reads like that of a sound profile.
      b.resize(b.size() - 5);
      break;
    case Start::back_level:
      // Overwrites the first 16-bit word. The matching cases expect the loader to report a back
      // level rather than damage.
      pro::put_u16(b.data(), 635);
      break;
    case Start::key_past_code:
      // Key entries are two bytes wide, hence the factor 2. 60000 still fits 16 bits but points
      // far beyond the code of two tiny programs.
      pro::put_u16(b.data() + pro::key_table_offset + 2 * key::f1, 60000);
      break;
    case Start::empty:
    case Start::none:
      b.clear();
      break;
  }
  return b;
}

using test_files::slurp;
void write_file(const fs::path& p, const std::vector<uint8_t>& bytes) { test_files::write_bytes(p, bytes); }

// Every test gets a scratch directory whose bin comes first on PATH, so a compile started by the
// loader reaches the script written in SetUp. The script is steered through files beside it: mode
// picks what it writes, say holds its messages, and args collects one line for each run.
class GetKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "bin");
    const char* path = std::getenv("PATH");
    old_path_ = path ? path : "/usr/bin:/bin";
    ::setenv("PATH", ((dir_ / "bin").string() + ":" + old_path_).c_str(), 1);
    ::unsetenv("DPATH");
    // The script copies these two files, so they must exist before a load can start it.
    write_file(dir_ / "good.pro", good_bytes());
    write_file(dir_ / "old.pro", start_bytes(Start::back_level));
    // The stand-in compiler: records its arguments, says what say holds,
    // and writes what mode asks for.
    const fs::path script = dir_ / "bin" / "folxpro";
    // $1 is the text profile and $2 the file to write. For a mode other than good or old nothing
    // is written, yet the exit code is still 0, so a failed compile shows only in the profile
    // file. The temporary stream closes at the end of the statement, which puts the script on disk
    // before it is run.
    std::ofstream(script) << "#!/bin/sh\n"
                             "d='" << dir_.string() << "'\n"
                             "echo \"$@\" >> \"$d/args\"\n"
                             "[ -f \"$d/say\" ] && cat \"$d/say\" >&2\n"
                             "case \"$(cat \"$d/mode\")\" in\n"
                             "  good) cp \"$d/good.pro\" \"$2\" ;;\n"
                             "  old) cp \"$d/old.pro\" \"$2\" ;;\n"
                             "esac\n"
                             "exit 0\n";
    // A newly written file has no execute permission, and without it the script could not be
    // started from PATH.
    fs::permissions(script, fs::perms::owner_all);
    def_file_name.set((dir_ / "FOLDRIX.DEF").string());
    pro_file_name.set(pro().string());
    // The setting keeps the upper-case name with its extension, while the script is called
    // folxpro. The lookup has to bridge that difference.
    pro_exe_file_name.set("FOLXPRO.EXE");
    clock_display = 1;
    rc = 0;
    clear_shown_messages();
  }
  void TearDown() override {
    ::setenv("PATH", old_path_.c_str(), 1);
    ::unsetenv("DPATH");
    set_builtin_defaults();
  }

  fs::path pro() const { return dir_ / "FOLDRIX.PRO"; }
  void set_compiler(Compiler c) {
    std::ofstream(dir_ / "mode") << (c == Compiler::writes_good ? "good" : c == Compiler::writes_nothing ? "nothing" : "old");
  }
  // echo puts both arguments on one line, so lines equal runs. If the compiler was not started
  // there is no args file, the stream fails to open and the count is 0.
  int compiler_runs() const {
    std::ifstream in(dir_ / "args");
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  // Matches a part of a message. The recorded text begins with the kind of box, such as "timed: ",
  // so an expectation can pin the kind too.
  bool shown(const std::string& part) const {
    for (const std::string& m : shown_messages())
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
  std::string messages() const {
    std::string all;
    for (const std::string& m : shown_messages()) all += "\n  " + m;
    return all;
  }

  // Must stay declared before dir_, which is initialised from it; members are built in order of
  // declaration.
  Sandbox sandbox_{"keys"};
  fs::path dir_ = sandbox_.base;
  std::string old_path_;
};

TEST_F(GetKeys, CompilesWhenNeededAndNeverRunsADamagedProfile) {
  // result is 0 for a loaded profile, 1 when there is still no profile, and -1 when one exists but
  // cannot be used. runs counts compiler starts: a missing file that compiles to a back-level one
  // takes 2, one for the missing file and one more for the level.
  struct Case {
    const char* name;
    Start start;
    bool text_profile;
    Compiler compiler;
    int result;
    int runs;
    std::vector<std::string> says;
  } cases[] = {
      {"valid", Start::good, true, Compiler::writes_nothing, 0, 0, {}},
      {"missing, no text profile", Start::none, false, Compiler::writes_good, 1, 0, {}},
      {"missing",
       Start::none,
       true,
       Compiler::writes_good,
       0,
       1,
       {"timed: Can't open profile.  FOLDRIX.PRO IS REQUIRED TO RUN FOLDRIX!!",
        "timed: Please wait, Trying to compile " + pro().string() + "! ",
        "timed: FOLXPRO has completed the compile.  Your New FOLDRIX.PRO has been created!"}},
      {"missing, compiler writing nothing",
       Start::none,
       true,
       Compiler::writes_nothing,
       1,
       1,
       {"timed: FOLXPRO was unable to create a New FOLDRIX.PRO!!"}},
      {"missing, compiler writing a back-level file",
       Start::none,
       true,
       Compiler::writes_back_level,
       -1,
       2,
       {"FOLXPRO has completed the compile, but the FOLDRIX.PRO is still backlevel!"}},
      {"back-level then recompiled",
       Start::back_level,
       true,
       Compiler::writes_good,
       0,
       1,
       {"popup: The OS2 Profile: " + pro().string() + " is at a BACK LEVEL!\n\nPlease wait, FOLXPRO is compiling " +
            pro().string() + "! ",
        "timed: FOLXPRO has completed the compile.  Your New FOLDRIX.PRO has been created!"}},
      {"back-level, compiler writing nothing",
       Start::back_level,
       true,
       Compiler::writes_nothing,
       -1,
       1,
       {"timed: FOLXPRO has completed the compile, but the FOLDRIX.PRO is still backlevel!"}},
      {"truncated", Start::truncated, true, Compiler::writes_good, 0, 1, {" is DAMAGED!"}},
      {"truncated, compiler writing nothing",
       Start::truncated,
       true,
       Compiler::writes_nothing,
       -1,
       1,
       {"timed: FOLXPRO has failed the compile.  Your New FOLDRIX.PRO has not been created!"}},
      {"key past the code", Start::key_past_code, true, Compiler::writes_good, 0, 1, {" is DAMAGED!"}},
      {"empty file", Start::empty, true, Compiler::writes_good, 0, 1, {" is DAMAGED!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one directory, so the run count, both profiles and the messages of the case
    // before must go first. Removing a file that does not exist is no error here.
    fs::remove(dir_ / "args");
    fs::remove(pro());
    fs::remove(dir_ / "FOLDRIX.DEF");
    clear_shown_messages();
    clock_display = 1;
    if (c.start != Start::none) write_file(pro(), start_bytes(c.start));
    if (c.text_profile) std::ofstream(dir_ / "FOLDRIX.DEF") << "startup : rc = 7 ;\n";
    set_compiler(c.compiler);
    // Loads an empty profile so that enter is 0 before the call. Otherwise the key table of an
    // earlier successful case would hide a load that did nothing, or look like one taken from a
    // damaged file.
    install_compiled_profile(test_folxpro::compile("").profile);

    EXPECT_EQ(get_keys(pro().string()), c.result) << messages();
    EXPECT_EQ(compiler_runs(), c.runs);
    for (const std::string& s : c.says) EXPECT_TRUE(shown(s)) << s << messages();
    if (c.result == 0) {
      EXPECT_NE(key_table[key::enter], 0);
      EXPECT_EQ(loaded_profile_path, pro().string());
      // Entry 0 of the key table is the startup program. With rc cleared first, the 7 can only
      // come from running it.
      rc = 0;
      do_it(key_table[0], tree_mode, 0);
      EXPECT_EQ(rc.load(), 7);
    } else {
      EXPECT_EQ(key_table[key::enter], 0) << "nothing of a damaged profile is taken";
    }
    if (c.result == -1) {
      EXPECT_EQ(clock_display.load(), 0);
    }
  }
}

TEST_F(GetKeys, CompilerGetsTheFileNamesAndItsMessagesAreShown) {
  std::ofstream(dir_ / "FOLDRIX.DEF") << "startup : rc = 7 ;\n";
  // The text starts with an empty line, which the popup expected below no longer has.
  std::ofstream(dir_ / "say") << "\nError - improper key name, line 3.\nUnrecognized command, line 4";
  set_compiler(Compiler::writes_good);
  // The answer must be queued before the call, since the box is shown while get_keys runs.
  push_box_answer(13);  // the compiler's messages wait for a key
  ASSERT_EQ(get_keys(pro().string()), 0) << messages();
  EXPECT_EQ(slurp(dir_ / "args"), (dir_ / "FOLDRIX.DEF").string() + " " + pro().string() + "\n");
  EXPECT_TRUE(shown("popup: Error - improper key name, line 3.\nUnrecognized command, line 4")) << messages();
}

TEST_F(GetKeys, MissingCompilerIsReported) {
  // With the text profile present the loader goes on to look for the compiler, which is the step
  // that has to fail here.
  std::ofstream(dir_ / "FOLDRIX.DEF") << "startup : rc = 7 ;\n";
  pro_exe_file_name.set("NOSUCHXPRO.EXE");
  EXPECT_EQ(find_profile_compiler(pro_exe_file_name.get()), "");
  push_box_answer(13);  // the missing-program box waits for a key
  EXPECT_EQ(get_keys(pro().string()), 1);
  EXPECT_TRUE(shown("missing: The PROFILE COMPILER Program: NOSUCHXPRO.EXE is missing!")) << messages();
}

TEST_F(GetKeys, ProfileFoundAlongDpathAndWithoutRegardToCase) {
  fs::create_directories(dir_ / "dp");
  write_file(dir_ / "dp" / "FOLDRIX.PRO", good_bytes());
  ::setenv("DPATH", (dir_ / "nothing").string().append(";").append((dir_ / "dp").string()).c_str(), 1);
  ASSERT_EQ(get_keys("FOLDRIX.PRO"), 0) << messages();
  EXPECT_EQ(loaded_profile_path, (dir_ / "dp" / "FOLDRIX.PRO").string());

  // Only the lower-case name exists in this directory, while the path asked for is in upper case.
  write_file(dir_ / "foldrix.pro", good_bytes());
  EXPECT_EQ(get_keys(pro().string()), 0) << messages();
  EXPECT_EQ(compiler_runs(), 0);
}

TEST_F(GetKeys, RealCompilerFoundAlongPath) {
  ::setenv("PATH", (std::string(FOLDRIX_BINARY_DIR) + ":" + old_path_).c_str(), 1);
  EXPECT_EQ(find_profile_compiler(pro_exe_file_name.get()), std::string(FOLDRIX_BINARY_DIR) + "/folxpro");
  // The new PATH leaves out the scratch bin directory, so the script cannot answer in place of the
  // built compiler.
  std::ofstream(dir_ / "FOLDRIX.DEF") << "startup : rc = 3 , while rc < 9 do rc = rc + 2 ; rs = \"loaded\" ;\n"
                                          "enter : beep ;\n";
  ASSERT_EQ(get_keys(pro().string()), 0) << messages();
  EXPECT_NE(key_table[key::enter], 0);
  EXPECT_EQ(do_it(key_table[0], tree_mode, 0), LOOP_CONTINUE);
  // rc goes 3, 5, 7, 9, and the loop ends because 9 < 9 is false.
  EXPECT_EQ(rc.load(), 9);
  EXPECT_EQ(rs.get(), "loaded");

  // The next start loads it as it is; a damaged one is compiled again.
  const std::string compiled = slurp(pro());
  // The file is made an hour old so that a rewrite would show in its time stamp. The time is then
  // read back from the file, which allows for rounding by the file system.
  fs::last_write_time(pro(), fs::file_time_type::clock::now() - std::chrono::hours(1));
  const auto written = fs::last_write_time(pro());
  ASSERT_EQ(get_keys(pro().string()), 0);
  EXPECT_EQ(fs::last_write_time(pro()), written);
  fs::resize_file(pro(), compiled.size() - 3);
  clear_shown_messages();
  ASSERT_EQ(get_keys(pro().string()), 0) << messages();
  EXPECT_TRUE(shown(" is DAMAGED!"));
  // Compiling the same text again must give the same bytes, so the repaired file equals the first
  // one.
  EXPECT_EQ(slurp(pro()), compiled);
}

}  // namespace
