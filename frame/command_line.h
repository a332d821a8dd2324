#pragma once
// The two passes over the command line.
#include <string>
#include <vector>

// Whether an argument is a switch: "-" always starts one; "/" only when the
// whole argument has a switch's form ("/T", "/43", "/w80", "/?"), so that an
// absolute path is a positional argument.
bool is_switch_argument(const std::string& argument);

// First pass: the trace and row switches.
void command_line_first_pass(const std::vector<std::string>& arguments);
// Second pass: every switch and the positional arguments. Answers 0, or 1
// when the help screen was shown (the program then ends with exit code 1).
int command_line_second_pass(const std::vector<std::string>& arguments);
