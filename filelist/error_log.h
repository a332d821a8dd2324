#pragma once
// The error log of a subtree file function: while error_log_active is set
// every failure of a file function goes there instead of the screen.
#include <string>

// Opens the log for file function code: 0, or 27 when it cannot be opened.
int elog_init_proc(int code);
// Logs one error: 0, or 27 once more than 50 errors were logged (the run
// stops).
int elog_proc(const std::string& message);
