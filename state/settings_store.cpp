// The settings store: the id tables, the item fields, the colour and list
// tables and the built-in values.
#include "state/settings_store.h"

#include <crypt.h>

#include <cstring>
#include <memory>

#include "state/current_path.h"
#include "state/key_table.h"
#include "state/list_state.h"
#include "state/setting_defaults.h"
#include "state/trace.h"

namespace {

// The overload follows the variable's declared type, so the table builder needs no list of the
// 32-bit settings: id 70 is a WideSetting and fills `wide`, while colour id 118 is a NumSetting
// and fills `word`.
constexpr NumericSlot numeric_slot(NumSetting* p) { return {p, nullptr}; }
constexpr NumericSlot numeric_slot(WideSetting* p) { return {nullptr, p}; }

// Ids that the name list doesn't mention keep a slot with two null pointers, which reads 0 and
// ignores writes. Colour settings go into the same table, so slot 118 + k and color_table[k] reach
// one variable, and a write through either is seen by both.
constexpr std::array<NumericSlot, numeric_setting_table_size> make_numeric_table() {
  std::array<NumericSlot, numeric_setting_table_size> t{};
#define FOLDRIX_NUM_SETTING(name, id) t[id] = numeric_slot(&name);
#define FOLDRIX_COLOR_SETTING(name, id) t[id] = numeric_slot(&name);
#include "include/setting_names.def"
  return t;
}

constexpr std::array<TextSetting*, text_setting_table_size> make_string_table() {
  std::array<TextSetting*, text_setting_table_size> t{};
#define FOLDRIX_TEXT_SETTING(name, id) t[(id) - first_text_setting_id] = &name;
#include "include/setting_names.def"
  return t;
}

// Cuts a run of N consecutive ids out of the text table. The ids of a list must therefore stay
// adjacent and in order in the name list: with text ids starting at 256, a list whose first id is
// 300 takes entries 44, 45 and so on.
template <size_t N>
constexpr std::array<TextSetting*, N> text_slots(int first_id) {
  const auto all = make_string_table();
  std::array<TextSetting*, N> t{};
  for (size_t i = 0; i < N; ++i) t[i] = all[static_cast<size_t>(first_id - first_text_setting_id) + i];
  return t;
}

template <size_t N>
bool all_empty(const std::array<TextSetting*, N>& list) {
  for (const TextSetting* t : list)
    if (!t->is_empty()) return false;
  return true;
}

// One entry with text is enough to leave the whole list and its count alone, so a user's own
// entries are not mixed with built-in ones. The count must not exceed N, since it indexes the list
// unchecked; slots from count onward stay free.
template <size_t N>
void fill_when_empty(const std::array<TextSetting*, N>& list, const char* const* entries, int count,
                     std::atomic<int16_t>& in_use) {
  if (!all_empty(list)) return;
  for (int i = 0; i < count; ++i) list[static_cast<size_t>(i)]->set(entries[i]);
  in_use = static_cast<int16_t>(count);
}

}  // namespace

// These tables are built at compile time because set_initial_values runs from a static constructor
// in settings_core.cpp and writes through them. Filled at run time, they could still hold null
// pointers at that moment.
constinit const std::array<NumericSlot, numeric_setting_table_size> numeric_setting_table = make_numeric_table();
constinit const std::array<TextSetting*, text_setting_table_size> string_setting_table = make_string_table();
constinit TextSetting user_variable_table[max_user_variables];

constinit const std::array<TextSetting*, 50> help_line_table = text_slots<50>(setting_id::help0);
constinit const std::array<TextSetting*, 50> personal_todo_list = text_slots<50>(setting_id::todo0);
constinit const std::array<TextSetting*, 50> work_todo_list = text_slots<50>(setting_id::generic0);
constinit const std::array<TextSetting*, 10> program_starter_list = text_slots<10>(setting_id::task_req0);
std::atomic<int16_t> help_line_count{0};
std::atomic<int16_t> personal_todo_count{0};
std::atomic<int16_t> work_todo_count{0};
std::atomic<int16_t> program_starter_count{0};

constinit TextSetting profile_doc_file_name;
constinit TextSetting install_doc_file_name;

const char* const color_names[16] = {"BLACK",     "BLUE",     "GREEN",    "CYAN",     "RED",      "MAGENTA",
                                     "BROWN",     "LT_GRAY",  "DARK_GRAY", "LT_BLUE", "LT_GREEN", "LT_CYAN",
                                     "LT_RED",    "LT_MAGENTA", "YELLOW", "WHITE"};

const char* color_field_name(int field) {
  return field >= 0 && field < color_field_count ? builtin_color_table[field].field : nullptr;
}

// An id outside the table reads 0, the same as an id without a variable. A 32-bit setting comes
// back cut to its low 16 bits: 70000 reads as 70000 - 65536 = 4464, so code that needs the full
// number must read the variable itself.
int16_t get_numeric_setting(int id) {
  if (id < 0 || id >= numeric_setting_table_size) return 0;
  return numeric_setting_table[static_cast<size_t>(id)].get();
}

void set_numeric_setting(int id, int16_t value) {
  if (id >= 0 && id < numeric_setting_table_size) numeric_setting_table[static_cast<size_t>(id)].set(value);
}

// On false, `value` keeps what the caller had in it. An empty text still counts as a value and
// gives true; only a setting with none, or an id without a text variable, gives false.
bool get_text_setting(int id, std::string& value) {
  const TextSetting* t = text_variable(id);
  if (!t || t->is_none()) return false;
  value = t->get();
  return true;
}

void set_text_setting(int id, const std::string& value) {
  // The password has to branch off before the general case, which would store a clear text as it
  // stands.
  if (id == setting_id::password) {
    set_password(value);
  } else if (TextSetting* t = text_variable(id)) {
    t->set(value);
  }
}

void set_text_setting_none(int id) {
  if (TextSetting* t = text_variable(id)) t->set_none();
}

int16_t get_color_field(int field) {
  return field >= 0 && field < color_field_count ? color_table[field].load() : int16_t(0);
}

void set_color_field(int field, int16_t colour) {
  if (field >= 0 && field < color_field_count) color_table[field] = colour;
}

// Both id ranges are turned into table indexes by subtracting their base: id 300 gives string
// entry 44, id 1030 gives user variable 6. A string entry can itself be null, as for id 280, so
// callers test the result even for an id in the text range.
TextSetting* text_variable(int id) {
  switch (setting_kind(id)) {
    case SettingKind::text:
      return string_setting_table[static_cast<size_t>(id - first_text_setting_id)];
    case SettingKind::user_variable:
      return &user_variable_table[id - user_variable_base_id];
    default:
      return nullptr;
  }
}

std::string item_field_text(int id, int item) {
  if (item < 0 || item >= static_cast<int>(file_list.size())) return {};
  const FileListEntry& e = file_list[static_cast<size_t>(item)];
  switch (id) {
    case setting_id::pc_name:
      return e.name;
    case setting_id::pc_type:
      return e.ext;
    case setting_id::pc_file:
      return entry_file_name(e);
    case setting_id::foldrix_mf_name:
      return e.fn;
    case setting_id::foldrix_mf_type:
      return e.ft;
    case setting_id::foldrix_mf_mode:
      return e.fm;
    case setting_id::foldrix_mf_file:
      // The three parts are joined without a separator; any blanks between them must already be in
      // the parts.
      return e.fn + e.ft + e.fm;
    default:
      return {};
  }
}

// Several names can share an id, and the scan stops at the first, so the order of the list decides
// which alias is reported.
const char* setting_name(int id) {
  for (const SettingName& s : setting_name_list)
    if (s.id == id) return s.name;
  return nullptr;
}

int setting_id_of(const std::string& name) {
  for (const SettingName& s : setting_name_list)
    if (name == s.name) return s.id;
  return -1;
}

namespace {
// Kept apart from set_builtin_defaults so that set_initial_values can apply the same values
// without touching the current path or the loaded profile path. A numeric name missing from the
// list gives id -1, which set_numeric_setting ignores.
void set_builtin_values() {
  for (int i = 0; i < builtin_text_default_count; ++i) {
    const TextDefault& d = builtin_text_defaults[i];
    set_text_setting(setting_id_of(d.name), d.text);
  }
  for (int i = 0; i < builtin_numeric_default_count; ++i)
    set_numeric_setting(setting_id_of(builtin_numeric_defaults[i].name), builtin_numeric_defaults[i].value);
  profile_doc_file_name.set("FOLXDEF.DOC");
  install_doc_file_name.set("FOLXDEF.INS");
}
}  // namespace

void set_builtin_defaults() {
  TRACE_FUNC();
  set_builtin_values();
  current_path.set("");
  loaded_profile_path.clear();
}

// Overwrites all 100 fields, including colours that were changed since, so a caller that wants its
// own colours must set them afterwards.
void set_mono_normal_colors(int mono) {
  TRACE_FUNC();
  for (int k = 0; k < color_field_count; ++k)
    color_table[k] = mono ? builtin_color_table[k].mono : builtin_color_table[k].normal;
}

void setup_help(int reload) {
  TRACE_FUNC();
  // Releasing every entry first is what makes the fill below go ahead, since it acts only on a
  // list that is wholly empty. The built-in text fills 48 of the 50 entries, leaving the last two
  // free.
  if (reload) {
    for (TextSetting* t : help_line_table) t->set_none();
  } else if (!all_empty(help_line_table)) {
    return;
  }
  fill_when_empty(help_line_table, builtin_help_lines, 48, help_line_count);
}

void setup_todo() {
  TRACE_FUNC();
  // Each list is judged by itself: a work list with one entry stays as it is, while an empty
  // personal list still gets its six.
  fill_when_empty(work_todo_list, builtin_work_todo, 4, work_todo_count);
  fill_when_empty(personal_todo_list, builtin_personal_todo, 6, personal_todo_count);
  fill_when_empty(program_starter_list, builtin_program_starter, 4, program_starter_count);
}

namespace {

constexpr const char* hash_prefix = "$6$";

bool is_hash(const std::string& s) { return s.compare(0, 3, hash_prefix) == 0; }

// A salted SHA-512 crypt hash, or "" when none could be made.
std::string hash_password(const std::string& clear, const std::string& salt) {
  // crypt_data is tens of kilobytes large, so it is put on the heap rather than on the stack.
  auto data = std::make_unique<crypt_data>();
  const char* h = crypt_r(clear.c_str(), salt.c_str(), data.get());
  // crypt_r reports failure either with null or with a text that starts with '*', depending on the
  // library, so both are tested.
  std::string out = h && h[0] != '*' ? std::string(h) : std::string();
  std::memset(data.get(), 0, sizeof(crypt_data));
  return out;
}

std::string new_salt() {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  // The count 0 asks for the library's default cost, and the null random bytes with length 0 make
  // it draw its own from the system.
  return crypt_gensalt_rn(hash_prefix, 0, nullptr, 0, salt, sizeof salt) ? std::string(salt) : std::string();
}

// Equal lengths and bytes, without stopping at the first difference.
bool same_text(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // A differing bit, once set in diff, stays set: 'b' against 'c' gives 1, and later equal bytes
  // add 0.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

void set_password(const std::string& clear_or_hash) {
  if (clear_or_hash.empty() || is_hash(clear_or_hash)) {
    password.set(clear_or_hash);
    return;
  }
  const std::string salt = new_salt();
  password.set(salt.empty() ? std::string() : hash_password(clear_or_hash, salt));
}

bool password_is_set() { return !password.is_empty(); }

bool password_matches(const std::string& clear) {
  std::string stored = password.get();
  if (stored.empty()) return clear.empty();
  if (!is_hash(stored)) {
    set_password(stored);
    stored = password.get();
  }
  // The stored hash serves as the salt argument: crypt reads the method and salt from its front
  // part, so the right password reproduces the whole text.
  return same_text(hash_password(clear, stored), stored);
}

void set_initial_values() {
  for (int i = 0; i < initial_numeric_value_count; ++i)
    set_numeric_setting(setting_id_of(initial_numeric_values[i].name), initial_numeric_values[i].value);
  // Comes after the initial numbers, so a setting named in both tables ends up with its built-in
  // value.
  set_builtin_values();
  set_mono_normal_colors(0);
}
