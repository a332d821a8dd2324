#pragma once
// The tree directory commands and the destination choice on the headless
// tree screen: drive T: is a temporary directory whose directories the
// tree shows, and keys for the fields come through the input pipe.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/field_editor.h"
#include "core/mode_bits.h"
#include "include/window_types.h"
#include "platform/threads.h"
#include "state/current_path.h"
#include "tests/support/stand_ins.h"
#include "tests/tree/screen_fixture.h"
#include "tree/destination.h"
#include "tree/tree_commands.h"

namespace tree_test {

class TreeCommandsTest : public TreeScreenTest {
 protected:
  void SetUp() override {
    TreeScreenTest::SetUp();
    confirm_error_msgs_flag = 0;
    speed_delete_flag = 0;
    refresh_dirsizes_flag = 0;
    insert_mode = 0;
    upcase = 0;
    tree_edited = 0;
    current_path.set("T:\\");
    stand_ins::clear();
  }

  // Makes the directories (paths below T:, "\" between names) on disk and
  // shows them as the tree, the cursor on line cursor_line.
  void disk_and_tree(const std::vector<Dir>& dirs, int cursor_line = 0) {
    std::vector<std::string> stack;
    for (const Dir& d : dirs) {
      stack.resize(static_cast<size_t>(d.level - 1));
      stack.push_back(d.name);
      fs::path p = dir_;
      for (const std::string& s : stack) p /= s;
      fs::create_directories(p);
    }
    make_tree({{"T:\\", dirs}});
    cur_disk = 0;
    cur_dir = cursor_line;
    v_off = 1;
  }

  // Where a drive path of T: is on disk.
  fs::path on_disk(const std::string& path) const {
    std::string rest = path.substr(3);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return dir_ / rest;
  }

  static void keys(std::initializer_list<int> codes) {
    for (int c : codes) platform::input_pipe().write({static_cast<uint16_t>(c), 0, 0});
  }
  static void type(const std::string& text) {
    for (unsigned char c : text) platform::input_pipe().write({c, 0, 0});
  }

  // The messages shown, without the empty texts that remove a box.
  static std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const std::string& m : shown_messages())
      if (m.back() != ' ' || m.find(": ") != m.size() - 2) out.push_back(m);
    return out;
  }
  static bool shown(const std::string& line) {
    const std::vector<std::string> m = messages();
    return std::find(m.begin(), m.end(), line) != m.end();
  }
};

}  // namespace tree_test
