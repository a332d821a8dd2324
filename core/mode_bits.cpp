/*
 * Holds the flag words and the state globals beside them, and answers yes-or-no questions about
 * window types, command codes, loop results and what may be drawn. The flag table comes from the
 * same list as the enum in the header, and its two inhibit columns are folded into masks once, so
 * a table row alone decides whether a flag counts in the inhibit tests. Many predicates depend
 * only on their argument; the popup and view ones also read shared atomics, so their answer can
 * change between two calls.
 */
#include "core/mode_bits.h"

#include "state/settings.h"

namespace {
ModeBits the_mode_bits{};
}

ModeBits* const mode_bits = &the_mode_bits;

std::atomic<int16_t> previous_window_type{tree_mode};
std::atomic<int16_t> display_mode{display_tree};
std::atomic<int16_t> current_popup_code{0};
std::atomic<int16_t> screen_blanked{0};
std::atomic<bool> view_box_shown{false};
std::atomic<bool> view_box_area_held{false};
std::atomic<bool> progress_box_area_held{false};
std::atomic<bool> progress_box2_area_held{false};

// Each entry of the list gives one row here and one enumerator in the header, so adding a flag
// there updates the enum, this table and the inhibit masks together.
const ModeFlagInfo mode_flag_table[] = {
#define FOLDRIX_FLAG(word, mask, name, minor, inhibit) {mb::name, #name, minor != 0, inhibit != 0},
#include "core/mode_bits.def"
#undef FOLDRIX_FLAG
};
const int mode_flag_count = sizeof mode_flag_table / sizeof mode_flag_table[0];

namespace {
// The masks of each inhibit set per word, built from the table.
struct InhibitMasks {
  // Slots 0 to 4 stand for words 1 to 5. The two sets are independent: a flag may be in one, in
  // both or in neither.
  uint16_t minor[5] = {};
  uint16_t major[5] = {};
  InhibitMasks() {
    for (const auto& f : mode_flag_table) {
      // A flag of 0x00030010 is mask 0x10 in word 3, so w is 2. A word number outside 1 to 5 in
      // the list would index past the arrays.
      int w = int(f.flag >> 16) - 1;
      if (f.minor) minor[w] |= uint16_t(f.flag & 0xFFFF);
      if (f.inhibit) major[w] |= uint16_t(f.flag & 0xFFFF);
    }
  }
};
// The constructor reads mode_flag_table, so this object stays below it.
const InhibitMasks inhibit_masks;

// The words are loaded one after another, so a flag changed meanwhile by another thread may or may
// not count in this answer.
bool any_of(const uint16_t (&masks)[5]) {
  for (int w = 0; w < 5; ++w)
    if (mode_bits->word[w].load(std::memory_order_relaxed) & masks[w]) return true;
  return false;
}

bool in(int v, std::initializer_list<int> set) {
  for (int s : set)
    if (v == s) return true;
  return false;
}
}  // namespace

// The globals beside the flags, such as display_mode and screen_blanked, keep their values.
void mode_bits_reset() {
  for (auto& w : mode_bits->word) w.store(0);
  mode_bits->pushed_key.store(0);
  mode_bits->pending_command.store(0);
}

bool is_close_result(int r) { return r <= -805 && r >= -809; }
bool is_loop_exit_result(int r) {
  return (r <= -900 && r >= -908) || (r <= -805 && r >= -809) || in(r, {-803, -802, -801});
}
// Not the opposite of is_loop_exit_result: -806, -803 and -802 satisfy both.
bool is_tree_loop_continue(int r) { return !((r <= -900 && r >= -908) || in(r, {-809, -808, -807, -805, -801})); }

bool is_list_window_type(int m) { return m == 2 || m == 4; }
bool is_file_list_type(int m) { return m == 0 || m == 1; }
bool is_full_screen_type(int m) { return in(m, {0, 1, 3}); }
bool is_any_file_list_type(int m) { return in(m, {0, 1, 2, 4}); }
bool is_list_or_popup_type(int m) { return in(m, {0, 1, 2, 4, 6}); }
bool is_list_or_todo_popup(int m, int popup) { return is_any_file_list_type(m) || (m == 6 && (popup == 194 || popup == 200)); }
bool is_todo_popup_type(int m) {
  // One load serves both comparisons, so they judge the same code even if it changes meanwhile.
  int p = current_popup_code.load();
  return m == 6 && (p == 194 || p == 200);
}
bool is_other_popup_type(int m) {
  int p = current_popup_code.load();
  return m == 6 && p != 194 && p != 200;
}
bool is_window_type(int m) { return in(m, {2, 4, 6}); }
bool is_pc_list_type(int m) { return m == 0 || m == 2; }
bool is_host_list_type(int m) { return m == 1 || m == 4; }
bool is_tree_type(int m) { return m == 3 || m == 5; }
bool is_pc_window_or_todo(int m) { return m == 2 || is_todo_popup_type(m); }
bool is_pc_window_or_tree_type(int m) { return m == 2 || m == 3; }

bool is_cmd_delete(int c) { return c == 15 || c == 38; }
bool is_cmd_27_or_68(int c) { return c == 27 || c == 68; }
bool is_cmd_touch(int c) { return c == 22 || c == 62; }
bool is_cmd_set_date_time(int c) { return c == 21 || c == 61; }
bool is_cmd_untag(int c) { return c == 9 || c == 55; }
bool is_cmd_tag(int c) { return c == 8 || c == 54; }
bool is_cmd_unbackup_dynamic(int c) { return c == 12 || c == 57; }
bool is_cmd_backup_dynamic(int c) { return c == 10 || c == 56; }
bool is_cmd_unbackup_permanent(int c) { return c == 13 || c == 59; }
bool is_cmd_backup_permanent(int c) { return c == 11 || c == 58; }
bool is_cmd_grep(int c) { return c == 4 || c == 43; }
bool is_cmd_send(int c) { return c == 20 || c == 60; }
bool is_cmd_print(int c) { return c == 19 || c == 63; }
bool is_cmd_rename(int c) { return c == 14 || c == 41; }
bool is_cmd_format(int c) { return c == 3 || c == 42; }
bool is_cmd_join(int c) { return c == 1 || c == 44; }
bool is_cmd_move(int c) { return c == 7 || c == 53; }
bool is_cmd_copy(int c) { return c == 6 || c == 37; }
bool is_cmd_download(int c) { return c == 24 || c == 52; }
bool is_cmd_upload(int c) { return c == 23 || c == 51; }
bool is_cmd_special_copy(int c) { return c == 18 || c == 50; }
bool is_cmd_secure_wipe(int c) { return in(c, {16, 17, 39, 40}); }
// The answer depends on current_popup_code too: in window type 6 with popup 194 or 200 it is false
// for every code.
bool is_files_cmd_with_target(int c, int m) {
  return !is_todo_popup_type(m) && in(c, {37, 38, 39, 40, 42, 43, 44, 50, 51, 52, 53});
}
bool is_files_cmd_format_grep_join_dl(int c, int m) { return !is_todo_popup_type(m) && in(c, {42, 43, 44, 52}); }
bool is_cmd_copy_move_special(int c) { return is_cmd_move(c) || is_cmd_copy(c) || is_cmd_special_copy(c); }
bool is_files_cmd_with_destination(int c) { return in(c, {37, 50, 51, 52, 53}); }
// These are the low codes of the commands whose high codes is_files_cmd_with_destination takes:
// copy 6 and 37, move 7 and 53, special copy 18 and 50, upload 23 and 51, download 24 and 52.
bool is_single_cmd_with_destination(int c) { return in(c, {6, 7, 18, 23, 24}); }
bool is_cmd_switch_attr(int c) { return c >= 29 && c <= 32; }
bool is_cmd_switch_attr_files(int c) { return c >= 33 && c <= 36; }
bool is_filespec_popup_code(int c) { return (c >= 81 && c <= 90) || c == 145 || c == 149; }

bool tree_header_shows_sizes() {
  return (mode.load() != tree_edit_mode && !mode_on(mb::show_all_collecting)) || mode_on(mb::header_sizes_forced);
}

bool disk_stats_box_visible() {
  return display_mode.load() == display_tree && tree_box.load() != 0 && !view_box_area_held.load() &&
         !progress_box_area_held.load() && !progress_box2_area_held.load();
}

// The view box blocks drawing only when its setting is on and it is really shown; either one alone
// does not.
bool display_box_interior_mode(int m) {
  return tree_box.load() != 0 && display_mode.load() == display_tree &&
         (show_file_contents_flag.load() == 0 || !view_box_shown.load()) && m != external_mode &&
         !mode_on(mb::screen_lent) && !mode_on(mb::message_box_buttons) && !minor_inhibit_mode();
}

// A blanked screen inhibits both tests whatever the flags say.
bool minor_inhibit_mode() { return any_of(inhibit_masks.minor) || screen_blanked.load() != 0; }
bool inhibit_mode() { return any_of(inhibit_masks.major) || screen_blanked.load() != 0; }
