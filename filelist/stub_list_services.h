#pragma once
// Stand-ins for the file-list services the tree cursor code needs until
// they exist: the list file specifications, the list search text, the
// destination path check, the name-pattern fitting and the file name of a
// todo popup item.
#include <string>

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

// 0 when the destination's directory exists; otherwise the message and 27.
int check_path(const std::string& destination);
// Appends old_name fitted to pattern ('*' the rest, '?' the character at
// the same place) to result.
void parse_name(std::string& result, const std::string& old_name, const std::string& pattern);
// The file name a todo popup item names ("" when there is none).
std::string popup_item_file_name(int item);
