#pragma once
// Batch file, print list and per-file format.
#include "core/interpreter.h"

// Commands 227 (batch) and 252 (print_file_list).
int tcase_batch(int command, StatementRef statement, int item, int window_type);
int tcase_print_file_list(int command, StatementRef statement, int item, int window_type);
