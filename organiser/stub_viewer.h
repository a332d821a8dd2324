#pragma once
// Stand-in for the internal viewer until it exists: records the files shown.
#include <string>
#include <vector>

int foldrix_viewer(const std::string& name);

std::vector<std::string> stub_viewed_files();
void stub_clear_viewed_files();
