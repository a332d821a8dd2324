#pragma once
// The window loop and the operations of its turns. The layers below the
// frame reach vx_edit, vx_mouse_set and set_win_element_proc through the
// hooks of core/window.h.
#include <string>

#include "core/interpreter.h"
#include "core/window.h"

void window_selection(WindowRecord* w, int window_type, int loop_flag, int& result);
// The window loop; answers its last result.
int vx_edit(int window_type, WindowRecord* w, int loop_flag, StatementRef statement);
int vx_special_processing(int command, int window_type, int item, StatementRef statement);
// The element's index, or -1.
int set_win_element_proc(const std::string& name, int field, int fallback_item, int fallback_flag, int window_type,
                         int new_search);
void vx_mouse_set(int window_type);

// The key-program runner of the window loop: do_it, unless a test puts its
// own in (nullptr puts do_it back).
using KeyProgramRunner = int (*)(int offset, int window_type, int run_flag);
void set_key_program_runner(KeyProgramRunner runner);
