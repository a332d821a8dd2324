#pragma once
// The tree directory commands: rename, collapse, prune, rescan, remove and
// make directories of the cursor disk, keeping the tree in memory in step
// with the disk without building it anew; and the rewrite of the size
// fields. They act in the tree and the destination chooser only (elsewhere
// a beep), and each marks the tree as edited (tree_edited).
#include <string>

// How deep a directory rescan reads: 1 one level, 2 all levels.
extern int insert_depth_choice;

// Renames the cursor directory in place on its line: 0 done; -1 refused,
// cancelled or failed; -2 it could not be made current; 27 when that
// message was left with Escape. The new name stays in the parent and never
// replaces an existing directory.
int tree_cmd_rename();
// Collapses the cursor directory (its subtree leaves the tree); 0.
int tree_cmd_delete_dirs(int report);
// kind 48 collapses, 248 also takes the cursor directory itself out of the
// tree (never a root). With report a directory with nothing below it is
// reported. 0.
int tree_remove_dirs_proc(int report, int kind);
// Reads the cursor directory into the tree again, one level or all (asked);
// 0.
int tree_cmd_insert_dirs();
// Removes the cursor directory from the disk and the tree (kind 248: from
// the tree only): 0 removed (also when it was found missing on disk, then
// it is pruned); -2 not removed; 27 the message was left with Escape. A
// root is never removed.
int tree_cmd_delete(int kind, int unused, int report, int redraw);
// Makes a directory path ("A\B\C") below the cursor directory, level by
// level, and puts each level into the tree: 0 made; 5 it already existed;
// 27 cancelled; -1 a file has the name; another value is the system's
// error of the failed level. prompt asks for the path (into name),
// otherwise name is used; move puts the cursor on each level; mark lets a
// level with subdirectories show '+'; announce shows each level on floppy
// drives; tree_only puts existing directories into the tree without making
// them.
int tree_cmd_insert(int prompt, int move, std::string& name, int mark, int announce, int tree_only);

// Rewrites every size field of the grid: the roots' usage texts, and after
// each name its size text (tree_stat on) or seven blanks. Draws nothing.
void tree_cmd_stats();
