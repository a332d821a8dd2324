#pragma once
// The file-function engine: every file operation is a numbered file
// function (0..69); a command or a walk over many directories fills a
// request and window_cmd runs the function on the current item or on the
// marked items of the list.
#include <cstdint>
#include <string>

#include "include/file_functions.h"

struct WindowRecord;

// What a caller asks of the engine, passed by value.
struct FileFunctionRequest {
  int16_t window_type = 0;       // the list's window type
  int16_t function_number = 0;   // 0..69
  int16_t ask_flag = 1;          // 1: the engine asks; 0: the caller gives destination and answers
  const char* confirm_verb = nullptr;  // the function's name when every file is confirmed, else null
  std::string* destination = nullptr;  // given (ask_flag 0) or handed back (ask_flag 1)
  WindowRecord* list_window = nullptr;
  int16_t current_item_only = 0;  // 1: the current item alone; 0: the marked items
  int16_t thermometer_flag = 0;   // passed to every progress-thermometer call
  int16_t move_by_rename = 0;     // 1: MOVE renames instead of copying
  int16_t secure_answer = 0;      // 1: MOVE and DELETE overwrite the source before deleting it
  int16_t space_check = 0;        // 1: sizes are totalled and the free space checked first
};

// Runs one file function: 27 cancelled or stopped by Escape; -1 nothing to
// do inside a walk (or a failure the error log took); 207 stopped by Enter
// in a walk; otherwise the last per-item result (0 done).
int window_cmd(FileFunctionRequest request);
