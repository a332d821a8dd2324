/*
 * Puts the program's global state into a known start before each test, so that a field or prompt
 * can run without a terminal or a user. Keys go into the input pipe, either ahead of the call
 * under test or from a second thread once a given text is on the screen. What the code did is then
 * read back from the screen dump, the beep log, the shown messages and the queues. A watchdog
 * thread runs from SetUp to TearDown and ends the program if a test gets stuck waiting for a key.
 */
#pragma once
// A headless screen, a virtual clock, scripted keys, a beep log and a drive
// table of temporary directories for the field editor and prompt tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/field_editor.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/list_rows.h"
#include "include/key_codes.h"
#include "organiser/popups.h"
#include "platform/clock.h"
#include "platform/terminal.h"
#include "platform/text_width.h"
#include "platform/threads.h"
#include "platform/video.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "tests/support/drive_test.h"
#include "tests/tree/tree_fixture.h"

// Puts disks with just their roots into the tree model.
inline void stub_tree_reset(const std::vector<std::string>& roots) {
  std::vector<tree_test::Disk> disks;
  for (const std::string& r : roots) disks.push_back({r, {}});
  tree_test::make_tree(disks);
}

// A derived fixture that overrides SetUp or TearDown must call both of these: SetUp starts the
// watchdog thread, and destroying it unjoined would terminate the program.
class FieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("FOLDRIX_HEADLESS", "1", 1);
    ::setenv("FOLDRIX_BEEP_LOG", beep_log().c_str(), 1);
    ::unlink(beep_log().c_str());
    platform::set_clock(&clock_);
    platform::video_reset(25);
    mode_bits_reset();
    num_rows = 25;
    mode = tree_mode;
    upcase = 0;
    mono_flag = 0;
    n_queue = 10;
    message_row = 0;
    message_column = 0;
    middle_box_offset = 0;
    current_popup_code = 0;
    insert_mode = 0;
    main_frame_name.set("MF:");
    spcopy_timestamp.set_none();
    platform::input_pipe().discard();
    clear_shown_messages();
    stand_ins::clear();
    drives_.use();
    stub_tree_reset({"C:\\"});
    cur_disk = 0;
    pc_name_col = 27;
    host_name_col = 0;
    current_path.set("C:\\");
    popup_rows_.clear();
    current_window = nullptr;
    file_list.clear();
    file_no = 0;
    for (Queue* q : {&missing_dir_queue, &new_dir_queue}) q_free(*q);
    missing_dir_entry.clear();
    new_dir_entry.clear();
    // The limit is 30 seconds of real time, since wait_for does not go by the virtual clock. The
    // predicate keeps a spurious wakeup from ending the wait early.
    watchdog_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(watch_mutex_);
      if (!watch_cv_.wait_for(lock, std::chrono::seconds(30), [this] { return done_; })) {
        std::fprintf(stderr, "a field waited for keys that were never sent\n");
        std::abort();
      }
    });
  }
  void TearDown() override {
    {
      // Setting done_ under the mutex keeps the watchdog from missing it between testing the
      // predicate and going to sleep.
      std::lock_guard<std::mutex> lock(watch_mutex_);
      done_ = true;
    }
    watch_cv_.notify_all();
    watchdog_.join();
    // A leftover key fails the test, because the field ended sooner than the script expected; the
    // pipe is then emptied for the next test.
    EXPECT_EQ(platform::input_pipe().size(), 0u) << "keys left unread";
    platform::input_pipe().discard();
    // The clock is a member of this fixture, so the global pointer to it must go before the
    // fixture does.
    platform::set_clock(nullptr);
    ::unlink(beep_log().c_str());
    mode_bits_reset();
    stub_tree_reset({});
    current_window = nullptr;
  }

 public:
  // One log per test program run: ctest runs tests side by side.
  static std::string beep_log() {
    return ::testing::TempDir() + "foldrix-field-beeps-" + std::to_string(::getpid()) + ".log";
  }
  static int beeps() {
    int n = 0;
    if (FILE* f = std::fopen(beep_log().c_str(), "r")) {
      // Only lines that match exactly, newline included, are counted; a log that can't be opened
      // counts as no beeps.
      char line[64];
      while (std::fgets(line, sizeof line, f)) n += std::string(line) == "BEEP 1000 100\n";
      std::fclose(f);
    }
    return n;
  }

  // Makes a popup of the given rows, found by their text, the current window.
  std::vector<std::string>& show_popup(const std::vector<std::string>& rows) {
    popup_rows_ = rows;
    popup_ = WindowRecord{};
    set_win_defaults(&popup_, 10, 5, 70, 20, nullptr, nullptr, 0);
    popup_.items = &popup_rows_;
    popup_.item_count = static_cast<int>(rows.size());
    popup_.set(win_find_by_text);
    current_window = &popup_;
    // The window points at this same vector, so a test can change the rows through the reference,
    // but item_count keeps the number given here.
    return popup_rows_;
  }

  static void keys(std::initializer_list<int> codes) {
    for (int c : codes) platform::input_pipe().write({static_cast<uint16_t>(c), 0, 0});
  }
  static void type(const std::string& text) {
    // Going through unsigned char keeps bytes above 127 positive: 0xC3 is sent as 195. A two-byte
    // UTF-8 character becomes two records.
    for (unsigned char c : text) platform::input_pipe().write({c, 0, 0});
  }

  // A thread that waits until the screen shows text, keeps that screen in
  // screen and then types key (join it once the field has ended).
  static std::thread answer_when_shown(const std::string& text, std::string& screen, int key) {
    // The text is copied but screen is held by reference, so the caller's string must outlive the
    // thread. The loop has no limit of its own and relies on the watchdog if the text never
    // appears.
    return std::thread([text, &screen, key] {
      for (;;) {
        const std::string now = platform::screen_dump_text();
        if (now.find(text) != std::string::npos) {
          screen = now;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      keys({key});
    });
  }

  static std::vector<std::string> dump_rows(const std::string& dump) {
    std::vector<std::string> rows;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) rows.push_back(line);
    return rows;
  }
  static std::string row_of(const std::string& dump, int r) {
    std::vector<std::string> rows = dump_rows(dump);
    // A row past the end of the dump gives an empty string; r must not be negative.
    return r < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(r)] : std::string();
  }
  static std::string screen_row(int r) { return row_of(platform::screen_dump_text(), r); }
  // Columns c0 .. c0 + n - 1 of a dumped row.
  static std::string columns(const std::string& row, int c0, int n) {
    // Columns are not bytes in UTF-8 text, so the start is found by display width before cutting.
    size_t from = platform::prefix_bytes_for_width(row, c0);
    std::string rest = row.substr(from);
    return platform::cut_to_width(rest, n);
  }
  static uint8_t attribute_at(int row, int column) {
    std::vector<platform::VioCell> cell;
    platform::VioReadCellStr(cell, 1, row, column);
    return cell.empty() ? 0 : cell[0].attr;
  }

  // Whether a message with this text was shown (whatever the kind).
  static bool shown(const std::string& text) {
    for (const std::string& m : shown_messages()) {
      size_t colon = m.find(": ");
      // Only the first ": " splits off the kind, so "K: a: b" matches the text "a: b" and not "b".
      if (colon != std::string::npos && m.substr(colon + 2) == text) return true;
    }
    return false;
  }

  static std::vector<std::string> queue_texts(Queue q) {
    std::vector<std::string> out;
    for (QueueNode* n = q ? q->head : nullptr; n; n = n->next) out.push_back(q_text(n));
    return out;
  }

 protected:
  TempDrives drives_;
  WindowRecord popup_;
  std::vector<std::string> popup_rows_;

 private:
  platform::VirtualClock clock_;
  std::thread watchdog_;
  std::mutex watch_mutex_;
  std::condition_variable watch_cv_;
  bool done_ = false;
};
