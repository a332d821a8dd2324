// Stand-in for the list window's redraw after a find: it only counts.
#include "core/stub_window_element.h"

#include <atomic>

namespace {
std::atomic<int> redraws{0};
}  // namespace

void redraw_found_entry_rows() { ++redraws; }

int stub_found_rows_redrawn() { return redraws.load(); }
