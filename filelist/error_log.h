#pragma once
// The error log of a run over a directory tree: FOLDRIX.ERR in the temp
// disk, opened afresh by each run, one header line and two lines per error
// (the directory being processed and the message). While it is open
// (error_log_active) the file functions log their failures to it instead
// of stopping, and the ERROR LOG box over the statistics panel shows the
// latest error.
#include <string>

extern std::string error_log_path;
extern int error_log_count;

// Opens the log for the file function code and draws its box: 0, or 27
// when it cannot be opened (after the message).
int elog_init_proc(int code);
// Logs one error in the tree cursor directory and shows it in the box: 0,
// or 27 once more than 50 errors were logged (the run stops).
int elog_proc(const std::string& message);
// Ends the log: the file is closed and, when nothing was logged, removed;
// the area under the box is put back and error_log_active cleared. True
// when the file holds errors.
bool elog_close_proc();
