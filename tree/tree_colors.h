#pragma once
// Colours of the tree screen: a colour field by its setting id, and the
// attribute byte of a pair.
#include <cstdint>

#include "include/setting_ids.h"
#include "state/settings.h"

inline int tree_colour(int16_t setting) { return color_table[setting - 118].load() & 0x0F; }
inline uint8_t tree_attr(int fore, int back) { return static_cast<uint8_t>((fore & 0x0F) | (back & 0x0F) << 4); }
inline uint8_t tree_attr_of(int16_t fore_setting, int16_t back_setting) {
  return tree_attr(tree_colour(fore_setting), tree_colour(back_setting));
}
