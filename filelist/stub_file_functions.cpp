// Stand-in for the file-function engine until it exists: a window_cmd
// that reports its request (function, ask flag, confirmation, marked
// items, destination) and does nothing.
#include "filelist/file_functions.h"

#include <string>

#include "core/stand_in.h"
#include "state/list_state.h"

int window_cmd(FileFunctionRequest request) {
  int marked = 0;
  for (const FileListEntry& e : file_list)
    if (e.mark == 1) ++marked;
  std::string call = "window_cmd " + std::to_string(request.function_number) + " " +
                     std::to_string(request.ask_flag) + " " + (request.confirm_verb ? request.confirm_verb : "-") +
                     " " + std::to_string(marked) + " " +
                     (request.destination && !request.destination->empty() ? *request.destination : "-");
  return stand_in(call, marked > 0 ? 0 : -1);
}
