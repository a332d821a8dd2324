#pragma once
// Stand-in for the file-list model, the item names and the file-function
// engine's globals until they exist: only what the launchers read.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "language/settings.h"

// One list item (the fields the launchers use).
struct FileListEntry {
  std::string fn, ft, fm;  // host name parts
  std::string name, ext;   // PC base name and extension; name holds "*DELETED" and so on when gone
  std::string location;    // the item's directory in the stand-in
  int16_t attrib = 0;
  int16_t mark = 0;
};

// The current list; empty while no list is loaded.
extern std::vector<FileListEntry> file_list;


// The full name of item n (its directory first when with_path), in the case
// the file system gives it. Answers 0.
int setup_filename(int n, std::string& buffer, int with_path);

// Names of the file functions 0..69.
inline constexpr int file_function_count = 70;
extern const char* const file_function_names[file_function_count];

// The answer of the EXECUTE function's detach question (1: its own session).
extern std::atomic<int16_t> detach_answer;
// The printer the PRINT function writes to.
extern TextSetting print_device;

#include "filelist/stub_list_window.h"  // get_files_list, clear_memory
// The start directory and the list file specifications enter their histories.
void store_current_dir_filespec();
// The five list file specifications.
void set_list_filespecs(const std::string& filespec);
// Display columns of item n's name with its "." and extension.
int list_item_name_width(int n);
