#pragma once
// Shared set-up of the tree tests: a temporary drive T: for tree files, a
// virtual clock for header dates, and trees made from short descriptions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/window.h"
#include "include/window_types.h"
#include "platform/clock.h"
#include "platform/faulty_file_system.h"
#include "state/settings.h"
#include "tests/frame/frame_fixture.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"
#include "tree/tree_render.h"

namespace tree_test {

namespace fs = std::filesystem;

using test_files::slurp;
using test_files::spit;
using test_files::split_lines;

// One directory of a fixture disk: its depth below the root (1 = first
// level), its name, '+' for a collapsed one, and its size text.
struct Dir {
  int level;
  std::string name;
  char mark = 0;
  std::string size = "";
};

struct Disk {
  std::string root;  // "C:\"
  std::vector<Dir> dirs;
};

// Replaces the tree in memory by the given disks and renders the grid.
inline void make_tree(const std::vector<Disk>& disks) {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  free_tree();
  release_tree_records();
  m.tree_disk_count = static_cast<int>(disks.size());
  for (size_t d = 0; d < disks.size(); ++d) {
    TreeDisk& disk = m.disk(static_cast<int>(d));
    disk = TreeDisk{};
    TreeDirEntry root;
    root.path = disks[d].root;
    root.name_length = 3;
    root.set_size_text(std::string(1, size_marker_char) + "0.0B  ");
    disk.entries.push_back(root);
    std::vector<std::string> stack{disks[d].root.substr(0, 2)};
    for (const Dir& dir : disks[d].dirs) {
      stack.resize(static_cast<size_t>(dir.level));
      TreeDirEntry e;
      e.name = dir.name;
      std::string parent;
      for (const std::string& s : stack) parent += s + "\\";
      e.path = parent + dir.name;
      stack.push_back(dir.name);
      e.name_column = 2 * dir.level;
      e.name_length = cell_width(dir.name);
      e.mark = dir.mark == '+' ? tree_cell::plus : tree_cell::dash;
      std::string size = dir.size.empty() ? "0.0B" : dir.size;
      size.resize(6, ' ');
      e.set_size_text(std::string(1, size_marker_char) + size);
      disk.entries.push_back(e);
    }
  }
  m.disk(m.tree_disk_count) = TreeDisk{};
  cur_disk = 0;
  cur_dir = 0;
  m.tree_line_count = 1;
  m.lines.assign(1, TreeLine(0));
  m.grid_allocated = true;
  rebuild_tree("", rebuild_all_disks, 0);
}

// Grid line l as text, trailing blanks cut.
inline std::string grid_line(int l) {
  TreeLock lock = lock_tree();
  std::string s = tree_model().lines[static_cast<size_t>(l)].text();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Columns [column, column + n) of grid line l as text.
inline std::string grid_at(int l, int column, int n) {
  TreeLock lock = lock_tree();
  return cells_to_text(tree_model().lines[static_cast<size_t>(l)].cells(column, n));
}

// Paths of one disk's entries in order.
inline std::vector<std::string> paths_of(int disk) {
  TreeLock lock = lock_tree();
  std::vector<std::string> out;
  for (const TreeDirEntry& e : tree_model().disk(disk).entries) out.push_back(e.path);
  return out;
}

// Ends the next window loops with these results: one bound key each, whose
// key program answers the result.
inline void end_window_loops_with(const std::vector<int>& results) {
  key_table[frame_test::bound_key] = 100;
  set_key_program_runner(frame_test::scripted_runner);
  frame_test::script_results(results);
}

class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sandbox_.drives("T=" + dir_.string());
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    platform::set_clock(&clock_);
    mode_bits_reset();
    clear_shown_messages();
    display_mode = display_tree;
    tree_compress_flag = 0;
    tree_stat = 0;
    tree_percent = 0;
    memory_conservative_mode = 0;
    num_rows = 25;
    maketree_exclusion_list.set("[]");
    display_tree_roots_only = 0;
    roots_first_level_flag = 0;
    {
      TreeLock lock = lock_tree();
      TreeModel& m = tree_model();
      m.tree_file_path = "T:\\FOLDRIX.DAT";
      m.tree_kept = false;
    }
    tree_lst_file_name.set("T:\\FOLDRIX.DAT");
    tree_lst_file_oldname.set("T:\\FOLDRIXO.DAT");
    platform::input_pipe().discard();
    frame_test::scripted_results().clear();
    frame_test::key_programs_run() = 0;
  }
  void TearDown() override {
    set_key_program_runner(nullptr);
    key_table[frame_test::bound_key] = 0;
    platform::input_pipe().discard();
    platform::set_file_system(nullptr);
    platform::set_clock(nullptr);
  }
  fs::path file(const std::string& name) const { return dir_ / name; }
  // From now on every write fails once `bytes` have been written in all.
  void no_space_after(int64_t bytes) {
    faults_.clear();
    faults_.no_space_after(bytes);
    platform::set_file_system(&faults_);
  }

  Sandbox sandbox_{"tree"};
  fs::path dir_ = sandbox_.base;
  platform::FaultyFileSystem faults_;
  platform::VirtualClock clock_{1735732800};  // Wed Jan  1 12:00:00 2025 UTC
};

}  // namespace tree_test
