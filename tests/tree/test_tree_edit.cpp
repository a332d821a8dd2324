// Re-rendering the grid from the records, inserting and removing
// directories and disk columns, and writing the tree from the renderer.
#include <cstdlib>

#include "tests/tree/tree_fixture.h"
#include "tree/tree_builder.h"
#include "tree/tree_edit.h"

namespace {

using namespace tree_test;

// The lock is held for the whole loop, so the line count and every line come from the same state
// of the tree.
std::vector<std::string> grid_text() {
  TreeLock lock = lock_tree();
  std::vector<std::string> out;
  for (int l = 0; l < tree_model().tree_line_count; ++l) out.push_back(grid_line(l));
  return out;
}

// The grid the same records give when rendered from nothing.
std::vector<std::string> fresh_render(const std::vector<Disk>& disks) {
  // Replaces the tree in memory, so a test must copy the grid it wants to compare before it calls
  // this.
  make_tree(disks);
  return grid_text();
}

const Disk sample{"C:\\", {{1, "A"}, {2, "A1"}, {2, "A2"}, {1, "B"}, {1, "C D"}}};

TEST_F(TreeTest, RenderDrawsConnectorsAndBars) {
  EXPECT_EQ(fresh_render({sample}),
            (std::vector<std::string>{"C:\\\u25BA0.0/0.0", "\u251C\u2500A", "\u2502 \u251C\u2500A1",
                                      "\u2502 \u2514\u2500A2", "\u251C\u2500B", "\u2514\u2500C\u25A0D"}));
  tree_stat = 1;
  make_tree({sample});
  EXPECT_EQ(grid_line(4), "\u251C\u2500B\u25BA0.0B");
}

TEST_F(TreeTest, InsertTable) {
  struct Case {
    const char* what;
    std::vector<Dir> before;
    int parent;
    std::string name;
    // The line the new directory lands on, or a negative code when it is refused.
    int answer;
    std::vector<Dir> after;
  };
  const std::vector<Dir> base = {{1, "Alpha"}, {2, "Sub"}, {1, "Gamma"}};
  const Case cases[] = {
      {"between children", base, 0, "beta", 3, {{1, "Alpha"}, {2, "Sub"}, {1, "beta"}, {1, "Gamma"}}},
      {"after the last descendant", base, 0, "Zeta", 4, {{1, "Alpha"}, {2, "Sub"}, {1, "Gamma"}, {1, "Zeta"}}},
      {"under a childless parent", base, 3, "new", 4, {{1, "Alpha"}, {2, "Sub"}, {1, "Gamma"}, {2, "new"}}},
      {"before every child", base, 0, "0first", 1, {{1, "0first"}, {1, "Alpha"}, {2, "Sub"}, {1, "Gamma"}}},
      {"an exact duplicate", base, 0, "Gamma", -3, base},
      {"foo beside Foo", {{1, "Foo"}}, 0, "foo", 2, {{1, "Foo"}, {1, "foo"}}},
      {"Foo beside foo", {{1, "foo"}}, 0, "Foo", 1, {{1, "Foo"}, {1, "foo"}}},
  };
  for (const Case& c : cases) {
    make_tree({{"C:\\", c.before}});
    clear_shown_messages();
    EXPECT_EQ(VXTreeInsertDir(c.name, 0, c.parent, 1, 0, 1, 1), c.answer) << c.what;
    std::vector<std::string> got = grid_text();
    // Both copies are taken before fresh_render puts its own tree in place; the later paths_of(0)
    // then reads that fresh tree.
    std::vector<std::string> got_paths = paths_of(0);
    EXPECT_EQ(got, fresh_render({{"C:\\", c.after}})) << c.what;
    EXPECT_EQ(got_paths, paths_of(0)) << c.what;
    bool dup = c.answer < 0;
    EXPECT_EQ(shown_messages().size(), dup ? 1u : 0u) << c.what;
    if (dup) {
      EXPECT_EQ(shown_messages()[0], "confirm: Directory already exists in TREE STRUCTURE!");
    }
  }
}

TEST_F(TreeTest, InsertKeepsNameCaseAndMark) {
  make_tree({{"C:\\", {{1, "Docs"}}}});
  // The fifth argument is 1 here and 0 in the other inserts; the new entry then has the plus mark,
  // drawn in place of the dash.
  EXPECT_EQ(VXTreeInsertDir("MixedCase", 0, 1, 1, 1, 1, 1), 2);
  TreeLock lock = lock_tree();
  const TreeDirEntry& e = tree_model().entry(0, 2);
  EXPECT_EQ(e.path, "C:\\Docs\\MixedCase");
  EXPECT_EQ(e.mark, tree_cell::plus);
  // The literal is split because a hex escape would otherwise swallow the 0 that follows it.
  EXPECT_EQ(e.size(), "\x10" "0.0B  ");
  EXPECT_EQ(grid_line(2), "  \u2514+MixedCase");
}

TEST_F(TreeTest, InsertWideningAColumnMovesTheNextDisk) {
  Disk d{"D:\\", {{1, "X"}, {2, "Y"}}};
  make_tree({{"C:\\", {{1, "A"}}}, d});
  // No rebuild follows: the insert alone has to widen C: and shift D:'s cells on every line.
  EXPECT_EQ(VXTreeInsertDir("a-much-longer-directory-name", 0, 0, 1, 0, 1, 1), 2);
  std::vector<std::string> got = grid_text();
  EXPECT_EQ(got, fresh_render({{"C:\\", {{1, "A"}, {1, "a-much-longer-directory-name"}}}, d}));
}

TEST_F(TreeTest, DeletingASiblingFixesTheConnectors) {
  make_tree({{"C:\\", {{1, "A"}, {2, "A1"}, {1, "B"}}}, {"D:\\", {{1, "X"}}}});
  {
    TreeLock lock = lock_tree();
    // Puts the cursor on B, the line about to be removed.
    cur_dir = 3;
  }
  VXTreeDeleteDir(0, 3, 1);
  EXPECT_EQ(cur_dir, 2);  // the cursor moved up off the removed line
  // The shift blanked the removed line at once; the bar under A stays until
  // the re-render.
  EXPECT_EQ(grid_line(3), "");
  EXPECT_EQ(grid_line(2).rfind("\u2502", 0), 0u);
  // Widths are recomputed before the render, which lays the columns out by them. A is now the last
  // child, so its tee becomes a corner.
  update_disk_maxwidth();
  rebuild_tree("", rebuild_current_disk, 0);
  std::vector<std::string> got = grid_text();
  EXPECT_EQ(got[1].rfind("\u2514\u2500A", 0), 0u);
  EXPECT_EQ(got, fresh_render({{"C:\\", {{1, "A"}, {2, "A1"}}}, {"D:\\", {{1, "X"}}}}));
}

TEST_F(TreeTest, RootOnlyDiskIsTwentyOneWide) {
  make_tree({{"C:\\", {}}, {"D:\\", {{1, "X"}}}});
  update_disk_maxwidth();
  TreeLock lock = lock_tree();
  // Columns count from 0 and adjoin: C: fills 0 to 20, so D: starts at 21.
  EXPECT_EQ(tree_model().disk(0).column_width, 21);
  EXPECT_EQ(tree_model().disk(1).start_column, 21);
}

TEST(TreeOverlapCopy, MovesAndBlanks) {
  TreeLine line(cells_from_text("abcdefgh"));
  VXStrOverLapCpy(line, 3, 3);
  EXPECT_EQ(line.text(), "abcdefgh");
  // The text from column 3 moves to column 5 and the gap is blanked; the next call pulls column 5
  // back to column 1, dropping what lay between.
  VXStrOverLapCpy(line, 5, 3);
  EXPECT_EQ(line.text(), "abc  defgh");
  VXStrOverLapCpy(line, 1, 5);
  EXPECT_EQ(line.text(), "adefgh");
}

TEST_F(TreeTest, DiskColumnsInsertAndDelete) {
  make_tree({{"C:\\", {{1, "A"}}}, {"D:\\", {}}});
  insert_disk_tree(insert_after_disk, 'E');
  rebuild_tree("", rebuild_all_disks, 0);
  EXPECT_EQ(paths_of(1), (std::vector<std::string>{"E:\\"}));
  EXPECT_EQ(paths_of(2), (std::vector<std::string>{"D:\\"}));
  EXPECT_EQ(grid_at(0, 21, 4), "E:\\\u25BA");
  {
    TreeLock lock = lock_tree();
    // delete_disk_tree takes no argument and removes the current disk, here E:.
    cur_disk = 1;
  }
  delete_disk_tree();
  rebuild_tree("", rebuild_all_disks, 0);
  EXPECT_EQ(tree_model().tree_disk_count, 2);
  EXPECT_EQ(paths_of(1), (std::vector<std::string>{"D:\\"}));
  EXPECT_EQ(tree_model().end_column(), tree_model().tree_line_width - 1);
}

TEST_F(TreeTest, NoDiskPastTheLastSlot) {
  ::setenv("FOLDRIX_BEEP_LOG", file("beeps").c_str(), 1);
  make_tree({{"C:\\", {}}});
  // Starts at 1 because make_tree already supplied one disk, so the loop fills exactly the last
  // slot, and without a beep.
  for (int k = 1; k < max_tree_disks; ++k) insert_disk_tree(insert_after_disk, 'D');
  EXPECT_EQ(tree_model().tree_disk_count, max_tree_disks);
  EXPECT_FALSE(fs::exists(file("beeps")));
  insert_disk_tree(insert_before_disk, 'E');
  EXPECT_EQ(tree_model().tree_disk_count, max_tree_disks);
  EXPECT_EQ(slurp(file("beeps")), "BEEP 1000 100\n");
  ::unsetenv("FOLDRIX_BEEP_LOG");
}

TEST_F(TreeTest, ListingWithPrinterStringsAndSizes) {
  make_tree({{"C:\\", {{1, "A", 0, "1.0KB"}}}});
  // The sizes go into the listing only, as the last check on the grid shows.
  ASSERT_EQ(rebuild_tree("T:\\tree.lst", rebuild_nothing, 1), 0);
  std::string lst = slurp(file("tree.lst"));
  EXPECT_EQ(lst.rfind(format_special_land1.get() + format_special_char1.get(), 0), 0u);
  EXPECT_NE(lst.find("\u2514\u2500A\u25BA1.0KB"), std::string::npos);
  EXPECT_EQ(lst.substr(lst.size() - format_special_clear1.get().size()), format_special_clear1.get());
  // The grid in memory keeps its blank size fields.
  EXPECT_EQ(grid_line(1), "\u2514\u2500A");
}

TEST_F(TreeTest, StoringThroughTheRendererKeepsTheOldFileOnFailure) {
  make_tree({{"C:\\", {{1, "A"}}}});
  spit(file("FOLDRIX.DAT"), "previous tree\n");
  std::vector<std::string> errors;
  // The stream number is put before the text, so the expected "2Error" means stream 2.
  set_tree_console([&](int stream, const std::string& t) { errors.push_back(std::to_string(stream) + t); });
  no_space_after(100);
  EXPECT_EQ(rebuild_tree("T:\\FOLDRIX.DAT", rebuild_all_disks, 0), -1);
  // Drops the lambda, which holds a reference to the local errors.
  set_tree_console(nullptr);
  EXPECT_EQ(slurp(file("FOLDRIX.DAT")), "previous tree\n");
  EXPECT_EQ(errors, (std::vector<std::string>{"2Error writing file: "}));
  // Ends the simulated lack of space, so the same call now succeeds. The header it writes begins
  // with the line count, 2 for the root and A.
  platform::set_file_system(nullptr);
  EXPECT_EQ(rebuild_tree("T:\\FOLDRIX.DAT", rebuild_all_disks, 0), 0);
  EXPECT_EQ(slurp(file("FOLDRIX.DAT")).substr(0, 8), "2   23  ");

  clear_shown_messages();
  // A file that can't be opened is reported through a message, not the console.
  EXPECT_EQ(rebuild_tree("T:\\no\\such\\dir\\x.dat", rebuild_all_disks, 0), -1);
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{"confirm: Can't open output file: T:\\no\\such\\dir\\x.dat"}));
}

}  // namespace
