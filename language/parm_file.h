#pragma once
// The parameter file: the entry histories (history_queue, core/prompts.h),
// the tag and backup lists, the sort keys and the sort direction, carried
// from one run to the next.
#include <string>

// 1 when the file was read at this start.
extern int prm_loaded;

// Both answer 0; failures are shown as messages.
int parm_load(const std::string& path);
int parm_store(const std::string& path);
