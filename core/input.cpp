#include "core/input.h"

#include <algorithm>
#include <mutex>

#include "core/mode_bits.h"
#include "core/mouse_mapping.h"
#include "core/timer_threads.h"
#include "state/trace.h"
#include "state/key_table.h"
#include "state/settings.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/result_codes.h"

std::atomic<int16_t> key_slot{-1};
platform::RamSem kbd_sem;
platform::RamSem mouse_sem;
std::atomic<int16_t> kbd_thread_enabled{1};
std::atomic<int> break_pending{break_request_none};

namespace {

using platform::input_pipe;

// Bounds on waits for another thread, so that a thread that is gone never
// hangs the program.
constexpr int64_t mouse_switch_wait_ms = 2000;
constexpr int64_t close_wait_ms = 1000;
constexpr int64_t thread_join_ms = 1000;
constexpr int64_t thread_start_wait_ms = 5000;
// How often a reader waiting on the pipe looks at the script's end.
constexpr int64_t reader_check_ms = 50;

constexpr uint16_t mouse_thread_event_mask =
    platform::mou::button1_moved | platform::mou::button1_down | platform::mou::button2_down;

platform::Thread kbd_thread;
platform::Thread mouse_thread;
platform::Thread clock_thread;
platform::Thread date_thread;
platform::Thread blanker_thread;
platform::Thread empty_thread_handle;

bool gathering() { return mode_on(mb::show_all_mode) || mode_on(mb::grep_mode); }
bool keys_to_slot() { return mode_on(mb::thread_popup_active) || mode_on(mb::disk_check_raw_keys); }

void no_workers() {}

// key_table entry of a key code; codes outside the table are unbound.
int key_program(int code) { return code >= 0 && code < key_table_size ? key_table[code] : 0; }

// Whether the key last put into key_slot for a thread popup is the script's.
std::atomic<bool> popup_key_scripted{false};

std::atomic<BreakHandler> break_handler{nullptr};
// Set while DosHoldSignal holds the Break.
std::atomic<bool> signals_held{false};
std::atomic<int> reads_after_break{0};

// A pending request is handed to the handler; true when a Break is confirmed now or was before.
bool take_break_request() {
  if (mode_on(mb::break_requested)) {
    BreakHandler h = break_handler.load();
    if (++reads_after_break > break_reads_allowed && h) h(break_request_keeps_reading);
    return true;
  }
  int request = break_pending.exchange(break_request_none);
  if (request == break_request_none) return false;
  // A Break while the signals are held is dropped.
  if (request == break_request_key && signals_held.load()) return false;
  BreakHandler h = break_handler.load();
  return h && h(request);
}

// false: a confirmed Break ends the read.
bool read_record(InputRecord& r) {
  for (;;) {
    if (take_break_request()) return false;
    if (input_pipe().read(r, reader_check_ms)) return true;
    platform::script_idle_check(input_pipe().size() == 0);
  }
}

// Held by the keyboard thread for one poll. The thread does not set kbd_sem
// for its own polls: a reader testing kbd_sem would take such a hold for a
// lender's and leave the semaphore set behind it, stopping the keyboard.
std::mutex kbd_poll_mutex;

// Holds kbd_sem, and waits out a poll that already began.
void hold_kbd_sem() {
  platform::DosSemSet(kbd_sem);
  std::lock_guard<std::mutex> poll(kbd_poll_mutex);
}

// Entry and exit of the key readers: pipe_mode is set while they wait, and
// both it and kbd_sem are left as they were found.
struct ReaderState {
  bool pipe_mode_was_on;
  bool kbd_sem_was_held;
};

ReaderState reader_enter() {
  ReaderState s;
  s.pipe_mode_was_on = mode_on(mb::pipe_mode);
  s.kbd_sem_was_held = platform::DosSemWait(kbd_sem, platform::SEM_IMMEDIATE_RETURN) == rc_os::SEM_TIMEOUT;
  if (s.kbd_sem_was_held) platform::DosSemClear(kbd_sem);
  mode_set(mb::pipe_mode);
  return s;
}

void reader_exit(const ReaderState& s) {
  hold_kbd_sem();
  key_slot.store(-1);
  mode_put(mb::pipe_mode, s.pipe_mode_was_on);
  if (!s.kbd_sem_was_held) platform::DosSemClear(kbd_sem);
}

}  // namespace

void (*suspend_tree_workers_hook)() = no_workers;

int16_t upcase_key(int16_t code) {
  if (upcase.load() && code >= 'a' && code <= 'z') return static_cast<int16_t>(code - 32);
  return code;
}

void key_slot_store(int16_t code) {
  int16_t current = key_slot.load();
  for (;;) {
    if (current == 27) return;
    bool gather = gathering();
    if (gather && current == 13) return;
    int16_t value = gather && code != 27 ? 13 : code;
    if (key_slot.compare_exchange_weak(current, value)) return;
  }
}

void key_slot_discard_typed() {
  if (key_slot.load() != -1 && popup_key_scripted.load()) return;
  key_slot.store(-1);
}

bool break_confirmed() {
  if (mode_on(mb::break_requested)) return true;
  if (break_pending.load() == break_request_none) return false;
  const int request = break_pending.exchange(break_request_none);
  if (request == break_request_none) return false;
  BreakHandler h = break_handler.load();
  return h && h(request);
}

void set_break_handler(BreakHandler handler) {
  break_handler.store(handler);
  reads_after_break.store(0);
}

void DosHoldSignal(int action) { signals_held.store(action != 0); }

void kbd_deliver_key(int16_t code, bool scripted) {
  if (code == key::break_key && break_handler.load() && !signals_held.load()) {
    break_pending.store(break_request_key);
    return;
  }
  if (keys_to_slot()) {
    popup_key_scripted.store(scripted);
    key_slot.store(code);
  } else if (!mode_on(mb::pipe_mode) && (gathering() || code == key::esc)) {
    // A stop key for the work that runs: the work looks in the slot.
    key_slot_store(code);
  } else {
    // A reader waits, or the key is typed ahead: then it waits in the pipe
    // for the next reader, so that no step on the way takes it for a stop.
    input_pipe().write({static_cast<uint16_t>(code), 0, 0}, scripted);
  }
}

void mouse_deliver_record(const InputRecord& record) {
  auto code = static_cast<int16_t>(record.code);
  if (keys_to_slot()) {
    popup_key_scripted.store(false);
    key_slot.store(code);
  } else if (mode_on(mb::pipe_mode)) {
    if (!mode_on(mb::editor_running)) input_pipe().write(record);
  } else if (VXDoMouse(record, 0) == -1) {
    if (!mode_on(mb::editor_running)) input_pipe().write(record);
  } else {
    key_slot_store(code);
  }
}

bool input_awaited() {
  if (break_pending.load() != break_request_none) return false;
  if (mode_on(mb::thread_popup_active)) return key_slot.load() == -1;
  return mode_on(mb::pipe_mode) && input_pipe().reader_waiting_on_empty();
}

bool input_wanted() {
  // Nothing more until a reader has taken the Break.
  if (break_pending.load() != break_request_none) return false;
  if (keys_to_slot()) return key_slot.load() == -1;
  if (mode_on(mb::pipe_mode)) return input_pipe().reader_waiting_on_empty();
  if (gathering()) return key_slot.load() == -1;
  return false;
}

int kbd_thread_turn() {
  if (platform::DosSemWait(kbd_sem, 100) != 0) return -1;
  std::lock_guard<std::mutex> poll(kbd_poll_mutex);
  if (kbd_sem.is_set()) return -1;  // lent meanwhile
  platform::KeyInfo key;
  platform::KbdCharIn(key, platform::IO_NOWAIT);
  // Delivered inside the poll, so that a change of pipe_mode made under
  // kbd_sem is seen whole.
  // The blanked screen takes keys as typed: a password may hold lower case.
  if (key.available) kbd_deliver_key(screen_blanked.load() ? key.code : upcase_key(key.code), key.scripted);
  return key.available ? 1 : 0;
}

void VXKbdThread(const std::atomic<bool>& stop) {
  TRACE_FUNC();
  platform::KbdFlushBuffer();
  platform::DosSemClear(kbd_sem);
  uint64_t readers_seen = 0;
  while (!stop.load()) {
    if (kbd_thread_enabled.load() == 1) {
      // After a key, or when kbd_sem could not be had, poll again at once.
      if (kbd_thread_turn() != 0) continue;
    }
    // A reader that begins to wait before the next poll is served at once:
    // a key typed ahead (or the script's next) needs no extra turn.
    if (platform::clock_is_real())
      input_pipe().wait_reader_start(thread_sleep.load(), readers_seen);
    else
      VXSleep(thread_sleep.load());
  }
}

void MouseTracker::place(int row, int column) {
  row_ = static_cast<uint8_t>(std::clamp(row, 0, 255));
  column_ = static_cast<uint8_t>(std::clamp(column, 0, 255));
}

InputRecord MouseTracker::turn(const platform::MouEventInfo& event, int mouse_delay_ms) {
  using namespace mouse_event;
  namespace mou = platform::mou;
  if (event.time == 0) {
    // No event: a button still down repeats its release until the next
    // event (button 2 wins).
    uint16_t code = button2_down_ ? mouse_flag | button2_release : button1_down_ ? mouse_flag | button1_release : 0;
    return {code, row_, column_};
  }
  button1_down_ = button2_down_ = false;
  uint16_t code = 0;
  switch (event.fs) {
    case mou::button1_moved: code = mouse_flag | button1_drag; button1_down_ = true; break;
    case mou::button1_down: code = mouse_flag | button1_press; button1_down_ = true; break;
    case mou::button2_down: code = mouse_flag | button2_press; button2_down_ = true; break;
    case mou::button1_down | mou::button2_down:
      code = mouse_flag | both_press;
      button1_down_ = button2_down_ = true;
      break;
    default: break;
  }
  uint32_t time = event.time;
  bool counts = event.fs != 0 && event.fs != mou::button1_moved;
  if (counts && code != 0 && event.fs == last_state_ && last_time_ != 0 &&
      time - last_time_ <= static_cast<uint32_t>(std::max(mouse_delay_ms, 0))) {
    code |= double_click;
    time = 0;  // a third click starts a new pair
  }
  if (counts) {
    last_state_ = event.fs;
    last_time_ = time;
  }
  place(event.row, event.col);
  return {code, row_, column_};
}

void mouse_thread_turn(MouseTracker& tracker) {
  platform::MouEventInfo event;
  platform::MouReadEventQue(event, platform::MOU_NOWAIT);
  InputRecord r = tracker.turn(event, mouse_delay.load());
  if (r.code != 0) mouse_deliver_record(r);
}

void VXMouseThread(const std::atomic<bool>& stop) {
  TRACE_FUNC();
  platform::DosSemClear(mouse_sem);
  MouseTracker tracker;
  while (mouseenabled.load() != 9999 && !stop.load()) {
    if (mouseenabled.load() == 1) {
      int rc = platform::MouOpen();
      if (rc == 0) {
        platform::PtrLoc centre{static_cast<int16_t>(num_rows.load() / 2),
                                static_cast<int16_t>(screen_columns.load() / 2)};
        platform::MouSetPtrPos(centre);
        tracker.place(centre.row, centre.col);
        platform::DosSemClear(mouse_sem);
        platform::MouSetEventMask(mouse_thread_event_mask);
        while (mouseenabled.load() == 1 && !stop.load()) {
          mouse_thread_turn(tracker);
          VXSleep(thread_sleep.load());
        }
        platform::MouClose();
        platform::DosSemClear(mouse_sem);
        continue;
      }
      if (rc == rc_os::NO_MOUSE) {
        platform::DosSemClear(mouse_sem);
        mouseenabled.store(9999);
        break;
      }
    }
    VXSleep(thread_sleep.load());
  }
  platform::DosSemClear(mouse_sem);
}

void empty_thread() { TRACE_FUNC(); }

void start_input_threads() {
  TRACE_FUNC();
  platform::set_input_wanted_hook(input_wanted);
  platform::set_input_waiting_hook(input_awaited);
  input_pipe().discard();
  // The keyboard thread drops what was typed before the start and then
  // clears kbd_sem; the program goes on only then, so that no key typed
  // once the first screen shows is dropped.
  platform::DosSemSet(kbd_sem);
  kbd_thread.start("keyboard", VXKbdThread);
  platform::DosSemWait(kbd_sem, thread_start_wait_ms);
  mouse_thread.start("mouse", VXMouseThread);
}

void start_clock_thread() {
  TRACE_FUNC();
  clock_thread.start("clock", [](const std::atomic<bool>&) { VXClockThread(); });
  clock_enabled.store(1);
}

void start_timer_threads() {
  TRACE_FUNC();
  date_thread.start("date", [](const std::atomic<bool>&) { VXDateThread(); });
  blanker_thread.start("blanker", [](const std::atomic<bool>&) { VXBlankerThread(); });
  empty_thread_handle.start("empty", [](const std::atomic<bool>&) { empty_thread(); });
}

int command() {
  TRACE_FUNC();
  ReaderState entry = reader_enter();
  int result = -1;
  while (result == -1) {
    InputRecord r;
    int16_t pushed = mode_bits->pushed_key.exchange(0);
    if (pushed != 0) {
      r = {static_cast<uint16_t>(pushed), 0, 0};
    } else if (!read_record(r)) {
      result = 0;
      break;
    }
    bool mouse = is_mouse_record(r);
    bool raw = mode_on(mb::raw_key_mode);
    // A mouse record is never an index into key_table. A key typed on the
    // blanked screen comes as typed; read as a key program it is upper-cased.
    if (!mouse) result = raw ? r.code : key_program(upcase_key(static_cast<int16_t>(r.code)));
    if (alarm_beeping.load()) {
      alarm_beeping.store(0);
      result = -1;
      continue;
    }
    if (screen_blanked.load()) {
      // As typed: a password may hold lower-case letters.
      VXBlankerProcess(r.code, 1);
      result = -1;
      continue;
    }
    idle_start_time.store(-1);
    if (mouse) {
      int mapped = VXDoMouse(r, 1);
      if (mapped < 0) {
        result = -1;
        continue;
      }
      result = raw ? mapped : key_program(mapped);
    }
    if (result == 0) {
      platform::refusal_beep();
      result = -1;
    }
  }
  reader_exit(entry);
  return result;
}

int KbdIn() {
  TRACE_FUNC();
  ReaderState entry = reader_enter();
  int key = -1;
  while (key < 0) {
    InputRecord r;
    if (!read_record(r)) {
      key = 27;
      break;
    }
    int code = r.code;
    if (is_mouse_record(r)) {
      if (!mode_on(mb::ask_popup_up) && !mode_on(mb::field_input_active)) continue;
      code = VXDoMouse(r, 1);
      if (code < 0) continue;
    }
    const int typed = code;
    if (code < 256) code = upcase_key(static_cast<int16_t>(code));
    if (alarm_beeping.load()) {
      alarm_beeping.store(0);
      continue;
    }
    if (screen_blanked.load()) {
      VXBlankerProcess(typed, 0);
      continue;
    }
    idle_start_time.store(-1);
    key = code;
  }
  reader_exit(entry);
  return key;
}

void pipe_mode_under_kbd_sem(bool on) {
  hold_kbd_sem();
  mode_put(mb::pipe_mode, on);
  platform::DosSemClear(kbd_sem);
}

void EnableMousePtr() {
  TRACE_FUNC();
  if (mouseenabled.load() != 1 || !mouseasciimode.load()) return;
  if (mode_on(mb::mouse_pointer_suppressed) && !mode_on(mb::ask_popup_up) && !mode_on(mb::message_box_buttons))
    return;
  platform::MouDrawPtr();
}

void DisableMousePtrPos(int row, int column, int end_row, int end_column) {
  TRACE_FUNC();
  if (mouseenabled.load() != 1 || !mouseasciimode.load()) return;
  platform::MouRemovePtr({static_cast<int16_t>(row), static_cast<int16_t>(column), static_cast<int16_t>(end_row),
                          static_cast<int16_t>(end_column)});
}

void DisableMousePtr() {
  TRACE_FUNC();
  DisableMousePtrPos(0, 0, num_rows.load() - 1, screen_columns.load() - 1);
}

void VXEnableMouse() {
  TRACE_FUNC();
  int16_t m = mouseenabled.load();
  if (m == 1 || m == 9999) return;
  platform::DosSemSet(mouse_sem);
  mouseenabled.store(1);
  platform::DosSemWait(mouse_sem, mouse_switch_wait_ms);
  EnableMousePtr();
}

int VXDisableMouse() {
  TRACE_FUNC();
  int16_t m = mouseenabled.load();
  if (m == 0 || m == 9999) return -1;
  platform::DosSemSet(mouse_sem);
  mouseenabled.store(0);
  platform::DosSemWait(mouse_sem, mouse_switch_wait_ms);
  return 0;
}

void VXCloseMouseKeyBoard() {
  TRACE_FUNC();
  date_thread_run.store(0);
  platform::DosSemWait(date_sem, close_wait_ms);
  suspend_tree_workers_hook();
  clock_thread_run.store(0);
  platform::DosSemWait(clock_sem, close_wait_ms);
  blanker_thread_run.store(0);
  platform::DosSemWait(blanker_sem, close_wait_ms);
  kbd_thread.stop(thread_join_ms);
  mouse_thread.stop(thread_join_ms);
  empty_thread_handle.stop(thread_join_ms);
  date_thread.stop(thread_join_ms);
  // The clock and blanker threads end by their run flags; they are joined
  // so that nothing of them runs past the close-down.
  clock_thread.stop(thread_join_ms);
  blanker_thread.stop(thread_join_ms);
}

void speed_cursor(int speed) {
  TRACE_FUNC();
  using platform::keyboard_data_port;
  hold_kbd_sem();
  VXSleep(500);
  platform::port_write(keyboard_data_port, 0xF3);  // set typematic rate
  int reads = 0;
  bool acknowledged = false;
  while (reads < 1000 && !acknowledged) {
    acknowledged = platform::port_read(keyboard_data_port) == platform::keyboard_ack;
    ++reads;
  }
  if (acknowledged && reads <= 999) platform::port_write(keyboard_data_port, static_cast<uint8_t>(15 - speed));
  VXSleep(500);
  platform::DosSemClear(kbd_sem);
}
