#pragma once
// Stand-in for the destination choice's result flag until the choice exists.
#include <atomic>
#include <cstdint>

// Set to 1 whenever the destination choice returns.
extern std::atomic<int16_t> destination_chosen;
