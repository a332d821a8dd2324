#pragma once
// Stand-in for the list searches until they exist.
#include <string>

struct WindowRecord;

// The index of the next list entry matching text, or -1.
int find_next_name(const std::string& text, int field, int count, int current, int new_search);
// The index of the next popup row holding text, or -1.
int vx_find_search_string_proc(WindowRecord* w, const std::string& text, int current);
