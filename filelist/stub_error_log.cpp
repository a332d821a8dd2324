// Stand-in for the error log until it exists: every error is only reported.
#include "core/stand_in.h"
#include "filelist/error_log.h"

int elog_init_proc(int code) { return stand_in("elog_init_proc " + std::to_string(code)); }
int elog_proc(const std::string& message) { return stand_in("elog_proc " + message); }
