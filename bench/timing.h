#pragma once
// The timing every benchmark shares.
#include <algorithm>
#include <chrono>
#include <functional>

// Seconds that one run of f takes.
inline double seconds_of(const std::function<void()>& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The fastest of `runs` runs of f, in seconds.
inline double best_of(int runs, const std::function<void()>& f) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) best = std::min(best, seconds_of(f));
  return best;
}
