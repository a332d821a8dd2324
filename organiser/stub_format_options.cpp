// Stand-in for the formatter layouts' selection and the option editor
// until they exist: both beep and the popup goes on.
#include "core/stand_in.h"
#include "include/loop_results.h"
#include "organiser/formatter.h"
#include "organiser/list_items.h"
#include "platform/beep.h"

int process_format_proc(int item, int window_type) {
  platform::refusal_beep();
  return stand_in("process_format_proc " + std::to_string(item) + " " + std::to_string(window_type), LOOP_CONTINUE);
}

int case_switch_options(int command, StatementRef statement, int item, int window_type) {
  stand_in("case_switch_options " + std::to_string(item));
  return refused_command(command, statement, item, window_type);
}
