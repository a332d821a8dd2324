// Stand-in for the copy functions until they exist: the destination check
// the tree's typed destinations use.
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

int test_move_rename(int code, const std::string& destination, int16_t& move_by_rename, int16_t& secure_answer) {
  move_by_rename = 0;
  secure_answer = 0;
  return stand_in("test_move_rename " + std::to_string(code) + " " + destination, 0);
}
