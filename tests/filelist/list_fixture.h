#pragma once
// The file-list tests: a headless 25-row screen with the built-in colours,
// a fresh window record as the full-screen list's, temporary drives with
// C:\WORK current, files with chosen dates, and a key-program runner that
// keeps the screen as the window loop shows it.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "frame/window_loop.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/text_width.h"
#include "platform/threads.h"
#include "platform/video.h"
#include "state/current_path.h"
#include "state/key_table.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/setting_defaults.h"
#include "state/settings.h"
#include "tests/support/drive_test.h"
#include "tests/support/files.h"
#include "tests/support/stand_ins.h"
#include "tests/tree/screen_fixture.h"
#include "tree/drives.h"

namespace list_test {

namespace fs = std::filesystem;

// Sets a file's last write to a local date and time.
inline void set_mtime(const fs::path& p, int year, int month, int day, int hour, int minute, int second) {
  const auto when =
      std::chrono::system_clock::from_time_t(test_files::local_time_of(year, month, day, hour, minute, second));
  fs::last_write_time(p, fs::file_time_type::clock::from_sys(when));
}

// Writes a file of `size` bytes dated 1 Mar 2024 13:30:00 (or the date given).
inline void make_file(const fs::path& p, size_t size, int year = 2024, int month = 3, int day = 1, int hour = 13,
                      int minute = 30, int second = 0) {
  test_files::spit(p, std::string(size, 'x'));
  set_mtime(p, year, month, day, hour, minute, second);
}

inline std::vector<std::string> lines_of(const std::string& text) { return test_files::split_lines(text); }
inline std::string screen_text() { return platform::screen_dump_text(); }
using tree_test::attr_at;
using tree_test::screen_at;
using tree_test::screen_row;

// Compares a screen with tests/golden/filelist/<name>; FOLDRIX_UPDATE_GOLDEN=1
// writes the file instead.
inline void expect_golden(const std::string& name, const std::string& screen) {
  const std::string path = std::string(FOLDRIX_SOURCE_DIR) + "/tests/golden/filelist/" + name;
  if (const char* u = std::getenv("FOLDRIX_UPDATE_GOLDEN"); u && *u == '1') {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << screen;
    return;
  }
  EXPECT_EQ(screen, test_files::slurp(path)) << "golden " << name;
}

// The names of the list entries: their real names, in order.
inline std::vector<std::string> list_names() {
  std::vector<std::string> v;
  for (const FileListEntry& e : file_list) v.push_back(entry_file_name(e));
  return v;
}

// The key programs of the window loop: each one keeps the screen as it is
// and answers the next scripted result.
struct Snapshots {
  std::deque<int> results;
  std::vector<std::string> screens;
};
inline Snapshots& snapshots() {
  static Snapshots s;
  return s;
}
inline int snapshot_runner(int, int, int) {
  Snapshots& s = snapshots();
  s.screens.push_back(screen_text());
  if (s.results.empty()) return LOOP_QUIT;
  const int r = s.results.front();
  s.results.pop_front();
  return r;
}
inline constexpr int bound_key = 'A';
// Queues one key per result; every key program takes a snapshot first.
inline void answer_loops_with(const std::vector<int>& results) {
  snapshots() = Snapshots{};
  for (int r : results) {
    snapshots().results.push_back(r);
    platform::input_pipe().write({static_cast<uint16_t>(bound_key), 0, 0}, true);
  }
  key_table[bound_key] = 100;
  set_key_program_runner(snapshot_runner);
}

inline void waited_for_a_missing_key() {
  std::fprintf(stderr, "the test waited for a key it never queued\n");
  std::abort();
}

class ListTest : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    ::setenv("FOLDRIX_HEADLESS", "1", 1);
    platform::video_reset(25);
    num_rows = 25;
    screen_columns = 80;
    for (int k = 0; k < 100; ++k) color_table[k] = builtin_color_table[k].normal;
    mode_bits_reset();
    platform::input_pipe().discard();
    platform::set_script_end_hook(waited_for_a_missing_key);
    record_ = WindowRecord{};
    current_window = main_window = &record_;
    mode = pc_mode;
    display_mode = display_pc_list;
    current_popup_code = 0;
    file_list.clear();
    file_list_count = 0;
    file_no = 0;
    mono_flag = 0;
    directories_enabled = 1;
    tree_panel_rows = 6;
    window_date_shown = 0;
    trailer_line_count = static_cast<int16_t>(!trailer0.is_empty() + !trailer1.is_empty() + !trailer2.is_empty());
    message_row = 0;
    for (std::string* spec :
         {&pc_filespec, &tag_filespec, &backup_filespec, &show_all_filespec, &grep_filespec, &entire_filespec})
      *spec = "*.*";
    host_filespec = "* * A1";
    host_fname.set("*");
    host_ftype.set("*");
    host_fmode.set("A1");
    clear_shown_messages();
    stand_ins::clear();
    fs::create_directories(c_ / "WORK");
    enter("C:\\WORK");
  }
  void TearDown() override {
    clear_memory();
    set_key_program_runner(nullptr);
    platform::set_script_end_hook(nullptr);
    platform::input_pipe().discard();
    mode_bits_reset();
    current_window = main_window = nullptr;
    for (auto& k : key_table) k = 0;
  }

  // Keys and text for the prompts.
  static void keys(std::initializer_list<int> codes) {
    for (int c : codes) platform::input_pipe().write({static_cast<uint16_t>(c), 0, 0});
  }
  static void type(const std::string& text) {
    for (unsigned char c : text) platform::input_pipe().write({c, 0, 0});
  }

  // Makes a directory current, as the callers of the loader do.
  static void enter(const std::string& dir) {
    std::string path = dir;
    ASSERT_EQ(set_path(path, 0), 0) << dir;
    current_path.set(dir);
  }

  // C:\WORK as the list screens show it: a directory, a name of 14
  // characters with a blank, an empty file, a file of 9 May 1994 08:05:06,
  // and a file of 20480 bytes.
  void fixture_directory() {
    fs::create_directories(c_ / "WORK" / "SUB");
    set_mtime(c_ / "WORK" / "SUB", 2024, 3, 1, 13, 30, 0);
    make_file(c_ / "WORK" / "long name.text", 1234);
    make_file(c_ / "WORK" / "empty.dat", 0);
    make_file(c_ / "WORK" / "old.txt", 77, 1994, 5, 9, 8, 5, 6);
    make_file(c_ / "WORK" / "zeta.bin", 20480, 2005, 12, 31, 23, 59, 58);
    set_mtime(c_, 2024, 3, 1, 13, 30, 0);  // the ".." entry
    set_mtime(c_ / "WORK", 2024, 3, 1, 13, 30, 0);
  }

  // The full-screen window record as the list turn sets it.
  void full_screen_record() {
    set_win_defaults(&record_, 0, 0, 79, num_rows.load() - trailer_line_count.load() - 1, nullptr, nullptr, 0);
    record_.first_data_row = 3;
    record_.rows_shown = static_cast<int16_t>(record_.bottom - record_.first_data_row + 1);
  }

  WindowRecord record_;
};

}  // namespace list_test
