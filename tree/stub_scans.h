#pragma once
// Stand-in for the directory scans until they exist: find_dirs over the
// drive table with std::filesystem, the first-level count, the sibling
// order. Same interface as the scans will have.
#include <cstdint>
#include <string>
#include <vector>

#include "language/settings.h"

struct BuildNode {
  std::string name;  // the name, then (after its parent's scan) the size field
  uint32_t reserved = 0;
  int name_length = 0;  // bytes of the name without the size field
  int child_count = 0;
  char level_mark = '\xC4';
  bool sealed = false;
  std::vector<BuildNode> children;
};

extern TextSetting build_progress_text;

int64_t find_dirs(BuildNode& node, const std::string& path, int* done, int* total, int count_progress, int quick);
void find_dirs_new_build();
int VXTreeGetDirs(int& count, const std::string& path, int mode, int progress, double& sum);
int dir_comp(const BuildNode& a, const BuildNode& b);
int get_path(std::string& buffer);
