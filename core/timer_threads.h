#pragma once
// The clock, date and blanker threads: what the input threads start, stop
// and hand keys to.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/threads.h"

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
extern std::atomic<int32_t> idle_start_time;

// The close-down stops the tree's background workers through this (set by
// the frame at start-up; until then there are none to stop).
extern void (*suspend_tree_workers_hook)();
// The blanker writes a changed tree through this before it blanks: the
// tree file output starter, tree_output_thread (set by the frame at
// start-up; until then nothing is written).
extern void (*tree_output_thread_hook)();
// Set by the blanker command: blank at the next cycle, which clears it.
extern std::atomic<int16_t> blank_now_request;

void VXClockThread();
void VXDateThread();
void VXBlankerThread();

// One key typed on the blanked screen; pointer_flag non-zero shows the
// pointer again after unblanking.
int VXBlankerProcess(int key, int pointer_flag);

// The clock thread's turns for the organiser timers and the elapsed
// counter: the timers window's current timer (after the clock line was
// drawn; clock_cells is the line's text), the buzzer test of the running
// timers, and one turn of the elapsed counter.
void serve_timers_window(const std::string& clock_cells);
void check_timer_beeps();
void serve_elapsed_counter();
