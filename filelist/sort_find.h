#pragma once
// Sorting and finding in the lists. The text a list search looks for is
// list_find_text (state/list_state.h).
#include <string>

#include "core/interpreter.h"

struct WindowRecord;

// The sort order of file lists: up to six key letters (initially "ntdsmp").
extern std::string sort_key_text;
// The sort dialog on the current window: 0 a new order, 27 cancelled.
int new_sort();
// Sorts the first count entries of file_list and, unless a SHOW ALL
// collection runs, removes the duplicates; 0.
int do_sort(int count);
// The index of the next list entry matching text, or -1.
int find_next_name(const std::string& text, int field, int count, int current, int new_search);
// The index of the next popup row holding text, or -1.
int vx_find_search_string_proc(WindowRecord* w, const std::string& text, int current);
// Finds a directory of the tree: 1 when the cursor is on a match.
int tcase_find_proc(int split, int command, int report, std::string& name, std::string& path, int resume, int draw,
                    int window_type);
// Commands 132 .. 135 (find, find_next, ...).
int tcase_find(int command, StatementRef statement, int item, int window_type);
