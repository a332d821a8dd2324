#pragma once
// The file-function engine: a file function run over the current item or
// the marked items of a list.
#include <cstdint>
#include <string>

struct WindowRecord;

// What a caller asks of the engine (passed by value).
struct FileFunctionRequest {
  int16_t window_type = 0;
  int16_t function_number = 0;
  int16_t ask_flag = 1;             // 1: the engine asks the prompts and questions
  const char* confirm_verb = nullptr;
  std::string* destination = nullptr;  // given (ask_flag 0) or handed back (ask_flag 1)
  WindowRecord* list_window = nullptr;
  int16_t current_item_only = 0;
  int16_t thermometer_flag = 1;
  int16_t move_by_rename = 0;
  int16_t secure_answer = 0;
  int16_t space_check = 0;
};

// 27 cancelled or stopped by Escape; -1 nothing to do inside a walk; 207
// stopped by Enter in a walk; otherwise the last per-item result (0 done).
int window_cmd(FileFunctionRequest request);
