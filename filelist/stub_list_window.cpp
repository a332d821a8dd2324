// Stand-in for the list window until it exists: the list is not drawn; a
// move makes the item current and keeps it on the page.
#include "filelist/stub_list_window.h"

#include <algorithm>
#include <atomic>

#include "core/window.h"
#include "language/settings.h"

namespace {
std::atomic<int> show_count{0};
}

void show_files() { ++show_count; }

void vx_find_move_proc(WindowRecord* w, int item) {
  if (!w) return;
  file_no.store(static_cast<int16_t>(item));
  int rows = std::max<int>(w->rows_shown, 1);
  if (item < w->first_shown || item >= w->first_shown + rows) w->first_shown = item;
  w->cursor_row = static_cast<int16_t>(item - w->first_shown);
  w->last_shown = w->first_shown + rows - 1;
}

int stub_show_files_count() { return show_count.load(); }
