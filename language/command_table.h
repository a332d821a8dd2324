#pragma once
// The command table's contents: every command number with its handler.

// Fills command_table (core/interpreter.h); the frame runs it at start-up.
void install_command_table();
