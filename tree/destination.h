#pragma once
// The destination choice.
#include <atomic>
#include <cstdint>
#include <string>

// Set to 1 whenever the destination choice returns.
extern std::atomic<int16_t> destination_chosen;
// The directory of the destination chosen last.
extern std::string destination_dir_path;
// Records the tree cursor directory before the tree screen's loop runs.
void save_list_before();
