// The clock and date threads: the clock line, the once-a-second checks,
// and the handshake (clock_sem) that lets drawing code wait out a cycle.
#include "core/clock_thread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

#include "core/interpreter.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/timer_threads.h"
#include "include/window_types.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "state/settings.h"
#include "state/trace.h"

std::atomic<int16_t> clock_thread_run{0};
std::atomic<int16_t> date_thread_run{0};
platform::RamSem clock_sem;
platform::RamSem date_sem;
std::atomic<int16_t> clock_enabled{0};
std::atomic<int16_t> alarm_beeping{0};

std::atomic<int16_t> clock_display{1};
std::atomic<int16_t> clock_display_save{0};
std::atomic<int16_t> clock_row{24};
std::atomic<int16_t> clock_column{29};
std::atomic<int16_t> clock_seconds_shown{1};
std::atomic<int16_t> list_clock_row{1};
std::atomic<int16_t> list_clock_column{37};
std::atomic<int16_t> list_clock_seconds_shown{1};
std::atomic<int16_t> tree_clock_row{21};
std::atomic<int16_t> tree_clock_column{40};
std::atomic<int16_t> tree_clock_seconds_shown{1};
ClockColors clock_colors{{15}, {1}};
std::atomic<int16_t> timers_window_open{0};
std::atomic<int16_t> timer_place_row{0};
std::atomic<int16_t> timer_place_column{0};
ClockColors timer_colors{{15}, {1}};
std::atomic<int16_t> editor_launch_code{0};

std::atomic<int16_t> counter_on{0};
std::atomic<int16_t> counter_shown{0};
std::atomic<int16_t> counter_row{2};
std::atomic<int16_t> counter_column{60};
std::atomic<int64_t> counter_start{-1};

namespace {

void no_check() {}
int no_reminder(int, StatementRef, int, int) { return LOOP_CONTINUE; }
void no_colours(int, int) {}

}  // namespace

void (*check_alarm_proc_hook)() = no_check;
void (*check_backup_proc_hook)() = no_check;
void (*check_chime_proc_hook)() = no_check;
void (*check_auto_proc_hook)() = no_check;
void (*vx_display_big_clock_hook)() = no_check;
int (*check_dates_popup_hook)(int command, StatementRef statement, int item, int window_type) = no_reminder;
void (*display_avail_memory_hook)() = no_check;
void (*refresh_mini_string_hook)() = no_check;
void (*update_vx_clock_colors_hook)(int back, int fore) = no_colours;
void (*update_vx_tree_clock_colors_hook)(int back, int fore) = no_colours;
int (*get_avail_memory_hook)(int64_t& size) = [](int64_t& size) { size = 0; return 1; };
std::string (*popup_item_file_name_hook)(int item) = [](int) { return std::string(); };

namespace {

// True while the clock thread is inside its loop: only then is there a
// cycle to wait for.
std::atomic<bool> clock_cycling{false};
thread_local bool on_clock_thread = false;

std::mutex text_mutex;
std::string latest_clock_text;
std::string checked_second_text;

// Set while a cycle of the clock thread draws or runs its checks, which is
// all VXClearClock has to wait out; the thread's sleep between cycles draws
// nothing and is not waited for.
std::mutex cycle_mutex;
std::condition_variable cycle_done;
bool cycle_drawing = false;

void drawing_begins() {
  std::lock_guard<std::mutex> lock(cycle_mutex);
  cycle_drawing = true;
}

void drawing_ends() {
  {
    std::lock_guard<std::mutex> lock(cycle_mutex);
    cycle_drawing = false;
  }
  cycle_done.notify_all();
}

constexpr int64_t clear_wait_ms = 50;
// The status texts of the tree panel are redrawn at most this often.
constexpr int64_t panel_refresh_seconds = 1;

int64_t now_seconds() { return static_cast<int64_t>(platform::clock().wall_time()); }

// How long the clock keeps away from an editor that is being started.
int64_t editor_pause_ms(int code) {
  switch (code) {
    case 26: case 67: case 93: case 94: return 3000;
    case 27: case 68: case 95: case 96: return 1000;
    default: return 0;
  }
}

void write_clock_cells(const std::string& text, uint8_t attr, int row, int column) {
  platform::VioWrtCellStr(platform::cells_from_text(text, attr), row, column);
}

// Seconds missed since the last checks are caught up to this many.
constexpr int64_t catch_up_seconds = 60;

void run_checks(int64_t previous, int64_t now) {
  int64_t first = now;
  if (previous >= 0 && now > previous) first = std::max(previous + 1, now - catch_up_seconds + 1);
  for (int64_t s = first; s <= now; ++s) {
    std::time_t t = static_cast<std::time_t>(s);
    std::tm local{};
    localtime_r(&t, &local);
    set_checked_second(asctime_text(local).substr(11, 8));
    check_alarm_proc_hook();
    check_backup_proc_hook();
    check_chime_proc_hook();
    check_auto_proc_hook();
  }
}

// Whether the clock line may be drawn over the screen shown now: on the
// tree screen only above the statistics panel or while the panel is shown.
bool clock_line_wanted() {
  // Never over a message line of the framed screen.
  const int row = clock_row.load();
  if (mode_on(mb::screen_framed) && row >= 0 && row < 64 && (framed_message_rows.load() >> row & 1)) return false;
  return display_mode.load() != display_tree || row < num_rows.load() - 5 || disk_stats_box_visible();
}

}  // namespace

std::string asctime_text(const std::tm& t) {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", days[(t.tm_wday % 7 + 7) % 7],
                months[(t.tm_mon % 12 + 12) % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 1900 + t.tm_year);
  return buf;
}

std::string clock_line_text(const std::string& text, bool framed, bool seconds) {
  std::string line = text;
  if (framed) {
    line = " " + text;
    if (!line.empty() && line.back() == '\n') line.back() = ' ';
  }
  size_t length = line.find('\n');
  if (length == std::string::npos) length = line.size();
  const size_t cut = seconds ? 5 : 8;
  return line.substr(0, length > cut ? length - cut : 0);
}

std::string clock_text() {
  std::lock_guard<std::mutex> lock(text_mutex);
  return latest_clock_text;
}

std::string checked_second() {
  std::lock_guard<std::mutex> lock(text_mutex);
  return checked_second_text;
}

void set_checked_second(const std::string& hh_mm_ss) {
  std::lock_guard<std::mutex> lock(text_mutex);
  checked_second_text = hh_mm_ss;
}

void VXClearClock() {
  TRACE_FUNC();
  // No cycle can be running when the thread is not in its loop, and the
  // clock thread never waits for itself.
  if (!clock_cycling.load() || on_clock_thread) return;
  // A cycle that begins after this reads what the caller changed before
  // (the mutex orders them); only one that already began is waited for.
  std::unique_lock<std::mutex> lock(cycle_mutex);
  cycle_done.wait_for(lock, std::chrono::milliseconds(2 * clear_wait_ms), [] { return !cycle_drawing; });
}

void set_vx_display(int flag, int, int row, int column, int seconds_switch, int fore, int back) {
  TRACE_FUNC();
  if (flag) {
    clock_seconds_shown = static_cast<int16_t>(seconds_switch);
    clock_row = static_cast<int16_t>(row);
    clock_column = static_cast<int16_t>(column);
    update_vx_clock_colors_hook(back, fore);
  } else {
    clock_row = list_clock_row.load();
    clock_column = list_clock_column.load();
    clock_seconds_shown = list_clock_seconds_shown.load();
    update_vx_clock_colors_hook(clock_back_color.load(), clock_fore_color.load());
  }
}

void VXClockThread() {
  TRACE_FUNC();
  on_clock_thread = true;
  std::string previous_second;
  int64_t previous_time = -1;
  int64_t panel_mark = now_seconds();
  clock_thread_run = 1;
  clock_cycling = true;
  while (clock_thread_run.load()) {
    const int16_t launch = editor_launch_code.load();
    if (mode.load() == external_mode && launch != 0) {
      if (int64_t ms = editor_pause_ms(launch)) VXSleep(ms);
      editor_launch_code = 0;
    }

    drawing_begins();
    const int64_t now = now_seconds();
    std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    const std::string text = asctime_text(local);
    {
      std::lock_guard<std::mutex> lock(text_mutex);
      latest_clock_text = text;
    }

    if (mode_on(mb::window_loop_active) && display_box_interior_mode(mode.load()) &&
        now > panel_mark + panel_refresh_seconds) {
      panel_mark = now;
      display_avail_memory_hook();
      refresh_mini_string_hook();
    }

    const std::string second = text.size() > 11 ? text.substr(11, 8) : std::string();

    if (mode_on(mb::dates_reminder_pending) && screen_blanked.load() == 0)
      check_dates_popup_hook(243, no_statement, file_no.load(), mode.load());

    const int16_t display = clock_display.load();
    if (display == 999) {
      vx_display_big_clock_hook();
      check_timer_beeps();
    } else if (display != 0) {
      if (clock_line_wanted()) {
        const bool framed = mode_on(mb::screen_framed);
        const bool seconds = clock_seconds_shown.load() != 0;
        write_clock_cells(clock_line_text(text, framed, seconds), clock_colors.attribute(), clock_row.load(),
                          clock_column.load());
        if (!seconds && timers_window_open.load()) {
          write_clock_cells(clock_line_text(text, framed, false), timer_colors.attribute(),
                            timer_place_row.load(), timer_place_column.load());
        }
        if (timers_window_open.load()) serve_timers_window(clock_line_text(text, framed, true));
      }
      check_timer_beeps();
    }

    if (counter_on.load()) {
      serve_elapsed_counter();
    } else {
      counter_start = -1;
    }

    if (!mode_on(mb::starting_up) && second != previous_second) {
      run_checks(previous_time, now);
      previous_second = second;
      previous_time = now;
    }

    drawing_ends();
    platform::DosSemClear(clock_sem);
    VXSleep(thread_sleep.load());
  }
  clock_cycling = false;
  platform::DosSemClear(clock_sem);
}

void VXDateThread() {
  TRACE_FUNC();
  date_thread_run = 1;
  while (date_thread_run.load()) {
    platform::DosSemSet(date_sem);
    platform::DosSemClear(date_sem);
    for (int i = 0; i < 300 && date_thread_run.load(); ++i) VXSleep(100);
  }
  platform::DosSemClear(date_sem);
}
