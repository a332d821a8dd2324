// Stand-in for grep until it exists: the ERROR LOG box as a plain framed
// box over the statistics panel; the grep box is not drawn.
#include "filelist/grep.h"

#include <string>

#include "core/message_boxes.h"
#include "core/screen.h"
#include "core/stand_in.h"
#include "state/program_state.h"
#include "state/settings.h"

void general_box_prep(int which) {
  stand_in("general_box_prep " + std::to_string(which));
  if (which != 0) return;
  const int top = num_rows + 1 - tree_panel_rows;
  if (top < 0 || top + 4 > num_rows - 1) return;
  window_border(top, 0, top + 4, 79, message_fore, message_back, 205, 205, 186, 186, 201, 187, 200, 188, 1);
  const std::string title = " ERROR LOG ";
  put_screen(0, top, static_cast<int>(2 + (76 - title.size()) / 2), title, message_fore, message_back);
}
