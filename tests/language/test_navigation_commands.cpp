// The navigation and window commands, run from compiled key programs and,
// for the window loop's jump steps, called as the loop calls them.
#include "language/navigation_commands.h"

#include <filesystem>

#include "core/clock_thread.h"
#include "core/launch.h"
#include "language/general_commands.h"
#include "language/parm_file.h"
#include "platform/clock.h"
#include "tests/language/test_general_commands_fixture.h"
#include "tests/platform/fake_programs.h"
#include "tests/support/files.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_model.h"

namespace {

using Navigation = CommandTest;

// Marks every disk's figures and the DIRS count, with no drive available:
// a refresh of the disk figures clears the marked figures (a drive that is
// not asked shows 0), and the DIRS field counts the entries again.
constexpr int64_t marked_bytes = -7;
void mark_disk_figures() {
  // The model is shared, so the figures are written and read under the tree lock.
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  m.available_drive_map = 0;
  for (int d = 0; d < m.tree_disk_count; ++d) m.disk(d).used = m.disk(d).total = m.disk(d).free = marked_bytes;
  tree_entry_total = -1;
}
// One disk still showing -7 is enough for a no. A tree without disks also gives false, so a test
// that forgot to build its tree cannot pass here.
bool disk_figures_refreshed() {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  for (int d = 0; d < m.tree_disk_count; ++d)
    if (m.disk(d).used == marked_bytes) return false;
  return m.tree_disk_count > 0;
}
// mark_disk_figures leaves -1, which no count of entries can be, so any other value means the
// count was taken.
bool dirs_counted() { return tree_entry_total != -1; }

// A tree of one disk with 40 directories below its root (lines 0..40).
void forty_line_tree() {
  // The directories are at depth 1, one below the other, so line n shows Dn and cur_dir can be
  // read as that number.
  tree_test::Disk disk{"C:\\", {}};
  for (int i = 1; i <= 40; ++i) disk.dirs.push_back({1, "D" + std::to_string(i)});
  tree_test::make_tree({disk});
}

TEST_F(Navigation, PagingOnTheTree) {
  forty_line_tree();
  page_size = 10;
  struct Case {
    const char* what;
    const char* command;
    int window_type, from, want;
  } cases[] = {
      {"down from line 0: a whole page", "default_page_down", tree_mode, 0, 10},
      {"down from another line: one line less", "default_page_down", tree_mode, 5, 14},
      {"down stops on the last line", "default_page_down", tree_mode, 35, 40},
      {"up from line page_size: a whole page", "default_page_up", tree_mode, 10, 0},
      {"up from another line: one line less", "default_page_up", tree_mode, 25, 16},
      {"the destination tree pages too", "default_page_down", tree_edit_mode, 3, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mode = static_cast<int16_t>(c.window_type);
    cur_dir = c.from;
    // The list is given items and a cursor at 0, so that a command which paged the list instead of
    // the tree would show in file_no.
    current_window->item_count = 100;  // a list cursor that would move
    current_window->rows_shown = 18;
    file_no = 0;
    EXPECT_EQ(run(c.command), LOOP_CONTINUE);
    EXPECT_EQ(cur_dir.load(), c.want);
    EXPECT_EQ(file_no.load(), 0);
  }
}

// A list of 100 items with 18 rows shown pages by 17. 0 goes to 17, 40 back to 23, and 90 would
// reach 107 but stops on 99, the last index. A move of -32000 stops at 0 in the same way.
TEST_F(Navigation, PagingAndMovingOnAList) {
  struct Case {
    const char* what;
    const char* statement;
    int window_type, from, want;
  } cases[] = {
      {"page down: the rows shown less one", "default_page_down", pc_mode, 0, 17},
      {"page up in a list window", "default_page_up", window_pc_mode, 40, 23},
      {"move_down by its number", "move_down 3", window_mf_mode, 5, 8},
      {"move_down up", "move_down -32000", special_edit_mode, 50, 0},
      {"page down stops on the last item", "default_page_down", pc_mode, 90, 99},
  };
  file_list.assign(100, FileListEntry{"F", "X", "A1", "F", "", "", 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mode = static_cast<int16_t>(c.window_type);
    current_window->item_count = 100;
    current_window->rows_shown = 18;
    // The cursor is placed by the list's own move function, so the window's first row and cursor
    // row agree with file_no before the command starts.
    vx_find_move_proc(current_window, c.from);
    EXPECT_EQ(run(c.statement), LOOP_CONTINUE);
    EXPECT_EQ(file_no.load(), c.want);
    EXPECT_GE(current_window->cursor_row, 0);
    EXPECT_LT(current_window->cursor_row, 18);
    // The rule a move must keep: first item shown plus cursor row is the current item, with the
    // row within 0 to 17. Item 99 on the bottom row, for example, needs 82 as the first item
    // shown.
    EXPECT_EQ(current_window->first_shown + current_window->cursor_row, c.want);
  }
  // Called as select_item, the move is one item.
  vx_find_move_proc(current_window, 0);
  // No statement comes with this call, so there is no number to read and the step of one follows
  // from the command code.
  EXPECT_EQ(tcase_move_down(cmd_select_item, no_statement, 0, special_edit_mode), LOOP_CONTINUE);
  EXPECT_EQ(file_no.load(), 1);
  // The list is a global, so it is emptied for the tests that follow.
  file_list.clear();
}

TEST_F(Navigation, MovingDownOnTheTree) {
  forty_line_tree();
  page_size = 10;
  struct Case {
    const char* what;
    const char* statement;
    int window_type, from, want, want_beeps;
    bool want_pending;
  } cases[] = {
      {"down three lines", "move_down 3", tree_mode, 4, 7, 0, true},
      {"up two lines", "move_down -2", tree_mode, 4, 2, 0, true},
      {"-32000 goes to the top of the disk", "move_down -32000", tree_mode, 33, 0, 0, true},
      {"32000 goes to the last line", "move_down 32000", tree_mode, 2, 40, 0, true},
      {"0 beeps", "move_down 0", tree_mode, 4, 4, 1, false},
      {"a move that changes nothing leaves the directory", "move_down 5", tree_mode, 40, 40, 0, false},
      {"the destination tree has no pending directory", "move_down 1", tree_edit_mode, 4, 5, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(beep_log().c_str());
    // The flag stays up once raised, so it is lowered before each case; otherwise the cases that
    // expect it down would see the one before.
    tree_dir_change_pending = 0;
    mode = static_cast<int16_t>(c.window_type);
    cur_dir = c.from;
    EXPECT_EQ(run(c.statement), LOOP_CONTINUE);
    EXPECT_EQ(cur_dir.load(), c.want);
    EXPECT_EQ(beeps(), c.want_beeps);
    EXPECT_EQ(tree_dir_change_pending.load() != 0, c.want_pending);
  }
  tree_dir_change_pending = 0;
}

// Unlike move_down, a count of 0 beeps but goes on to refresh the figures and leave a directory
// pending. Outside the two trees the command beeps and does nothing else.
TEST_F(Navigation, MovingRight) {
  tree_test::make_tree({{"C:\\", {}}, {"D:\\", {}}});
  struct Case {
    const char* what;
    const char* statement;
    int window_type, want_beeps;
    bool want_refresh, want_pending;
  } cases[] = {
      {"one disk right", "move_right 1", tree_mode, 0, true, true},
      {"one disk left", "move_right -1", tree_mode, 0, true, true},
      {"0 beeps and still refreshes", "move_right 0", tree_mode, 1, true, true},
      {"destination tree: no pending directory", "move_right 1", tree_edit_mode, 0, true, false},
      {"refused outside the tree", "move_right 1", window_pc_mode, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(beep_log().c_str());
    // Marked again for each case, because the refresh of the case before has replaced the marks.
    mark_disk_figures();
    fresh_window_record();
    tree_dir_change_pending = 0;
    mode = static_cast<int16_t>(c.window_type);
    EXPECT_EQ(run(c.statement), LOOP_CONTINUE);
    EXPECT_EQ(beeps(), c.want_beeps);
    EXPECT_EQ(disk_figures_refreshed(), c.want_refresh);
    EXPECT_EQ(dirs_counted(), c.want_refresh);
    // A refresh sets the mouse up once, for the type of window the command ran in; a refusal does
    // not touch it.
    EXPECT_EQ(mouse_set_calls(), c.want_refresh ? std::vector<int>{c.window_type} : std::vector<int>{});
    EXPECT_EQ(tree_dir_change_pending.load() != 0, c.want_pending);
  }
  tree_dir_change_pending = 0;
}

TEST_F(Navigation, ViewBoxPaging) {
  // Item 3 is a file of 10 lines in a view box of 4; each command moves the
  // box's page from where the one before left it.
  std::string text;
  for (int i = 0; i < 10; ++i) text += "line " + std::to_string(i) + "\n";
  test_files::spit(drives_.c / "TEN.TXT", text);
  file_list.assign(4, FileListEntry{});
  file_list[3].name = "TEN";
  file_list[3].ext = "TXT";
  file_list[3].location = "C:\\";
  file_no = 3;
  mode = window_pc_mode;
  show_file_contents_flag = 1;
  show_file_number_lines = 4;
  display_view_contents(3, 0, 1, 0, window_pc_mode);
  struct Case {
    const char* command;
    int want_first, want_end, want_beeps;
  } cases[] = {
      {"viewbox_up", 0, 4, 1},         {"viewbox_home", 0, 4, 1},  {"viewbox_page_up", 0, 4, 1},
      {"viewbox_down", 1, 5, 0},       {"viewbox_page_down", 5, 9, 0}, {"viewbox_down", 6, 10, 0},
      {"viewbox_down", 6, 10, 0},      // the end is met only now
      {"viewbox_down", 6, 10, 1},      {"viewbox_end", 6, 10, 1},  {"viewbox_page_down", 6, 10, 1},
      {"viewbox_up", 5, 9, 0},         {"viewbox_home", 0, 4, 0},  {"viewbox_end", 6, 10, 0},
  };
  // Traced from the top: down goes from 0 to 1, a page down adds the box's 4 lines and gives 5,
  // and another down gives 6. The next one cannot move but is silent, as the end is met only
  // there; the one after beeps. The order of the table is therefore part of the test.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " to " + std::to_string(c.want_first));
    ::unlink(beep_log().c_str());
    EXPECT_EQ(run(c.command), LOOP_CONTINUE);
    EXPECT_EQ(viewer_line_buffer.first_shown, c.want_first);
    // end_shown is one past the last line shown, so it is always 4 more than first_shown here and
    // reaches 10 on the last page.
    EXPECT_EQ(viewer_line_buffer.end_shown, c.want_end);
    EXPECT_EQ(beeps(), c.want_beeps);
    // Beep or not, the box is drawn again with the page: its first line on
    // the row below the box's top border.
    const std::string row = screen_row(20);
    EXPECT_NE(row.find(" line " + std::to_string(c.want_first) + " "), std::string::npos) << row;
  }
  free_showlines();
  file_list.clear();
  file_no = 0;
}

TEST_F(Navigation, QuitByWindowType) {
  tree_test::make_tree({{"C:\\", {{1, "WORK"}, {2, "SRC"}}}});
  struct Case {
    int window_type, want;
  } cases[] = {{tree_mode, LOOP_QUIT},         {pc_mode, LOOP_QUIT},       {mf_mode, LOOP_QUIT},
               {window_pc_mode, LOOP_CLOSE},   {window_mf_mode, LOOP_CLOSE}, {tree_edit_mode, LOOP_CLOSE},
               {special_edit_mode, LOOP_CLOSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window_type);
    // The tree case leaves the exit bit and a new path behind, so bits and path are put back
    // before each case.
    mode_bits_reset();
    current_path.set("C:\\");
    cur_dir = 2;
    mode = static_cast<int16_t>(c.window_type);
    EXPECT_EQ(run("quit"), c.want);
    EXPECT_EQ(mode_on(mb::exit_requested), c.window_type == tree_mode);
    EXPECT_EQ(current_path.get(), c.window_type == tree_mode ? "C:\\WORK\\SRC" : "C:\\");
  }
  cur_dir = 0;
}

// Both commands only make the request; vx_jump carries it out. -99 in jump_cur_disk marks a jump
// by path, where a disk number would mean a saved tree position. It starts at 2 here so that the
// change can be seen.
TEST_F(Navigation, BeforeAndAfterRequestAJumpToThePath) {
  for (const char* command : {"before", "after"}) {
    for (int window_type : {tree_mode, tree_edit_mode, pc_mode, window_pc_mode, special_edit_mode}) {
      SCOPED_TRACE(std::string(command) + " in " + std::to_string(window_type));
      mode_bits_reset();
      jump_cur_disk = 2;
      mode = static_cast<int16_t>(window_type);
      // In the two trees the loop goes on, while the other window types have to close first.
      EXPECT_EQ(run(command), is_tree_type(window_type) ? LOOP_CONTINUE : LOOP_CLOSE);
      EXPECT_TRUE(mode_on(mb::jump_pending));
      EXPECT_EQ(jump_cur_disk.load(), -99);
    }
  }
  mode_bits_reset();
}

// The question needs a pending offer, a chosen destination and a path that is not empty; the last
// three cases take away one each. Yes closes a list window or popup, but the tree stays; after No
// a list window stays open too.
TEST_F(Navigation, TheJumpQuestionNeedsAllThreeConditions) {
  struct Case {
    const char* what;
    bool offer, chosen;
    const char* path;
    int answer, window_type;
    bool want_asked, want_jump;
    int want;
  } cases[] = {
      {"all three: Yes requests the jump", true, true, "C:\\DEST", 1, tree_mode, true, true, LOOP_CONTINUE},
      {"Yes in a list window closes it", true, true, "C:\\DEST", 1, window_pc_mode, true, true, LOOP_CLOSE},
      {"Yes in a list popup closes it", true, true, "C:\\DEST", 1, special_edit_mode, true, true, LOOP_CLOSE},
      {"No: no jump", true, true, "C:\\DEST", 0, window_pc_mode, true, false, LOOP_CONTINUE},
      {"Escape: no jump", true, true, "C:\\DEST", 27, tree_mode, true, false, LOOP_CONTINUE},
      {"no offer", false, true, "C:\\DEST", 1, tree_mode, false, true, LOOP_CONTINUE},
      {"no destination path", true, true, "", 1, tree_mode, false, true, LOOP_CONTINUE},
      {"no destination chosen", true, false, "C:\\DEST", 1, tree_mode, false, true, LOOP_CONTINUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mode_bits_reset();
    clear_shown_messages();
    mode_put(mb::jump_offer_pending, c.offer);
    mode_set(mb::jump_pending);  // left alone unless the question is asked
    destination_chosen = c.chosen ? 1 : 0;
    jump_path = c.path;
    push_box_answer(c.answer);
    EXPECT_EQ(vx_jump_ask_proc(0, no_statement, 0, c.window_type), c.want);
    EXPECT_EQ(shown("Do you want to JUMP to DESTINATION PATH ? Y/N "), c.want_asked);
    // In the three cases without a question, true only means that the bit set above was left
    // alone. Where the question is asked, the answer decides it, so No and Escape have to clear
    // it.
    EXPECT_EQ(mode_on(mb::jump_pending), c.want_jump);
    // The offer is used up whether or not the question was asked, so it cannot come back on a
    // later pass.
    EXPECT_FALSE(mode_on(mb::jump_offer_pending));
    clear_shown_messages();
  }
  jump_path.clear();
  mode_bits_reset();
}

// A disk number of 0 or more sends the cursor straight to the saved line, here from 12 to 7, and
// leaves the tree list command pending. The disk figures are refreshed, but the DIRS count is not
// taken again, unlike after move_right.
TEST_F(Navigation, JumpToASavedTreePosition) {
  forty_line_tree();
  mode_set(mb::jump_pending);
  mode_set(mb::show_all_mode);
  cur_dir = 12;
  jump_cur_disk = 0;
  jump_cur_dir = 7;
  mark_disk_figures();
  EXPECT_EQ(vx_jump(0, no_statement, 0, tree_mode), LOOP_CONTINUE);
  EXPECT_EQ(cur_dir.load(), 7);
  EXPECT_EQ(mode_bits->pending_command.load(), cmd_tree_list);
  EXPECT_TRUE(disk_figures_refreshed());
  EXPECT_FALSE(dirs_counted());
  EXPECT_FALSE(mode_on(mb::jump_pending));
  EXPECT_FALSE(mode_on(mb::show_all_mode));
  // Without a request nothing happens.
  mode_bits->pending_command = 0;
  // The first call took the request away, so this one has to return at once with cursor and
  // pending command untouched.
  EXPECT_EQ(vx_jump(0, no_statement, 0, window_pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(mode_bits->pending_command.load(), 0);
  EXPECT_EQ(cur_dir.load(), 7);
}

TEST_F(Navigation, SleepWaitsTenthsOfASecond) {
  // The virtual clock counts the time asked for instead of waiting, so the 40 seconds of the last
  // case cost nothing.
  platform::VirtualClock clock;
  platform::set_clock(&clock);
  struct Case {
    const char* statement;
    // One unit is a tenth of a second, or 100 ms: 10 gives 1000 and 400 gives 40000. Zero and a
    // negative number do not wait.
    int64_t want_ms;
  } cases[] = {{"sleep 10", 1000}, {"sleep 1", 100}, {"sleep 0", 0}, {"sleep -5", 0}, {"sleep 400", 40000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // slept_ms is a running total over the cases, so each one is measured as a difference.
    const int64_t before = clock.slept_ms();
    run(c.statement);
    EXPECT_EQ(clock.slept_ms() - before, c.want_ms);
  }
  // The clock is a local object, so the global pointer to it is dropped before it goes out of
  // scope.
  platform::set_clock(nullptr);
}

TEST_F(Navigation, SmallTools) {
  run("cursor_maximum");
  EXPECT_TRUE(shown("Cursor speed has been set to MAXIMUM SPEED: 15"));
  run("cursor_minimum");
  EXPECT_TRUE(shown("Cursor speed has been set to MINIMUM SPEED: 0"));
  mode = window_pc_mode;
  current_path.set("C:\\WORK");
  // A list window's header is its status line, its trailer the window's text.
  WindowHeader title;
  // Title and trailer are locals that the window record only points to, which is why both pointers
  // are set back to null once the rows are checked.
  title.texts = {"  DIR: WORK [*.*]"};
  std::string window_trailer = "  the trailer";
  current_window->header = &title;
  current_window->trailer = &window_trailer;
  current_window->top = 5;
  current_window->left = 10;
  current_window->bottom = 20;
  current_window->first_text_column = 13;
  current_window->last_text_column = 51;
  current_window->top_margin = 2;
  current_window->item_count = 0;
  // One program with three statements, run in order, draws all three rows that are checked next.
  run("header , trailer , tree");
  // The header goes on the row below the window's top, 5 + 1 = 6, and the trailer on the row above
  // its bottom, 20 - 1 = 19. Their text starts in column 12, one left of first_text_column.
  EXPECT_EQ(columns(screen_row(6), 12, 17), "  DIR: WORK [*.*]");
  EXPECT_EQ(columns(screen_row(7), 13, 24), "  TOTAL FILES     0 SIZE");
  EXPECT_EQ(columns(screen_row(19), 12, 13), "  the trailer");
  current_window->header = nullptr;
  current_window->trailer = nullptr;
  chime_notes_str.set("C4 D4");
  ::unlink(beep_log().c_str());
  // A busy run makes both starts show their refusals, so that no run starts.
  auto_backup_busy_flag = 1;
  run("music \"E5 G5\" , music_default , auto_execute_now , auto_backup_now");
  // The busy flag is a global, so it is lowered as soon as the two refusals have been produced.
  auto_backup_busy_flag = 0;
  // music plays the notes of its argument, E5 and G5 as 659 and 784; music_default takes C4 and D4
  // from the setting, as 261 and 294. Comparing the whole log checks the order as well, and that
  // the refused starts added no beep.
  EXPECT_EQ(test_files::slurp(beep_log()), "BEEP 659 100\nBEEP 784 100\nBEEP 261 100\nBEEP 294 100\n");
  EXPECT_TRUE(shown("**  Unable to run Auto execute procedure because BACKUP already in Progress!"));
  EXPECT_TRUE(shown("**  Unable to run Backup procedure because BACKUP already in Progress!"));
  ::unlink(beep_log().c_str());
  run("beep");
  EXPECT_EQ(beeps(), 1);

  clear_shown_messages();
  run("help_about_window");
  // Exactly one box must be shown; its text is read by index on the next line, hence the assertion
  // that stops the test.
  ASSERT_EQ(shown_messages().size(), 1u);
  const std::string about = shown_messages()[0];
  EXPECT_NE(about.find("\n       VERSION: 1.95\n"), std::string::npos);
  EXPECT_NE(about.find("\n       PM VERSION Coming Fall '93...\n"), std::string::npos);
  EXPECT_LT(about.size(), 1000u);
}

// Two switches bring the percentage setting back to 0, and each must refresh the figures. The
// marks are set a second time because the first switch has replaced them. In a list the command
// beeps and changes nothing.
TEST_F(Navigation, SwitchPercentAndSortOrder) {
  forty_line_tree();
  tree_percent = 0;
  mark_disk_figures();
  run("switch_percent");
  EXPECT_EQ(tree_percent.load(), 1);
  EXPECT_TRUE(disk_figures_refreshed());
  mark_disk_figures();
  run("switch_percent");
  EXPECT_EQ(tree_percent.load(), 0);
  EXPECT_TRUE(disk_figures_refreshed());
  EXPECT_FALSE(dirs_counted());
  mode = pc_mode;
  run("switch_percent");
  EXPECT_EQ(tree_percent.load(), 0);
  EXPECT_EQ(beeps(), 1);

  struct Case {
    const char* what;
    int window_type, items;
    // Keys the dialog takes in this order. An empty vector stands for a case in which no dialog
    // may open.
    std::vector<int> keys;  // typed into the sort dialog; none: no dialog
    bool want_redrawn;
    int want_beeps;
  } cases[] = {
      {"a full-screen list is sorted and redrawn", pc_mode, 0, {'s', key::enter, key::enter}, true, 0},
      {"the tree is sorted, not redrawn", tree_mode, 0, {'*'}, false, 0},
      {"a cancelled sort redraws nothing", pc_mode, 0, {key::esc}, false, 0},
      {"a list window with items", window_pc_mode, 3, {key::enter, 'd'}, true, 0},
      {"an empty list window is left alone", window_pc_mode, 0, {}, false, 0},
      {"the destination tree beeps", tree_edit_mode, 0, {}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(beep_log().c_str());
    *current_window = WindowRecord{};
    // The record was reset just before, so its flags are 0 and any flag found after the command is
    // its request to redraw.
    current_window->item_count = static_cast<int16_t>(c.items);
    mode = static_cast<int16_t>(c.window_type);
    // The keys are in the pipe before the command starts, because the dialog reads them while run
    // has not yet returned.
    for (int k : c.keys) platform::input_pipe().write({static_cast<uint16_t>(k), 0, 0});
    run("sort_order");
    // A key left over would mean that the dialog ended early or never opened, and it would also be
    // read by the next case.
    EXPECT_EQ(platform::input_pipe().size(), 0u) << "the dialog read every key";
    EXPECT_EQ(current_window->flags != 0, c.want_redrawn);
    EXPECT_EQ(beeps(), c.want_beeps);
  }
}

// The tree list command's list window, as the jump and the host popup call it.
int tree_list_answer = LOOP_CONTINUE;
// One line per call: command, window type and the mode bits that were on at that moment.
std::vector<std::string> tree_list_calls;
// The bits are noted during the call because the callers may clear them before they return; a look
// at them afterwards could not tell whether they had been on.
int fake_tree_list(int command, StatementRef, int, int window_type) {
  tree_list_calls.push_back(std::to_string(command) + " " + std::to_string(window_type) +
                            (mode_on(mb::host_mode) ? " host" : "") + (mode_on(mb::missing_dir_mode) ? " missing" : ""));
  return tree_list_answer;
}

class WithTreeList : public Navigation {
 protected:
  void SetUp() override {
    Navigation::SetUp();
    saved_ = command_table[cmd_tree_list];
    command_table[cmd_tree_list] = fake_tree_list;
    tree_list_calls.clear();
  }
  void TearDown() override {
    command_table[cmd_tree_list] = saved_;
    Navigation::TearDown();
  }
  CommandHandler saved_ = nullptr;
};

// mf_popup calls the tree list with host_mode on and passes its result on, both as return value
// and in rc. After LOOP_CLOSE the mode is cleared and the list freed; the other results lead on to
// the host list and keep both. It is refused when the host list is shown already, as a popup or
// full screen.
TEST_F(WithTreeList, HostListPopup) {
  struct Case {
    const char* what;
    int popup_code, window_type, answer;
    bool want_opened, want_host_mode;
  } cases[] = {
      {"opens and closes", 0, tree_mode, LOOP_CLOSE, true, false},
      {"goes on to the host list", 0, tree_mode, LOOP_TO_HOST_LIST, true, true},
      {"goes on to a fetched host list", 0, pc_mode, LOOP_TO_HOST_LIST_2, true, true},
      {"toggles the view", 0, window_pc_mode, LOOP_TOGGLE_VIEW, true, true},
      {"already shown as a popup", cmd_mf_popup, window_mf_mode, LOOP_CLOSE, false, false},
      {"already shown full screen", 0, mf_mode, LOOP_CLOSE, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(beep_log().c_str());
    clear_shown_messages();
    stand_ins::clear();
    tree_list_calls.clear();
    mode_bits_reset();
    tree_list_answer = c.answer;
    current_popup_code = static_cast<int16_t>(c.popup_code);
    mode = static_cast<int16_t>(c.window_type);
    rc = 0;
    // One entry is put in the list, so that an empty list afterwards can only mean that the
    // command freed it.
    file_list.assign(1, FileListEntry{});
    const int got = run("mf_popup");
    if (c.want_opened) {
      EXPECT_EQ(tree_list_calls, std::vector<std::string>{"221 " + std::to_string(c.window_type) + " host"});
      EXPECT_EQ(got, c.answer);
      EXPECT_EQ(rc.load(), c.answer);
      EXPECT_EQ(mode_on(mb::host_mode), c.want_host_mode);
      // The list is freed unless the host list goes on with it.
      EXPECT_EQ(file_list.empty(), !c.want_host_mode);
      EXPECT_EQ(beeps(), 0);
    } else {
      EXPECT_TRUE(tree_list_calls.empty());
      EXPECT_EQ(got, LOOP_CONTINUE);
      EXPECT_TRUE(shown("MAIN FRAME LIST POPUP is already DISPLAYED!"));
      EXPECT_EQ(beeps(), 1);
    }
  }
  current_popup_code = 0;
  file_list.clear();
}

// The directory is on the disk in each case, and only the tree differs. If the tree has it, the
// cursor moves there and the tree list is left pending; if not, the list window runs at once with
// missing_dir_mode on. From a list window the result is LOOP_CLOSE both ways.
TEST_F(WithTreeList, JumpToAPath) {
  std::filesystem::create_directories(drives_.c / "MISSING");
  jump_path = "C:\\MISSING";
  jump_name = "MISSING";
  tree_list_answer = LOOP_TREE_LIST_DONE;
  struct Case {
    const char* what;
    int found, window_type, want, want_pending;
    bool want_list;
  } cases[] = {
      {"found in the tree: the tree list follows", 1, tree_mode, LOOP_CONTINUE, cmd_tree_list, false},
      {"not in the tree: the list window of the directory runs", 0, tree_mode, LOOP_TREE_LIST_DONE, 0, true},
      {"from a list window the window closes", 1, window_pc_mode, LOOP_CLOSE, cmd_tree_list, false},
      {"not found from a list window: closes after the list", 0, window_pc_mode, LOOP_CLOSE, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stand_ins::clear();
    tree_list_calls.clear();
    // The directory is in the tree, or not.
    if (c.found) tree_test::make_tree({{"C:\\", {{1, "MISSING"}}}});
    else tree_test::make_tree({{"C:\\", {}}});
    cur_disk = 0;
    cur_dir = 0;
    mode_bits_reset();
    mode_set(mb::jump_pending);
    // Asks for a jump by jump_path instead of by a saved position.
    jump_cur_disk = -99;
    std::string home = "C:\\";
    set_path(home, 0);
    current_path.set("C:\\");
    // The 7 is just a number to follow: it has to arrive in the handler as the command, which the
    // "7 " in the expected call checks. The handler's own answer is returned only in the tree.
    EXPECT_EQ(vx_jump(7, no_statement, 0, c.window_type), c.want);
    EXPECT_EQ(cur_dir.load(), c.found ? 1 : 0);
    EXPECT_EQ(mode_bits->pending_command.load(), c.want_pending);
    EXPECT_EQ(tree_list_calls,
              c.want_list ? std::vector<std::string>{"7 " + std::to_string(c.window_type) + " missing"}
                          : std::vector<std::string>{});
    EXPECT_FALSE(mode_on(mb::missing_dir_mode));
    EXPECT_FALSE(mode_on(mb::jump_pending));
    std::string now;
    // The jump must leave the current path where it found it, even after listing another
    // directory.
    get_path(now);
    EXPECT_EQ(now, "C:\\");
  }
  jump_path.clear();
  jump_name.clear();
}

TEST_F(Navigation, ZipPlaceholder) {
  tree_test::make_tree({{"C:\\", {{1, "ZIPS"}}}});
  std::filesystem::create_directories(drives_.c / "ZIPS");
  test_files::spit(drives_.c / "ZIPS" / "a.zip", "zip");
  const std::string notice = "PKZIP feature currently in development!";
  const std::string no_marks = "NO MARKED FILES.  PLEASE MARK DESIRED FILES FIRST!!!!!";
  struct Case {
    const char* what;
    int window_type, popup_code, marked;
    const char* filespec;
    std::string want_message;
    int want, want_beeps;
  } cases[] = {
      {"tree: the cursor directory's list is loaded and freed", tree_mode, 0, 0, "*.*", notice, LOOP_CONTINUE, 0},
      {"tree: a failed load is the result", tree_mode, 0, 0, "*.NONE", notice, -2, 0},
      {"a list without marks", window_pc_mode, 0, 0, "*.*", no_marks, LOOP_CONTINUE, 0},
      {"a list with marks", pc_mode, 0, 2, "*.*", notice, LOOP_CONTINUE, 0},
      {"a todo popup without marks", special_edit_mode, 194, 0, "*.*", no_marks, LOOP_CONTINUE, 0},
      {"another popup beeps", special_edit_mode, 195, 0, "*.*", "", LOOP_CONTINUE, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(beep_log().c_str());
    clear_shown_messages();
    stand_ins::clear();
    pc_filespec = c.filespec;
    current_popup_code = static_cast<int16_t>(c.popup_code);
    // Set to a value other than 0, so that a command which changed it and did not put it back
    // would be caught below.
    upcase = 1;
    cur_dir = 1;
    current_window->marked_count = static_cast<int16_t>(c.marked);
    mode = static_cast<int16_t>(c.window_type);
    EXPECT_EQ(run("zip_mark"), c.want);
    // Holds for each case: what the tree cases load is freed again, also after the failed load.
    EXPECT_TRUE(file_list.empty());
    if (c.want_message.empty()) {
      EXPECT_TRUE(shown_messages().empty());
    } else {
      EXPECT_TRUE(shown(c.want_message));
    }
    EXPECT_EQ(beeps(), c.want_beeps);
    // The command has to leave the popup code, the case setting and the output flag as they were,
    // whichever way it ended.
    EXPECT_EQ(current_popup_code.load(), c.popup_code);
    EXPECT_EQ(upcase.load(), 1);
    EXPECT_EQ(output_file_writing.load(), 0);
  }
  // These are globals, so the usual values are put back for the tests that follow.
  pc_filespec = "*.*";
  cur_dir = 0;
  current_popup_code = 0;
  upcase = 0;
}

TEST_F(Navigation, AlarmAndBackupClockTimes) {
  Queue* history = history_queue('t');
  // The queue is dereferenced on the next line, so a null pointer has to stop the test here.
  ASSERT_NE(history, nullptr);
  q_free(*history);
  alarm_str.set("OFF");
  backup_str.set("00:00:00");

  // The text and the Enter key are queued before the command runs, since its prompt reads them
  // during run.
  type("12:30:00");
  keys({key::enter});
  run("alarm_clock");
  EXPECT_EQ(alarm_str.get(), "12:30:00");

  // Escape keeps the old backup time, but that time still enters the history, as the last entry of
  // the expected list shows.
  keys({key::esc});
  tcase_backup_clock(247, no_statement, 0, tree_mode);
  EXPECT_EQ(backup_str.get(), "00:00:00");
  // Both share one history.
  EXPECT_EQ(queue_texts(*history), (std::vector<std::string>{"OFF", "12:30:00", "00:00:00"}));
  q_free(*history);
}

// Both flags start at 1, so the zeros show that redraw stopped the counter as well as taking it
// off the screen.
TEST_F(Navigation, RedrawStopsTheElapsedCounter) {
  counter_on = 1;
  counter_shown = 1;
  EXPECT_EQ(run("redraw"), LOOP_REDRAW);
  EXPECT_EQ(counter_on.load(), 0);
  EXPECT_EQ(counter_shown.load(), 0);
}

TEST_F(Navigation, GetMfFileAsksForTheHostFile) {
  clear_shown_messages();
  keys({key::esc});
  // Escape at the prompt fetches nothing.
  EXPECT_EQ(run("get_mf_file"), LOOP_CONTINUE);
  EXPECT_TRUE(shown_messages().empty());
}

// VISUAL and EDITOR of the person running the tests could otherwise decide which editor is
// started, so they are removed before each test.
class NavigationPrograms : public Navigation {
 protected:
  void SetUp() override {
    Navigation::SetUp();
    for (const char* v : {"VISUAL", "EDITOR"}) ::unsetenv(v);
    mouseenabled = 9999;
  }
  FakePrograms programs_;
};

TEST_F(NavigationPrograms, SpecialFileGoesToTheTinyEditorAsItsOnlyArgument) {
  programs_.recorder("t2");
  special_file_name.set("C:\\SPECIAL.LST");
  // The setting names T2.EXE, but the program recorded is t2, so the DOS name has to be turned
  // into the host's.
  tiny_editor_file_name.set("T2.EXE");
  rc = 5;
  EXPECT_EQ(run("specialfile_name"), LOOP_CONTINUE);
  const std::vector<std::string> r = programs_.recorded("t2");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1], "1");
  // The DOS path of the setting reaches the program as a host path.
  EXPECT_EQ(r[2], (drives_.c / "SPECIAL.LST").string());
  EXPECT_EQ(mode.load(), tree_mode);
  // The command must not replace rc with the result of the editor, so the 5 set before has to
  // survive.
  EXPECT_EQ(rc.load(), 5);

  // A program that is not there: the editor of the environment.
  programs_.recorder("env-ed");
  ::setenv("EDITOR", "env-ed", 1);
  // NOSUCH.EXE cannot be found, so EDITOR supplies the program, and the file is still translated
  // to its host path.
  EXPECT_EQ(edit_command("C:\\A.TXT", "NOSUCH.EXE"),
            (std::vector<std::string>{"env-ed", (drives_.c / "A.TXT").string()}));
  ::unsetenv("EDITOR");
}

// The keyboard lock starts its configured program with the rest of the
// setting as arguments, word for word and never through a shell.
TEST_F(NavigationPrograms, KeyboardLockStartsItsProgramByArgumentVector) {
  programs_.recorder("lockitup");
  // The setting is split at its blanks into the program and four arguments: "/B", "$(touch", the
  // path with its closing bracket, and ";x". A shell would have read the middle two as a command
  // to run.
  keyboard_lock_name.set("lockitup /B $(touch " + programs_.path("ran") + ") ;x");
  EXPECT_EQ(run("keyboard_lock"), LOOP_CONTINUE);
  const std::vector<std::string> r = programs_.recorded("lockitup");
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[1], "4");
  EXPECT_EQ(std::vector<std::string>(r.begin() + 2, r.end()),
            (std::vector<std::string>{"/B", "$(touch", programs_.path("ran") + ")", ";x"}));
  // Had a shell seen the line, touch would have created this file; its absence shows that the
  // words were handed over as plain text.
  EXPECT_FALSE(FakePrograms::exists(programs_.path("ran")));
}

// SHELL chooses the program and it is started without arguments, so the record holds two entries
// and a count of 0. With SHELL unset the choice falls back to /bin/sh.
TEST_F(NavigationPrograms, CommandSessionRunsTheShell) {
  const std::string shell = programs_.recorder("my-shell");
  ::setenv("SHELL", shell.c_str(), 1);
  EXPECT_EQ(command_session_shell(), shell);
  EXPECT_EQ(run("os2_cmd"), LOOP_CONTINUE);
  const std::vector<std::string> r = programs_.recorded("my-shell");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1], "0");
  ::unsetenv("SHELL");
  EXPECT_EQ(command_session_shell(), "/bin/sh");
}

}  // namespace
