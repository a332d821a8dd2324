// Stand-ins for the file-list services until they exist.
#include "filelist/stub_list_services.h"

#include "core/message_boxes.h"
#include "tree/drives.h"

std::string pc_filespec = "*.*";
std::string host_filespec = "* *";
std::string tag_filespec = "*.*";
std::string backup_filespec = "*.*";
std::string show_all_filespec = "*.*";
std::string grep_filespec = "*.*";
std::string entire_filespec = "*.*";
std::string list_find_text;

int check_path(const std::string& destination) {
  size_t cut = destination.find_last_of("\\:");
  std::string dir = cut == std::string::npos ? std::string() : destination.substr(0, cut + 1);
  // A bare name or a drive alone, as in C:A.TXT, passes without a directory lookup.
  if (dir.empty() || (dir.size() == 2 && dir[1] == ':') || IsDirectory(dir) == 0) return 0;
  say_time_cleanup("Destination: " + destination + " is not an EXISTING PATH!!", 1000);
  return 27;
}

// Appends to result without clearing it; REPORT under A?C* adds AECORT.
void parse_name(std::string& result, const std::string& old_name, const std::string& pattern) {
  size_t at = 0;
  for (char c : pattern) {
    if (c == '*') {
      if (at < old_name.size()) result += old_name.substr(at);
      // The star takes the whole rest, so pattern letters after it are ignored.
      return;
    }
    if (c == '?') {
      if (at < old_name.size()) result += old_name[at];
    } else {
      result += c;
    }
    // Literal letters also use up a position of the old name, which keeps a later ? or * aligned.
    if (at < old_name.size()) ++at;
  }
}

std::string popup_item_file_name(int) { return {}; }
