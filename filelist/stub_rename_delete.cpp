// Stand-in for the rename and delete functions until they exist: the name
// fitting the tree's typed destinations use, and the gone-entry marking
// the tag and backup marks need.
#include "filelist/rename_delete.h"

#include "core/mode_bits.h"
#include "state/list_state.h"

void parse_name(std::string& result, const std::string& old_name, const std::string& pattern) {
  size_t at = 0;
  for (char c : pattern) {
    if (c == '*') {
      if (at < old_name.size()) result += old_name.substr(at);
      return;
    }
    if (c == '?') {
      if (at < old_name.size()) result += old_name[at];
    } else {
      result += c;
    }
    if (at < old_name.size()) ++at;
  }
}

void delete_update(int command, int n, int secure) {
  if (n < 0 || n >= static_cast<int>(file_list.size())) return;
  FileListEntry& e = file_list[static_cast<size_t>(n)];
  const bool removed = mode_on(mb::show_all_mode) && (is_cmd_untag(command) || is_cmd_unbackup_dynamic(command) ||
                                                      is_cmd_unbackup_permanent(command));
  FileListEntry gone;
  gone.name = removed ? "*REMOVED" : secure ? "*SDELETED" : "*DELETED";
  gone.location = e.location;
  e = gone;
}
