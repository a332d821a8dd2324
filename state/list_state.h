#pragma once
// What the file lists share with the layers below them: the entries of the
// current list, the list filespecs, the list search text, the columns of
// the names in a list row, the jump target a list item names, and the
// answers the file-function engine keeps for the launchers. The file lists (filelist/) own them; they live here so
// that the interpreter, the prompts, the tree cursor and the launchers can
// read them.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "state/settings.h"

// One list item. The date texts are not terminated; a text a kind of list
// does not fill is empty (or blanks).
struct FileListEntry {
  std::string fn, ft, fm;  // host name parts
  std::string name, ext;   // PC base name and extension (split at the first '.'); name holds "*DELETED" and so on when gone
  std::string location;    // the item's directory (plain PC lists: disk x 100 + directory of the tree)
  int16_t attrib = 0;
  int16_t mark = 0;    // 1 marked; 2 and 3 the file functions' single-item marks
  int16_t binary = 0;  // sent and received in binary form
  int16_t tag = 0;     // in the tag queue
  int16_t backup = 0;  // 'D', 'P', 'B' (which backup queues), 1 in a fresh BACKUP list
  char year_text[2] = {' ', ' '};  // the last two digits of the year of the last write
  char month_text[2] = {' ', ' '};
  char day_text[2] = {' ', ' '};
  char time_text[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};  // "HH:MM:SS", the hour blank-padded
  int32_t dir_index = 0;  // the tree directory of the item (plain PC lists)
  int32_t disk_index = 0;
  uint16_t write_date = 0;  // the whole stamp of the last write, packed (platform/files.h)
  uint16_t write_time = 0;
  std::string size_text{};  // bytes, right-aligned in at least 8 characters
  // The name as the file system has it where name, '.' and extension do not
  // give it back (a name that ends in '.'); empty otherwise.
  std::string real_name{};
};

// The name as the file system has it, which every file access uses: the
// real name, or the name, '.' when the extension is not empty, and the
// extension.
std::string entry_file_name(const FileListEntry& e);

// The current list; empty while no list is loaded.
extern std::vector<FileListEntry> file_list;
// The entries loaded (file_list's count once a load ends), and the most a
// list holds.
extern int32_t file_list_count;
inline constexpr int32_t file_list_limit = 100000;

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

// The directory a list item names for the jump: its name and full path.
extern std::string jump_name;
extern std::string jump_path;
// In narrow list rows the date (1) or the time (0) fills the date column
// (window_stat toggles it).
extern std::atomic<int16_t> window_date_shown;

// The answer of the EXECUTE function's detach question (1: its own session).
extern std::atomic<int16_t> detach_answer;
// The printer the PRINT function writes to.
extern TextSetting print_device;
