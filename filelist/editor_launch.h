#pragma once
#include <string>
// Editor and program launching from lists.
#include "core/interpreter.h"

// Commands 25 .. 28, 65 .. 69, 93 .. 96 (the editors and viewers); 116 ..
// 122 (the destination commands of the tree editor) are the destination
// choice's (tree/destination.h).
int case_window_edit_editors(int command, StatementRef statement, int item, int window_type);

// One item of EXECUTE or PRINT: the confirmation's answer or the run's.
int do_print_oper_exe_on(int function_number, int item, const std::string& confirm_verb, int window_type);
