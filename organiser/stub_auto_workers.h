#pragma once
// Stand-in for the auto-execute and auto-backup workers until they exist.
#include <atomic>
#include <cstdint>

// Set while the worker runs.
extern std::atomic<int16_t> auto_execute_running;
extern std::atomic<int16_t> auto_backup_running;
