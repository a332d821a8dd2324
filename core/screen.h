#pragma once
// The screen primitives every drawing routine uses: the current colour,
// texts at a position, clears and scrolls, box frames, the frame around the
// whole screen, and saving and restoring the screen or a rectangle of it.
//
// Character arguments of the frames and fills are code-page 437 numbers;
// they are drawn as their glyphs. Widths count display columns.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/video.h"

// The attribute of every clear and scroll: foreground low nibble,
// background high nibble.
extern std::atomic<uint8_t> current_attribute;
// The attribute found at the top-left cell at start.
extern std::atomic<uint8_t> start_attribute;
// Columns of the screen (80) and the number of trailer lines in use; both
// are set at start.
extern std::atomic<int16_t> trailer_line_count;

// A text at a position in two colours, written with back << 4 | fore.
struct TextAtPosition {
  int16_t row = 0;
  int16_t column = 0;
  int16_t fore = 0;
  int16_t back = 0;
  std::string text;
};

// The whole screen: its cells in row order and the cursor at the save.
struct ScreenBlock {
  int32_t byte_count = 0;  // rows x columns x 2
  int16_t cursor_row = 0;
  int16_t cursor_column = 0;
  std::vector<platform::VioCell> cells;
};

// A rectangle of the screen: its corners, then each row's cells.
struct AreaBlock {
  int16_t first_row = 0;
  int16_t first_column = 0;
  int16_t last_row = 0;
  int16_t last_column = 0;
  std::vector<platform::VioCell> cells;
};

void set_screen_color(int fore, int back);
void clear_screen(int flag);
void clear_area_screen(int first_row, int first_column, int last_row, int last_column);
// direction: 328 up, 331 left, 333 right, 336 down; others do nothing.
void scroll_screen(int top, int left, int bottom, int right, int lines, int direction);
void put_screen(int at_cursor, int row, int column, const std::string& text, int fore, int back);
void display_string(const TextAtPosition& record);
// Each fills its own record (one per thread) and returns it; the next call
// of the same filler on that thread overwrites it.
TextAtPosition& make_string(int row, int column, const std::string& text, int fore, int back);
TextAtPosition& put_make_string(int row, int column, const std::string& text, int fore, int back);
TextAtPosition& screen_string(int row, int column, std::string& buffer, const std::string& text, int fore,
                              int back, int width);
void pad_buffer(std::string& buffer, int length, int character);
void trim_blanks(std::string& buffer, int count);
int in_set(int character, const std::string& set, int fold);
void vx_memset(std::string& buffer, int character, int length);

void window_border(int top, int left, int bottom, int right, int fore, int back, int top_character,
                   int bottom_character, int left_character, int right_character, int top_left,
                   int top_right, int bottom_left, int bottom_right, int clear_flag);
void vx_build_border_proc();

// The rows of the framed screen that hold a message line (bit r for row r):
// the clock is not drawn over them. Clearing the screen forgets them.
extern std::atomic<uint64_t> framed_message_rows;
// Where a message line goes while the screen carries the frame: columns 0
// and 79 stay free (column at least 1, the text cut before column 79), and
// the row is kept from the clock. Without the frame nothing changes.
void framed_message_line(int row, int& column, std::string& text);

void reset_screen_color_default(int flag);
void reset_screen_color(int clear_flag, int window_type);

// None when the block cannot be had.
std::unique_ptr<ScreenBlock> save_screen();
void restore_screen(const ScreenBlock* block);
void save();
void restore();
// Whether the single save slot holds a screen.
bool save_slot_held();
// Hides the cursor (its type keeps its shape).
void hide_cursor();
std::unique_ptr<AreaBlock> VXSaveScreenArea(int first_row, int first_column, int last_row, int last_column);
void VXRestoreScreenArea(const AreaBlock* block);
