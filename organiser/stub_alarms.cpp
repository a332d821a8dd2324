// Stand-in alarm state until the alarm clock exists.
#include "organiser/alarms.h"

std::atomic<int16_t> alarm_beeping{0};
