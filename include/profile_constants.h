#pragma once
// The constant words of the profile language other than keys: colours,
// truth values, window types and host transfer programs.
#include <cstdint>

#include "window_types.h"

namespace color {
#define FOLDRIX_COLOR(name, value) inline constexpr int16_t name = value;
#include "constant_names.def"
}  // namespace color

namespace protocol {
#define FOLDRIX_PROTOCOL(name, value) inline constexpr int16_t name = value;
#include "constant_names.def"
}  // namespace protocol

#define FOLDRIX_WINDOW_TYPE(name, value) static_assert(WindowType::name == value);
#include "constant_names.def"

struct ConstantName {
  const char* name;
  int16_t value;
};

// Colour names in colour order (0..15), as the colour constants spell them.
inline constexpr ConstantName color_word_list[] = {
#define FOLDRIX_COLOR(name, value) {#name, value},
#include "constant_names.def"
};
