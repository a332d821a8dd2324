#pragma once
// Statement filter flags: the prefixes of a profile statement, OR-ed into the
// statement's filter byte. The window bits name the window types the
// statement runs in; the confirmation bit asks before it runs.
#include <cstdint>

#include "window_types.h"

enum StatementFilter : uint8_t {
  filter_pc = 1,
  filter_mf = 2,
  filter_tree = 4,
  filter_tree_pc = 8,
  filter_tree_mf = 16,
  filter_tree_edit = 32,
  filter_special_edit = 64,
  filter_confirm = 128,
};

inline constexpr uint8_t window_filter_bits = 127;

struct StatementPrefix {
  const char* word;
  uint8_t bit;
  int16_t window_type;  // -1 for the confirmation prefix
};

inline constexpr StatementPrefix statement_prefix_list[] = {
    {"ifpc", filter_pc, pc_mode},
    {"ifmf", filter_mf, mf_mode},
    {"iftree", filter_tree, tree_mode},
    {"iftreepc", filter_tree_pc, window_pc_mode},
    {"iftreemf", filter_tree_mf, window_mf_mode},
    {"iftreeedit", filter_tree_edit, tree_edit_mode},
    {"ifspecialedit", filter_special_edit, special_edit_mode},
    {"confirm", filter_confirm, -1},
};

// A statement without window bits runs in every window type; otherwise one
// of its bits must name the current one.
constexpr bool filter_admits(uint8_t filter, int mode) {
  if ((filter & window_filter_bits) == 0) return true;
  for (const StatementPrefix& p : statement_prefix_list)
    if (p.window_type >= 0 && (filter & p.bit) && p.window_type == mode) return true;
  return false;
}
