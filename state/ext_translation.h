#pragma once
// The extension translation table: PC extensions and the host file types
// they stand for, each with its binary-transfer flag. The profile's
// trans_ext lines fill it (normally five, in the startup program); the host
// name conversions read it. It only grows.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct ExtTranslation {
  std::string pc_extension;
  std::string host_type;
  uint8_t binary = 0;
};

inline constexpr int ext_translation_capacity = 100;
extern std::array<ExtTranslation, ext_translation_capacity> ext_translation_table;
extern int16_t ext_translation_count;

// Appends a row; without a binary value the row keeps the flag it held.
// False when the table is full (the row is dropped).
bool add_ext_translation(const std::string& pc_extension, const std::string& host_type, std::optional<int> binary);
// Empties the table (tests).
void clear_ext_translations();
