#pragma once
// Switching the screen's row count, and the mode commands.
#include <atomic>
#include <cstdint>

#include "core/interpreter.h"

// The row count chosen in the line-mode popup or its editor (read by the
// mode_xx command).
extern std::atomic<int16_t> wanted_rows;
// The popups that remember their place go back to their start when the row
// count changes (the popup engine's reset_remembered_popup_positions, set
// by the frame at start-up; until then nothing is reset).
extern void (*reset_remembered_popup_positions_hook)();

// 0 done; otherwise the row count could not be set.
int reset_mode(int rows);
// Commands 76..80 (mode_, mode_xx, mode_25, mode_43, mode_50).
int case_mode(int command, StatementRef statement, int item, int window_type);
