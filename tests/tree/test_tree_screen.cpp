// The tree screen: header rows, lines and their colours, the cursor bar,
// the panel and the two toggles, horizontal placement, and a whole pass.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "include/key_codes.h"
#include "include/loop_results.h"
#include "tests/tree/screen_fixture.h"
#include "tree/disk_stats.h"
#include "tree/tree_colors.h"
#include "tree/tree_commands.h"

namespace {

using namespace tree_test;
namespace sid = setting_id;

// Compares text with a golden file; FOLDRIX_REGOLD=1 writes the file instead.
void expect_golden(const std::string& name, const std::string& actual) {
  const fs::path path = fs::path(FOLDRIX_SOURCE_DIR) / "tests" / "golden" / "tree" / name;
  // The write comes before the read below, so a regold run compares the file with what it has just
  // received and passes. Only the exact value "1" triggers it; any other value leaves the golden
  // file alone.
  if (const char* re = std::getenv("FOLDRIX_REGOLD"); re && std::string(re) == "1") spit(path, actual);
  EXPECT_EQ(slurp(path), actual) << "golden " << name << "; actual:\n" << actual;
}

// Rows first..last as text and attribute lines.
std::string rows_dump(int first, int last) {
  std::string out;
  for (int r = first; r <= last; ++r) out += screen_row(r) + "\n";
  for (int r = first; r <= last; ++r) out += attr_row(r) + "\n";
  return out;
}

// The process id keeps test processes that run side by side from sharing one beep log.
std::string beep_log() { return ::testing::TempDir() + "foldrix-tree-screen-beeps-" + std::to_string(::getpid()); }

class TreeScreen : public TreeScreenTest {
 protected:
  void SetUp() override {
    TreeScreenTest::SetUp();
    // The panel test compares the whole log, so lines left by an earlier process with the same id
    // must go before the first beep.
    fs::remove(beep_log());
    ::setenv("FOLDRIX_BEEP_LOG", beep_log().c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("FOLDRIX_BEEP_LOG");
    fs::remove(beep_log());
    TreeScreenTest::TearDown();
  }
  // Lays a known character in attribute 0x07 over whole rows before a draw. A cell that still
  // holds it afterwards was not written, which is how the tests tell a drawn blank from an
  // untouched cell.
  static void fill_rows(int first, int last, char32_t ch) {
    for (int r = first; r <= last; ++r) platform::VioWrtNCell(platform::VioCell{ch, 0x07}, 80, r, 0);
  }
};

TEST_F(TreeScreen, HeaderShowsTheDriveMapWithAbsentRunsAndTheLegendOfEitherMode) {
  // Drives A, B, C and E exist; A and C are disk columns.
  make_tree({{"A:\\", {}}, {"C:\\", {{1, "DOS"}}}});
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    m.tree_title = "FOLDRIX  Ver: 1.00      ";
    m.tree_drive_mask = 1u << 0 | 1u << 2;
    // Bits 0, 1, 2 and 4 are set and bit 3 is clear, so the map reads ABC-E with a hyphen in D's
    // place.
    m.available_drive_map = 1u << 0 | 1u << 1 | 1u << 2 | 1u << 4;
  }
  pulldown0.set(" FILE    DISK     DIRECTORY");
  std::string both;
  for (int percent : {0, 1}) {
    tree_percent = static_cast<int16_t>(percent);
    // The figures of both disks are worked out again after the flag changes and before the header
    // is drawn, so each pass shows the legend and values of its own mode.
    for (int d = 0; d < 2; ++d) stats_percent_proc(d);
    platform::video_reset(25);
    tree_display_header();
    redraw_tree_top_line(0);
    // Both passes go into one golden text, the pass with the flag at 0 first, so the order of the
    // loop is part of the file.
    both += rows_dump(0, 3);
  }
  expect_golden("header_drive_map.txt", both);
  EXPECT_EQ(screen_at(0, 24, 14), "Disks: ABC-E  ");
}

TEST_F(TreeScreen, PulldownModesShowThePulldownLinesInstead) {
  make_tree({{"C:\\", {}}});
  pulldown1.set("hot keys");
  pulldown2.set("half blocks");
  pulldown3.set("words");
  pulldown4.set("upper blocks");
  pulldown_mode1_flag = 0;
  const int pd = tree_attr_of(sid::tree_pulldown_fore_color, sid::tree_pulldown_back_color);
  // With mode 1 off, this flag alone chooses the top line: pulldown1 when it is 1, pulldown2 when
  // it is 0. Rows 1 and 2 show pulldown3 and pulldown4 either way.
  for (int mode2 : {1, 0}) {
    pulldown_mode2_flag = static_cast<int16_t>(mode2);
    platform::video_reset(25);
    tree_display_header();
    EXPECT_EQ(screen_at(0, 0, 11), mode2 ? "hot keys   " : "half blocks");
    EXPECT_EQ(screen_at(1, 0, 5), "words");
    EXPECT_EQ(screen_at(2, 0, 12), "upper blocks");
    EXPECT_EQ(attr_at(0, 0), pd);
    EXPECT_EQ(screen_row(0).find("Disks:"), std::string::npos);
  }
}

TEST_F(TreeScreen, ShortTreeLeavesBlankRowsInTheTreeColours) {
  make_tree({{"C:\\", {{1, "ONE"}, {1, "TWO"}}}});
  const std::string blank_attrs = std::string(160, '0');
  const int tree = tree_attr_of(sid::tree_fore_color, sid::tree_back_color);
  char tree_hex[3];
  std::snprintf(tree_hex, sizeof tree_hex, "%02X", tree);
  std::string tree_row;
  // An attribute row has two hex digits for each cell, so 80 columns make 160 characters.
  for (int c = 0; c < 80; ++c) tree_row += tree_hex;

  for (int box : {1, 0}) {
    tree_box = static_cast<int16_t>(box);
    tree_panel_rows = box ? 6 : 0;
    // The page size has to be worked out again after the panel rows change and before anything is
    // drawn, or the window would keep the height of the previous pass.
    tree_set_page_size();
    fill_rows(0, 24, U'X');
    draw_all();
    EXPECT_EQ(screen_at(4, 0, 5), "\u251C\u2500ONE");
    EXPECT_EQ(screen_at(5, 0, 5), "\u2514\u2500TWO");
    // The root stands on row 3 and the two directories on rows 4 and 5, so the blank rows start at
    // 6. A panel of 6 rows moves the last window row from 24 up to 18.
    const int last_window_row = box ? 18 : 24;
    for (int r = 6; r <= last_window_row; ++r) {
      EXPECT_EQ(screen_row(r), std::string(80, ' ')) << "row " << r;
      EXPECT_EQ(attr_row(r), tree_row) << "row " << r;
    }
    if (box) {
      EXPECT_EQ(screen_row(19), std::string(80, ' '));  // the separator row
      EXPECT_EQ(screen_at(20, 0, 1), "\u2588");
      EXPECT_EQ(screen_at(21, 41, 17), "<-- MOUSE BUTTONS");
      EXPECT_EQ(screen_at(21, 2, 39), "VIEW EDIT COPY MOVE DEL LIST OS/2 ESC  ");
    }
  }
}

TEST_F(TreeScreen, EachCellOfALineGetsItsColour) {
  // Distinct colours for the tree, names, the size mark and the size digits.
  color_table[sid::tree_fore_color - 118] = 1;
  color_table[sid::tree_back_color - 118] = 0;
  color_table[sid::tree_name_fore_color - 118] = 2;
  color_table[sid::tree_name_back_color - 118] = 0;
  color_table[sid::tree_stats_keyfore_color - 118] = 3;
  color_table[sid::tree_stats_keyback_color - 118] = 0;
  color_table[sid::tree_stats_fore_color - 118] = 4;
  color_table[sid::tree_stats_back_color - 118] = 0;
  stat_separator = 254;
  tree_stat = 1;
  make_tree({{"C:\\", {{1, "A B", 0, "1.0KB"}, {1, "Z\u251CZ"}}}});
  draw_all();
  // "├─A■B" + the size mark shown as the separator character + "1.0KB" + blank.
  EXPECT_EQ(screen_at(4, 0, 12), "\u251C\u2500A\u25A0B\u25A01.0KB ");
  // Columns 0-1 are the connector (1), 2-4 the name with its blank shown as a square (2), 5 the
  // size mark (3), 6-10 the digits (4) and 11 the blank after them (1). The name's blank and the
  // size mark look the same here, so only the colours 2 and 3 tell them apart.
  const std::vector<int> want = {1, 1, 2, 2, 2, 3, 4, 4, 4, 4, 4, 1};
  for (size_t c = 0; c < want.size(); ++c) EXPECT_EQ(attr_at(4, static_cast<int>(c)), want[c]) << "column " << c;
  // A connector character inside a name keeps the name colour.
  EXPECT_EQ(screen_at(5, 2, 3), "Z\u251CZ");
  EXPECT_EQ(attr_at(5, 3), 2);

  // A column range that starts inside a size field keeps the size colour.
  fill_rows(4, 4, U'X');
  // Both ends of the range are drawn. The size text starts at column 6, so columns 7 to 9 hold
  // ".0K", while columns 6 and 10 keep the fill character and its attribute.
  tree_line_scroll(1, 7, 9);
  EXPECT_EQ(screen_at(4, 6, 5), "X.0KX");
  EXPECT_EQ(attr_at(4, 7), 4);
  EXPECT_EQ(attr_at(4, 9), 4);
  EXPECT_EQ(attr_at(4, 10), 0x07);

  // With sizes off a sizes-only redraw still writes the 7 cells after each name.
  tree_stat = 0;
  tree_cmd_stats();
  fill_rows(4, 5, U'X');
  vxtree_line(0, 1, 80, 1, 0);
  vxtree_line(0, 2, 80, 1, 0);
  // The name ends at column 4, so the 7 cells are columns 5 to 11. They are blanked, which wipes
  // an old size, and the name before them and the cells after them are not touched.
  EXPECT_EQ(screen_at(4, 0, 14), "XXXXX       XX");
  EXPECT_EQ(screen_at(5, 0, 14), "XXXXX       XX");
}

TEST_F(TreeScreen, CursorBarPaintsAndRemovesAndFollowsMono) {
  make_tree({{"C:\\", {{1, "ALPHA"}}}, {"D:\\", {}}});
  draw_all();
  // The bar keeps the name's foreground and changes only the background.
  const int bar = tree_attr_of(sid::tree_name_fore_color, sid::tree_hilite_color);
  const int plain = tree_attr_of(sid::tree_name_fore_color, sid::tree_name_back_color);
  EXPECT_EQ(attr_at(3, 0), bar);  // the cursor starts on C:'s root
  EXPECT_EQ(attr_at(3, 2), bar);
  EXPECT_NE(attr_at(3, 3), bar);
  // A third argument of 0 takes the bar off and gives the name its plain colours back; 1 paints
  // it.
  tree_current(0, 0, 0, h_off, v_off);
  EXPECT_EQ(attr_at(3, 0), plain);
  tree_current(1, 0, 1, h_off, v_off);
  for (int c = 2; c < 7; ++c) EXPECT_EQ(attr_at(4, c), bar);
  EXPECT_NE(attr_at(4, 7), bar);
  mono_flag = 1;
  tree_current(1, 0, 1, h_off, v_off);
  // In mono the bar is the name's two colours swapped, and the highlight colour is not used.
  EXPECT_EQ(attr_at(4, 2), tree_attr_of(sid::tree_name_back_color, sid::tree_name_fore_color));
  // Not on a full-screen list.
  mode = pc_mode;
  tree_current(0, 0, 1, h_off, v_off);
  EXPECT_EQ(attr_at(4, 2), tree_attr_of(sid::tree_name_back_color, sid::tree_name_fore_color));
}

TEST_F(TreeScreen, PanelToggleKeepsTheCursorVisible) {
  std::vector<Dir> dirs;
  for (int n = 1; n <= 40; ++n) dirs.push_back({1, "DIR" + std::to_string(n)});
  make_tree({{"C:\\", dirs}});
  tree_box = 0;
  tree_panel_rows = 0;
  tree_set_page_size();
  cur_dir = 21;  // on the last row of the panel-less window (row 24)
  draw_all();
  EXPECT_EQ(screen_at(24, 2, 5), "DIR21");

  EXPECT_EQ(tree_function_box(110, 0, 0, tree_mode), LOOP_CONTINUE);
  EXPECT_EQ(tree_box.load(), 1);
  EXPECT_EQ(tree_panel_rows.load(), 6);
  EXPECT_EQ(page_size.load(), 15);
  // v_off is the entry shown on row 4, the first row below the root line. The 15 rows 4 to 18 must
  // end with entry 21, so it becomes 21 - 15 + 1 = 7.
  EXPECT_EQ(v_off.load(), 7);  // the cursor is on the new last window row
  EXPECT_EQ(screen_at(18, 2, 5), "DIR21");
  EXPECT_EQ(attr_at(18, 2), tree_attr_of(sid::tree_name_fore_color, sid::tree_hilite_color));
  EXPECT_EQ(screen_at(21, 41, 17), "<-- MOUSE BUTTONS");

  EXPECT_EQ(tree_function_box(110, 0, 0, tree_mode), LOOP_CONTINUE);
  EXPECT_EQ(tree_panel_rows.load(), 0);
  EXPECT_EQ(page_size.load(), 21);
  // Taking the panel away does not scroll back: entry 21 is still in view, and the 21 rows now run
  // from entry 7 to entry 27.
  EXPECT_EQ(v_off.load(), 7);
  EXPECT_EQ(screen_at(24, 2, 5), "DIR27");

  // Only the tree kinds toggle; elsewhere a beep and nothing changes.
  EXPECT_EQ(tree_function_box(110, 0, 0, pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(tree_function_stat(97, 0, 0, window_pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(tree_box.load(), 0);
  EXPECT_EQ(tree_stat.load(), 0);
  // One beep for each of the two refused calls. The whole log is compared, so a beep from the
  // accepted toggles above would fail here too.
  EXPECT_EQ(slurp(beep_log()), "BEEP 1000 100\nBEEP 1000 100\n");

  // The re-layout alone draws nothing.
  tree_box = 1;
  cur_dir = 40;
  v_off = 20;
  fill_rows(0, 24, U'X');
  EXPECT_EQ(tree_box_proc(), 0);
  EXPECT_EQ(v_off.load(), 26);
  EXPECT_EQ(page_size.load(), 15);
  // Row 20 belongs to the panel, so a draw of the panel would have overwritten the fill.
  EXPECT_EQ(screen_row(20), std::string(80, 'X'));
}

TEST_F(TreeScreen, SizeToggleRewritesTheSizeFields) {
  make_tree({{"C:\\", {{1, "DOC", 0, "1.5MB"}}}});
  draw_all();
  EXPECT_EQ(screen_at(4, 2, 11), "DOC        ");
  EXPECT_EQ(tree_function_stat(97, 0, 0, tree_mode), LOOP_CONTINUE);
  EXPECT_EQ(tree_stat.load(), 1);
  // The size field is 7 cells wide after the name. The mark and "1.5MB" take 6 of them and the
  // last is blank, so switching sizes off can clear the field without moving anything.
  EXPECT_EQ(screen_at(4, 2, 11), "DOC\u25BA1.5MB  ");
  EXPECT_EQ(tree_function_stat(97, 0, 0, tree_edit_mode), LOOP_CONTINUE);
  EXPECT_EQ(tree_stat.load(), 0);
  EXPECT_EQ(screen_at(4, 2, 11), "DOC        ");
  // The full list is compared, so each toggle must show exactly one message, in this order.
  const std::vector<std::string> msgs = shown_messages();
  EXPECT_EQ(msgs, (std::vector<std::string>{"middle: FOLDRIX statistics being calculated.  Please wait... ",
                                            "middle: FOLDRIX statistics being removed.  Please wait... "}));
}

TEST_F(TreeScreen, DiskColumnsShiftIntoViewAndMatchAFullRedraw) {
  make_tree(wide_disks({3, 5, 2, 4, 6, 1}));
  int width0;
  {
    TreeLock lock = lock_tree();
    // Where the second disk column starts is also the width of the first, and the scroll offset
    // below is checked as a multiple of it.
    width0 = tree_model().disk(1).start_column;
  }
  draw_all();
  ASSERT_EQ(tree_move(1, 1, key::right, 4, 0), 0);
  EXPECT_EQ(cur_disk.load(), 4);
  EXPECT_EQ(left_disk.load(), 2);
  // Disk 2 is now leftmost, so two column widths have gone off the left edge.
  EXPECT_EQ(h_off.load(), 2 * width0);
  // The panel's values follow the disk only when a command refreshes them.
  const std::string shifted = rows_dump(0, 18);
  EXPECT_EQ(screen_at(3, 0, 3), "E:\\");
  draw_all();
  EXPECT_EQ(rows_dump(0, 18), shifted);

  ASSERT_EQ(tree_move(1, 1, key::left, 4, 0), 0);
  EXPECT_EQ(cur_disk.load(), 0);
  EXPECT_EQ(left_disk.load(), 0);
  EXPECT_EQ(h_off.load(), 0);
  const std::string back = rows_dump(0, 18);
  draw_all();
  EXPECT_EQ(rows_dump(0, 18), back);
}

TEST_F(TreeScreen, AConfirmationQuestionKeepsColumn61OnFree) {
  make_tree({{"C:\\", {}}, {"D:\\", {}}, {"E:\\", {}}, {"F:\\", {}}});
  fill_rows(0, 3, U'X');
  mode_set(mb::verify_question_active);
  tree_display_header();
  redraw_tree_top_line(0);
  // Cleared before the checks, so that a failing one cannot leave the question mode on for later
  // tests.
  mode_clear(mb::verify_question_active);
  // Columns 0 to 60 are drawn, and the 19 columns from 61 to 79 still hold the fill.
  EXPECT_EQ(screen_at(2, 0, 61), std::string(61, ' '));
  EXPECT_EQ(screen_at(2, 61, 19), std::string(19, 'X'));
  EXPECT_EQ(screen_at(3, 61, 19), std::string(19, 'X'));
  EXPECT_EQ(screen_at(3, 60, 1), " ");
}

TEST_F(TreeScreen, LevelMarkAndRenamedNameGoIntoTheGridAndOnScreen) {
  make_tree({{"C:\\", {{1, "OLD"}, {2, "KID"}}}});
  cur_dir = 1;
  draw_all();
  VXTreeWriteLevel('+');
  EXPECT_EQ(screen_at(4, 0, 5), "\u2514+OLD");
  // The grid is checked as well as the screen, because a later redraw from a stale grid would
  // bring the old mark back.
  EXPECT_EQ(grid_at(1, 0, 5), "\u2514+OLD");
  {
    TreeLock lock = lock_tree();
    EXPECT_EQ(tree_model().entry(0, 1).mark, tree_cell::plus);
    // Only the model changes here. The grid and the screen keep the old name until tree_dir_update
    // writes it to both, with the blank shown as a square.
    tree_model().entry(0, 1).name = "N W";
  }
  tree_dir_update();
  // The new name is followed by its 7 blank size cells.
  EXPECT_EQ(grid_at(1, 2, 10), "N\u25A0W       ");
  EXPECT_EQ(screen_at(4, 2, 3), "N\u25A0W");
  EXPECT_EQ(attr_at(4, 2), tree_attr_of(sid::tree_name_fore_color, sid::tree_hilite_color));
}

// The window type the last key program ran in; the loop then ends.
int key_program_window_type = -1;
int close_and_note_window_type(int, int window_type, int) {
  key_program_window_type = window_type;
  return LOOP_CLOSE;
}

TEST_F(TreeScreen, APassDrawsTheLoadedTreeAndRunsTheWindowLoop) {
  spit(file("FOLDRIX.DAT"), "3   82  FOLDRIX  Ver: 1.00   Tree created Wed Jan  1 2025 12:00:00\n\n"
                            "T:\\\u25BA1.0KB              \n"
                            "\u251C\u2500DOCS\u25BA2.0KB  \n"
                            "\u2514\u2500SRC\u25BA0.0B   \n");
  // The pass starts from a different mode, so the tree_mode seen by the key program must have been
  // set by the pass itself.
  mode = pc_mode;
  key_program_window_type = -1;
  end_window_loops_with({LOOP_CLOSE});
  set_key_program_runner(close_and_note_window_type);
  EXPECT_EQ(vxtree_display("T:\\FOLDRIX.DAT"), LOOP_CLOSE);
  EXPECT_EQ(frame_test::keys_left(), 0);
  // Reset to -1 before the pass, this value also proves that the key program really ran.
  EXPECT_EQ(key_program_window_type, tree_mode);
  EXPECT_EQ(display_mode.load(), display_tree);
  EXPECT_EQ(message_row, 2);
  EXPECT_FALSE(mode_on(mb::tree_loading));
  EXPECT_EQ(screen_at(3, 0, 3), "T:\\");
  EXPECT_EQ(screen_at(4, 0, 6), "\u251C\u2500DOCS");
  EXPECT_EQ(screen_at(5, 0, 5), "\u2514\u2500SRC");
  EXPECT_EQ(screen_at(0, 0, 7), "FOLDRIX");
  EXPECT_EQ(screen_at(0, 24, 7), "Disks: ");
  EXPECT_EQ(screen_at(20, 0, 1), "\u2588");
}

}  // namespace
