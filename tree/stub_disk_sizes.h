#pragma once
// Stand-in for the disk statistics until they exist.
#include "language/settings.h"

// The status hint text of the tree panel.
extern TextSetting mini_string;
// Refreshes the byte figures of every disk / the current disk.
#include "tree/stub_disk_info.h"  // update_disk_info
void update_current_disk_info(int with_roots_line);
