/*
 * Checks the directory scans by running them over real files laid out on sandbox drives. ScanTest
 * writes the same small tree on C: before each test, so the expected totals, orders and marks can
 * be worked out by hand; D: gets files just in the tests that need it. find_dirs fills a tree of
 * BuildNode and returns the byte total, while the VX calls return a status and hand counts and
 * sums back through references. Build flags and the insert depth are globals that steer the scans,
 * so tests that set them put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "filelist/file_list.h"
#include "platform/faulty_file_system.h"
#include "platform/files.h"
#include "platform/video.h"
#include "tests/support/drive_test.h"
#include "tree/dir_scans.h"
#include "tree/tree_commands.h"
#include "tree/tree_model.h"

namespace fs = std::filesystem;

namespace {

// A node's name holds the directory name and its size text in one string; name_length is where the
// first ends and the second begins.
std::string name_of(const BuildNode& n) { return n.name.substr(0, size_t(n.name_length)); }
std::string size_of(const BuildNode& n) { return n.name.substr(size_t(n.name_length)); }

// The tree in memory: one disk holding only its root.
void reset_tree(const std::string& root) {
  // Held until return, so the model is emptied and refilled under one lock.
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  free_tree();
  release_tree_records();
  m.tree_disk_count = 1;
  m.disk(0) = TreeDisk{};
  m.disk(1) = TreeDisk{};
  TreeDirEntry e;
  e.path = root;
  // The length of a drive root such as "C:\", so the helper fits roots of three characters only.
  e.name_length = 3;
  // The literal is split because a hex escape takes in every hex digit after it: joined up, the 0
  // of "0.0B" would become part of the escape.
  e.set_size_text("\x10" "0.0B  ");
  m.disk(0).entries.push_back(e);
  m.disk(0).column_width = 21;
  m.tree_line_count = 1;
  m.lines.assign(1, TreeLine(0));
  m.grid_allocated = true;
}

class ScanTest : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    mode_bits_reset();
    // C:\ holds files of 10 and 20 bytes, gamma\ (5 + deep\ 7), Beta\ (empty),
    // alpha\ (3 + sub\ empty), a hidden directory and file, and a link loop.
    write_file(c_ / "ten", std::string(10, 'x'));
    write_file(c_ / "twenty", std::string(20, 'x'));
    write_file(c_ / "gamma" / "five", std::string(5, 'x'));
    write_file(c_ / "gamma" / "deep" / "seven", std::string(7, 'x'));
    fs::create_directories(c_ / "Beta");
    write_file(c_ / "alpha" / "three", "xyz");
    fs::create_directories(c_ / "alpha" / "sub");
    write_file(c_ / ".hidden" / "big", std::string(1000, 'x'));
    write_file(c_ / ".dotfile", std::string(100, 'x'));
    // The link points at gamma itself, so a scan that followed it would go down gamma\loop\loop
    // without end.
    fs::create_directory_symlink(".", c_ / "gamma" / "loop");
  }
};

TEST_F(ScanTest, DirectoryWithOnlyFilesAnswersTheirSum) {
  write_file(d_ / "a", std::string(100, 'x'));
  write_file(d_ / "b", std::string(23, 'x'));
  BuildNode node;
  int done = 0, total = 1;
  EXPECT_EQ(find_dirs(node, "D:\\", &done, &total, 0, 0), 123);
  EXPECT_EQ(node.child_count, 0);
  EXPECT_TRUE(node.children.empty());
}

TEST_F(ScanTest, FullScanSumsEveryLevelInSiblingOrderWithoutHiddenOrLinks) {
  BuildNode root;
  int done = 0, total = 4;
  // A link counts as a file as long as its target text; "." gives 1, so the total below is 45 + 1
  // = 46.
  int64_t link_size = int64_t(fs::read_symlink(c_ / "gamma" / "loop").string().size());
  EXPECT_EQ(find_dirs(root, "C:\\", &done, &total, 1, 0), 10 + 20 + 5 + 7 + 3 + link_size);
  // One step for each of alpha, Beta and gamma; the deeper directories sub and deep add none.
  EXPECT_EQ(done, 3);
  ASSERT_EQ(root.child_count, 3);
  ASSERT_EQ(root.children.size(), 3u);
  // The order ignores case: by byte values "Beta" would come before "alpha".
  EXPECT_EQ(name_of(root.children[0]), "alpha");
  EXPECT_EQ(name_of(root.children[1]), "Beta");
  EXPECT_EQ(name_of(root.children[2]), "gamma");
  EXPECT_EQ(size_of(root.children[0]), "\x10" "3B    ");
  EXPECT_EQ(size_of(root.children[1]), "\x10" "0.0B  ");
  // With the link gamma holds 5 + 7 + 1 = 13 bytes: "13B" and 5 - 2 = 3 blanks, which keeps the
  // text after the marker six characters wide.
  EXPECT_EQ(size_of(root.children[2]), "\x10" + std::to_string(12 + link_size) + "B" +
                                           std::string(size_t(5 - std::to_string(12 + link_size).size()), ' '));
  const BuildNode& gamma = root.children[2];
  ASSERT_EQ(gamma.children.size(), 1u);  // "loop" is a link, not a directory
  EXPECT_EQ(name_of(gamma.children[0]), "deep");
  EXPECT_EQ(root.children[0].children.size(), 1u);
  // alpha has a subdirectory, yet a full scan leaves the plain mark, as the child is in the tree;
  // '+' comes from the quick scan.
  EXPECT_EQ(root.children[0].level_mark, '\xC4');
}

// Drive N: is gamma\deep of drive C:, as a bind mount of a directory of the
// same file system would be: the same device and inode.
class ScanWithADriveInside : public ScanTest {
 protected:
  std::string extra_drives() const override { return ";N=" + (c_ / "gamma" / "deep").string(); }
  void SetUp() override {
    ScanTest::SetUp();
    platform::reload_drives();  // N:'s root exists now
  }
};

TEST_F(ScanWithADriveInside, AnotherDrivesRootIsShownAndNotEntered) {
  BuildNode root;
  int64_t link_size = int64_t(fs::read_symlink(c_ / "gamma" / "loop").string().size());
  // deep\seven (7 bytes) is N:'s and counts there only.
  EXPECT_EQ(find_dirs(root, "C:\\", nullptr, nullptr, 0, 0), 10 + 20 + 5 + 3 + link_size);
  ASSERT_EQ(root.children.size(), 3u);
  const BuildNode& gamma = root.children[2];
  ASSERT_EQ(gamma.children.size(), 1u);
  EXPECT_EQ(name_of(gamma.children[0]), "deep");
  // The node stays in the tree but is closed, and its size reads zero although seven bytes lie
  // below it.
  EXPECT_TRUE(gamma.children[0].sealed);
  EXPECT_EQ(size_of(gamma.children[0]), "\x10" "0.0B  ");
  double sum = 0;
  EXPECT_EQ(VXLanSpaceCalc("C:\\gamma", sum), 0);
  EXPECT_EQ(sum, 5.0 + double(link_size));
  BuildNode n;
  EXPECT_EQ(find_dirs(n, "N:\\", nullptr, nullptr, 0, 0), 7);
}

TEST_F(ScanTest, QuickScanMarksChildrenThatHaveSubdirectories) {
  BuildNode root;
  int done = 0, total = 1;
  // The last argument asks for the quick scan: it looks into each child just far enough to choose
  // its mark, and leaves children and sizes unfilled.
  find_dirs(root, "C:\\", &done, &total, 0, 1);
  ASSERT_EQ(root.children.size(), 3u);
  EXPECT_EQ(root.children[0].level_mark, '+');  // alpha\sub
  EXPECT_EQ(root.children[1].level_mark, '\xC4');
  EXPECT_EQ(root.children[2].level_mark, '+');  // gamma\deep
  for (const BuildNode& c : root.children) {
    EXPECT_TRUE(c.children.empty());
    EXPECT_EQ(size_of(c), "\x10" "0.0B  ");
  }
}

TEST_F(ScanTest, ProgressCountsTheFirstLevelOfAForegroundBuild) {
  mode_set(mb::tree_build_running);
  // The percent field of the build's progress box.
  tree_build_percent_row = 10;
  tree_build_percent_column = 50;
  auto text_at = [](int row, int column, int count) {
    std::vector<platform::VioCell> cells;
    platform::VioReadCellStr(cells, count, row, column);
    std::string t;
    for (const platform::VioCell& c : cells) t += static_cast<char>(c.ch);
    return t;
  };
  BuildNode root;
  // The total equals the three first-level directories, so the last one brings the field to 3 of
  // 3, 100%.
  int done = 0, total = 3;
  find_dirs(root, "C:\\", &done, &total, 1, 0);
  EXPECT_EQ(text_at(10, 50, 4), "100%");
  EXPECT_EQ(text_at(10, 29, 1), "C");
  tree_build_percent_row = 0;
  mode_clear(mb::tree_build_running);
  // With this flag the progress goes to a text instead of the screen box; done still holds the
  // first scan's count and must start again at 0.
  background_tree_make_flag = 1;
  done = 0;
  find_dirs(root, "C:\\", &done, &total, 1, 0);
  EXPECT_EQ(build_progress_text.get(), " TREE BUILDING:100%[C]");
  background_tree_make_flag = 0;
}

TEST_F(ScanTest, UnreadableDirectoriesAreReportedOncePerDriveAndBuild) {
  platform::FaultyFileSystem faulty;
  platform::ScopedFileSystem use(faulty);
  faulty.fail(platform::FsOp::open_dir, "alpha", EACCES);
  faulty.fail(platform::FsOp::open_dir, "gamma", EACCES);
  mode_set(mb::tree_build_running);
  find_dirs_new_build();
  BuildNode root;
  int done = 0, total = 1;
  // Only "ten" and "twenty" are left, 10 + 20: the two directories that fail are passed over and
  // the scan goes on.
  EXPECT_EQ(find_dirs(root, "C:\\", &done, &total, 0, 0), 30);
  // Two directories failed, but the drive is reported once, and a repeated scan stays silent until
  // find_dirs_new_build starts a new build.
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"flash: DOSFINDFIRST Error Reading Drive: C"});
  find_dirs(root, "C:\\", &done, &total, 0, 0);
  EXPECT_EQ(shown_messages().size(), 1u);
  find_dirs_new_build();
  find_dirs(root, "C:\\", &done, &total, 0, 0);
  EXPECT_EQ(shown_messages().size(), 2u);
  mode_clear(mb::tree_build_running);
}

TEST_F(ScanTest, SubdirectoryInALateBatchIsFound) {
  // In name order f1000 to f1399 come before zz_last, so an answer taken from the first batch
  // alone would miss the directory.
  for (int i = 0; i < 400; ++i) write_file(d_ / "many" / ("f" + std::to_string(1000 + i)), "");
  fs::create_directories(d_ / "many" / "zz_last");
  int count = -1;
  double sum = 0;
  EXPECT_EQ(VXGenGetFilesDirs(SCAN_HAS_DIRS, "D:\\many", count, sum, 0, 0), 0);
  EXPECT_EQ(count, 1);
  count = 0;
  EXPECT_EQ(VXTreeGetDirs(count, "D:\\many", 0, 0, sum), 0);
  EXPECT_EQ(count, 1);
  // count still holds 1 from the call before, so the 0 shows that this kind sets it rather than
  // adding to it.
  EXPECT_EQ(VXGenGetFilesDirs(SCAN_HAS_DIRS, "C:\\Beta", count, sum, 0, 0), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(ScanTest, KindZeroAddsEveryEntryButDotNamesToTheSum) {
  ASSERT_EQ(platform::DosSetFileMode("C:\\ten", platform::ATTR_HIDDEN | platform::ATTR_SYSTEM), 0);
  double sum = 1000;
  EXPECT_EQ(VXTreeGetFiles(sum, "C:\\"), 0);
  // 1000 + 10 + 20: the files inside subdirectories are not part of this sum.
  EXPECT_EQ(sum, 1030);  // not reset; hidden and system files count, ".dotfile" does not
  EXPECT_EQ(VXTreeGetFiles(sum, "C:\\nowhere"), 3);
}

TEST_F(ScanTest, OneFileKinds) {
  int count = 0;
  // No file can have this size, so finding -5 again shows that a failed call leaves the sum alone.
  double sum = -5;
  EXPECT_EQ(VXGenGetFilesDirs(SCAN_FILE_SIZE, "C:\\missing", count, sum, 0, 0), 18);
  EXPECT_EQ(sum, -5);
  EXPECT_EQ(VXGenGetFilesDirs(SCAN_FILE_SIZE, "C:\\twenty", count, sum, 0, 0), 0);
  // Set, not added to, unlike kind zero: adding would give 15.
  EXPECT_EQ(sum, 20);
  // The list entry is filled again from the file; its location stays.
  file_list.assign(8, FileListEntry{"OLD", "OLD", "A1", "old", "txt", "C:\\", 0, 1});
  // The 7 is the index of the entry to refill, the last of eight; its neighbour at 6 must keep its
  // old name.
  EXPECT_EQ(VXGenGetFilesDirs(SCAN_REFRESH_ENTRY, "C:\\ten", count, sum, 7, 0), 0);
  const FileListEntry& e = file_list[7];
  EXPECT_EQ(e.name, "ten");
  EXPECT_EQ(e.ext, "");
  // The size is right-aligned in eight columns.
  EXPECT_EQ(e.size_text, "      10");
  EXPECT_EQ(e.location, "C:\\");
  EXPECT_EQ(file_list[6].name, "old");
  file_list.clear();
}

TEST_F(ScanTest, LanTotalWalksTheSubtreeAndStopsForAForegroundBuild) {
  double sum = 0;
  int64_t link_size = int64_t(fs::read_symlink(c_ / "gamma" / "loop").string().size());
  EXPECT_EQ(VXLanSpaceCalc("C:\\", sum), 0);
  EXPECT_EQ(sum, double(10 + 20 + 5 + 7 + 3 + link_size));
  mode_set(mb::tree_build_running);
  sum = 0;
  // The stopped walk also answers 0, so the status alone does not tell a caller that the sum is
  // incomplete.
  EXPECT_EQ(VXLanSpaceCalc("C:\\", sum), 0);
  EXPECT_EQ(sum, 0);
  mode_clear(mb::tree_build_running);
}

TEST_F(ScanTest, InsertingIntoTheTreeUnderTheCursor) {
  reset_tree("C:\\");
  cur_disk = 0;
  cur_dir = 0;
  // Depth 2 brings in alpha\sub and gamma\deep as well; depth 1, tried below, stops at the first
  // level and marks what has more beneath it.
  insert_depth_choice = 2;
  int count = 0;
  double sum = 0;
  EXPECT_EQ(VXTreeGetDirs(count, "C:\\", 2, 0, sum), 0);
  // Counts the direct children only, though five entries are added.
  EXPECT_EQ(count, 3);
  std::vector<TreeDirEntry> es = tree_model().disk(0).entries;
  std::vector<std::string> paths;
  for (const TreeDirEntry& e : es) paths.push_back(e.path);
  // Each directory is followed at once by its own subdirectories, before its next sibling.
  EXPECT_EQ(paths, (std::vector<std::string>{"C:\\", "C:\\alpha", "C:\\alpha\\sub", "C:\\Beta", "C:\\gamma",
                                             "C:\\gamma\\deep"}));
  EXPECT_EQ(cur_dir.load(), 0);  // the cursor is back where it was
  EXPECT_EQ(es[1].size(), "\x10" "3B    ");
  EXPECT_EQ(es[5].size(), "\x10" "7B    ");

  reset_tree("C:\\");
  insert_depth_choice = 1;
  count = 0;
  EXPECT_EQ(VXTreeGetDirs(count, "C:\\", 2, 0, sum), 0);
  es = tree_model().disk(0).entries;
  // The root and its three children.
  ASSERT_EQ(es.size(), 4u);
  EXPECT_EQ(es[1].mark, tree_cell::plus);
  EXPECT_EQ(es[2].mark, tree_cell::dash);
  EXPECT_EQ(es[3].mark, tree_cell::plus);
  insert_depth_choice = 2;
}

TEST(DirComp, NamesWithoutRegardToCase) {
  BuildNode a, b, c;
  a.name = "apple";
  b.name = "Banana";
  c.name = "APPLE";
  // By byte values 'B' sorts before 'a', so this holds only when case is ignored.
  EXPECT_LT(dir_comp(a, b), 0);
  EXPECT_GT(dir_comp(b, a), 0);
  // Names that differ in case alone must not compare equal; which one comes first is left open
  // here.
  EXPECT_NE(dir_comp(a, c), 0);  // both kept, in a fixed order
}

}  // namespace
