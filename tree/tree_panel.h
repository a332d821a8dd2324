#pragma once
// The height of the panel below the tree (statistics box or plain trailer).
#include <atomic>
#include <cstdint>

extern std::atomic<int16_t> tree_panel_rows;
