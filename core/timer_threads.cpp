// The blanker thread and the blanked screen, the organiser timers and the
// elapsed counter: what the clock thread and the key readers hand over.
#include "core/timer_threads.h"

#include <cstdio>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/interpreter.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "include/command_numbers.h"
#include "include/window_types.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/text_width.h"
#include "state/settings.h"
#include "state/settings_store.h"
#include "state/trace.h"

// Blanks the idle screen and brings it back, runs the organiser timers and draws the elapsed
// counter. The blanker thread calls blanker_turn each cycle, which measures idle time and may end
// in blank_screen; keys handed to VXBlankerProcess lead to unblank_screen, which puts back what
// blanking saved. Timers move through atomic states: serve_timers_window carries out start and
// stop requests and draws, while check_timer_beeps turns a running timer into a beeping one. The
// hooks start as functions that do nothing, so they can be called before others are installed.
std::atomic<int16_t> blanker_thread_run{0};
platform::RamSem blanker_sem;
std::atomic<int64_t> idle_start_time{-1};

std::array<OrganiserTimer, timer_count> timer_table;
std::mutex timer_table_mutex;
const std::array<const char*, timer_count> timer_names = {
    "  GENERIC TIMER", "  MEETING TIMER", "  PARKING LOT TIMER", "  TELEPHONE CALL TIMER 1",
    "  TELEPHONE CALL TIMER 2"};
std::atomic<int16_t> current_timer{0};

std::atomic<int16_t> blank_now_request{0};
std::atomic<int64_t> idle_seconds{0};
std::unique_ptr<ScreenBlock> blanker_saved_screen;
std::atomic<int16_t> blank_saved_frame{0};
std::atomic<int16_t> clock_display_before_blank{0};
std::mutex big_clock_mutex;
std::string big_clock_digits = "        ";

namespace {

int no_timer_thread() { return 0; }
void nothing() {}

}  // namespace

int (*tree_timer_thread_hook)() = no_timer_thread;
void (*tree_output_thread_hook)() = nothing;
void (*display_alarm_chimes_proc_hook)() = nothing;

namespace {

int64_t now_seconds() { return static_cast<int64_t>(platform::clock().wall_time()); }

std::string padded_number(int64_t n, size_t digits) {
  std::string s = std::to_string(n);
  // Longer numbers are kept whole: 7 with 4 digits gives "0007", 12345 stays "12345".
  return s.size() < digits ? std::string(digits - s.size(), '0') + s : s;
}

void write_cells(const std::vector<platform::VioCell>& cells, int row, int column) {
  if (!cells.empty()) platform::VioWrtCellStr(cells, row, column);
}

// The keys typed on the blanked screen, under unlock_mutex (any key reader
// may hand one over). Wiped whenever the screen comes back.
std::mutex unlock_mutex;
std::string unlock_keys;

// Blanking and unblanking never overlap: a key read while the blanker is
// still blanking waits for it.
std::mutex blank_mutex;

// Whether the keys typed end with the password: each tail of the key
// window is tried against the stored hash.
bool password_typed() {
  // With "xabc" typed, the tails "c", "bc", "abc" and "xabc" are tried, so wrong keys before the
  // password do no harm and no Enter is needed.
  for (size_t n = 1; n <= unlock_keys.size(); ++n)
    if (password_matches(unlock_keys.substr(unlock_keys.size() - n))) return true;
  return false;
}

void wipe_unlock_keys() {
  for (char& c : unlock_keys) c = '\0';
  unlock_keys.clear();
}

void blank_screen() {
  std::lock_guard<std::mutex> lock(blank_mutex);
  // Inhibit mode restarts the idle count instead of blanking. A pending blank_now_request stays
  // set, so later turns try again.
  if (inhibit_mode()) {
    idle_start_time = -1;
    return;
  }
  // The clock state must be read before the 0 below overwrites it, and the screen saved before
  // clear_screen, because unblank_screen restores from these copies.
  clock_display_before_blank = clock_display.load();
  blank_now_request = 0;
  clock_display = 0;
  blanker_saved_screen = save_screen();
  if (mode_on(mb::tree_modified)) tree_output_thread_hook();
  screen_blanked = 1;
  VXClearClock();
  set_screen_color(0, 0);
  blank_saved_frame = mode_on(mb::screen_framed) ? 1 : 0;
  clear_screen(1);
  // A locked screen must not be left through the Break key, with or
  // without the big clock.
  if (password_is_set()) DosHoldSignal(1);
  if (blanker_clock_flag.load()) {
    {
      std::lock_guard<std::mutex> digits(big_clock_mutex);
      big_clock_digits = "        ";
    }
    clock_display = 999;
  }
  mode_set(mb::blank_shown);
  if (blanker_clock_flag.load()) display_alarm_chimes_proc_hook();
}

void unblank_screen(int pointer_flag) {
  std::lock_guard<std::mutex> lock(blank_mutex);
  if (display_mode.load() == display_tree)
    update_vx_tree_clock_colors_hook(99, 99);
  else
    update_vx_clock_colors_hook(99, 99);
  mode_clear(mb::blank_shown);
  mode_put(mb::screen_framed, blank_saved_frame.load() != 0);
  clock_display = clock_display_before_blank.load();
  // A big clock cycle that began before the change would draw over the
  // screen put back.
  VXClearClock();
  restore_screen(blanker_saved_screen.get());
  blanker_saved_screen.reset();
  // The old idle start would make the next turn blank the screen again. blanker_turn returns at
  // once while screen_blanked is set, so that flag is cleared only after the restore and this
  // reset.
  idle_start_time = -1;
  DosHoldSignal(0);
  screen_blanked = 0;
  if (pointer_flag) EnableMousePtr();
}

}  // namespace

// ---------------------------------------------------------------- timers

std::string timer_buzzer_text(int t) {
  if (t < 0 || t >= timer_count) return {};
  std::lock_guard<std::mutex> lock(timer_table_mutex);
  return timer_table[static_cast<size_t>(t)].buzzer_text;
}

void set_timer_buzzer_text(int t, const std::string& text) {
  if (t < 0 || t >= timer_count) return;
  std::lock_guard<std::mutex> lock(timer_table_mutex);
  timer_table[static_cast<size_t>(t)].buzzer_text = text;
}

std::string timer_beep_message(int t) {
  if (t < 0 || t >= timer_count) return {};
  std::lock_guard<std::mutex> lock(timer_table_mutex);
  return timer_table[static_cast<size_t>(t)].beep_message;
}

// For e = 754, m is 12 and s is 754 - 720 = 34, giving "(0012 MINS 34 SECS)". check_timer_beeps
// searches this text, so a change of its format also changes which buzzer texts match.
std::string timer_elapsed_text(int64_t e) {
  const int64_t m = e / 60;
  const int64_t s = e - 60 * m;
  return "(" + padded_number(m, 4) + " MINS " + padded_number(s, 2) + " SECS)";
}

// 60 gives "(1 MIN)", 119 gives "(1 MIN 59 SECS)" and 120 gives "(2 MINS)"; below 120 the minute
// count is 1, hence the singular.
std::string counter_elapsed_text(int64_t e) {
  if (e < 60) return "(" + std::to_string(e) + " SECS) ";
  const int64_t m = e / 60;
  const int64_t s = e % 60;
  const char* minutes = e < 120 ? " MIN" : " MINS";
  if (s == 0) return "(" + std::to_string(m) + minutes + ")";
  return "(" + std::to_string(m) + minutes + " " + std::to_string(s) + " SECS)";
}

void serve_timers_window(const std::string& clock_cells) {
  const int t = current_timer.load();
  if (t < 0 || t >= timer_count) return;
  OrganiserTimer& timer = timer_table[static_cast<size_t>(t)];
  const uint8_t attr = timer_colors.attribute();
  const std::vector<platform::VioCell> cells = platform::cells_from_text(clock_cells, attr);
  const int r = timer_place_row.load();
  const int c = timer_place_column.load();
  const int64_t now = now_seconds();
  std::lock_guard<std::mutex> lock(timer_table_mutex);
  int16_t state = timer.state.load();
  int64_t elapsed = 0;
  switch (state) {
    case TIMER_IDLE:
      write_cells(cells, r, c);
      return;
    case TIMER_START:
      timer.start_time = now;
      timer.start_cells = cells;
      // The exchange succeeds only if the state is still the one read above, so a request made in
      // between is not overwritten. Elapsed time is first drawn on a later call.
      timer.state.compare_exchange_strong(state, TIMER_RUNNING);
      return;
    case TIMER_RUNNING:
    case TIMER_BEEPING:
    case TIMER_STOP:
      write_cells(timer.start_cells, r, c);
      write_cells(cells, r + 1, c);
      timer.last_cells = cells;
      elapsed = now - timer.start_time.load();
      // The turn that carries out the stop stores last_cells and stop_time from the same call; the
      // stopped state then shows these frozen values.
      if (state == TIMER_STOP && timer.state.compare_exchange_strong(state, TIMER_STOPPED)) timer.stop_time = now;
      break;
    case TIMER_STOPPED:
      write_cells(timer.start_cells, r, c);
      write_cells(timer.last_cells, r + 1, c);
      elapsed = timer.stop_time.load() - timer.start_time.load();
      break;
    default:
      return;
  }
  write_cells(platform::cells_from_text(timer_elapsed_text(elapsed), attr), r + 2, c);
}

void check_timer_beeps() {
  const int64_t now = now_seconds();
  bool began = false;
  {
    std::lock_guard<std::mutex> lock(timer_table_mutex);
    for (size_t t = 0; t < timer_table.size(); ++t) {
      OrganiserTimer& timer = timer_table[t];
      int16_t state = timer.state.load();
      // An empty buzzer text has to be skipped, since find would match it at once.
      if (state != TIMER_RUNNING || timer.buzzer_text.empty()) continue;
      // "0001 MINS 30" matches at 90 seconds, while "0001 MINS" matches from 60 to 119. Moving to
      // TIMER_BEEPING keeps a text that goes on matching from starting the beep again.
      if (timer_elapsed_text(now - timer.start_time.load()).find(timer.buzzer_text) == std::string::npos) continue;
      if (!timer.state.compare_exchange_strong(state, TIMER_BEEPING)) continue;
      timer.beep_message = std::string(timer_names[t]) + message_table[MSG_TIMER_BEEPING];
      began = true;
    }
  }
  // One call serves all timers that began in this turn. It comes after the lock is released,
  // because timer_beep_message takes the same non-recursive mutex.
  if (began) tree_timer_thread_hook();
}

void serve_elapsed_counter() {
  const int64_t now = now_seconds();
  int64_t e = 0;
  // A start of -1 means not yet counting. It is set before the counter_shown test, so the seconds
  // also run while the counter is hidden.
  if (counter_start.load() == -1)
    counter_start = now;
  else
    e = now - counter_start.load();
  if (!counter_shown.load()) return;

  constexpr int field = 17;
  std::string text = counter_elapsed_text(e);
  const int width = platform::display_width(text);
  // Shorter texts are centred in 17 cells, the width of "(59 MINS 59 SECS)": "(45 SECS) " has 10,
  // so (17 - 10) / 2 = 3 blanks go in front. Wider texts are written whole.
  if (width < field) text = platform::fit_to_width(std::string(static_cast<size_t>((field - width) / 2), ' ') + text, field);

  const int row = counter_row.load();
  const int column = counter_column.load();
  // The background is the one left of the counter (at column 0 its own).
  std::vector<platform::VioCell> beside;
  platform::VioReadCellStr(beside, 1, row, column > 0 ? column - 1 : 0);
  // The high four bits of an attribute are the background: 0x1F gives 1. The foreground is then
  // chosen to suit that background.
  const int back = beside.empty() ? 0 : beside[0].attr >> 4;
  int fore;
  if (back == message_back_color.load())
    fore = message_fore_color.load();
  else if (back == tree_back_color.load() && is_tree_type(mode.load()))
    fore = tree_fore_color.load();
  else if (back == 0)
    fore = 15;
  else if (back == 15)
    fore = 0;
  else
    fore = start_attribute.load() & 0x0F;
  write_cells(platform::cells_from_text(text, static_cast<uint8_t>(back << 4 | (fore & 0x0F))), row, column);
}

// ---------------------------------------------------------------- blanker

void blanker_turn() {
  if (screen_blanked.load() || mode_on(mb::main_view_hidden)) return;
  const int interval = blanker_interval.load();
  if (!blank_now_request.load() && interval <= 0) {
    idle_start_time = -1;
    return;
  }
  if (interval > 0) {
    const int64_t now = now_seconds();
    // While one of these holds, the start moves along with now, so idle_seconds is 0 and running
    // work does not count as idle.
    if (idle_start_time.load() == -1 || mode.load() == external_mode || mode_on(mb::subtree_function_running) ||
        mode_on(mb::show_all_collecting))
      idle_start_time = now;
    idle_seconds = now - idle_start_time.load();
    const int lock = blanker_securewait_time.load();
    // A negative lock time turns the keyboard lock off. The -1 stored here also fails the idle
    // test below, so the same idle time does not by itself blank the screen too.
    if (lock >= 0 && idle_seconds.load() >= lock) {
      idle_start_time = -1;
      if (mode_on(mb::tree_modified)) tree_output_thread_hook();
      command_table[cmd_keyboard_lock](cmd_keyboard_lock, no_statement, file_no.load(), mode.load());
    }
  }
  if ((interval > 0 && idle_seconds.load() >= interval && idle_start_time.load() != -1) || blank_now_request.load())
    blank_screen();
}

void VXBlankerThread() {
  TRACE_FUNC();
  blanker_thread_run = 1;
  while (blanker_thread_run.load()) {
    // The semaphore is set for the length of a turn and clear during the sleep, so a thread that
    // waits for it knows when no turn is under way.
    platform::DosSemSet(blanker_sem);
    blanker_turn();
    platform::DosSemClear(blanker_sem);
    VXSleep(thread_sleep.load());
  }
  platform::DosSemClear(blanker_sem);
}

int VXBlankerProcess(int key, int pointer_flag) {
  TRACE_FUNC();
  std::lock_guard<std::mutex> lock(unlock_mutex);
  if (password_is_set()) {
    // These codes are refused before they reach unlock_keys, so they neither break up a password
    // being typed nor push older keys out.
    if (key == 0 || key == 256 || key == 13) {
      platform::refusal_beep();
      return 0;
    }
    // The 33rd key drops the oldest, so password_typed searches the last 32 keys at most.
    if (unlock_keys.size() == unlock_key_window) unlock_keys.erase(0, 1);
    unlock_keys += static_cast<char>(key & 0xFF);
    if (!password_typed()) return 0;
  }
  // Without a password the first key gets here. unlock_mutex is still held when unblank_screen
  // takes blank_mutex; taking the two in the opposite order elsewhere could deadlock.
  wipe_unlock_keys();
  unblank_screen(pointer_flag);
  return 0;
}
