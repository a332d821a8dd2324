/*
 * Declares the handlers for the list-window commands, all with one signature: they take the
 * command number, its statement, an item and the window type, and hand back an int result.
 */
#pragma once
// The list-window commands.
#include "core/interpreter.h"

int tcase_mark(int command, StatementRef statement, int item, int window_type);
int tcase_refresh(int command, StatementRef statement, int item, int window_type);
int tcase_missing_dir(int command, StatementRef statement, int item, int window_type);
int tcase_new_filespec(int command, StatementRef statement, int item, int window_type);
int tcase_tree_list(int command, StatementRef statement, int item, int window_type);
int tcase_show_all(int command, StatementRef statement, int item, int window_type);
int tcase_new_tree(int command, StatementRef statement, int item, int window_type);
