#pragma once
// The settings store: the tables that reach every setting by its id, the
// fields of the current list item, the user variables, the colour and list
// tables, and the built-in values.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "include/setting_ids.h"
#include "state/setting_access.h"
#include "state/settings.h"

// A numeric setting's variable: a 16-bit word or a 32-bit one (read cut to
// 16 bits; a write is sign-extended).
struct NumericSlot {
  NumSetting* word = nullptr;
  WideSetting* wide = nullptr;
  explicit operator bool() const { return word || wide; }
  int16_t get() const { return word ? word->load() : wide ? static_cast<int16_t>(wide->load()) : int16_t(0); }
  void set(int16_t v) const {
    if (word) word->store(v);
    if (wide) wide->store(v);
  }
};

// Numeric settings by id (0..227); entries 0 and 61 hold no variable.
extern const std::array<NumericSlot, numeric_setting_table_size> numeric_setting_table;
// String settings by id - 256 (ids 256..564); entry 24 (id 280) is null.
extern const std::array<TextSetting*, text_setting_table_size> string_setting_table;
// User variable n (id 1024 + n): none until first assigned.
extern TextSetting user_variable_table[max_user_variables];

// By id (language/setting_access.h): get_numeric_setting / set_numeric_setting
// for ids 0..255 (an id without a variable reads 0 and ignores writes),
// get_text_setting / set_text_setting / set_text_setting_none for string
// settings and user variables (set_text_setting on `password` stores it
// hashed), get_color_field / set_color_field for colour field k.
// The text variable of a string setting or user variable id; null for any
// other id.
TextSetting* text_variable(int id);
// The field (768..774) of list entry `item`: a new text; "" for another id
// or an item that is not in the list.
std::string item_field_text(int id, int item);
// The first name of a setting id in the list, or null.
const char* setting_name(int id);
// The id of a setting name (aliases included), or -1.
int setting_id_of(const std::string& name);

// The 16 colour names for the colours 0..15, as the profile writes them.
extern const char* const color_names[16];
// The colour field name of field k (RESET_ALL_TO_DEFAULT, ALL_BACKGROUND, ...).
const char* color_field_name(int field);

// The help line table (help0 .. help49) and the three organiser lists
// (todo0 .. todo49, generic0 .. generic49, task_req0 .. task_req9), each
// with its count of entries in use. A slot is free when none or empty.
extern const std::array<TextSetting*, 50> help_line_table;
extern const std::array<TextSetting*, 50> personal_todo_list;
extern const std::array<TextSetting*, 50> work_todo_list;
extern const std::array<TextSetting*, 10> program_starter_list;
extern std::atomic<int16_t> help_line_count;
extern std::atomic<int16_t> personal_todo_count;
extern std::atomic<int16_t> work_todo_count;
extern std::atomic<int16_t> program_starter_count;

// Texts that are not settings: the profile documentation and the
// installation text shown by help_doc and help_general.
extern TextSetting profile_doc_file_name;
extern TextSetting install_doc_file_name;

// Gives every setting that has a built-in text its value, sets the
// character, border and mouse settings, and empties the current path and the
// path of the loaded compiled profile. The settings already hold these
// values (and the initial numeric values) when the program starts.
void set_builtin_defaults();
// The initial numeric values, the built-in values and the normal colours;
// the settings hold them from the program's start.
void set_initial_values();
// Copies the mono (non-zero) or normal column of the built-in colours into color_table.
void set_mono_normal_colors(int mono);
// The built-in help lines: with reload 0 only when all 50 entries are
// empty; otherwise every entry is released first.
void setup_help(int reload);
// The built-in todo and program-starter entries, for each list whose
// entries are all empty.
void setup_todo();

// The screen-lock password (setting `password`) is kept as a salted
// SHA-512 crypt hash. set_password takes a clear password (hashed), a hash
// ("$6$...", kept) or "" (no password).
void set_password(const std::string& clear_or_hash);
// True when a password is set.
bool password_is_set();
// True when clear is the password; a clear value left in the setting by an
// older profile is hashed first.
bool password_matches(const std::string& clear);
