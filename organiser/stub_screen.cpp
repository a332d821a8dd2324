// Stand-in for the screen primitives and screen modes until they exist.
#include "organiser/stub_screen.h"

#include <mutex>

// Draws nothing: each screen call is turned into a line of text and appended to one list, and a
// flag tells whether the save slot is in use. One mutex guards both the list and the flag.
std::atomic<int16_t> num_rows{25};

namespace {
std::mutex screen_mutex;
bool slot_full = false;
std::vector<std::string> calls;

// Takes screen_mutex itself, so a caller must not hold it: std::mutex is not recursive.
void record(const std::string& what) {
  std::lock_guard<std::mutex> lock(screen_mutex);
  calls.push_back(what);
}
}  // namespace

void save() {
  record("save");
  // Locked only after record has returned and released the mutex; taking it earlier would
  // deadlock.
  std::lock_guard<std::mutex> lock(screen_mutex);
  slot_full = true;
}
void restore() {
  record("restore");
  std::lock_guard<std::mutex> lock(screen_mutex);
  slot_full = false;
}
void clear_screen(int flag) { record("clear_screen " + std::to_string(flag)); }
void reset_screen_color_default(int flag) { record("reset_screen_color_default " + std::to_string(flag)); }
void reset_screen_color(int clear_flag, int window_type) {
  record("reset_screen_color " + std::to_string(clear_flag) + " " + std::to_string(window_type));
}
void hide_cursor() { record("hide_cursor"); }
int reset_mode(int rows) {
  record("reset_mode " + std::to_string(rows));
  return 0;
}

bool stub_screen_slot_full() {
  std::lock_guard<std::mutex> lock(screen_mutex);
  return slot_full;
}
// Returns a copy made under the lock, so later calls do not change what the caller holds.
std::vector<std::string> stub_screen_calls() {
  std::lock_guard<std::mutex> lock(screen_mutex);
  return calls;
}
void stub_screen_reset() {
  std::lock_guard<std::mutex> lock(screen_mutex);
  calls.clear();
  slot_full = false;
}
