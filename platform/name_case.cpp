/*
 * Upper-cases ASCII letters and looks up a directory entry by name without regard to case.
 */
#include "platform/name_case.h"

#include <dirent.h>
#include <strings.h>

namespace platform {

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string find_name_without_case(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (const dirent* e = ::readdir(d)) {
    if (name == e->d_name) {
      found = name;
      break;
    }
    // The first match is kept, but the scan goes on because an exact one may still follow.
    if (found.empty() && ::strcasecmp(name.c_str(), e->d_name) == 0) found = e->d_name;
  }
  ::closedir(d);
  return found;
}

}  // namespace platform
