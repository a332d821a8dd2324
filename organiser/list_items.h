#pragma once
// The list item operations: what every key does to a popup's rows.
#include <string>
#include <vector>

#include "core/interpreter.h"

// Commands 230 .. 238.
int case_select_item(int command, StatementRef statement, int item, int window_type);
int case_insert_item(int command, StatementRef statement, int item, int window_type);
int case_delete_item(int command, StatementRef statement, int item, int window_type);
int case_save_options(int command, StatementRef statement, int item, int window_type);
int case_backup_item(int command, StatementRef statement, int item, int window_type);
int case_rename_item(int command, StatementRef statement, int item, int window_type);
// The file name a todo popup item names ("" when there is none).
std::string popup_item_file_name(int item);
// The mark word of a todo popup's item (0 when there is none).
int popup_item_mark(int item);

// Rename and backup of the todo lists and the program starter.
int case_todo_gen_rename(int command, StatementRef statement, int item, int window_type);
int case_todo_gen_backup(int command, StatementRef statement, int item, int window_type);
// Copies the files of the popup's rows from source_directory to the chosen
// destination; the last answer (1, 0 or 27).
int case_todo_copy(int command, const std::string& question_word, int count, const std::string& source_directory);
// What Enter does on a row of the dates, printer and timer popups.
int process_dates_proc(int item, int window_type);
int process_printer_list_proc(int item);
int process_timer_proc(int item);

// An entry of a todo list or the program starter split at its last
// separator: the subject and the file name (leading blanks skipped; empty
// without a separator).
void split_todo_entry(const std::string& entry, std::string& subject, std::string& file_name);
// An entry of a todo list or the program starter from its parts.
std::string todo_entry(const std::string& subject, const std::string& file_name);
// "%10s %8s %45c" read from a dates line: the number of fields (0..3).
int read_dates_line(const std::string& line, std::string& date, std::string& time, std::string& text);

// What the popups need of the layer above (set by the frame at start-up):
// the list window's mark and step down (until set: a beep) and the profile
// writer (fails). The line-mode change is the launchers' SetMode_hook
// (filelist/editor_launch.h), the option editor the formatter options'
// case_switch_options_hook (organiser/format_options.h).
extern int (*tcase_mark_hook)(int command, StatementRef statement, int item, int window_type);
extern int (*tcase_move_down_hook)(int command, StatementRef statement, int item, int window_type);
extern int (*store_vx_def_hook)(int install, int keys);
// The option editor's handler (the command layer builds it).
int case_switch_options(int command, StatementRef statement, int item, int window_type);
