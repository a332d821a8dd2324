#pragma once
// The tree screen on the headless screen: a tree test with a blank 25-row
// screen, the built-in colours and the tree screen's layout (panel on).
#include <sstream>
#include <string>
#include <vector>

#include "core/clock_thread.h"
#include "core/message_boxes.h"
#include "platform/terminal.h"
#include "platform/text_width.h"
#include "platform/video.h"
#include "state/setting_defaults.h"
#include "tests/tree/tree_fixture.h"
#include "tree/tree_cursor.h"
#include "tree/tree_screen.h"

namespace tree_test {

inline std::vector<std::string> dump_lines(const std::string& dump) {
  std::vector<std::string> v;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// Row r of the screen as text (right blanks kept).
inline std::string screen_row(int r) { return dump_lines(platform::screen_dump_text()).at(static_cast<size_t>(r)); }
// Row r's attributes, two hex digits per cell.
inline std::string attr_row(int r) { return dump_lines(platform::screen_dump_attributes()).at(static_cast<size_t>(r)); }
// The attribute of one cell.
inline int attr_at(int r, int c) { return std::stoi(attr_row(r).substr(static_cast<size_t>(c) * 2, 2), nullptr, 16); }
// Columns c0 .. c0 + n - 1 of row r as text.
inline std::string screen_at(int r, int c0, int n) {
  std::vector<platform::VioCell> cells;
  platform::VioReadCellStr(cells, n, r, c0);
  std::string s;
  for (const auto& c : cells)
    if (c.ch != platform::WIDE_TAIL) s += platform::utf8_encode(c.ch);
  return s;
}

inline void builtin_colours() {
  for (int k = 0; k < 100; ++k) color_table[k] = builtin_color_table[k].normal;
}

// A tree of `disks` disks with `lines[d]` directories each, all at level 1,
// named D<disk>_<n>.
inline std::vector<Disk> wide_disks(const std::vector<int>& lines) {
  std::vector<Disk> disks;
  for (size_t d = 0; d < lines.size(); ++d) {
    Disk disk{std::string(1, static_cast<char>('C' + d)) + ":\\", {}};
    for (int n = 1; n <= lines[d]; ++n) disk.dirs.push_back({1, "D" + std::to_string(d) + "_" + std::to_string(n)});
    disks.push_back(disk);
  }
  return disks;
}

class TreeScreenTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    platform::video_reset(25);
    builtin_colours();
    mode = tree_mode;
    display_mode = display_tree;
    screen_columns = 80;
    tree_box = 1;
    tree_panel_rows = 6;
    tree_set_page_size();
    cur_disk = 0;
    cur_dir = 0;
    v_off = 1;
    h_off = 0;
    left_disk = 0;
    pulldown_mode1_flag = 1;
    pulldown_mode2_flag = 1;
    mono_flag = 0;
    stat_separator = 16;
    clock_row = 0;
    message_row = 2;  // as a tree screen pass places it
    main_frame_tree_enabled = 0;
    main_frame_name.set("MF:");
  }
  void TearDown() override {
    platform::video_reset(25);
    TreeTest::TearDown();
  }
  // Draws the whole screen as a tree screen pass does.
  static void draw_all() { tree_display(1, 1, 1, tree_mode); }
};

}  // namespace tree_test
