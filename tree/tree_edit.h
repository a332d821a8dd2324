#pragma once
// Editing directory entries of the tree in memory.
#include <string>

// The order of sibling directories: without regard to case, then (for names
// that differ only in case) by their bytes. Two names are the same
// directory only when they are exactly equal.
int tree_name_order(const std::string& a, const std::string& b);

// Inserts a directory below entry `parent` of the current disk: the new
// entry's index (> 0), or minus the index of the child of exactly that name.
int VXTreeInsertDir(const std::string& name, int disk, int parent, int highlight, int mark, int tell, int redraw);
// Removes one entry; shift moves the disk's column up on screen first.
void VXTreeDeleteDir(int disk, int index, int shift);
// Moves the disk's column up by -n lines from line start (n <= 0).
void VXTreeShiftVertical(int disk, int start, int n);
