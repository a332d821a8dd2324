#pragma once
// One clock for the whole program. Tests install a virtual clock whose
// sleeps advance its time at once instead of waiting.
#include <cstdint>
#include <ctime>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t monotonic_ms() = 0;   // for time-outs and intervals
  virtual std::time_t wall_time() = 0;  // local date and time shown to the user
  virtual void sleep_ms(int64_t ms) = 0;
};

Clock& clock();
// Installs a clock (nullptr puts the real one back). Not thread-safe: tests
// switch before starting threads.
void set_clock(Clock* c);

// A virtual clock: time moves only through sleeps and advance().
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(std::time_t start = 1735732800 /* 2025-01-01 12:00 UTC */) : wall0_(start) {}
  int64_t monotonic_ms() override;
  std::time_t wall_time() override;
  void sleep_ms(int64_t ms) override;
  void advance(int64_t ms);
  int64_t slept_ms() const;

 private:
  std::time_t wall0_;
  int64_t now_ = 0;
  int64_t slept_ = 0;
};

// Whether the installed clock is the real one (no test clock).
bool clock_is_real();

// DosSleep: the calling thread sleeps for ms milliseconds (0 yields).
void DosSleep(int64_t ms);
// Milliseconds since an arbitrary start, from the installed clock.
int64_t now_ms();
// Local broken-down time of the installed clock.
std::tm local_time();

}  // namespace platform
