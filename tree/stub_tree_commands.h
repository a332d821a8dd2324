#pragma once
// Stand-in for the tree directory commands until they exist.

// Rewrites the size fields of all tree lines.
void tree_cmd_stats();
