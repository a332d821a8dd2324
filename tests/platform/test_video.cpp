/*
 * Drives the text screen through the Vio calls and reads it back as cells or as dumped UTF-8 rows.
 * The screen is shared by the whole process, so the fixture resets it to 25 rows before and after
 * each test. A wide character fills a head cell and a WIDE_TAIL cell, and many of the cases check
 * that no write or scroll leaves one half alone. The pop-up tests add threads, since a pop-up
 * belongs to the thread that opened it. The last test covers the beep log and runs on a virtual
 * clock.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/terminal.h"
#include "platform/text_width.h"
#include "platform/video.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Video : public ::testing::Test {
 protected:
  void SetUp() override { video_reset(25); }
  void TearDown() override { video_reset(25); }

  // Row r of the screen as UTF-8 text (80 columns).
  static std::string row_text(int r) {
    // Rows are cut from a dump of the whole screen, so positions in the result are bytes; they
    // equal columns only as far as the row is ASCII.
    std::string all = screen_dump_text();
    std::istringstream in(all);
    std::string line;
    for (int i = 0; i <= r; ++i) std::getline(in, line);
    return line;
  }
  static VioCell cell(int r, int c) {
    std::vector<VioCell> out;
    VioReadCellStr(out, 1, r, c);
    // Throws when the position gave no cell, which fails the test instead of reading past the end.
    return out.at(0);
  }
  static std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }
};

TEST_F(Video, WritesWrapOntoTheNextRowAndStopAtTheScreenEnd) {
  // Columns 78 and 79 take AB, and CDE goes on at column 0 of row 1.
  EXPECT_EQ(VioWrtCharStrAtt("ABCDE", 0, 78, 0x1E), 0);
  EXPECT_EQ(row_text(0).substr(78), "AB");
  EXPECT_EQ(row_text(1).substr(0, 4), "CDE ");
  EXPECT_EQ(cell(1, 2).attr, 0x1E);
  // The cell after the text still has the attribute the reset gave it.
  EXPECT_EQ(cell(1, 3).attr, 0x07);

  EXPECT_EQ(VioWrtCharStr("XYZ", 24, 78), 0);
  EXPECT_EQ(row_text(24).substr(78), "XY");
  EXPECT_EQ(row_text(0).substr(0, 1), " ");  // nothing wrapped round to the top

  const VioCell c{U'#', 0x4F};
  // Only 80 of the 200 cells fit from the start of the last row; the rest are dropped and the call
  // still succeeds.
  EXPECT_EQ(VioWrtNCell(c, 200, 24, 0), 0);
  EXPECT_EQ(row_text(24), std::string(80, '#'));
  // Three attributes from the last column cover cell (0,79) and then (1,0) and (1,1).
  EXPECT_EQ(VioWrtNAttr(0x70, 3, 0, 79), 0);
  EXPECT_EQ(cell(0, 79).attr, 0x70);
  EXPECT_EQ(cell(1, 1).attr, 0x70);
  EXPECT_EQ(cell(1, 1).ch, U'D');  // characters kept

  std::vector<VioCell> out;
  EXPECT_EQ(VioReadCellStr(out, 500, 24, 70), 0);
  // From column 70 of the last row only ten cells remain, so the result is shorter than asked.
  EXPECT_EQ(out.size(), 10u);
}

TEST_F(Video, PositionsOutsideTheScreenAreRefused) {
  EXPECT_EQ(VioWrtCharStr("a", 25, 0), VIO_ROW);
  EXPECT_EQ(VioWrtCharStr("a", 0, 80), VIO_COL);
  EXPECT_EQ(VioWrtCharStr("a", -1, 0), VIO_ROW);
  EXPECT_EQ(VioSetCurPos(0, 80), VIO_COL);
  // The refused writes have left nothing behind in the top row.
  EXPECT_EQ(row_text(0), blanks(80));
}

TEST_F(Video, CharactersOnlyKeepTheAttributesOnScreen) {
  VioWrtNCell(VioCell{U'.', 0x2A}, 10, 3, 0);
  VioWrtCharStr("hi", 3, 4);
  EXPECT_EQ(row_text(3).substr(0, 10), "....hi....");
  EXPECT_EQ(cell(3, 4).attr, 0x2A);
  EXPECT_EQ(cell(3, 5).attr, 0x2A);
}

TEST_F(Video, WideCharacterTakesTwoCells) {
  VioWrtCharStrAtt("a\xE4\xB8\xAD" "b", 2, 0, 0x1F);  // a中b
  EXPECT_EQ(cell(2, 1).ch, U'\u4E2D');
  EXPECT_EQ(cell(2, 2).ch, WIDE_TAIL);
  EXPECT_EQ(cell(2, 3).ch, U'b');
  // One column for each letter and two for the wide character make four, which leaves 76 blanks.
  EXPECT_EQ(row_text(2), "a\xE4\xB8\xAD" "b" + blanks(76));
  EXPECT_EQ(display_width(row_text(2)), 80);

  // Writing over one half leaves no half character behind.
  VioWrtCharStr("x", 2, 2);
  // The x lands on the tail in column 2, so the head in column 1 turns blank while b stays in
  // place.
  EXPECT_EQ(row_text(2).substr(0, 4), "a xb");
  VioWrtCharStr("\xE4\xB8\xAD", 2, 5);
  VioWrtCharStr("y", 2, 5);
  // Here the head is overwritten, and the tail in column 6 turns blank.
  EXPECT_EQ(row_text(2).substr(0, 7), "a xb y ");

  // No room at the row end: the last cell stays blank, the character goes on below.
  VioWrtCharStrAtt("\xE4\xB8\xAD" "z", 5, 79, 0x1F);
  EXPECT_EQ(cell(5, 79).ch, U' ');
  EXPECT_EQ(cell(6, 0).ch, U'\u4E2D');
  EXPECT_EQ(cell(6, 2).ch, U'z');
}

TEST_F(Video, ACombiningAccentJoinsTheCharacterBeforeIt) {
  // café with the accent as a character of its own, then a wide character
  // with an accent: the accents take no cell and show on their letters.
  VioWrtCharStrAtt("cafe\xCC\x81!\xE4\xB8\xAD\xCC\x81x", 3, 0, 0x1E);
  EXPECT_EQ(cell(3, 3).ch, join_zero_width(U'e', U'\u0301'));
  EXPECT_EQ(cell_parts(cell(3, 3).ch), U"e\u0301");
  EXPECT_EQ(cell(3, 4).ch, U'!');
  EXPECT_EQ(cell_parts(cell(3, 5).ch), U"\u4E2D\u0301");
  EXPECT_EQ(cell(3, 6).ch, WIDE_TAIL);
  EXPECT_EQ(cell(3, 7).ch, U'x');
  // The text takes eight columns, two of them for the wide character and none for the accents.
  EXPECT_EQ(row_text(3), "cafe\xCC\x81!\xE4\xB8\xAD\xCC\x81x" + blanks(72));
  EXPECT_EQ(display_width(row_text(3)), 80);
  // One letter with its accent is one cell in a cell string too, and an
  // accent with nothing before it in the write is left out.
  std::vector<VioCell> cells = cells_from_text("e\xCC\x81\xCC\x88z", 0x07);
  // Both accents join the e, so the five characters of the text do not become five cells but two.
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cell_parts(cells[0].ch), U"e\u0301\u0308");
  VioWrtCellStr(cells, 4, 0);
  EXPECT_EQ(row_text(4).substr(0, 6), "e\xCC\x81\xCC\x88z");
  VioWrtCharStr("\xCC\x81q", 5, 0);
  EXPECT_EQ(cell(5, 0).ch, U'q');
  // Writing over the letter takes its accent away with it.
  VioWrtCharStr("o", 3, 3);
  // An accent left behind would add two bytes before the exclamation mark.
  EXPECT_EQ(row_text(3).substr(0, 5), "cafo!");
}

TEST_F(Video, InvalidBytesShowAsCodePage437) {
  VioWrtCharStr("A\xB3" "B\xC4\xC4", 0, 0);
  EXPECT_EQ(row_text(0).substr(0, 11), "A\xE2\x94\x82" "B\xE2\x94\x80\xE2\x94\x80");
  EXPECT_EQ(cell(0, 1).ch, U'\u2502');
  EXPECT_EQ(cell(0, 5).ch, U' ');
}

TEST_F(Video, CellStringsRoundTripWithWideCharacters) {
  VioWrtCharStrAtt("\xE4\xB8\xAD\xE6\x96\x87ok", 7, 10, 0x3E);
  std::vector<VioCell> saved;
  VioReadCellStr(saved, 80, 7, 0);
  // The row is wiped first, so the final comparison cannot pass on what was there before.
  VioWrtNCell(VioCell{}, 80, 7, 0);
  VioWrtCellStr(saved, 7, 0);
  std::vector<VioCell> again;
  VioReadCellStr(again, 80, 7, 0);
  EXPECT_EQ(again, saved);

  // A cell string made from text, and one whose wide head lost its tail.
  VioWrtCellStr(cells_from_text("\xE4\xB8\xAD!", 0x21), 8, 0);
  EXPECT_EQ(row_text(8).substr(0, 4), "\xE4\xB8\xAD!");
  // The wide character fills columns 0 and 1, so column 2 is the exclamation mark with the
  // attribute given.
  EXPECT_EQ(cell(8, 2).attr, 0x21);
  const VioCell lone_tail[] = {{WIDE_TAIL, 0x07}, {U'q', 0x07}};
  VioWrtCellStr(lone_tail, 9, 0);
  // A tail without a head before it is drawn as a blank and still takes its column.
  EXPECT_EQ(row_text(9).substr(0, 2), " q");
}

// Adds a small pattern to the reset screen so that the result of a scroll can be compared as one
// string.
class Scroll : public Video {
 protected:
  void SetUp() override {
    Video::SetUp();
    // Rows 1..4 hold "abcde", "fghij", "klmno", "pqrst" at columns 10..14.
    const char* rows[] = {"abcde", "fghij", "klmno", "pqrst"};
    for (int i = 0; i < 4; ++i) VioWrtCharStr(rows[i], 1 + i, 10);
  }
  // Joins columns 10 to 14 of the four rows, with a slash after each.
  static std::string rect() {
    std::string s;
    for (int r = 1; r <= 4; ++r) s += row_text(r).substr(10, 5) + "/";
    return s;
  }
};

TEST_F(Scroll, FourDirectionsFillWithTheFillCell) {
  const VioCell fill{U'*', 0x1F};
  // Scrolling down by 2 puts two fill rows on top and pushes klmno and pqrst out. A count of -1,
  // or one larger than the rectangle such as 9, fills all of it, and 0 moves nothing.
  struct Case {
    int (*fn)(int, int, int, int, int, VioCell);
    int lines;
    const char* after;
  } cases[] = {
      {VioScrollUp, 1, "fghij/klmno/pqrst/*****/"},
      {VioScrollDn, 2, "*****/*****/abcde/fghij/"},
      {VioScrollLf, 2, "cde**/hij**/mno**/rst**/"},
      {VioScrollRt, 1, "*abcd/*fghi/*klmn/*pqrs/"},
      {VioScrollUp, -1, "*****/*****/*****/*****/"},
      {VioScrollRt, 9, "*****/*****/*****/*****/"},
      {VioScrollUp, 0, "abcde/fghij/klmno/pqrst/"},
  };
  for (const auto& c : cases) {
    // Each case changes the screen, so the pattern has to be drawn afresh.
    SetUp();
    EXPECT_EQ(c.fn(1, 10, 4, 14, c.lines, fill), 0);
    EXPECT_EQ(rect(), c.after) << c.lines;
    // Columns 9 and 15 lie just outside the rectangle and must stay blank.
    EXPECT_EQ(row_text(1).substr(9, 1), " ");
    EXPECT_EQ(row_text(1).substr(15, 1), " ");
  }
  EXPECT_EQ(VioScrollUp(25, 0, 30, 79, 1, fill), VIO_ROW);
  // The bottom row lies above the top row, which is an invalid rectangle and not a position error.
  EXPECT_EQ(VioScrollUp(3, 0, 2, 79, 1, fill), VIO_INVALID_PARMS);
  // A rectangle past the screen end is cut to the screen.
  EXPECT_EQ(VioScrollUp(0, 0, 99, 199, -1, fill), 0);
  EXPECT_EQ(row_text(24), std::string(80, '*'));
}

TEST_F(Video, ScrollCuttingAWideCharacterLeavesNoHalf) {
  VioWrtCharStr("\xE4\xB8\xAD", 1, 9);  // cells 9 and 10
  VioWrtCharStr("\xE4\xB8\xAD", 2, 14);  // cells 14 and 15
  // The rectangle spans columns 10 to 14, so it cuts both characters. The first loses its tail.
  // The head of the second moves up to (1,14) while its tail stays at (2,15). All these leftovers
  // must become blanks.
  VioScrollUp(1, 10, 2, 14, 1, VioCell{});
  EXPECT_EQ(cell(1, 9).ch, U' ');
  EXPECT_EQ(cell(1, 10).ch, U' ');
  EXPECT_EQ(cell(1, 14).ch, U' ');
  EXPECT_EQ(cell(2, 15).ch, U' ');
}

TEST_F(Video, CursorModeAndState) {
  EXPECT_EQ(VioSetCurPos(12, 40), 0);
  int r = 0, c = 0;
  VioGetCurPos(r, c);
  EXPECT_EQ(r, 12);
  EXPECT_EQ(c, 40);
  // An attribute of -1 hides the cursor; it has to come back unchanged, together with the shape.
  VioCursorInfo hidden{14, 15, 0, -1};
  VioSetCurType(hidden);
  VioCursorInfo got;
  VioGetCurType(got);
  EXPECT_EQ(got.attr, -1);
  EXPECT_EQ(got.start, 14);

  VioModeInfo mi;
  EXPECT_EQ(VioGetMode(mi), 0);
  EXPECT_EQ(mi.columns, 80);
  EXPECT_EQ(mi.rows, 25);
  EXPECT_EQ(mi.vres, 400);
  // Each entry holds the rows asked for and the horizontal and vertical resolution expected. The
  // last one returns to 25 rows for the checks that follow.
  const int modes[][3] = {{43, 640, 350}, {50, 640, 400}, {60, 720, 480}, {25, 720, 400}};
  for (const auto& m : modes) {
    VioModeInfo want;
    want.rows = m[0];
    EXPECT_EQ(VioSetMode(want), 0) << m[0];
    EXPECT_EQ(VioGetMode(mi), 0);
    EXPECT_EQ(mi.rows, m[0]);
    EXPECT_EQ(mi.hres, m[1]);
    EXPECT_EQ(mi.vres, m[2]);
    EXPECT_EQ(video_rows(), m[0]);
  }
  VioWrtCharStr("keep", 0, 0);
  VioModeInfo bad;
  bad.rows = 30;
  EXPECT_NE(VioSetMode(bad), 0);
  // The row count is valid again, so the refusal can only come from the 132 columns.
  bad.rows = 25;
  bad.columns = 132;
  EXPECT_NE(VioSetMode(bad), 0);
  EXPECT_EQ(row_text(0).substr(0, 4), "keep");  // a refused mode changes nothing

  VioIntensity st;
  EXPECT_EQ(VioGetState(st), 0);
  EXPECT_EQ(st.state, 0);
  st.state = 1;
  EXPECT_EQ(VioSetState(st), 0);
  VioIntensity back;
  VioGetState(back);
  EXPECT_EQ(back.state, 1);
  VioIntensity other;
  // Only the type differs from the request accepted above.
  other.type = 1;
  EXPECT_NE(VioGetState(other), 0);
}

TEST_F(Video, PopUpIsTheCallingThreadsOwnScreen) {
  VioWrtCharStr("main screen", 0, 0);
  ASSERT_EQ(VioPopUp(VP_WAIT), 0);
  EXPECT_EQ(row_text(0), blanks(80));
  VioWrtCharStr("popup", 10, 5);

  std::atomic<int> other_rc{-1};
  std::thread t([&] {
    // Drawing by a thread that does not own the pop-up goes to the screen beneath, so it shows
    // only after the pop-up ends.
    VioWrtCharStr("drawn meanwhile", 1, 0);  // goes to the normal screen
    other_rc = VioPopUp(VP_NOWAIT);
    VioWrtCharStr("second", 1, 0);
  });
  t.join();
  EXPECT_EQ(other_rc.load(), VIO_EXISTING_POPUP);
  EXPECT_EQ(row_text(10).substr(5, 5), "popup");
  EXPECT_EQ(row_text(1), blanks(80));
  // Waiting here would block for good, since the caller itself holds the pop-up; the call has to
  // return at once.
  EXPECT_EQ(VioPopUp(VP_WAIT), VIO_EXISTING_POPUP);  // no second one for the owner

  // Ending a pop-up is refused to a thread that does not own it, even while one is open.
  std::thread stranger([] { EXPECT_EQ(VioEndPopUp(), VIO_NO_POPUP); });
  stranger.join();
  EXPECT_EQ(VioEndPopUp(), 0);
  EXPECT_EQ(row_text(0).substr(0, 11), "main screen");
  // The six letters of second replaced the first six characters of the earlier text, so both
  // writes of the other thread arrived.
  EXPECT_EQ(row_text(1).substr(0, 15), "secondmeanwhile");
  EXPECT_EQ(row_text(10), blanks(80));
  EXPECT_EQ(VioEndPopUp(), VIO_NO_POPUP);
}

TEST_F(Video, WaitingPopUpGetsTheScreenWhenTheFirstEnds) {
  ASSERT_EQ(VioPopUp(VP_WAIT), 0);
  std::atomic<int> rc{-1};
  std::thread t([&] {
    rc = VioPopUp(VP_WAIT | VP_TRANSPARENT);
    VioWrtCharStr("waited", 0, 0);
    VioEndPopUp();
  });
  // Gives the thread time to reach its request; the -1 then shows that it is still held up there.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(rc.load(), -1);
  EXPECT_EQ(VioEndPopUp(), 0);
  t.join();
  EXPECT_EQ(rc.load(), 0);
  EXPECT_EQ(row_text(0), blanks(80));  // its drawing went with its pop-up
}

TEST_F(Video, DumpsAppendScreenAndSeparator) {
  // The process id keeps test runs at the same time apart, and a leftover file is removed because
  // dumps are appended.
  const fs::path file = fs::temp_directory_path() / ("foldrix-dump-" + std::to_string(::getpid()));
  fs::remove(file);
  ::setenv("FOLDRIX_SCREEN_DUMP", file.c_str(), 1);
  VioWrtCharStrAtt("first", 0, 0, 0x1F);
  screen_dump_append();
  VioWrtCharStr("\xE4\xB8\xAD", 24, 78);
  screen_dump_append();
  ::unsetenv("FOLDRIX_SCREEN_DUMP");

  std::string expected_first = "first" + blanks(75) + "\n";
  for (int i = 1; i < 25; ++i) expected_first += blanks(80) + "\n";
  std::string expected_second = expected_first;
  // The last two blanks before the final newline are columns 78 and 79; the wide character
  // replaces both with three bytes.
  expected_second.replace(expected_second.size() - 3, 2, "\xE4\xB8\xAD");
  EXPECT_EQ(slurp(file), expected_first + "----\n" + expected_second + "----\n");
  fs::remove(file);

  std::string attrs = screen_dump_attributes();
  // Each cell is written as two hex digits: five cells of the text, then the first untouched one.
  EXPECT_EQ(attrs.substr(0, 12), "1F1F1F1F1F07");
  // A row has 80 cells of two digits and a newline, 161 bytes.
  EXPECT_EQ(attrs.size(), 25u * 161u);
}

TEST(Beep, LogsEveryBeepAndLastsItsTime) {
  const fs::path file = fs::temp_directory_path() / ("foldrix-beep-" + std::to_string(::getpid()));
  fs::remove(file);
  VirtualClock vc;
  set_clock(&vc);
  ::setenv("FOLDRIX_BEEP_LOG", file.c_str(), 1);
  EXPECT_EQ(DosBeep(1000, 100), 0);
  EXPECT_EQ(DosBeep(1000, 100), 0);
  // The call reports failure for frequency 0, yet the rest is still logged and waited out.
  EXPECT_NE(DosBeep(0, 100), 0);  // a rest: silent, but it lasts
  ::unsetenv("FOLDRIX_BEEP_LOG");
  DosBeep(440, 50);  // no log asked for
  set_clock(nullptr);
  EXPECT_EQ(slurp(file), "BEEP 1000 100\nBEEP 1000 100\nBEEP 0 100\n");
  // The three logged calls last 100 ms each and the unlogged one 50, so the clock has moved by
  // 350.
  EXPECT_EQ(vc.slept_ms(), 350);
  fs::remove(file);
}

}  // namespace
