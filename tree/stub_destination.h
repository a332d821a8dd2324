#pragma once
// Stand-in for the destination choice until it exists.

// Records the tree cursor directory before the tree screen's loop runs.
void save_list_before();
