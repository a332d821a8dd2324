#pragma once
// The document formatter's options: the selection handler of the DOCUMENT
// FORMATTER OPTIONS popup (sixteen ready layouts and a full-screen dialog
// that asks for every option) and the option editor reached from the
// option popup.
#include <string>

#include "core/interpreter.h"

// Popup item 0..15: a ready layout (4 x group + variant); 16: the dialog.
inline constexpr int format_dialog_item = 16;

// The selection of popup item `item`: LOOP_CONTINUE when a destination or
// file prompt was left with Escape, LOOP_CLOSE otherwise. Without a file
// list the file asked for is formatted at once; with one, the list's FORMAT
// run goes on with format_output_name.
int process_format_proc(int item, int view);
// The dialog on the destination text: 1 accepted, 27 cancelled.
int setup_format_proc(std::string& destination);
// Its parts: the header and trailer lines (1 or 0, the answer to the store
// question; 27 cancelled), the page variables and the dual-page variables
// (1 or 27).
int get_header_trailer_format_lines();
int get_format_variables();
int get_format_dualpage_variables();
// Moves to the next dialog row, shows prompt there at column and moves to
// the row below, column 1, for the entry field.
void setup_format_enter(int column, const std::string& prompt);
// The next dialog row.
void reset_format_menuline();

// What the option popup reaches of the option editor above it, set by the
// frame at start-up (case_switch_options). Until then a picked line changes
// nothing and the popup goes on.
extern int (*case_switch_options_hook)(int command, StatementRef statement, int line, int window_type);
// The main_frame_name the option popup found when it opened (the popup
// sets it): a host disk name changed in the editor replaces it in the tree.
extern std::string option_popup_main_frame_name;
