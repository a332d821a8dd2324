#pragma once
// Stand-in for the drive and path services and the tree's disk records that
// the directory prompt needs, until they exist.
#include <string>
#include <vector>

// The current drive and directory as "X:\DIR"; 0, or negative when it
// cannot be read.
int get_path(std::string& buffer);
// Makes a path current: 0 done, 1 drive select failed, 2 directory change
// failed, 3 not ready, 27 cancelled, -2 bad path. A drive name alone
// becomes that drive's current path.
int set_path(std::string& path, int report);
// 0 when the path's drive is a floppy drive, 1 otherwise.
int IsFloppy(const std::string& path);
// The disk name (root) of the tree's current disk record, "X:\".
std::string tree_current_disk_root();

// Test control: the current path (get_path fails while it is empty), the
// answer of set_path for one path (others are made current and answer 0),
// the root of the current tree disk, and the paths set_path was given.
void stub_set_current_dir(const std::string& path);
void stub_set_path_answer(const std::string& path, int answer);
void stub_set_tree_root(const std::string& root);
const std::vector<std::string>& stub_set_path_calls();
void stub_clear_path_services();
