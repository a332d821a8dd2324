#pragma once
// The clock line: what the drawing code and the screens need of the clock
// thread (its thread body and run flags are in core/timer_threads.h).
#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>

#include "core/interpreter.h"

// Waits (at most twice 50 ms) until the clock thread has finished any
// drawing cycle it began, so that a caller may draw where the clock draws.
void VXClearClock();

// Places the clock line: flag non-zero takes row, column, the seconds
// switch and the colours (99: the clock colour setting); flag 0 puts the
// list screens' clock back.
void set_vx_display(int flag, int ignored, int row, int column, int seconds_switch, int fore, int back);

// 0: no clock line; 1: the clock line is drawn; 999: the big clock instead.
extern std::atomic<int16_t> clock_display;
// The save word of the save_clock command and the child-program launchers.
extern std::atomic<int16_t> clock_display_save;
// The clock line in use, and the places of the list and tree screens.
extern std::atomic<int16_t> clock_row;
extern std::atomic<int16_t> clock_column;
extern std::atomic<int16_t> clock_seconds_shown;
extern std::atomic<int16_t> list_clock_row;
extern std::atomic<int16_t> list_clock_column;
extern std::atomic<int16_t> list_clock_seconds_shown;
extern std::atomic<int16_t> tree_clock_row;
extern std::atomic<int16_t> tree_clock_column;
extern std::atomic<int16_t> tree_clock_seconds_shown;

struct ClockColors {
  std::atomic<int16_t> fore;
  std::atomic<int16_t> back;
  uint8_t attribute() const { return static_cast<uint8_t>((back.load() & 0x0F) << 4 | (fore.load() & 0x0F)); }
};
extern ClockColors clock_colors;
// The timers window hand-over: open flag, place of its three clock lines
// and its colours.
extern std::atomic<int16_t> timers_window_open;
extern std::atomic<int16_t> timer_place_row;
extern std::atomic<int16_t> timer_place_column;
extern ClockColors timer_colors;
// The command code of an editor launch in progress (0 none).
extern std::atomic<int16_t> editor_launch_code;

// The elapsed counter of long operations.
extern std::atomic<int16_t> counter_on;
extern std::atomic<int16_t> counter_shown;
extern std::atomic<int16_t> counter_row;
extern std::atomic<int16_t> counter_column;
extern std::atomic<int64_t> counter_start;  // seconds; -1 not started

// The latest date and time text in asctime form ("Wed Jan  1 12:00:00 2025\n").
std::string clock_text();
std::string asctime_text(const std::tm& t);
// The time of day (hh:mm:ss) the once-a-second checks are run for. The
// clock thread sets it before each round: one round for every second since
// the last, oldest first and at most a minute of them, so that a second it
// spent in a tune or an editor pause is not missed.
std::string checked_second();
void set_checked_second(const std::string& hh_mm_ss);
// The cells the clock line shows for a clock text: with the frame a blank
// first and the newline as a blank, then cut to L - 5 cells (seconds) or
// L - 8 (no seconds).
std::string clock_line_text(const std::string& text, bool framed, bool seconds);

// What the clock thread runs of the layers above the toolkit, set by the
// frame at start-up; until then each does nothing (no reminder shows, the
// colours stay).
// Once a second: the alarm, backup, chime and auto-execute checks.
extern void (*check_alarm_proc_hook)();
extern void (*check_backup_proc_hook)();
extern void (*check_chime_proc_hook)();
extern void (*check_auto_proc_hook)();
// The big clock of the blanked screen.
extern void (*vx_display_big_clock_hook)();
// The dates reminder, again every cycle while it is pending.
extern int (*check_dates_popup_hook)(int command, StatementRef statement, int item, int window_type);
// The free memory and the status text of the tree statistics panel.
extern void (*display_avail_memory_hook)();
extern void (*refresh_mini_string_hook)();
// The clock line's colours (99: the clock colour setting).
extern void (*update_vx_clock_colors_hook)(int back, int fore);
// The tree screen's clock colours (99: the clock colour setting).
extern void (*update_vx_tree_clock_colors_hook)(int back, int fore);
// 0 with the free memory in size, or a non-zero code.
extern int (*get_avail_memory_hook)(int64_t& size);
// The file name a todo popup item names ("" when there is none).
extern std::string (*popup_item_file_name_hook)(int item);
