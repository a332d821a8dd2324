#pragma once
// The parameter file: the entry histories, the tag and backup lists, the
// sort keys and the sort direction, carried from one run to the next.
#include <string>

#include "core/queue.h"

// The history queue of a parameter-file key (a b c ... Z); null for a key
// that has none.
Queue* history_queue(char key);
// The keys in file order.
extern const char parm_queue_keys[];

// 1 when the file was read at this start.
extern int prm_loaded;

// Both answer 0; failures are shown as messages.
int parm_load(const std::string& path);
int parm_store(const std::string& path);
