#pragma once
// The viewer and the view box: one line buffer that reads a file's lines
// only as far as they are needed and keeps them for paging back, the view
// box at the bottom of a list window over the tree (or of a TODO popup),
// and the full-screen viewer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"

// Slots of the line table; a page never reaches past viewer_line_limit, so
// at most the first 1163 lines of a file are shown.
inline constexpr int viewer_line_slots = 1164;
inline constexpr int viewer_line_limit = 1163;
// A line feed not met within this many bytes ends the line there.
inline constexpr size_t viewer_longest_line = 64 * 1024;
// Line widths of the two views.
inline constexpr int view_box_line_width = 75;
inline constexpr int viewer_line_width = 400;
// The furthest the viewer shifts its text to the left.
inline constexpr int viewer_max_shift = viewer_line_width - 80;

// A file opened for the views, read in blocks through the file services.
class ViewerStream {
 public:
  ViewerStream() = default;
  ~ViewerStream();
  ViewerStream(const ViewerStream&) = delete;
  ViewerStream& operator=(const ViewerStream&) = delete;
  // 0, or the result code of the open; only a regular file opens.
  int open(const std::string& name);
  void close();
  bool is_open() const { return handle_ >= 0; }
  // The next line without its line end (LF or CR LF), at most
  // viewer_longest_line bytes; false at the end of the file (a read error
  // ends it too).
  bool read_line(std::string& line);

 private:
  platform::HFile handle_ = -1;
  std::vector<char> block_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool at_end_ = false;
};

// The viewer line buffer (A first shown, B end shown: the page is A .. B - 1).
struct ViewerLineBuffer {
  std::unique_ptr<ViewerStream> file;  // none while no file is open
  std::vector<std::string> lines;      // slot i holds line i; empty: not read or past the end
  bool end_met = false;                // the end of the file was met ...
  int16_t end_line = 0;                // ... and this is the index of its last line (-1: no lines)
  int16_t first_shown = 0;
  int16_t end_shown = 0;
  int16_t lines_read = 0;  // lines 0 .. lines_read - 1 are in the table
};
extern ViewerLineBuffer viewer_line_buffer;

// The next line of stream at width w: shorter lines padded with blanks to w
// columns, longer ones (w columns or more) cut to w - 1. False at the end of
// the file.
bool GetLine(std::string& buffer, int w, ViewerStream& stream);
// Moves the page of n lines of width w by key (0 next page or the first page
// of a new file, 1 previous page, Home, Up, End, any other key one line
// forward), opening name when no file is open; answers the line table.
const std::vector<std::string>& VXReadFile(const std::string& name, int n, int w, int key);
// Frees every line and the table, and closes the file.
void free_showlines();
// Draws the frame of the view box, or of the viewer while it opens.
void display_view_box(int window_type);
// Draws the view box for item n, its page moved by key; new_file forgets the
// previous file first, keep draws the page as it stands.
void display_view_contents(int n, int key, int new_file, int keep, int window_type);
// Releases the view box's saved screen area.
void free_view_box_area();
// Shows one file in the internal viewer until Escape or F3.
int foldrix_viewer(const std::string& name);
