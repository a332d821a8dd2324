#pragma once
// Stand-in for the list window's redraw after a find until the list window
// exists.

// Marks the current window so that the current entry is highlighted and
// redraws its rows from the first shown entry to its last text row.
void redraw_found_entry_rows();

// Test control: how often the rows were redrawn.
int stub_found_rows_redrawn();
