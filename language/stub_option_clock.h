#pragma once
// Stand-in for the clock places of the list screens and the tree screen
// (set by the clock and tree_clock commands, drawn by the clock thread),
// until the clock thread owns them.
#include <atomic>
#include <cstdint>

extern std::atomic<int16_t> list_clock_row;
extern std::atomic<int16_t> list_clock_column;
extern std::atomic<int16_t> list_clock_seconds_shown;
extern std::atomic<int16_t> tree_clock_row;
extern std::atomic<int16_t> tree_clock_column;
extern std::atomic<int16_t> tree_clock_seconds_shown;
