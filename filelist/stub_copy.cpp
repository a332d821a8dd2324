// Stand-in for the copy functions until they exist: the destination check
// the tree's typed destinations use; copies and compares are only reported
// (a copy answers -1 unless a test scripts it, a compare copies).
#include "core/message_boxes.h"
#include "core/stand_in.h"
#include "filelist/copy.h"
#include "tree/drives.h"

int check_path(const std::string& destination) {
  size_t cut = destination.find_last_of("\\:");
  std::string dir = cut == std::string::npos ? std::string() : destination.substr(0, cut + 1);
  if (dir.empty() || (dir.size() == 2 && dir[1] == ':') || IsDirectory(dir) == 0) return 0;
  say_time_cleanup("Destination: " + destination + " is not an EXISTING PATH!!", 1000);
  return 27;
}

int copy_files(const std::string& source, const std::string& destination, int interactive) {
  return stand_in("copy_files " + source + " " + destination + " " + std::to_string(interactive), -1);
}

int vx_compare_copy_proc(int function, int item, const std::string& confirm_verb, const std::string& source,
                         const std::string& destination) {
  return stand_in("vx_compare_copy_proc " + std::to_string(function) + " " + std::to_string(item) + " " + confirm_verb +
                      " " + source + " " + destination,
                  0);
}
