/*
 * Checks how the drive table is read from FOLDRIX_DRIVES and what the platform calls make of it:
 * path conversion in both directions, a current directory for each drive, drive states and error
 * codes. Tests on DriveTableTest get temporary directories as drives, while a few others set up a
 * Sandbox with the default table or one of their own. A test that moves the process or changes the
 * variable depends on the order of its steps, because the current drive and directory are worked
 * out from both.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/fs_internal.h"
#include "platform/paths.h"
#include "tests/support/drive_test.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class DriveTableTest : public DriveTest {
 protected:
  // SetUp of the base reaches this through a virtual call, so both drives are in the table before
  // the test body runs. The root of N: lies inside that of C:, which gives some paths two possible
  // drives.
  std::string extra_drives() const override { return ";E=/net/share:net;N=" + (base_ / "c" / "sub").string(); }
};

// The list comes back in letter order, A C D E N, not in the order of the variable, where C comes
// first; hence index 3 is E:.
TEST_F(DriveTableTest, TableComesFromTheVariableWithKinds) {
  std::vector<Drive> list = drive_list();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].letter, 'A');
  EXPECT_EQ(list[0].kind, DriveKind::removable);
  EXPECT_EQ(list[1].root, c_.string());
  EXPECT_EQ(list[3].kind, DriveKind::network);
  EXPECT_EQ(list[3].root, "/net/share");
  uint16_t cur = 0;
  uint32_t map = 0;
  EXPECT_EQ(DosQCurDisk(cur, map), 0);
  // Bit 0 stands for A:, so A, C, D, E and N set bits 0, 2, 3, 4 and 13, which makes 0x201D.
  EXPECT_EQ(map, (1u << 0) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << ('N' - 'A')));
  // A listed drive whose directory is missing gives 21 (not ready); a letter outside the table
  // gives 15 (invalid drive).
  EXPECT_EQ(drive_ready('A'), 21);
  EXPECT_EQ(drive_ready('C'), 0);
  EXPECT_EQ(drive_ready('Q'), 15);
}

TEST_F(DriveTableTest, DrivePathsBecomeLinuxPaths) {
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"C:\\", c_.string()},
      {"C:\\DIR\\Name.Ext", c_.string() + "/DIR/Name.Ext"},
      {"c:/dir/x", c_.string() + "/dir/x"},
      {"C:\\A\\..\\..\\..\\B", c_.string() + "/B"},  // ".." stops at the root
      {"D:\\.\\x\\.", d_.string() + "/x"},
      {"\\top", c_.string() + "/top"},  // the current drive's root
      {"/etc/passwd", "/etc/passwd"},   // a Linux path passes
      {"Q:\\nothing", ""},
  };
  // The drive letter matches in either case, but the case of the names after it is kept. A drive
  // outside the table yields an empty string, not an error code.
  for (const Case& c : cases) EXPECT_EQ(host_path(c.in), c.out) << c.in;
}

// The path c/sub/x lies under the roots of both C: and N:. The longer root wins, so the result is
// N:\x and not C:\sub\x; a path under no root gives an empty string.
TEST_F(DriveTableTest, LinuxPathsBecomeDrivePathsThroughTheLongestRoot) {
  EXPECT_EQ(drive_path(c_.string()), "C:\\");
  EXPECT_EQ(drive_path((c_ / "sub" / "x").string()), "N:\\x");
  EXPECT_EQ(drive_path((c_ / "other").string()), "C:\\other");
  EXPECT_EQ(drive_path("/nowhere/else"), "");
}

TEST_F(DriveTableTest, BackslashInALinuxNameSurvivesTheRoundTrip) {
  write_file(c_ / "a\\b.txt", "x");
  std::vector<FileFindBuf> buf;
  HDir h = HDIR_CREATE;
  uint16_t n = 10;
  ASSERT_EQ(DosFindFirst("C:\\*.TXT", h, 0, buf, n), 0);
  ASSERT_EQ(n, 1);
  std::string name = buf[0].name;
  DosFindClose(h);
  EXPECT_EQ(name, std::string("a") + backslash_substitute + "b.txt");
  EXPECT_EQ(linux_name(name), "a\\b.txt");
  // The reported name has to work as input too: the substitute must turn back into a backslash
  // within one name, not into a separator between a directory and a file.
  EXPECT_EQ(DosDelete("C:\\" + name), 0);
  EXPECT_FALSE(fs::exists(c_ / "a\\b.txt"));
}

TEST(ProgramNames, EveryLinuxNameComesBackAndPlainNamesStayAsTheyAre) {
  const std::string sub = backslash_substitute;
  // A real substitute character is marked by literal after it, so that it isn't read as a
  // backslash. If a backslash is itself followed by literal or bs_mark, bs_mark goes between them:
  // without it, backslash plus literal would decode as a real substitute. The two marks stay
  // untouched where no substitute comes before them.
  const std::string literal = "\xCD\x8F", bs_mark = "\xE2\x81\xA0";
  const struct {
    std::string linux, program;
  } cases[] = {
      {"plain name.txt", "plain name.txt"},
      {"a\\b", "a" + sub + "b"},
      {"\\\\", sub + sub},
      {"real" + sub, "real" + sub + literal},
      {sub + "\\", sub + literal + sub},
      {"\\" + sub, sub + sub + literal},
      {"\\" + literal, sub + bs_mark + literal},
      {"\\" + bs_mark, sub + bs_mark + bs_mark},
      {sub + literal, sub + literal + literal},
      {"lone" + literal + bs_mark, "lone" + literal + bs_mark},
      {"bad\xff\xfe", "bad\xff\xfe"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(program_name(c.linux), c.program) << c.linux;
    EXPECT_EQ(linux_name(c.program), c.linux) << c.linux;
  }
  // The form of earlier runs: a substitute alone is a backslash.
  EXPECT_EQ(linux_name("x" + sub + "y"), "x\\y");
}

TEST_F(DriveTableTest, EachDriveKeepsItsCurrentDirectoryAndTheProcessNeverMoves) {
  char before[PATH_MAX];
  ASSERT_TRUE(::getcwd(before, sizeof before));
  fs::create_directories(d_ / "Sub" / "Deeper");
  EXPECT_EQ(DosChDir("D:\\Sub"), 0);
  EXPECT_EQ(DosChDir("D:Deeper"), 0);  // relative to D:'s own directory
  std::string dir;
  // Drive numbers start at 1 for A:, so 4 is D: and 17 is Q:; in DosQCurDir 0 means the current
  // drive.
  EXPECT_EQ(DosQCurDir(4, dir), 0);
  EXPECT_EQ(dir, "Sub\\Deeper");
  uint16_t cur = 0;
  uint32_t map = 0;
  DosQCurDisk(cur, map);
  EXPECT_EQ(cur, 3);  // C: stays the current drive
  EXPECT_EQ(DosQCurDir(0, dir), 0);
  EXPECT_EQ(dir, "");
  EXPECT_EQ(host_path("D:file"), (d_ / "Sub" / "Deeper" / "file").string());
  EXPECT_EQ(DosChDir("D:\\missing"), 3);
  EXPECT_EQ(DosChDir("Q:\\"), 15);
  EXPECT_EQ(DosSelectDisk(17), 15);
  EXPECT_EQ(DosSelectDisk(4), 0);
  // Once D: is selected, a name without a drive resolves against the directory set on D: earlier,
  // so the failed changes in between must not have disturbed it.
  EXPECT_EQ(host_path("x"), (d_ / "Sub" / "Deeper" / "x").string());
  char after[PATH_MAX];
  ASSERT_TRUE(::getcwd(after, sizeof after));
  EXPECT_STREQ(before, after);
}

TEST_F(DriveTableTest, RootsAreNormalisedSoTheWorkingDirectoryIsFoundInThem) {
  fs::create_directories(c_ / "FOLDRIX");
  fs::create_directories(c_ / "sub" / "deeper");
  fs::create_symlink(d_, base_ / "link-to-d");
  char before[PATH_MAX];
  ASSERT_TRUE(::getcwd(before, sizeof before));
  // The process must stand inside the root of C: before the table is reloaded, since the current
  // drive and its directory are derived from the working directory.
  ASSERT_EQ(::chdir((c_ / "sub" / "deeper").c_str()), 0);
  const struct {
    std::string given;
    std::string root;
  } cases[] = {
      {(c_ / "FOLDRIX" / "..").string(), c_.string()},
      {c_.string() + "/", c_.string()},
      {c_.string() + "//./", c_.string()},
      {(base_ / "link-to-d").string(), d_.string()},
  };
  for (const auto& c : cases) {
    ::setenv("FOLDRIX_DRIVES", ("C=" + c.given + ";E=/net//x/./y/../share/:net").c_str(), 1);
    reload_drives();
    Drive d;
    ASSERT_TRUE(find_drive('C', d));
    EXPECT_EQ(d.root, c.root) << c.given;
    ASSERT_TRUE(find_drive('E', d));
    // The doubled slash collapses, "." disappears and ".." cancels y, so /net//x/./y/../share/
    // becomes /net/x/share.
    EXPECT_EQ(d.root, "/net/x/share");
  }
  // Started inside C:, C: is current there and relative names go there.
  ::setenv("FOLDRIX_DRIVES", ("C=" + (c_ / "FOLDRIX" / "..").string() + "/").c_str(), 1);
  reload_drives();
  uint16_t cur = 0;
  uint32_t map = 0;
  DosQCurDisk(cur, map);
  EXPECT_EQ(cur, 3);
  std::string dir;
  EXPECT_EQ(DosQCurDir(3, dir), 0);
  EXPECT_EQ(dir, "sub\\deeper");
  EXPECT_EQ(host_path("FOLDRIX.PRO"), (c_ / "sub" / "deeper" / "FOLDRIX.PRO").string());
  // The working directory belongs to the whole process, so it goes back before teardown removes
  // the directory it is in.
  ASSERT_EQ(::chdir(before), 0);
}

TEST_F(DriveTableTest, ChangingTheVariableReloadsTheTable) {
  // This uses the old table first. No reload_drives follows the change below, so host_path has to
  // notice the new value by itself.
  DosChDir("D:\\");
  ::setenv("FOLDRIX_DRIVES", ("T=" + d_.string()).c_str(), 1);
  EXPECT_EQ(host_path("T:\\x"), d_.string() + "/x");
  EXPECT_EQ(host_path("C:\\x"), "");
}

TEST_F(DriveTableTest, SpaceFiguresAreThoseOfTheFileSystem) {
  FsAllocate a;
  ASSERT_EQ(DosQFSInfo(3, 1, a), 0);
  struct statvfs sv;
  ASSERT_EQ(::statvfs(c_.c_str(), &sv), 0);
  uint64_t unit = uint64_t(a.bytes_per_sector) * a.sectors_per_unit;
  // Only the products are compared, since the split into sectors and units may differ from the
  // block size that statvfs reports.
  EXPECT_EQ(unit * a.units, uint64_t(sv.f_frsize) * sv.f_blocks);
  EXPECT_EQ(DosQFSInfo(1, 1, a), 21);
  EXPECT_EQ(DosQFSInfo(17, 1, a), 15);
  EXPECT_EQ(DosQFSInfo(3, 2, a), 124);
}

TEST_F(DriveTableTest, DirectAccessTestOfEachKindOfDrive) {
  auto test = [](const char* drive) {
    HFile h = -1;
    uint16_t action = 0;
    int rc = DosOpen(drive, h, action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, 0xA040);
    // A handle exists only after success; the code returned is that of the open, not of the close.
    if (rc == 0) DosClose(h);
    return rc;
  };
  EXPECT_EQ(test("C:"), 0);
  EXPECT_EQ(test("A:"), 21);  // nothing in the removable drive
  EXPECT_EQ(test("E:"), 50);  // a network drive is never opened directly
  EXPECT_EQ(test("Q:"), 15);
}

TEST(DefaultDriveTable, HomeIsCRootIsDAndAandBExist) {
  Sandbox box;
  box.default_drives();
  Drive c, d, a, b;
  ASSERT_TRUE(find_drive('C', c));
  ASSERT_TRUE(find_drive('D', d));
  ASSERT_TRUE(find_drive('A', a));
  ASSERT_TRUE(find_drive('B', b));
  const char* home = std::getenv("HOME");
  // An unset or empty HOME makes C: the root directory, the same as D:.
  EXPECT_EQ(c.root, home && *home ? fs::path(home).lexically_normal().string() : "/");
  EXPECT_EQ(d.root, "/");
  EXPECT_EQ(a.kind, DriveKind::removable);
  EXPECT_EQ(b.kind, DriveKind::removable);
}

TEST(PseudoFileSystems, AreShownButNeverEntered) {
  Sandbox box;
  box.drives("D=/;P=/proc");
  EXPECT_FALSE(scan_may_enter("P:\\"));
  EXPECT_TRUE(scan_may_enter("D:\\"));
  std::vector<FileFindBuf> buf;
  HDir h = HDIR_CREATE;
  // The count goes in as the room for records and comes back as the number found. Only one batch
  // is read, so "proc" has to be among the first 300 entries.
  uint16_t n = 300;
  ASSERT_EQ(DosFindFirst("D:\\*.*", h, ATTR_DIRECTORY | ATTR_HIDDEN | ATTR_SYSTEM, buf, n), 0);
  bool saw_proc = false;
  for (uint16_t i = 0; i < n; ++i) {
    if (buf[i].name != "proc") continue;
    saw_proc = true;
    EXPECT_TRUE(buf[i].attrib & ATTR_DIRECTORY);
    EXPECT_TRUE(buf[i].sealed);
  }
  DosFindClose(h);
  EXPECT_TRUE(saw_proc);
}

TEST(ResultCodes, OneTableFromErrno) {
  struct {
    int e, code;
  } cases[] = {{0, 0},       {ENOENT, 2},  {ENOTDIR, 3}, {EACCES, 5},   {EPERM, 5},  {EEXIST, 5},
               {EXDEV, 17},  {EBUSY, 32},  {ENOSPC, 112}, {EDQUOT, 112}, {EIO, 31},   {ENAMETOOLONG, 206},
               {EROFS, 19},  {EMFILE, 4},  {ENOTSUP, 50}, {ENOMEDIUM, 21}, {E2BIG, 8}};
  // Several errno values share one code: EACCES, EPERM and EEXIST all give 5, and ENOSPC and
  // EDQUOT both give 112.
  for (auto c : cases) EXPECT_EQ(os2_error(c.e), c.code) << c.e;
  uint16_t cls, action, locus;
  DosErrClass(5, cls, action, locus);
  EXPECT_EQ(cls, 3);
  DosErrClass(32, cls, action, locus);
  EXPECT_EQ(cls, 10);
  DosErrClass(112, cls, action, locus);
  EXPECT_EQ(cls, 1);
}

}  // namespace

namespace {

TEST_F(DriveTableTest, MountsThatAreDrivesOfTheirOwnAreSealed) {
  struct stat c_st, p_st;
  ASSERT_EQ(::stat(c_.c_str(), &c_st), 0);
  ASSERT_EQ(::stat("/proc", &p_st), 0);
  EXPECT_TRUE(detail::sealed_mount(uint64_t(c_st.st_dev), uint64_t(c_st.st_ino), c_.string()));
  // This call and the next pass the same device and inode, so the path alone decides: /net/share
  // is the root of E:, while "elsewhere" is the root of no drive.
  EXPECT_TRUE(detail::sealed_mount(uint64_t(c_st.st_dev), 1, "/net/share"));  // a network root, by its path
  EXPECT_FALSE(detail::sealed_mount(uint64_t(c_st.st_dev), 1, (base_ / "elsewhere").string()));
  EXPECT_TRUE(detail::sealed_mount(uint64_t(p_st.st_dev), uint64_t(p_st.st_ino), "/proc"));
}

}  // namespace
