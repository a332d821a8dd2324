// Stand-in for the beep until the platform has it.
#include "organiser/stub_beep.h"

#include <mutex>

namespace {
std::mutex beep_mutex;
std::vector<std::pair<int, int>> beeps;
}  // namespace

namespace platform {
int DosBeep(int hz, int ms) {
  std::lock_guard<std::mutex> lock(beep_mutex);
  beeps.emplace_back(hz, ms);
  return 0;
}
}  // namespace platform

std::vector<std::pair<int, int>> stub_beeps() {
  std::lock_guard<std::mutex> lock(beep_mutex);
  return beeps;
}
void stub_clear_beeps() {
  std::lock_guard<std::mutex> lock(beep_mutex);
  beeps.clear();
}
