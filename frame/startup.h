#pragma once
// The program frame: start-up, the main loop over the tree screen and the
// full-screen lists, one list turn, the save offer and the close-down.
#include <string>

#include "state/program_state.h"

// The built-in trailer and pulldown lines (80 columns each).
extern const char* const builtin_trailer_lines[3];
extern const std::string builtin_pulldown_lines[5];

// The program; answers its exit code (early ends leave through end_program).
int foldrix_main(int argc, char** argv);

int vx_main_processing_proc();
int vx_display();
void reset_list_window_counts();
void tree_processing();
void vx_main_close();
void vx_main_close_mode();

// The Break question (on the main thread, from a key reader): true when
// the Break was confirmed inside the main loop. Confirmed outside it (or
// during the installation) the program ends with exit code 1.
bool break_signal_handler(int request);

// The one close-down routine every end passes: threads stopped, the screen
// state given back, the trace closed, the terminal restored. Runs once.
void close_down();
[[noreturn]] void end_program(int code);
