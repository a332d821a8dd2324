// Stand-in for the window records (see the header).
#include "core/stub_window_record.h"

#include <mutex>

namespace {
// Keeps a single window record that both window pointers start on, and logs the types passed to
// vx_mouse_set under a mutex.
WindowRecord first_window;
std::mutex calls_mutex;
std::vector<int> mouse_calls;
}  // namespace

WindowRecord* current_window = &first_window;
WindowRecord* main_window = &first_window;
std::atomic<int16_t> auto_torvane{0};

void vx_mouse_set(int window_type) {
  std::lock_guard<std::mutex> lock(calls_mutex);
  mouse_calls.push_back(window_type);
}

std::vector<int> stub_mouse_set_calls() {
  std::lock_guard<std::mutex> lock(calls_mutex);
  return mouse_calls;
}

void stub_clear_window_record() {
  // A fresh record brings back the member defaults, such as first_data_row 3.
  first_window = WindowRecord{};
  current_window = main_window = &first_window;
  std::lock_guard<std::mutex> lock(calls_mutex);
  mouse_calls.clear();
}
