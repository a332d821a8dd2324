// Stand-in for the drive and path services until they exist: the drive
// classes come from the drive lists, and a path is made current when its
// directory exists under the drive table. The current path is kept here
// (the platform layer never changes the process's directory).
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>

#include "language/settings.h"
#include "platform/paths.h"
#include "tree/drives.h"

namespace {
std::mutex path_mutex;
std::string current = "C:\\";

bool in_list(const char* path, const std::string& list) {
  if (!path || !path[0] || path[1] != ':') return false;
  const std::string drive{path[0], ':'};
  return list.find(drive) != std::string::npos;
}

bool is_directory(const std::string& drive_path) {
  struct stat st {};
  return ::stat(platform::host_path(drive_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The drive form of a Linux path: the drive whose root holds it, else the path as given.
std::string drive_form(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  std::string best;
  size_t best_len = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string root = platform::host_path(std::string{letter, ':', '\\'});
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    bool holds = path == root || (path.compare(0, root.size(), root) == 0 &&
                                  (root == "/" || path[root.size()] == '/'));
    if (holds && root.size() > best_len) {
      best_len = root.size();
      std::string rest = root == "/" ? path.substr(1) : path.substr(root.size());
      if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
      for (char& c : rest)
        if (c == '/') c = '\\';
      best = std::string{letter, ':', '\\'} + rest;
    }
  }
  return best.empty() ? path : best;
}
}  // namespace

int IsFloppy(const char* path) { return in_list(path, floppy_drives_list.get()) ? 0 : 1; }

int check_os2_disk_drive(std::string& path, int) {
  if (!path.empty()) path[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
  return 0;
}

int get_path(std::string& buffer) {
  std::lock_guard<std::mutex> lock(path_mutex);
  buffer = current;
  return 0;
}

int set_path(std::string& path, int) {
  std::string p = drive_form(path);
  if (p.size() == 2 && p[1] == ':') p += '\\';
  if (!is_directory(p)) return 2;
  std::lock_guard<std::mutex> lock(path_mutex);
  current = p;
  return 0;
}
