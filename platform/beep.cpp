#include "platform/beep.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/clock.h"
#include "platform/result_codes.h"
#include "platform/video_internal.h"

namespace platform {
namespace {
std::mutex beep_mutex;
int64_t last_bell_ms = 0;
bool rang = false;
}  // namespace

int DosBeep(int frequency, int duration_ms) {
  const bool audible = frequency >= 37 && frequency <= 32767;
  bool ring = false;
  {
    std::lock_guard<std::mutex> lock(beep_mutex);
    if (const char* log = std::getenv("FOLDRIX_BEEP_LOG"); log && *log) {
      if (FILE* f = std::fopen(log, "a")) {
        std::fprintf(f, "BEEP %d %d\n", frequency, duration_ms);
        std::fclose(f);
      }
    }
    if (audible) {
      int64_t now = now_ms();
      if (!rang || now - last_bell_ms >= 500) {
        rang = true;
        last_bell_ms = now;
        ring = true;
      }
    }
  }
  if (ring) detail::terminal_bell();
  if (duration_ms > 0) DosSleep(duration_ms);
  return audible ? rc_os::NO_ERROR : rc_os::INVALID_PARAMETER;
}

}  // namespace platform
