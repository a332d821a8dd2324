#pragma once
// The start-up switches the screens read.
#include <atomic>
#include <cstdint>

#include "core/startup.h"

// The first installation was a quick one (set by the installation).
extern std::atomic<int16_t> quick_install;
