/*
 * Scans /proc/meminfo for its MemAvailable line and turns the kilobytes into bytes; without that
 * line the result is -1 and bytes stays untouched.
 */
#include "platform/system_info.h"

#include <cstdio>

namespace platform {

int available_memory(int64_t& bytes) {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return -1;
  char line[256];
  int rc = -1;
  while (std::fgets(line, sizeof line, f)) {
    long long kb = 0;
    if (std::sscanf(line, "MemAvailable: %lld kB", &kb) == 1) {
      bytes = static_cast<int64_t>(kb) * 1024;
      rc = 0;
      break;
    }
  }
  std::fclose(f);
  return rc;
}

}  // namespace platform
