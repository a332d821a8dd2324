/*
 * Hands out key codes one at a time from two sources, the script first and then the terminal.
 * KbdCharIn polls through poll_key; both sources feed a KeyDecoder of their own, and mouse reports
 * found on the way are posted to the mouse queue. All state is guarded by kbd_mutex except the
 * hang-up flag, and functions ending in _locked expect it held. The end, lost and waiting hooks
 * are called after the lock is released, but the wanted and dump hooks run under it, so those two
 * must not call back into functions here that lock.
 */
#include "platform/keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/input_script.h"
#include "platform/key_decoder.h"
#include "platform/mouse.h"
#include "platform/terminal.h"
#include "platform/threads.h"

namespace platform {
namespace {

// Real time, for the quiet time after Escape and the end grace: both are
// about how a person or a test harness types, whatever clock is installed.
int64_t steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// std::_Exit runs no destructors and no atexit handlers, so the terminal has to be closed by hand
// before it.
void default_end() {
  screen_dump_append();
  terminal_close();
  std::_Exit(2);
}

struct Script {
  bool loaded = false;
  bool active = false;
  std::vector<ScriptItem> items;
  size_t index = 0;
  // Serves {wait} as its time limit too; -1 means that no timer runs.
  int64_t sleep_until = -1;  // clock time at which a running {sleep} ends
  uint32_t time_line = script_time_start;
  KeyDecoder decoder;
  bool handed_out = false;  // a key was given out; its taker has not polled again
};

std::mutex kbd_mutex;
Script script;
KeyDecoder terminal_decoder;
int64_t last_byte_ms = 0;
// The descriptor whose erase character was looked up last, so that tcgetattr runs once per
// descriptor and not at every poll.
int erase_checked_fd = -1;
InputWantedHook wanted_hook = nullptr;
InputWantedHook waiting_hook = nullptr;
ScriptHook end_hook = default_end;
ScriptHook dump_hook = screen_dump_append;
ScriptHook lost_hook = nullptr;
// The terminal's input ended or failed; its hook has been called.
bool terminal_lost = false;
std::atomic<bool> lost_told{false};
// A signal handler may not take kbd_mutex, so it sets just this flag; the next key read copies it
// into terminal_lost under the lock.
volatile std::sig_atomic_t hangup_noted = 0;
// Steady time of the first look that found the script used up and the program waiting; -1 when the
// last look did not.
int64_t idle_since = -1;
bool ended = false;

void reset_script_locked(std::vector<ScriptItem> items) {
  script.loaded = true;
  script.active = true;
  script.items = std::move(items);
  script.index = 0;
  script.sleep_until = -1;
  script.time_line = script_time_start;
  script.decoder.clear();
  script.handed_out = false;
  idle_since = -1;
  ended = false;
}

// loaded is set before anything else, so the environment is looked at once at most. A file that
// cannot be opened gives an empty text.
void ensure_script_locked() {
  if (script.loaded) return;
  script.loaded = true;
  const char* file = std::getenv("FOLDRIX_INPUT");
  bool from_file = file && *file;
  if (!from_file && !headless()) return;
  std::string text;
  if (from_file) {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  reset_script_locked(parse_script(text));
}

bool wanted() { return wanted_hook ? wanted_hook() : true; }

// This takes the mouse queue's lock inside kbd_mutex, so mouse code must not call in here while it
// holds its own lock.
bool used_up_locked() {
  return script.index >= script.items.size() && script.decoder.empty() && script.sleep_until < 0 &&
         !script.handed_out && mouse_events_pending() == 0 && input_pipe().scripted_waiting() == 0;
}

// The next key of the script, when the program wants one.
bool script_key_locked(int16_t& code) {
  // Items that give no key go round again within the same call. The bound keeps one call from
  // running on without end; the next poll goes on from the same index.
  for (int guard = 0; guard < 10000; ++guard) {
    if (!script.decoder.empty()) {
      // Keys are held back until earlier mouse events have been read, which keeps keys and clicks
      // in script order.
      if (mouse_events_pending() != 0 || !wanted()) return false;
      DecodedInput d;
      // A run of bytes is fed whole, so nothing more belongs to it.
      if (!script.decoder.next(d, true)) continue;
      if (d.kind == DecodedInput::key) {
        code = d.code;
        return true;
      }
      mouse_post_report(d.report, script.time_line++);
      return false;
    }
    if (script.index >= script.items.size()) return false;
    const ScriptItem& item = script.items[script.index];
    switch (item.kind) {
      case ScriptItem::bytes:
        script.decoder.feed(item.text);
        ++script.index;
        break;
      case ScriptItem::sleep: {
        int64_t now = now_ms();
        if (script.sleep_until < 0) {
          script.sleep_until = now + item.ms;
          script.time_line += static_cast<uint32_t>(item.ms);
        }
        if (now < script.sleep_until) return false;
        script.sleep_until = -1;
        ++script.index;
        break;
      }
      case ScriptItem::wait: {
        int64_t now = now_ms();
        if (script.sleep_until < 0) script.sleep_until = now + item.ms;
        // The wait ends when the text is on the screen or the time is up; after a timeout the
        // script goes on in the same way. The time line is not moved.
        if (now < script.sleep_until && screen_dump_text().find(item.text) == std::string::npos) return false;
        script.sleep_until = -1;
        ++script.index;
        break;
      }
      case ScriptItem::dump:
        if (mouse_events_pending() != 0 || !wanted()) return false;
        dump_hook();
        ++script.index;
        break;
      case ScriptItem::mouse: {
        if (mouse_events_pending() != 0 || !wanted()) return false;
        uint16_t fs = item.button == 1 ? mou::button1_down : item.button == 2 ? mou::button2_down : mou::button3_down;
        mouse_post_event(fs, item.row, item.column, script.time_line);
        mouse_post_event(0, item.row, item.column, script.time_line + 1);
        script.time_line += 2;
        ++script.index;
        return false;
      }
    }
  }
  return false;
}

void check_erase_character(int fd) {
  if (erase_checked_fd == fd) return;
  erase_checked_fd = fd;
  termios t{};
  if (::tcgetattr(fd, &t) == 0) terminal_decoder.set_ctrl_h_is_backspace(t.c_cc[VERASE] == 8);
}

// Moves what the terminal has into the decoder without waiting.
void read_terminal_locked(int fd) {
  check_erase_character(fd);
  char buf[256];
  // At most 16 reads of 256 bytes, 4096 in all, so steady input cannot keep the lock held here.
  for (int rounds = 0; rounds < 16; ++rounds) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, 0);
    if (ready < 0 && errno != EINTR && errno != EAGAIN) terminal_lost = true;
    if (ready <= 0) return;
    // Readable input is tested before the hang-up bits, since poll can report both and the last
    // bytes should still be read.
    if (!(p.revents & POLLIN)) {
      // Hung up, or no terminal any more, with nothing left to read.
      if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) terminal_lost = true;
      return;
    }
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A terminal in raw mode that polls readable and reads nothing has
    // reached the end of its input.
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) terminal_lost = true;
    if (n <= 0) return;
    terminal_decoder.feed(std::string_view(buf, static_cast<size_t>(n)));
    last_byte_ms = steady_ms();
  }
}

bool terminal_key_locked(int16_t& code) {
  if (hangup_noted) terminal_lost = true;
  int fd = terminal_input_fd();
  if (fd < 0 || terminal_lost) return false;
  read_terminal_locked(fd);
  // An Escape read at 1000 is still undecided at 1010, and from 1040 on it is taken as a key by
  // itself.
  bool complete = steady_ms() - last_byte_ms >= escape_quiet_ms;
  DecodedInput d;
  while (terminal_decoder.next(d, complete)) {
    if (d.kind == DecodedInput::key) {
      code = d.code;
      return true;
    }
    // Time 0 lets the queue stamp the report with the clock. The loop then goes on to look for a
    // key behind it.
    mouse_post_report(d.report, 0);
  }
  return false;
}

// waiting: what the caller saw of the program.
void idle_check(bool waiting) {
  ScriptHook hook = nullptr;
  {
    std::lock_guard<std::mutex> lock(kbd_mutex);
    ensure_script_locked();
    if (!script.active || ended || !headless()) return;
    if (!waiting || !used_up_locked()) {
      idle_since = -1;
      return;
    }
    int64_t now = steady_ms();
    if (idle_since < 0) {
      idle_since = now;
      return;
    }
    if (now - idle_since < script_end_grace_ms) return;
    ended = true;
    hook = end_hook;
  }
  hook();
}

// One no-wait look for a key. The caller is back, so a key it was given
// before has reached its place.
bool poll_key(int16_t& code, bool& scripted) {
  std::lock_guard<std::mutex> lock(kbd_mutex);
  ensure_script_locked();
  // This must come before used_up_locked, which would otherwise count the last key as still on its
  // way for good.
  script.handed_out = false;
  scripted = script.active && !used_up_locked();
  if (scripted) {
    script.handed_out = script_key_locked(code);
    return script.handed_out;
  }
  if (script.active && headless()) {
    // The terminal is not read here, but a hang-up is still noted so that lost_check can tell of
    // it.
    if (hangup_noted) terminal_lost = true;
    return false;
  }
  return terminal_key_locked(code);
}

// Tells of a lost terminal once, outside the lock.
void lost_check() {
  ScriptHook hook = nullptr;
  {
    std::lock_guard<std::mutex> lock(kbd_mutex);
    if (!terminal_lost || lost_told.load()) return;
    lost_told.store(true);
    hook = lost_hook;
  }
  if (hook) hook();
}

// The hook is copied under the lock and called outside it. Without a hook the answer is false,
// which idle_check takes as a program that is not waiting.
bool program_waits() {
  InputWantedHook hook;
  {
    std::lock_guard<std::mutex> lock(kbd_mutex);
    hook = waiting_hook;
  }
  return hook && hook();
}

}  // namespace

// Each round looks once without blocking and then sleeps 10 ms with no lock held, so other threads
// can flush or set hooks meanwhile. A waiting call returns with a key and not before.
int KbdCharIn(KeyInfo& key, int wait_flag) {
  key = {};
  for (;;) {
    int16_t code = 0;
    bool scripted = false;
    if (poll_key(code, scripted)) {
      key.available = true;
      key.code = code;
      key.scripted = scripted;
      return 0;
    }
    lost_check();
    if (wait_flag == IO_NOWAIT) {
      idle_check(program_waits());
      return 0;
    }
    idle_check(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int KbdFlushBuffer() {
  std::lock_guard<std::mutex> lock(kbd_mutex);
  terminal_decoder.clear();
  int fd = terminal_input_fd();
  if (fd >= 0 && !(script.active && headless())) {
    // Bytes the system still holds are pulled into the decoder just to be thrown away by the
    // second clear.
    read_terminal_locked(fd);
    terminal_decoder.clear();
  }
  input_pipe().discard_typed();
  return 0;
}

void set_input_wanted_hook(InputWantedHook hook) {
  std::lock_guard<std::mutex> lock(kbd_mutex);
  wanted_hook = hook;
}

void set_input_waiting_hook(InputWantedHook hook) {
  std::lock_guard<std::mutex> lock(kbd_mutex);
  waiting_hook = hook;
}

ScriptHook set_script_end_hook(ScriptHook hook) {
  std::lock_guard<std::mutex> lock(kbd_mutex);
  ScriptHook old = end_hook;
  // end_hook is kept non-null, since idle_check calls it without a test.
  end_hook = hook ? hook : default_end;
  return old;
}

ScriptHook set_terminal_lost_hook(ScriptHook hook) {
  std::lock_guard<std::mutex> lock(kbd_mutex);
  ScriptHook old = lost_hook;
  lost_hook = hook;
  return old;
}

void note_terminal_hangup() { hangup_noted = 1; }

ScriptHook set_script_dump_hook(ScriptHook hook) {
  std::lock_guard<std::mutex> lock(kbd_mutex);
  ScriptHook old = dump_hook;
  dump_hook = hook ? hook : screen_dump_append;
  return old;
}

void script_idle_check(bool waiting) { idle_check(waiting); }

bool script_active() {
  std::lock_guard<std::mutex> lock(kbd_mutex);
  ensure_script_locked();
  return script.active;
}

// Without an active script the answer is true.
bool script_used_up() {
  std::lock_guard<std::mutex> lock(kbd_mutex);
  ensure_script_locked();
  return !script.active || used_up_locked();
}

// This also marks the script as loaded, so FOLDRIX_INPUT is not consulted afterwards.
void script_load(std::string_view text) {
  std::lock_guard<std::mutex> lock(kbd_mutex);
  reset_script_locked(parse_script(text));
}

}  // namespace platform
