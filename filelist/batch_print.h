#pragma once
#include <string>
// Batch file, print list and per-file format.
#include "core/interpreter.h"

// Commands 227 (batch) and 252 (print_file_list).
int tcase_batch(int command, StatementRef statement, int item, int window_type);
int tcase_print_file_list(int command, StatementRef statement, int item, int window_type);

// The per-file format of FORMAT and JOIN: state 1 one item, state 2 the
// closing call. 0, 27 stopped, or a failure.
int tdo_format(int item, const std::string& confirm_verb, int state, int first_item_flag, int function_number,
               int window_type);
