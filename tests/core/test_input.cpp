#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/timer_threads.h"
#include "include/key_codes.h"
#include "include/window_types.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/ports.h"
#include "state/key_table.h"
#include "state/settings.h"
#include "state/settings_store.h"
#include "tests/support/stand_ins.h"

namespace fs = std::filesystem;

namespace {

using platform::input_pipe;
using namespace mouse_event;

// Runs f on a thread and gives its answer; a reader that does not return in
// time fails the whole run instead of hanging it.
int within(const std::function<int()>& f, int seconds = 5) {
  auto done = std::make_shared<std::promise<int>>();
  std::future<int> answer = done->get_future();
  std::thread([f, done] { done->set_value(f()); }).detach();
  if (answer.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    std::fprintf(stderr, "a key reader did not return\n");
    std::abort();
  }
  return answer.get();
}

template <class Pred>
bool eventually(Pred pred, int ms = 3000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("FOLDRIX_HEADLESS", "1", 1);
    beep_log_ = fs::temp_directory_path() / ("foldrix-beeps-" + std::to_string(::getpid()));
    fs::remove(beep_log_);
    ::setenv("FOLDRIX_BEEP_LOG", beep_log_.c_str(), 1);
    mode_bits_reset();
    key_slot = -1;
    input_pipe().discard();
    platform::DosSemClear(kbd_sem);
    for (auto& k : key_table) k = 0;
    upcase = 1;
    mouseenabled = 1;
    mouseasciimode = 1;
    mouse_delay = 200;
    thread_sleep = 15;
    alarm_beeping = 0;
    screen_blanked = 0;
    idle_start_time = 0;
    stand_ins::clear();
    mode = tree_mode;
    platform::set_input_wanted_hook(nullptr);
    platform::set_script_end_hook(ignore_end);
    platform::script_load("");
  }
  void TearDown() override {
    platform::set_input_wanted_hook(nullptr);
    platform::set_script_end_hook(nullptr);
    platform::set_clock(nullptr);
    fs::remove(beep_log_);
  }

  static void ignore_end() {}

  int beeps() const {
    std::ifstream in(beep_log_);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      EXPECT_EQ(line, "BEEP 1000 100");
      ++n;
    }
    return n;
  }

  static std::vector<uint16_t> pipe_codes() {
    std::vector<uint16_t> out;
    InputRecord r;
    while (input_pipe().try_read(r)) out.push_back(r.code);
    return out;
  }

  fs::path beep_log_;
};

// ---- the keyboard thread's delivery

TEST_F(Input, KeyboardRouting) {
  struct Case {
    std::vector<mb::Flag> flags;
    int16_t slot_before;
    int16_t key;
    int16_t slot_after;
    int piped;  // the code written into the pipe, or -1
  } cases[] = {
      // Nobody reads: a key waits for the next reader, Escape is the
      // running work's and a pending Escape stays.
      {{}, -1, 'x', -1, 'x'},
      {{}, 'a', 'x', 'a', 'x'},
      {{}, -1, 27, 27, -1},
      {{}, 27, 'x', 27, 'x'},
      {{}, 27, 27, 27, -1},
      {{mb::show_all_mode}, -1, 'x', 13, -1},  // SHOW ALL: any key is Enter
      {{mb::show_all_mode}, 13, 'y', 13, -1},
      {{mb::show_all_mode}, -1, 27, 27, -1},
      {{mb::show_all_mode}, 27, 'y', 27, -1},
      {{mb::grep_mode}, 'a', 315, 13, -1},
      {{mb::thread_popup_active}, 27, 'x', 'x', -1},  // a thread popup overwrites
      {{mb::disk_check_raw_keys}, 13, 'x', 'x', -1},
      {{mb::thread_popup_active, mb::pipe_mode}, -1, 'x', 'x', -1},
      {{mb::pipe_mode}, 27, 'x', 27, 'x'},
      {{mb::pipe_mode, mb::show_all_mode}, -1, 'x', -1, 'x'},
  };
  for (const Case& c : cases) {
    mode_bits_reset();
    for (mb::Flag f : c.flags) mode_set(f);
    key_slot = c.slot_before;
    input_pipe().discard();
    kbd_deliver_key(c.key);
    EXPECT_EQ(key_slot.load(), c.slot_after) << "key " << c.key << " slot " << c.slot_before;
    auto piped = pipe_codes();
    if (c.piped < 0) {
      EXPECT_TRUE(piped.empty());
    } else {
      EXPECT_EQ(piped, std::vector<uint16_t>{static_cast<uint16_t>(c.piped)});
    }
  }
}

TEST_F(Input, KeyboardThreadReadsScriptKeysAndUpcases) {
  mode_set(mb::pipe_mode);
  platform::script_load("a1\x1bOP\xc3\xa9");
  for (int i = 0; i < 10; ++i) kbd_thread_turn();
  EXPECT_EQ(pipe_codes(), (std::vector<uint16_t>{65, 49, 315, 0xC3, 0xA9}));
  upcase = 0;
  platform::script_load("a");
  kbd_thread_turn();
  EXPECT_EQ(pipe_codes(), std::vector<uint16_t>{97});
  EXPECT_FALSE(kbd_sem.is_set());
}

TEST_F(Input, FlushesDropTypedKeysAndKeepScriptedOnesInOrder) {
  mode_set(mb::pipe_mode);
  platform::script_load("bd");
  kbd_deliver_key('a');
  kbd_thread_turn();
  kbd_deliver_key('c');
  kbd_thread_turn();
  platform::KbdFlushBuffer();
  EXPECT_EQ(pipe_codes(), (std::vector<uint16_t>{'B', 'D'}));
  kbd_deliver_key('e');
  kbd_deliver_key('f', true);
  input_pipe().discard_typed();
  EXPECT_EQ(pipe_codes(), std::vector<uint16_t>{'f'});
  // A thread popup empties the slot of typed keys only.
  mode_set(mb::thread_popup_active);
  for (bool scripted : {false, true}) {
    kbd_deliver_key('g', scripted);
    key_slot_discard_typed();
    EXPECT_EQ(key_slot.load(), scripted ? 'g' : -1);
  }
  key_slot = -1;
}

TEST_F(Input, KeyboardThreadLeavesAHeldKeyboardAlone) {
  mode_set(mb::pipe_mode);
  platform::script_load("a");
  platform::DosSemSet(kbd_sem);
  EXPECT_EQ(kbd_thread_turn(), -1);
  EXPECT_TRUE(pipe_codes().empty());
  platform::DosSemClear(kbd_sem);
  EXPECT_EQ(kbd_thread_turn(), 1);
}

TEST_F(Input, ScriptKeysWaitForAReader) {
  platform::set_input_wanted_hook(input_wanted);
  platform::script_load("q");
  EXPECT_EQ(kbd_thread_turn(), 0);  // nobody waits: the key stays in the script
  EXPECT_EQ(key_slot.load(), -1);
  key_table['Q'] = 42;
  std::thread poller([] {
    for (int i = 0; i < 500 && !platform::script_used_up(); ++i) {
      kbd_thread_turn();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  EXPECT_EQ(within(command), 42);
  poller.join();
}

TEST_F(Input, AKeyMayBeWantedWhereNothingWaitsForIt) {
  // A gather may be given a key; only a blocked reader or a thread popup
  // waits for one, and only that ends a used-up script.
  struct Case {
    std::vector<mb::Flag> flags;
    int16_t slot;
    bool wanted;
    bool awaited;
  } cases[] = {
      {{}, -1, false, false},
      {{mb::show_all_mode}, -1, true, false},
      {{mb::show_all_mode}, 13, false, false},
      {{mb::disk_check_raw_keys}, -1, true, false},
      {{mb::thread_popup_active}, -1, true, true},
      {{mb::thread_popup_active}, 'k', false, false},
  };
  for (const Case& c : cases) {
    mode_bits_reset();
    for (mb::Flag f : c.flags) mode_set(f);
    key_slot = c.slot;
    EXPECT_EQ(input_wanted(), c.wanted) << c.flags.size() << " slot " << c.slot;
    EXPECT_EQ(input_awaited(), c.awaited) << c.flags.size() << " slot " << c.slot;
  }
  key_slot = -1;
  mode_bits_reset();
  mode_set(mb::pipe_mode);
  std::thread reader([] {
    InputRecord r;
    input_pipe().read(r, 5000);
  });
  ASSERT_TRUE(eventually([] { return input_pipe().reader_waiting_on_empty(); }));
  EXPECT_TRUE(input_wanted());
  EXPECT_TRUE(input_awaited());
  break_pending = break_request_key;  // the reader takes the Break first
  EXPECT_FALSE(input_wanted());
  EXPECT_FALSE(input_awaited());
  break_pending = break_request_none;
  input_pipe().write({'x', 0, 0});
  reader.join();
}

// ---- the key readers

TEST_F(Input, CommandTakesThePushedKeyFirst) {
  key_table[315] = 7;
  key_table['X'] = 9;
  input_pipe().write({'X', 0, 0});
  mode_bits->pushed_key = 315;
  EXPECT_EQ(within(command), 7);
  EXPECT_EQ(mode_bits->pushed_key.load(), 0);
  EXPECT_EQ(within(command), 9);
}

TEST_F(Input, UnboundKeyBeepsOnceAndReadingGoesOn) {
  key_table['W'] = 11;
  input_pipe().write({'Q', 0, 0});
  input_pipe().write({'W', 0, 0});
  key_slot = 'Z';
  EXPECT_EQ(within(command), 11);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(key_slot.load(), -1);
}

TEST_F(Input, CodesOutsideTheKeyTableAreUnbound) {
  key_table['W'] = 11;
  mode_bits->pushed_key = 600;
  input_pipe().write({'W', 0, 0});
  EXPECT_EQ(within(command), 11);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(Input, ReadersLeaveKbdSemAndPipeModeAsFound) {
  key_table['K'] = 3;
  for (bool held : {false, true}) {
    for (bool piped : {false, true}) {
      for (int reader = 0; reader < 2; ++reader) {
        mode_put(mb::pipe_mode, piped);
        held ? platform::DosSemSet(kbd_sem) : platform::DosSemClear(kbd_sem);
        // While the reader waits, the keyboard thread may poll and keys go
        // through the pipe.
        std::atomic<bool> seen_free{false};
        std::thread watcher([&] {
          if (eventually([] { return input_pipe().reader_waiting_on_empty(); }))
            seen_free = mode_on(mb::pipe_mode) && !kbd_sem.is_set();
          input_pipe().write({'K', 0, 0});
        });
        int got = within(reader == 0 ? command : KbdIn);
        watcher.join();
        EXPECT_EQ(got, reader == 0 ? 3 : 'K');
        EXPECT_TRUE(seen_free.load());
        EXPECT_EQ(mode_on(mb::pipe_mode), piped) << "held " << held << " reader " << reader;
        EXPECT_EQ(kbd_sem.is_set(), held) << "piped " << piped << " reader " << reader;
      }
    }
  }
}

TEST_F(Input, ReaderNeverTakesAPollForALenderHold) {
  // The keyboard thread polls all the time; a reader that took one of its
  // polls for a lender would leave kbd_sem set and the keyboard stopped.
  thread_sleep = 0;
  platform::Thread keyboard;
  // The thread's first flush is over once it clears kbd_sem.
  platform::DosSemSet(kbd_sem);
  keyboard.start("keyboard", VXKbdThread);
  ASSERT_EQ(platform::DosSemWait(kbd_sem, 10000), 0);
  key_table['K'] = 3;
  for (int i = 0; i < 300; ++i) {
    input_pipe().write({'K', 0, 0});
    ASSERT_EQ(within(command), 3);
    ASSERT_FALSE(kbd_sem.is_set()) << "after read " << i;
  }
  EXPECT_TRUE(keyboard.stop(2000));
}

TEST_F(Input, RawKeyModeAnswersTheKeyCode) {
  mode_set(mb::raw_key_mode);
  input_pipe().write({338, 0, 0});  // unbound, but raw: no beep
  EXPECT_EQ(within(command), 338);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(Input, AlarmAndBlankerSwallowAKey) {
  key_table['A'] = 5;
  key_table['B'] = 6;
  alarm_beeping = 1;
  input_pipe().write({'A', 0, 0});
  input_pipe().write({'B', 0, 0});
  EXPECT_EQ(within(command), 6);
  EXPECT_EQ(alarm_beeping.load(), 0);
  EXPECT_EQ(idle_start_time.load(), -1);

  // The blanked screen takes the keys as typed, before upper-casing: a
  // lower-case password unblanks, and its keys go no further.
  set_password("ab");
  screen_blanked = 1;
  input_pipe().write({'a', 0, 0});
  input_pipe().write({'b', 0, 0});
  input_pipe().write({'B', 0, 0});
  EXPECT_EQ(within(command), 6);
  EXPECT_EQ(screen_blanked.load(), 0);

  screen_blanked = 1;
  input_pipe().write({'A', 0, 0});
  input_pipe().write({'a', 0, 0});
  input_pipe().write({'b', 0, 0});
  input_pipe().write({'q', 0, 0});
  EXPECT_EQ(within(KbdIn), 'Q');
  EXPECT_EQ(screen_blanked.load(), 0);
}

// Row 1 of the tree screen is the menu bar: FILE at columns 1-4 gives
// a_l, the gap at column 6 beeps; a release on the tree means nothing.
TEST_F(Input, CommandMapsMouseRecordsBeforeTheKeyTable) {
  key_table[key::a_l] = 21;
  input_pipe().write({mouse_flag | button1_release, 1, 2});  // maps to nothing
  input_pipe().write({mouse_flag | button1_press, 1, 6});    // beeped by the mapping
  input_pipe().write({mouse_flag | button1_press, 1, 2});
  EXPECT_EQ(within(command), 21);
  EXPECT_EQ(beeps(), 1);
  mode_set(mb::raw_key_mode);
  input_pipe().write({mouse_flag | button1_press, 1, 2});
  EXPECT_EQ(within(command), key::a_l);
}

TEST_F(Input, KbdInTakesMouseRecordsOnlyForFieldsAndQuestions) {
  input_pipe().write({mouse_flag | button1_press, 10, 10});
  input_pipe().write({'n', 0, 0});
  EXPECT_EQ(within(KbdIn), 'N');  // the click is ignored; upcase applies
  mode_set(mb::field_input_active);
  input_pipe().write({mouse_flag | button1_press, 10, 10});
  EXPECT_EQ(within(KbdIn), key::enter);  // a click beside the field ends it
  mode_clear(mb::field_input_active);
  mode_set(mb::ask_popup_up);
  yes_no_row = 12;
  yes_no_column = 40;
  input_pipe().write({mouse_flag | button1_press, 12, 40});
  EXPECT_EQ(within(KbdIn), 'Y');
  mode_clear(mb::ask_popup_up);
  upcase = 0;
  input_pipe().write({0xC3, 0, 0});
  EXPECT_EQ(within(KbdIn), 0xC3);
}

// ---- the mouse thread's records

struct FakeQueue {
  platform::VirtualClock clock;
  std::deque<platform::MouEventInfo> events;
  void push(uint16_t fs, int row, int col) {
    events.push_back({fs, static_cast<uint32_t>(clock.monotonic_ms()), static_cast<int16_t>(row),
                      static_cast<int16_t>(col)});
  }
  // One turn of the tracker: the next event, or none.
  InputRecord turn(MouseTracker& t) {
    platform::MouEventInfo e;
    if (!events.empty()) {
      e = events.front();
      events.pop_front();
    }
    return t.turn(e, 200);
  }
};

TEST(MouseTracker, DoubleClickAndThirdClick) {
  FakeQueue q;
  MouseTracker t;
  q.clock.advance(10000);
  q.push(platform::mou::button1_down, 3, 4);
  EXPECT_EQ(q.turn(t).code, mouse_flag | button1_press);
  EXPECT_EQ(q.turn(t).code, mouse_flag | button1_release);
  q.clock.advance(80);
  q.push(0, 3, 4);
  EXPECT_EQ(q.turn(t).code, 0);  // the release event ends the release records
  EXPECT_EQ(q.turn(t).code, 0);
  q.clock.advance(100);
  q.push(platform::mou::button1_down, 3, 4);
  InputRecord r = q.turn(t);
  EXPECT_EQ(r.code, mouse_flag | button1_press | double_click);
  EXPECT_EQ(r.row, 3);
  EXPECT_EQ(r.column, 4);
  q.push(0, 3, 4);
  q.clock.advance(50);
  q.push(platform::mou::button1_down, 3, 4);  // close to the double click: a new first click
  q.turn(t);
  EXPECT_EQ(q.turn(t).code, mouse_flag | button1_press);
  q.clock.advance(201);
  q.push(platform::mou::button1_down, 3, 4);  // too late for a double click
  EXPECT_EQ(q.turn(t).code, mouse_flag | button1_press);
}

TEST(MouseTracker, DragAndRepeatedReleases) {
  FakeQueue q;
  MouseTracker t;
  q.clock.advance(5000);
  q.push(platform::mou::button1_down, 10, 10);
  q.push(platform::mou::button1_moved, 11, 12);
  q.push(platform::mou::button1_moved, 12, 14);
  EXPECT_EQ(q.turn(t).code, mouse_flag | button1_press);
  EXPECT_EQ(q.turn(t).code, mouse_flag | button1_drag);
  InputRecord r = q.turn(t);
  EXPECT_EQ(r.code, mouse_flag | button1_drag);  // motion is never a double click
  EXPECT_EQ(r.row, 12);
  EXPECT_EQ(r.column, 14);
  for (int i = 0; i < 3; ++i) {
    r = q.turn(t);
    EXPECT_EQ(r.code, mouse_flag | button1_release);
    EXPECT_EQ(r.row, 12);
    EXPECT_EQ(r.column, 14);
  }
  q.push(0, 12, 14);
  EXPECT_EQ(q.turn(t).code, 0);
  EXPECT_EQ(q.turn(t).code, 0);
}

TEST(MouseTracker, SecondButtonAndBoth) {
  FakeQueue q;
  MouseTracker t;
  q.clock.advance(5000);
  q.push(platform::mou::button2_down, 1, 1);
  EXPECT_EQ(q.turn(t).code, mouse_flag | button2_press);
  EXPECT_EQ(q.turn(t).code, mouse_flag | button2_release);
  q.push(platform::mou::button1_down | platform::mou::button2_down, 1, 1);
  EXPECT_EQ(q.turn(t).code, mouse_flag | both_press);
  EXPECT_EQ(q.turn(t).code, mouse_flag | button2_release);  // button 2 wins
}

// The mouse thread asks the mapping whether a record means something: a
// click on the menu bar does, a release on the tree does not.
TEST_F(Input, MouseRouting) {
  InputRecord click{mouse_flag | button1_press, 1, 2};
  InputRecord release{mouse_flag | button1_release, 2, 3};

  mode_set(mb::pipe_mode);
  mouse_deliver_record(click);
  EXPECT_EQ(pipe_codes(), std::vector<uint16_t>{click.code});
  mode_set(mb::editor_running);
  mouse_deliver_record(click);
  EXPECT_TRUE(pipe_codes().empty());

  mode_bits_reset();
  mouse_deliver_record(release);  // means nothing: into the pipe
  EXPECT_EQ(pipe_codes(), std::vector<uint16_t>{release.code});
  mouse_deliver_record(click);  // means something: the slot rules
  EXPECT_EQ(key_slot.load(), static_cast<int16_t>(click.code));
  EXPECT_TRUE(pipe_codes().empty());

  key_slot = 27;
  mouse_deliver_record(click);
  EXPECT_EQ(key_slot.load(), 27);
  mode_set(mb::disk_check_raw_keys);
  mouse_deliver_record(release);
  EXPECT_EQ(key_slot.load(), static_cast<int16_t>(release.code));
  EXPECT_EQ(beeps(), 0);
}

TEST_F(Input, ScriptedClickReachesAReaderThroughBothThreads) {
  static std::atomic<int> ended;
  ended = 0;
  platform::set_script_end_hook([] { ++ended; });
  mode_set(mb::raw_key_mode);
  platform::script_load("x{mouse 1 1 44}y");
  start_input_threads();
  EXPECT_EQ(within(command), 'X');  // upcase is on
  EXPECT_EQ(within(command), key::a_w);  // WINDOW in the menu bar
  EXPECT_EQ(within(command), 'Y');
  // Used up and waiting: the end hook runs; a key lets the reader go.
  std::thread release([] {
    eventually([] { return ended.load() != 0; });
    input_pipe().write({'z', 0, 0});
  });
  EXPECT_EQ(within(command), 'z');
  release.join();
  EXPECT_EQ(ended.load(), 1);
  VXCloseMouseKeyBoard();
  EXPECT_FALSE(platform::mouse_open());
}

// ---- switches, close-down and the repeat rate

TEST_F(Input, MouseSwitchesThroughTheMouseThread) {
  platform::Thread mouse;
  mouse.start("mouse", VXMouseThread);
  ASSERT_TRUE(eventually([] { return platform::mouse_open(); }));
  EXPECT_EQ(VXDisableMouse(), 0);
  EXPECT_FALSE(platform::mouse_open());
  EXPECT_EQ(VXDisableMouse(), -1);
  VXEnableMouse();
  EXPECT_TRUE(platform::mouse_open());
  EXPECT_TRUE(platform::mouse_pointer_drawn());
  mouseenabled = 9999;  // no mouse: the thread ends and the switches do nothing
  EXPECT_TRUE(mouse.join_for(2000));
  EXPECT_EQ(VXDisableMouse(), -1);
  VXEnableMouse();
  EXPECT_EQ(mouseenabled.load(), 9999);
}

TEST_F(Input, PointerSwitches) {
  platform::MouSetPtrPos({5, 5});
  EnableMousePtr();
  EXPECT_TRUE(platform::mouse_pointer_drawn());
  DisableMousePtrPos(0, 0, 4, 79);
  EXPECT_TRUE(platform::mouse_pointer_drawn());
  DisableMousePtr();
  EXPECT_FALSE(platform::mouse_pointer_drawn());
  mode_set(mb::mouse_pointer_suppressed);
  EnableMousePtr();
  EXPECT_FALSE(platform::mouse_pointer_drawn());
  mode_set(mb::ask_popup_up);
  EnableMousePtr();
  EXPECT_TRUE(platform::mouse_pointer_drawn());
  mouseasciimode = 0;
  DisableMousePtr();
  EXPECT_TRUE(platform::mouse_pointer_drawn());
}

TEST_F(Input, CloseDownStopsEveryThread) {
  start_input_threads();
  start_clock_thread();
  start_timer_threads();
  EXPECT_EQ(clock_enabled.load(), 1);
  ASSERT_TRUE(eventually([] { return clock_thread_run.load() == 1 && date_thread_run.load() == 1 &&
                                     blanker_thread_run.load() == 1 && platform::mouse_open(); }));
  auto t0 = std::chrono::steady_clock::now();
  VXCloseMouseKeyBoard();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
  EXPECT_EQ(clock_thread_run.load(), 0);
  EXPECT_FALSE(platform::mouse_open());
}

TEST_F(Input, SpeedCursorWritesTheRateByte) {
  platform::VirtualClock clock;
  platform::set_clock(&clock);
  using platform::keyboard_data_port;
  struct Case {
    int speed;
    uint8_t answer;
    std::vector<uint8_t> written;
  } cases[] = {
      {15, platform::keyboard_ack, {0xF3, 0}},
      {0, platform::keyboard_ack, {0xF3, 15}},
      {7, 0xFE, {0xF3}},  // never acknowledged: the rate is not sent
  };
  for (const Case& c : cases) {
    platform::port_clear(keyboard_data_port);
    platform::port_set_read_value(keyboard_data_port, c.answer);
    speed_cursor(c.speed);
    EXPECT_EQ(platform::port_written(keyboard_data_port), c.written) << c.speed;
    EXPECT_FALSE(kbd_sem.is_set());
  }
  EXPECT_EQ(clock.slept_ms(), 3 * 1000);
  platform::port_set_read_value(keyboard_data_port, platform::keyboard_ack);
}

}  // namespace
