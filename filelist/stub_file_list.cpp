// Stand-in for the file-list model and loader until it exists: a load
// answers what a test scripts (0 otherwise) and reads nothing; the entry
// operations are only reported.
#include <string>

#include "core/stand_in.h"
#include "filelist/file_list.h"

namespace {
std::string n(int v) { return " " + std::to_string(v); }
}  // namespace

int get_files_list(int sort, int interactive, int reset, int forget_position, int view_type, int walk_position) {
  return stand_in("get_files_list" + n(sort) + n(interactive) + n(reset) + n(forget_position) + n(view_type) +
                  n(walk_position));
}

void clear_memory() {
  stand_in("clear_memory");
  file_list.clear();
}

void clear_memory_item(int item, int) { stand_in("clear_memory_item" + n(item)); }

int set_pc_structure(const platform::FileFindBuf& record, int item) {
  return stand_in("set_pc_structure" + n(item) + " " + record.name + " " + std::to_string(record.size));
}

void store_current_dir_filespec() {}
void set_list_filespecs(const std::string&) {}
