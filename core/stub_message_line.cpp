// Stand-in for the message line's place and the small-box frame: the box
// area is saved so that callers can give it back; nothing is drawn and the
// any-key prompt answers Enter at once.
#include "core/stub_message_line.h"

#include "core/message_boxes.h"

std::atomic<int16_t> message_row{0};
std::atomic<int16_t> message_column{0};

void MessageSetup(std::unique_ptr<AreaBlock>& saved_area, int top, int left, int bottom, int right, int plain,
                  int, int) {
  if (!plain) saved_area = VXSaveScreenArea(top, left, bottom, right);
}

int wait_key_entry_exact_line(int, int, int end) {
  say(end ? "any key: END" : "any key: CONTINUE");
  return 13;
}
