#pragma once
// Batch file, print list and per-file format: a batch file of one command
// line per item from a line mask, a dated listing of the chosen items in the
// row layout of the screen, and the FORMAT and JOIN work of each item.
#include <cstdint>
#include <string>

#include "core/interpreter.h"

// The batch file name and the line mask; each stays for the next use.
extern std::string batch_file_name;
extern std::string line_mask;
// The formatter's output destination (the last one typed in its popup), the
// output of a list's FORMAT run, and the status line of the last FORMAT or
// JOIN run, which the file-function engine shows at the end of the run.
extern std::string format_destination;
extern std::string format_output_name;
extern std::string format_status_text;

// Commands 227 (batch) and 252 (print_file_list).
int tcase_batch(int command, StatementRef statement, int item, int window_type);
int tcase_print_file_list(int command, StatementRef statement, int item, int window_type);

// One item of a FORMAT (3, 42) or JOIN (1, 44) run: state 1 adds the file
// to the run, state 2 closes the run and builds format_status_text. Item -99
// formats file_name without the list checks (the formatter's popup). 0, 27
// or -1.
inline constexpr int format_named_file_item = -99;
int tdo_format(int item, std::string& destination, int32_t confirm_verb, int unused1, int unused2, int state,
               int function, int window_type, const std::string& file_name);

// The mask with its placeholders replaced for one item (its full name,
// directory without the drive, name and extension); values that a command
// line would split are quoted, in double quotes when double_quotes.
struct BatchItemTexts {
  std::string full_name;
  std::string directory;
  std::string name;
  std::string ext;
};
std::string expand_line_mask(const std::string& mask, const BatchItemTexts& item, bool double_quotes);
// The print list's size text of a byte count.
std::string print_list_size_text(double bytes);
// The status text of a closed FORMAT or JOIN run.
std::string format_run_status_text(int function, const std::string& destination);

// What the batch command reaches of the popups, set by the frame at
// start-up: the mark word of a todo popup's item (popup_item_mark). Until
// then no popup item is marked.
extern int (*popup_item_mark_hook)(int item);
// What FORMAT and JOIN reach of the formatter, set by the frame at start-up
// (format_files, join_files). Until then each answers -1.
extern int (*format_files_hook)(const std::string& file, const std::string& destination, int state);
extern int (*join_files_hook)(const std::string& file, const std::string& destination, int state);
