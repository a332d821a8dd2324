#pragma once
// A headless frame for the window loop and start-up tests: keys go into the
// input pipe, key programs answer scripted window-loop results, and a test
// that waits for a key it never gets fails at once instead of hanging.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/window.h"
#include "frame/startup.h"
#include "frame/window_loop.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "organiser/popups.h"
#include "platform/keyboard.h"
#include "platform/threads.h"
#include "platform/video.h"
#include "state/key_table.h"
#include "state/settings.h"
#include "tests/support/stand_ins.h"

namespace frame_test {

// The results the next key programs answer, in order; every key program
// run takes one (LOOP_CONTINUE when none is left).
inline std::deque<int>& scripted_results() {
  static std::deque<int> results;
  return results;
}
inline int& key_programs_run() {
  static int n = 0;
  return n;
}
// The popup code current at each key program run.
inline std::vector<int>& popup_codes_at_turns() {
  static std::vector<int> codes;
  return codes;
}
inline int scripted_runner(int, int, int) {
  ++key_programs_run();
  popup_codes_at_turns().push_back(current_popup_code.load());
  auto& q = scripted_results();
  if (q.empty()) return LOOP_CONTINUE;
  int r = q.front();
  q.pop_front();
  return r;
}

inline constexpr int bound_key = 'A';

// Queues one bound key per scripted result, marked as the script's keys
// are, so that no flush of typed keys drops them.
inline void script_results(const std::vector<int>& results) {
  for (int r : results) {
    scripted_results().push_back(r);
    platform::input_pipe().write({static_cast<uint16_t>(bound_key), 0, 0}, true);
  }
}
inline int keys_left() { return static_cast<int>(platform::input_pipe().size()); }

inline void waited_for_a_missing_key() {
  std::fprintf(stderr, "the test waited for a key it never queued\n");
  std::abort();
}

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("FOLDRIX_HEADLESS", "1", 1);
    platform::video_reset(25);
    num_rows = 25;
    mode_bits_reset();
    platform::input_pipe().discard();
    platform::DosSemClear(kbd_sem);
    platform::set_script_end_hook(waited_for_a_missing_key);
    platform::script_load("");
    for (auto& k : key_table) k = 0;
    key_table[bound_key] = 100;
    mouseenabled = 9999;
    scripted_results().clear();
    key_programs_run() = 0;
    popup_codes_at_turns().clear();
    set_key_program_runner(scripted_runner);
    set_break_handler(nullptr);
    break_pending = break_request_none;
    clear_shown_messages();
    stand_ins::clear();
    record_ = WindowRecord{};
    main_window = &record_;
    current_window = &record_;
    current_popup_code = 0;
    file_no = 0;
    mode = tree_mode;
    previous_window_type = pc_mode;
    main_loop_running = false;
  }
  void TearDown() override {
    set_key_program_runner(nullptr);
    set_break_handler(nullptr);
    platform::set_script_end_hook(nullptr);
    platform::input_pipe().discard();
  }

  WindowRecord record_;
};

}  // namespace frame_test
