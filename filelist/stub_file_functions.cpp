// Stand-in for the file-function engine until it exists: every run is
// reported and answers the test's answer, else 0 (done).
#include <string>

#include "core/stand_in.h"
#include "filelist/file_functions.h"

int window_cmd(FileFunctionRequest request) {
  return stand_in("window_cmd " + std::to_string(request.function_number) + " " + std::to_string(request.ask_flag) +
                  " " + std::to_string(request.window_type) + " " +
                  (request.destination ? *request.destination : std::string()));
}
