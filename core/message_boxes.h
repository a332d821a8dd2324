#pragma once
// Message and question boxes (declarations used across the program).
#include <string>

// Timed message, shown for ms milliseconds.
void say_time_cleanup(const std::string& text, int ms);
// Message that waits for a key (how 0), is timed (how 1), or either by setting (how 2).
int Say_time_confirm_cleanup(const std::string& text, int seconds, int how);
