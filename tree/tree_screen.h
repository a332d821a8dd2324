#pragma once
// The tree screen: every disk of the loaded tree side by side, header rows
// above (title, drive map and legend, or the pulldown lines), the roots line
// on row 3, the tree window from row 4, and the statistics panel below.
// Grid line n is shown on row n - v_off + 4; screen column c shows grid
// column h_off + c.
#include <cstdint>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "platform/video.h"

class TreeLine;

// The first row of the tree window, and the rows below it: the statistics
// panel, or nothing.
inline constexpr int tree_window_top = 4;
int tree_stats_panel_rows();
int tree_trailer_rows();
// page_size for the current panel rows.
void tree_set_page_size();

// The screen half of one tree screen pass: places the cursor, writes the
// size fields, draws the whole screen and runs the window loop; answers the
// loop's result.
int vxtree_display_screen();

// Redraws the tree window; with_header also rows 0..2 (not while choosing a
// destination) and the roots line; with_panel the statistics panel;
// highlight paints the cursor bar. window_type is `mode` while drawing.
// The current directory when the tree screen was entered: a list window
// whose directory vanished falls back to it.
extern std::string tree_entry_path_text;
void tree_display(int highlight, int with_header, int with_panel, int window_type);
void tree_display_header();
// The legend at the right of row 0.
void display_tree_header_sizes();
// The panel's frame and labels (draw_frame), then the mouse-button labels.
void display_disk_stat_box(int draw_frame);
// After the size fields changed: panel values, roots line, the size fields
// of the visible lines and the bar.
void tree_display_stats_only();

// One grid line: top draws line 0 on row 3; sizes_only writes only the size
// fields; highlight_root paints the bar on the root when it is the cursor.
void vxtree_line(int top, int line, int width, int sizes_only, int highlight_root);
// Screen columns first..last of a visible line.
void tree_line_scroll(int line, int first, int last);

// The colouring state carried along a line.
struct TreeLineState {
  bool in_size = false;
  bool in_name = false;
};
// Colours the cell of grid column `column` of line into cells[index] and
// advances the state; with collect the screen columns where size fields
// start are recorded. 1 at the end of the line text, else 0.
int tree_display_attr(int index, int column, const TreeLine& line, int collect, TreeLineState& state,
                      std::vector<int>& size_columns, std::vector<platform::VioCell>& cells);

// Paints (on 1) or removes (on 0) the cursor bar over entry dir of disk.
void tree_current(int on, int disk, int dir, int h_off, int v_off);
// Row 3; with highlight and the cursor on a root, its bar too.
void redraw_tree_top_line(int highlight);
// Stores the level mark ('+' or 196) in the cursor entry and shows it.
void VXTreeWriteLevel(char mark);
// Writes the cursor entry's display name into its grid line, blanks its size
// field and redraws the line with the bar.
void tree_dir_update();
// Shifts the view by whole disk columns until the current disk is on screen.
void adjust_left_right(int extra, int draw, int skip);
// The screen column just after the cursor directory's name.
int tree_name_end_column();

// The panel re-laid for the current tree_box without drawing; answers 0.
int tree_box_proc();
// Command handlers: the size fields (97 foldrix_stat) and the panel (110 box).
int tree_function_stat(int command, StatementRef statement, int item, int window_type);
int tree_function_box(int command, StatementRef statement, int item, int window_type);
