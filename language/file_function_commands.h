/*
 * Declares handlers that the command table refers to by number, and the test that the command line
 * uses to choose its wait flag.
 */
#pragma once
// The file-function and toggle commands.
#include <string>

#include "core/interpreter.h"

int tcase_functions(int command, StatementRef statement, int item, int window_type);
int tcase_functions_mark(int command, StatementRef statement, int item, int window_type);
int case_prog_call(int command, StatementRef statement, int item, int window_type);
int case_edit_name(int command, StatementRef statement, int item, int window_type);
int case_toggle(int command, StatementRef statement, int item, int window_type);
int case_switch_session(int command, StatementRef statement, int item, int window_type);
int case_os2_call(int command, StatementRef statement, int item, int window_type);
int case_mk_tree(int command, StatementRef statement, int item, int window_type);
// Returns 0 for a line that starts with a configured editor or pager name, otherwise 1.
int test_wait_flag(const std::string& line);
