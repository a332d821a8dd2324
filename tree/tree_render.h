#pragma once
// Re-rendering the tree line grid from the records, and writing the tree
// (or a listing of it) to a file.
#include <string>

class TreeLine;

inline constexpr int rebuild_current_disk = 0;
inline constexpr int rebuild_all_disks = 1;
inline constexpr int rebuild_nothing = 2;

// kind 0 re-renders the current disk's column, 1 every column, 2 nothing.
// With a file name the tree is written to it (a temporary file renamed when
// complete); printer adds the printer control strings. 0, or -1 when the
// file cannot be created or a write fails.
int rebuild_tree(const std::string& file, int kind, int printer);

// Recomputes the current disk's column width; sets disk_width_change.
void update_disk_maxwidth();

// Moves the text of a line from column source to its end so that it starts
// at column destination, blanking what it leaves.
void VXStrOverLapCpy(TreeLine& line, int destination, int source);

// Disk columns: a new one before (insert_before_disk) or after
// (insert_after_disk) the current disk, and removing the current one.
inline constexpr int insert_after_disk = 249;
inline constexpr int insert_before_disk = 250;
int insert_disk_tree(int command, char letter);
int delete_disk_tree();
