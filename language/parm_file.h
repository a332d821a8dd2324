#pragma once
// The parameter file: the entry histories (history_queue, core/prompts.h),
// the tag and backup lists, the sort keys and the sort direction, carried
// from one run to the next.
#include <string>

// 1 when the file was read at this start.
extern int prm_loaded;

// Both answer 0; failures are shown as messages. A file there at the load
// that could not be read is never replaced by the store: the histories it
// holds are not in memory.
int parm_load(const std::string& path);
int parm_store(const std::string& path);
