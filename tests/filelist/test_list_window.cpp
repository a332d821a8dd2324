// List window geometry, cursor and refresh: where a page starts, the moves
// with their scrolls, the scroll bar, the title and location line of a
// list window, and how a refresh goes on.
#include "filelist/list_window.h"

#include <gtest/gtest.h>

#include "core/mouse_mapping.h"
#include "core/prompts.h"
#include "filelist/marks.h"
#include "tests/filelist/list_fixture.h"

namespace {

using namespace list_test;

// The helpers fill file_list and record_ by hand, so a test chooses its counts and rows without
// needing files on disk. trailer_ is a member because record_.trailer is given its address, which
// has to stay valid until the page size has been worked out.
class Geometry : public ListTest {
 protected:
  // A list of n entries f000, f001, ...
  static void entries(int n) {
    // The list is shared state and the redraw test fills it again for each case. Without the
    // clear, the second case would start with 200 entries instead of 100.
    file_list.clear();
    for (int i = 0; i < n; ++i) {
      FileListEntry e;
      char name[16];
      // Three digits keep index and name in step: entry 36 is f036, so the screen text alone tells
      // which item is shown.
      std::snprintf(name, sizeof name, "f%03d", i);
      e.name = e.real_name = name;
      e.fn = name;
      e.ft = "X";
      e.fm = "A1";
      e.size_text = "      10";
      std::copy_n(" 8:05:06", 8, e.time_text);
      file_list.push_back(e);
    }
  }
  // A list window of `rows` data rows at the left of the screen.
  void list_window(int rows, int count) {
    // Four rows lie between the top at row 2 and the data, so data starts at row 6 and the bottom
    // falls at 6 + rows. With 6 rows, the data fills rows 6 to 11 and the bottom is row 12. The
    // count is given apart from the rows, so a window can be longer or shorter than its list.
    mode = window_pc_mode;
    set_display_variables(window_pc_mode);
    set_win_defaults(&record_, 10, 2, 54, 2 + 4 + rows, nullptr, nullptr, 0);
    record_.header_lines = 2;
    record_.first_data_row = 6;
    record_.rows_shown = static_cast<int16_t>(rows);
    record_.item_count = count;
  }
  // Text and attributes are joined so that a comparison also notices a cell that keeps its
  // character but changes colour, as happens when the cursor bar moves.
  static std::string screen_cells() { return screen_text() + platform::screen_dump_attributes(); }
  std::string trailer_ = "  a trailer";
};

// An item inside the first page leaves the page at 0. Any later item is put at row (rows - 1) / 2,
// and the page start is then capped at count - rows. Item 25 with 10 rows starts at 25 - 4 = 21.
// Item 97 would start at 93, is capped at 90, and so gets cursor row 7. Items outside the list are
// first pulled to its nearest end: -3 becomes 0 and 150 becomes 99.
TEST_F(Geometry, WhereAPageStarts) {
  struct Case {
    int rows, count, item;
    int want_first, want_cursor, want_file_no;
  } cases[] = {
      {10, 100, 25, 21, 4, 25},  // items 21 to 30, the cursor on the fifth row
      {10, 100, 5, 0, 5, 5},     {10, 100, 9, 0, 9, 9},     {10, 100, 10, 6, 4, 10},
      {10, 100, 97, 90, 7, 97},  {10, 100, 99, 90, 9, 99},  {10, 100, -3, 0, 0, 0},
      {10, 100, 150, 90, 9, 99}, {9, 100, 50, 46, 4, 50},   {19, 1000, 500, 491, 9, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.count) + " items, item " +
                 std::to_string(c.item));
    mode = pc_mode;
    record_.rows_shown = static_cast<int16_t>(c.rows);
    record_.item_count = c.count;
    vx_find_move_proc(&record_, c.item);
    EXPECT_EQ(record_.first_shown, c.want_first);
    EXPECT_EQ(record_.cursor_row, c.want_cursor);
    EXPECT_EQ(file_no.load(), c.want_file_no);
    // last_shown is inclusive: a page of 10 rows from item 21 ends at item 30.
    EXPECT_EQ(record_.last_shown, record_.first_shown + c.rows - 1);
  }
  // A window shrinks to a list shorter than its rows.
  list_window(10, 4);
  vx_find_move_proc(&record_, 2);
  // The window was laid out for 10 rows with its bottom at 16. With 4 items, both the row count
  // and the bottom have to shrink, the bottom to row 10, or the frame would enclose empty rows.
  EXPECT_EQ(record_.rows_shown, 4);
  EXPECT_EQ(record_.bottom, 6 + 4);
  EXPECT_EQ(record_.cursor_row, 2);
}

// The first data row is top + margin + header lines, here 5 + 2 + 2 = 9. The bottom row holds no
// data, so a bottom at 18 leaves rows 9 to 17, nine of them. A trailer takes two of these, while
// win_one_row_less starts the data one row higher and so gains one. An open view box of 8 lines
// pulls the bottom up to 14, which leaves five.
TEST_F(Geometry, ThePageOfAWindow) {
  tree_panel_rows = 6;
  display_mode = display_tree;
  mode = window_pc_mode;
  struct Case {
    const char* what;
    std::function<void()> set;
    int want_bottom, want_first_row, want_rows;
  } cases[] = {
      {"down to the tree's panel", [] {}, 18, 9, 9},
      {"a trailer takes two rows", [this] { record_.trailer = &trailer_; }, 18, 9, 7},
      {"one data row less above", [this] { record_.set(win_one_row_less); }, 18, 8, 10},
      {"the view box below", [] { show_file_contents_flag = 1; }, 25 - 8 - 3, 9, 5},
      {"no tree: down to the trailer lines", [] { display_mode = display_pc_list; },
       25 - trailer_line_count.load() - 1, 9, 25 - trailer_line_count.load() - 1 - 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same record and display settings, and its own change comes last.
    // Set earlier, the change would be overwritten by these defaults; without the reset, a trailer
    // or flag would carry over into the next case.
    record_ = WindowRecord{};
    record_.top = 5;
    record_.top_margin = 2;
    record_.header_lines = 2;
    display_mode = display_tree;
    show_file_contents_flag = 0;
    show_file_number_lines = 8;
    c.set();
    set_win_pagesize_proc();
    EXPECT_EQ(record_.bottom, c.want_bottom);
    EXPECT_EQ(record_.first_data_row, c.want_first_row);
    EXPECT_EQ(record_.rows_shown, c.want_rows);
  }
  // The full-screen list starts at row 3 and also uses its bottom row for data, hence bottom - 2
  // rows, where a window has bottom - first_data_row.
  mode = pc_mode;
  set_win_pagesize_proc();
  EXPECT_EQ(record_.first_data_row, 3);
  EXPECT_EQ(record_.rows_shown, record_.bottom - 2);
}

TEST_F(Geometry, MovesStopAtBothEnds) {
  entries(5);
  full_screen_record();
  record_.item_count = 5;
  vx_find_move_proc(&record_, 2);
  // The step is longer than the rest of the list, so it is cut to the last item instead of being
  // refused. With all five items on one page, the cursor row equals the item number.
  function_down(record_.rows_shown - 1, pc_mode);  // a page from item 2
  EXPECT_EQ(file_no.load(), 4);
  EXPECT_EQ(record_.cursor_row, 4);
  const std::string before = screen_cells();
  function_down(1, pc_mode);  // from the last item: nothing at all
  EXPECT_EQ(file_no.load(), 4);
  EXPECT_EQ(screen_cells(), before);
  // A large negative step serves as a jump to the top: it is cut at item 0, and the page start
  // must come back to 0 with it.
  function_down(-32000, pc_mode);
  EXPECT_EQ(file_no.load(), 0);
  EXPECT_EQ(record_.first_shown, 0);
  function_down(-1, pc_mode);
  EXPECT_EQ(file_no.load(), 0);
}

// A move that scrolls leaves the screen as a full drawing of the new page does.
TEST_F(Geometry, AScrolledPageEqualsAFullRedraw) {
  struct Case {
    const char* what;
    bool window;
    int from, delta;
  } cases[] = {
      {"full screen: one row down past the page", false, 18, 1},
      {"full screen: part of a page down", false, 10, 15},
      {"full screen: more than a page down", false, 5, 40},
      {"full screen: part of a page up", false, 60, -50},
      {"window: one row down", true, 7, 1},
      {"window: part of a page up", true, 30, -12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    entries(100);
    // Both drawings start from a blank screen, since cells left from an earlier case could hide a
    // difference or produce a false one.
    platform::video_reset(25);
    if (c.window) {
      list_window(8, 100);
    } else {
      mode = pc_mode;
      set_display_variables(pc_mode);
      full_screen_record();
      record_.item_count = 100;
    }
    const int t = mode.load();
    const int first_row = c.window ? record_.first_data_row : 3;
    // This comes before the drawing because it sets first_shown and last_shown, which give
    // show_rows its range. The page and its cursor bar are then drawn before the move, so that a
    // move which shifts rows already on the screen has the right rows to shift.
    vx_find_move_proc(&record_, c.from);
    show_rows(first_row, record_.first_shown, first_row + record_.rows_shown - 1, record_.last_shown, t);
    show_current_option(&record_, 1);
    function_down(c.delta, t);
    // None of the cases runs into an end of the list, so the item is exactly start plus step, for
    // example 60 - 50 = 10.
    EXPECT_EQ(file_no.load(), c.from + c.delta);
    const std::string moved = screen_cells();
    // The same page drawn whole.
    platform::video_reset(25);
    record_.clear(win_redraw_rows);
    show_rows(first_row, record_.first_shown, first_row + record_.rows_shown - 1, record_.last_shown, t);
    show_current_option(&record_, 1);
    // The edge is drawn by hand only for the reference screen. The moved screen got no such call,
    // so the two agree only if function_down redraws the scroll bar itself.
    if (c.window) set_window_edge();
    EXPECT_EQ(moved, screen_cells());
  }
}

// The arrows take the first and last data row and the thumb moves in the rows between. Six rows
// leave four places: item 25 of 50 gives 25 * 4 / 50 = 2, the third place. Item 1 would work out
// to place 0 but is shown in the second, so the first place means that the list is at its very
// start. A bar needs at least three rows and more items than rows.
TEST_F(Geometry, TheScrollBar) {
  entries(50);
  struct Case {
    const char* what;
    int rows, count, item;
    std::vector<std::string> column;  // the bar's column from the first data row down
  } cases[] = {
      {"at the first item", 6, 50, 0, {"\u25B2", "\u2592", "\u2502", "\u2502", "\u2502", "\u25BC"}},
      {"at the last item", 6, 50, 49, {"\u25B2", "\u2502", "\u2502", "\u2502", "\u2592", "\u25BC"}},
      {"past the first item the thumb leaves the first place", 6, 50, 1,
       {"\u25B2", "\u2502", "\u2592", "\u2502", "\u2502", "\u25BC"}},
      {"in the middle", 6, 50, 25, {"\u25B2", "\u2502", "\u2502", "\u2592", "\u2502", "\u25BC"}},
      {"three rows: the middle mark and no thumb", 3, 50, 40, {"\u25B2", "\u2592", "\u25BC"}},
      {"two rows: none", 2, 50, 10, {" ", " "}},
      {"as many items as rows: none", 6, 6, 3, {" ", " ", " ", " ", " ", " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A blank screen is needed for the cases without a bar, which expect blanks in its column and
    // would otherwise read the bar of the case before.
    platform::video_reset(25);
    list_window(c.rows, c.count);
    vx_find_move_proc(&record_, c.item);
    set_window_edge();
    std::vector<std::string> column;
    for (int r = 0; r < c.rows; ++r) column.push_back(screen_at(6 + r, 52, 1));
    EXPECT_EQ(column, c.column);
  }
}

// The mouse mapping moves the list through its hooks: a click on a row, an
// arrow of the bar and a drag of the thumb.
TEST_F(Geometry, TheMouseMovesTheListCursor) {
  entries(50);
  list_window(6, 50);
  vx_find_move_proc(&record_, 0);
  set_window_edge();
  const int bar = 52;
  // The page starts at item 0, so a click on the fourth data row selects item 3. A click on a row
  // returns -1, while the two actions on the bar below return 2.
  EXPECT_EQ(VXSetWindowPos(mouse_code::press1, 6 + 3, 20), -1);  // the fourth row
  EXPECT_EQ(file_no.load(), 3);
  EXPECT_EQ(record_.cursor_row, 3);
  EXPECT_EQ(VXSetWindowPos(mouse_code::press1, 6 + 5, bar), 2);  // the down arrow
  EXPECT_EQ(file_no.load(), 4);
  // The thumb halfway down the track: the item halfway through the list.
  EXPECT_EQ(VXSetWindowPos(mouse_code::drag1, 6 + 3, bar), 2);
  EXPECT_EQ(file_no.load(), 36);
  // The page start plus the cursor row must give the current item after a drag too. For item 36
  // the thumb works out to 36 * 4 / 50 = 2, the third place, so it is drawn on the row where the
  // mouse left it.
  EXPECT_EQ(record_.first_shown + record_.cursor_row, 36);
  std::vector<std::string> column;
  for (int r = 0; r < 6; ++r) column.push_back(screen_at(6 + r, bar, 1));
  EXPECT_EQ(column, (std::vector<std::string>{"\u25B2", "\u2502", "\u2502", "\u2592", "\u2502", "\u25BC"}));
  EXPECT_NE(screen_text().find("f036"), std::string::npos);
}

TEST_F(Geometry, TheTitleOfAListWindow) {
  entries(3);
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* path;
    const char* want;
  } cases[] = {
      {"a directory", [] {}, "WORK", "  DIR: WORK [*.*]   "},
      {"the host list", [] { mode_set(mb::host_mode); }, "MF:", "  MF: [* * A1]   "},
      {"the TAG list", [] { mode_set(mb::tag_list_mode); }, "", "  TAGGED FILESPEC: [*.*]   "},
      {"the permanent backups", [] { mode_set(mb::permanent_backup_list_mode); }, "",
       "  PERM BACKUP FILESPEC: [*.*]   "},
      {"the filespec: its first 20 characters", [] { pc_filespec = "*.AAA,*.BBB,*.CCC,*.DDD,*.EEE"; }, "WORK",
       "  DIR: WORK [*.AAA,*.BBB,*.CCC,*.]   "},
      {"a title too long is cut, its bracket kept", [] {}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12",
       "  DIR: ABCDEFGHIJKLMNOPQRSTUVWXYZ12 [*]"},
      {"a missing directory shows its last name", [] {
         mode_set(mb::missing_dir_mode);
         current_path.set("C:\\GONE\\DEEP");
       },
       "C:\\GONE\\DEEP", "  DIR: DEEP [*.*]   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases change mode bits and the filespec, so both are put back before c.set() makes the
    // next change. Otherwise the host bit of the second case would still be on when the TAG list
    // title is built.
    mode_bits_reset();
    pc_filespec = "*.*";
    main_frame_name.set("MF:");
    c.set();
    set_window_list_proc(3, 10, c.path, window_pc_mode);
    // This has to be an ASSERT, because the next lines read through the pointer.
    ASSERT_NE(record_.header, nullptr);
    EXPECT_EQ(record_.header->texts[0], c.want);
    EXPECT_EQ(record_.header->texts[1], "  NUMBER FILES: 3");
    // The host list window is one column wider than the others.
    EXPECT_EQ(record_.right, mode_on(mb::host_mode) ? 55 : 54);
    EXPECT_TRUE(record_.has(win_list_items));
    EXPECT_FALSE(record_.has(win_find_by_text));
  }
  pc_filespec = "*.*";
}

// The location line serves two purposes. In a plain list it shows the full name of an item whose
// real name differs from its listed one, and stays blank for a name that fits. In show_all_mode it
// shows the item's directory instead. An entry whose name has become *DELETED gets blanks even
// though its location is still stored.
TEST_F(Geometry, TheLocationLine) {
  entries(2);
  file_list[1].name = "a much longer name";
  file_list[1].real_name = "a much longer name.txt";
  file_list[1].ext = "txt";
  file_list[0].location = "D:\\FAR\\AWAY";
  list_window(6, 2);
  record_.colors.marked_fore = 14;
  record_.colors.marked_back = 5;
  file_no = 0;
  display_show_all_path(&record_);
  EXPECT_EQ(screen_at(5, 13, 10), std::string(10, ' '));  // a short name: blanks
  file_no = 1;
  display_show_all_path(&record_);
  EXPECT_EQ(screen_at(5, 13, 22), "a much longer name.txt");
  EXPECT_EQ(attr_at(5, 13), (5 << 4) | 14);
  mode_set(mb::show_all_mode);
  file_no = 0;
  display_show_all_path(&record_);
  // The directory has 11 characters and the name drawn before it had 22, so the line must be
  // padded with blanks or the end of the old name would remain visible.
  EXPECT_EQ(screen_at(5, 13, 22), "D:\\FAR\\AWAY           ");
  file_list[0].name = "*DELETED";
  display_show_all_path(&record_);
  EXPECT_EQ(screen_at(5, 13, 11), std::string(11, ' '));
  EXPECT_TRUE(shown_messages().empty());
}

// The checks have an order: a pending view box change comes first, then an open view box, then an
// empty list. After that the height decides. Nine rows is the full height for this geometry (18 -
// 9), where only a list shorter than the rows needs a new window size. A smaller window is
// compared with its old count, and its frame is kept only when the count is unchanged.
TEST_F(Geometry, HowAWindowGoesOnAfterARefresh) {
  struct Case {
    const char* what;
    int pending, view_box, rows, new_count, old_count;
    int want;
    bool want_keep_frame, want_pending;
  } cases[] = {
      {"the view box went away", 1, 0, 9, 5, 5, LOOP_CLOSE_REDRAW, false, true},
      {"the view box is on", 0, 1, 9, 5, 5, LOOP_REFRESH, false, true},
      {"nothing left", 0, 0, 5, 0, 5, LOOP_CLOSE, false, false},
      {"full height, fewer than the rows", 0, 0, 9, 5, 12, LOOP_REFRESH, false, false},
      {"full height, as many as the rows", 0, 0, 9, 12, 12, LOOP_RELAYOUT, true, false},
      {"smaller than before", 0, 0, 5, 4, 5, LOOP_REFRESH, false, false},
      {"larger than before", 0, 0, 5, 6, 5, LOOP_RELAYOUT, false, false},
      {"as before", 0, 0, 5, 5, 5, LOOP_RELAYOUT, true, false},
  };
  display_mode = display_tree;
  tree_panel_rows = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mode_bits_reset();
    mode = window_pc_mode;
    record_ = WindowRecord{};
    record_.top = 5;
    record_.top_margin = 2;
    record_.header_lines = 2;
    record_.rows_shown = static_cast<int16_t>(c.rows);
    view_box_relayout_pending = static_cast<int16_t>(c.pending);
    show_file_contents_flag = static_cast<int16_t>(c.view_box);
    EXPECT_EQ(test_border_proc(c.new_count, c.old_count), c.want);
    EXPECT_EQ(mode_on(mb::keep_window_frame), c.want_keep_frame);
    EXPECT_EQ(view_box_relayout_pending.load() != 0, c.want_pending);
  }
  view_box_relayout_pending = 0;
  show_file_contents_flag = 0;
  mode = pc_mode;
  // The full screen has no frame to fit, so it goes on with a refresh even when no item is left.
  EXPECT_EQ(test_border_proc(0, 5), LOOP_REFRESH);  // full screen
}

TEST_F(Geometry, RefreshReadsTheListAgain) {
  // Without directories the list holds no ".." or subdirectory, so the expected names are just the
  // files made here.
  directories_enabled = 0;
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) make_file(c_ / "WORK" / n, 1);
  full_screen_record();
  ASSERT_EQ(get_files_list(1, 1, 1, 1, pc_mode, 0), 0);
  // The cursor is on b.txt. The new aa.txt sorts before it and moves it from index 1 to 2, so the
  // old number would point at the wrong file; that is why the name is saved and file_no is set to
  // -1.
  file_no = 1;
  make_file(c_ / "WORK" / "aa.txt", 1);
  EXPECT_EQ(do_refresh(pc_mode), LOOP_REFRESH);
  EXPECT_EQ(list_names(), (std::vector<std::string>{"a.txt", "aa.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(record_.item_count, 4);
  EXPECT_TRUE(record_.has(win_full_redraw));
  EXPECT_EQ(file_no.load(), -1);  // the loop finds the item again by its name
  EXPECT_EQ(saved_element_name, "b.txt");
  EXPECT_STREQ(q_last(*history_queue('D')), "C:\\WORK");
  // A list whose directory is emptied ends.
  for (const char* n : {"a.txt", "aa.txt", "b.txt", "c.txt"}) fs::remove(c_ / "WORK" / n);
  EXPECT_EQ(do_refresh(pc_mode), LOOP_CLOSE);
  EXPECT_TRUE(file_list.empty());
  // A popup only starts again.
  toggle_tag_all_state = 1;
  // The list is empty at this point, yet the popup does not close: this path does not depend on
  // file_list. It only clears the tag-all toggle, so the next toggle tags again.
  EXPECT_EQ(do_refresh(special_edit_mode), LOOP_REFRESH);
  EXPECT_EQ(toggle_tag_all_state, 0);
}

TEST_F(Geometry, RefreshOfAnEmptyTagListEndsTheWindowWithoutAPrompt) {
  Queue& tags = *history_queue('T');
  q_free(tags);
  mode_set(mb::tag_list_mode);
  mode = window_pc_mode;
  tag_filespec = "*.*";
  empty_list_window_seen = 0;
  // The mode bit makes the refresh read the tag queue, which is empty. The window must close and
  // record that in empty_list_window_seen, without asking the user for another filespec.
  EXPECT_EQ(do_refresh(window_pc_mode), LOOP_CLOSE);
  EXPECT_EQ(empty_list_window_seen.load(), 1);
  EXPECT_TRUE(stand_ins::popup_calls().empty());
  for (const std::string& m : shown_messages()) EXPECT_EQ(m.find("File Spec"), std::string::npos) << m;
  mode_clear(mb::tag_list_mode);
}

TEST_F(Geometry, TheCursorFollowsAnItemByItsName) {
  entries(30);
  full_screen_record();
  set_display_variables(pc_mode);
  record_.item_count = 30;
  vx_find_move_proc(&record_, 3);
  std::reverse(file_list.begin(), file_list.end());  // as a sort would
  move_window_index(3, &record_);                    // item 3 was f003; it is now at 26
  EXPECT_EQ(file_no.load(), 3);                       // the name of the new item 3 is f026
  file_list[5].name = file_list[5].real_name = "f003x";
  // The index refers to the list in its present order, so the name is read from entry 5 as it is
  // now. The changed name must also reach the screen, at full-screen row 3 plus the cursor row.
  move_window_index(5, &record_);
  EXPECT_EQ(file_no.load(), 5);
  EXPECT_EQ(screen_at(3 + record_.cursor_row, 1, 5), "f003x");
}

TEST_F(Geometry, TheListWindowRunsUntilARealEnd) {
  entries(8);
  display_mode = display_tree;
  // The row of # marks gives the area under the window recognisable text, so a window that failed
  // to put the screen back would be noticed.
  put_screen(0, 10, 0, std::string(80, '#'), 7, 0);
  const std::string before = screen_text();
  // Relayout and refresh open the window loop again inside the same call; the toggle is the first
  // answer that ends it. The cursor is still on the first item then, so f000 replaces the saved
  // name, while a plain close further down leaves the saved name as it was.
  answer_loops_with({LOOP_RELAYOUT, LOOP_REFRESH, LOOP_TOGGLE_VIEW});
  saved_element_name = "kept";
  mode = window_pc_mode;
  record_.item_count = 8;
  EXPECT_EQ(get_tree_files_req(4, 20, "WORK", window_pc_mode), LOOP_TOGGLE_VIEW);
  EXPECT_EQ(snapshots().screens.size(), 3u);  // three window loops
  // Toggling the view remembers the list position.
  EXPECT_EQ(saved_element_name, "f000");
  EXPECT_EQ(screen_text(), before);
  answer_loops_with({LOOP_CLOSE});
  saved_element_name = "kept";
  EXPECT_EQ(get_tree_files_req(4, 20, "WORK", window_pc_mode), LOOP_CLOSE);
  EXPECT_EQ(saved_element_name, "kept");
  EXPECT_EQ(screen_text(), before);
}

}  // namespace
