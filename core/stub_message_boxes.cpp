// Stand-in for the message boxes until they exist: nothing is shown, as
// when the clock thread does not run.
#include "core/message_boxes.h"

void say_time_cleanup(const std::string&, int) {}
int Say_time_confirm_cleanup(const std::string&, int, int) { return 0; }
