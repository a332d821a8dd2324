/*
 * Checks how a printer name is resolved and where print_file sends a file. Each test prints the
 * same two-line file, with the stub directory as the third argument, then reads back what arrived.
 * FOLDRIX_LPTn decides the route: a path is appended to, a value starting with a bar is run as a
 * command, and an unset one spools to LPTn.PRN in the stub directory. The variables are
 * process-wide, so the fixture clears them around each test.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/result_codes.h"
#include "tests/platform/fake_programs.h"

namespace {

using namespace platform;

class Printer : public ::testing::Test {
 protected:
  void SetUp() override {
    // A mapping inherited from the caller's environment would send a print elsewhere and fail the
    // spool tests.
    for (int n = 1; n <= 9; ++n) ::unsetenv(("FOLDRIX_LPT" + std::to_string(n)).c_str());
    file = stubs.write("report.txt", "page 1\npage 2\n", false);
  }
  void TearDown() override {
    for (int n = 1; n <= 9; ++n) ::unsetenv(("FOLDRIX_LPT" + std::to_string(n)).c_str());
  }
  FakePrograms stubs;
  std::string file;
};

TEST_F(Printer, PrinterNames) {
  // NUL gives 0, a valid device without a printer, while -1 means the name is no printer at all.
  struct Case {
    const char* name;
    int number;
  } cases[] = {{"LPT1", 1}, {"lpt9", 9}, {"LPT3:", 3}, {" LPT2 ", 2}, {"PRN", 1}, {"prn:", 1}, {"NUL", 0},
               {"LPT0", -1}, {"LPT10", -1}, {"COM1", -1}, {"", -1}, {"C:\\OUT.TXT", -1}};
  for (const Case& c : cases) EXPECT_EQ(printer_number(c.name), c.number) << c.name;
}

TEST_F(Printer, APrinterMappedToAFileGetsEachPrintAppended) {
  std::string out = stubs.path("printer.out");
  ::setenv("FOLDRIX_LPT2", out.c_str(), 1);
  EXPECT_EQ(print_file(file, "lpt2", stubs.dir()), 0);
  EXPECT_EQ(print_file(file, "LPT2:", stubs.dir()), 0);
  EXPECT_EQ(FakePrograms::read(out), "page 1\npage 2\npage 1\npage 2\n");
  EXPECT_FALSE(FakePrograms::exists(stubs.path("LPT2.PRN")));
}

TEST_F(Printer, APrinterMappedToACommandGetsTheFileOnItsInput) {
  stubs.write("lp-stub", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + stubs.path("lp.args") + "'\ncat > '" +
                             stubs.path("lp.out") + "'\n");
  ::setenv("FOLDRIX_LPT3", "|lp-stub -d  office", 1);
  EXPECT_EQ(print_file(file, "LPT3", stubs.dir()), 0);
  EXPECT_EQ(FakePrograms::read(stubs.path("lp.out")), "page 1\npage 2\n");
  // The stub prints a bar after each argument, so the two spaces in the mapping are seen to
  // produce no empty argument between -d and office.
  EXPECT_EQ(FakePrograms::read(stubs.path("lp.args")), "-d|office|");
  ::setenv("FOLDRIX_LPT3", "|no_such_spooler", 1);
  EXPECT_EQ(print_file(file, "LPT3", stubs.dir()), rc_os::FILE_NOT_FOUND);
}

TEST_F(Printer, UnmappedPrintersSpoolIntoAPrivateFileThatIsNeverASymlink) {
  EXPECT_EQ(print_file(file, "PRN", stubs.dir()), 0);
  std::string spool = stubs.path("LPT1.PRN");
  EXPECT_EQ(FakePrograms::read(spool), "page 1\npage 2\n");
  struct stat st;
  ASSERT_EQ(::stat(spool.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  std::string victim = stubs.write("victim", "keep\n", false);
  // The spool name already exists as a link, so following it would write into victim.
  ASSERT_EQ(::symlink(victim.c_str(), stubs.path("LPT4.PRN").c_str()), 0);
  EXPECT_NE(print_file(file, "LPT4", stubs.dir()), 0);
  EXPECT_EQ(FakePrograms::read(victim), "keep\n");
}

TEST_F(Printer, RefusedSourcesAndDevices) {
  EXPECT_EQ(print_file(stubs.path("missing.txt"), "LPT1", stubs.dir()), rc_os::FILE_NOT_FOUND);
  std::string fifo = stubs.path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A plain blocking open of a FIFO without a writer would hang, so the source has to be refused
  // instead.
  EXPECT_EQ(print_file(fifo, "LPT1", stubs.dir()), rc_os::ACCESS_DENIED);
  EXPECT_EQ(print_file(file, "COM1", stubs.dir()), rc_os::INVALID_NAME);
  EXPECT_EQ(print_file(file, "NUL", stubs.dir()), 0);
  EXPECT_FALSE(FakePrograms::exists(stubs.path("LPT1.PRN")));
}

}  // namespace
