#pragma once
// Stand-in for the message line's place, the small-box frame and the
// any-key prompts until the message boxes have them.
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/screen.h"

// The two message-line colours (white on blue).
inline constexpr int message_fore = 15;
inline constexpr int message_back = 1;

// Where the message line of the current layout starts.
extern std::atomic<int16_t> message_row;
extern std::atomic<int16_t> message_column;

// The common frame of the small boxes; the rectangle goes into saved_area
// first unless plain.
void MessageSetup(std::unique_ptr<AreaBlock>& saved_area, int top, int left, int bottom, int right, int plain,
                  int clear_inside, int show_pointer);
// The any-key prompt on a row, ending with END when end is set; answers the key.
int wait_key_entry_exact_line(int back, int row, int end);
