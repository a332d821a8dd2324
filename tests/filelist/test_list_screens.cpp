// The list screens as the user sees them: the full-screen list of a
// directory, the list window over the tree, and the way through them by the
// keys of a profile (Enter from the tree, PgDn, refresh).
#include <gtest/gtest.h>

#include "core/interpreter.h"
#include "frame/startup.h"
#include "include/key_codes.h"
#include "tests/compiler/compile_helpers.h"
#include "tests/core/test_message_boxes_helpers.h"
#include "tests/filelist/list_fixture.h"
#include "tests/tree/tree_fixture.h"
#include "tree/tree_model.h"

namespace {

using namespace list_test;

class ListScreen : public ListTest {};

TEST_F(ListScreen, FullScreenListOfADirectory) {
  fixture_directory();
  mode = pc_mode;
  answer_loops_with({LOOP_QUIT});
  EXPECT_EQ(vx_display(), LOOP_QUIT);
  ASSERT_EQ(snapshots().screens.size(), 1u);
  const std::string screen = snapshots().screens[0];
  expect_golden("full_screen_25.txt", screen);
  const std::vector<std::string> rows = lines_of(screen);
  // The 9 May 1994 file: month blank-padded, hour blank-padded.
  EXPECT_NE(rows[6].find(" 5-09-94   8:05:06"), std::string::npos) << rows[6];
  // The 14-character name: the long-name mark, 12 characters, its blank shown.
  EXPECT_EQ(rows[5].substr(0, platform::prefix_bytes_for_width(rows[5], 13)), "+long\u25A0name.te");
  // "..", a directory: the directory mark and DIR.
  EXPECT_EQ(rows[3].substr(0, 4), "\\.. ");
  EXPECT_EQ(rows[7].substr(44, 3), "DIR");
}

TEST_F(ListScreen, FullScreenColoursAndBar) {
  fixture_directory();
  answer_loops_with({LOOP_QUIT});
  vx_display();
  const int back = list_screen_back_color.load();
  // The cursor bar lies on the first item; the other rows show the field colours.
  EXPECT_EQ(attr_at(3, 1) >> 4, hilite_color.load());
  EXPECT_EQ(attr_at(4, 1), (back << 4) | pc_files_color.load());
  EXPECT_EQ(attr_at(4, 20) & 0x0F, mf_files_color.load());  // the host name
  EXPECT_EQ(attr_at(4, 15), (back << 4) | back);           // between the fields, invisible
}

TEST_F(ListScreen, ListWindowOverTheTree) {
  fixture_directory();
  tree_test::make_tree({{"C:\\", {{1, "WORK", '-'}}}});
  cur_disk = 0;
  cur_dir = 1;
  display_mode = display_tree;
  files_list_trailer.set("  ESC to leave");
  const std::string before = screen_text();
  answer_loops_with({LOOP_CLOSE});
  mode = window_pc_mode;
  ASSERT_EQ(get_files_list(1, 1, 1, 1, window_pc_mode, 0), 0);
  EXPECT_EQ(get_tree_files_req(4, 20, "WORK", window_pc_mode), LOOP_CLOSE);
  ASSERT_EQ(snapshots().screens.size(), 1u);
  const std::string screen = snapshots().screens[0];
  expect_golden("list_window_25.txt", screen);
  const std::vector<std::string> rows = lines_of(screen);
  EXPECT_NE(rows[5].find("DIR: WORK [*.*]"), std::string::npos) << rows[5];
  EXPECT_NE(rows[6].find("TOTAL FILES     6 SIZE"), std::string::npos) << rows[6];
  // Six items in a window that could show more: the window shrinks to them, no scroll bar.
  EXPECT_EQ(screen_at(8, 64, 1), " ");
  // The screen under the window is back.
  EXPECT_EQ(screen_text(), before);
}

TEST_F(ListScreen, ANarrowWindowHasItsScrollBar) {
  for (int i = 0; i < 40; ++i) make_file(c_ / "WORK" / ("f" + std::to_string(100 + i) + ".txt"), 10);
  set_mtime(c_, 2024, 3, 1, 13, 30, 0);
  display_mode = display_tree;
  tree_panel_rows = 10;
  answer_loops_with({LOOP_CLOSE});
  mode = window_pc_mode;
  ASSERT_EQ(get_files_list(1, 1, 1, 1, window_pc_mode, 0), 0);
  get_tree_files_req(2, 10, "WORK", window_pc_mode);
  ASSERT_EQ(snapshots().screens.size(), 1u);
  expect_golden("list_window_scroll_25.txt", snapshots().screens[0]);
  const std::vector<std::string> rows = lines_of(snapshots().screens[0]);
  // Rows 6 .. 11: the arrows at both ends, the thumb below the first.
  EXPECT_EQ(rows[6].substr(platform::prefix_bytes_for_width(rows[6], 52), 3), "\u25B2");
  EXPECT_EQ(rows[7].substr(platform::prefix_bytes_for_width(rows[7], 52), 3), "\u2592");
  EXPECT_EQ(rows[11].substr(platform::prefix_bytes_for_width(rows[11], 52), 3), "\u25BC");
}

// The tree, Enter, PgDn and refresh through the keys of a profile, with a
// file made while the list is shown.
TEST_F(ListScreen, EnterShowsTheListPgDnPagesAndRefreshReadsItAgain) {
  for (int i = 0; i < 30; ++i) make_file(c_ / "WORK" / ("file" + std::to_string(10 + i) + ".txt"), 5);
  const test_folxpro::Compiled c = test_folxpro::compile(
      "down : move_down 1 ;\n"
      "enter : switchmode 0 ;\n"
      "page_down : default_page_down ;\n"
      "'R' : refresh ;\n"
      "f3 : quit ;\n");
  ASSERT_EQ(c.messages, "");
  ASSERT_EQ(install_compiled_profile(c.profile), pro::profile_ok);
  set_key_program_runner(nullptr);
  tree_test::make_tree({{"C:\\", {{1, "WORK"}}}});
  {
    TreeLock lock = lock_tree();
    tree_model().tree_kept = true;
  }
  skip_dates_reminder = 1;
  mode = tree_mode;
  display_mode = display_tree;
  cur_disk = 0;
  cur_dir = 0;
  v_off = 1;
  tree_panel_rows = 6;
  // A key whenever the program waits for one; before the refresh a new file appears.
  const std::vector<int> keys = {key::down, key::enter, key::page_down, 'R', key::f3};
  int waits = 0;
  box_test::Typist typist(keys, [&] {
    if (++waits == 4) make_file(c_ / "WORK" / "file26b.txt", 3);
  });
  EXPECT_EQ(vx_main_processing_proc(), LOOP_QUIT);
  const std::vector<std::string> screens = typist.screens();
  {
    TreeLock lock = lock_tree();
    tree_model().tree_kept = false;
  }
  ASSERT_EQ(screens.size(), keys.size());
  // After Enter: the list of C:\WORK from its first item, "..".
  EXPECT_EQ(lines_of(screens[2])[0].substr(0, 20), "PC directory C:\\WORK");
  EXPECT_EQ(lines_of(screens[2])[3].substr(0, 4), "\\.. ");
  EXPECT_EQ(lines_of(screens[2])[4].substr(0, 7), " file10");
  // PgDn moves the cursor by the rows less one: to the first page's last row.
  const int rows_shown = 25 - trailer_line_count.load() - 3;
  EXPECT_EQ(lines_of(screens[3])[3].substr(0, 4), "\\.. ");
  EXPECT_EQ(lines_of(screens[3])[3 + rows_shown - 1].substr(0, 7), " file" + std::to_string(10 + rows_shown - 2));
  EXPECT_EQ(screens[3].find("file26b"), std::string::npos);
  // After the refresh the new file is in the list and the cursor on the same
  // item, now in the middle of its page.
  const std::vector<std::string> after = lines_of(screens[4]);
  EXPECT_NE(after[1].find(" 32 Files"), std::string::npos) << after[1];
  EXPECT_NE(screens[4].find(" file26b.txt"), std::string::npos) << screens[4];
  EXPECT_TRUE(file_list.empty());  // freed when the list turn ended
  EXPECT_EQ(waits, 5);
}

}  // namespace
