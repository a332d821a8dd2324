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

// Drive classes (a letter is looked up in the text), the host disk name, and
// whether floppy drives are read without being asked for.
extern TextSetting floppy_drives_list;
extern TextSetting system_drives_list;
extern TextSetting net_drives_list;
extern TextSetting legal_drives_list;
extern TextSetting main_frame_name;
extern NumSetting check_floppy_disks_flag;

// Tree view state: the cursor disk and directory, the vertical and
// horizontal offsets, and the screen rows.
extern NumSetting cur_disk;
extern NumSetting cur_dir;
extern NumSetting v_off;
extern NumSetting h_off;
extern NumSetting num_rows;

// Tree build modes and the statistics gathered while directories are inserted.
extern NumSetting display_tree_roots_only;
extern NumSetting get_stats_build_flag;

// The colour of each colour field (field k is setting 118 + k); the normal
// colours until the profile sets its own.
extern NumSetting color_table[100];
