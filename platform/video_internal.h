#pragma once
// Between the video buffer and the terminal back end.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/video.h"

namespace platform::detail {

// The screen now shown.
struct Snapshot {
  int rows = 0;
  std::vector<VioCell> cells;
  int cur_row = 0;
  int cur_col = 0;
  VioCursorInfo cursor;
  int intensity = 0;
  uint64_t generation = 0;
};

Snapshot video_snapshot();
// Waits up to ms for the shown screen to differ from generation seen, or for
// stop; answers the generation now.
uint64_t video_wait(uint64_t seen, int ms, const std::atomic<bool>& stop);
// Wakes a waiter of video_wait.
void video_wake();
// Scan lines of one character cell for rows (the resolution of the mode).
int cell_height(int rows);

// Rows the terminal can show (0: no limit, as headless).
int terminal_row_limit();
// True when the terminal could not be set up.
bool terminal_failed();
// Rings the terminal bell, when a terminal is shown.
void terminal_bell();

}  // namespace platform::detail
