#pragma once
// Stand-ins for the drive and path services and the tree cursor until they
// exist: only what the command dispatcher's directory step calls.
#include <string>
#include <vector>

// 0 when the path's drive letter occurs in floppy_drives_list, else 1.
int IsFloppy(const char* path);
inline int IsFloppy(const std::string& path) { return IsFloppy(path.c_str()); }
// Makes a path current: 0 done, non-zero failed (the stand-in answers
// stub_set_path_result and records the path).
int set_path(std::string& path, int report);
// The full path of the tree directory under the tree cursor.
std::string tree_cursor_path();

// Test control of the stand-ins.
extern int stub_set_path_result;
extern std::vector<std::string> stub_set_path_calls;
extern std::string stub_tree_cursor_path;
