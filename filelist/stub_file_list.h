#pragma once
// Stand-ins for the file-list entry operations that the one-file refresh of
// the directory scans calls, until the file-list model exists.
#include <string>
#include <vector>

#include "platform/files.h"

// Frees the texts of entry n (its location only with the flag).
void clear_memory_item(int n, int with_location);
// Fills entry n from one search record; 0, or -1 when no entry is made.
int set_pc_structure(const platform::FileFindBuf& record, int n);

// Test access: "clear N" and "fill N NAME SIZE" for each call, in order.
std::vector<std::string> stub_file_list_calls();
void stub_clear_file_list_calls();
