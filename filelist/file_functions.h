#pragma once
// The file-function engine: a command fills a file function request and
// window_cmd decides which items the numbered function runs on, asks its
// prompts and questions, refuses what cannot be done, checks the space and
// runs window_process once per item. The names are include/file_functions.h.
#include <cstdint>
#include <string>

#include "core/window.h"

struct FileFunctionRequest {
  int16_t window_type = 0;
  int16_t function_number = 0;
  int16_t ask_flag = 1;           // 1: the engine asks; 0: the caller gives the answers
  std::string confirm_verb;       // set by the engine: the name when each file is confirmed
  std::string destination;        // given (ask_flag 0) or handed back (ask_flag 1)
  WindowRecord* list_window = nullptr;
  int16_t current_item_only = 0;  // 1: the current item alone
  int16_t thermometer_flag = 1;
  int16_t move_by_rename = 0;
  int16_t secure_answer = 0;
  int16_t space_check = 1;
};

// What window_process keeps across the items of one run.
struct FileFunctionRun {
  int stop = 0;
  int first_item_flag = 0;
  int format_state = 0;
  int package_answer = -99;
  int package_follow_up = 0;
  int transfer_words[2] = {0, 0};
  int16_t move_by_rename = 0;
  int16_t secure_answer = 0;
  std::string confirm_verb;
};

// 27 cancelled or stopped; -1 nothing to do inside a walk; 207 stopped by
// Enter in a walk; otherwise the last per-item result (0 done). The
// request's destination is handed back.
int window_cmd(FileFunctionRequest& request);
// One item: 0 done, 27 stop, -1 failure, other codes of the routines.
int window_process(int function_number, int item, WindowRecord* list_window, int item_count, FileFunctionRun& run,
                   int window_type, int single_question);
// 1 when the item is marked (state 1); 1 for a single-item mark (2, 3).
int file_marked_proc(int item, int window_type);
int file_special_marked_proc(int item, int window_type);
// The disk figures or the list's header and first rows after a run.
void window_cmd_refresh(int function_number, int window_type);

// The engine's state of the current run.
extern double function_total_size;
extern double item_size;
extern int16_t confirm_each_answer;
extern int16_t build_matching_paths;
extern std::string destination_default;
extern std::string rename_pattern_default;
extern std::string print_copies;
// format_output_name and format_status_text are the batch file's
// (filelist/batch_print.h).
