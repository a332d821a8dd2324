#pragma once
// Stand-in for the disk size refresh and the statistics panel's directory
// counts until the disk statistics exist: the calls are recorded.
#include <string>
#include <vector>

// Tree window types only: every disk's sizes read again, then the space
// figures redrawn (with the roots line when asked).
void update_disk_info(int with_roots_line);
// The DIRS field of the statistics panel.
void display_disk_stat_box_dirs();

// Test access: "update_disk_info N" and "display_disk_stat_box_dirs", in order.
std::vector<std::string> stub_disk_info_calls();
void stub_clear_disk_info_calls();
