#pragma once
// The built-in values every setting has before the profile's startup
// program runs, by setting name.
#include <cstdint>

struct NumericDefault {
  const char* name;
  int16_t value;
};
struct TextDefault {
  const char* name;
  const char* text;
};
struct ColorDefault {
  const char* field;  // the colour field name as the profile shows it
  int16_t mono;
  int16_t normal;
};

extern const NumericDefault initial_numeric_values[];
extern const int initial_numeric_value_count;
extern const NumericDefault builtin_numeric_defaults[];
extern const int builtin_numeric_default_count;
extern const TextDefault builtin_text_defaults[];
extern const int builtin_text_default_count;
extern const ColorDefault builtin_color_table[100];
extern const char* const builtin_help_lines[48];
extern const char* const builtin_work_todo[4];
extern const char* const builtin_personal_todo[6];
extern const char* const builtin_program_starter[4];
