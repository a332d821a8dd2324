/*
 * Tests how a script text is split into items and then played back as keyboard and mouse input.
 * The first test looks at the parser alone. The ScriptInput tests load a script and poll for input
 * to see which keys come out, when a directive holds the rest back and when the script counts as
 * used up. The hooks, the input pipe and the clock outlive a single test, so the fixture resets
 * them. Sleeps and screen waits run on a VirtualClock, while the grace before the end is measured
 * in real time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/input_script.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/threads.h"
#include "platform/video.h"

namespace {

using namespace platform;

TEST(ParseScript, DirectivesAndLiteralBraces) {
  // Blanks inside the mouse braces are accepted. From "{{" on nothing is a directive, since
  // {sleep} has no number and button 4 is refused, so all of it joins into one bytes item, the
  // fifth.
  auto items = parse_script("ab{sleep 20}{dump}{ mouse 2 5 10 }{{x{bogus}{sleep}{mouse 4 1 1}");
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].kind, ScriptItem::bytes);
  EXPECT_EQ(items[0].text, "ab");
  EXPECT_EQ(items[1].kind, ScriptItem::sleep);
  EXPECT_EQ(items[1].ms, 20);
  EXPECT_EQ(items[2].kind, ScriptItem::dump);
  EXPECT_EQ(items[3].kind, ScriptItem::mouse);
  EXPECT_EQ(items[3].button, 2);
  EXPECT_EQ(items[3].row, 5);
  EXPECT_EQ(items[3].column, 10);
  // "{{" is one brace; what is no directive stays as typed.
  EXPECT_EQ(items[4].kind, ScriptItem::bytes);
  EXPECT_EQ(items[4].text, "{x{bogus}{sleep}{mouse 4 1 1}");
  // A wait takes the rest of its braces as the screen text, blanks kept.
  items = parse_script("{wait IMPORTANT DATES}x{wait}");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, ScriptItem::wait);
  EXPECT_EQ(items[0].text, "IMPORTANT DATES");
  EXPECT_EQ(items[1].text, "x{wait}");
}

class ScriptInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("FOLDRIX_HEADLESS", "1", 1);
    set_input_wanted_hook(nullptr);
    set_script_dump_hook(count_dump);
    set_script_end_hook(count_end);
    // A record left over from an earlier test would keep script_used_up() false.
    input_pipe().discard();
    dumps = 0;
    ends = 0;
    MouClose();
  }
  void TearDown() override {
    set_input_wanted_hook(nullptr);
    set_script_dump_hook(nullptr);
    set_script_end_hook(nullptr);
    // A test's VirtualClock is a local of its body and already destroyed here, so the pointer to
    // it is dropped before MouClose runs.
    set_clock(nullptr);
    MouClose();
  }

  // Polls without waiting and stops at the first poll that gives no key, so a pending sleep or
  // wait ends the list just as the end of the script does.
  static std::vector<int> drain() {
    std::vector<int> out;
    KeyInfo k;
    while (KbdCharIn(k, IO_NOWAIT) == 0 && k.available) out.push_back(k.code);
    return out;
  }

  static void count_dump() { ++dumps; }
  static void count_end() { ++ends; }
  static bool is_wanted() { return wanted.load(); }

  // Static so that the static hook functions can reach them. SetUp zeroes the two counters but not
  // wanted, so a test that installs is_wanted sets it first.
  static inline std::atomic<int> dumps{0};
  static inline std::atomic<int> ends{0};
  static inline std::atomic<bool> wanted{false};
};

TEST_F(ScriptInput, BytesGoThroughTheTerminalDecoder) {
  // The literal is split after \x1b because the compiler would take the following a as another hex
  // digit.
  script_load("a\x1b[A\x1bOA\x1b" "a{{\x7f\x1b");
  EXPECT_EQ(drain(), (std::vector<int>{'a', 328, 328, 286, '{', 8, 27}));
  EXPECT_TRUE(script_used_up());
  // A directive ends a sequence: Escape, then a key of its own.
  script_load("\x1b{sleep 0}y\x1by");
  EXPECT_EQ(drain(), (std::vector<int>{27, 'y', 277}));
}

TEST_F(ScriptInput, AKeyIsGivenOnlyWhenTheProgramWantsOne) {
  set_input_wanted_hook(is_wanted);
  wanted = false;
  script_load("xy{dump}");
  EXPECT_TRUE(drain().empty());
  // The dump stands behind both keys in the script, so it is held back with them.
  EXPECT_EQ(dumps.load(), 0);
  wanted = true;
  EXPECT_EQ(drain(), (std::vector<int>{'x', 'y'}));
  EXPECT_EQ(dumps.load(), 1);
}

TEST_F(ScriptInput, SleepHoldsTheRestBack) {
  VirtualClock clock;
  set_clock(&clock);
  script_load("a{sleep 100}b");
  EXPECT_EQ(drain(), std::vector<int>{'a'});
  // No virtual time has passed since the load, so 99 ms is one short of the 100 and the next
  // single step frees the b.
  clock.advance(99);
  EXPECT_TRUE(drain().empty());
  EXPECT_FALSE(script_used_up());
  clock.advance(1);
  EXPECT_EQ(drain(), std::vector<int>{'b'});
}

TEST_F(ScriptInput, WaitHoldsTheRestBackUntilTheScreenShowsItsText) {
  VirtualClock clock;
  set_clock(&clock);
  // Overwrites all 2000 cells, so that text already on the screen cannot satisfy a wait.
  VioWrtNCell(VioCell{}, 80 * 25, 0, 0);
  script_load("a{wait READY NOW}b{wait NEVER SHOWN}c");
  EXPECT_EQ(drain(), std::vector<int>{'a'});
  EXPECT_TRUE(drain().empty());
  EXPECT_FALSE(script_used_up());
  VioWrtCharStr("READY NOW", 3, 10);
  // The poll after the b reaches the second wait. The clock has not moved yet, so the whole bound
  // still lies ahead.
  EXPECT_EQ(drain(), std::vector<int>{'b'});
  // A text that never shows holds the script for its bound only.
  clock.advance(wait_bound_ms - 1);
  EXPECT_TRUE(drain().empty());
  clock.advance(1);
  EXPECT_EQ(drain(), std::vector<int>{'c'});
}

TEST_F(ScriptInput, MouseIsAPressAndALaterRelease) {
  VirtualClock clock;
  set_clock(&clock);
  ASSERT_EQ(MouOpen(), 0);
  MouSetEventMask(0xFFFF);
  script_load("{mouse 1 5 10}{mouse 1 5 10}{sleep 300}{mouse 2 0 79}z");
  std::vector<MouEventInfo> events;
  // The keyboard poll moves the script on, and the mouse read then picks up what it posted. Twenty
  // turns are a limit, so a script that sticks fails the count below instead of hanging.
  for (int turn = 0; turn < 20; ++turn) {
    KeyInfo k;
    KbdCharIn(k, IO_NOWAIT);
    if (k.available) {
      EXPECT_EQ(k.code, 'z');
      break;
    }
    MouEventInfo e;
    MouReadEventQue(e, MOU_NOWAIT);
    // A time of 0 marks a read that found no event.
    if (e.time != 0) events.push_back(e);
    clock.advance(100);
  }
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].fs, mou::button1_down);
  EXPECT_EQ(events[0].row, 5);
  EXPECT_EQ(events[0].col, 10);
  EXPECT_EQ(events[1].fs, 0);
  EXPECT_EQ(events[4].fs, mou::button2_down);
  EXPECT_EQ(events[4].col, 79);
  // The script's own time line: two clicks in a row are 2 ms apart, a
  // {sleep} adds its time.
  EXPECT_EQ(events[0].time, script_time_start);
  EXPECT_EQ(events[2].time - events[0].time, 2u);
  // The 2 ms of a click plus the 300 of the sleep. The 100 ms steps of the virtual clock leave no
  // trace in the event times.
  EXPECT_EQ(events[4].time - events[2].time, 302u);
}

TEST_F(ScriptInput, EndsOnlyWhenUsedUpAndWaitingForAWhile) {
  script_load("a");
  script_idle_check(true);
  EXPECT_EQ(ends.load(), 0);
  EXPECT_EQ(drain(), std::vector<int>{'a'});
  script_idle_check(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(script_end_grace_ms / 2));
  script_idle_check(false);  // a moment of not waiting starts the grace again
  std::this_thread::sleep_for(std::chrono::milliseconds(script_end_grace_ms / 2 + 10));
  // More than the whole grace has passed since the first check after the key was taken, so this
  // would end the script if the check with false had not broken the run.
  script_idle_check(true);
  EXPECT_EQ(ends.load(), 0);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (ends.load() == 0 && std::chrono::steady_clock::now() < until) {
    script_idle_check(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ends.load(), 1);
  // The end is reported once, however often the check runs afterwards.
  script_idle_check(true);
  EXPECT_EQ(ends.load(), 1);
}

TEST_F(ScriptInput, AKeyCountsAsUsedOnlyOnceAReaderHasTakenIt) {
  script_load("a");
  KeyInfo k;
  KbdCharIn(k, IO_NOWAIT);
  ASSERT_TRUE(k.available);
  EXPECT_TRUE(k.scripted);
  // Given out, and its taker not back yet: on its way.
  EXPECT_FALSE(script_used_up());
  // The test plays the taker of the key: it puts the key in the pipe, then asks for the next one.
  // The script turns used up only when try_read takes the record out below.
  input_pipe().write({static_cast<uint16_t>(k.code), 0, 0}, true);
  KbdCharIn(k, IO_NOWAIT);
  EXPECT_FALSE(k.available);
  // In the pipe, and no reader has it yet.
  EXPECT_FALSE(script_used_up());
  // However long a reader seems to wait meanwhile, the script has not ended.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * script_end_grace_ms);
  while (std::chrono::steady_clock::now() < until) {
    script_idle_check(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ends.load(), 0);
  InputRecord r;
  ASSERT_TRUE(input_pipe().try_read(r));
  EXPECT_TRUE(script_used_up());
}

TEST_F(ScriptInput, AWaitingReadOfAUsedUpScriptEndsWithCode2) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // With the counting hook in place the end would only raise a counter. The exit happens in the
  // death test's child process, so the test run itself goes on.
  set_script_end_hook(nullptr);
  EXPECT_EXIT(
      {
        script_load("");
        KeyInfo k;
        KbdCharIn(k, IO_WAIT);
      },
      ::testing::ExitedWithCode(2), "");
}

}  // namespace
