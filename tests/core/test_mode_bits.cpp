/*
 * Checks the packed mode flags and the predicates built on them and on plain result, popup and
 * window codes. A flag holds a word number from 1 to 5 in its upper 16 bits and a one-bit mask in
 * the lower 16. The flag tests walk mode_flag_table, so a new entry is covered without a change
 * here, except that an inhibiting one must also be named in the expected sets. The flags,
 * screen_blanked and current_popup_code are globals that outlive a test, so each test depends on
 * their being put back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/mode_bits.h"

namespace {

class ModeBitsTest : public ::testing::Test {
 protected:
  // The blanked-screen test leaves screen_blanked at 1, so it is cleared here before each test.
  void SetUp() override {
    mode_bits_reset();
    screen_blanked = 0;
  }
  void TearDown() override { mode_bits_reset(); }
};

TEST_F(ModeBitsTest, EveryFlagHasItsOwnBit) {
  std::set<uint32_t> seen;
  for (int i = 0; i < mode_flag_count; ++i) {
    auto f = mode_flag_table[i].flag;
    EXPECT_TRUE(seen.insert(f).second) << mode_flag_table[i].name;
    uint32_t mask = f & 0xFFFF;
    // Taking 1 away flips the lowest set bit and those below it: 0x0400 & 0x03FF is 0, while two
    // bits such as 0x0600 & 0x05FF leave 0x0400.
    EXPECT_EQ(mask & (mask - 1), 0u) << mode_flag_table[i].name << " is not one bit";
    EXPECT_GE(f >> 16, 1u);
    EXPECT_LE(f >> 16, 5u);
  }
}

TEST_F(ModeBitsTest, SetAndClearTouchOnlyTheirFlag) {
  for (int i = 0; i < mode_flag_count; ++i) {
    auto f = mode_flag_table[i].flag;
    mode_set(f);
    // Every flag is read back, not just the one set, so a setter that spills into a neighbouring
    // bit or word shows up.
    for (int j = 0; j < mode_flag_count; ++j)
      EXPECT_EQ(mode_on(mode_flag_table[j].flag), i == j) << mode_flag_table[i].name << " / " << mode_flag_table[j].name;
    mode_clear(f);
    EXPECT_FALSE(mode_on(f));
  }
}

TEST_F(ModeBitsTest, WordsAndMasksOfKnownFlags) {
  EXPECT_EQ(uint32_t(mb::show_all_mode), (1u << 16) | 0x0400);
  EXPECT_EQ(uint32_t(mb::tree_modified), (2u << 16) | 0x8000);
  EXPECT_EQ(uint32_t(mb::tree_loading), (3u << 16) | 0x8000);
  EXPECT_EQ(uint32_t(mb::break_requested), (4u << 16) | 0x8000);
  EXPECT_EQ(uint32_t(mb::inserting_dirs), (5u << 16) | 0x4000);
  mode_set(mb::pipe_mode);
  EXPECT_EQ(mode_bits->word[4].load(), 0x0004);
}

// Each member of an inhibit set alone turns its test true; non-members do not.
TEST_F(ModeBitsTest, InhibitSetsMemberByMember) {
  // Neither set contains the other: format_setup_active and error_log_active appear only here.
  // Members are matched by the table's name text, so a renamed flag must be renamed here too.
  const std::set<std::string> minor = {"demo_step_active", "demo_mode", "grep_mode", "thread_popup_active",
                                       "main_view_hidden", "install_mode", "closing_down", "format_setup_active",
                                       "error_log_active"};
  const std::set<std::string> major = {"format_running", "show_all_mode", "subtree_function_running",
                                       "show_all_collecting", "demo_step_active", "demo_mode", "grep_mode",
                                       "screen_framed", "thread_popup_active", "entire_mode",
                                       "file_function_running", "main_view_hidden", "install_mode",
                                       "closing_down", "tree_build_running", "blank_shown"};
  // With no flag set both tests must be false, so a true inside the loop comes from the one flag
  // set there.
  EXPECT_FALSE(minor_inhibit_mode());
  EXPECT_FALSE(inhibit_mode());
  for (int i = 0; i < mode_flag_count; ++i) {
    const auto& info = mode_flag_table[i];
    mode_set(info.flag);
    EXPECT_EQ(minor_inhibit_mode(), minor.count(info.name) == 1) << info.name;
    EXPECT_EQ(inhibit_mode(), major.count(info.name) == 1) << info.name;
    mode_clear(info.flag);
  }
}

TEST_F(ModeBitsTest, BlankedScreenInhibitsWithAllFlagsClear) {
  screen_blanked = 1;
  EXPECT_TRUE(minor_inhibit_mode());
  EXPECT_TRUE(inhibit_mode());
}

TEST_F(ModeBitsTest, ResultPredicatesSweep) {
  auto loop_ending = [](int r) {
    return (r >= -908 && r <= -900) || (r >= -809 && r <= -805) || (r >= -803 && r <= -801);
  };
  for (int r = -1010; r <= -795; ++r) {
    EXPECT_EQ(is_loop_exit_result(r), loop_ending(r)) << r;
    EXPECT_EQ(is_close_result(r), r >= -809 && r <= -805) << r;
    // Differs from loop_ending at -806, -803 and -802, which end other loops but let the tree loop
    // go on.
    bool tree_stop = (r >= -908 && r <= -900) || r == -809 || r == -808 || r == -807 || r == -805 || r == -801;
    EXPECT_EQ(is_tree_loop_continue(r), !tree_stop) << r;
  }
  EXPECT_FALSE(is_loop_exit_result(LOOP_REDRAW));
  EXPECT_FALSE(is_loop_exit_result(LOOP_CONTINUE));
  // Within the swept range only -806 passes all three of these checks.
  EXPECT_TRUE(is_loop_exit_result(LOOP_SELECTED));
  EXPECT_TRUE(is_tree_loop_continue(LOOP_SELECTED));
  EXPECT_TRUE(is_close_result(LOOP_SELECTED));
}

TEST_F(ModeBitsTest, PopupTypePredicatesFollowThePopupCode) {
  current_popup_code = 193;
  EXPECT_FALSE(is_todo_popup_type(special_edit_mode));
  EXPECT_TRUE(is_other_popup_type(special_edit_mode));
  current_popup_code = 194;
  EXPECT_TRUE(is_todo_popup_type(special_edit_mode));
  EXPECT_TRUE(is_pc_window_or_todo(special_edit_mode));
  // The popup code is still 194 in both calls, so the mode argument alone changes the answer.
  EXPECT_FALSE(is_files_cmd_with_target(37, special_edit_mode));
  EXPECT_TRUE(is_files_cmd_with_target(37, pc_mode));
  // SetUp does not touch this code, so it is put back by hand.
  current_popup_code = 0;
}

TEST_F(ModeBitsTest, WindowTypePredicates) {
  struct Row {
    bool (*pred)(int);
    const char* name;
    std::set<int> members;
  };
  const Row rows[] = {
      {is_list_window_type, "list_window", {2, 4}},      {is_file_list_type, "file_list", {0, 1}},
      {is_full_screen_type, "full_screen", {0, 1, 3}},   {is_any_file_list_type, "any_file_list", {0, 1, 2, 4}},
      {is_list_or_popup_type, "list_or_popup", {0, 1, 2, 4, 6}}, {is_window_type, "window", {2, 4, 6}},
      {is_pc_list_type, "pc_list", {0, 2}},              {is_host_list_type, "host_list", {1, 4}},
      {is_tree_type, "tree", {3, 5}},                    {is_pc_window_or_tree_type, "pc_window_or_tree", {2, 3}},
  };
  // Mode 7 belongs to no set, so every predicate must refuse it.
  for (const auto& row : rows)
    for (int m = 0; m <= 7; ++m) EXPECT_EQ(row.pred(m), row.members.count(m) == 1) << row.name << " " << m;
}

}  // namespace
