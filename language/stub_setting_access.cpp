// Stand-in for reading settings by id until the settings store has its
// tables: values live in a map, seeded from the built-in values by name.
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "include/setting_ids.h"
#include "language/setting_access.h"
#include "language/setting_defaults.h"

namespace {
// Holds numeric and text settings in two maps keyed by setting id, filled from the built-in tables
// on first access. The numeric and text accessors lock m, call seed and only then touch a map, so
// a default cannot later overwrite a stored value. The colour functions go through the numeric
// ones.
std::mutex m;
std::map<int, int16_t> numbers;
std::map<int, std::optional<std::string>> texts;
bool seeded = false;

int id_of(const char* name) {
  for (const auto& s : setting_name_list)
    if (std::strcmp(s.name, name) == 0) return s.id;
  return -1;
}

// The caller holds m. Later loops overwrite earlier ones: a built-in default replaces an initial
// value of the same id, and the colour table has the last word on ids 118 to 217.
void seed() {
  if (seeded) return;
  seeded = true;
  for (int i = 0; i < initial_numeric_value_count; ++i) numbers[id_of(initial_numeric_values[i].name)] = initial_numeric_values[i].value;
  for (int i = 0; i < builtin_numeric_default_count; ++i)
    numbers[id_of(builtin_numeric_defaults[i].name)] = builtin_numeric_defaults[i].value;
  for (int i = 0; i < builtin_text_default_count; ++i) texts[id_of(builtin_text_defaults[i].name)] = builtin_text_defaults[i].text;
  for (int k = 0; k < 100; ++k) numbers[118 + k] = builtin_color_table[k].normal;
}
}  // namespace

int16_t get_numeric_setting(int id) {
  std::lock_guard<std::mutex> lock(m);
  seed();
  auto it = numbers.find(id);
  return it == numbers.end() ? 0 : it->second;
}
void set_numeric_setting(int id, int16_t value) {
  std::lock_guard<std::mutex> lock(m);
  seed();
  numbers[id] = value;
}
// Answers false both for an unknown id and for a text set to none; value is then left as it was.
bool get_text_setting(int id, std::string& value) {
  std::lock_guard<std::mutex> lock(m);
  seed();
  auto it = texts.find(id);
  if (it == texts.end() || !it->second) return false;
  value = *it->second;
  return true;
}
void set_text_setting(int id, const std::string& value) {
  std::lock_guard<std::mutex> lock(m);
  seed();
  texts[id] = value;
}
void set_text_setting_none(int id) {
  std::lock_guard<std::mutex> lock(m);
  seed();
  texts[id].reset();
}
// Takes no lock here, because m is not recursive and get_numeric_setting locks it. Field 5 is
// setting 123.
int16_t get_color_field(int field) { return get_numeric_setting(118 + field); }
void set_color_field(int field, int16_t colour) { set_numeric_setting(118 + field, colour); }
