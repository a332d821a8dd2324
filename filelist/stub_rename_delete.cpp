// Stand-in for the rename and delete functions until they exist: the name
// fitting the tree's typed destinations use.
#include "filelist/rename_delete.h"

void parse_name(std::string& result, const std::string& old_name, const std::string& pattern) {
  size_t at = 0;
  for (char c : pattern) {
    if (c == '*') {
      if (at < old_name.size()) result += old_name.substr(at);
      return;
    }
    if (c == '?') {
      if (at < old_name.size()) result += old_name[at];
    } else {
      result += c;
    }
    if (at < old_name.size()) ++at;
  }
}
