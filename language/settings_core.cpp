// The settings themselves: one variable per setting of the list, and the
// colour table.
#include "language/settings.h"

#include "language/settings_store.h"

#define FOLDRIX_NUM_SETTING(name, id) constinit numeric_variable<id>::type name{0};
#define FOLDRIX_COLOR_SETTING(name, id)
#define FOLDRIX_TEXT_SETTING(name, id) constinit TextSetting name;
#include "include/setting_names.def"

constinit NumSetting color_table[color_field_count]{};

NumSetting screen_columns{80};

namespace {
// The settings hold their initial and built-in values from the start, so
// that whatever reads one before the start-up has run sees them.
struct InitialValues {
  InitialValues() { set_initial_values(); }
} initial_values;
}  // namespace
