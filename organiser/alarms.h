#pragma once
// Alarm state read by the key readers.
#include <atomic>
#include <cstdint>

// Set while the alarm rings; the next key only silences it.
extern std::atomic<int16_t> alarm_beeping;
