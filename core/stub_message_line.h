#pragma once
// Stand-in for the parts of the message boxes that the prompts use and the
// message-box interface does not declare yet: where the message line
// starts, its two fixed colours, the place of the Y of a Y/N question, and
// the common frame of the small boxes.
#include <atomic>
#include <cstdint>

struct AreaBlock;

// Start of the message line of the current layout; a row of 2 or less
// means the layout has none.
extern std::atomic<int16_t> message_row;
extern std::atomic<int16_t> message_column;
// The fixed colours of the message line: white on blue.
inline constexpr int16_t message_fore = 15;
inline constexpr int16_t message_back = 1;

// Row and column of the Y of the " ? Y/N " of the question being asked.
struct YesNoPosition {
  std::atomic<int16_t> row{0};
  std::atomic<int16_t> column{0};
};
extern YesNoPosition yes_no_position;

// Frames a small box. Unless plain, the rectangle is saved into *saved_area
// first (the caller puts it back with VXRestoreScreenArea and deletes it).
void MessageSetup(AreaBlock** saved_area, int top, int left, int bottom, int right, int plain, int clear_inside,
                  int show_pointer);
