#pragma once
// The clock, date and blanker threads: what the input threads start, stop
// and hand keys to.
#include <atomic>
#include <cstdint>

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
// Seconds: start of the idle period; -1 starts the count again.
extern std::atomic<int32_t> idle_start_time;

void VXClockThread();
void VXDateThread();
void VXBlankerThread();

// One key typed on the blanked screen; pointer_flag non-zero shows the
// pointer again after unblanking.
int VXBlankerProcess(int key, int pointer_flag);
