// Stand-in for the free-memory query: the kernel's estimate of available memory.
#include "organiser/stub_avail_memory.h"

#include <cstdio>
#include <cstring>

int get_avail_memory(int64_t& size) {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return -1;
  char line[256];
  int rc = -1;
  while (std::fgets(line, sizeof line, f)) {
    long long kb = 0;
    if (std::sscanf(line, "MemAvailable: %lld kB", &kb) == 1) {
      size = static_cast<int64_t>(kb) * 1024;
      rc = 0;
      break;
    }
  }
  std::fclose(f);
  return rc;
}
