// Stand-in for the marked-files entry until it exists: the totals reset
// (the subtree functions need it done) and a free-space check that reports
// its call and lets the run go on.
#include "filelist/tree_function_all.h"

#include <cstdio>
#include <string>

#include "core/stand_in.h"
#include "state/tree_totals.h"

void reset_tree_totals() { tree_totals = TreeTotals{}; }

int vx_required_space_proc(int code, double bytes_needed, const std::string& destination) {
  char bytes[32];
  std::snprintf(bytes, sizeof bytes, "%.0f", bytes_needed);
  return stand_in("vx_required_space_proc " + std::to_string(code) + " " + bytes + " " + destination, 0);
}
