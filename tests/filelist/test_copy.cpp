/*
 * Copies, moves and overwrites real files on temporary drives while chosen file system calls are
 * made to fail, to prove that a failure or Escape costs no data. A test arms a FaultyFileSystem,
 * puts it in use through ScopedFileSystem around the call under test, and afterwards checks the
 * result, the messages shown and the bytes on disk. The Copy tests mainly call copy_files
 * directly; the Engine tests go through window_cmd and need the files created, the list loaded and
 * the items marked, in that order. Settings, the key slot and the list are globals, so the
 * fixtures reset what the tests depend on.
 */
#include "filelist/copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/progress.h"
#include "filelist/file_functions.h"
#include "filelist/file_list.h"
#include "filelist/rename_delete.h"
#include "platform/faulty_file_system.h"
#include "platform/file_system.h"
#include "tests/filelist/list_fixture.h"

namespace {

using namespace list_test;
using platform::FaultyFileSystem;
using platform::FsOp;

// The same seed gives the same bytes on every run. With content that does not repeat, a chunk that
// is lost, doubled or misplaced shows up in the comparison.
std::string random_bytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

bool shown(const std::string& line) {
  // Kept in a local so that begin and end belong to the same vector. The whole line must match,
  // including a prefix such as "confirm: " or "timed: ".
  const std::vector<std::string> m = shown_messages();
  return std::find(m.begin(), m.end(), line) != m.end();
}

// The names in a directory that a writer left behind.
std::vector<std::string> temporaries(const fs::path& dir) {
  // rfind with position 0 can match only at the start, so this collects the names that begin with
  // the prefix.
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(".foldrix-", 0) == 0) out.push_back(e.path().filename().string());
  return out;
}

class Copy : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    fs::create_directories(d_ / "OUT");
    override_readonly_ask_flag = 0;
    // Three overwrite passes; the secure overwrite test lowers the number itself.
    num_secure_writes = 3;
    // -1 stands for no key waiting. A leftover 27 would stop the next copy as if Escape had been
    // pressed.
    key_slot = -1;
  }
  void TearDown() override {
    key_slot = -1;
    ListTest::TearDown();
  }
  fs::path src() const { return c_ / "WORK" / "data.bin"; }
  fs::path dst() const { return d_ / "OUT" / "data.bin"; }
};

constexpr size_t big = (size_t(5) << 20) / 2;  // two and a half read buffers
// 1048576 bytes, so a fault set here strikes where one buffer ends and the next begins. big is
// 2621440, two full chunks and a half one.
constexpr int64_t chunk = int64_t(1) << 20;

// Every failure on the way leaves the source and the old destination as
// they were, no temporary file, and a message.
TEST_F(Copy, FaultTableLosesNothing) {
  const std::string data = random_bytes(big, 1);
  struct Case {
    const char* what;
    // A plain function pointer, which these lambdas convert to because they capture nothing. The
    // loop below depends on being able to compare it.
    void (*arm)(FaultyFileSystem&, int64_t);
    int64_t at;
    const char* message;
  };
  // All but one byte get through, so the fault hits the very end of the half chunk.
  const int64_t last = static_cast<int64_t>(big) - 1;
  const std::vector<Case> cases = {
      {"disk full at 0", [](FaultyFileSystem& f, int64_t n) { f.no_space_after(n); }, 0, "confirm: Error writing file."},
      {"disk full at 1", [](FaultyFileSystem& f, int64_t n) { f.no_space_after(n); }, 1, "confirm: Error writing file."},
      {"disk full at a chunk", [](FaultyFileSystem& f, int64_t n) { f.no_space_after(n); }, chunk,
       "confirm: Error writing file."},
      {"disk full at the last byte", [](FaultyFileSystem& f, int64_t n) { f.no_space_after(n); }, last,
       "confirm: Error writing file."},
      {"read error at 0", [](FaultyFileSystem& f, int64_t n) { f.read_error_after("data.bin", n); }, 0,
       "confirm: Error reading file."},
      {"read error at 1", [](FaultyFileSystem& f, int64_t n) { f.read_error_after("data.bin", n); }, 1,
       "confirm: Error reading file."},
      {"read error at a chunk", [](FaultyFileSystem& f, int64_t n) { f.read_error_after("data.bin", n); }, chunk,
       "confirm: Error reading file."},
      {"read error at the last byte", [](FaultyFileSystem& f, int64_t n) { f.read_error_after("data.bin", n); }, last,
       "confirm: Error reading file."},
      {"kernel copy fails", [](FaultyFileSystem& f, int64_t) { f.fail(FsOp::copy_range, "", EIO); }, 0,
       "confirm: Error reading file."},
      {"close fails", [](FaultyFileSystem& f, int64_t) { f.fail(FsOp::close, ".foldrix-", EIO); }, 0,
       "confirm: Error writing file."},
      {"rename fails", [](FaultyFileSystem& f, int64_t) { f.fail(FsOp::rename, ".foldrix-", EIO); }, 0,
       "confirm: Error writing file."},
      {"times fail", [](FaultyFileSystem& f, int64_t) { f.fail(FsOp::set_times, ".foldrix-", EIO); }, 0,
       "confirm: Error writing file."},
  };
  for (bool kernel : {true, false}) {
    for (const Case& c : cases) {
      // Index 8 is the row "kernel copy fails". A row added or removed above it changes the index
      // that belongs here.
      if (!kernel && c.arm == cases[8].arm) continue;  // the kernel copy is not used there
      SCOPED_TRACE(std::string(c.what) + (kernel ? " (kernel copy)" : " (read and write)"));
      // Both files are written anew for each row, so one row cannot hide damage done by the one
      // before.
      test_files::spit(src(), data);
      test_files::spit(dst(), "OLD CONTENTS");
      clear_shown_messages();
      // A fresh object per row, otherwise the faults armed earlier would still be active.
      FaultyFileSystem faulty;
      // EXDEV makes the copier fall back to reading and writing. EIO, as in the table, is a real
      // failure: it ends the copy and is reported as a read error.
      if (!kernel) faulty.fail(FsOp::copy_range, "", EXDEV);
      c.arm(faulty, c.at);
      int result = 0;
      {
        platform::ScopedFileSystem use(faulty);
        result = copy_files("C:\\WORK\\data.bin", "D:\\OUT\\data.bin", 1);
      }
      EXPECT_EQ(result, -1);
      EXPECT_TRUE(shown(c.message)) << testing::PrintToString(shown_messages());
      // New bytes go to a .foldrix- file beside the destination, which takes the final name by a
      // rename at the end. Whatever fails up to and including that rename leaves the old contents
      // under the old name.
      EXPECT_EQ(test_files::slurp(dst()), "OLD CONTENTS");
      EXPECT_EQ(test_files::slurp(src()), data);
      EXPECT_TRUE(temporaries(d_ / "OUT").empty());
    }
  }
}

TEST_F(Copy, BothCopiersGiveTheWholeFileWithItsTimeAndMode) {
  const std::string data = random_bytes(big, 2);
  for (bool kernel : {true, false}) {
    test_files::spit(src(), data);
    ::chmod(src().c_str(), 0640);
    // A date far in the past, so the times cannot agree merely because both files were just
    // written.
    set_mtime(src(), 1994, 5, 9, 8, 5, 6);
    test_files::spit(dst(), "OLD");
    FaultyFileSystem faulty;
    // ENOSYS has the same effect as EXDEV in the table above: the copier turns to read and write.
    if (!kernel) faulty.fail(FsOp::copy_range, "", ENOSYS);
    {
      platform::ScopedFileSystem use(faulty);
      EXPECT_EQ(copy_files("C:\\WORK\\data.bin", "D:\\OUT\\data.bin", 1), 0);
    }
    // Nothing else would show which copier ran, as both give the same file. Reads of data.bin
    // occur only when the kernel copy is refused.
    EXPECT_EQ(faulty.called(FsOp::read, "data.bin"), !kernel);
    EXPECT_EQ(test_files::slurp(dst()), data);
    EXPECT_EQ(fs::last_write_time(dst()), fs::last_write_time(src()));
    EXPECT_EQ(fs::status(dst()).permissions(), fs::status(src()).permissions());
    EXPECT_TRUE(temporaries(d_ / "OUT").empty());
  }
  // An empty file is copied too.
  test_files::spit(src(), "");
  // With no bytes to transfer, the destination must still come into being.
  EXPECT_EQ(copy_files("C:\\WORK\\data.bin", "D:\\OUT\\empty.bin", 1), 0);
  EXPECT_TRUE(fs::exists(d_ / "OUT" / "empty.bin"));
}

TEST_F(Copy, EscapeBetweenChunksLeavesTheOldDestination) {
  const std::string data = random_bytes(big, 3);
  test_files::spit(src(), data);
  test_files::spit(dst(), "OLD");
  FaultyFileSystem faulty;
  // The read and write loop is forced so that there are chunks to stop between.
  faulty.fail(FsOp::copy_range, "", EXDEV);
  // Escape is waiting before the copy starts. The copier finds it on the way and answers 27, which
  // callers can tell from the -1 of a failure.
  key_slot = 27;
  {
    platform::ScopedFileSystem use(faulty);
    EXPECT_EQ(copy_files("C:\\WORK\\data.bin", "D:\\OUT\\data.bin", 1), 27);
  }
  EXPECT_EQ(test_files::slurp(dst()), "OLD");
  EXPECT_TRUE(temporaries(d_ / "OUT").empty());
}

// E: is a second letter for C:.
class CopyIdentity : public Copy {
 protected:
  // The leading semicolon separates this entry from the drives that the base class sets up.
  std::string extra_drives() const override { return ";E=" + c_.string(); }
};

// One file under two names is never copied onto itself.
TEST_F(CopyIdentity, OneFileAsSourceAndDestinationIsRefused) {
  test_files::spit(c_ / "WORK" / "a.txt", "KEEP");
  fs::create_hard_link(c_ / "WORK" / "a.txt", c_ / "WORK" / "b.txt");
  // The same path, the path through a dot, another drive letter and a hard link. Comparing texts
  // would catch the first alone; the others need the identity of the file itself.
  const std::vector<std::string> same = {"C:\\WORK\\a.txt", "C:\\WORK\\.\\a.txt", "E:\\WORK\\a.txt", "C:\\WORK\\b.txt"};
  for (const std::string& other : same) {
    SCOPED_TRACE(other);
    clear_shown_messages();
    EXPECT_EQ(copy_files("C:\\WORK\\a.txt", other, 1), -1);
    EXPECT_TRUE(shown(std::string("timed: ") + same_paths_text)) << testing::PrintToString(shown_messages());
    // Opening the destination for writing could have emptied the source, so the contents are
    // checked as well as the answer.
    EXPECT_EQ(test_files::slurp(c_ / "WORK" / "a.txt"), "KEEP");
  }
}

// Root may write to a file of mode 0444, so an attempt to write proves nothing there. The question
// has to come from the permission bits.
TEST_F(Copy, AReadOnlyDestinationAsksEvenForRoot) {
  test_files::spit(src(), "NEW");
  test_files::spit(d_ / "OUT" / "X.TXT", "OLD");
  ::chmod((d_ / "OUT" / "X.TXT").c_str(), 0444);
  push_box_answer(0);
  EXPECT_NE(copy_proc(6, "C:\\WORK\\data.bin", "D:\\OUT\\X.TXT"), 0);
  EXPECT_TRUE(shown("ask: X.TXT is READ_ONLY!  Do you still want to COPY IT")) << testing::PrintToString(shown_messages());
  EXPECT_EQ(test_files::slurp(d_ / "OUT" / "X.TXT"), "OLD");
  // Yes clears it, copies, and the copy has the source's attributes.
  push_box_answer(1);
  // The copy takes the permissions of data.bin, so the 0444 set above is gone.
  EXPECT_EQ(copy_proc(6, "C:\\WORK\\data.bin", "D:\\OUT\\X.TXT"), 0);
  EXPECT_EQ(test_files::slurp(d_ / "OUT" / "X.TXT"), "NEW");
  EXPECT_EQ(fs::status(d_ / "OUT" / "X.TXT").permissions(), fs::status(src()).permissions());
}

TEST_F(Copy, SecureOverwriteWritesEachPatternAndFlushesEachPass) {
  test_files::spit(src(), "secret data!");
  FaultyFileSystem faulty;
  {
    platform::ScopedFileSystem use(faulty);
    // An empty destination means that the source itself is overwritten in place.
    EXPECT_EQ(copy_files("C:\\WORK\\data.bin", "", 1), 0);
  }
  // The file keeps its length: twelve bytes before, twelve X after.
  EXPECT_EQ(test_files::slurp(src()), std::string(12, 'X'));  // 0x58, the last pass
  int syncs = 0;
  // One flush per pass is required, because passes held in memory could merge and only the last
  // would reach the disk. The path test leaves out flushes of other files.
  for (const auto& c : faulty.calls())
    if (c.op == FsOp::sync && c.path.find("data.bin") != std::string::npos) ++syncs;
  EXPECT_EQ(syncs, 3);
  // Two passes end with 0x40.
  num_secure_writes = 2;
  EXPECT_EQ(copy_files("C:\\WORK\\data.bin", "", 1), 0);
  EXPECT_EQ(test_files::slurp(src()), std::string(12, '@'));
  // A single pass leaves 0xFF. Together with the runs above this fixes the order of the patterns
  // as 0xFF, 0x40, 0x58.
  num_secure_writes = 1;
  EXPECT_EQ(copy_files("C:\\WORK\\data.bin", "", 1), 0);
  EXPECT_EQ(test_files::slurp(src()), std::string(12, '\xFF'));
}

// Overwriting through a link would destroy a file the caller did not name, and with a second hard
// link the same contents would vanish under both names.
TEST_F(Copy, SecureOverwriteNeverThroughALinkNorIntoAFileWithOtherNames) {
  test_files::spit(c_ / "WORK" / "target.txt", "keep");
  fs::create_symlink(c_ / "WORK" / "target.txt", c_ / "WORK" / "link.txt");
  EXPECT_EQ(copy_files("C:\\WORK\\link.txt", "", 1), -1);
  fs::create_hard_link(c_ / "WORK" / "target.txt", c_ / "WORK" / "second.txt");
  // The path is the original one, yet it is refused: since the line above the file has two names.
  EXPECT_EQ(copy_files("C:\\WORK\\target.txt", "", 1), -1);
  EXPECT_EQ(test_files::slurp(c_ / "WORK" / "target.txt"), "keep");
}

TEST_F(Copy, ATypedPathTakesTheOneNameThatMatchesWithoutCase) {
  fs::create_directories(d_ / "Out" / "Mixed");
  fs::create_directories(d_ / "twice");
  fs::create_directories(d_ / "TWICE");
  // SetUp made OUT, and an exact match wins over Out. OUT holds no match for MIXED, so that part
  // stays as typed.
  EXPECT_EQ(typed_path_case("D:\\OUT\\MIXED"), "D:\\OUT\\MIXED");  // D:\OUT exists as typed
  EXPECT_EQ(typed_path_case("D:\\OUT\\MIXED\\"), "D:\\OUT\\MIXED\\");
  // With OUT gone, Out is the single match that ignores case, and the search can go on to Mixed
  // below it.
  fs::remove_all(d_ / "OUT");
  EXPECT_EQ(typed_path_case("D:\\OUT\\MIXED"), "D:\\Out\\Mixed");
  EXPECT_EQ(typed_path_case("D:\\Twice\\X"), "D:\\Twice\\X");  // two names match: as typed
  EXPECT_EQ(typed_path_case("D:\\NONE\\X"), "D:\\NONE\\X");
}

TEST_F(Copy, SpecialCopyCompares) {
  test_files::spit(src(), "ABCDEF");
  test_files::spit(dst(), "ABCDEF");
  set_mtime(src(), 2024, 3, 1, 13, 30, 1);
  set_mtime(dst(), 2024, 3, 1, 13, 30, 0);
  spcopy_ts_enabled = 1;
  // The same two-second step: skipped; one step older: copied.
  EXPECT_EQ(VXCompareFiles("C:\\WORK\\data.bin", "D:\\OUT\\data.bin"), 1);
  set_mtime(dst(), 2024, 3, 1, 13, 29, 58);
  EXPECT_EQ(VXCompareFiles("C:\\WORK\\data.bin", "D:\\OUT\\data.bin"), 0);
  spcopy_ts_enabled = 0;
  spcopy_exact_enabled = 1;
  // The destination is still three seconds older, yet it is skipped: with the exact compare alone,
  // equal bytes decide.
  EXPECT_EQ(VXCompareFiles("C:\\WORK\\data.bin", "D:\\OUT\\data.bin"), 1);
  // The same length with a different last byte, so the comparison has to read to the end.
  test_files::spit(dst(), "ABCDEg");
  EXPECT_EQ(VXCompareFiles("C:\\WORK\\data.bin", "D:\\OUT\\data.bin"), 0);
  test_files::spit(dst(), "ABCDEFG");  // longer: different
  EXPECT_EQ(VXCompareFiles("C:\\WORK\\data.bin", "D:\\OUT\\data.bin"), 0);
  // A missing destination is always copied; a missing source never.
  EXPECT_EQ(VXCompareFiles("C:\\WORK\\data.bin", "D:\\OUT\\none.bin"), 0);
  // There is nothing to copy, so the pair is answered like an equal one.
  EXPECT_EQ(VXCompareFiles("C:\\WORK\\none.bin", "D:\\OUT\\data.bin"), 1);
}

// The engine on a marked list: COPY onto an existing file, MOVE across
// drives, MOVE whose copy fails, Escape after two items.
class Engine : public Copy {
 protected:
  void load() {
    ASSERT_EQ(get_files_list(1, 0, 1, 1, pc_mode, 0), 0);
    full_screen_record();
  }
  // Marks one entry and gives its index, or -1 when the name is not in the list. The marks in the
  // entries are all the engine needs here.
  int mark(const std::string& name) {
    for (size_t i = 0; i < file_list.size(); ++i)
      if (entry_file_name(file_list[i]) == name) {
        file_list[i].mark = 1;
        return static_cast<int>(i);
      }
    return -1;
  }
  // As the tests below show, function 37 copies and 53 moves. With ask_flag at 0 an existing
  // destination is replaced without a question, so the tests queue no answer for it.
  int run(int function, const std::string& destination) {
    FileFunctionRequest r;
    r.window_type = pc_mode;
    r.function_number = static_cast<int16_t>(function);
    r.ask_flag = 0;
    r.destination = destination;
    r.list_window = current_window;
    r.space_check = 0;
    return window_cmd(r);
  }
};

// In entire mode the target depends on build_matching_paths: C:\WORK\one.txt goes to
// D:\BACK\WORK\one.txt with it and to D:\OUT\one.txt without it.
TEST_F(Engine, EntireSystemCopyBuildsMatchingPathsAndPassesOverItsDestination) {
  test_files::spit(c_ / "WORK" / "one.txt", "ONE");
  load();
  mark("one.txt");
  mode_set(mb::entire_mode);
  cur_disk = 1;
  // Matching paths: the list's directory below the destination, made first.
  build_matching_paths = 1;
  EXPECT_EQ(run(37, "D:\\BACK"), 0);
  EXPECT_EQ(test_files::slurp(d_ / "BACK" / "WORK" / "one.txt"), "ONE");
  // Without them the destination takes the files itself.
  build_matching_paths = 0;
  mark("one.txt");
  EXPECT_EQ(run(37, "D:\\OUT"), 0);
  EXPECT_EQ(test_files::slurp(d_ / "OUT" / "one.txt"), "ONE");
  // The destination's own directory is passed over without a word.
  clear_shown_messages();
  mark("one.txt");
  // Without entire mode this destination is refused with 27 and a message. Here it is one
  // directory among many, so it answers 0 and the walk can go on.
  EXPECT_EQ(run(53, "C:\\WORK\\"), 0);
  EXPECT_TRUE(fs::exists(c_ / "WORK" / "one.txt"));
  EXPECT_TRUE(shown_messages().empty());
  // The bit is global and would change how later window_cmd calls treat their destination.
  mode_clear(mb::entire_mode);
}

TEST_F(Engine, MarkedCopyReplacesAndMoveKeepsTheSourceOfAFailedCopy) {
  test_files::spit(c_ / "WORK" / "one.txt", "ONE");
  test_files::spit(c_ / "WORK" / "two.txt", "TWO");
  test_files::spit(d_ / "OUT" / "one.txt", "OLD");
  load();
  mark("one.txt");
  mark("two.txt");
  EXPECT_EQ(run(37, "D:\\OUT"), 0);
  EXPECT_EQ(test_files::slurp(d_ / "OUT" / "one.txt"), "ONE");
  EXPECT_EQ(test_files::slurp(d_ / "OUT" / "two.txt"), "TWO");

  // A move across drives: the sources go once their copies are whole.
  fs::remove(d_ / "OUT" / "one.txt");
  fs::remove(d_ / "OUT" / "two.txt");
  // Nothing is marked again: the marks are still there after the copy, and the move uses them.
  EXPECT_EQ(run(53, "D:\\OUT"), 0);
  EXPECT_EQ(test_files::slurp(d_ / "OUT" / "one.txt"), "ONE");
  EXPECT_FALSE(fs::exists(c_ / "WORK" / "one.txt"));
  EXPECT_FALSE(fs::exists(c_ / "WORK" / "two.txt"));
  // A moved item keeps its place in the list and gets a name that starts with an asterisk. One
  // such name among the first two entries is enough.
  EXPECT_EQ(file_list[0].name.rfind("*", 0) == 0 || file_list[1].name.rfind("*", 0) == 0, true);
}

TEST_F(Engine, AMoveOntoAFullDiskKeepsItsSource) {
  test_files::spit(c_ / "WORK" / "one.txt", random_bytes(5000, 4));
  load();
  mark("one.txt");
  FaultyFileSystem faulty;
  // 100 of the 5000 bytes fit, so the copy breaks off in the middle.
  faulty.no_space_after(100);
  // Closes the error box that the failed write brings up.
  push_box_answer(13);
  {
    platform::ScopedFileSystem use(faulty);
    EXPECT_NE(run(53, "D:\\OUT"), 0);
  }
  EXPECT_TRUE(fs::exists(c_ / "WORK" / "one.txt"));
  EXPECT_FALSE(fs::exists(d_ / "OUT" / "one.txt"));
  EXPECT_TRUE(temporaries(d_ / "OUT").empty());
}

TEST_F(Engine, AMoveWhoseCopyCannotBeFlushedKeepsItsSource) {
  test_files::spit(c_ / "WORK" / "one.txt", "ONE");
  load();
  mark("one.txt");
  FaultyFileSystem faulty;
  // The bytes are written but the flush on the destination side fails. The source may go only
  // after the copy is known to be on disk, so the move stops there.
  faulty.fail(FsOp::sync, "OUT", EIO);
  {
    platform::ScopedFileSystem use(faulty);
    EXPECT_NE(run(53, "D:\\OUT"), 0);
  }
  EXPECT_TRUE(shown("timed: COPY VERIFICATION FAILED!!  MOVE HALTED!!"));
  EXPECT_EQ(test_files::slurp(c_ / "WORK" / "one.txt"), "ONE");
}

TEST_F(Engine, EscapeAfterTheSecondItemLeavesTheRestMarked) {
  for (const char* n : {"a1.txt", "a2.txt", "a3.txt", "a4.txt", "a5.txt"}) test_files::spit(c_ / "WORK" / n, n);
  load();
  std::vector<int> items;
  // The indexes are kept because the marks are checked by position at the end.
  for (const char* n : {"a1.txt", "a2.txt", "a3.txt", "a4.txt", "a5.txt"}) items.push_back(mark(n));
  // The second copy's confirmation puts Escape into the key slot.
  confirm_each_answer = 0;
  struct EscapeAfter : platform::FaultyFileSystem {
    int closes = 0;
    int close(int fd) override {
      // The real close comes first, so the second copy is complete before Escape appears.
      const int r = FaultyFileSystem::close(fd);
      // Each copied file closes two descriptors, so the fourth close belongs to the second copy. A
      // change in how many files a copy opens shifts this number.
      if (++closes == 4) key_slot = 27;  // two copies: a source and a temporary each
      return r;
    }
  } faulty;
  {
    platform::ScopedFileSystem use(faulty);
    EXPECT_EQ(run(37, "D:\\OUT"), 27);
  }
  EXPECT_TRUE(fs::exists(d_ / "OUT" / "a1.txt"));
  EXPECT_TRUE(fs::exists(d_ / "OUT" / "a2.txt"));
  EXPECT_FALSE(fs::exists(d_ / "OUT" / "a3.txt"));
  // The items from the third on keep their marks, so the same command can be given again for the
  // rest.
  for (size_t k = 2; k < items.size(); ++k) EXPECT_EQ(file_list[static_cast<size_t>(items[k])].mark, 1);
}

TEST_F(Engine, TheSameDirectoryIsRefusedBeforeAnyQuestion) {
  test_files::spit(c_ / "WORK" / "one.txt", "ONE");
  load();
  mark("one.txt");
  // The closing backslash must not make the path look different, and the second call shows that
  // case does not either.
  EXPECT_EQ(run(37, "C:\\WORK\\"), 27);
  EXPECT_TRUE(shown(std::string("timed: ") + same_paths_text));
  EXPECT_EQ(run(37, "c:\\work"), 27);
}

TEST_F(Engine, NothingMarkedShowsTheTextOrAnswersMinusOneInAWalk) {
  test_files::spit(c_ / "WORK" / "one.txt", "ONE");
  load();
  EXPECT_EQ(run(37, "D:\\OUT"), 27);
  EXPECT_TRUE(shown("timed: NO MARKED FILES.  PLEASE MARK DESIRED FILES FIRST!!!!!"));
  // During a subtree walk an empty directory selection is normal. The answer -1 keeps it apart
  // from 27, which is also what Escape gives and would end the walk.
  mode_set(mb::subtree_function_running);
  EXPECT_EQ(run(37, "D:\\OUT"), -1);
  mode_clear(mb::subtree_function_running);
}

}  // namespace
