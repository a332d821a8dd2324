#pragma once
// The input threads and the key readers: keys and mouse events reach the
// program through the keyboard and mouse threads, which hand each record
// either to the input pipe (while a key reader waits) or to key_slot.
#include <atomic>
#include <cstdint>

#include "core/pointer.h"
#include "include/input_record.h"
#include "platform/mouse.h"
#include "platform/threads.h"

// One pending key for code that does not read the pipe (long operations look
// for Escape there); -1 empty. Every key reader empties it when it returns.
extern std::atomic<int16_t> key_slot;
// Keyboard ownership: clear = the keyboard thread may poll. Code that lends
// the keyboard to a child or reads it itself holds it set; the keyboard
// thread itself only waits for it.
extern platform::RamSem kbd_sem;
// Handshake with the mouse thread when the mouse is switched on or off.
extern platform::RamSem mouse_sem;
// The keyboard thread polls only while this is 1.
extern std::atomic<int16_t> kbd_thread_enabled;

// Thread start-up: keyboard thread, input pipe and mouse thread; the clock
// thread (and clock_enabled); the date and blanker threads and one thread
// that ends at once.
void start_input_threads();
void start_clock_thread();
void start_timer_threads();
void VXKbdThread(const std::atomic<bool>& stop);
void VXMouseThread(const std::atomic<bool>& stop);
void empty_thread();

// The next key's program offset (unbound keys beep and are skipped), or
// the key code itself in raw_key_mode; 0 once a Break was confirmed.
int command();
// The next key code; Escape (27) once a Break was confirmed.
int KbdIn();

// Requests for the key readers, raised where nothing may be asked (the
// keyboard thread, a signal handler, the end of a headless script) and
// acted on by the next key reader on its own thread.
enum BreakRequest : int {
  break_request_none = 0,
  break_request_key = 1,         // Break (key code 3, or SIGINT)
  break_request_script_end = 2,   // the headless script is used up
  break_request_keeps_reading = 3,  // a reader is still asked for keys long after a confirmed Break
  break_request_terminal_lost = 4,  // the terminal is gone (end of input, an I/O error, a hang-up)
};
extern std::atomic<int> break_pending;
// Answers true when the request ended in a confirmed Break (break_requested
// is then set and the readers answer at once). Without a handler the Break
// key is an ordinary key.
using BreakHandler = bool (*)(int request);
void set_break_handler(BreakHandler handler);
// For work that reads no key for a long time (a running key program, the
// steps of a long command): hands a pending request to the handler on this
// thread, as the next key read would. True when a Break is confirmed, now or
// before; the work then stops.
bool break_confirmed();
// Holds (1) or releases (0) the Break: while it is held the Break key is an
// ordinary key and a SIGINT is dropped (the password-locked screen).
void DosHoldSignal(int action);
// Readers answered after a confirmed Break before break_request_keeps_reading is raised.
inline constexpr int break_reads_allowed = 16;

// Switching the mouse on and off through the mouse thread.
void VXEnableMouse();
int VXDisableMouse();  // 0, or -1 when the mouse was off or absent

// Stops every thread at close-down.
void VXCloseMouseKeyBoard();
// Keyboard repeat rate, 0 (slowest) .. 15 (fastest).
void speed_cursor(int speed);

// Changes pipe_mode while holding kbd_sem, so that the keyboard thread sees
// either the old or the new delivery rule. The caller does not hold kbd_sem.
void pipe_mode_under_kbd_sem(bool on);

// The pieces of the threads, also used by the tests.

// With upcase on, a..z become A..Z.
int16_t upcase_key(int16_t code);
// The slot rules: a pending Escape stays; while SHOW ALL or a grep gathers,
// every key but Escape is stored as Enter and a pending Enter stays.
void key_slot_store(int16_t code);
// Empties key_slot, unless it holds a key of the script's that the keyboard
// thread put there for a thread popup (no flush drops one).
void key_slot_discard_typed();
// Where the keyboard thread puts a key it read (scripted: one of the
// script's, which no flush drops). With no reader waiting, Escape and the
// keys of a gather go to key_slot for the work that runs; any other key
// waits in the pipe for the next reader.
void kbd_deliver_key(int16_t code, bool scripted = false);
// Where the mouse thread puts a record it built.
void mouse_deliver_record(const InputRecord& record);
// Whether the program may be given a key now (the pacing of scripted input).
bool input_wanted();
// Whether it can go no further without one: a reader blocks on an empty
// pipe, or a thread popup on an empty slot (the end of a used-up script).
bool input_awaited();

// One poll of the keyboard thread: 1 a key was read, 0 none, -1 kbd_sem
// could not be had.
int kbd_thread_turn();

// The record building of the mouse thread: the last event (button state and
// time), the last pointer place and the two button-down flags.
class MouseTracker {
 public:
  // One turn: an event (time non-zero) or none. The record to deliver has
  // code 0 when there is nothing to deliver.
  InputRecord turn(const platform::MouEventInfo& event, int mouse_delay_ms);
  void place(int row, int column);

 private:
  uint16_t last_state_ = 0;
  uint32_t last_time_ = 0;  // 0: no click to pair with
  uint8_t row_ = 0;
  uint8_t column_ = 0;
  bool button1_down_ = false;
  bool button2_down_ = false;
};
// One turn of the mouse thread: reads the event queue without waiting and
// delivers the record.
void mouse_thread_turn(MouseTracker& tracker);
