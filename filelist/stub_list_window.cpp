// Stand-in for the list window until it exists: the cursor moves of the
// finders keep the item on the page; the drawing is only reported.
#include <algorithm>
#include <string>

#include "core/stand_in.h"
#include "core/window.h"
#include "filelist/list_window.h"
#include "state/settings.h"

void function_down(int delta, int view_type) {
  stand_in("function_down " + std::to_string(delta) + " " + std::to_string(view_type));
}

void show_files() { stand_in("show_files"); }

void vx_find_move_proc(WindowRecord* w, int item) {
  if (!w) return;
  file_no.store(static_cast<int16_t>(item));
  int rows = std::max<int>(w->rows_shown, 1);
  if (item < w->first_shown || item >= w->first_shown + rows) w->first_shown = item;
  w->cursor_row = static_cast<int16_t>(item - w->first_shown);
  w->last_shown = w->first_shown + rows - 1;
}
