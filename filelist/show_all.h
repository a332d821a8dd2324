#pragma once
// SHOW ALL: lists over many directories.
#include "core/queue.h"

// The SHOW ALL list of full file names.
extern Queue show_all_queue;
// The progress line of a SHOW ALL walk.
void show_all_stats();
