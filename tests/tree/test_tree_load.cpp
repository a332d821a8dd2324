// Loading the tree file into the records and the grid, keeping and
// releasing it, and writing it back.
#include "include/loop_results.h"
#include "tests/support/stand_ins.h"
#include "tests/tree/tree_fixture.h"

namespace {

using namespace tree_test;

// One tree line: each disk's text padded to its column width.
std::string row(const std::vector<std::string>& cols, const std::vector<int>& widths) {
  std::string s;
  for (size_t k = 0; k < cols.size(); ++k) {
    s += cols[k];
    s.append(static_cast<size_t>(widths[k] - cell_width(cols[k])), ' ');
  }
  return s + "\n";
}

const std::vector<int> W = {21, 21, 21};

// Drive A (root only), C with a subtree followed by siblings, a blank and
// non-ASCII letters in names and a collapsed directory, D ending early.
std::string fixture_tree(const std::string& header_numbers = "7   82 ") {
  return header_numbers + " FOLDRIX  Ver: 1.00   Tree created Wed Jan  1 2025 12:00:00\n\n" +
         row({"A:\\\u25BA0.0B", "C:\\\u25BA5.0KB", "D:\\\u25BA0.0B"}, W) +
         row({"", "\u251C\u2500A\u25BA1.0KB  ", "\u2514\u2500X\u25BA0.0B  "}, W) +
         row({"", "\u2502 \u251C\u2500A1\u25BA0.0B  ", ""}, W) +
         row({"", "\u2502 \u2514\u2500A2\u25BA0.0B  ", ""}, W) + row({"", "\u251C\u2500B\u25BA2.0KB  ", ""}, W) +
         row({"", "\u251C\u2500C\u25A0D\u25BA0.0B  ", ""}, W) +
         row({"", "\u2514+\u00DCn\u00EF\u25BA2.0KB  ", ""}, W);
}

class TreeLoad : public TreeTest {
 protected:
  // Loads the tree file; the screen half leaves with LOOP_CLOSE so that the
  // tree stays in memory to be looked at.
  int load() {
    end_window_loops_with({LOOP_CLOSE});
    return vxtree_display("T:\\FOLDRIX.DAT");
  }
};

TEST_F(TreeLoad, RecordsFromTheBoxCharacters) {
  spit(file("FOLDRIX.DAT"), fixture_tree());
  ASSERT_EQ(load(), LOOP_CLOSE);
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  ASSERT_EQ(m.tree_disk_count, 3);
  EXPECT_EQ(m.tree_line_count, 7);
  EXPECT_EQ(m.tree_line_width, 82);
  EXPECT_EQ(m.disk(0).start_column, 0);
  EXPECT_EQ(m.disk(1).start_column, 21);
  EXPECT_EQ(m.disk(2).start_column, 42);
  EXPECT_EQ(m.end_column(), 81);
  EXPECT_EQ(m.tree_title, "FOLDRIX  Ver: 1.00      ");
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"A:"}));
  EXPECT_EQ(paths_of(1), (std::vector<std::string>{"C:\\", "C:\\A", "C:\\A\\A1", "C:\\A\\A2", "C:\\B", "C:\\C D",
                                                   "C:\\\u00DCn\u00EF"}));
  EXPECT_EQ(paths_of(2), (std::vector<std::string>{"D:\\", "D:\\X"}));
  const TreeDirEntry& blank_name = m.entry(1, 5);
  EXPECT_EQ(blank_name.name, "C D");
  EXPECT_EQ(blank_name.name_length, 3);
  EXPECT_EQ(blank_name.name_column, 2);
  const TreeDirEntry& collapsed = m.entry(1, 6);
  EXPECT_EQ(collapsed.mark, tree_cell::plus);
  EXPECT_EQ(collapsed.size(), "\x10" "2.0KB ");
  EXPECT_EQ(m.entry(1, 2).name_column, 4);
  EXPECT_EQ(m.entry(1, 1).mark, tree_cell::dash);
  EXPECT_EQ(m.entry(1, 0).size(), "\x10" "5.0KB ");
  EXPECT_EQ(m.disk(0).column_width, 21);
  EXPECT_EQ(m.disk(2).column_width, 39);
  // Each root carries its usage text now.
  EXPECT_EQ(grid_line(0), "A:\\\u25BA0.0/0.0          C:\\\u25BA0.0/0.0          D:\\\u25BA0.0/0.0");
  EXPECT_EQ(m.tree_drive_mask, (1u << 0) | (1u << 2) | (1u << 3));
}

TEST_F(TreeLoad, WriterGivesTheFileBackAndCompressedFilesReadAlike) {
  std::string original = fixture_tree();
  spit(file("FOLDRIX.DAT"), original);
  ASSERT_EQ(load(), LOOP_CLOSE);
  std::vector<std::string> grid;
  for (int l = 0; l < 7; ++l) grid.push_back(grid_line(l));
  std::vector<std::vector<std::string>> paths{paths_of(0), paths_of(1), paths_of(2)};

  mode_set(mb::tree_modified);
  VXTreeOutputProc();
  EXPECT_FALSE(mode_on(mb::tree_modified));
  std::string written = slurp(file("FOLDRIX.DAT"));
  // Everything but the roots line (now with usage texts) is as it was.
  std::vector<std::string> a = split_lines(original), b = split_lines(written);
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k)
    if (k != 2) {
      EXPECT_EQ(a[k], b[k]) << "line " << k;
    }

  tree_compress_flag = 1;
  VXTreeOutputProc();
  std::string packed = slurp(file("FOLDRIX.DAT"));
  EXPECT_EQ(packed.substr(0, 2), "\x01\x08");
  EXPECT_LT(packed.size(), written.size());
  {
    TreeLock lock = lock_tree();
    tree_model().tree_kept = false;
  }
  ASSERT_EQ(load(), LOOP_CLOSE);
  for (int l = 0; l < 7; ++l) EXPECT_EQ(grid_line(l), grid[static_cast<size_t>(l)]);
  EXPECT_EQ((std::vector<std::vector<std::string>>{paths_of(0), paths_of(1), paths_of(2)}), paths);
}

TEST_F(TreeLoad, BadHeadersAreRefused) {
  for (std::string header : {std::string("FOLDRIX  Ver: 1.00"), std::string("0   82  FOLDRIX  Ver: 1.00"),
                             std::string("7   82  FOLDRIX  Ver: 2.00")}) {
    spit(file("FOLDRIX.DAT"), header + "\n\nC:\\\n");
    clear_shown_messages();
    push_box_answer(13);  // the error box waits for a key
    EXPECT_EQ(vxtree_display("T:\\FOLDRIX.DAT"), LOOP_NO_TREE_FILE) << header;
    EXPECT_EQ(shown_messages().back(), "popup:     Your FOLDRIX.DAT is BACK LEVEL or BAD!!");
  }
  // A count of 1000 or more still passes the version test.
  spit(file("FOLDRIX.DAT"), fixture_tree("1000 82 ") + std::string(993, '\n'));
  EXPECT_EQ(load(), LOOP_CLOSE);
  EXPECT_EQ(tree_model().tree_line_count, 1000);
  EXPECT_EQ(tree_model().disk(1).entry_count(), 7);
}

TEST(TreeHeader, NumbersOfEveryWidthReadBack) {
  for (int count : {1, 7, 999, 1000, 9999, 10000, 16680, 100000, 1000000}) {
    for (int width : {82, 514, 4098, 100002}) {
      std::string h;
      VxSetHeaderLine(h, count, width);
      int c = 0, w = 0;
      std::string title;
      ASSERT_TRUE(parse_tree_header(h.substr(0, h.find('\n')), c, w, title)) << h;
      EXPECT_EQ(c, count) << h;
      EXPECT_EQ(w, width) << h;
      EXPECT_EQ(title.substr(0, 34), "FOLDRIX  Ver: 1.00   Tree created ") << h;
    }
  }
  int c = -1, w = -1;
  std::string title;
  for (std::string bad : {"", "FOLDRIX  Ver: 1.00", "0   82  FOLDRIX", "12  x", "12  0   FOLDRIX", "99999999999 82 X"}) {
    EXPECT_FALSE(parse_tree_header(bad, c, w, title)) << bad;
    EXPECT_EQ(c, 0);
    EXPECT_EQ(w, 0);
  }
}

// A tree of `lines` lines as the program writes it: drive C with a child
// of the root on every line, the first with a long name, and drive D beside
// it past the 80th column. Answers D's start column.
int write_long_tree(int lines) {
  std::vector<Dir> dirs{{1, std::string(90, 'L')}};
  for (int i = 2; i < lines; ++i) dirs.push_back({1, "d" + std::to_string(i)});
  make_tree({{"C:\\", dirs}, {"D:\\", {{1, "far"}, {2, "away"}}}});
  EXPECT_EQ(rebuild_tree("T:\\FOLDRIX.DAT", rebuild_all_disks, 0), 0);
  TreeLock lock = lock_tree();
  int start = tree_model().disk(1).start_column;
  release_tree_records();
  free_tree();
  tree_model().tree_kept = false;
  return start;
}

TEST_F(TreeLoad, TreesOfTenThousandLinesAndMoreLoadWhole) {
  for (int lines : {9999, 10000, 100000}) {
    const int far = write_long_tree(lines);
    EXPECT_GT(far, 90);
    ASSERT_EQ(load(), LOOP_CLOSE) << lines;
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    EXPECT_EQ(m.tree_line_count, lines);
    ASSERT_EQ(m.tree_disk_count, 2);
    EXPECT_EQ(m.disk(0).entry_count(), lines);
    EXPECT_EQ(m.entry(0, lines - 1).path, "C:\\d" + std::to_string(lines - 1));
    // The width is the header's, so the disk past column 79 is there.
    EXPECT_EQ(m.disk(1).start_column, far);
    EXPECT_EQ(m.end_column(), m.tree_line_width - 1);
    EXPECT_GT(m.tree_line_width, far + 21);
    EXPECT_EQ(paths_of(1), (std::vector<std::string>{"D:\\", "D:\\far", "D:\\far\\away"}));
  }
}

TEST_F(TreeLoad, CutFilesAreRefusedAsBad) {
  const std::string whole = fixture_tree();
  std::vector<std::string> lines = split_lines(whole);
  auto first = [&](size_t n) {
    std::string s;
    for (size_t k = 0; k < n; ++k) s += lines[k] + "\n";
    return s;
  };
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"the header line alone", first(1)},
      {"the header and its empty line", first(2)},
      {"four of its seven lines", first(6)},
      {"all but the last line", first(8)},
  };
  // Nothing of a refused file is loaded: the tree before it stays.
  make_tree({{"Q:\\", {{1, "KEPT"}}}});
  for (const auto& c : cases) {
    spit(file("FOLDRIX.DAT"), c.text);
    clear_shown_messages();
    push_box_answer(13);
    EXPECT_EQ(vxtree_display("T:\\FOLDRIX.DAT"), LOOP_NO_TREE_FILE) << c.name;
    EXPECT_EQ(shown_messages().back(), "popup:     Your FOLDRIX.DAT is BACK LEVEL or BAD!!") << c.name;
    EXPECT_EQ(paths_of(0), (std::vector<std::string>{"Q:\\", "Q:\\KEPT"})) << c.name;
  }
  // A read that fails part-way is a cut file too.
  spit(file("FOLDRIX.DAT"), whole);
  faults_.read_error_after("FOLDRIX.DAT", 200);
  platform::set_file_system(&faults_);
  clear_shown_messages();
  push_box_answer(13);
  EXPECT_EQ(vxtree_display("T:\\FOLDRIX.DAT"), LOOP_NO_TREE_FILE);
  EXPECT_EQ(shown_messages().back(), "popup:     Your FOLDRIX.DAT is BACK LEVEL or BAD!!");
  platform::set_file_system(nullptr);
  // The whole file loads.
  EXPECT_EQ(load(), LOOP_CLOSE);
  EXPECT_EQ(tree_model().tree_line_count, 7);
}

TEST_F(TreeLoad, KeptTreeIsNotReadAgainUnlessMemoryIsConserved) {
  spit(file("FOLDRIX.DAT"), fixture_tree());
  ASSERT_EQ(load(), LOOP_CLOSE);
  EXPECT_TRUE(tree_model().tree_kept);
  fs::remove(file("FOLDRIX.DAT"));
  EXPECT_EQ(load(), LOOP_CLOSE);  // no file needed: the tree was kept
  EXPECT_EQ(tree_model().tree_disk_count, 3);

  spit(file("FOLDRIX.DAT"), fixture_tree());
  memory_conservative_mode = 1;
  ASSERT_EQ(load(), LOOP_CLOSE);
  EXPECT_FALSE(tree_model().tree_kept);
  EXPECT_EQ(tree_model().tree_disk_count, 0);  // released on the way out
  memory_conservative_mode = 0;
}

TEST_F(TreeLoad, LeavingWritesAModifiedTree) {
  spit(file("FOLDRIX.DAT"), fixture_tree());
  ASSERT_EQ(load(), LOOP_CLOSE);
  mode_set(mb::tree_modified);
  fs::remove(file("FOLDRIX.DAT"));
  clean_up(0, 1, LOOP_QUIT);
  // A tree file that is gone is not made again.
  EXPECT_FALSE(fs::exists(file("FOLDRIX.DAT")));
  std::vector<std::string> msgs = shown_messages();
  EXPECT_NE(std::find(msgs.begin(), msgs.end(), "timed: Failed updating tree!! Unable to open file: T:\\FOLDRIX.DAT"),
            msgs.end());
}

TEST_F(TreeLoad, FailedWriteKeepsTheFileAndTheModifiedFlag) {
  std::string original = fixture_tree();
  spit(file("FOLDRIX.DAT"), original);
  ASSERT_EQ(load(), LOOP_CLOSE);
  mode_set(mb::tree_modified);
  no_space_after(100);
  VXTreeOutputProc();
  EXPECT_EQ(slurp(file("FOLDRIX.DAT")), original);
  EXPECT_TRUE(mode_on(mb::tree_modified));
  std::vector<std::string> msgs = shown_messages();
  EXPECT_EQ(msgs.back(), "timed: Error writing file: T:\\FOLDRIX.DAT");
}

TEST_F(TreeLoad, MissingTreeFileEndsTheProgram) {
  EXPECT_EXIT((push_box_answer(13), push_box_answer(13), vxtree_display("T:\\NONE.DAT")), ::testing::ExitedWithCode(1),
              "");
}

TEST_F(TreeLoad, HostDiskNameGoesIntoTheRootsLine) {
  std::vector<int> w = {21, 21};
  spit(file("FOLDRIX.DAT"), std::string("2   82  FOLDRIX  Ver: 1.00   Tree created x\n\n") +
                                row({"MF:", "C:\\\u25BA0.0B"}, w) + row({"", "\u2514\u2500X\u25BA0.0B  "}, w));
  set_mfdisp_proc("MF");
  ASSERT_EQ(load(), LOOP_CLOSE);
  TreeLock lock = lock_tree();
  EXPECT_EQ(tree_model().entry(0, 0).path, "MF:" + std::string(11, ' '));
  EXPECT_EQ(tree_model().entry(0, 0).name_length, 3);
  // The screen pass puts a usage text after it, as after every root.
  EXPECT_EQ(grid_line(0).substr(0, 3), "MF:");
  EXPECT_EQ(tree_model().tree_drive_mask, 1u << 2);
  EXPECT_EQ(paths_of(1), (std::vector<std::string>{"C:\\", "C:\\X"}));
}

}  // namespace
