#pragma once
// What the file lists share with the layers below them: the entries of the
// current list, the list filespecs, the list search text, the columns of
// the names in a list row, and the answers the file-function engine keeps
// for the launchers. The file lists (filelist/) own them; they live here so
// that the interpreter, the prompts, the tree cursor and the launchers can
// read them.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "state/settings.h"

// One list item.
struct FileListEntry {
  std::string fn, ft, fm;  // host name parts
  std::string name, ext;   // PC base name and extension; name holds "*DELETED" and so on when gone
  std::string location;    // the item's directory
  int16_t attrib = 0;
  int16_t mark = 0;
};

// The current list; empty while no list is loaded.
extern std::vector<FileListEntry> file_list;

// True for the names a gone item shows ("*DELETED", "*SDELETED",
// "*RENAMED", "*REMOVED").
bool is_gone_name(const std::string& name);

// The filespec of each list kind.
extern std::string pc_filespec;
extern std::string host_filespec;
extern std::string tag_filespec;
extern std::string backup_filespec;
extern std::string show_all_filespec;
extern std::string grep_filespec;
extern std::string entire_filespec;
// The text a list search looks for.
extern std::string list_find_text;

// Columns of the PC name and of the host file name in a list row.
extern std::atomic<int16_t> pc_name_col;
extern std::atomic<int16_t> host_name_col;

// The answer of the EXECUTE function's detach question (1: its own session).
extern std::atomic<int16_t> detach_answer;
// The printer the PRINT function writes to.
extern TextSetting print_device;
