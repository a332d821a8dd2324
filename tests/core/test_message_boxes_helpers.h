#pragma once
// Shared pieces of the box, first-time and screen-mode tests: a headless
// 25-row screen with the boxes' state reset, a typist that answers each
// wait for a key and keeps the screen it saw, golden dumps and the beep log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/timer_threads.h"
#include "filelist/file_list.h"
#include "include/window_types.h"
#include "platform/clock.h"
#include "platform/terminal.h"
#include "platform/text_width.h"
#include "platform/threads.h"
#include "platform/video.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "tests/support/files.h"
#include "tests/support/stand_ins.h"

namespace box_test {

using test_files::slurp;

// Compares a screen with tests/golden/<name>; FOLDRIX_UPDATE_GOLDEN=1
// writes the file instead.
inline void expect_golden(const std::string& name, const std::string& screen) {
  const std::string path = std::string(FOLDRIX_SOURCE_DIR) + "/tests/golden/" + name;
  if (const char* u = std::getenv("FOLDRIX_UPDATE_GOLDEN"); u && *u == '1') {
    std::ofstream(path, std::ios::binary) << screen;
    return;
  }
  EXPECT_EQ(screen, slurp(path)) << "golden " << name;
}

inline std::string row_of(const std::string& screen, int r) {
  std::istringstream in(screen);
  std::string line;
  for (int i = 0; i <= r && std::getline(in, line); ++i) {
  }
  return line;
}

// Display columns c0..c1 of a dumped line.
inline std::string cols(const std::string& line, int c0, int c1) {
  const size_t start = platform::prefix_bytes_for_width(line, c0);
  const std::string rest = line.substr(start);
  return rest.substr(0, platform::prefix_bytes_for_width(rest, c1 - c0 + 1));
}

inline std::string text_at(int r, int c0, int c1) {
  std::vector<platform::VioCell> cells;
  platform::VioReadCellStr(cells, c1 - c0 + 1, r, c0);
  std::string s;
  for (const auto& c : cells)
    if (c.ch != platform::WIDE_TAIL) s += platform::utf8_encode(c.ch);
  return s;
}

inline std::string beep_log() { return ::testing::TempDir() + "foldrix-box-beeps-" + std::to_string(::getpid()); }
inline std::vector<std::string> beeps() {
  std::vector<std::string> out;
  std::ifstream in(beep_log());
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A clock that stands still at one moment; its sleeps are short real ones,
// so that a clock thread cycles without time moving on.
class StillClock : public platform::Clock {
 public:
  explicit StillClock(std::time_t at) : at_(at) {}
  int64_t monotonic_ms() override { return 0; }
  std::time_t wall_time() override { return at_; }
  void sleep_ms(int64_t) override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

 private:
  std::time_t at_;
};

// Answers every wait for a key on the input pipe with the next key, after
// keeping the screen as it was at that wait.
class Typist {
 public:
  // at_wait runs at each wait, before the key is typed.
  explicit Typist(std::vector<int> keys, std::function<void()> at_wait = nullptr)
      : keys_(std::move(keys)), at_wait_(std::move(at_wait)) {
    thread_ = std::thread([this] { run(); });
  }
  ~Typist() { finish(); }
  void finish() {
    if (thread_.joinable()) thread_.join();
  }
  std::vector<std::string> screens() {
    finish();
    return screens_;
  }
  // Keys that were never asked for.
  size_t left_over() {
    finish();
    return keys_.size() - used_;
  }

 private:
  void run() {
    for (int key : keys_) {
      // Long enough for a busy machine; a test that never waits fails anyway.
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!platform::input_pipe().reader_waiting_on_empty()) {
        if (std::chrono::steady_clock::now() > deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      screens_.push_back(platform::screen_dump_text());
      if (at_wait_) at_wait_();
      ++used_;
      platform::input_pipe().write({static_cast<uint16_t>(key), 0, 0});
    }
  }
  std::vector<int> keys_;
  std::function<void()> at_wait_;
  std::vector<std::string> screens_;
  size_t used_ = 0;
  std::thread thread_;
};

// A headless 25-row tree screen with nothing of the boxes showing.
class BoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("FOLDRIX_HEADLESS", "1", 1);
    ::setenv("FOLDRIX_BEEP_LOG", beep_log().c_str(), 1);
    std::remove(beep_log().c_str());
    platform::set_clock(&clock);
    // A say box another test left up is taken down (its area is the old
    // screen, which the reset below clears).
    say_box("");
    platform::video_reset(25);
    mode_bits_reset();
    num_rows = 25;
    screen_columns = 80;
    trailer_line_count = 3;
    mode = tree_mode;
    display_mode = display_tree;
    tree_box = 1;
    message_row = 0;
    message_column = 0;
    middle_box_offset = 0;
    clock_display = 0;
    clock_row = 24;
    clock_column = 29;
    counter_on = 0;
    counter_shown = 0;
    confirm_error_msgs_flag = 1;
    mono_flag = 0;
    mouseenabled = 9999;
    upcase = 1;
    key_slot = -1;
    clock_thread_run = 0;
    rc = 0;
    platform::input_pipe().discard();
    platform::DosSemClear(kbd_sem);
    clear_shown_messages();
  }
  void TearDown() override {
    platform::set_clock(nullptr);
    clock_thread_run = 0;
    clock_display = 1;
    message_row = 0;
    mode_bits_reset();
    platform::video_reset(25);
    clear_shown_messages();
  }

  // A tree screen: the frame and some directory lines.
  static void paint_tree_screen() {
    mode = tree_mode;
    display_mode = display_tree;
    vx_build_border_proc();
    mode_clear(mb::screen_framed);
    const char* dirs[] = {"C:\\", "  OS2", "    SYSTEM", "  FOLDRIX", "    DOC", "  PROJECTS", "    ALPHA",
                          "    BETA", "  TMP"};
    int r = 2;
    for (const char* d : dirs) put_screen(0, r++, 2, d, 12, 11);
    for (int row = 2; row < 21; ++row) put_screen(0, row, 40, "|", 12, 11);
  }
  // A full-screen file list: header rows and list rows.
  static void paint_list_screen() {
    mode = pc_mode;
    display_mode = display_pc_list;
    set_screen_color(15, 0);
    clear_screen(0);
    put_screen(0, 0, 0, " C:\\FOLDRIX\\*.*", 14, 4);
    for (int i = 0; i < 18; ++i) {
      char line[80];
      std::snprintf(line, sizeof line, "FILE%04d TXT   %6d  01-01-25  12:%02d", i, 1000 + 37 * i, i);
      put_screen(0, 3 + i, 0, line, 11, 0);
    }
  }

  platform::VirtualClock clock;
};

}  // namespace box_test
