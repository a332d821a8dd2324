#pragma once
// The window menu, the task list and the host-session maintenance.
#include <cstdint>

// Starts the host-session maintenance program.
void torvane();
// 0 with the free memory in size, or a non-zero code.
int get_avail_memory(int64_t& size);
