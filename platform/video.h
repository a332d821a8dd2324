#pragma once
// The video services: one logical screen of rows x 80 cells, each a Unicode
// code point and an attribute byte (foreground in the low nibble, background
// in the high nibble). Every call reads or writes that buffer under one lock;
// the terminal back end shows it, the headless one only keeps it.
//
// Rows and columns count from 0. Writes go on at the start of the next row
// when they reach the end of one and stop at the end of the screen. Text is
// shown as platform/text_width.h decodes it; a wide character fills two
// cells, the second holding WIDE_TAIL.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int SCREEN_COLUMNS = 80;
// The second cell of a wide character.
inline constexpr char32_t WIDE_TAIL = 0x110000;

struct VioCell {
  char32_t ch = U' ';
  uint8_t attr = 0x07;
  bool operator==(const VioCell&) const = default;
};

struct VioCursorInfo {
  int start = 0;   // first scan line of the cursor within the cell
  int end = 0;     // last scan line
  int width = 0;   // 0: one column
  int attr = 0;    // -1 hides the cursor
};

struct VioModeInfo {
  int length = 34;
  int type = 1;     // text mode, colour
  int colors = 4;   // colour bits: 16 colours
  int columns = SCREEN_COLUMNS;
  int rows = 25;
  int hres = 720;
  int vres = 400;
};

// The blink/intensity state word (request type 2): 0 the high background
// bit blinks, 1 it gives bright backgrounds.
struct VioIntensity {
  int length = 6;
  int type = 2;
  int state = 0;
};

// Answers of the video calls: 0 done, else one of these.
inline constexpr int VIO_INVALID_PARMS = 87;
inline constexpr int VIO_MODE = 355;
inline constexpr int VIO_ROW = 358;
inline constexpr int VIO_COL = 359;
inline constexpr int VIO_EXISTING_POPUP = 405;
inline constexpr int VIO_NO_POPUP = 406;

// Cells from (row, col) on.
int VioWrtCellStr(std::span<const VioCell> cells, int row, int col);
// Characters only; the attributes on screen stay.
int VioWrtCharStr(std::string_view text, int row, int col);
// Characters, all in one attribute.
int VioWrtCharStrAtt(std::string_view text, int row, int col, uint8_t attr);
// One cell (its character and attribute) times times.
int VioWrtNCell(VioCell cell, int times, int row, int col);
// One attribute over times cells, keeping their characters.
int VioWrtNAttr(uint8_t attr, int times, int row, int col);
// Up to count cells from (row, col) on into out (fewer at the screen end).
int VioReadCellStr(std::vector<VioCell>& out, int count, int row, int col);

// Scroll the rectangle by lines (-1 or more than its size: clear it),
// filling the freed cells with fill.
int VioScrollUp(int top, int left, int bottom, int right, int lines, VioCell fill);
int VioScrollDn(int top, int left, int bottom, int right, int lines, VioCell fill);
int VioScrollLf(int top, int left, int bottom, int right, int lines, VioCell fill);
int VioScrollRt(int top, int left, int bottom, int right, int lines, VioCell fill);

int VioGetCurPos(int& row, int& col);
int VioSetCurPos(int row, int col);
int VioGetCurType(VioCursorInfo& info);
int VioSetCurType(const VioCursorInfo& info);

// 80 columns and the screen's rows. Setting a mode accepts 80 columns and
// 25, 43, 50 or 60 rows that the terminal can show; it clears the screen.
int VioGetMode(VioModeInfo& info);
int VioSetMode(const VioModeInfo& info);

int VioGetState(VioIntensity& state);
int VioSetState(const VioIntensity& state);

// A full screen of its own for the calling thread until VioEndPopUp: that
// thread's calls draw on it and it is what is shown; the other threads keep
// drawing on the normal screen, which comes back when the pop-up ends.
inline constexpr int VP_NOWAIT = 0;
inline constexpr int VP_WAIT = 1;        // wait while another thread has one
inline constexpr int VP_TRANSPARENT = 2; // start from a copy of the screen
int VioPopUp(int flags);
int VioEndPopUp();

// Rows of the screen now.
int video_rows();
// A blank screen of rows (25, 43, 50, 60 or the terminal's), cursor at
// (0, 0) shown as an underline, blinking backgrounds, no pop-up.
void video_reset(int rows);
// The screen now shown, as UTF-8 text (one line per row, right blanks kept)
// and as attributes (one line per row, two hex digits per cell).
std::string screen_dump_attributes();

}  // namespace platform

namespace platform {
// The cells a text fills (wide characters as two, zero-width ones none), for
// callers that build cell strings.
std::vector<VioCell> cells_from_text(std::string_view text, uint8_t attr);
}  // namespace platform
