// The tree cursor: moves with their window positions and drawing, the
// shadow position, placing the cursor on the current directory, the
// directory search, the prompts, and list-item names.
#include "core/input.h"
#include "core/window.h"
#include "filelist/copy.h"
#include "filelist/file_list.h"
#include "include/key_codes.h"
#include "platform/threads.h"
#include "state/list_state.h"
#include "tests/tree/screen_fixture.h"
#include "tree/drives.h"

namespace {

using namespace tree_test;

struct Move {
  int disk, line, v;         // start
  int direction, count;      // the move
  int want_disk, want_line, want_v, want_result;
};

class TreeCursor : public TreeScreenTest {
 protected:
  void SetUp() override {
    TreeScreenTest::SetUp();
    mode_clear(mb::host_mode);
    // 3 disks: C: with 100 directories, D: with 9 (10 lines), E: with 30.
    make_tree(wide_disks({100, 9, 30}));
    ASSERT_EQ(page_size.load(), 15);
  }
  static void place(int disk, int line, int v) {
    cur_disk = disk;
    cur_dir = line;
    v_off = v;
  }
  // The screen of a fresh full redraw of the current position.
  static std::string redrawn() {
    std::string now = rows(3, 18);
    draw_all();
    std::string fresh = rows(3, 18);
    EXPECT_EQ(now, fresh);
    return fresh;
  }
  static std::string rows(int first, int last) {
    std::string out;
    for (int r = first; r <= last; ++r) out += screen_row(r) + "\n" + attr_row(r) + "\n";
    return out;
  }
};

TEST_F(TreeCursor, MovesLandWhereTheyShouldAndDrawLikeAFullRedraw) {
  const std::vector<Move> moves = {
      {0, 50, 40, key::up, 32000, 0, 0, 1, 0},     // as far as the tree allows
      {0, 15, 1, key::up, 14, 0, 0, 1, 0},         // a page up lands on the root, not line 1
      {0, 15, 1, key::up, 13, 0, 2, 1, 0},
      {0, 1, 1, key::down, 15, 0, 16, 2, 0},       // one page down puts the line last on the page
      {0, 20, 20, key::up, 3, 0, 17, 17, 0},       // above the page: first on the page
      {0, 95, 80, key::down, 15, 0, 100, 86, 0},   // clamped to the last line
      {0, 100, 86, key::down, 1, 0, 100, 86, -1},  // unchanged
      {0, 0, 1, key::up, 1, 0, 0, 1, 0},           // up from the root does nothing
      {0, 5, 1, key::down, 0, 0, 5, 1, 0},         // a count of 0 does nothing
      {2, 5, 1, key::right, 1, 0, 5, 1, 0},        // right from the last disk wraps
      {0, 5, 1, key::left, 1, 2, 5, 1, 0},         // left from the first disk wraps
      {0, 5, 1, key::right, 3, 0, 5, 1, 0},        // all the way round
      {0, 40, 26, key::right, 1, 1, 9, 9, 0},      // onto a shorter disk: up to its last line first
      {2, 30, 16, key::left, 1, 1, 9, 9, 0},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE("from " + std::to_string(m.disk) + ":" + std::to_string(m.line) + " dir " +
                 std::to_string(m.direction) + " by " + std::to_string(m.count));
    place(m.disk, m.line, m.v);
    draw_all();
    EXPECT_EQ(tree_move(1, 1, m.direction, m.count, 0), m.want_result);
    EXPECT_EQ(cur_disk.load(), m.want_disk);
    EXPECT_EQ(cur_dir.load(), m.want_line);
    EXPECT_EQ(v_off.load(), m.want_v);
    redrawn();
  }
}

TEST_F(TreeCursor, HomeAndEndGoToTheEndsOfADiskOfAnyLength) {
  make_tree(wide_disks({40000, 9}));
  place(0, 5, 1);
  draw_all();
  EXPECT_EQ(tree_move(1, 1, key::down, 32000, 0), 0);
  EXPECT_EQ(cur_dir.load(), 40000);
  EXPECT_EQ(v_off.load(), 40000 - page_size + 1);
  EXPECT_EQ(tree_move(1, 1, key::up, 32000, 0), 0);
  EXPECT_EQ(cur_dir.load(), 0);
  EXPECT_EQ(v_off.load(), 1);
  EXPECT_EQ(tree_move(0, 0, key::down, 99999, 1), 0);  // the shadow position alike
  EXPECT_EQ(shadow_dir.load(), 40000);
  redrawn();
}

TEST_F(TreeCursor, WalkersMovingBackKeepTheirLine) {
  // Without drawing, moving back up by the lines gone down returns to line 1.
  place(0, 1, 1);
  ASSERT_EQ(tree_move(0, 0, key::down, 20, 0), 0);
  ASSERT_EQ(tree_move(0, 0, key::up, 20, 0), 0);
  EXPECT_EQ(cur_dir.load(), 1);
}

TEST_F(TreeCursor, ShadowMovesLeaveTheViewAndTheScreenAlone) {
  place(0, 10, 1);
  draw_all();
  const std::string before = rows(0, 24);
  save_tree_shadow_position();
  EXPECT_EQ(tree_move(1, 1, key::down, 50, 1), 0);
  EXPECT_EQ(tree_move(1, 1, key::right, 1, 1), 0);
  EXPECT_EQ(shadow_disk.load(), 1);
  EXPECT_EQ(shadow_dir.load(), 9);
  EXPECT_EQ(cur_disk.load(), 0);
  EXPECT_EQ(cur_dir.load(), 10);
  EXPECT_EQ(v_off.load(), 1);
  EXPECT_EQ(rows(0, 24), before);
}

TEST_F(TreeCursor, FindGoesExactNamesFirstThenPartsAndEndsWithNoHit) {
  make_tree({{"C:\\", {{1, "DOC"}, {1, "DOCS"}, {1, "MYDOC"}, {1, "OTHER"}}}, {"D:\\", {{1, "X"}}}});
  place(0, 0, 1);
  EXPECT_EQ(find_tree_dir("doc", "", 0, 0, 0), 0);
  EXPECT_EQ(tree_current_entry_path(), "C:\\DOC");
  EXPECT_EQ(find_tree_dir("doc", "", 1, 0, 0), 0);
  EXPECT_EQ(tree_current_entry_path(), "C:\\DOCS");
  EXPECT_EQ(find_tree_dir("doc", "", 1, 0, 0), 0);
  EXPECT_EQ(tree_current_entry_path(), "C:\\MYDOC");
  EXPECT_EQ(find_tree_dir("doc", "", 1, 0, 0), -1);
  EXPECT_EQ(tree_current_entry_path(), "C:\\MYDOC");
  EXPECT_EQ(find_tree_dir("doc", "", 1, 0, 0), -1);
}

TEST_F(TreeCursor, AHitAboveTheCursorIsFoundAfterTheOtherDisks) {
  make_tree({{"C:\\", {{1, "A"}, {1, "TARGET"}, {1, "B"}, {1, "C"}}},
             {"D:\\", {{1, "TARGETS"}}},
             {"E:\\", {{1, "Y"}}}});
  place(0, 3, 1);
  draw_all();
  EXPECT_EQ(find_tree_dir("TARGET", "", 0, 0, 1), 0);
  EXPECT_EQ(cur_disk.load(), 0);
  EXPECT_EQ(cur_dir.load(), 2);
  redrawn();
  EXPECT_EQ(find_tree_dir("TARGET", "", 1, 0, 1), 0);
  EXPECT_EQ(tree_current_entry_path(), "D:\\TARGETS");
  redrawn();
  EXPECT_EQ(find_tree_dir("TARGET", "", 1, 0, 1), -1);
  EXPECT_EQ(tree_current_entry_path(), "D:\\TARGETS");
}

TEST_F(TreeCursor, FindByPathAndByRoot) {
  make_tree({{"C:\\", {{1, "A"}, {2, "SUB"}, {1, "B"}, {2, "SUB"}}}, {"D:\\", {}}});
  place(0, 0, 1);
  EXPECT_EQ(find_tree_dir("sub", "b\\sub", 0, 0, 0), 0);
  EXPECT_EQ(tree_current_entry_path(), "C:\\B\\SUB");
  EXPECT_EQ(find_tree_dir("", "D:\\", 0, 0, 0), 0);
  EXPECT_EQ(cur_disk.load(), 1);
  EXPECT_EQ(cur_dir.load(), 0);
  EXPECT_EQ(find_tree_dir_root("c:", ""), 0);
  EXPECT_EQ(find_tree_dir_root("Q", ""), -1);
}

TEST_F(TreeCursor, CursorGoesToTheCurrentDirectory) {
  fs::create_directories(dir_ / "SUB");
  std::string path = "T:\\SUB";
  ASSERT_EQ(set_path(path, 0), 0);
  make_tree({{"C:\\", {{1, "X"}}}, {"T:\\", {{1, "OTHER"}, {1, "SUB"}}}});
  set_tree_directory();
  EXPECT_EQ(cur_disk.load(), 1);
  EXPECT_EQ(cur_dir.load(), 2);

  // Not in the tree: with A:, B: and C: the cursor goes to C:.
  make_tree({{"A:", {}}, {"B:", {}}, {"C:\\", {{1, "X"}}}});
  set_tree_directory();
  EXPECT_EQ(cur_disk.load(), 2);
  EXPECT_EQ(cur_dir.load(), 0);

  // Otherwise to the disk of the current drive.
  make_tree({{"C:\\", {}}, {"D:\\", {}}, {"T:\\", {{1, "OTHER"}}}});
  set_tree_directory();
  EXPECT_EQ(cur_disk.load(), 2);
  EXPECT_EQ(cur_dir.load(), 0);
}

TEST_F(TreeCursor, RestoringAPositionMakesItsDirectoryCurrent) {
  fs::create_directories(dir_ / "SUB");
  make_tree({{"T:\\", {{1, "OTHER"}, {1, "SUB"}}}});
  restore_tree_position(0, 2, 1, 0, 0);
  std::string now;
  ASSERT_EQ(get_path(now), 0);
  EXPECT_EQ(now, "T:\\SUB");
  int32_t d, l, v, h, left;
  save_tree_position(d, l, v, h, left);
  EXPECT_EQ(l, 2);
  EXPECT_EQ(v, 1);
}

// Keys for the prompts, read by the field editor.
void type(const std::string& keys) {
  for (char c : keys) platform::input_pipe().write({static_cast<uint16_t>(static_cast<unsigned char>(c)), 0, 0});
}

TEST_F(TreeCursor, PromptsKeepTheirTextOrPutThePreviousBack) {
  upcase = 1;
  type("docs\r");
  std::string name = "old";
  EXPECT_EQ(get_find_tree_dir(name), 1);
  EXPECT_EQ(name, "docs");  // lower case kept while the prompt runs
  EXPECT_EQ(upcase.load(), 1);

  pc_filespec = "*.*";
  type("*.TXT  \r");
  EXPECT_EQ(new_filespec_tree_test(), 1);
  EXPECT_EQ(pc_filespec, "*.TXT");
  type("\x1b");
  EXPECT_EQ(new_filespec_tree_test(), 27);
  EXPECT_EQ(pc_filespec, "*.TXT");
  // The host list's filespec takes no '.' or '\'.
  mode_set(mb::host_mode);
  host_filespec = "* *";
  type("A.B\\C\r");
  EXPECT_EQ(new_filespec_tree_test(), 1);
  EXPECT_EQ(host_filespec, "ABC");
  mode_clear(mb::host_mode);
}

TEST_F(TreeCursor, ListItemNamesAndDestinations) {
  fs::create_directories(dir_ / "NEW");
  file_list = {FileListEntry{"F", "T", "A1", "REPORT", "TXT", "", 0, 0}};
  file_no = 0;
  save_list_position();
  EXPECT_EQ(saved_element_name, "REPORT.TXT");
  mode_set(mb::host_mode);
  save_list_position();
  EXPECT_EQ(saved_element_name, "F T A1");
  mode_clear(mb::host_mode);
  file_no = -1;
  saved_list_index = 5;
  save_list_position();
  EXPECT_EQ(saved_list_index, 5);
  reset_list_position();
  EXPECT_EQ(saved_element_name, "");

  struct Case {
    const char* typed;
    int check, names;
    int want;
    const char* full;
  };
  const Case cases[] = {
      {"T:\\NEW\\*.BAK", 1, 1, 0, "T:\\NEW\\REPORT.BAK"},
      {"T:\\NEW\\NEW??.*", 0, 1, 0, "T:\\NEW\\NEWOR.TXT"},
      {"T:\\NEW\\", 1, 0, 0, "T:\\NEW\\REPORT.TXT"},
      {"T:", 0, 0, 0, "T:\\REPORT.TXT"},
      {"T:\\NEW\\*.BAK", 1, 0, 27, ""},
      {"T:\\GONE\\*.*", 1, 1, 27, ""},
  };
  for (const Case& c : cases) {
    clear_shown_messages();
    std::string full;
    EXPECT_EQ(check_build_tree_dest_path(0, c.typed, full, c.check, c.names), c.want) << c.typed;
    EXPECT_EQ(full, c.full) << c.typed;
    if (c.want == 27) {
      ASSERT_FALSE(shown_messages().empty()) << c.typed;
      EXPECT_NE(shown_messages().back().find("is not an EXISTING PATH!!"), std::string::npos) << c.typed;
    }
  }
  file_list.clear();
}

}  // namespace
