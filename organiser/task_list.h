#pragma once
// The window menu, the task list and the host-session maintenance.
#include <cstdint>
#include <string>

// Starts the host-session maintenance program.
void torvane();
// 0 with the free memory in size, or a non-zero code.
int get_avail_memory(int64_t& size);
// Switches to the first task whose title contains name: 1 found, 0 not.
int switch_session(const std::string& name);
