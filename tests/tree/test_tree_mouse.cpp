// The mouse on the tree screen: clicks move the tree cursor to the
// directory under them, the edge columns step a disk column, button 2
// expands or compresses, a double click gives its key, a click beside a
// list window sets the jump position, and the destination tree follows a
// drag on every eleventh record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/mode_bits.h"
#include "core/mouse_mapping.h"
#include "core/window.h"
#include "include/key_codes.h"
#include "tests/support/stand_ins.h"
#include "tests/tree/screen_fixture.h"
#include "tree/tree_model.h"
#include "tree/tree_mouse.h"

namespace tree_test {
namespace {

using namespace mouse_code;

class TreeMouse : public TreeScreenTest {
 protected:
  void SetUp() override {
    TreeScreenTest::SetUp();
    // C: root, ALPHA (collapsed) on row 4, BETA row 5, its KID row 6,
    // GAMMA row 7; D: root and ONE; E: only its root.
    make_tree({{"C:\\", {{1, "ALPHA", '+'}, {1, "BETA"}, {2, "KID"}, {1, "GAMMA"}}},
               {"D:\\", {{1, "ONE"}}},
               {"E:\\", {}}});
    draw_all();
    tree_dir_change_pending = 0;
    drag_event_count = 0;
    edge_scroll_delay = 0;
    jump_cur_disk = no_jump_position;
    jump_cur_dir = no_jump_position;
    saved_window_ = current_window;
  }
  void TearDown() override {
    current_window = saved_window_;
    TreeScreenTest::TearDown();
  }
  static int start_column(int disk) {
    TreeLock lock = lock_tree();
    return tree_model().disk(disk).start_column;
  }
  static int mouse(uint16_t code, int row, int column, int act = 1) {
    return VXDoMouse({code, static_cast<uint8_t>(row), static_cast<uint8_t>(column)}, act);
  }
  static std::pair<int, int> cursor() { return {cur_disk.load(), cur_dir.load()}; }

  WindowRecord* saved_window_ = nullptr;
};

TEST_F(TreeMouse, AClickMovesTheCursorToTheDirectoryUnderIt) {
  const int bar = attr_at(3, 0);  // the cursor starts on C:'s root
  const int plain = attr_at(5, 2);
  ASSERT_NE(bar, plain);
  EXPECT_EQ(mouse(press1, 3, 1), -1);  // on the cursor's own directory
  EXPECT_EQ(tree_dir_change_pending.load(), 0);
  EXPECT_EQ(mouse(press1, 5, 3), -1);
  EXPECT_EQ(cursor(), std::make_pair(0, 2));
  EXPECT_EQ(attr_at(5, 2), bar);
  EXPECT_EQ(attr_at(3, 0), plain);
  EXPECT_EQ(tree_dir_change_pending.load(), 1);  // the next command enters BETA first

  EXPECT_EQ(mouse(press1, 6, start_column(1) - 1), -1);  // anywhere on the row within C:'s column
  EXPECT_EQ(cursor(), std::make_pair(0, 3));
  EXPECT_EQ(mouse(press1, 4, start_column(1) + 1), -1);
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
  EXPECT_EQ(attr_at(5, 2), plain);
  EXPECT_EQ(mouse(press1, 3, start_column(1)), -1);  // the roots line: the root
  EXPECT_EQ(cursor(), std::make_pair(1, 0));
  EXPECT_EQ(mouse(press1, 15, 3), -1);  // below C:'s last line: its last directory
  EXPECT_EQ(cursor(), std::make_pair(0, 4));
  EXPECT_EQ(mouse(press1, 5, start_column(3)), -1);  // right of the last disk: nothing
  EXPECT_EQ(cursor(), std::make_pair(0, 4));

  // The mouse thread only asks; the cursor stays.
  EXPECT_EQ(mouse(press1, 5, 3, 0), -1);
  EXPECT_EQ(cursor(), std::make_pair(0, 4));
  // In the destination chooser nothing becomes pending.
  mode = tree_edit_mode;
  tree_dir_change_pending = 0;
  EXPECT_EQ(mouse(press1, 5, 3), -1);
  EXPECT_EQ(cursor(), std::make_pair(0, 2));
  EXPECT_EQ(tree_dir_change_pending.load(), 0);
}

TEST_F(TreeMouse, TheEdgeColumnsStepOneDiskColumn) {
  EXPECT_EQ(VXSetTreePos(10, 79, 1), 1);
  EXPECT_EQ(cur_disk.load(), 1);
  EXPECT_EQ(tree_dir_change_pending.load(), 1);
  EXPECT_EQ(mouse(press1, 10, 79), -1);
  EXPECT_EQ(cur_disk.load(), 2);
  EXPECT_EQ(mouse(press1, 10, 0), -1);
  EXPECT_EQ(cur_disk.load(), 1);
  EXPECT_EQ(mouse(press2, 12, 0), -1);  // button 2 steps too
  EXPECT_EQ(cur_disk.load(), 0);
  EXPECT_EQ(mouse(press2, 12, 0), -1);  // and wraps round
  EXPECT_EQ(cur_disk.load(), 2);
}

TEST_F(TreeMouse, BesideAListWindowTheJumpPositionIsSet) {
  EXPECT_EQ(VXSetTreePos(6, 2, 0), 0);
  EXPECT_EQ(jump_cur_disk.load(), 0);
  EXPECT_EQ(jump_cur_dir.load(), 3);
  EXPECT_EQ(cursor(), std::make_pair(0, 0));  // nothing moved
  EXPECT_EQ(VXSetTreePos(2, start_column(1), 0), 0);
  EXPECT_EQ(jump_cur_disk.load(), 1);
  EXPECT_EQ(jump_cur_dir.load(), 0);  // above the tree window: the first line
  EXPECT_EQ(VXSetTreePos(6, start_column(3), 0), 1);

  // A PC list window over the right half of the screen: a click left of
  // it on KID closes it, and the tree cursor is to jump there.
  WindowRecord w;
  w.left = 30;
  w.top = 4;
  w.right = 75;
  w.bottom = 18;
  w.first_data_row = 8;
  w.first_text_column = 33;
  w.last_text_column = 72;
  w.rows_shown = 8;
  w.item_count = 8;
  current_window = &w;
  mode = window_pc_mode;
  jump_cur_disk = no_jump_position;
  EXPECT_EQ(mouse(press1, 6, 3), key::esc);
  EXPECT_TRUE(mode_on(mb::jump_pending));
  EXPECT_EQ(jump_cur_disk.load(), 0);
  EXPECT_EQ(jump_cur_dir.load(), 3);
  EXPECT_EQ(cursor(), std::make_pair(0, 0));
}

TEST_F(TreeMouse, ButtonTwoExpandsACollapsedDirectoryAndCompressesAnOpenOne) {
  mouse_tree_button2 = key::c_ins;
  EXPECT_EQ(mouse(press2, 4, 3), key::c_ins);  // ALPHA is shown collapsed
  EXPECT_EQ(cursor(), std::make_pair(0, 1));
  EXPECT_EQ(mouse(press2, 5, 3), key::c_del);  // BETA shows its KID
  EXPECT_EQ(cursor(), std::make_pair(0, 2));
  EXPECT_TRUE(shown_messages().empty());
  EXPECT_EQ(mouse(press2, 3, 1), key::c_del);  // C:'s root shows more than itself
  EXPECT_EQ(cursor(), std::make_pair(0, 0));
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"flash: Pruning (non-destructive) ROOT DISC TREE!"});
  mouse_tree_button2 = key::c_del;
  EXPECT_EQ(mouse(press2, 3, start_column(2) + 1), key::c_ins);  // E: has only its root
  EXPECT_EQ(cursor(), std::make_pair(2, 0));
  EXPECT_EQ(shown_messages().size(), 1u);

  // Any other key is the answer as it stands, and nothing moves.
  mouse_tree_button2 = 'x';
  EXPECT_EQ(mouse(press2, 5, 3), 'x');
  EXPECT_EQ(cursor(), std::make_pair(2, 0));
}

TEST_F(TreeMouse, ADoubleClickOnADirectoryGivesItsKey) {
  mouse_tree_buttond1 = 'L';
  EXPECT_EQ(mouse(double1, 5, 3), 'L');
  EXPECT_EQ(cursor(), std::make_pair(0, 2));
  EXPECT_EQ(mouse(double1, 19, 3), -1);  // the panel's first row is no tree line
  EXPECT_EQ(mouse(double1, 5, start_column(3)), -1);
  EXPECT_EQ(mouse(double1, 6, 3, 0), -1);  // the mouse thread: no move, no key
}

TEST_F(TreeMouse, TheDestinationTreeFollowsEveryEleventhDragRecord) {
  mode = tree_edit_mode;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(mouse(drag1, 6, 5), -1);
  EXPECT_EQ(cursor(), std::make_pair(0, 0));
  EXPECT_EQ(mouse(drag1, 6, 5), -1);
  EXPECT_EQ(cursor(), std::make_pair(0, 3));
  EXPECT_EQ(drag_event_count, 0);
  EXPECT_EQ(mouse(drag1, 3, 5, 0), -1);  // the mouse thread's records are not counted
  EXPECT_EQ(drag_event_count, 0);
  for (int i = 0; i < 11; ++i) mouse(drag1, 3, 5);
  EXPECT_EQ(cursor(), std::make_pair(0, 0));  // the roots line: the root

  // Held on the right edge: one disk column, then ten acting records of
  // waiting before the next.
  for (int i = 0; i < 11; ++i) mouse(drag1, 10, 79);
  EXPECT_EQ(cur_disk.load(), 1);
  EXPECT_EQ(edge_scroll_delay, 10);
  for (int i = 0; i < 11 * 10; ++i) mouse(drag1, 10, 79);
  EXPECT_EQ(cur_disk.load(), 1);
  EXPECT_EQ(edge_scroll_delay, 0);
  for (int i = 0; i < 11; ++i) mouse(drag1, 10, 79);
  EXPECT_EQ(cur_disk.load(), 2);
  // Back in the tree window the wait is over.
  for (int i = 0; i < 11; ++i) mouse(drag1, 4, start_column(1) + 2);
  EXPECT_EQ(edge_scroll_delay, 0);
  EXPECT_EQ(cursor(), std::make_pair(2, 0));  // E: has no line under row 4
  for (int i = 0; i < 11; ++i) mouse(drag1, 10, 0);
  EXPECT_EQ(cur_disk.load(), 1);
  EXPECT_EQ(tree_dir_change_pending.load(), 0);
}

}  // namespace
}  // namespace tree_test
