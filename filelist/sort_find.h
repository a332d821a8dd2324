#pragma once
// Sorting and finding in the lists. The text a list search looks for is
// list_find_text (state/list_state.h).
#include <cstdint>
#include <string>

#include "core/interpreter.h"
#include "state/list_state.h"

struct WindowRecord;

// The sort order of file lists: up to six key letters (initially "ntdsmp").
extern std::string sort_key_text;
// The key letters that take part (6 in host and SHOW ALL lists, else 5),
// and the key codes of the last sort.
extern int16_t sort_key_count;
extern int16_t sort_key_list[6];
// The sort-key text the letters typed in the sort dialog make of old: the
// typed letters first, then the old ones not typed, count letters, each
// letter once (t excepted).
std::string merge_sort_keys(const std::string& typed, const std::string& old, int count);
// The sort dialog on the current window: 0 a new order, 27 cancelled.
int new_sort();
// Sorts the first count entries of file_list and, unless a SHOW ALL
// collection runs, removes the duplicates; 0.
int do_sort(int count);
// Two entries by the keys of the last sort: negative, 0 or positive.
int compare(const FileListEntry& a, const FileListEntry& b);
// Two popup rows without regard to case.
int window_compare(const std::string& a, const std::string& b);
// The index of the next list entry matching text, or -1.
int find_next_name(const std::string& text, int field, int count, int current, int new_search);
// The index of the next popup row holding text, or -1.
int vx_find_search_string_proc(WindowRecord* w, const std::string& text, int current);
// The search prompt: 1 with the text in out, else the prompt's status.
int find_name(const std::string& prompt, std::string& out, int width);
// The last text searched for in a list popup.
extern std::string popup_find_text;
// The directory name and path of the last tree find; 1 after a repeated
// tree find reported that every occurrence was found.
extern std::string tree_find_name;
extern std::string tree_find_path;
extern int16_t tree_find_exhausted;
// Finds a directory of the tree: 1 when the cursor is on a match.
int tcase_find_proc(int split, int command, int report, std::string& name, std::string& path, int resume, int draw,
                    int window_type);
// Commands 132 .. 135 (find, find_next, ...).
int tcase_find(int command, StatementRef statement, int item, int window_type);
