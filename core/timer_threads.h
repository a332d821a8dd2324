#pragma once
// The clock, date and blanker threads: what the input threads start, stop
// and hand keys to; the organiser timers the clock thread drives and the
// timers popup sets; the elapsed counter's texts; the blanked screen.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/screen.h"
#include "platform/threads.h"
#include "platform/video.h"

// Each thread sets its run flag when it starts and leaves its loop when the
// flag is 0; it clears its semaphore at the end of every cycle.
extern std::atomic<int16_t> clock_thread_run;
extern std::atomic<int16_t> date_thread_run;
extern std::atomic<int16_t> blanker_thread_run;
extern platform::RamSem clock_sem;
extern platform::RamSem date_sem;
extern platform::RamSem blanker_sem;

// The clock line is wanted.
extern std::atomic<int16_t> clock_enabled;
// Set while the alarm rings (the organiser's alarm clock sets it); the next
// key only silences it.
extern std::atomic<int16_t> alarm_beeping;
// Seconds: start of the idle period; -1 starts the count again.
extern std::atomic<int64_t> idle_start_time;

// The close-down stops the tree's background workers through this (set by
// the frame at start-up; until then there are none to stop).
extern void (*suspend_tree_workers_hook)();

void VXClockThread();
void VXDateThread();
void VXBlankerThread();

// One key typed on the blanked screen, as typed (before any upper-casing);
// pointer_flag non-zero shows the pointer again after unblanking.
int VXBlankerProcess(int key, int pointer_flag);

// The clock thread's turns for the organiser timers and the elapsed
// counter: the timers window's current timer (after the clock line was
// drawn; clock_cells is the line's text), the buzzer test of the running
// timers, and one turn of the elapsed counter.
void serve_timers_window(const std::string& clock_cells);
void check_timer_beeps();
void serve_elapsed_counter();

// ---------------------------------------------------------------- timers

inline constexpr int16_t TIMER_IDLE = 0;
inline constexpr int16_t TIMER_RUNNING = 1;
inline constexpr int16_t TIMER_START = 2;    // start asked (timers popup)
inline constexpr int16_t TIMER_STOP = 3;     // stop asked (timers popup)
inline constexpr int16_t TIMER_STOPPED = 4;
inline constexpr int16_t TIMER_BEEPING = 5;
inline constexpr int timer_count = 5;

// One organiser timer. The popup moves the state to TIMER_START or
// TIMER_STOP; the clock thread carries the requests out and sets the times
// (seconds) and the cells. The cells and texts are read and written under
// timer_table_mutex.
struct OrganiserTimer {
  std::atomic<int16_t> state{TIMER_IDLE};
  std::atomic<int64_t> start_time{0};
  std::atomic<int64_t> stop_time{0};
  // The timers window's clock cells at the start, and of the latest showing
  // while it ran (after the stop: the stop time).
  std::vector<platform::VioCell> start_cells;
  std::vector<platform::VioCell> last_cells;
  // Found in the elapsed text, it makes the timer beep ("0001 MINS 30").
  std::string buzzer_text;
  // The name and " is BEEPING!  Please Remember to STOP TIMER!".
  std::string beep_message;
};
extern std::array<OrganiserTimer, timer_count> timer_table;
extern std::mutex timer_table_mutex;
// The names by index, each with two leading blanks ("  GENERIC TIMER").
extern const std::array<const char*, timer_count> timer_names;
// The timer the timers popup shows.
extern std::atomic<int16_t> current_timer;
// The buzzer text and the beep message of timer t, under the lock.
std::string timer_buzzer_text(int t);
void set_timer_buzzer_text(int t, const std::string& text);
std::string timer_beep_message(int t);

// "(0012 MINS 34 SECS)": a timer's elapsed text for e seconds.
std::string timer_elapsed_text(int64_t e);
// "(12 MINS 34 SECS)", "(2 MINS)", "(1 MIN)", "(45 SECS) ": the elapsed
// counter's text for e seconds.
std::string counter_elapsed_text(int64_t e);

// Starts the timer beep thread, which tells the user of every beeping
// timer (set by the frame at start-up; until then nothing is told).
extern int (*tree_timer_thread_hook)();

// ---------------------------------------------------------------- blanker

// Blank at the next blanker cycle (the blanker command sets it).
extern std::atomic<int16_t> blank_now_request;
// Seconds since idle_start_time, worked out each cycle.
extern std::atomic<int64_t> idle_seconds;
// The screen saved before blanking, the frame flag and the clock state at
// that moment.
extern std::unique_ptr<ScreenBlock> blanker_saved_screen;
extern std::atomic<int16_t> blank_saved_frame;
extern std::atomic<int16_t> clock_display_before_blank;
// The keys typed on the blanked screen that may end with the password.
inline constexpr int unlock_key_window = 32;

// The big clock's record of the 8 characters it last drew; blanks make the
// next drawing renew every digit.
extern std::mutex big_clock_mutex;
extern std::string big_clock_digits;

// What the blanker reaches of the layers above the toolkit, set by the
// frame at start-up; until then each does nothing: the tree file written
// when the tree was changed, and the alarm and chime lines of the blanked
// screen.
extern void (*tree_output_thread_hook)();
extern void (*display_alarm_chimes_proc_hook)();

// One turn of the blanker thread (steps 2 to 5 of its cycle), for the
// thread and its tests.
void blanker_turn();
