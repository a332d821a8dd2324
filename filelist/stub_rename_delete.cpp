// Stand-in for the rename and delete functions until they exist: the name
// fitting the tree's typed destinations use, the gone-entry marking the
// tag and backup marks need; a delete is only reported.
#include "filelist/rename_delete.h"

#include "core/mode_bits.h"
#include "core/stand_in.h"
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

int delete_proc(int function_number, int item, const std::string& confirm_verb, int secure, int delete_flag,
                int window_type, int single_question) {
  auto n = [](int v) { return " " + std::to_string(v); };
  return stand_in("delete_proc" + n(function_number) + n(item) + " '" + confirm_verb + "'" + n(secure) +
                  n(delete_flag) + n(window_type) + n(single_question));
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
