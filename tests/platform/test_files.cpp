/*
 * Exercises the file calls on real temporary directories: searches, attributes, deleting, moving,
 * handles and atomic writes. Files are mostly prepared and checked through the standard library or
 * direct system calls, while the calls under test go through the platform layer, where a
 * FaultyFileSystem can be put in for a scope to inject errors or watch for calls. Searches run
 * through find_all, which gathers every batch, and names_of, which reduces the result to a set of
 * names. The expected numbers are OS/2 result codes, except for the atomic writer, which returns
 * errno values.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/faulty_file_system.h"
#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/support/drive_test.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Reads through the standard library and so bypasses an installed FaultyFileSystem; the checks see
// what is really on disk.
std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every record of a search, batch by batch.
struct Found {
  int first_rc = -1;
  std::vector<FileFindBuf> records;
  std::vector<int> batches;
};
// The count is room on the way in and records found on the way out, so it is set again before each
// DosFindNext. With room 300, a directory of 700 files gives batches of 300, 300 and 100.
Found find_all(const std::string& filespec, uint16_t attr, uint16_t room = 300) {
  Found f;
  std::vector<FileFindBuf> buf;
  HDir h = HDIR_CREATE;
  uint16_t n = room;
  int rc = f.first_rc = DosFindFirst2(filespec, h, attr, buf, n, 1);
  while (rc == 0) {
    f.batches.push_back(n);
    f.records.insert(f.records.end(), buf.begin(), buf.begin() + n);
    n = room;
    rc = DosFindNext(h, buf, n);
  }
  // A search that started must end with 18 (no more files). If the first call failed, its code
  // stays in first_rc for the test to judge.
  if (f.first_rc == 0) {
    EXPECT_EQ(rc, 18);
  }
  DosFindClose(h);
  return f;
}

// The set hides duplicates and order; a test that cares about those has to look at the records
// too.
std::set<std::string> names_of(const Found& f) {
  std::set<std::string> s;
  for (const FileFindBuf& r : f.records) s.insert(r.name);
  return s;
}

class FilesTest : public DriveTest {
 protected:
  // The base runs first because it creates c_ and loads the table that the C: paths below need.
  // The attributes are set last, once the files exist.
  void SetUp() override {
    DriveTest::SetUp();
    write_file(c_ / "plain.txt", "12345");
    write_file(c_ / ".dotfile", "xx");
    write_file(c_ / "system.sys", "s");
    write_file(c_ / "hidden.dat", "h");
    write_file(c_ / "locked.txt", "r");
    fs::create_directories(c_ / "sub");
    fs::create_directories(c_ / ".dotdir");
    ASSERT_EQ(DosSetFileMode("C:\\system.sys", ATTR_SYSTEM), 0);
    ASSERT_EQ(DosSetFileMode("C:\\hidden.dat", ATTR_HIDDEN | ATTR_ARCHIVE), 0);
    ASSERT_EQ(DosSetFileMode("C:\\locked.txt", ATTR_READONLY), 0);
  }
};

// Read-only files count as normal, and so does the archive bit, which doesn't keep hidden.dat out
// of a search for hidden files. An entry needs each of its special bits allowed: .dotdir is both
// hidden and a directory, so neither bit alone brings it up.
TEST_F(FilesTest, AttributeFilterKeepsNormalEntriesAndAddsWhatItNames) {
  using Set = std::set<std::string>;
  Set normal = {"plain.txt", "locked.txt"};
  struct Case {
    uint16_t attr;
    Set expected;
  } cases[] = {
      {0, normal},
      {ATTR_HIDDEN, {"plain.txt", "locked.txt", ".dotfile", "hidden.dat"}},
      {ATTR_SYSTEM, {"plain.txt", "locked.txt", "system.sys"}},
      {ATTR_DIRECTORY, {"plain.txt", "locked.txt", "sub"}},
      {0x37, {"plain.txt", "locked.txt", ".dotfile", "hidden.dat", "system.sys", "sub", ".dotdir"}},
  };
  for (const Case& c : cases) EXPECT_EQ(names_of(find_all("C:\\*.*", c.attr)), c.expected) << c.attr;
}

TEST_F(FilesTest, RecordsCarryAttributesSizesAndDates) {
  Found f = find_all("C:\\*.*", 0x37);
  for (const FileFindBuf& r : f.records) {
    if (r.name == "plain.txt") {
      EXPECT_EQ(r.attrib, 0);
      EXPECT_EQ(r.size, 5);
      EXPECT_EQ(r.name_length, 9);
      struct stat st;
      ::stat((c_ / "plain.txt").c_str(), &st);
      // pack_date takes nanoseconds, so the seconds are widened to 64 bits before they are
      // multiplied.
      EXPECT_EQ(r.write_date, pack_date(int64_t(st.st_mtime) * 1000000000));
    }
    if (r.name == "locked.txt") {
      EXPECT_EQ(r.attrib, ATTR_READONLY);
    }
    if (r.name == "hidden.dat") {
      EXPECT_EQ(r.attrib, ATTR_HIDDEN | ATTR_ARCHIVE);
    }
    if (r.name == "system.sys") {
      EXPECT_EQ(r.attrib, ATTR_SYSTEM);
    }
    if (r.name == "sub") {
      EXPECT_EQ(r.attrib, ATTR_DIRECTORY);
      EXPECT_EQ(r.size, 0);
      EXPECT_FALSE(r.sealed);
    }
    if (r.name == ".dotdir") {
      EXPECT_EQ(r.attrib, ATTR_DIRECTORY | ATTR_HIDDEN);
    }
  }
  // The stored bits live in the extended attribute.
  char v[16] = {};
  // getxattr adds no terminator; the zeroed buffer supplies the one that the string comparison
  // needs.
  ASSERT_GT(::getxattr((c_ / "hidden.dat").c_str(), attrib_xattr, v, sizeof v), 0);
  EXPECT_STREQ(v, "HA");
}

TEST_F(FilesTest, DotEntriesComeFirstOutsideTheRootOnly) {
  write_file(c_ / "sub" / "a", "");
  Found root = find_all("C:\\*.*", ATTR_DIRECTORY);
  EXPECT_EQ(names_of(root).count("."), 0u);
  Found sub = find_all("C:\\sub\\*.*", ATTR_DIRECTORY);
  ASSERT_EQ(sub.records.size(), 3u);
  EXPECT_EQ(sub.records[0].name, ".");
  EXPECT_EQ(sub.records[1].name, "..");
  EXPECT_EQ(sub.records[2].name, "a");
}

// A wildcard makes the match ignore case, while a name without one must match exactly: f?o finds
// both Foo and foo, but FOO finds neither. The sizes 1 and 2 tell the two files apart.
TEST_F(FilesTest, PatternsIgnoreCaseButExactNamesDoNot) {
  write_file(c_ / "Foo", "1");
  write_file(c_ / "foo", "22");
  write_file(c_ / "README", "");
  EXPECT_EQ(names_of(find_all("C:\\*.TXT", 0)), (std::set<std::string>{"plain.txt", "locked.txt"}));
  EXPECT_EQ(names_of(find_all("C:\\FOO", 0)), std::set<std::string>{});
  Found exact = find_all("C:\\Foo", 0);
  ASSERT_EQ(exact.records.size(), 1u);
  EXPECT_EQ(exact.records[0].size, 1);
  EXPECT_EQ(names_of(find_all("C:\\f?o", 0)), (std::set<std::string>{"Foo", "foo"}));
  EXPECT_EQ(names_of(find_all("C:\\README.*", 0)), std::set<std::string>{"README"});
  // The failures differ: 18 for a directory without a match, 3 for a missing directory, 15 for an
  // unknown drive and 21 for a drive that isn't ready.
  EXPECT_EQ(find_all("C:\\*.none", 0).first_rc, 18);
  EXPECT_EQ(find_all("C:\\missing\\*.*", 0).first_rc, 3);
  EXPECT_EQ(find_all("Q:\\*.*", 0).first_rc, 15);
  EXPECT_EQ(find_all("A:\\*.*", 0).first_rc, 21);
}

TEST_F(FilesTest, SevenHundredFilesComeInBatchesInNameOrder) {
  fs::path big = c_ / "big";
  fs::create_directories(big);
  for (int i = 0; i < 700; ++i) write_file(big / ("F" + std::to_string(1000 + i) + ((i % 2) ? ".a" : ".B")), "x");
  Found f = find_all("C:\\big\\*.*", 0);
  EXPECT_EQ(f.batches, (std::vector<int>{300, 300, 100}));
  ASSERT_EQ(f.records.size(), 700u);
  // As many distinct names as records means that no file was repeated or lost where one batch ends
  // and the next begins.
  EXPECT_EQ(names_of(f).size(), 700u);
  EXPECT_EQ(f.records.front().name, "F1000.B");
  EXPECT_EQ(f.records.back().name, "F1699.a");
}

TEST_F(FilesTest, SymbolicLinksAreListedAndNeverFollowed) {
  // The link points to the directory that holds it, so a scan that followed it would go round
  // without end. It must therefore be listed as a link, without the directory bit.
  fs::create_directory_symlink(".", c_ / "sub" / "loop");
  fs::create_symlink(c_ / "plain.txt", c_ / "link.txt");
  Found f = find_all("C:\\sub\\*.*", 0x37);
  bool seen = false;
  for (const FileFindBuf& r : f.records)
    if (r.name == "loop") {
      seen = true;
      EXPECT_FALSE(r.attrib & ATTR_DIRECTORY);
      EXPECT_TRUE(S_ISLNK(r.file_mode));
    }
  EXPECT_TRUE(seen);
  EXPECT_FALSE(scan_may_enter("C:\\sub\\loop"));
  EXPECT_EQ(DosDelete("C:\\link.txt"), 0);  // the link goes, its target stays
  EXPECT_TRUE(fs::exists(c_ / "plain.txt"));
}

TEST_F(FilesTest, FifosAreListedButNeverOpened) {
  ASSERT_EQ(::mkfifo((c_ / "pipe").c_str(), 0644), 0);
  // Installed to record calls, not to inject a fault. Opening a FIFO for reading can block until a
  // writer appears, so the refusal has to come before any open is made.
  FaultyFileSystem faulty;
  ScopedFileSystem use(faulty);
  Found f = find_all("C:\\*.*", 0);
  EXPECT_EQ(names_of(f).count("pipe"), 1u);
  HFile h = -1;
  uint16_t action = 0;
  EXPECT_EQ(DosOpen("C:\\pipe", h, action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY), 5);
  EXPECT_FALSE(faulty.called(FsOp::open, "pipe"));
}

TEST_F(FilesTest, ReadOnlyFilesRefuseDeleteWriteAndReplaceEvenForRoot) {
  struct stat st;
  ::stat((c_ / "locked.txt").c_str(), &st);
  // Setting read-only clears all three write bits. Root may write regardless of them, so the calls
  // below must check the attribute themselves to return 5.
  EXPECT_EQ(st.st_mode & 0222, 0u);
  EXPECT_EQ(DosDelete("C:\\locked.txt"), 5);
  HFile h = -1;
  uint16_t action = 0;
  EXPECT_EQ(DosOpen("C:\\locked.txt", h, action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_WRITEONLY), 5);
  EXPECT_EQ(DosOpen("C:\\locked.txt", h, action, 0, 0, OPEN_ACTION_REPLACE_IF_EXISTS, OPEN_ACCESS_READONLY), 5);
  EXPECT_EQ(replace_file("C:\\plain.txt", "C:\\locked.txt"), 5);
  EXPECT_EQ(read_all(c_ / "locked.txt"), "r");
  // Clearing read-only lets it go.
  EXPECT_EQ(DosSetFileMode("C:\\locked.txt", 0), 0);
  // Starts with a value other than the expected one, so the zero has to come from the call.
  uint16_t attr = 0xFF;
  EXPECT_EQ(DosQFileMode("C:\\locked.txt", attr), 0);
  EXPECT_EQ(attr, 0);
  EXPECT_EQ(DosDelete("C:\\locked.txt"), 0);
}

TEST_F(FilesTest, AttributesOfPaths) {
  uint16_t attr = 0;
  EXPECT_EQ(DosQFileMode("C:\\", attr), 0);
  EXPECT_EQ(attr, ATTR_DIRECTORY);
  EXPECT_EQ(DosQFileMode("C:\\.dotdir", attr), 0);
  EXPECT_EQ(attr, ATTR_DIRECTORY | ATTR_HIDDEN);
  // A missing last name gives 2 (file not found), a missing directory before it gives 3 (path not
  // found).
  EXPECT_EQ(DosQFileMode("C:\\nothing", attr), 2);
  EXPECT_EQ(DosQFileMode("C:\\no\\thing", attr), 3);
  // The leading dot makes the file hidden, and no stored bit can undo that, so a mode without
  // ATTR_HIDDEN is refused. The next call keeps the bit and only adds ATTR_SYSTEM, so it succeeds.
  EXPECT_EQ(DosSetFileMode("C:\\.dotfile", 0), 5);  // hidden by its name
  EXPECT_EQ(DosSetFileMode("C:\\.dotfile", ATTR_HIDDEN | ATTR_SYSTEM), 0);
  EXPECT_EQ(DosQFileMode("C:\\.dotfile", attr), 0);
  EXPECT_EQ(attr, ATTR_HIDDEN | ATTR_SYSTEM);
  EXPECT_EQ(DosSetFileMode("C:\\hidden.dat", 0), 0);
  EXPECT_EQ(DosQFileMode("C:\\hidden.dat", attr), 0);
  EXPECT_EQ(attr, 0);
  EXPECT_LT(::getxattr((c_ / "hidden.dat").c_str(), attrib_xattr, nullptr, 0), 0);  // removed when empty
}

TEST_F(FilesTest, WithoutExtendedAttributesTheBitsAreKeptForTheRun) {
  FaultyFileSystem faulty;
  faulty.no_xattrs();
  ScopedFileSystem use(faulty);
  EXPECT_EQ(DosSetFileMode("C:\\plain.txt", ATTR_ARCHIVE | ATTR_SYSTEM), 0);
  uint16_t attr = 0;
  EXPECT_EQ(DosQFileMode("C:\\plain.txt", attr), 0);
  EXPECT_EQ(attr, ATTR_ARCHIVE | ATTR_SYSTEM);
  // Asks the real file system, which proves that the bits read back above were not stored on the
  // file.
  EXPECT_LT(::getxattr((c_ / "plain.txt").c_str(), attrib_xattr, nullptr, 0), 0);
  Found f = find_all("C:\\*.*", ATTR_SYSTEM);
  EXPECT_EQ(names_of(f).count("plain.txt"), 1u);
  EXPECT_EQ(names_of(find_all("C:\\*.*", 0)).count("plain.txt"), 0u);
  // Clears the bits again, since they are held by the process and not by the file that teardown
  // removes.
  EXPECT_EQ(DosSetFileMode("C:\\plain.txt", 0), 0);
}

TEST_F(FilesTest, DirectoriesDeleteAndMove) {
  EXPECT_EQ(DosMkDir("C:\\new"), 0);
  EXPECT_EQ(DosMkDir("C:\\new"), 5);  // already there
  EXPECT_EQ(DosMkDir("C:\\no\\new"), 3);
  EXPECT_EQ(DosDelete("C:\\new"), 5);
  EXPECT_EQ(DosDelete("C:\\gone.txt"), 2);
  EXPECT_EQ(DosDelete("C:\\nodir\\gone.txt"), 3);
  write_file(c_ / "target.txt", "keep");
  EXPECT_EQ(DosMove("C:\\plain.txt", "C:\\target.txt"), 5);  // never replaces
  EXPECT_EQ(read_all(c_ / "target.txt"), "keep");
  EXPECT_EQ(DosMove("C:\\plain.txt", "C:\\new\\moved.txt"), 0);
  EXPECT_EQ(read_all(c_ / "new" / "moved.txt"), "12345");
  // Both roots lie under the same temporary directory, where a plain rename could work; the 17
  // comes from the differing drives.
  EXPECT_EQ(DosMove("C:\\new\\moved.txt", "D:\\moved.txt"), 17);
  EXPECT_EQ(DosMove("C:\\missing", "C:\\x"), 2);
  // The directory still holds moved.txt, hence 145 (not empty); once that file is deleted the same
  // call succeeds.
  EXPECT_EQ(DosRmDir("C:\\new"), 145);
  EXPECT_EQ(DosDelete("C:\\new\\moved.txt"), 0);
  EXPECT_EQ(DosRmDir("C:\\new"), 0);
}

TEST(EditName, RenamePatterns) {
  struct Case {
    const char* source;
    const char* edit;
    const char* result;
  } cases[] = {
      {"FOO.TXT", "*.BAK", "FOO.BAK"}, {"REPORT", "*", "REPORT"},     {"REPORT", "NEW?", "NEWO"},
      {"REPORT", "??X*", "REXORT"},    {"a.b.c", "*.x", "a.b.x"},      {"A.TXT", "*.*", "A.TXT"},
      {"README.", "*.*", "README."},   {"AXXB", "A*B", "AXXB"},        {"AXXC", "A*B", "AXXCB"},
      {"FOO.TXT", "F?O.*", "FOO.TXT"}, {"FOO.H", "*.C", "FOO.C"},
  };
  // "?" copies the source character at its position, so NEW? on REPORT takes the fourth letter and
  // gives NEWO. "*" copies up to the last occurrence of the character after it: *.x on a.b.c keeps
  // a.b and gives a.b.x. If that character is missing, "*" copies everything and the character is
  // added, so A*B turns AXXC into AXXCB.
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(DosEditName(1, c.source, c.edit, out, 80), 0);
    EXPECT_EQ(out, c.result) << c.source << " " << c.edit;
  }
  std::string out;
  // The eight characters of the result don't fit into a room of 4, which gives 111 (buffer
  // overflow).
  EXPECT_EQ(DosEditName(1, "LONGNAME", "*", out, 4), 111);
  EXPECT_EQ(DosEditName(2, "A", "*", out, 80), 124);
}

TEST(PackedDates, RoundTripAndLimits) {
  // The year is counted from 1980, so 14 means 1994; the seconds are stored halved, so 3 means 6.
  int64_t t = unpack_date_time(uint16_t((14 << 9) | (5 << 5) | 9), uint16_t((8 << 11) | (5 << 5) | 3));
  EXPECT_EQ(pack_date(t), (14 << 9) | (5 << 5) | 9);  // 9 May 1994
  EXPECT_EQ(pack_time(t), (8 << 11) | (5 << 5) | 3);  // 08:05:06
  EXPECT_EQ(pack_date(0), (1 << 5) | 1);              // before 1980: 1 Jan 1980
}

class HandleTest : public DriveTest {};

TEST_F(HandleTest, WriteReadAndKeepTheExactTimeOnCopy) {
  write_file(c_ / "src", "hello world");
  // The packed time has steps of two seconds, so these nanoseconds survive the copy only if the
  // status carries the exact time beside the packed fields.
  struct timespec ts[2] = {{1000000000, 123456789}, {1000000000, 123456789}};
  ::utimensat(AT_FDCWD, (c_ / "src").c_str(), ts, 0);
  HFile in = -1, out = -1;
  uint16_t action = 0;
  ASSERT_EQ(DosOpen("C:\\src", in, action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY), 0);
  EXPECT_EQ(action, FILE_EXISTED);
  FileStatus info;
  ASSERT_EQ(DosQFileInfo(in, 1, info), 0);
  EXPECT_EQ(info.size, 11);
  ASSERT_EQ(DosOpen("C:\\dst", out, action, info.size, 0, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                    OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREADWRITE),
            0);
  EXPECT_EQ(action, FILE_CREATED);
  char buf[64];
  size_t got = 0, put = 0;
  ASSERT_EQ(DosRead(in, buf, sizeof buf, got), 0);
  EXPECT_EQ(got, 11u);
  ASSERT_EQ(DosWrite(out, buf, got, put), 0);
  EXPECT_EQ(DosSetFileInfo(in, 1, info), 5);  // read-only handle
  // The status goes to the copy just as it was read, and so the exact time is used. Further down,
  // a changed date and time take precedence over it.
  EXPECT_EQ(DosSetFileInfo(out, 1, info), 0);
  int64_t pos = -1;
  // Moving by 0 from the end (method 2) returns the file's size, here 11.
  EXPECT_EQ(DosChgFilePtr(in, 0, 2, pos), 0);
  EXPECT_EQ(pos, 11);
  EXPECT_EQ(DosClose(in), 0);
  EXPECT_EQ(DosClose(out), 0);
  struct stat st;
  ::stat((c_ / "dst").c_str(), &st);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
  EXPECT_EQ(read_all(c_ / "dst"), "hello world");
  // A changed packed time is taken as given.
  ASSERT_EQ(DosOpen("C:\\dst", out, action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READWRITE), 0);
  FileStatus touched = info;
  // 20 years after 1980, month 1, day 2: 2 January 2000.
  touched.write_date = uint16_t((20 << 9) | (1 << 5) | 2);
  touched.write_time = 0;
  EXPECT_EQ(DosSetFileInfo(out, 1, touched), 0);
  DosClose(out);
  ::stat((c_ / "dst").c_str(), &st);
  EXPECT_EQ(pack_date(int64_t(st.st_mtime) * 1000000000), (20 << 9) | (1 << 5) | 2);
  EXPECT_EQ(DosOpen("C:\\dst", out, action, 0, 0, OPEN_ACTION_CREATE_IF_NEW, OPEN_ACCESS_WRITEONLY), 110);
  EXPECT_EQ(DosOpen("C:\\none", out, action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY), 2);
}

TEST_F(HandleTest, InjectedFaultsReachTheCaller) {
  FaultyFileSystem faulty;
  ScopedFileSystem use(faulty);
  HFile h = -1;
  uint16_t action = 0;
  ASSERT_EQ(DosOpen("C:\\out", h, action, 0, 0, OPEN_ACTION_CREATE_IF_NEW, OPEN_ACCESS_WRITEONLY), 0);
  faulty.no_space_after(10);
  std::string data(100, 'x');
  size_t put = 0;
  // Ten of the 100 bytes fit, so the call succeeds and reports 10; a caller must compare the count
  // as well as the code. Only the next write, with no room at all, returns 112. Reading below
  // follows the same pattern with 20 bytes and then 31.
  EXPECT_EQ(DosWrite(h, data.data(), data.size(), put), 0);
  EXPECT_EQ(put, 10u);  // a short write: the disk is full
  EXPECT_EQ(DosWrite(h, data.data(), data.size(), put), 112);
  EXPECT_EQ(DosClose(h), 0);

  write_file(c_ / "in", std::string(50, 'y'));
  faulty.read_error_after("in", 20);
  ASSERT_EQ(DosOpen("C:\\in", h, action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY), 0);
  char buf[64];
  size_t got = 0;
  EXPECT_EQ(DosRead(h, buf, sizeof buf, got), 0);
  EXPECT_EQ(got, 20u);
  EXPECT_EQ(DosRead(h, buf, sizeof buf, got), 31);
  DosClose(h);

  faulty.busy("in");
  EXPECT_EQ(DosDelete("C:\\in"), 32);
  faulty.deny(FsOp::mkdir, "locked");
  EXPECT_EQ(DosMkDir("C:\\locked"), 5);
  faulty.fail(FsOp::read_dir, "c", EIO);
  std::vector<FileFindBuf> recs;
  HDir hd = HDIR_CREATE;
  uint16_t n = 10;
  EXPECT_EQ(DosFindFirst("C:\\*.*", hd, 0, recs, n), 31);
  faulty.fail(FsOp::close, "out", EIO);
  ASSERT_EQ(DosOpen("C:\\out", h, action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY), 0);
  EXPECT_EQ(DosClose(h), 31);  // a failed close is reported
}

TEST_F(HandleTest, SafeWriteLeavesTheOldFileWhenAnyStepFails) {
  write_file(c_ / "keep.txt", "old");
  std::string target = (c_ / "keep.txt").string();
  struct {
    FsOp op;
    int error;
  } faults[] = {{FsOp::open, EACCES}, {FsOp::write, ENOSPC}, {FsOp::sync, EIO}, {FsOp::close, EIO},
                {FsOp::rename, EXDEV}};
  for (auto f : faults) {
    // A fresh instance for each pass, so that the fault of one step doesn't carry over into the
    // next.
    FaultyFileSystem faulty;
    ScopedFileSystem use(faulty);
    faulty.fail(f.op, "", f.error);
    EXPECT_EQ(write_file_atomically(target, "new contents", 0644), f.error) << fs_op_name(f.op);
    EXPECT_EQ(read_all(c_ / "keep.txt"), "old");
    int left = 0;
    // Counts everything except the target, so a temporary file left by the failed step is noticed.
    for (auto& e : fs::directory_iterator(c_)) left += e.path().filename() != "keep.txt";
    EXPECT_EQ(left, 0) << fs_op_name(f.op);
  }
  FaultyFileSystem faulty;
  ScopedFileSystem use(faulty);
  // Three of the twelve bytes fit, so the write fails partway and not at once; the old text must
  // survive that too.
  faulty.no_space_after(3);
  EXPECT_EQ(write_file_atomically(target, "new contents", 0644), ENOSPC);
  EXPECT_EQ(read_all(c_ / "keep.txt"), "old");
  // With the limit lifted the same call succeeds, which shows that the failures above came from
  // the injected faults.
  faulty.clear();
  EXPECT_EQ(write_file_atomically(target, "new contents", 0644), 0);
  EXPECT_EQ(read_all(c_ / "keep.txt"), "new contents");
}

}  // namespace
