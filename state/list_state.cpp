/*
 * Holds the one copy of the state shared by the file lists and the layers below them, with two
 * helpers for the names of entries.
 */
#include "state/list_state.h"

std::vector<FileListEntry> file_list;
int32_t file_list_count = 0;

std::string entry_file_name(const FileListEntry& e) {
  if (!e.real_name.empty()) return e.real_name;
  // Name "A" with extension "TXT" gives "A.TXT"; an empty extension adds no dot.
  return e.ext.empty() ? e.name : e.name + "." + e.ext;
}

// Exact, case-sensitive match on the whole name.
bool is_gone_name(const std::string& name) {
  return name == "*DELETED" || name == "*SDELETED" || name == "*RENAMED" || name == "*REMOVED";
}

std::string pc_filespec = "*.*";
std::string host_filespec = "* *";
std::string tag_filespec = "*.*";
std::string backup_filespec = "*.*";
std::string show_all_filespec = "*.*";
std::string grep_filespec = "*.*";
std::string entire_filespec = "*.*";
std::string list_find_text;

std::atomic<int16_t> pc_name_col{27};
std::atomic<int16_t> host_name_col{0};

std::string jump_name;
std::string jump_path;
std::atomic<int16_t> window_date_shown{0};

std::atomic<int16_t> detach_answer{0};
TextSetting print_device{"LPT1"};
