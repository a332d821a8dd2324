// Stand-in for the confirmation of each item until it exists: every item
// goes on (what a test scripts otherwise).
#include "core/progress.h"
#include "core/stand_in.h"

int confirm_proc(int command, int item, int show, int32_t ask, const std::string& name,
                 const std::string& destination) {
  return stand_in("confirm_proc " + std::to_string(command) + " " + std::to_string(item) + " " +
                  std::to_string(show) + " " + std::to_string(ask) + " " + name + " " + destination);
}
