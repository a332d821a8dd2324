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

// Message and question boxes.
extern NumSetting confirm_error_msgs_flag;  // error messages wait for a key
extern NumSetting mono_flag;                // a monochrome display
extern NumSetting first_time_in_flag;       // the first-time screens are shown at start
extern NumSetting page_size;                // list rows per page
// Colour fields of the boxes and the clock line (normal colours).
extern NumSetting message_back_color;
extern NumSetting message_border_color;
extern NumSetting message_fore_color;
extern NumSetting message_title_color;
extern NumSetting message_trailer_color;
extern NumSetting entry_back_color;
extern NumSetting entry_fore_color;
extern NumSetting error_fore_color;
extern NumSetting tree_edit_border_fore_color;
extern NumSetting clock_back_color;
extern NumSetting clock_fore_color;
extern NumSetting tree_clock_back_color;
extern NumSetting tree_clock_fore_color;
// The window border characters (code page 437).
extern NumSetting window_border_horizontal_t;
extern NumSetting window_border_horizontal_b;
extern NumSetting window_border_vertical;
extern NumSetting window_border_top_left;
extern NumSetting window_border_top_right;
extern NumSetting window_border_bot_left;
extern NumSetting window_border_bot_right;
