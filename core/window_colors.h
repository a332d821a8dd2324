#pragma once
// What the screen colours need of the current window record: its colours
// and its work area.
#include <cstdint>

struct WindowPaint {
  int16_t fore = 0;
  int16_t back = 0;
  int16_t first_data_row = 0;
  int16_t first_text_column = 0;
  int16_t text_width = 0;
  int16_t rows_shown = 0;
};

// Fills paint from the current window record; false when there is none.
bool current_window_paint(WindowPaint& paint);
