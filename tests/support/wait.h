#pragma once
// Waiting for a state that another thread brings about: never for a time.
#include <chrono>
#include <functional>
#include <thread>

// True once state() holds; false when it has not after a long while, so
// that a broken thread fails the test instead of hanging it.
inline bool eventually(const std::function<bool()>& state) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!state()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
