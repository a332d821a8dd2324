// Stand-in for the list rows: clearing the messages blanks the message line.
#include "filelist/stub_list_rows.h"

#include <string>

#include "core/screen.h"
#include "core/message_boxes.h"
#include "core/trace.h"
#include "language/settings.h"

std::atomic<int16_t> pc_name_col{27};
std::atomic<int16_t> host_name_col{0};

namespace {
int cleared = 0;
}

void vx_clear_messages() {
  TRACE_FUNC();
  ++cleared;
  if (message_row.load() > 2) put_screen(0, message_row.load(), 0, std::string(80, ' '), tree_fore_color, tree_back_color);
}

int stub_messages_cleared() { return cleared; }
void stub_clear_list_rows() {
  cleared = 0;
  pc_name_col.store(27);
  host_name_col.store(0);
  current_path.set("C:\\");
}
// Stand-in for the list header and trailer until they exist: nothing is drawn.
#include "filelist/stub_list_rows.h"

