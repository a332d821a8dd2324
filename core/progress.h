#pragma once
// The progress of a file function: the thermometer beside the list or the
// tree with its progress box, the confirmation asked before each item and
// the one-line progress text.
#include <cstdint>
#include <string>

#include "state/tree_totals.h"

// The destination of the running file function (shown in the progress box)
// and the directory where a subtree run started.
extern std::string destination_text;
extern std::string subtree_start_path;

// Where the thermometer stands (one at a time).
struct ThermometerState {
  int column = 8;
  int top = 0;
  int bottom = 0;
  bool frame_saved = false;
  bool box_saved = false;
  int32_t dir_done = 0;
  int32_t dir_count = 0;
  double dir_bytes_done = 0;
  double dir_byte_total = 0;
};
extern ThermometerState thermometer;

// state -1 opens the thermometer, -3 closes it, any other value records one
// finished item of item_size bytes. Answers 0.
int thermom_popup(int function_number, int state, double item_size, int window_type, int secure, int screen_flag);
// Redraws the TOTAL bar and its percentage from the run totals.
void thermom_draw_bar();
// The bar height H of the thermometer for the screen rows in use.
int thermom_bar_height();
// The cells of a bar of height h for a ratio q (0 for a zero total).
int thermom_cells(int h, double q);

// Asks whether item (named item_name, going to destination) is to be done by
// file function function_number when ask is non-zero, and with show_flag
// writes the progress line for it. Answers 0 go on, 1 skip the item, 27 stop.
int confirm_proc(int function_number, int item, int show_flag, int ask, const std::string& item_name,
                 const std::string& destination);
// The question of confirm_proc: 0 go on, 1 skip, 27 stop.
int verify_proc(int function_number, const std::string& item_name, const std::string& destination);
// Writes the progress line of one item.
void disp_confirm_proc(int function_number, int item, const std::string& item_name, const std::string& destination);
// The function's verb for the progress texts ("COPY", "DELET", "MOV").
void set_confirm_msg(int function_number, std::string& buffer);
// Forgets the progress box (no box on screen).
void forget_progress_box();
// Whether a progress box is on screen, and its first-number position.
bool progress_box_shown();

// What the thermometer reaches of the layers above, set by the frame at
// start-up: the tree cursor's highlight (tree_current; until set nothing),
// an item's directory (setup_path; until set empty), the item's name at the
// progress box's status place (display_filename; until set nothing), the
// host disk's display text (until set empty) and the tree header redraw of
// a question (until set nothing).
extern void (*tree_current_hook)(int on);
extern int (*setup_path_hook)(int item, std::string& buffer);
extern void (*display_filename_hook)(int item);
extern std::string (*host_disk_display_name_hook)();
extern void (*tree_header_redraw_hook)();
