#pragma once
// What the system says about itself.
#include <cstdint>

namespace platform {
// 0 with the kernel's estimate of available memory in bytes, or -1.
int available_memory(int64_t& bytes);
}  // namespace platform
