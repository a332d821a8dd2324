// Stand-in beep until the screen layer has its own: appends "BEEP <hz> <ms>"
// to the FOLDRIX_BEEP_LOG file, nothing else.
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/beep.h"

namespace platform {
void DosBeep(int hz, int ms) {
  static std::mutex m;
  std::lock_guard<std::mutex> lock(m);
  const char* log = std::getenv("FOLDRIX_BEEP_LOG");
  if (!log || !*log) return;
  if (FILE* f = std::fopen(log, "a")) {
    std::fprintf(f, "BEEP %d %d\n", hz, ms);
    std::fclose(f);
  }
}
}  // namespace platform
