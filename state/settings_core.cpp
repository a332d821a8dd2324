// The settings themselves: one variable per setting of the list, and the
// colour table.
#include "state/settings.h"

#include "state/settings_store.h"

#define FOLDRIX_NUM_SETTING(name, id) constinit numeric_variable<id>::type name{0};
#define FOLDRIX_COLOR_SETTING(name, id) constinit NumSetting name{0};
#define FOLDRIX_TEXT_SETTING(name, id) constinit TextSetting name;
#include "include/setting_names.def"

namespace {
constexpr std::array<NumSetting*, color_field_count> make_color_fields() {
  std::array<NumSetting*, color_field_count> t{};
#define FOLDRIX_COLOR_SETTING(name, id) t[(id) - first_color_setting_id] = &name;
#include "include/setting_names.def"
  return t;
}
constexpr bool every_field_has_a_variable() {
  for (NumSetting* v : make_color_fields())
    if (!v) return false;
  return true;
}
static_assert(every_field_has_a_variable());
}  // namespace

constinit const std::array<NumSetting*, color_field_count> color_field_variables = make_color_fields();

NumSetting screen_columns{80};
NumSetting roots_first_level_flag{0};
NumSetting background_tree_make_flag{0};
NumSetting speed_delete_flag{0};
TextSetting spcopy_timestamp;

NumSetting format_dual_page{0}, format_landscape_dual{0}, format_landscape{0}, format_special_mode{0},
    format_border{0}, format_printer_two{0}, format_line_numbers{0}, format_truncate{0}, format_no_first_header{0},
    format_cover_header{0};
TextSetting format_margin_text{"0"}, format_start_page_text{"1"}, format_page_length_text1{"60"},
    format_page_length_text2{"60"}, format_cover_name{"OSFORMAT.COV"};
std::array<TextSetting, 6> format_header_lines, format_trailer_lines;
NumSetting format_output_open{0}, format_file_count{0};

namespace {
// The settings hold their initial and built-in values from the start, so
// that whatever reads one before the start-up has run sees them.
struct InitialValues {
  InitialValues() { set_initial_values(); }
} initial_values;
}  // namespace
