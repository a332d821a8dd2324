#pragma once
// The shared state flags (`mode bits`), window-type and result predicates,
// and the two inhibit tests that background drawing consults.
#include <atomic>
#include <cstdint>

#include "include/loop_results.h"
#include "include/window_types.h"

// A flag: its word (1..5) in the high half, its mask in the low half.
namespace mb {
enum Flag : uint32_t {
#define FOLDRIX_FLAG(word, mask, name, minor, inhibit) name = (uint32_t(word) << 16) | uint32_t(mask),
#include "core/mode_bits.def"
#undef FOLDRIX_FLAG
};
}  // namespace mb

struct ModeBits {
  std::atomic<uint16_t> word[5];
  std::atomic<int16_t> pushed_key;       // returned by `command` before it reads input
  std::atomic<int16_t> pending_command;  // run by vx_edit at its next turn; 0 none
};

// Created zero-filled at start, lives to the end.
extern ModeBits* const mode_bits;

inline std::atomic<uint16_t>& mode_word(mb::Flag f) { return mode_bits->word[(f >> 16) - 1]; }
inline bool mode_on(mb::Flag f) { return (mode_word(f).load(std::memory_order_relaxed) & (f & 0xFFFF)) != 0; }
inline void mode_set(mb::Flag f) { mode_word(f).fetch_or(uint16_t(f & 0xFFFF), std::memory_order_relaxed); }
inline void mode_clear(mb::Flag f) { mode_word(f).fetch_and(uint16_t(~(f & 0xFFFF)), std::memory_order_relaxed); }
inline void mode_put(mb::Flag f, bool on) { on ? mode_set(f) : mode_clear(f); }
// Clears every flag and both command words.
void mode_bits_reset();

// A flag's name and its inhibit memberships, in the table's order.
struct ModeFlagInfo {
  mb::Flag flag;
  const char* name;
  bool minor;
  bool inhibit;
};
extern const ModeFlagInfo mode_flag_table[];
extern const int mode_flag_count;

// Globals beside the flags.
extern std::atomic<int16_t> previous_window_type;
extern std::atomic<int16_t> display_mode;        // 0 PC list, 1 host list, 3 tree
extern std::atomic<int16_t> current_popup_code;
extern std::atomic<int16_t> screen_blanked;      // non-zero while the blanker shows
extern std::atomic<bool> view_box_shown;
// Saved-area blocks held by the view box and the two progress boxes.
extern std::atomic<bool> view_box_area_held;
extern std::atomic<bool> progress_box_area_held;
extern std::atomic<bool> progress_box2_area_held;

// Result predicates.
bool is_close_result(int result);
bool is_loop_exit_result(int result);
bool is_tree_loop_continue(int result);

// Window-type predicates.
bool is_list_window_type(int mode);
bool is_file_list_type(int mode);
bool is_full_screen_type(int mode);
bool is_any_file_list_type(int mode);
bool is_list_or_popup_type(int mode);
bool is_list_or_todo_popup(int mode, int popup_code);
bool is_todo_popup_type(int mode);
bool is_other_popup_type(int mode);
bool is_window_type(int mode);
bool is_pc_list_type(int mode);
bool is_host_list_type(int mode);
bool is_tree_type(int mode);
bool is_pc_window_or_todo(int mode);
bool is_pc_window_or_tree_type(int mode);

// Command predicates.
bool is_cmd_delete(int code);
bool is_cmd_27_or_68(int code);
bool is_cmd_touch(int code);
bool is_cmd_set_date_time(int code);
bool is_cmd_untag(int code);
bool is_cmd_tag(int code);
bool is_cmd_unbackup_dynamic(int code);
bool is_cmd_backup_dynamic(int code);
bool is_cmd_unbackup_permanent(int code);
bool is_cmd_backup_permanent(int code);
bool is_cmd_grep(int code);
bool is_cmd_send(int code);
bool is_cmd_print(int code);
bool is_cmd_rename(int code);
bool is_cmd_format(int code);
bool is_cmd_join(int code);
bool is_cmd_move(int code);
bool is_cmd_copy(int code);
bool is_cmd_download(int code);
bool is_cmd_upload(int code);
bool is_cmd_special_copy(int code);
bool is_cmd_secure_wipe(int code);
bool is_files_cmd_with_target(int code, int mode);
bool is_files_cmd_format_grep_join_dl(int code, int mode);
bool is_cmd_copy_move_special(int code);
bool is_files_cmd_with_destination(int code);
bool is_single_cmd_with_destination(int code);
bool is_cmd_switch_attr(int code);
bool is_cmd_switch_attr_files(int code);
bool is_filespec_popup_code(int code);

// View predicates.
bool tree_header_shows_sizes();
bool disk_stats_box_visible();
bool display_box_interior_mode(int mode);
bool minor_inhibit_mode();
bool inhibit_mode();
