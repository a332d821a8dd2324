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

// Start-up, main loop and command line.
extern NumSetting show_file_number_lines;  // view-box lines: 3, 5 (43..49 rows) or 8 (50 or more)
extern NumSetting page_size;               // list rows per page
extern NumSetting first_time_in_flag;      // the first-time screens are shown at start
extern NumSetting lan_check_flag;
extern NumSetting auto_update_tree;        // build the tree at start
extern NumSetting auto_a_tree;
extern NumSetting auto_b_tree;
extern NumSetting auto_c_tree;
extern NumSetting display_tree_roots_only;  // next build: 0 full, 1 roots, 2 roots with duplicates
extern NumSetting roots_first_level_flag;   // a roots build also reads the first level
extern NumSetting display_tree_structure;   // start on the tree screen
extern NumSetting display_structure;
extern NumSetting last_directory;           // start in the directory of the last run
extern NumSetting query;                    // the host list waits until the host is ready
extern NumSetting memory_conservative_mode;
extern NumSetting free_oper_system_memory;
extern NumSetting default_help_flag;        // the built-in help lines replace the profile's
extern NumSetting default_mono_colors_flag;
extern NumSetting return_directory_flag;    // a floppy start directory is entered again at the end
extern TextSetting tree_lst_file_name;
extern TextSetting pro_file_name;
extern TextSetting def_file_name;
extern TextSetting setup_directory;
extern TextSetting main_frame_name;
extern TextSetting commun_cmd_enter;
extern TextSetting mini_help_str;
extern TextSetting floppy_drives_list;
// The three trailer help lines and the five pulldown bar lines.
extern TextSetting trailer0;
extern TextSetting trailer1;
extern TextSetting trailer2;
extern TextSetting pulldown0;
extern TextSetting pulldown1;
extern TextSetting pulldown2;
extern TextSetting pulldown3;
extern TextSetting pulldown4;
// Entries in use of the help lines, the two todo lists and the program starter.
extern std::atomic<int16_t> help_line_count;
extern std::atomic<int16_t> personal_todo_count;
extern std::atomic<int16_t> work_todo_count;
extern std::atomic<int16_t> program_starter_count;

// The window loop: the current item, and the tree view place.
extern NumSetting file_no;
extern NumSetting cur_dir;
extern NumSetting cur_disk;
extern NumSetting jump_cur_dir;
extern NumSetting jump_cur_disk;
extern NumSetting v_off;
extern NumSetting h_off;
// List screen colours and the three window colour sets.
extern NumSetting list_screen_fore_color;
extern NumSetting window_fore_color;
extern NumSetting window_back_color;
extern NumSetting window_marked_fore_color;
extern NumSetting window_marked_back_color;
extern NumSetting window_fore_t_color;
extern NumSetting window_fore_tr_color;
extern NumSetting window_border_color;
extern NumSetting window_hilite_color;
extern NumSetting window1_fore_color;
extern NumSetting window1_back_color;
extern NumSetting window1_marked_fore_color;
extern NumSetting window1_marked_back_color;
extern NumSetting window1_fore_t_color;
extern NumSetting window1_fore_tr_color;
extern NumSetting window1_border_color;
extern NumSetting window1_hilite_color;
extern NumSetting window2_fore_color;
extern NumSetting window2_back_color;
extern NumSetting window2_marked_fore_color;
extern NumSetting window2_marked_back_color;
extern NumSetting window2_fore_t_color;
extern NumSetting window2_fore_tr_color;
extern NumSetting window2_border_color;
extern NumSetting window2_hilite_color;
