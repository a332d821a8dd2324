#pragma once
// Shared by the option list, profile writer and installation tests: a
// scratch directory and a reader of what a compiled startup program
// restores (every setting is put back after each test by the support's
// main).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "compiled_profile.h"
#include "core/clock_thread.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "include/setting_ids.h"
#include "language/install.h"
#include "language/option_list.h"
#include "language/profile_writer.h"
#include "platform/clock.h"
#include "platform/threads.h"
#include "platform/video.h"
#include "state/setting_access.h"
#include "state/setting_defaults.h"
#include "state/settings_store.h"
#include "tests/compiler/compile_helpers.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"
#include "tests/support/stand_ins.h"

namespace test_options {

namespace fs = std::filesystem;
namespace sid = setting_id;

using test_files::slurp;

inline void spit(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string text_of(int16_t id) {
  std::string v;
  get_text_setting(id, v);
  return v;
}

// The built-in values and the lists as a first installation fills them.
inline void fill_builtin_lists() {
  set_initial_values();
  setup_help(1);
  for (int i = 0; i < 6; ++i) set_text_setting_none(sid::todo0 + i);
  for (int i = 0; i < 4; ++i) set_text_setting_none(sid::generic0 + i);
  for (int i = 0; i < 4; ++i) set_text_setting_none(sid::task_req0 + i);
  setup_todo();
}

// A fixture with its settings restored, a virtual clock (the writer's
// pauses take no time), the message boxes and typed keys cleared, and a
// scratch directory.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_clock(&clock_);
    clear_shown_messages();
    platform::input_pipe().discard();
    platform::video_reset(25);
    mode_bits_reset();
    auto_setup_done = 0;
    quick_install = 0;
    message_row = 0;
    new_pro_file_name.set("");
    list_clock_row = 1;
    list_clock_column = 37;
    list_clock_seconds_shown = 1;
    tree_clock_row = 21;
    tree_clock_column = 40;
    tree_clock_seconds_shown = 1;
  }
  void TearDown() override {
    install_source_directory.clear();
    platform::set_clock(nullptr);
  }
  // A host path, which the drive layer takes as it is.
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  platform::VirtualClock clock_;
  Sandbox sandbox_{"options"};
  fs::path dir_ = sandbox_.base;
};

// What the startup program of a compiled profile sets: the first value of
// every assignment, and the arguments of every command, by the program's
// own rules for the few node kinds the writer produces.
struct Restored {
  std::map<int, int> numbers;
  std::map<int, std::string> texts;
  std::vector<std::pair<int, std::vector<int>>> commands;
};

inline std::string text_value(const pro::CompiledProfile& p, uint16_t offset) {
  pro::ExpressionNode e;
  if (!pro::read_expression(p, offset, e)) return {};
  if (e.kind == pro::expr_text) return std::string(e.text);
  if (e.kind == pro::expr_constant) return std::to_string(e.value);
  if (e.kind == op_concat) return text_value(p, e.left) + text_value(p, e.right);
  return {};
}

inline int number_value(const pro::CompiledProfile& p, uint16_t offset) {
  pro::ExpressionNode e;
  if (!pro::read_expression(p, offset, e)) return 0;
  if (e.kind == pro::expr_constant) return e.value;
  return std::atoi(text_value(p, offset).c_str());
}

inline void run_list(const pro::CompiledProfile& p, uint16_t offset, Restored& r, int rows) {
  for (pro::StatementNode s; offset && pro::read_statement(p, offset, s) && s.kind != pro::stmt_end; offset = s.next) {
    if (s.kind == pro::stmt_assign) {
      if (setting_kind(s.number) == SettingKind::numeric) r.numbers[s.number] = number_value(p, s.first);
      else r.texts[s.number] = text_value(p, s.first);
    } else if (s.kind == pro::stmt_command) {
      std::vector<int> args;
      pro::ExpressionNode e;
      for (uint16_t a = s.first; pro::read_expression(p, a, e) && e.kind != pro::expr_end; a = e.next)
        args.push_back(number_value(p, a));
      r.commands.emplace_back(s.number, args);
    } else if (s.kind == pro::stmt_if) {
      // The writer's only conditions: num_rows == N.
      pro::ExpressionNode cond, left, right;
      bool taken = pro::read_expression(p, s.first, cond) && cond.kind == op_equal &&
                   pro::read_expression(p, cond.left, left) && pro::read_expression(p, cond.right, right) &&
                   left.value == sid::num_rows && right.value == rows;
      run_list(p, taken ? s.number : s.else_list, r, rows);
    }
  }
}

inline Restored run_startup(const pro::CompiledProfile& p, int rows = 25) {
  Restored r;
  run_list(p, p.key_table[0], r, rows);
  return r;
}

}  // namespace test_options
