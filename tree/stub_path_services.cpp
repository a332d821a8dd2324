// Stand-ins for the drive and path services and the tree cursor.
#include "tree/stub_path_services.h"

#include "language/settings.h"

int stub_set_path_result = 0;
std::vector<std::string> stub_set_path_calls;
std::string stub_tree_cursor_path;

int IsFloppy(const char* path) {
  if (!path || !path[0] || path[1] != ':') return 1;
  const std::string list = floppy_drives_list.get();
  return list.find(path[0]) != std::string::npos ? 0 : 1;
}

int set_path(std::string& path, int) {
  stub_set_path_calls.push_back(path);
  return stub_set_path_result;
}

std::string tree_cursor_path() { return stub_tree_cursor_path; }
