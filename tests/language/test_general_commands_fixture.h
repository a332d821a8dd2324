#pragma once
// The surroundings of the command tests: the headless field-editor set-up
// (screen, scripted keys, virtual clock, temporary drives, beep log), key
// programs compiled in-process, and every stand-in the commands call
// emptied before each test.
#include <gtest/gtest.h>

#include <string>

#include "core/clock_thread.h"
#include "core/mode_bits.h"
#include "core/window.h"
#include "frame/window_loop.h"
#include "state/current_path.h"
#include "tests/support/stand_ins.h"

// A fresh window record as the current and main window, and the window
// types the pointer was placed for: the window loop's hook records them.
inline std::vector<int>& mouse_set_calls_record() {
  static std::vector<int> calls;
  return calls;
}
inline void record_mouse_set(int window_type) { mouse_set_calls_record().push_back(window_type); }
inline void fresh_window_record() {
  static WindowRecord first_window;
  first_window = WindowRecord{};
  first_window.first_data_row = 3;
  current_window = main_window = &first_window;
  mouse_set_calls_record().clear();
  vx_mouse_set_hook = record_mouse_set;
}
inline std::vector<int> mouse_set_calls() { return mouse_set_calls_record(); }
#include "core/interpreter.h"
#include "filelist/file_list.h"
#include "filelist/item_paths.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "filelist/show_all.h"
#include "filelist/sort_find.h"
#include "filelist/upload_download.h"
#include "filelist/view_box.h"
#include "include/command_numbers.h"
#include "include/key_codes.h"
#include "include/loop_results.h"
#include "language/command_handlers.h"
#include "organiser/auto_workers.h"
#include "organiser/clock_display.h"
#include "organiser/task_list.h"
#include "state/ext_translation.h"
#include "state/key_table.h"
#include "state/settings_store.h"
#include "tests/compiler/compile_helpers.h"
#include "tests/core/test_field_editor_fixture.h"
#include "tree/destination.h"

class CommandTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    fresh_window_record();
    stand_ins::clear();
    stand_ins::clear();
    viewer_line_buffer = ViewerLineBuffer{};
    stand_ins::clear();
    stand_ins::clear();
    clear_ext_translations();
    mode_bits_reset();
    mode = tree_mode;
    display_mode = display_tree;
    rc = 0;
    rs.set_none();
    for (TextSetting& v : user_variable_table) v.set_none();
    tree_dir_change_pending = 0;
    check_floppy_disks_flag = 0;
    current_path.set("C:\\");
    message_row = 23;
    destination_chosen = 0;
  }
  void TearDown() override {
    fresh_window_record();
    vx_mouse_set_hook = vx_mouse_set;
    FieldTest::TearDown();
  }

  // Compiles and loads a profile; it must compile without a message.
  static void load(const std::string& text) {
    const test_folxpro::Compiled c = test_folxpro::compile(text);
    ASSERT_EQ(c.messages, "") << text;
    ASSERT_EQ(install_compiled_profile(c.profile), pro::profile_ok) << text;
  }
  // Runs a key's program as the window loop does.
  static int press(int key = key::enter) { return do_it(key_table[key], mode.load(), 1); }
  // Compiles "enter : <statements> ;" and runs it.
  static int run(const std::string& statements) {
    load("enter : " + statements + " ;");
    return press();
  }
};
