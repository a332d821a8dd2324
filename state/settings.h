#pragma once
// The settings: every setting of the profile language is a global named as
// its setting. Numeric settings are atomic 16-bit words; text settings are
// behind a lock and tell "none" from empty. The colour settings are the
// fields of color_table. The declarations are generated from the one list
// of setting names and ids (include/setting_names.def).
//
// Reading and writing: `tree_box.load()`, `tree_box = 1`; `rs.get()`,
// `rs.set("x")`, `rs.is_none()`; a colour by its setting name
// `tree_back_color` or as `color_table[color_field::tree_back_color]`. By id:
// state/setting_access.h and state/settings_store.h.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

using NumSetting = std::atomic<int16_t>;

class TextSetting {
 public:
  TextSetting() = default;
  explicit TextSetting(std::string v) : value_(std::move(v)) {}
  // The text; "" when the setting has none.
  std::string get() const {
    std::lock_guard<std::mutex> lock(m_);
    return value_ ? *value_ : std::string();
  }
  bool is_none() const {
    std::lock_guard<std::mutex> lock(m_);
    return !value_.has_value();
  }
  // True when the setting has no text or an empty one.
  bool is_empty() const {
    std::lock_guard<std::mutex> lock(m_);
    return !value_ || value_->empty();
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

// The variable of a numeric setting: an atomic 16-bit word, except where
// Linux can exceed 16 bits or a sleep takes 32: the tree positions and the
// list page (a disk can hold more directories than 16 bits count), the list
// cursor (a list holds more files) and the keyboard poll interval. The
// profile reads those cut to 16 bits.
using WideSetting = std::atomic<int32_t>;
constexpr bool is_wide_numeric_setting(int id) {
  return id == 70 || id == 71 || (id >= 77 && id <= 83) || id == 86;
}
template <int Id>
struct numeric_variable {
  using type = std::conditional_t<is_wide_numeric_setting(Id), WideSetting, NumSetting>;
};

// The colour of each colour field; field k is the setting 118 + k, a
// variable of its own: color_table[k] is that variable.
inline constexpr int color_field_count = 100;
inline constexpr int first_color_setting_id = 118;
extern const std::array<NumSetting*, color_field_count> color_field_variables;
struct ColorTable {
  NumSetting& operator[](int field) const { return *color_field_variables[static_cast<size_t>(field)]; }
};
inline constexpr ColorTable color_table{};

// The colour fields by their setting names: color_table[color_field::tree_back_color].
namespace color_field {
#define FOLDRIX_COLOR_SETTING(name, id) inline constexpr int name = (id) - first_color_setting_id;
#include "include/setting_names.def"
}  // namespace color_field

#define FOLDRIX_NUM_SETTING(name, id) extern numeric_variable<id>::type name;
#define FOLDRIX_COLOR_SETTING(name, id) extern NumSetting name;
#define FOLDRIX_TEXT_SETTING(name, id) extern TextSetting name;
#include "include/setting_names.def"

// Program variables beside the settings.
// Screen columns (set from the video mode at start).
extern NumSetting screen_columns;

// The tree build's first-level and background switches, the subtree
// functions' speed delete, and the special copy's time stamp.
extern NumSetting roots_first_level_flag;
extern NumSetting background_tree_make_flag;
extern NumSetting speed_delete_flag;
extern TextSetting spcopy_timestamp;

// The document formatter's options, set by its options popup and dialog
// (flags 0 or 1), with its six header and six trailer templates; and the
// two counters of a formatting run that the file-function engine clears
// when a run starts.
extern NumSetting format_dual_page, format_landscape_dual, format_landscape, format_special_mode, format_border,
    format_printer_two, format_line_numbers, format_truncate, format_no_first_header, format_cover_header;
extern TextSetting format_margin_text, format_start_page_text, format_page_length_text1, format_page_length_text2,
    format_cover_name;
extern std::array<TextSetting, 6> format_header_lines, format_trailer_lines;
extern NumSetting format_output_open, format_file_count;
