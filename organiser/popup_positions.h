#pragma once
// What the screen-mode switch needs of the list popups.
#include <atomic>
#include <cstdint>

// The row count chosen in the line-mode popup (read by the mode_xx command).
extern std::atomic<int16_t> wanted_rows;
// Puts the list popups that remember their place back to their start.
void reset_remembered_popup_positions();
