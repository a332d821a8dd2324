#pragma once
// Setting ids: the numbers the compiled profile uses for settings, user
// variables and the fields of the current list item. The range an id lies in
// decides what it reaches.
#include <cstdint>

namespace setting_id {
#define FOLDRIX_SETTING(name, id) inline constexpr int16_t name = id;
#include "setting_names.def"
}  // namespace setting_id

// Numeric settings: signed 16-bit words, indexed by id.
inline constexpr int first_numeric_setting_id = 1;
inline constexpr int last_numeric_setting_id = 227;
inline constexpr int numeric_setting_table_size = 228;
// String settings: texts, indexed by id - 256.
inline constexpr int first_text_setting_id = 256;
inline constexpr int last_text_setting_id = 564;
inline constexpr int text_setting_table_size = 309;
// Fields of the current list item: computed on each read, read only.
inline constexpr int first_item_field_id = 768;
inline constexpr int last_item_field_id = 774;
// User variables: variable n (in order of creation) has id 1024 + n, clear
// of the string settings, whose ids reach 564.
inline constexpr int user_variable_base_id = 1024;
inline constexpr int max_user_variables = 200;

enum class SettingKind { none, numeric, text, item_field, user_variable };

constexpr SettingKind setting_kind(int id) {
  if (id >= first_numeric_setting_id && id <= last_numeric_setting_id) return SettingKind::numeric;
  if (id >= first_text_setting_id && id <= last_text_setting_id) return SettingKind::text;
  if (id >= first_item_field_id && id <= last_item_field_id) return SettingKind::item_field;
  if (id >= user_variable_base_id && id < user_variable_base_id + max_user_variables)
    return SettingKind::user_variable;
  return SettingKind::none;
}

constexpr int user_variable_id(int n) { return user_variable_base_id + n; }

struct SettingName {
  const char* name;
  int16_t id;
};

// Every setting name in list order (aliases included), for tables and tests.
inline constexpr SettingName setting_name_list[] = {
#define FOLDRIX_SETTING(name, id) {#name, id},
#include "setting_names.def"
};
