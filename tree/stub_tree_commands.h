#pragma once
// Stand-in for the tree directory commands until they exist: the depth
// choice of a directory rescan.

// How deep a directory insert reads: 1 one level, 2 all levels.
extern int insert_depth_choice;
// Stand-in for the tree directory commands until they exist.

// Rewrites the size fields of all tree lines.
void tree_cmd_stats();
