// The once-a-second checks and the alarm in virtual time, the note player,
// the big clock and the blanked screen's status lines.
#include "organiser/clock_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/timer_threads.h"
#include "organiser/auto_workers.h"
#include "organiser/dates.h"
#include "platform/cp437.h"
#include "state/settings.h"
#include "state/settings_store.h"
#include "tests/core/test_message_boxes_helpers.h"
#include "tests/support/stand_ins.h"

namespace {

using box_test::beeps;
using box_test::text_at;

// Plays single seconds through the alarm, backup, chime and auto-execute checks, and tests the
// note player, the big clock and the blanked screen. A test moves time by calling checks_at with
// one text after another, so these checks need no real waiting. Results are read back from
// recorded beeps, refusal messages and screen cells. The alarm and blanking flags and the dates
// tables are globals, so SetUp resets them before each test of the fixture.
class ClockDisplay : public box_test::BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    alarm_beeping = 0;
    screen_blanked = 0;
    // With no dates loaded, the reminder that goes with a chime has nothing to show.
    important_dates.fill({});
    dates_display_table.fill({});
    dates_count = 0;
  }
  void TearDown() override {
    // An alarm left sounding would swallow the first key read by a later test.
    alarm_beeping = 0;
    BoxTest::TearDown();
  }
  // The checks for one second.
  static void checks_at(const std::string& time) {
    // The checks take no time argument and go by the second stored here, so it must be set before
    // they run.
    set_checked_second(time);
    check_alarm_proc();
    check_backup_proc();
    check_chime_proc();
    check_auto_proc();
  }
};

// The runs whose start was refused, in order.
std::vector<std::string> refusals() {
  std::vector<std::string> out;
  for (const std::string& m : shown_messages()) {
    // The name of the run lies between this phrase, 14 characters long, and " procedure": "Unable
    // to run Backup procedure" yields "Backup".
    const size_t at = m.find("Unable to run ");
    if (at != std::string::npos) out.push_back(m.substr(at + 14, m.find(" procedure") - at - 14));
  }
  return out;
}

// Writes the tones in the form in which the beeps are recorded, so a tune can be compared with
// what was played; nothing sounds here.
std::vector<std::string> tone_lines(const std::string& notes) {
  std::vector<std::string> out;
  for (const platform::Tone& t : note_tones(notes))
    out.push_back("BEEP " + std::to_string(t.frequency) + " " + std::to_string(t.duration_ms));
  return out;
}

// A list may mix words and exact times, and one match is enough: "07:15:00 HOURLY" fires at
// 07:15:00 and at 08:00:00. Matching goes down to the second, so HOURLY is silent at 13:00:01.
// Case does not matter, and an empty list or an empty time fires nothing.
TEST(TimedLists, TheWordsAndTimesThatFire) {
  struct Case {
    const char* list;
    const char* time;
    bool fires;
  } cases[] = {
      {"HOURLY", "13:00:00", true},        {"HOURLY", "13:30:00", false},
      {"HOURLY", "13:00:01", false},       {"HALFHOURLY", "13:00:00", true},
      {"HALFHOURLY", "13:30:00", true},    {"HALFHOURLY", "13:15:00", false},
      {"NOON MIDNIGHT", "12:00:00", true}, {"NOON MIDNIGHT", "00:00:00", true},
      {"NOON MIDNIGHT", "13:00:00", false}, {"NOON", "00:00:00", false},
      {"07:15:00 HOURLY", "07:15:00", true}, {"07:15:00 HOURLY", "08:00:00", true},
      {"07:15:00 HOURLY", "07:16:00", false}, {"hourly", "09:00:00", true},
      {"noon", "12:00:00", true},          {"at 18:45:30, 19:00:10", "19:00:10", true},
      {"OFF", "00:00:00", false},          {"", "12:00:00", false},
      {"HOURLY", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(timed_list_fires(c.list, c.time), c.fires) << c.list << " at " << c.time;
}

TEST_F(ClockDisplay, TheTimedRunsStartOnlyWithTheirSwitch) {
  backup_str.set("HOURLY");
  auto_execute_str.set("10:00:00");
  chime_flag = 0;
  auto_execute_flag = 0;
  // A busy run makes each start show its refusal, so that no run starts.
  auto_backup_busy_flag = 1;
  // Both lists match this second, so the missing refusals show that auto_execute_flag holds back
  // the backup as well as the execute run.
  checks_at("10:00:00");
  EXPECT_TRUE(refusals().empty());
  auto_execute_flag = 1;
  checks_at("10:00:00");
  checks_at("10:00:01");
  auto_backup_busy_flag = 0;
  // One refusal each, from 10:00:00; neither list matches 10:00:01. The order is the one in which
  // checks_at calls the two checks.
  EXPECT_EQ(refusals(), (std::vector<std::string>{"Backup", "Auto execute"}));
}

TEST_F(ClockDisplay, AChimePlaysItsNotesThenTheReminder) {
  chime_flag = 1;
  chime_str.set("halfhourly");
  chime_notes_str.set("C4 D4");
  auto_execute_flag = 0;
  display_dates_reminder_flag = 0;
  checks_at("10:15:00");
  EXPECT_TRUE(beeps().empty());
  checks_at("10:30:00");
  EXPECT_EQ(beeps(), (std::vector<std::string>{"BEEP 261 100", "BEEP 294 100"}));
  chime_flag = 0;
  // A full hour matches "halfhourly" too, so it is the cleared chime_flag that keeps the count at
  // two.
  checks_at("11:00:00");
  EXPECT_EQ(beeps().size(), 2u);
}

TEST_F(ClockDisplay, SixSecondsOfAlarmUntilAKeyIsRead) {
  alarm_str.set("07:30:00");
  chime_flag = 0;
  auto_execute_flag = 0;
  // Without its seconds the time is another text: no alarm.
  alarm_str.set("07:30");
  checks_at("07:30:00");
  EXPECT_TRUE(beeps().empty());
  alarm_str.set("07:30:00");
  // Only the first of these texts equals alarm_str. The later seconds sound because alarm_beeping
  // stays set.
  for (const char* t : {"07:30:00", "07:30:01", "07:30:02", "07:30:03", "07:30:04", "07:30:05"}) checks_at(t);
  std::vector<std::string> want = tone_lines(alarm_tune);
  ASSERT_EQ(want, (std::vector<std::string>{"BEEP 261 100", "BEEP 330 100", "BEEP 392 100", "BEEP 523 100",
                                            "BEEP 523 100", "BEEP 523 100", "BEEP 523 100", "BEEP 523 100"}));
  // Between two rounds of the tune the 1000 Hz beep grows by 25 ms a step, from 100 to 175. After
  // the second round it starts at 100 again, and the six seconds end at 125.
  want.push_back("BEEP 1000 100");
  for (const char* b : {"BEEP 1000 125", "BEEP 1000 150", "BEEP 1000 175"}) want.push_back(b);
  for (const std::string& b : tone_lines(alarm_tune)) want.push_back(b);
  want.push_back("BEEP 1000 100");
  want.push_back("BEEP 1000 125");
  EXPECT_EQ(beeps(), want);
  EXPECT_EQ(alarm_beeping.load(), 1);

  // A key read only silences the alarm; the next one is the key.
  platform::input_pipe().write({'x', 0, 0});
  platform::input_pipe().write({'y', 0, 0});
  // The waiting 'x' is used up by silencing the alarm, so the read returns the second key, turned
  // into upper case.
  EXPECT_EQ(KbdIn(), 'Y');
  EXPECT_EQ(alarm_beeping.load(), 0);
  checks_at("07:30:06");
  EXPECT_EQ(beeps(), want);
}

TEST(NotePlayer, SeparatorsRestsAndTokensWithoutANote) {
  EXPECT_EQ(tone_lines("C4,E4;G4-C5"), tone_lines("C4 E4 G4 C5"));
  EXPECT_EQ(tone_lines("(A4)[B4]:C0"), (std::vector<std::string>{"BEEP 440 100", "BEEP 494 100", "BEEP 16 100"}));
  // The token @0 is a rest: a tone of frequency 0 that lasts 100 ms like a note.
  EXPECT_EQ(tone_lines("B6 @0 @0 B6"),
            (std::vector<std::string>{"BEEP 1975 100", "BEEP 0 100", "BEEP 0 100", "BEEP 1975 100"}));
  // Characters after the octave are ignored; what is no note is skipped.
  EXPECT_EQ(tone_lines("E5x G8"), (std::vector<std::string>{"BEEP 659 100", "BEEP 6272 100"}));
  // Here H is no note name, octave 9 is too high, a lower-case letter does not count, 4A has its
  // parts reversed, and @ is a rest only with 0.
  EXPECT_TRUE(tone_lines("H4 A9 X a4 4A @1 -- ").empty());
  EXPECT_EQ(tone_lines(default_chime_tune).size(), 16u);
}

TEST_F(ClockDisplay, APlayedTuneHoldsItsCallerForEveryNoteAndRest) {
  const int64_t before = clock.slept_ms();
  play_notes_proc("C4 @0 E4 junk");
  // Three tokens of 100 ms each, the rest included; "junk" is skipped and takes no time. The
  // virtual clock counts the sleep, so nothing really waits.
  EXPECT_EQ(clock.slept_ms() - before, 300);
  EXPECT_EQ(beeps(), (std::vector<std::string>{"BEEP 261 100", "BEEP 0 100", "BEEP 330 100"}));
  play_notify_tune();
  EXPECT_EQ(beeps().size(), 3u + 7u);
}

TEST_F(ClockDisplay, BigGlyphsAreDrawnBitByBitAndOnlyChangedDigitsAgain) {
  {
    std::lock_guard<std::mutex> lock(big_clock_mutex);
    // Eight blanks match no character of the time, so the first call draws each glyph.
    big_clock_digits = "        ";
  }
  const std::string b = platform::cp437_char_text(219);
  // Glyphs are eight columns wide: the character at index i starts at column 8 + 8 * i, which puts
  // the colon at 24 and the last digit at 64. The lowest bit is the leftmost column, so 0C (bits 2
  // and 3) gives two blanks, two blocks and four blanks.
  EXPECT_EQ(DrawBigLine("12:00:00", 8, 8, 15, 0), 0);
  // The "1" at row 8, column 8: rows 0C 0E 08 ... 3E.
  EXPECT_EQ(text_at(8, 8, 15), "  " + b + b + "    ");
  EXPECT_EQ(text_at(9, 8, 15), " " + b + b + b + "    ");
  EXPECT_EQ(text_at(16, 8, 15), " " + b + b + b + b + b + "  ");
  // The colon of column 24: rows 2, 3, 7, 8 (from 1).
  EXPECT_EQ(text_at(9, 24, 31), "   " + b + b + "   ");
  EXPECT_EQ(text_at(11, 24, 31), "        ");
  std::vector<platform::VioCell> cell;
  platform::VioReadCellStr(cell, 1, 8, 10);
  EXPECT_EQ(cell.at(0).attr, 0x0F);

  // One second later only the last digit is drawn again.
  put_screen(0, 8, 8, "X", 4, 0);
  // Marks the first and the last digit. The first X must survive because the 1 there did not
  // change, while the last is overwritten, blanks of the glyph included.
  put_screen(0, 8, 64, "X", 4, 0);
  EXPECT_EQ(DrawBigLine("12:00:01", 8, 8, 15, 0), 0);
  EXPECT_EQ(text_at(8, 8, 8), "X");
  EXPECT_EQ(text_at(8, 64, 71), "  " + b + b + "    ");
  {
    std::lock_guard<std::mutex> lock(big_clock_mutex);
    EXPECT_EQ(big_clock_digits, "12:00:01");
  }
  // No glyph: nothing drawn, answer 1.
  put_screen(0, 20, 0, "untouched", 7, 0);
  EXPECT_EQ(DrawBigChar(' ', 20, 0, 15, 0), 1);
  EXPECT_EQ(text_at(20, 0, 8), "untouched");
}

TEST_F(ClockDisplay, TheBlankedScreenWithItsBigClock) {
  std::tm t{};
  t.tm_year = 125;
  t.tm_mon = 5;
  t.tm_mday = 14;
  t.tm_hour = 12;
  t.tm_min = 34;
  t.tm_sec = 56;
  t.tm_isdst = -1;
  // A clock that stands still shows 12:34:56 for as long as the thread runs, which the comparison
  // with the golden screen depends on.
  box_test::StillClock still(std::mktime(&t));
  platform::set_clock(&still);
  paint_tree_screen();
  set_password("letmein");
  alarm_str.set("07:30:00");
  chime_str.set("HOURLY");
  backup_str.set("00:00:00");
  auto_execute_str.set("");
  blanker_fore_color = 14;
  blanker_back_color = 0;
  msg_fore_color = 11;
  blanker_clock_flag = 1;
  blanker_interval = 0;
  thread_sleep = 1;
  blank_now_request = 1;
  // The blank is carried out on this thread, before the clock thread starts, so the flags can be
  // checked without waiting.
  blanker_turn();
  ASSERT_EQ(screen_blanked.load(), 1);
  EXPECT_EQ(clock_display.load(), 999);

  platform::Thread thread;
  thread.start("clock", [](const std::atomic<bool>&) { VXClockThread(); });
  const std::string b = platform::cp437_char_text(219);
  bool drawn = false;
  // Waits up to 5000 steps of 1 ms for the bottom row of the last digit; once that is there, the
  // rest of the clock has been drawn.
  for (int i = 0; i < 5000 && !drawn; ++i) {
    drawn = text_at(16, 64, 71) == "  " + b + b + b + "   ";  // the last 6
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The thread is stopped and joined before the assertion and the screen dump, so a failure does
  // not leave it running and nothing draws during the dump.
  clock_thread_run = 0;
  thread.join_for(2000);
  ASSERT_TRUE(drawn);
  box_test::expect_golden("big_clock_25.txt", platform::screen_dump_text());
  std::vector<platform::VioCell> cell;
  platform::VioReadCellStr(cell, 1, 21, 0);
  // Message colour 11 on blanker background 0 gives 0x0B.
  EXPECT_EQ(cell.at(0).attr, 0x0B);

  // The password ends the blank; the clock line is back.
  for (char k : std::string("letmein")) VXBlankerProcess(k, 0);
  EXPECT_EQ(screen_blanked.load(), 0);
  EXPECT_EQ(clock_display.load(), 0);
  EXPECT_EQ(text_at(2, 2, 4), "C:\\");
  // The still clock is a local, so the platform must stop using it before the test returns.
  platform::set_clock(&clock);
}

TEST(CounterPlacement, TheCounterStartsWhereItIsPut) {
  counter_on = 0;
  counter_shown = 0;
  set_vx_counter_proc(5, 61);
  EXPECT_EQ(counter_on.load(), 1);
  EXPECT_EQ(counter_shown.load(), 1);
  EXPECT_EQ(counter_row.load(), 5);
  EXPECT_EQ(counter_column.load(), 61);
  counter_on = 0;
  counter_shown = 0;
  // Row and column are globals, so they are set to 2 and 60 for the tests that follow.
  counter_row = 2;
  counter_column = 60;
}

TEST(ClockColours, NinetyNineStandsForTheSetting) {
  clock_back_color = 1;
  clock_fore_color = 15;
  tree_clock_back_color = 3;
  tree_clock_fore_color = 14;
  update_vx_clock_colors(99, 99);
  // An attribute is background * 16 + foreground: 1 and 15 give 0x1F. In the tree variant below,
  // 99 takes the tree's background 3, and with the explicit 4 that gives 0x34. Both functions
  // write the same clock_colors.
  EXPECT_EQ(clock_colors.attribute(), 0x1F);
  update_vx_tree_clock_colors(99, 4);
  EXPECT_EQ(clock_colors.attribute(), 0x34);
  update_vx_clock_colors(2, 99);
  EXPECT_EQ(clock_colors.attribute(), 0x2F);
}

}  // namespace
