#pragma once
// The directory scans of the tree: the recursive scan of a disk into build
// nodes (find_dirs), the general one-directory scanner with its five kinds,
// the recursive total of a subtree, and the order of sibling directories.
// Sizes are 64-bit byte counts and sums.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "state/settings.h"

// One directory of a tree being built.
struct BuildNode {
  // The directory's name; after its parent's scan the size field (0x10 and
  // six characters) follows it. A root's is "X:\" and its size field.
  std::string name;
  uint32_t reserved = 0;
  int name_length = 0;  // bytes of the name without the size field
  int child_count = 0;
  char level_mark = '\xC4';  // '+' when a quick scan found subdirectories below it
  bool sealed = false;       // a mount shown but not entered
  std::vector<BuildNode> children;  // in dir_comp order
};

// The background build's progress line for the statistics panel.
extern TextSetting build_progress_text;

// The one-entry refresh of a list entry (SCAN_REFRESH_ENTRY) goes to the
// file-list model's clear_memory_item and set_pc_structure, set by the
// frame at start-up; until then no entry is touched.
extern void (*clear_memory_item_hook)(int n, int with_location);
extern int (*set_pc_structure_hook)(const platform::FileFindBuf& record, int n);

// Scans the directory `path` into node: its subdirectories become children
// (sorted), each with its size field; a quick scan only marks children that
// have subdirectories of their own. Answers the sum of the sizes of the
// files below the path. With count_progress, done advances once per child
// and the percent of done / total is shown.
int64_t find_dirs(BuildNode& node, const std::string& path, int* done, int* total, int count_progress, int quick);
// A build starts: an unreadable directory is reported again (once per drive).
void find_dirs_new_build();

// Kinds of VXGenGetFilesDirs.
inline constexpr int SCAN_SUM_FILES = 0;     // adds every entry's size to sum
inline constexpr int SCAN_COUNT_DIRS = 1;    // counts subdirectories (mode 2 inserts them into the tree)
inline constexpr int SCAN_HAS_DIRS = 2;      // count becomes 1 when a subdirectory exists, else 0
inline constexpr int SCAN_FILE_SIZE = 3;     // sum becomes the size of the file `path`
inline constexpr int SCAN_REFRESH_ENTRY = 4;  // file-list entry `mode` is filled again from `path`

// Answers the last search result; for kinds 0 to 2 the end of the search
// counts as 0, for kinds 3 and 4 a missing file gives the search's error.
int VXGenGetFilesDirs(int kind, const std::string& path, int& count, double& sum, int mode, int progress);
int VXTreeGetFiles(double& sum, const std::string& path);
int VXTreeGetDirs(int& count, const std::string& path, int mode, int progress, double& sum);
// Adds the sizes of all files below the path to sum; answers the search
// result (its end as 0), the first error of a subdirectory, or 0 at once
// when a foreground build starts.
int VXLanSpaceCalc(const std::string& path, double& sum);

// The order of sibling directories: their names without regard to case.
int dir_comp(const BuildNode& a, const BuildNode& b);
