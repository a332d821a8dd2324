// Stand-in for the input threads and key readers until they exist.
#include "core/stub_input.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/keyboard.h"

// Hands out key codes, first from a mutex-guarded queue in the order pushed, then from the
// keyboard, and keeps the mouse switch as one atomic flag.
platform::RamSem kbd_sem;

namespace {
std::mutex key_mutex;
std::deque<int> queued_keys;
std::atomic<bool> mouse_on{true};
}  // namespace

void stub_push_key(int code) {
  std::lock_guard<std::mutex> lock(key_mutex);
  queued_keys.push_back(code);
}

int stub_pending_keys() {
  std::lock_guard<std::mutex> lock(key_mutex);
  return static_cast<int>(queued_keys.size());
}

int KbdIn() {
  {
    std::lock_guard<std::mutex> lock(key_mutex);
    if (!queued_keys.empty()) {
      int k = queued_keys.front();
      queued_keys.pop_front();
      return k;
    }
  }
  platform::KeyInfo key;
  // The queue lock is already released here, so stub_push_key can go on during a blocked keyboard
  // wait.
  do {
    platform::KbdCharIn(key, platform::IO_WAIT);
  } while (!key.available);
  return key.code;
}

// exchange reads and clears in one step, so of two racing callers only one gets 0.
int VXDisableMouse() { return mouse_on.exchange(false) ? 0 : -1; }
void VXEnableMouse() { mouse_on.store(true); }
bool stub_mouse_on() { return mouse_on.load(); }
void stub_set_mouse(bool on) { mouse_on.store(on); }
