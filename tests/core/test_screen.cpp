/*
 * Checks the screen layer against the emulated text video: drawing calls change cells, and the
 * tests read characters, attributes and cursor back through the Vio calls and the dumps. Much of
 * the drawing depends on shared state, namely the window type in mode, the mode flags, num_rows
 * and the current attribute, so the fixture sets these before each test. An attribute byte holds
 * the background in its high four bits and the foreground in the low four, so 0x1E is 14 on 1.
 * Rows and columns count from 0, and areas include both their corners.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/mode_bits.h"
#include "core/screen.h"
#include "include/window_types.h"
#include "platform/terminal.h"
#include "platform/text_width.h"
#include "platform/video.h"
#include "state/settings.h"

namespace {

using platform::VioCell;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::video_reset(25);
    mode_bits_reset();
    num_rows = 25;
    screen_columns = 80;
    trailer_line_count = 3;
    mode = tree_mode;
    current_attribute = 0x07;
    start_attribute = 0x07;
    restore();  // empty the save slot
  }
  void TearDown() override {
    mode_bits_reset();
    platform::video_reset(25);
  }

  // The result is a string of bytes, so cutting it by column is right only for rows of plain
  // ASCII.
  static std::string row_text(int r) {
    std::istringstream in(platform::screen_dump_text());
    std::string line;
    for (int i = 0; i <= r; ++i) std::getline(in, line);
    return line;
  }
  // Characters of row r, columns c0..c1, as text.
  static std::string text_at(int r, int c0, int c1) {
    std::vector<VioCell> cells;
    platform::VioReadCellStr(cells, c1 - c0 + 1, r, c0);
    std::string s;
    for (const auto& c : cells) {
      // A double-width character fills two cells, the second holding only WIDE_TAIL. Skipping it
      // yields the character once, so the text can be shorter than the range of columns.
      if (c.ch != platform::WIDE_TAIL) s += platform::utf8_encode(c.ch);
    }
    return s;
  }
  static uint8_t attr_at(int r, int c) {
    std::vector<VioCell> cells;
    platform::VioReadCellStr(cells, 1, r, c);
    return cells.at(0).attr;
  }
  static bool cursor_hidden() {
    platform::VioCursorInfo ci;
    platform::VioGetCurType(ci);
    return ci.attr == -1;
  }
  // Fills rows r0..r1, columns c0..c1 with ch in attr.
  static void paint(int r0, int c0, int r1, int c1, char32_t ch, uint8_t attr) {
    for (int r = r0; r <= r1; ++r) platform::VioWrtNCell(VioCell{ch, attr}, c1 - c0 + 1, r, c0);
  }
};

TEST_F(Screen, FrameAroundTheScreenMatchesGolden) {
  mode = pc_mode;  // the frame is drawn whatever window type is current
  vx_build_border_proc();
  // The golden file closes the screen with a line of dashes that the dump itself does not have.
  EXPECT_EQ(platform::screen_dump_text() + "----\n", slurp(FOLDRIX_SOURCE_DIR "/tests/golden/border_25.txt"));
  EXPECT_EQ(text_at(0, 31, 49), " FOLDRIX Ver: 1.00 ");
  const std::string attrs = platform::screen_dump_attributes();
  EXPECT_EQ(attrs.find_first_not_of("1F\n"), std::string::npos);  // white on blue throughout
  EXPECT_EQ(mode.load(), pc_mode);
  EXPECT_TRUE(mode_on(mb::screen_framed));
  EXPECT_EQ(current_attribute.load(), 0x1F);
}

TEST_F(Screen, FrameFollowsTheRowCount) {
  platform::video_reset(43);
  // The video size and num_rows are separate and must change together. The bottom edge belongs on
  // row num_rows - 1, here 42.
  num_rows = 43;
  vx_build_border_proc();
  EXPECT_EQ(text_at(42, 0, 1), "\u2514\u2500");
  EXPECT_EQ(text_at(41, 79, 79), "\u2502");
  EXPECT_EQ(text_at(42, 79, 79), "\u2518");
}

TEST_F(Screen, ClearScreenHidesTheCursorAndEndsTheFrameOnlyWithItsFlag) {
  set_screen_color(14, 4);
  mode_set(mb::screen_framed);
  clear_screen(0);
  EXPECT_TRUE(mode_on(mb::screen_framed));
  EXPECT_TRUE(cursor_hidden());
  // The last cell of the screen stands for the whole fill: 4 * 16 + 14 gives 0x4E.
  EXPECT_EQ(attr_at(24, 79), 0x4E);
  clear_screen(1);
  EXPECT_FALSE(mode_on(mb::screen_framed));
}

TEST_F(Screen, ClearAreaAndScrollUseTheCurrentColour) {
  paint(0, 0, 24, 79, U'x', 0x07);
  set_screen_color(15, 1);
  // Rows 2 to 4 and columns 3 to 6 are cleared, so four blanks follow "xxx", and row 5 keeps its
  // text.
  clear_area_screen(2, 3, 4, 6);
  EXPECT_EQ(row_text(2).substr(0, 9), "xxx    xx");
  EXPECT_EQ(row_text(5).substr(0, 9), "xxxxxxxxx");
  EXPECT_EQ(attr_at(4, 6), 0x1F);

  platform::VioWrtCharStr("abcd", 10, 0);
  platform::VioWrtCharStr("efgh", 11, 0);
  set_screen_color(0, 2);
  // 328 moves the lines up: row 11 lands on row 10, and the freed row is filled in the current
  // colour, 0 on 2. The calls below shift the same block right, left and down, each starting from
  // what the last one left.
  scroll_screen(10, 0, 11, 3, 1, 328);
  EXPECT_EQ(text_at(10, 0, 3), "efgh");
  EXPECT_EQ(text_at(11, 0, 3), "    ");
  EXPECT_EQ(attr_at(11, 0), 0x20);
  scroll_screen(10, 0, 11, 3, 1, 333);
  EXPECT_EQ(text_at(10, 0, 3), " efg");
  scroll_screen(10, 0, 11, 3, 1, 331);
  EXPECT_EQ(text_at(10, 0, 3), "efg ");
  scroll_screen(10, 0, 11, 3, 1, 336);
  EXPECT_EQ(text_at(11, 0, 3), "efg ");
  scroll_screen(10, 0, 11, 3, 1, 13);  // not a direction
  EXPECT_EQ(text_at(11, 0, 3), "efg ");
}

TEST_F(Screen, PutScreenKeepsTheCursorAndStopsBeforeAQuestion) {
  platform::VioSetCurPos(7, 9);
  put_screen(0, 3, 50, "ABCDEFGHIJKLMNOPQRST", 14, 1);
  EXPECT_EQ(text_at(3, 50, 69), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(attr_at(3, 50), 0x1E);
  int r = 0, c = 0;
  platform::VioGetCurPos(r, c);
  EXPECT_EQ(r, 7);
  EXPECT_EQ(c, 9);

  mode_set(mb::verify_question_active);
  // While the question is up, text ends before column 61. From column 50 that leaves 11
  // characters, A to K, and the text starting at 61 below is not written at all.
  put_screen(0, 4, 50, "ABCDEFGHIJKLMNOPQRST", 14, 1);
  EXPECT_EQ(row_text(4).substr(50), "ABCDEFGHIJK" + std::string(19, ' '));
  put_screen(0, 5, 61, "XYZ", 14, 1);
  EXPECT_EQ(row_text(5), std::string(80, ' '));
  mode_clear(mb::verify_question_active);

  // With 1 as first argument the row and column given are ignored, and the cursor still set at 7,
  // 9 decides.
  put_screen(1, 0, 0, "here", 15, 0);  // at the cursor
  EXPECT_EQ(text_at(7, 9, 12), "here");

  std::string long_text(300, 'z');
  put_screen(0, 20, 0, long_text, 7, 0);
  // 255 characters fill rows 20 to 22 with 240, so 15 are left for row 23 and column 15 stays
  // blank.
  EXPECT_EQ(text_at(23, 0, 15), std::string(15, 'z') + " ");  // 255 characters at most
}

TEST_F(Screen, TextRecordsAndStringHelpers) {
  TextAtPosition& a = make_string(1, 2, "one", 3, 4);
  TextAtPosition& b = put_make_string(5, 6, "two", 7, 8);
  EXPECT_EQ(a.text, "one");
  EXPECT_EQ(b.text, "two");
  // make_string and put_make_string each reuse a record of their own. A reference from either one
  // shows the new text after the next call of the same function.
  EXPECT_EQ(&make_string(0, 0, "again", 0, 0), &a);  // the same record, overwritten
  EXPECT_EQ(a.text, "again");
  EXPECT_EQ(b.text, "two");
  display_string(b);
  EXPECT_EQ(text_at(5, 6, 8), "two");
  EXPECT_EQ(attr_at(5, 6), 0x87);

  std::string buf;
  // The width of 4 counts columns, not bytes: "a" takes 1, the wide character 2 and "b" 1. The
  // literal is split because "b" is a hex digit and would otherwise be read as part of the \xAD
  // escape.
  TextAtPosition& s = screen_string(2, 0, buf, "a\xE4\xB8\xAD" "bcdef", 1, 2, 4);
  EXPECT_EQ(buf, "a\xE4\xB8\xAD" "b");
  EXPECT_EQ(&s, &a);
  EXPECT_EQ(s.text, buf);
  screen_string(2, 0, buf, "ab", 1, 2, 5);
  EXPECT_EQ(buf, "ab   ");

  // A text longer than the length is cut, 196 becomes the line character U+2500, and a pad
  // character of 0 adds nothing.
  struct PadCase {
    std::string in;
    int length;
    int ch;
    std::string out;
  } pads[] = {
      {"ab", 5, '.', "ab..."},
      {"abcdef", 3, '.', "abc"},
      {"ab", 4, 196, "ab\u2500\u2500"},
      {"", 0, ' ', ""},
      {"abc", 5, 0, "abc"},
  };
  for (auto p : pads) {
    pad_buffer(p.in, p.length, p.ch);
    EXPECT_EQ(p.in, p.out);
  }

  // The text is first cut to the count and then loses its trailing blanks: "A B  C" with 4 becomes
  // "A B " and then "A B". A count beyond the end does no harm.
  struct TrimCase {
    std::string in;
    int count;
    std::string out;
  } trims[] = {
      {"AB  ", 4, "AB"}, {"    ", 4, ""}, {"A B  C", 4, "A B"}, {"AB", 10, "AB"}, {"AB ", 0, ""},
  };
  for (auto t : trims) {
    trim_blanks(t.in, t.count);
    EXPECT_EQ(t.in, t.out);
  }

  // The result is the position counted from 1, with 0 for not found. The last argument makes the
  // search ignore case.
  EXPECT_EQ(in_set('b', "ABC", 0), 0);
  EXPECT_EQ(in_set('b', "ABC", 1), 2);
  EXPECT_EQ(in_set('b', "abc", 1), 2);
  EXPECT_EQ(in_set('C', "ABC", 0), 3);
  EXPECT_EQ(in_set('1', "ABC", 1), 0);
  // The low byte of 0x141 is 0x41, the letter A, so narrowing the code to a character would
  // wrongly find it.
  EXPECT_EQ(in_set(0x141, "A", 1), 0);  // a key code is no character of the set

  vx_memset(buf, '-', 3);
  EXPECT_EQ(buf, "---");
  vx_memset(buf, 196, 2);
  EXPECT_EQ(buf, "\u2500\u2500");
  // A fill code of 0 empties the buffer instead of storing five zero bytes.
  vx_memset(buf, 0, 5);
  EXPECT_EQ(buf, "");
}

void draw_box(int clear) {
  // The box spans rows 5 to 10 and columns 10 to 30 in 15 on 4, attribute 0x4F, so its interior is
  // rows 6 to 9, columns 11 to 29. The codes run top, bottom, left, right, then the corners from
  // top left to bottom right.
  window_border(5, 10, 10, 30, 15, 4, 205, 205, 186, 186, 201, 187, 200, 188, clear);
}

TEST_F(Screen, BoxFrameAndItsCorners) {
  draw_box(1);
  EXPECT_EQ(text_at(5, 10, 12), "\u2554\u2550\u2550");
  EXPECT_EQ(text_at(5, 30, 30), "\u2557");
  EXPECT_EQ(text_at(10, 10, 10), "\u255A");
  EXPECT_EQ(text_at(10, 29, 30), "\u2550\u255D");
  EXPECT_EQ(text_at(7, 10, 10), "\u2551");
  EXPECT_EQ(text_at(7, 30, 30), "\u2551");
  EXPECT_EQ(attr_at(7, 30), 0x4F);
  EXPECT_EQ(attr_at(7, 20), 0x4F);  // interior cleared in the box colours
  EXPECT_EQ(text_at(4, 10, 10), " ");
  EXPECT_EQ(text_at(11, 10, 10), " ");
}

TEST_F(Screen, BoxOverItsOwnBackgroundClearsOnlyTheInnerSideColumns) {
  // 0x4E shares only the background 4 with the box's 0x4F. That is enough for the interior to
  // count as the box's own, so columns 12 to 28 survive.
  paint(6, 11, 9, 29, U'k', 0x4E);  // interior already red background
  draw_box(1);
  EXPECT_EQ(text_at(7, 11, 11), " ");
  EXPECT_EQ(text_at(7, 29, 29), " ");
  EXPECT_EQ(text_at(7, 12, 28), std::string(17, 'k'));
  EXPECT_EQ(attr_at(7, 12), 0x4E);
}

TEST_F(Screen, BoxOverAnotherBackgroundClearsTheWholeInterior) {
  paint(6, 11, 9, 29, U'k', 0x4E);
  // With the bottom at 10 and the right edge at 30, the probe is row 9, column 28. Its background
  // becomes 1 instead of 4, and that alone makes the box clear all 19 columns.
  platform::VioWrtNAttr(0x1E, 1, 9, 28);  // one probe cell differs: (bottom-1, right-2)
  draw_box(1);
  EXPECT_EQ(text_at(7, 11, 29), std::string(19, ' '));
}

TEST_F(Screen, BoxClearsTheWholeInteriorWhileAViewIsBeingBuilt) {
  const mb::Flag flags[] = {mb::main_view_hidden,     mb::starting_up,       mb::saving_profile_at_exit,
                            mb::closing_down,         mb::subtree_function_running, mb::please_wait_box_up,
                            mb::message_box_buttons,  mb::say_box_up,        mb::ask_popup_up,
                            mb::general_popup_active, mb::tree_list_window_active, mb::tree_build_running};
  for (mb::Flag f : flags) {
    // Runs the setup again so that the flag of the previous round is off and each flag is tested
    // alone. The interior has the box's background, so without the flag the 17 characters would
    // stay.
    SetUp();
    paint(6, 11, 9, 29, U'k', 0x4E);
    mode_set(f);
    draw_box(1);
    EXPECT_EQ(text_at(7, 12, 28), std::string(17, ' ')) << f;
  }
}

TEST_F(Screen, BoxWithoutClearFlagKeepsTheInterior) {
  paint(6, 11, 9, 29, U'k', 0x07);
  draw_box(0);
  EXPECT_EQ(text_at(7, 11, 29), std::string(19, 'k'));
  EXPECT_EQ(text_at(7, 10, 10), "\u2551");
}

TEST_F(Screen, BoxIsNotDrawnOverAFullScreenList) {
  paint(0, 0, 24, 79, U'L', 0x07);
  for (int m : {pc_mode, mf_mode}) {
    mode = static_cast<int16_t>(m);
    draw_box(1);
    EXPECT_EQ(text_at(5, 10, 30), std::string(21, 'L'));
  }
  // mode is still mf_mode from the last round, so the flag alone lets the box appear over the
  // list.
  mode_set(mb::message_box_up);
  draw_box(1);
  EXPECT_EQ(text_at(5, 10, 10), "\u2554");
}

TEST_F(Screen, BoxDuringAThreadPopupKeepsTheAttributesOnScreen) {
  paint(5, 10, 10, 30, U'k', 0x70);
  mode_set(mb::thread_popup_active);
  // Clearing is asked for and the background differs, yet only the frame characters are written,
  // and they take the 0x70 already on screen.
  draw_box(1);
  EXPECT_EQ(text_at(5, 10, 10), "\u2554");
  EXPECT_EQ(attr_at(5, 10), 0x70);
  EXPECT_EQ(text_at(7, 11, 29), std::string(19, 'k'));  // nothing cleared
}

TEST_F(Screen, StartColourAndWindowTypeColours) {
  start_attribute = 0x1E;
  reset_screen_color_default(0);
  EXPECT_EQ(current_attribute.load(), 0x1E);
  EXPECT_EQ(attr_at(12, 40), 0x1E);
  // Foreground and background are both 7, so text would not show.
  start_attribute = 0x77;  // unreadable: white on black instead
  reset_screen_color_default(0);
  EXPECT_EQ(current_attribute.load(), 0x0F);

  reset_screen_color(0, tree_mode);
  EXPECT_EQ(current_attribute.load(), (11 << 4) | 12);
  reset_screen_color(0, pc_mode);
  EXPECT_EQ(current_attribute.load(), 0x00);
  reset_screen_color(0, tree_edit_mode);
  EXPECT_EQ(current_attribute.load(), 12);

  paint(0, 0, 24, 79, U'w', 0x07);
  // With 1 as first argument the list area is cleared as well as the colour set. The three rows
  // above it and the trailer_line_count rows below it keep their text.
  reset_screen_color(1, tree_mode);
  EXPECT_EQ(text_at(2, 0, 0), "w");
  EXPECT_EQ(text_at(3, 0, 79), std::string(80, ' '));
  EXPECT_EQ(text_at(21, 79, 79), " ");  // rows 3 .. 25 - 3 - 1
  EXPECT_EQ(text_at(22, 0, 0), "w");
}

TEST_F(Screen, SaveAndRestoreTheWholeScreen) {
  platform::VioWrtCharStrAtt("before \xE4\xB8\xAD save", 3, 4, 0x2E);
  platform::VioSetCurPos(17, 33);
  const std::string text_before = platform::screen_dump_text();
  const std::string attrs_before = platform::screen_dump_attributes();

  std::unique_ptr<ScreenBlock> block = save_screen();
  ASSERT_TRUE(block);
  // The byte count reckons two bytes a cell, character and attribute, which gives 4000, while the
  // block itself holds 2000 cells.
  EXPECT_EQ(block->byte_count, 25 * 80 * 2);
  EXPECT_EQ(block->cells.size(), 25u * 80u);
  int r = -1, c = -1;
  // Saving records the cursor and then moves it to the top left. Only the restore brings 17, 33
  // back.
  platform::VioGetCurPos(r, c);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(c, 0);

  set_screen_color(7, 5);
  clear_screen(0);
  platform::VioWrtCharStr("scribble", 3, 0);
  restore_screen(block.get());
  EXPECT_EQ(platform::screen_dump_text(), text_before);
  EXPECT_EQ(platform::screen_dump_attributes(), attrs_before);
  platform::VioGetCurPos(r, c);
  EXPECT_EQ(r, 17);
  EXPECT_EQ(c, 33);
  restore_screen(nullptr);  // nothing to restore
}

TEST_F(Screen, SaveSlotRestoresOnce) {
  platform::VioWrtCharStr("first", 0, 0);
  save();
  platform::VioWrtCharStr("second", 0, 0);
  save();  // replaces the block in the slot
  platform::VioWrtCharStr("third!", 0, 0);
  restore();
  EXPECT_EQ(text_at(0, 0, 5), "second");
  platform::VioWrtCharStr("fourth", 0, 0);
  // The first restore emptied the slot, so this one leaves the screen alone.
  restore();
  EXPECT_EQ(text_at(0, 0, 5), "fourth");
}

TEST_F(Screen, SaveAndRestoreAnArea) {
  paint(0, 0, 24, 79, U'.', 0x07);
  platform::VioWrtCharStrAtt("abc\xE4\xB8\xAD", 8, 20, 0x5A);
  platform::VioWrtCharStrAtt("def", 9, 20, 0x3B);
  platform::VioSetCurPos(1, 1);
  // Two rows of five columns make 10 cells. The three letters and the wide character fill row 8
  // exactly.
  std::unique_ptr<AreaBlock> area = VXSaveScreenArea(8, 20, 9, 24);
  ASSERT_TRUE(area);
  EXPECT_EQ(area->first_row, 8);
  EXPECT_EQ(area->last_column, 24);
  EXPECT_EQ(area->cells.size(), 10u);
  const std::string before = platform::screen_dump_text();
  const std::string attrs = platform::screen_dump_attributes();

  set_screen_color(0, 7);
  clear_area_screen(7, 18, 10, 27);
  // Differs from the position at the time of saving, to show that restoring an area leaves the
  // cursor alone, unlike restore_screen.
  platform::VioSetCurPos(2, 2);
  VXRestoreScreenArea(area.get());
  EXPECT_EQ(text_at(8, 20, 24), "abc\xE4\xB8\xAD");
  EXPECT_EQ(text_at(9, 20, 24), "def..");
  EXPECT_EQ(attr_at(9, 20), 0x3B);
  EXPECT_EQ(text_at(7, 18, 27), std::string(10, ' '));  // outside the area stays as drawn
  int r = 0, c = 0;
  platform::VioGetCurPos(r, c);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(c, 2);

  // Back over an unchanged screen it changes nothing.
  platform::video_reset(25);
  paint(0, 0, 24, 79, U'.', 0x07);
  platform::VioWrtCharStrAtt("abc\xE4\xB8\xAD", 8, 20, 0x5A);
  platform::VioWrtCharStrAtt("def", 9, 20, 0x3B);
  VXRestoreScreenArea(area.get());
  EXPECT_EQ(platform::screen_dump_text(), before);
  EXPECT_EQ(platform::screen_dump_attributes(), attrs);

  // The first row lies below the last, so there is no area and the result is an empty pointer.
  EXPECT_FALSE(VXSaveScreenArea(9, 0, 8, 5));
  VXRestoreScreenArea(nullptr);
}

TEST_F(Screen, AreaCuttingAWideCharacterLeavesNoHalf) {
  platform::VioWrtCharStr("\xE4\xB8\xAD", 4, 9);  // cells 9 and 10
  // The area starts on the second half of the wide character, so its first cell holds a tail
  // without its character. Restoring writes a blank there: "x" in column 9 lies outside and stays,
  // while "y" and "z" give way to blanks.
  std::unique_ptr<AreaBlock> area = VXSaveScreenArea(4, 10, 4, 12);
  ASSERT_TRUE(area);
  platform::VioWrtCharStr("xyz", 4, 9);
  VXRestoreScreenArea(area.get());
  EXPECT_EQ(text_at(4, 9, 12), "x   ");
}

}  // namespace
