// Stand-in for the item paths and host names until they exist: the full
// name is the entry's directory, name and extension; a host name
// conversion is only reported.
#include "core/stand_in.h"
#include "filelist/item_paths.h"
#include "state/list_state.h"

int setup_filename(int n, std::string& buffer, int with_path) {
  buffer.clear();
  if (n < 0 || n >= static_cast<int>(file_list.size())) return 0;
  const FileListEntry& e = file_list[static_cast<size_t>(n)];
  if (with_path && !e.location.empty()) {
    char sep = e.location.find('/') != std::string::npos ? '/' : '\\';
    buffer = e.location;
    if (buffer.back() != sep) buffer += sep;
  }
  buffer += e.name;
  if (!e.ext.empty()) buffer += "." + e.ext;
  return 0;
}

int convert_mf_to_pc_name(const std::string& text) { return stand_in("convert_mf_to_pc_name " + text); }
