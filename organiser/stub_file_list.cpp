// Stand-in for the file-list model and the file-function engine's globals.
#include "organiser/stub_file_list.h"

// Keeps the file list in memory and builds an item's full name and display width from its entry.
// Both functions take a zero-based index into file_list and check it first, so an empty list needs
// no special case. No lock guards the list.
std::vector<FileListEntry> file_list;
std::atomic<int16_t> detach_answer{0};
TextSetting print_device{"LPT1"};

// A bad index still answers 0, so only the emptied buffer shows that there was no such item.
int setup_filename(int n, std::string& buffer, int with_path) {
  buffer.clear();
  if (n < 0 || n >= static_cast<int>(file_list.size())) return 0;
  const FileListEntry& e = file_list[static_cast<size_t>(n)];
  if (with_path && !e.location.empty()) {
    // One slash anywhere in the location selects slash, otherwise backslash: "C:" with A and TXT
    // gives "C:\A.TXT".
    char sep = e.location.find('/') != std::string::npos ? '/' : '\\';
    buffer = e.location;
    // A root such as "/" already ends in the separator and must not get a second one.
    if (buffer.back() != sep) buffer += sep;
  }
  buffer += e.name;
  if (!e.ext.empty()) buffer += "." + e.ext;
  return 0;
}

// Indexed by function number, so the order matters. Names repeat (COPY is at 6, 18, 37 and 50), so
// a name does not lead back to one number.
const char* const file_function_names[file_function_count] = {
    "",
    "JOIN",
    "HELP",
    "FORMAT",
    "GREP",
    "EXECUTE",
    "COPY",
    "MOVE",
    "TAG",
    "UN TAG",
    "BACKUP",
    "PERMANENT BACKUP",
    "UN BACKUP",
    "PERMENANT UN BACKUP",
    "RENAME",
    "DELETE",
    "SECURE",
    "SECURE",
    "COPY",
    "PRINT",
    "SEND",
    "SET DATE AND TIME",
    "TOUCH",
    "UPLOAD",
    "DOWNLOAD",
    "OPERATE_ON",
    "EDIT",
    "TINY EDIT",
    "VIEW",
    "SWITCH ARCHIVE ATTRIBUTE",
    "SWITCH SYSTEM ATTRIBUTE",
    "SWITCH HIDDEN ATTRIBUTE",
    "SWITCH READONLY ATTRIBUTE",
    "SWITCH ARCHIVE ATTRIBUTE",
    "SWITCH SYSTEM ATTRIBUTE",
    "SWITCH HIDDEN ATTRIBUTE",
    "SWITCH READONLY ATTRIBUTE",
    "COPY",
    "DELETE",
    "SECURE",
    "SECURE",
    "GLOBAL RENAME",
    "FORMAT",
    "GREP",
    "JOIN",
    "DELETE DIRECTORY",
    "INSERT DIRECTORY",
    "RENAME DIRECTORY",
    "DELETE TREE DIRECTORIES",
    "INSERT TREE DIRECTORIES",
    "COPY",
    "UPLOAD",
    "DOWNLOAD",
    "MOVE",
    "TAG",
    "UN TAG",
    "BACKUP",
    "UN BACKUP",
    "BACKUP PERMANENT",
    "UN BACKUP PERMANENT",
    "SEND",
    "SET DATE AND TIME",
    "TOUCH",
    "PRINT",
    "EXECUTE",
    "EXECUTE ON EACH",
    "OPERATE ON EACH",
    "EDIT",
    "TINY EDIT",
    "VIEW",
};

void store_current_dir_filespec() {}
void set_list_filespecs(const std::string&) {}
// REPORT with TXT gives 6 + 3 + 1 = 10; without an extension the dot is not counted either.
int list_item_name_width(int n) {
  if (n < 0 || n >= static_cast<int>(file_list.size())) return 0;
  const FileListEntry& e = file_list[static_cast<size_t>(n)];
  return static_cast<int>(e.name.size() + (e.ext.empty() ? 0 : e.ext.size() + 1));
}
