#pragma once
// The navigation and window commands: cursor moves in the tree, the lists
// and the view box, leaving and switching windows, the small tools, and
// the two jump steps the window loop runs at every turn. The handlers
// themselves are declared in language/command_handlers.h.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "state/list_state.h"  // jump_path and jump_name: the directory a jump goes to, and its name

// Set while the zip command runs.
extern std::atomic<int16_t> output_file_writing;

// Runs program on one file and waits: the program found along PATH with
// the file as its only argument (the editor of the environment when it is
// not found), with the screen, clock, mouse and keyboard handed over and
// taken back. Answers the program's status (-1 when it could not start).
int edit(const std::string& file, const std::string& program);
// The argument vector edit runs.
std::vector<std::string> edit_command(const std::string& file, const std::string& program);

// After a copy, move or special copy of several files from the tree, asks
// whether to jump to the destination; LOOP_CLOSE from a list window or popup
// on Yes, else LOOP_CONTINUE.
int vx_jump_ask_proc(int command, StatementRef statement, int item, int window_type);
// Performs a requested jump: to a saved tree position, or to jump_path.
int vx_jump(int command, StatementRef statement, int item, int window_type);

// The about box's text.
std::string about_box_text();
// The shell of the command session: $SHELL, else /bin/sh.
std::string command_session_shell();
