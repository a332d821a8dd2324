// Stand-in for the drive table until the file services exist: FOLDRIX_DRIVES
// ("C=/home/u;D=/") maps letters, C: defaults to $HOME and D: to "/".
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/paths.h"

namespace platform {
namespace {
// The list is read from the left and the first item for the letter wins. An item needs text after
// its "=", so "C=" is passed over and the search goes on, at last to the defaults below.
std::string drive_root(char letter) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (const char* env = std::getenv("FOLDRIX_DRIVES")) {
    std::string s = env;
    size_t pos = 0;
    while (pos < s.size()) {
      size_t end = s.find(';', pos);
      if (end == std::string::npos) end = s.size();
      std::string item = s.substr(pos, end - pos);
      if (item.size() > 2 && std::toupper(static_cast<unsigned char>(item[0])) == letter && item[1] == '=') {
        std::string root = item.substr(2);
        // A root ends at its first colon: "C=/a:/b" gives "/a".
        size_t colon = root.find(':');
        return colon == std::string::npos ? root : root.substr(0, colon);
      }
      pos = end + 1;
    }
  }
  if (letter == 'C') {
    const char* home = std::getenv("HOME");
    return home ? home : "/";
  }
  return "/";
}
}  // namespace

std::string host_path(const std::string& p) {
  // Without a letter and colon in front the path comes back as it is, backslashes included.
  if (p.size() < 2 || p[1] != ':' || !std::isalpha(static_cast<unsigned char>(p[0]))) return p;
  std::string root = drive_root(p[0]);
  std::string rest = p.substr(2);
  for (char& c : rest)
    if (c == '\\') c = '/';
  if (rest.empty() || rest[0] != '/') rest = "/" + rest;
  // Keeps the join to one slash: "D:\tmp" with root "/" gives "/tmp".
  if (!root.empty() && root.back() == '/') root.pop_back();
  return root + rest;
}
}  // namespace platform
