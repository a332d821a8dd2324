// Stand-in for the copy functions until they exist: the destination check
// the tree's typed destinations use.
#include "core/message_boxes.h"
#include "filelist/copy.h"
#include "tree/drives.h"

int check_path(const std::string& destination) {
  size_t cut = destination.find_last_of("\\:");
  std::string dir = cut == std::string::npos ? std::string() : destination.substr(0, cut + 1);
  if (dir.empty() || (dir.size() == 2 && dir[1] == ':') || IsDirectory(dir) == 0) return 0;
  say_time_cleanup("Destination: " + destination + " is not an EXISTING PATH!!", 1000);
  return 27;
}
