#pragma once
// The tree directory commands: the depth choice of a directory rescan and
// the rewrite of the size fields.

// How deep a directory insert reads: 1 one level, 2 all levels.
extern int insert_depth_choice;

// Rewrites every size field of the grid: the roots' usage texts, and after
// each name its size text (tree_stat on) or seven blanks. Draws nothing.
void tree_cmd_stats();
