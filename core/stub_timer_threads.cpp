// Stand-in for the blanker thread, the organiser timers and the elapsed
// counter until they exist: the blanker only keeps its cycle (run flag and
// semaphore) so that start-up and close-down work, and takes the keys it
// is handed; the timers and the counter do nothing.
#include <string>

#include "core/stand_in.h"
#include "core/timer_threads.h"
#include "state/trace.h"

std::atomic<int16_t> blanker_thread_run{0};
platform::RamSem blanker_sem;
std::atomic<int32_t> idle_start_time{-1};
std::atomic<int16_t> blank_now_request{0};

void VXBlankerThread() {
  blanker_thread_run = 1;
  while (blanker_thread_run.load()) {
    blanker_sem.clear();
    VXSleep(thread_sleep.load());
  }
  blanker_sem.clear();
}

int VXBlankerProcess(int key, int pointer_flag) {
  stand_in("VXBlankerProcess " + std::to_string(key) + " " + std::to_string(pointer_flag));
  return 0;
}

void serve_timers_window(const std::string&) {}
void check_timer_beeps() {}
void serve_elapsed_counter() {}
