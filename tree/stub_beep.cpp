// Stand-in for the platform beep until it exists.
#include "tree/stub_beep.h"

#include <cstdio>
#include <cstdlib>

void DosBeep(int hz, int ms) {
  const char* log = std::getenv("FOLDRIX_BEEP_LOG");
  if (!log) return;
  if (std::FILE* f = std::fopen(log, "a")) {
    std::fprintf(f, "BEEP %d %d\n", hz, ms);
    std::fclose(f);
  }
}
