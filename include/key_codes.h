#pragma once
// Key codes: a character 1..255, or 256 + scan code for an extended key.
// They index key_table (512 entries, entry 0 is the startup program).
#include <cstdint>

namespace key {
#define FOLDRIX_KEY(name, code) inline constexpr int16_t name = code;
#include "key_names.def"
#undef FOLDRIX_KEY
inline constexpr int16_t backspace = 8;
inline constexpr int16_t break_key = 3;  // Ctrl-C stands for the Break key
}  // namespace key

inline constexpr int key_table_size = 512;

struct KeyName {
  const char* name;
  int16_t code;
};

// Every named key in list order (aliases included), for tables and tests.
inline constexpr KeyName key_name_list[] = {
#define FOLDRIX_KEY(name, code) {#name, code},
#include "key_names.def"
#undef FOLDRIX_KEY
};
