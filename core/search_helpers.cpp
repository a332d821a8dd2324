/*
 * Sorts fixed-size records in place, finds a file along the directories of an environment
 * variable, and tests a name against a bracketed list. The three services do not call each other.
 * The path search gets its first directory through a replaceable hook and accepts only existing
 * names that are not directories.
 */
#include "core/search_helpers.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/file_ops.h"
#include "platform/name_case.h"
#include "state/trace.h"

namespace {
std::string process_directory() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::string(".") : p.string();
}

bool is_file(const std::string& path) {
  return platform::file_exists(path) && !platform::is_directory(path);
}

}  // namespace

std::string (*searchpath_current_directory)() = process_directory;

// Each pass carries the smallest remaining record down to index i: 3 1 2 becomes 1 3 2, then 1 2
// 3. Records are moved as raw bytes, so they must be trivially copyable.
void bsort(void* base, unsigned n, size_t size, int (*compare)(const void*, const void*)) {
  TRACE_FUNC();
  if (n < 2) return;
  auto* bytes = static_cast<unsigned char*>(base);
  std::vector<unsigned char> temp(size);
  for (unsigned i = 0; i + 1 < n; ++i) {
    for (unsigned j = n - 1; j > i; --j) {
      unsigned char* a = bytes + size_t(j) * size;
      unsigned char* b = a - size;
      if (compare(a, b) < 0) {
        std::memcpy(temp.data(), a, size);
        std::memcpy(a, b, size);
        std::memcpy(b, temp.data(), size);
      }
    }
  }
}

int searchpath(const std::string& file, const std::string& variable, std::string& result, bool any_case) {
  TRACE_FUNC();
  const char* value = std::getenv(platform::upper(variable).c_str());
  if (!value) value = std::getenv(variable.c_str());
  if (!value) return -1;
  std::vector<std::string> dirs{searchpath_current_directory()};
  std::string v = value;
  size_t pos = 0;
  while (pos <= v.size()) {
    size_t end = v.find_first_of(":;", pos);
    if (end == std::string::npos) end = v.size();
    // Empty parts are skipped: "/a::/b;" adds only /a and /b.
    if (end > pos) dirs.push_back(v.substr(pos, end - pos));
    pos = end + 1;
  }
  for (const auto& d : dirs) {
    std::string dir = d;
    if (dir.empty() || dir.back() != '/') dir += '/';
    std::string candidate = dir + file;
    // The exact name is preferred within one directory only; a differently cased match here beats
    // an exact one in a later directory.
    if (any_case && !is_file(candidate) && file.find('/') == std::string::npos) {
      const std::string found = platform::find_name_without_case(dir, file);
      if (!found.empty()) candidate = dir + found;
    }
    if (is_file(candidate)) {
      result = candidate;
      return 0;
    }
  }
  result.clear();
  return -1;
}

int check_disk_exclusion(const std::string& list, const std::string& name, int upper_case) {
  TRACE_FUNC();
  std::string copy = list.substr(0, 255);
  if (upper_case) copy = platform::upper(copy);
  size_t pos = 0;
  while (pos < copy.size()) {
    // "[TMP][BAK]" splits into TMP and BAK, so the name "X.BAK" answers 1.
    size_t end = copy.find_first_of("[]", pos);
    if (end == std::string::npos) end = copy.size();
    if (end > pos && name.find(copy.substr(pos, end - pos)) != std::string::npos) return 1;
    pos = end + 1;
  }
  return name.find_first_not_of(' ') == std::string::npos ? 1 : 0;
}
