// Stand-in for the window records: a list of element names searched by a
// leading match, and the rows of one popup.
#include "core/stub_window_element.h"

#include "core/trace.h"

namespace {
std::vector<std::string> elements;
std::vector<std::string> rows;
int redraws = 0;
}  // namespace

void redraw_found_entry_rows() { ++redraws; }

std::string* window_row_text(int n) {
  if (n < 0 || n >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<size_t>(n)];
}

void stub_set_window_elements(const std::vector<std::string>& names) {
  elements = names;
  redraws = 0;
}
void stub_set_window_rows(const std::vector<std::string>& r) { rows = r; }
std::vector<std::string> stub_window_rows() { return rows; }
int stub_found_rows_redrawn() { return redraws; }
