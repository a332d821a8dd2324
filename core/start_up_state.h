#pragma once
// Start-up state that the first-time screens and the screen-mode switch
// share with the program frame and the installation.
#include <atomic>
#include <cstdint>

// The first-time screens asked to rewrite the text profile.
extern std::atomic<int16_t> profile_store_request;
// A row-count switch was applied at start; the mode commands then change nothing.
extern std::atomic<int16_t> rows_switch_given;
// Scan lines of one character cell (vertical resolution / rows).
extern std::atomic<int16_t> cell_height;
// The answer to the quick-install question (1: no questions, timed messages).
extern std::atomic<int16_t> quick_install;
