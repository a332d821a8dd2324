#pragma once
// The auto-execute and auto-backup workers.
#include <atomic>
#include <cstdint>

#include "core/interpreter.h"
#include "core/queue.h"

// Set while the worker runs.
extern std::atomic<int16_t> auto_execute_running;
extern std::atomic<int16_t> auto_backup_running;
// The auto-backup worker's queue of files to copy.
extern Queue auto_backup_queue;

// Start the auto-execute and auto-backup workers; 0.
int tree_auto_execute_thread();
int tree_auto_backup_thread();
// Starts the timer beep thread, which tells the user of each beeping
// organiser timer; 0.
int tree_timer_thread();
// Commands 73 (auto_execute) and 75 (auto_backup).
int process_auto_execute_proc(int command, StatementRef statement, int item, int window_type);
int process_auto_backup_proc(int command, StatementRef statement, int item, int window_type);
