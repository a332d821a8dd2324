#pragma once
// The tree builder: scans the chosen drives and writes the tree file. It
// never touches the tree in memory; the tree screen reads the new file at
// its next loading.
#include <string>
#include <vector>

#include "platform/threads.h"
#include "tree/dir_scans.h"
#include "tree/tree_builder.h"

// args[0] is the program name ("MKTREE"), then switches (-a -b -c -l -v,
// also with "/"), then the output file (the last word counts; none: the
// tree goes to standard output). 0 built or usage shown, -1 the output
// file cannot be created or written (the old file then stays as it was).
int mktree(const std::vector<std::string>& args);

// Draws a node on grid line build_next_line and then its children one
// level deeper, each told whether another child follows it.
void print_dirs(TreeBuildGrid& grid, const BuildNode& node, int depth, int column, bool more);
// The build's progress: percent text and the drive of the path.
void make_update_msg_proc(const std::string& percent, const std::string& path);
// The usage text, on standard error.
void display_make_help();

// Set while the LAN size worker runs; a build waits for it.
extern platform::RamSem check_lan_sem;
