#pragma once
// The settings store: numeric settings are atomic 16-bit words, text
// settings are behind a lock and tell "none" from empty.
//
// Only the settings the toolkit needs so far are declared here; the full
// store with every setting, its id and its default extends this header.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

using NumSetting = std::atomic<int16_t>;

class TextSetting {
 public:
  TextSetting() = default;
  explicit TextSetting(std::string v) : value_(std::move(v)) {}
  std::string get() const {
    std::lock_guard<std::mutex> lock(m_);
    return value_ ? *value_ : std::string();
  }
  bool is_none() const {
    std::lock_guard<std::mutex> lock(m_);
    return !value_.has_value();
  }
  void set(std::string v) {
    std::lock_guard<std::mutex> lock(m_);
    value_ = std::move(v);
  }
  void set_none() {
    std::lock_guard<std::mutex> lock(m_);
    value_.reset();
  }

 private:
  mutable std::mutex m_;
  std::optional<std::string> value_;
};

// Trace switches and the directory of the trace files.
extern NumSetting trace_flag;
extern NumSetting trace_thread_flag;
extern NumSetting trace_malloc_only_flag;
extern TextSetting temp_disk;

// The window type (the profile variable `mode`) and view switches.
extern NumSetting mode;
extern NumSetting tree_box;
extern NumSetting show_file_contents_flag;

// Entry limit of the prompt histories, and the sort direction of lists.
extern NumSetting n_queue;
extern NumSetting sort_dir;
extern TextSetting prm_file_name;
// Programs and files that outside-program launching uses.
extern TextSetting help_file_name;
extern TextSetting editor_file_name;
extern TextSetting tiny_editor_file_name;
extern TextSetting printer_port;
// Rows of the screen (set from the video mode at start and by mode changes).
extern NumSetting num_rows;

// Colour fields the screen primitives read (normal colours).
extern NumSetting list_screen_back_color;
extern NumSetting tree_back_color;
extern NumSetting tree_fore_color;
// Keyboard and mouse.
extern NumSetting upcase;          // lower-case letters typed become upper case
extern NumSetting mouseasciimode;  // the mouse pointer is shown
extern NumSetting mouseenabled;    // 1 on, 0 off, 9999 no mouse
extern NumSetting mouse_delay;     // double-click window, milliseconds
// Pause between polls of the input, clock and blanker threads (ms; 32-bit).
extern std::atomic<int32_t> thread_sleep;

// Screen size: rows (a setting the profile reads) and columns.
extern NumSetting screen_columns;

// Drive classes (a letter is looked up in the text), the host disk name, and
// whether floppy drives are read without being asked for.
extern TextSetting floppy_drives_list;
extern TextSetting system_drives_list;
extern TextSetting net_drives_list;
extern TextSetting legal_drives_list;
extern TextSetting main_frame_name;
extern NumSetting check_floppy_disks_flag;

// Tree view state: the cursor disk and directory, the first line shown,
// the horizontal offset, the leftmost disk shown, the jump position and the
// lines of the tree window. 32-bit: a disk can hold more directories than
// 16 bits count.
extern std::atomic<int32_t> cur_disk;
extern std::atomic<int32_t> cur_dir;
extern std::atomic<int32_t> v_off;
extern std::atomic<int32_t> h_off;
extern std::atomic<int32_t> left_disk;
extern std::atomic<int32_t> jump_cur_disk;
extern std::atomic<int32_t> jump_cur_dir;
extern std::atomic<int32_t> page_size;

// Tree build modes and the statistics gathered while directories are inserted.
extern NumSetting display_tree_roots_only;  // next build: 0 full, 1 roots, 2 roots with duplicates
extern NumSetting get_stats_build_flag;

// The colour of each colour field (field k is setting 118 + k); the normal
// colours until the profile sets its own.
extern NumSetting color_table[100];

// The tree file and the tree builder.
extern TextSetting tree_lst_file_name;
extern TextSetting tree_lst_file_oldname;
extern NumSetting tree_compress_flag;
extern NumSetting max_maketree_line_width;  // initial width of a grid line
extern NumSetting max_maketree_num_lines;   // initial lines of a build grid
extern NumSetting display_tree_structure;
extern NumSetting roots_first_level_flag;   // a roots build also reads the first level
extern NumSetting background_tree_make_flag;
extern TextSetting maketree_exclusion_list;
extern NumSetting tree_stat;
extern NumSetting tree_percent;
extern NumSetting memory_conservative_mode;
extern NumSetting speed_delete_flag;
extern TextSetting format_special_char1;
extern TextSetting format_special_land1;
extern TextSetting format_special_clear1;

// The tree screen: the host disk column, the start-up build switches, the
// LAN size check, the header mode, mono colours, the size field mark, the
// panel border characters (code-page 437 numbers), the header texts and the
// mouse-button labels of the statistics panel.
extern NumSetting main_frame_tree_enabled;
extern NumSetting auto_update_tree;
extern NumSetting auto_a_tree;
extern NumSetting auto_b_tree;
extern NumSetting auto_c_tree;
extern NumSetting lan_check_flag;
extern NumSetting pulldown_mode1_flag;
extern NumSetting pulldown_mode2_flag;
extern NumSetting mono_flag;
extern NumSetting stat_separator;
extern NumSetting window_border_horizontal_t;
extern NumSetting window_border_horizontal_b;
extern NumSetting window_border_vertical;
extern NumSetting window_border_top_left;
extern NumSetting window_border_top_right;
extern NumSetting window_border_bot_left;
extern NumSetting window_border_bot_right;
extern TextSetting pulldown0;
extern TextSetting pulldown1;
extern TextSetting pulldown2;
extern TextSetting pulldown3;
extern TextSetting pulldown4;
extern TextSetting mouse_key1_str;
extern TextSetting mouse_key2_str;
extern TextSetting mouse_key3_str;
extern TextSetting mouse_key4_str;
extern TextSetting mouse_key5_str;
extern TextSetting mouse_key6_str;
extern TextSetting mouse_key7_str;
extern TextSetting mouse_key8_str;
extern TextSetting mini_help_str;
