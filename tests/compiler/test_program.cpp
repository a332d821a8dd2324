// FOLXPRO's command line: file names, exit status and the safe write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "compile_helpers.h"
#include "compiler/folxpro_program.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"

namespace fs = std::filesystem;

namespace {

using test_files::slurp;
using test_files::spit;

// Runs the program's main function inside the test process, in a fresh working directory that
// belongs to the test. Tests name their files without a path, and files() shows whether a run left
// anything behind.
class FolxproProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("FOLDRIX_HEADLESS", "1", 1);
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("folxpro-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Step out first, so that the process does not stand in a directory that is being removed.
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
  }

  // Runs the program; stderr is captured into err_.
  int run(std::vector<std::string> args) {
    args.insert(args.begin(), "folxpro");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must not change or grow from here until
    // the call returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    const int rc = folxpro::folxpro_main(static_cast<int>(args.size()), argv.data());
    err_ = testing::internal::GetCapturedStderr();
    return rc;
  }

  // Only the named files are in the directory (no temporary files left).
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }

  fs::path dir_, old_cwd_;
  std::string err_;
};

// The size adds up from the header of 1028, code byte 0, 32 bytes for startup and 68 for the IF
// definition. The text mixes a CR LF line end with none at the end, and neither causes a message.
TEST_F(FolxproProgram, CompilesByHand) {
  spit("in.def", "startup : rc = 0 ;\r\nenter : if rc == 1 then quit ; ;");
  EXPECT_EQ(run({"in.def", "out.pro"}), 0);
  EXPECT_EQ(err_, "");
  const std::string out = slurp("out.pro");
  EXPECT_EQ(out.size(), 1028u + 1u + 32u + 68u);
  pro::CompiledProfile p;
  EXPECT_EQ(pro::read_compiled_profile("out.pro", p), pro::profile_ok);
  EXPECT_EQ(files(), (std::set<std::string>{"in.def", "out.pro"}));
}

// The names of the command line are the working directory's, also where
// no drive of the drive table holds it.
TEST_F(FolxproProgram, RelativeNamesAreFromTheWorkingDirectoryWhateverTheDrives) {
  Sandbox elsewhere("folxpro-drives");
  // Drive C leads to another directory, so a name taken through the drive table would show up
  // there.
  elsewhere.drives("C=" + elsewhere.base.string());
  fs::create_directories("sub");
  spit("sub/in.def", "startup : rc = 0 ;\n");
  EXPECT_EQ(run({"sub/in.def", "sub/out.pro"}), 0) << err_;
  EXPECT_TRUE(fs::exists(dir_ / "sub" / "out.pro"));
  EXPECT_FALSE(fs::exists(elsewhere.base / "sub"));
}

// A bad definition is dropped with a message, but the run still ends with status 0 and writes the
// rest.
TEST_F(FolxproProgram, CompileErrorsStillWriteTheProfile) {
  spit("in.def", "enter : beeep ;\nf1 : beep ;\n");
  EXPECT_EQ(run({"in.def", "out.pro"}), 0);
  EXPECT_EQ(err_, "\nUnrecognized command, line 1");
  EXPECT_TRUE(fs::exists("out.pro"));
}

// A default name matches an existing file in whatever case, and the output goes into that file
// under its present spelling. Only when there is none is foldrix.pro created in lower case.
TEST_F(FolxproProgram, DefaultNamesIgnoreCase) {
  spit("FOLDRIX.DEF", "startup : rc = 0 ;");
  spit("Foldrix.Pro", "old");
  EXPECT_EQ(run({}), 0);
  EXPECT_EQ(files(), (std::set<std::string>{"FOLDRIX.DEF", "Foldrix.Pro"}));
  EXPECT_EQ(slurp("Foldrix.Pro").size(), 1028u + 33u);
  fs::remove("Foldrix.Pro");
  EXPECT_EQ(run({}), 0);
  EXPECT_EQ(files(), (std::set<std::string>{"FOLDRIX.DEF", "foldrix.pro"}));
  // One name given: the compiled profile keeps its default.
  spit("other.def", "");
  EXPECT_EQ(run({"other.def"}), 0);
  // An empty text compiles to the 1029-byte profile with no key bound, so the size proves that
  // other.def was read and not FOLDRIX.DEF.
  EXPECT_EQ(slurp("foldrix.pro").size(), 1029u);
}

TEST_F(FolxproProgram, MissingTextProfile) {
  spit("out.pro", "old");
  EXPECT_EQ(run({"nosuch.def", "out.pro"}), -1);
  EXPECT_EQ(err_, "Can't open nosuch.def\n");
  // The old output must survive a run that finds no input.
  EXPECT_EQ(slurp("out.pro"), "old");
}

TEST_F(FolxproProgram, CompiledProfileCannotBeCreated) {
  spit("in.def", "startup : rc = 0 ;");
  EXPECT_EQ(run({"in.def", "nodir/out.pro"}), -1);
  EXPECT_EQ(err_, "Can't open nodir/out.pro\n");
  // A directory in the way: the rename fails, nothing is left behind.
  fs::create_directory("busy.pro");
  spit("busy.pro/x", "");
  EXPECT_EQ(run({"in.def", "busy.pro"}), -1);
  // The listing covers the top level only, so the file inside busy.pro does not appear in it.
  EXPECT_EQ(files(), (std::set<std::string>{"in.def", "busy.pro"}));
}

TEST_F(FolxproProgram, SymbolOverflowLeavesTheOldProfile) {
  std::string text = "startup : ";
  for (int n = 0; n < 201; ++n) text += "v" + std::to_string(n) + " = 1 ,\n";
  spit("in.def", text + ";");
  spit("out.pro", "old");
  EXPECT_EQ(run({"in.def", "out.pro"}), 3);
  EXPECT_EQ(err_, "\nToo many symbols, line 201");
  EXPECT_EQ(slurp("out.pro"), "old");
  EXPECT_EQ(files(), (std::set<std::string>{"in.def", "out.pro"}));
}

TEST_F(FolxproProgram, CodeAreaFullLeavesTheOldProfile) {
  std::string text = "startup :\n";
  for (int n = 0; n < 80; ++n) text += "rs = \"" + std::string(900, 'y') + "\" ,\n";
  spit("in.def", text + ";");
  spit("out.pro", "old");
  EXPECT_EQ(run({"in.def", "out.pro"}), folxpro::compile_code_full);
  EXPECT_EQ(err_, "\nError - code area full, line 71.");
  EXPECT_EQ(slurp("out.pro"), "old");
}

TEST_F(FolxproProgram, WriteReplacesTheOldFileWhole) {
  const test_folxpro::Compiled c = test_folxpro::compile("enter : beep ;");
  // The old file is longer than the new one, so an overwrite that kept its length would leave a
  // tail of z behind.
  spit("x.pro", std::string(5000, 'z'));
  ASSERT_EQ(folxpro::write_pro_file("x.pro", c.profile), 0);
  const std::string out = slurp("x.pro");
  const std::vector<uint8_t> want = c.bytes();
  EXPECT_EQ(out, std::string(want.begin(), want.end()));
  EXPECT_EQ(files(), (std::set<std::string>{"x.pro"}));
}

}  // namespace
