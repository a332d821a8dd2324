#pragma once
// The viewer and the view box.
#include <cstdint>
#include <string>

// The page of the viewer line buffer.
struct ViewerLineBuffer {
  int16_t end_line = 0;     // 0 until the end of the file was met, then its last line
  int16_t first_shown = 0;  // first line of the page
  int16_t end_shown = 0;    // one past the last line of the page
  int16_t last_read = 0;
};
extern ViewerLineBuffer viewer_line_buffer;

// Draws the view box for item n, moved by key.
void display_view_contents(int n, int key, int new_file, int keep, int window_type);
void free_showlines();
void free_view_box_area();
// Shows one file in the internal viewer.
int foldrix_viewer(const std::string& name);
