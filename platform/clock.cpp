/*
 * Sends time readings and sleeps to one installed clock, reached through an atomic pointer: the
 * system's clock unless set_clock put in another. The pointer does not own its clock, so an
 * installed one must outlive its use. The virtual clock keeps plain counters under a mutex, and
 * sleeping only adds to them.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace platform {
namespace {

class RealClock : public Clock {
 public:
  int64_t monotonic_ms() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  std::time_t wall_time() override { return std::time(nullptr); }
  void sleep_ms(int64_t ms) override {
    if (ms <= 0) {
      std::this_thread::yield();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

RealClock real_clock;
std::atomic<Clock*> current{&real_clock};
std::mutex virtual_mutex;

}  // namespace

Clock& clock() { return *current.load(std::memory_order_acquire); }
void set_clock(Clock* c) { current.store(c ? c : &real_clock, std::memory_order_release); }
bool clock_is_real() { return current.load(std::memory_order_acquire) == &real_clock; }

int64_t VirtualClock::monotonic_ms() {
  std::lock_guard<std::mutex> lock(virtual_mutex);
  return now_;
}
std::time_t VirtualClock::wall_time() {
  std::lock_guard<std::mutex> lock(virtual_mutex);
  // Whole seconds only: after 1999 virtual milliseconds the wall time has moved by 1.
  return wall0_ + static_cast<std::time_t>(now_ / 1000);
}
void VirtualClock::sleep_ms(int64_t ms) {
  {
    std::lock_guard<std::mutex> lock(virtual_mutex);
    if (ms > 0) {
      now_ += ms;
      slept_ += ms;
    }
  }
  // Done outside the lock, so another thread can run and read the new time.
  std::this_thread::yield();
}
void VirtualClock::advance(int64_t ms) {
  std::lock_guard<std::mutex> lock(virtual_mutex);
  // Leaves slept_ alone, so slept_ms() counts requested sleeps only.
  now_ += ms;
}
int64_t VirtualClock::slept_ms() const {
  std::lock_guard<std::mutex> lock(virtual_mutex);
  return slept_;
}

void DosSleep(int64_t ms) { clock().sleep_ms(ms); }
int64_t now_ms() { return clock().monotonic_ms(); }
std::tm local_time() {
  std::time_t t = clock().wall_time();
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

}  // namespace platform
