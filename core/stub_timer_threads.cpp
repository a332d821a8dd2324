// Stand-in for the blanker thread, the organiser timers and the elapsed
// counter until they exist: the blanker only keeps its cycle (run flag and
// semaphore) so that start-up and close-down work, and records the keys it
// is handed; the timers and the counter do nothing.
#include <mutex>

#include "core/stub_timer_threads.h"
#include "core/timer_threads.h"
#include "core/trace.h"

std::atomic<int16_t> blanker_thread_run{0};
platform::RamSem blanker_sem;
std::atomic<int32_t> idle_start_time{-1};

namespace {
std::mutex calls_mutex;
std::vector<std::pair<int, int>> calls;
}  // namespace

void VXBlankerThread() {
  blanker_thread_run = 1;
  while (blanker_thread_run.load()) {
    blanker_sem.clear();
    VXSleep(thread_sleep.load());
  }
  blanker_sem.clear();
}

int VXBlankerProcess(int key, int pointer_flag) {
  std::lock_guard<std::mutex> lock(calls_mutex);
  calls.emplace_back(key, pointer_flag);
  return 0;
}

void serve_timers_window(const std::string&) {}
void check_timer_beeps() {}
void serve_elapsed_counter() {}

std::vector<std::pair<int, int>> stub_blanker_calls() {
  std::lock_guard<std::mutex> lock(calls_mutex);
  return calls;
}
void stub_clear_blanker_calls() {
  std::lock_guard<std::mutex> lock(calls_mutex);
  calls.clear();
}
