// Stand-in clock, date and blanker threads until they exist: each only keeps
// its cycle (run flag and semaphore) so that start-up and close-down work;
// the blanker records the keys it is handed.
#include <mutex>

#include "core/stub_timer_threads.h"
#include "core/timer_threads.h"
#include "core/trace.h"

std::atomic<int16_t> clock_thread_run{0};
std::atomic<int16_t> date_thread_run{0};
std::atomic<int16_t> blanker_thread_run{0};
platform::RamSem clock_sem;
platform::RamSem date_sem;
platform::RamSem blanker_sem;
std::atomic<int16_t> clock_enabled{0};
std::atomic<int32_t> idle_start_time{-1};

namespace {
std::mutex calls_mutex;
std::vector<std::pair<int, int>> calls;

void cycle(std::atomic<int16_t>& run, platform::RamSem& sem, int64_t sleep_ms) {
  run = 1;
  while (run.load()) {
    sem.clear();
    VXSleep(sleep_ms);
  }
  sem.clear();
}
}  // namespace

void VXClockThread() { cycle(clock_thread_run, clock_sem, thread_sleep.load()); }
void VXDateThread() { cycle(date_thread_run, date_sem, 100); }
void VXBlankerThread() { cycle(blanker_thread_run, blanker_sem, thread_sleep.load()); }

int VXBlankerProcess(int key, int pointer_flag) {
  std::lock_guard<std::mutex> lock(calls_mutex);
  calls.emplace_back(key, pointer_flag);
  return 0;
}

std::vector<std::pair<int, int>> stub_blanker_calls() {
  std::lock_guard<std::mutex> lock(calls_mutex);
  return calls;
}
void stub_clear_blanker_calls() {
  std::lock_guard<std::mutex> lock(calls_mutex);
  calls.clear();
}
