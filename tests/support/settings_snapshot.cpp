/*
 * Copies the settings into a Values object and writes them back on restore. The list in
 * setting_names.def is included three times, with the macros defined first as fields, then as
 * loads, then as stores, so a setting added to the list is covered without a change here.
 */
#include "tests/support/settings_snapshot.h"

#include <array>
#include <optional>
#include <string>
#include <type_traits>

#include "include/setting_ids.h"
#include "state/settings.h"
#include "state/settings_store.h"

namespace {

// An absent text becomes nullopt, which keeps it distinct from an empty one.
std::optional<std::string> text_of(const TextSetting& t) {
  return t.is_none() ? std::nullopt : std::optional<std::string>(t.get());
}

void put_text(TextSetting& t, const std::optional<std::string>& v) {
  if (v) t.set(*v);
  else t.set_none();
}

}  // namespace

struct SettingsSnapshot::Values {
// Takes the type that load() returns, so wide settings are not cut. The :: reaches the global, as
// the field has the same name.
#define FOLDRIX_NUM_SETTING(name, id) std::remove_reference_t<decltype(::name.load())> name;
#define FOLDRIX_COLOR_SETTING(name, id) int16_t name;
#define FOLDRIX_TEXT_SETTING(name, id) std::optional<std::string> name;
#include "include/setting_names.def"
  std::array<std::optional<std::string>, max_user_variables> user_variables;
};

SettingsSnapshot::SettingsSnapshot() : values_(std::make_unique<Values>()) {
  Values& v = *values_;
#define FOLDRIX_NUM_SETTING(name, id) v.name = ::name.load();
#define FOLDRIX_COLOR_SETTING(name, id) v.name = ::name.load();
#define FOLDRIX_TEXT_SETTING(name, id) v.name = text_of(::name);
#include "include/setting_names.def"
  for (int i = 0; i < max_user_variables; ++i) v.user_variables[static_cast<size_t>(i)] = text_of(user_variable_table[i]);
}

// Defined here because unique_ptr needs the complete Values to delete it.
SettingsSnapshot::~SettingsSnapshot() = default;

void SettingsSnapshot::restore() const {
  const Values& v = *values_;
#define FOLDRIX_NUM_SETTING(name, id) ::name.store(v.name);
#define FOLDRIX_COLOR_SETTING(name, id) ::name.store(v.name);
#define FOLDRIX_TEXT_SETTING(name, id) put_text(::name, v.name);
#include "include/setting_names.def"
  for (int i = 0; i < max_user_variables; ++i) put_text(user_variable_table[i], v.user_variables[static_cast<size_t>(i)]);
}
