// Stand-in for the message line and the small-box frame until the message
// boxes provide them: the frame is a double line in the box colours.
#include "core/stub_message_line.h"

#include "core/clock_thread.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/trace.h"

std::atomic<int16_t> message_row{0};
std::atomic<int16_t> message_column{0};
YesNoPosition yes_no_position;

void MessageSetup(AreaBlock** saved_area, int top, int left, int bottom, int right, int plain, int clear_inside,
                  int show_pointer) {
  TRACE_FUNC();
  VXClearClock();
  DisableMousePtr();
  if (!plain && saved_area) *saved_area = VXSaveScreenArea(top, left, bottom, right).release();
  mode_set(mb::message_box_up);
  window_border(top, left, bottom, right, 14, 1, 205, 205, 186, 186, 201, 187, 200, 188, clear_inside);
  mode_clear(mb::message_box_up);
  if (show_pointer) EnableMousePtr();
}
