// Stand-in for grep until it exists: the request is refused with a beep.
#include "core/stand_in.h"
#include "filelist/grep.h"
#include "platform/beep.h"

int vx_request_grep_proc(int function_number) {
  platform::refusal_beep();
  return stand_in("vx_request_grep_proc " + std::to_string(function_number), 27);
}
int grep_init_proc() { return stand_in("grep_init_proc", 27); }
int tdo_grep(int item, const std::string&, int, int, int state, int function_number, int) {
  platform::refusal_beep();
  return stand_in("tdo_grep " + std::to_string(item) + " " + std::to_string(state) + " " +
                      std::to_string(function_number),
                  27);
}
