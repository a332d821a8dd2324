#pragma once
// The texts of the tree statistics panel that the clock thread refreshes.

// The free-memory text.
void display_avail_memory();
// The status hint line of the panel.
void refresh_mini_string();
