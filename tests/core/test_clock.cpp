/*
 * Runs the clock and date threads for real and reads their effect from the screen, the run flags
 * and the hooks. Tests and threads share global settings such as the clock's place, form and
 * display switch. The usual path is to set these, start the thread and poll until the expected
 * text or count appears. A thread ends when its run flag is cleared, and it has to be joined
 * before the clock object it reads goes away.
 */
#include "core/clock_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/timer_threads.h"
#include "include/window_types.h"
#include "platform/clock.h"
#include "platform/threads.h"
#include "platform/video.h"
#include "state/settings.h"
#include "tests/core/test_message_boxes_helpers.h"

namespace {

using box_test::text_at;

using box_test::StillClock;

// 1 January 2025, 09:05:07 local time: the year counts from 1900 and the month from 0. The weekday
// is not set here, so it is right only after a trip through mktime.
std::tm fixed_tm() {
  std::tm t{};
  t.tm_year = 125;
  t.tm_mon = 0;
  t.tm_mday = 1;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  // A negative value lets mktime work out daylight saving for the local zone.
  t.tm_isdst = -1;
  return t;
}

TEST(ClockText, AsctimeFormAndTheFourLineLengths) {
  std::tm t = fixed_tm();
  std::time_t at = std::mktime(&t);
  std::tm local{};
  // Converting back gives a complete local time, weekday included, whatever zone the test runs in.
  localtime_r(&at, &local);
  char expected[64];
  asctime_r(&local, expected);
  const std::string text = asctime_text(local);
  EXPECT_EQ(text, expected);
  EXPECT_EQ(text, "Wed Jan  1 09:05:07 2025\n");
  // The year and the line feed are dropped. The second argument adds the blanks for the frame, the
  // third the seconds.
  EXPECT_EQ(clock_line_text(text, false, true), "Wed Jan  1 09:05:07");   // 19 cells
  EXPECT_EQ(clock_line_text(text, false, false), "Wed Jan  1 09:05");     // 16
  EXPECT_EQ(clock_line_text(text, true, true), " Wed Jan  1 09:05:07 ");  // 21
  EXPECT_EQ(clock_line_text(text, true, false), " Wed Jan  1 09:05:");    // 18, ends with the colon
}

// Puts a clock that the test controls under the real clock thread. Teardown stops the thread
// before the base class takes down what the thread draws on.
class ClockThread : public box_test::BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    std::tm t = fixed_tm();
    still_ = std::make_unique<StillClock>(std::mktime(&t));
    platform::set_clock(still_.get());
    thread_sleep = 1;
    clock_seconds_shown = 1;
  }
  void TearDown() override {
    stop();
    BoxTest::TearDown();
  }
  // Returns once the thread has raised its run flag, or after about two seconds. Without this wait
  // an early stop could clear the flag before the thread sets it, and the thread would run on.
  void start() {
    // The thread object's own stop flag is ignored here, so only clock_thread_run ends the loop.
    thread_.start("clock", [](const std::atomic<bool>&) { VXClockThread(); });
    for (int i = 0; i < 2000 && clock_thread_run.load() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // May run twice: the test of skipped seconds calls it itself, and teardown calls it again on the
  // joined thread.
  void stop() {
    clock_thread_run = 0;
    thread_.join_for(2000);
  }
  // Waits until the screen shows text at (row, column).
  bool shows(int row, int column, const std::string& text) {
    for (int i = 0; i < 2000; ++i) {
      // The last column is inclusive: 21 characters at column 29 end at 49. The size counts bytes,
      // so the text must be ASCII.
      if (text_at(row, column, column + static_cast<int>(text.size()) - 1) == text) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // The platform gets only a raw pointer, so the fixture owns the clock. Being declared before
  // thread_, it is destroyed after it.
  std::unique_ptr<StillClock> still_;
  platform::Thread thread_;
};

TEST_F(ClockThread, TheClockLineShowsTheTimeOnTheFrame) {
  vx_build_border_proc();
  clock_row = 24;
  clock_column = 29;
  clock_seconds_shown = 1;
  clock_colors.fore = 15;
  clock_colors.back = 1;
  clock_display = 1;
  start();
  EXPECT_TRUE(shows(24, 29, " Wed Jan  1 09:05:07 "));
  EXPECT_EQ(clock_text(), "Wed Jan  1 09:05:07 2025\n");
  std::vector<platform::VioCell> cell;
  platform::VioReadCellStr(cell, 1, 24, 30);
  // The background is in the high four bits and the foreground in the low four: 1 and 15 give
  // 0x1F.
  EXPECT_EQ(cell.at(0).attr, 0x1F);

  // Switched off and waited for, the clock leaves its place alone.
  clock_display = 0;
  VXClearClock();
  put_screen(0, 24, 29, "XXXXXXXXXXXXXXXXXXXXX", 15, 1);
  // That nothing is drawn cannot be polled for, so the thread gets some time in which it could
  // have overwritten the text.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(text_at(24, 29, 49), "XXXXXXXXXXXXXXXXXXXXX");

  // Without seconds and without the frame: weekday, date and hh:mm.
  mode_clear(mb::screen_framed);
  // The thread is running now, so form and place change while the display is off, and the switch
  // comes last.
  clock_seconds_shown = 0;
  clock_row = 1;
  clock_column = 37;
  clock_display = 1;
  EXPECT_TRUE(shows(1, 37, "Wed Jan  1 09:05"));
  // The 16 characters end at column 52. Blanks in the next three cells show that ":07" was not
  // drawn.
  EXPECT_EQ(text_at(1, 53, 55), "   ");
}

TEST_F(ClockThread, OnTheTreeScreenOnlyAboveThePanelOrWithTheStatisticsBox) {
  mode_clear(mb::screen_framed);
  display_mode = display_tree;
  clock_row = 21;  // num_rows - 4: inside the panel
  clock_column = 40;
  clock_display = 1;
  tree_box = 0;
  start();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(text_at(21, 40, 45), "      ");
  // The same place now gets the clock, which shows that the blanks before were due to tree_box and
  // not to an idle thread.
  tree_box = 1;
  EXPECT_TRUE(shows(21, 40, "Wed Jan  1 09:05:07"));
}

// On the framed screen a message line keeps the frame's columns, and the
// clock keeps off its row until the frame is drawn again.
TEST_F(ClockThread, NeverOverAMessageLineOfTheFrame) {
  vx_build_border_proc();
  clock_row = 24;
  clock_column = 29;
  clock_display = 1;
  start();
  ASSERT_TRUE(shows(24, 29, " Wed Jan  1 09:05:07 "));
  const std::string line = "CREATING C:\\FOLDRIX\\FOLDRIX.DEF for FIRST TIME USER!";
  // The text has 52 characters and 40 dots, more than the row holds, so it would run over both
  // corners if it were not fitted between them. Its first 52 columns also cover the clock's place,
  // 29 to 49.
  say_position(line + std::string(40, '.'), 24, 0);
  // Two waits let the thread pass through its cycle and give it the chance to draw over the
  // message.
  VXClearClock();
  VXClearClock();
  EXPECT_EQ(text_at(24, 0, 0), "\u2514");  // the frame's corner
  EXPECT_EQ(text_at(24, 1, static_cast<int>(line.size())), line);
  EXPECT_EQ(text_at(24, 79, 79), "\u2518");
  vx_build_border_proc();
  EXPECT_TRUE(shows(24, 29, " Wed Jan  1 09:05:07 "));
}

TEST_F(ClockThread, ClearClockReturnsAtOnceWithoutTheThreadAndWaitsForACycleWithIt) {
  // Real time is measured, since the platform clock stands still in this fixture.
  auto t0 = std::chrono::steady_clock::now();
  VXClearClock();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(40));
  start();
  t0 = std::chrono::steady_clock::now();
  VXClearClock();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));
  EXPECT_FALSE(clock_sem.is_set());
}

TEST_F(ClockThread, StopsByItsRunFlag) {
  start();
  EXPECT_EQ(clock_thread_run.load(), 1);
  clock_thread_run = 0;
  EXPECT_TRUE(thread_.join_for(1000));
  EXPECT_FALSE(clock_sem.is_set());
}

// The seconds the alarm check was run for, in order.
std::mutex checked_mutex;
std::vector<std::string> checked;
// Takes the place of the alarm check and runs on the clock thread, hence the lock around the
// shared list.
void record_check() {
  std::lock_guard<std::mutex> lock(checked_mutex);
  checked.push_back(checked_second());
}
size_t checks_seen() {
  std::lock_guard<std::mutex> lock(checked_mutex);
  return checked.size();
}

// A clock whose time the test moves; its sleeps are short real ones.
class SteppedClock : public platform::Clock {
 public:
  explicit SteppedClock(std::time_t at) : at_(at) {}
  // Both times come from the same value, so one step moves them together. It is atomic because the
  // test steps it while the thread reads it.
  int64_t monotonic_ms() override { return at_.load() * 1000; }
  std::time_t wall_time() override { return at_.load(); }
  void sleep_ms(int64_t) override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
  void step(std::time_t seconds) { at_ += seconds; }

 private:
  std::atomic<std::time_t> at_;
};

TEST_F(ClockThread, SkippedSecondsAreCheckedInOrderUpToAMinute) {
  std::tm t = fixed_tm();
  SteppedClock stepped(std::mktime(&t));
  platform::set_clock(&stepped);
  void (*saved)() = check_alarm_proc_hook;
  void (*saved_others[])() = {check_backup_proc_hook, check_chime_proc_hook, check_auto_proc_hook};
  check_alarm_proc_hook = record_check;
  // The other checks do nothing during the test, so only the alarm check leaves a trace.
  check_backup_proc_hook = check_chime_proc_hook = check_auto_proc_hook = [] {};
  checked.clear();
  auto wait_for_checks = [](size_t n) {
    for (int i = 0; i < 5000 && checks_seen() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return checks_seen() >= n;
  };
  start();
  ASSERT_TRUE(wait_for_checks(1));
  stepped.step(4);  // a tune or a pause took four seconds
  // The first second plus four skipped ones make 5. Waiting here keeps the two steps apart; taken
  // together they would be one gap of 304 seconds, cut to a minute.
  ASSERT_TRUE(wait_for_checks(5));
  stepped.step(300);
  ASSERT_TRUE(wait_for_checks(65));
  // The thread must be gone before the hooks are put back and before stepped, a local object, goes
  // out of scope.
  stop();
  check_alarm_proc_hook = saved;
  check_backup_proc_hook = saved_others[0];
  check_chime_proc_hook = saved_others[1];
  check_auto_proc_hook = saved_others[2];
  platform::set_clock(still_.get());
  std::lock_guard<std::mutex> lock(checked_mutex);
  ASSERT_EQ(checked.size(), 65u);
  EXPECT_EQ(std::vector<std::string>(checked.begin(), checked.begin() + 5),
            (std::vector<std::string>{"09:05:07", "09:05:08", "09:05:09", "09:05:10", "09:05:11"}));
  // Of 300 seconds the last minute is caught up.
  EXPECT_EQ(checked[5], "09:09:12");
  // 09:05:11 plus 300 seconds is 09:10:11, and the 60 seconds ending there begin at 09:09:12,
  // which gives 5 + 60 = 65 checks.
  EXPECT_EQ(checked[64], "09:10:11");
}

TEST(SetVxDisplay, PlacesTheClockOrPutsTheListClockBack) {
  // The fifth argument decides whether the two colours after it count. It is 0 here, so both 99s
  // must be ignored in favour of the general clock colours.
  set_vx_display(1, 0, 5, 60, 0, 99, 99);
  EXPECT_EQ(clock_row.load(), 5);
  EXPECT_EQ(clock_column.load(), 60);
  EXPECT_EQ(clock_seconds_shown.load(), 0);
  EXPECT_EQ(clock_colors.fore.load(), clock_fore_color.load());
  EXPECT_EQ(clock_colors.back.load(), clock_back_color.load());
  set_vx_display(1, 0, 5, 60, 1, 12, 3);
  EXPECT_EQ(clock_colors.fore.load(), 12);
  EXPECT_EQ(clock_colors.back.load(), 3);
  list_clock_row = 1;
  list_clock_column = 37;
  list_clock_seconds_shown = 1;
  // With a first argument of 0 the rest is not used: place and seconds come from the list_clock
  // values.
  set_vx_display(0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(clock_row.load(), 1);
  EXPECT_EQ(clock_column.load(), 37);
  EXPECT_EQ(clock_seconds_shown.load(), 1);
  EXPECT_EQ(clock_colors.fore.load(), clock_fore_color.load());
  // These globals outlive the test and no fixture resets them, so the list's place is not left
  // behind.
  clock_row = 24;
  clock_column = 29;
}

TEST(DateThread, KeepsItsCycleAndStopsQuickly) {
  platform::Thread t;
  t.start("date", [](const std::atomic<bool>&) { VXDateThread(); });
  // The flag must be up before it is cleared below, or the starting thread could raise it again.
  for (int i = 0; i < 2000 && date_thread_run.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(date_thread_run.load(), 1);
  date_thread_run = 0;
  EXPECT_TRUE(t.join_for(1000));
  EXPECT_FALSE(date_sem.is_set());
}

}  // namespace
