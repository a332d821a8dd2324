// Stand-in for the batch file and the print list until they exist: the
// commands beep.
#include "core/stand_in.h"
#include "filelist/batch_print.h"
#include "platform/beep.h"

int tcase_batch(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int tcase_print_file_list(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }

int tdo_format(int item, const std::string&, int state, int, int function_number, int) {
  platform::refusal_beep();
  return stand_in("tdo_format " + std::to_string(item) + " " + std::to_string(state) + " " +
                      std::to_string(function_number),
                  27);
}
