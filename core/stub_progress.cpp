// Stand-in for the file functions' progress until it exists: every item
// goes on without a question.
#include <string>

#include "core/progress.h"
#include "core/stand_in.h"

int confirm_proc(int function_number, int item, int show_flag, int ask, const std::string& item_name,
                 const std::string& destination) {
  return stand_in("confirm_proc " + std::to_string(function_number) + " " + std::to_string(item) + " " +
                  std::to_string(show_flag) + " " + std::to_string(ask) + " " + item_name + " " + destination);
}

void disp_confirm_proc(int function_number, int item, const std::string& item_name, const std::string& destination) {
  stand_in("disp_confirm_proc " + std::to_string(function_number) + " " + std::to_string(item) + " " + item_name +
           " " + destination);
}
