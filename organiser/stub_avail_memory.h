#pragma once
// Stand-in for the system services of the task list until they exist: the
// free memory.
#include <cstdint>

// 0 with the free memory in size, or a non-zero code.
int get_avail_memory(int64_t& size);
