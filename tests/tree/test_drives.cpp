/*
 * Runs the drive-list predicates, the path services and the path joiner against directories that
 * stand in for drive letters. The path tests share a fixture that resets the mode bits and fills
 * drives C and D, then call a service and compare three things: its numeric result, the notices it
 * showed and the current directory afterwards. Shown messages pile up until they are cleared, so a
 * test clears them before it compares the list again. Where an error or a disk layout can't be had
 * from a real directory, a scoped replacement file system supplies it and goes away at the end of
 * its block.
 */
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <filesystem>

#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "platform/drives.h"
#include "platform/faulty_file_system.h"
#include "state/settings.h"
#include "tests/support/drive_test.h"
#include "tree/drives.h"

namespace fs = std::filesystem;

namespace {

// Messages are compared whole, so the run of blanks after the colon counts too.
const std::string reading_a = "middle: Reading Disk A:                     ";
const std::string no_disk = "flash: There is NO DISK in the diskette drive";

// The predicates answer 0 for a drive that is in the list and 1 for one that is not, the reverse
// of a C++ truth value.
TEST(DrivePredicates, DefaultAndCustomLists) {
  struct Case {
    const char* path;
    int floppy, system, net;
  };
  // A letter without its colon and an empty path belong to no list. Case counts as well: A: is a
  // floppy here while a:\x is not.
  const Case defaults[] = {
      {"A:", 0, 1, 1}, {"a:\\x", 1, 1, 1}, {"A", 1, 1, 1}, {"C:\\", 1, 0, 1}, {"E:", 1, 1, 0}, {"", 1, 1, 1},
  };
  for (const Case& c : defaults) {
    EXPECT_EQ(IsFloppy(c.path), c.floppy) << c.path;
    EXPECT_EQ(IsSystem(c.path), c.system) << c.path;
    EXPECT_EQ(IsNet(c.path), c.net) << c.path;
  }
  // A null path is accepted and answers like a drive outside the list.
  EXPECT_EQ(IsFloppy(static_cast<const char*>(nullptr)), 1);
  // The three lists are shared settings, so they are kept here and put back at the end for
  // whatever runs next.
  std::string f = floppy_drives_list.get(), s = system_drives_list.get(), n = net_drives_list.get();
  floppy_drives_list.set("a:;E:");
  system_drives_list.set("E");
  net_drives_list.set("");
  // With the list a:;E: the lower-case a:\x now matches and A: no longer does. The system list
  // holds E without a colon and still matches the path E:.
  const Case custom[] = {
      {"A:", 1, 1, 1}, {"a:\\x", 0, 1, 1}, {"A", 1, 1, 1}, {"C:\\", 1, 1, 1}, {"E:", 0, 0, 1},
  };
  for (const Case& c : custom) {
    EXPECT_EQ(IsFloppy(c.path), c.floppy) << c.path;
    EXPECT_EQ(IsSystem(c.path), c.system) << c.path;
    EXPECT_EQ(IsNet(c.path), c.net) << c.path;
  }
  floppy_drives_list.set(f);
  system_drives_list.set(s);
  net_drives_list.set(n);
}

class PathServices : public DriveTest {
 protected:
  // B: is a removable drive with a readable directory behind it, the counterpart to A:, which
  // holds nothing.
  std::string extra_drives() const override { return ";B=" + (base_ / "c").string() + ":removable"; }
  void SetUp() override {
    DriveTest::SetUp();
    mode_bits_reset();
    fs::create_directories(d_ / "sub");
    fs::create_directories(c_ / ".dot");
    write_file(c_ / "file", "x");
  }
  std::string current() {
    std::string p;
    EXPECT_EQ(get_path(p), 0);
    return p;
  }
};

// The path is corrected in place, so p is checked as well as the result. An unreadable A: answers
// 21 without the report flag and 1 with it.
TEST_F(PathServices, DriveTestUpperCasesAndTestsOnlyDrivesOutsideTheLegalList) {
  platform::FaultyFileSystem faulty;
  platform::ScopedFileSystem use(faulty);
  std::string p = "c:\\x";
  EXPECT_EQ(check_os2_disk_drive(p, 1), 0);
  EXPECT_EQ(p, "C:\\x");
  EXPECT_TRUE(faulty.calls().empty());  // no drive access at all
  p = "A:\\";
  EXPECT_EQ(check_os2_disk_drive(p, 0), 21);
  // The reading notice appears even without the report flag; only the missing-disk notice depends
  // on it.
  EXPECT_EQ(shown_messages(), std::vector<std::string>{reading_a});
  clear_shown_messages();
  EXPECT_EQ(check_os2_disk_drive(p, 1), 1);
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{reading_a, no_disk}));
  EXPECT_FALSE(mode_on(mb::disk_check_raw_keys));
  p = "B:\\";
  EXPECT_EQ(check_os2_disk_drive(p, 1), 0);
}

TEST_F(PathServices, SetPathResultsAndNotices) {
  struct Case {
    std::string path;
    int result;
    std::vector<std::string> shown;
    std::string now_current;
  } cases[] = {
      {"D:\\sub", 0, {}, "D:\\sub"},
      {"MF:\\HOST", 0, {}, "C:\\"},
      {"mf:", 0, {}, "C:\\"},
      {"A:\\", 3, {reading_a, no_disk}, "C:\\"},
      {"Q:\\", 1, {"flash: Requested Disk is invalid or Unavailable: Q"}, "C:\\"},
      {"D:\\nope", 2, {"flash: Requested Directory is invalid: D:\\nope"}, "C:\\"},
      {"C", -2, {}, "C:\\"},
      {"", -2, {}, "C:\\"},
  };
  for (const Case& c : cases) {
    // The first row ends on D:\sub while the later ones expect C:\, so each row needs freshly
    // loaded drives.
    platform::reload_drives();
    clear_shown_messages();
    std::string p = c.path;
    EXPECT_EQ(set_path(p, 1), c.result) << c.path;
    EXPECT_EQ(shown_messages(), c.shown) << c.path;
    EXPECT_EQ(current(), c.now_current) << c.path;
  }
  // Without the report flag nothing is shown.
  clear_shown_messages();
  std::string p = "Q:\\";
  EXPECT_EQ(set_path(p, 0), 1);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(PathServices, DriveNameAloneGivesThatDrivesOwnCurrentDirectory) {
  // This changes only the directory remembered for D:, and C: stays the current drive. The bare
  // name D: is then expanded in p to D:\sub.
  ASSERT_EQ(platform::DosChDir("D:\\sub"), 0);
  EXPECT_EQ(current(), "C:\\");
  std::string p = "D:";
  EXPECT_EQ(set_path(p, 1), 0);
  EXPECT_EQ(p, "D:\\sub");
  EXPECT_EQ(current(), "D:\\sub");
  // A failed directory change leaves the previous drive current.
  p = "C:\\missing";
  EXPECT_EQ(set_path(p, 1), 2);
  EXPECT_EQ(current(), "D:\\sub");
}

TEST_F(PathServices, EmptyHostDiskNameNamesNoHostDisk) {
  // The host name is a shared setting and is put back below. While it is changed, the MF: path
  // that otherwise gives 0 gives 2.
  std::string saved = main_frame_name.get();
  main_frame_name.set("");
  std::string p = "MF:";
  EXPECT_EQ(set_path(p, 1), 2);
  main_frame_name.set(saved);
}

// Results are 0 for a directory, 1 for a file or a missing name and 2 for a drive that can't be
// read. A leading dot or a trailing backslash makes no difference.
TEST_F(PathServices, IsDirectoryByTheFilesType) {
  EXPECT_EQ(IsDirectory("C:\\"), 0);
  EXPECT_EQ(IsDirectory("C:\\.dot"), 0);
  EXPECT_EQ(IsDirectory("D:\\sub\\"), 0);
  EXPECT_EQ(IsDirectory("C:\\file"), 1);
  EXPECT_EQ(IsDirectory("C:\\missing"), 1);
  EXPECT_EQ(IsDirectory("A:\\"), 2);
}

TEST_F(PathServices, MakeDirectory) {
  EXPECT_EQ(MakeDirectory("D:\\sub"), 0);  // every level exists
  EXPECT_EQ(MakeDirectory("C:\\one\\two\\three"), 0);
  EXPECT_TRUE(fs::is_directory(c_ / "one" / "two" / "three"));
  EXPECT_EQ(MakeDirectory("C:\\file\\below"), 1);  // a file in the way
  EXPECT_TRUE(fs::is_regular_file(c_ / "file"));
  EXPECT_EQ(MakeDirectory("A:\\x"), 2);
  {
    platform::FaultyFileSystem faulty;
    platform::ScopedFileSystem use(faulty);
    // C:\one exists by now, so the refused level is the first one to be made and deeper is never
    // reached. A refusal answers 1, another error such as EIO answers 2.
    faulty.deny(platform::FsOp::mkdir, "denied");
    EXPECT_EQ(MakeDirectory("C:\\one\\denied\\deeper"), 1);
    faulty.fail(platform::FsOp::mkdir, "broken", EIO);
    EXPECT_EQ(MakeDirectory("C:\\broken\\x"), 2);
  }
  EXPECT_FALSE(fs::exists(c_ / "one" / "denied"));
  // Without a drive letter the path starts from the current directory.
  ASSERT_EQ(platform::DosChDir("C:\\one"), 0);
  EXPECT_EQ(MakeDirectory("rel\\deep"), 0);
  EXPECT_TRUE(fs::is_directory(c_ / "one" / "rel" / "deep"));
}

TEST_F(PathServices, DiskInfoIsWrittenOnlyForDrivesThatCanBeRead) {
  // The -1 values show whether the outputs were written at all, since the function returns nothing
  // the test could check. Disk numbers count from A: as 0, so 2 is C:.
  int64_t cap = -1, fr = -1, used = -1, total = -1;
  get_disk_info(2, &cap, &fr, &used, &total);
  struct statvfs sv;
  ASSERT_EQ(::statvfs(c_.c_str(), &sv), 0);
  EXPECT_EQ(cap, int64_t(sv.f_frsize) * int64_t(sv.f_blocks));
  EXPECT_EQ(total, cap);
  EXPECT_LE(used + fr, cap);  // the blocks kept for the system are neither
  cap = fr = used = total = -1;
  get_disk_info(0, &cap, &fr, &used, &total);  // A: holds nothing
  EXPECT_EQ(cap, -1);
  EXPECT_EQ(total, -1);
  clear_shown_messages();
  mode_set(mb::tree_build_running);
  get_disk_info(1, &cap, &fr, &used, &total);  // a floppy during a foreground build
  EXPECT_EQ(cap, -1);
  EXPECT_TRUE(shown_messages().empty());
  mode_clear(mb::tree_build_running);
  get_disk_info(1, &cap, &fr, &used, &total);
  EXPECT_GT(cap, 0);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"middle: Reading Disk B:                     "});
}

// A drive whose file system keeps blocks for the system: 1000 blocks of
// 4 KB, 400 not in use, 350 of them free for the user.
class ReservedBlocks : public platform::RealFileSystem {
 public:
  int statfs(const std::string&, platform::FsSpace& out) override {
    out = platform::FsSpace{4096, 1000, 350, 400, 0};
    return 0;
  }
};

TEST_F(PathServices, UsedAndFreeAreWhatDfShows) {
  ReservedBlocks reserved;
  platform::ScopedFileSystem scoped(reserved);
  int64_t cap = -1, fr = -1, used = -1, total = -1;
  get_disk_info(2, &cap, &fr, &used, &total);
  EXPECT_EQ(cap, 1000 * 4096);
  EXPECT_EQ(total, cap);
  // Used is 1000 - 400 = 600 blocks. Working from the 350 user blocks instead would give 650 and
  // count the reserved 50 as used.
  EXPECT_EQ(used, 600 * 4096);  // in use: every block that is not free
  EXPECT_EQ(fr, 350 * 4096);    // free: what the user may still write
}

TEST(JoinDirPath, AddsOneBackslash) {
  std::string d;
  join_dir_path(d, "C:\\", "X");
  EXPECT_EQ(d, "C:\\X");
  join_dir_path(d, "C:\\A", "X.Y");
  EXPECT_EQ(d, "C:\\A\\X.Y");
  // The result string is also the directory argument here, so the joiner must not overwrite it
  // before reading it.
  join_dir_path(d, d, "Z");
  EXPECT_EQ(d, "C:\\A\\X.Y\\Z");
}

}  // namespace
