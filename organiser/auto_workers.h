#pragma once
// The automatic execute and backup runs, the date-coded name stems they
// put into names, their background threads, and the thread that tells the
// user of a beeping organiser timer.
#include <atomic>
#include <cstdint>
#include <string>

#include "core/interpreter.h"
#include "core/queue.h"

// Set while the execute run or the backup run is inside its work; a second
// entry into the same run does nothing.
extern std::atomic<int16_t> auto_execute_running;
extern std::atomic<int16_t> auto_backup_running;
// Set while a background execute or backup thread runs; it refuses both
// starters.
extern std::atomic<int16_t> auto_backup_busy_flag;

// The backup's progress, 27 characters ("    BACKING UP: 33%        ");
// the tree statistics panel shows its first 22 through mini_string.
std::string backup_progress_text();
// text with the percentage of copied of count in its columns 15..18,
// right-aligned ("  5%", " 33%", "100%").
std::string backup_progress_step(std::string text, uint32_t copied, uint32_t count);

// The date-coded stem of kind 0..4 for the current date and time (month
// code and year; with the day; with day code, hour and minute; with the
// second; month name, day, year, '.', hour letter, minute). Another kind
// leaves out empty.
void get_file_name(std::string& out, int kind);
// Replaces every &MONTH, &DAY, &TIME and &FULLTIME of text by its stem.
std::string replace_date_tokens(std::string text);

// Start the background execute and backup threads unless one runs; 0.
int tree_auto_execute_thread();
int tree_auto_backup_thread();
// Starts the timer beep thread, which tells the user of each beeping
// organiser timer; 0.
int tree_timer_thread();
// Commands 73 (autoexecute) and 75 (autobackup): the runs on the calling
// thread; LOOP_CONTINUE.
int process_auto_execute_proc(int command, StatementRef statement, int item, int window_type);
int process_auto_backup_proc(int command, StatementRef statement, int item, int window_type);
// Waits for the background threads to end (the close-down, tests).
void join_auto_workers();
