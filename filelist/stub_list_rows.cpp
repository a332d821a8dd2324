// Stand-in for the list rows until they exist: rows, header and trailer are
// only reported; clearing the messages blanks the message line.
#include <string>

#include "core/message_boxes.h"
#include "core/screen.h"
#include "core/stand_in.h"
#include "filelist/list_rows.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "state/trace.h"

namespace {
std::string n(int v) { return " " + std::to_string(v); }
}  // namespace

void show_rows(int first_row, int first_item, int last_row, int last_item, int view_type) {
  stand_in("show_rows" + n(first_row) + n(first_item) + n(last_row) + n(last_item) + n(view_type));
}
void header(const std::string& path, int view_type) { stand_in("header " + path + n(view_type)); }
void trailer(int view_type) { stand_in("trailer" + n(view_type)); }

void vx_clear_messages() {
  TRACE_FUNC();
  stand_in("vx_clear_messages");
  if (message_row.load() > 2) put_screen(0, message_row.load(), 0, std::string(80, ' '), tree_fore_color, tree_back_color);
}

int list_item_name_width(int item) {
  if (item < 0 || item >= static_cast<int>(file_list.size())) return 0;
  const FileListEntry& e = file_list[static_cast<size_t>(item)];
  return static_cast<int>(e.name.size() + (e.ext.empty() ? 0 : e.ext.size() + 1));
}
