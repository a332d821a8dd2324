// The organiser timers and the elapsed counter as the clock thread serves
// them, and the blanker: its idle count, the lock command, the blanked
// screen and the password that unblanks it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/interpreter.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/timer_threads.h"
#include "include/command_numbers.h"
#include "state/settings.h"
#include "state/settings_store.h"
#include "tests/core/test_message_boxes_helpers.h"
#include "tests/support/stand_ins.h"

namespace {

using box_test::text_at;

class Timers : public box_test::BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    for (OrganiserTimer& t : timer_table) {
      t.state = TIMER_IDLE;
      t.start_time = 0;
      t.stop_time = 0;
      std::lock_guard<std::mutex> lock(timer_table_mutex);
      t.start_cells.clear();
      t.last_cells.clear();
      t.buzzer_text.clear();
      t.beep_message.clear();
    }
    current_timer = 0;
    timers_window_open = 1;
    timer_place_row = 10;
    timer_place_column = 20;
    timer_colors.fore = 14;
    timer_colors.back = 2;
    // The beep thread's start is counted, not run: it would pop up.
    timer_thread_starts = 0;
    saved_timer_thread_ = tree_timer_thread_hook;
    tree_timer_thread_hook = [] {
      ++timer_thread_starts;
      return 0;
    };
  }
  void TearDown() override {
    tree_timer_thread_hook = saved_timer_thread_;
    timers_window_open = 0;
    BoxTest::TearDown();
  }
  static inline std::atomic<int> timer_thread_starts{0};
  int (*saved_timer_thread_)() = nullptr;
  int64_t now() { return static_cast<int64_t>(platform::clock().wall_time()); }
};

TEST(TimerTexts, TimersCountMinutesInFourDigitsAndTheCounterWithoutLeadingZeros) {
  struct Case {
    int64_t seconds;
    const char* timer;
    const char* counter;
  } cases[] = {
      {754, "(0012 MINS 34 SECS)", "(12 MINS 34 SECS)"},
      {120, "(0002 MINS 00 SECS)", "(2 MINS)"},
      {60, "(0001 MINS 00 SECS)", "(1 MIN)"},
      {61, "(0001 MINS 01 SECS)", "(1 MIN 1 SECS)"},
      {45, "(0000 MINS 45 SECS)", "(45 SECS) "},
      {0, "(0000 MINS 00 SECS)", "(0 SECS) "},
      // Past 16 bits the differences stay right.
      {40000, "(0666 MINS 40 SECS)", "(666 MINS 40 SECS)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(timer_elapsed_text(c.seconds), c.timer) << c.seconds;
    EXPECT_EQ(counter_elapsed_text(c.seconds), c.counter) << c.seconds;
  }
}

TEST_F(Timers, TheWindowStartsStopsAndShowsTheCurrentTimer) {
  current_timer = 1;
  OrganiserTimer& t = timer_table[1];
  serve_timers_window("IDLE CLOCK");
  EXPECT_EQ(text_at(10, 20, 29), "IDLE CLOCK");
  std::vector<platform::VioCell> cell;
  platform::VioReadCellStr(cell, 1, 10, 20);
  EXPECT_EQ(cell.at(0).attr, 0x2E);

  t.state = TIMER_START;
  const int64_t started = now();
  serve_timers_window("START AT 1");
  EXPECT_EQ(t.state.load(), TIMER_RUNNING);
  EXPECT_EQ(t.start_time.load(), started);

  clock.advance(754 * 1000);
  serve_timers_window("NOW IS 754");
  EXPECT_EQ(text_at(10, 20, 29), "START AT 1");
  EXPECT_EQ(text_at(11, 20, 29), "NOW IS 754");
  EXPECT_EQ(text_at(12, 20, 38), "(0012 MINS 34 SECS)");

  t.state = TIMER_STOP;
  serve_timers_window("STOPPED AT");
  EXPECT_EQ(t.state.load(), TIMER_STOPPED);
  EXPECT_EQ(t.stop_time.load(), started + 754);

  // Stopped, the window keeps the stop time and the elapsed time.
  clock.advance(100 * 1000);
  put_screen(0, 11, 20, "XXXXXXXXXX", 7, 0);
  serve_timers_window("LATER TIME");
  EXPECT_EQ(text_at(10, 20, 29), "START AT 1");
  EXPECT_EQ(text_at(11, 20, 29), "STOPPED AT");
  EXPECT_EQ(text_at(12, 20, 38), "(0012 MINS 34 SECS)");
  // The other timers were not touched.
  EXPECT_EQ(timer_table[0].state.load(), TIMER_IDLE);
}

TEST_F(Timers, ARunningTimerBeepsOnceItsBuzzerTextIsReached) {
  set_timer_buzzer_text(0, "0001 MINS 30");
  timer_table[0].state = TIMER_RUNNING;
  timer_table[0].start_time = now() - 89;
  timer_table[3].state = TIMER_RUNNING;  // no buzzer text: never beeps
  timer_table[3].start_time = now() - 90;
  check_timer_beeps();
  EXPECT_EQ(timer_table[0].state.load(), TIMER_RUNNING);
  EXPECT_EQ(timer_thread_starts.load(), 0);

  clock.advance(1000);
  check_timer_beeps();
  EXPECT_EQ(timer_table[0].state.load(), TIMER_BEEPING);
  EXPECT_EQ(timer_beep_message(0), "  GENERIC TIMER is BEEPING!  Please Remember to STOP TIMER!");
  EXPECT_EQ(timer_table[3].state.load(), TIMER_RUNNING);
  EXPECT_EQ(timer_thread_starts.load(), 1);
  check_timer_beeps();
  EXPECT_EQ(timer_thread_starts.load(), 1);
}

TEST_F(Timers, TheClockThreadRunsATimerToItsBuzzer) {
  // The clock thread in virtual time: the timers window starts timer 2,
  // which beeps once its buzzer text is in the elapsed text.
  thread_sleep = 15;
  display_mode = display_pc_list;
  clock_display = 1;
  clock_row = 24;
  clock_column = 29;
  current_timer = 2;
  set_timer_buzzer_text(2, "0000 MINS 03");
  timer_table[2].state = TIMER_START;
  platform::Thread thread;
  thread.start("clock", [](const std::atomic<bool>&) { VXClockThread(); });
  bool beeping = false;
  for (int i = 0; i < 10000 && !beeping; ++i) {
    beeping = timer_table[2].state.load() == TIMER_BEEPING;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  clock_thread_run = 0;
  thread.join_for(2000);
  ASSERT_TRUE(beeping);
  EXPECT_EQ(timer_beep_message(2), "  PARKING LOT TIMER is BEEPING!  Please Remember to STOP TIMER!");
  EXPECT_GE(timer_thread_starts.load(), 1);
  EXPECT_EQ(text_at(12, 20, 38).substr(0, 12), "(0000 MINS 0");
}

TEST_F(Timers, TheCounterIsCentredAndTakesItsColourFromBesideIt) {
  counter_on = 1;
  counter_shown = 1;
  counter_row = 2;
  counter_column = 60;
  counter_start = -1;
  message_fore_color = 14;
  message_back_color = 1;
  tree_fore_color = 11;
  tree_back_color = 3;
  start_attribute = 0x4A;
  struct Case {
    int back;
    int16_t window_type;
    int want_fore;
  } cases[] = {{1, tree_mode, 14}, {3, tree_mode, 11}, {3, pc_mode, 10}, {0, pc_mode, 15}, {15, pc_mode, 0},
               {5, pc_mode, 10}};
  for (const Case& c : cases) {
    mode = c.window_type;
    put_screen(0, 2, 59, " ", 7, c.back);
    serve_elapsed_counter();
    std::vector<platform::VioCell> cell;
    platform::VioReadCellStr(cell, 1, 2, 60);
    EXPECT_EQ(cell.at(0).attr, c.back << 4 | c.want_fore) << c.back << " " << c.window_type;
  }
  // The first turn starts the count at 0; 45 seconds later the text is
  // centred in 17 columns.
  EXPECT_EQ(text_at(2, 60, 76), "    (0 SECS)     ");
  clock.advance(45 * 1000);
  serve_elapsed_counter();
  EXPECT_EQ(text_at(2, 60, 76), "   (45 SECS)     ");
  clock.advance(709 * 1000);
  serve_elapsed_counter();
  EXPECT_EQ(text_at(2, 60, 76), "(12 MINS 34 SECS)");

  // At column 0 the colour is the one under the counter itself.
  counter_column = 0;
  put_screen(0, 2, 0, " ", 7, 15);
  serve_elapsed_counter();
  std::vector<platform::VioCell> cell;
  platform::VioReadCellStr(cell, 1, 2, 0);
  EXPECT_EQ(cell.at(0).attr, 0xF0);
  counter_on = 0;
  counter_shown = 0;
}

// ---------------------------------------------------------------- blanker

int lock_runs = 0;
int count_lock(int, StatementRef, int, int) {
  ++lock_runs;
  return LOOP_CONTINUE;
}

class Blanker : public box_test::BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    saved_lock_ = command_table[cmd_keyboard_lock];
    command_table[cmd_keyboard_lock] = count_lock;
    lock_runs = 0;
    idle_start_time = -1;
    blank_now_request = 0;
    screen_blanked = 0;
    blanker_clock_flag = 0;
    password.set("");
  }
  void TearDown() override {
    password.set("");
    if (screen_blanked.load()) VXBlankerProcess('x', 0);
    command_table[cmd_keyboard_lock] = saved_lock_;
    BoxTest::TearDown();
  }
  // Runs the blanker once a second for seconds seconds; the second at
  // which the screen blanked (-1: never).
  int run_for(int seconds) {
    int blanked_at = -1;
    for (int s = 0; s <= seconds; ++s) {
      blanker_turn();
      if (blanked_at < 0 && screen_blanked.load()) blanked_at = s;
      clock.advance(1000);
    }
    return blanked_at;
  }
  CommandHandler saved_lock_ = nullptr;
};

TEST_F(Blanker, TheIntervalAgainstTheLockTime) {
  struct Case {
    int interval;
    int lock;
    int want_blank_at;
    bool want_lock;
  } cases[] = {
      {5, -1, 5, false},  // no lock time
      {5, 3, -1, true},   // the lock runs first and the count starts again
      {5, 5, -1, true},   // equal: the lock runs and the screen does not blank
      {5, 8, 5, false},   // the screen blanks first; nothing runs while blanked
      {0, 3, -1, false},  // never by itself
      {-4, 3, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.interval) + " " + std::to_string(c.lock));
    blanker_interval = static_cast<int16_t>(c.interval);
    blanker_securewait_time = static_cast<int16_t>(c.lock);
    idle_start_time = -1;
    lock_runs = 0;
    EXPECT_EQ(run_for(12), c.want_blank_at);
    EXPECT_EQ(lock_runs > 0, c.want_lock);
    if (screen_blanked.load()) VXBlankerProcess('x', 0);
  }
}

TEST_F(Blanker, BusyWorkKeepsTheCountAtZeroAndAnInhibitRestartsIt) {
  blanker_interval = 3;
  blanker_securewait_time = -1;
  mode = external_mode;
  EXPECT_EQ(run_for(6), -1);
  EXPECT_EQ(idle_seconds.load(), 0);
  mode = tree_mode;
  mode_set(mb::subtree_function_running);
  EXPECT_EQ(run_for(6), -1);
  mode_clear(mb::subtree_function_running);

  // A box up at the blanking moment: the count starts again.
  idle_start_time = -1;
  mode_set(mb::format_running);
  EXPECT_EQ(run_for(3), -1);
  EXPECT_EQ(idle_start_time.load(), -1);
  mode_clear(mb::format_running);
  EXPECT_EQ(run_for(4), 3);
}

TEST_F(Blanker, TheBlankerCommandBlanksEvenWithoutAnInterval) {
  blanker_interval = 0;
  paint_tree_screen();
  const std::string before = platform::screen_dump_text();
  blank_now_request = 1;
  blanker_turn();
  EXPECT_EQ(screen_blanked.load(), 1);
  EXPECT_EQ(blank_now_request.load(), 0);
  EXPECT_TRUE(mode_on(mb::blank_shown));
  EXPECT_EQ(text_at(5, 0, 79), std::string(80, ' '));
  std::vector<platform::VioCell> cell;
  platform::VioReadCellStr(cell, 1, 5, 4);
  EXPECT_EQ(cell.at(0).attr, 0x00);
  // Without a password any key puts the screen back.
  VXBlankerProcess('q', 0);
  EXPECT_EQ(screen_blanked.load(), 0);
  EXPECT_FALSE(mode_on(mb::blank_shown));
  EXPECT_EQ(platform::screen_dump_text(), before);
  EXPECT_EQ(idle_start_time.load(), -1);
}

TEST_F(Blanker, UnblankingPutsTheClockLineBackAsItWas) {
  for (int with_big_clock : {0, 1}) {
    SCOPED_TRACE(with_big_clock);
    blanker_clock_flag = static_cast<int16_t>(with_big_clock);
    clock_display = 1;
    {
      std::lock_guard<std::mutex> lock(big_clock_mutex);
      big_clock_digits = "12:00:00";
    }
    blank_now_request = 1;
    blanker_turn();
    EXPECT_EQ(clock_display.load(), with_big_clock ? 999 : 0);
    if (with_big_clock) {
      std::lock_guard<std::mutex> lock(big_clock_mutex);
      EXPECT_EQ(big_clock_digits, "        ");
    }
    VXBlankerProcess('q', 0);
    EXPECT_EQ(clock_display.load(), 1);
  }
}

TEST_F(Blanker, EveryTailOfTheKeyWindowIsTriedAgainstThePassword) {
  blank_now_request = 1;
  // Longer than 8 keys, in lower case.
  set_password("opensesame1");
  blanker_turn();
  ASSERT_EQ(screen_blanked.load(), 1);
  auto type = [](const std::string& keys) {
    for (char k : keys) VXBlankerProcess(static_cast<unsigned char>(k), 0);
  };
  type("xyzOPENSESAME1");  // upper case is another password
  EXPECT_EQ(screen_blanked.load(), 1);
  type("opensesame");
  // Enter and the two empty codes beep and do not count.
  VXBlankerProcess(13, 0);
  VXBlankerProcess(0, 0);
  VXBlankerProcess(256, 0);
  EXPECT_EQ(box_test::beeps(), (std::vector<std::string>(3, "BEEP 1000 100")));
  EXPECT_EQ(screen_blanked.load(), 1);
  type("1");
  EXPECT_EQ(screen_blanked.load(), 0);

  // A full window of other keys before the password does no harm.
  blank_now_request = 1;
  blanker_turn();
  type(std::string(unlock_key_window, 'k'));
  type("opensesame1");
  EXPECT_EQ(screen_blanked.load(), 0);
}

TEST_F(Blanker, ThePasswordScreenHoldsTheBreakKeyUntilItIsUnblanked) {
  set_password("pw");
  blank_now_request = 1;
  blanker_turn();
  ASSERT_EQ(screen_blanked.load(), 1);
  // Held, the Break key goes to the blanker as an ordinary key.
  set_break_handler([](int) { return true; });
  kbd_deliver_key(3, false);
  EXPECT_EQ(break_pending.load(), break_request_none);
  platform::input_pipe().discard();
  VXBlankerProcess('p', 0);
  VXBlankerProcess('w', 0);
  ASSERT_EQ(screen_blanked.load(), 0);
  kbd_deliver_key(3, false);
  EXPECT_EQ(break_pending.load(), break_request_key);
  break_pending = break_request_none;
  set_break_handler(nullptr);
}

}  // namespace
