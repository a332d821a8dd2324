#pragma once
// Stand-in for the list position memory until it exists.

// Remembers the current list item, to be found again after a re-read.
void save_list_position();
