#pragma once
// The list item operations: what every key does to a popup's rows.
#include <string>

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
