// Stand-in for the drive and path services until they exist.
#include "tree/stub_drives.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cctype>
#include <cstdlib>

#include "platform/paths.h"

namespace {
// Returns 0 for a match and 1 otherwise, so the three class tests below read as "zero means yes".
// The letter is compared as given: a lower-case one does not match these upper-case lists.
int in_list(const std::string& path, const char* list) {
  if (path.size() < 2 || path[1] != ':') return 1;
  return std::string(list).find(path[0]) != std::string::npos ? 0 : 1;
}

// The drive's entry of FOLDRIX_DRIVES ("C=/home/u;E=/mnt/nas:net"): its
// kind after the colon, or false when the letter is not in the table.
bool drive_entry(char letter, std::string* kind) {
  // The letter must be upper case, since only the table's side is converted. Without the variable,
  // C and D exist and kind stays untouched. For E in the header's example, the first item ends at
  // 9, the search resumes at 10, and kind becomes "net".
  const char* env = std::getenv("FOLDRIX_DRIVES");
  if (!env) return letter == 'C' || letter == 'D';
  std::string s = env;
  for (size_t pos = 0; pos < s.size();) {
    size_t end = s.find(';', pos);
    if (end == std::string::npos) end = s.size();
    if (end - pos > 2 && std::toupper(static_cast<unsigned char>(s[pos])) == letter && s[pos + 1] == '=') {
      std::string item = s.substr(pos + 2, end - pos - 2);
      size_t colon = item.find(':');
      if (kind) *kind = colon == std::string::npos ? "" : item.substr(colon + 1);
      return true;
    }
    pos = end + 1;
  }
  return false;
}

bool drive_in_table(char letter) { return drive_entry(letter, nullptr); }

bool drive_readable(char letter) {
  if (!drive_in_table(letter)) return false;
  struct stat st;
  // stat follows symbolic links, so a drive may be a link to a directory.
  return ::stat(platform::host_path(std::string(1, letter) + ":\\").c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

int IsFloppy(const std::string& path) { return in_list(path, "A:,B:"); }
int IsSystem(const std::string& path) { return in_list(path, "C:,D:"); }
int IsNet(const std::string& path) { return in_list(path, "E:,F:,G:,H:,I:,J:,K:,L:,M:,N:,O:,P:,Q:,R:,S:,T:,U:,V:,W:,X:,Y:,Z:"); }

// Changes the caller's path by raising its first letter, which the table lookup needs. An empty
// path or one without a drive counts as ready.
int check_os2_disk_drive(std::string& path, int report) {
  if (path.empty()) return 0;
  path[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
  if (path.size() < 2 || path[1] != ':') return 0;
  if (drive_readable(path[0])) return 0;
  return report ? 1 : 21;
}

// The drive number counts from 0 for A, unlike DosQCurDisk, where A is 1. On an early return the
// outputs keep their old values, so the caller must set them beforehand.
void get_disk_info(int drive, int64_t* capacity, int64_t* free, int64_t* used, int64_t* total) {
  char letter = static_cast<char>('A' + drive);
  std::string kind;
  // A network drive fails the direct-access open.
  if (!drive_readable(letter) || (drive_entry(letter, &kind) && kind == "net")) return;
  struct statvfs vfs;
  if (::statvfs(platform::host_path(std::string(1, letter) + ":\\").c_str(), &vfs) != 0) return;
  // statvfs counts blocks in f_frsize units; widening before the multiplication keeps large disks
  // in range. Blocks reserved for the superuser are missing from f_bavail, so free plus used can
  // be below capacity.
  int64_t unit = static_cast<int64_t>(vfs.f_frsize);
  *capacity = unit * static_cast<int64_t>(vfs.f_blocks);
  *free = unit * static_cast<int64_t>(vfs.f_bavail);
  *used = unit * static_cast<int64_t>(vfs.f_blocks - vfs.f_bfree);
  *total = *capacity;
}

namespace platform {
int DosQCurDisk(uint16_t& drive, uint32_t& map) {
  drive = 3;
  map = 0;
  // With the default drives C and D, bits 2 and 3 are set, giving 12.
  for (char l = 'A'; l <= 'Z'; ++l)
    if (drive_in_table(l)) map |= 1u << (l - 'A');
  return 0;
}
int DosDevConfig(int* diskettes) {
  *diskettes = 2;
  return 0;
}
}  // namespace platform
