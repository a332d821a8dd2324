#pragma once
// Grep and replace over the items of a file function.
#include <string>

// The grep request of the engine's prompts: 1 ready, 27 cancelled.
int vx_request_grep_proc(int function_number);
// Opens the output and draws the box: 0 or 27.
int grep_init_proc();
// One item (state 1), or the closing call (state 2): 0, 27, 244, or a
// failure.
int tdo_grep(int item, const std::string& confirm_verb, int unused1, int unused2, int state, int function_number,
             int window_type);
