#pragma once
// The current directory of the lists, in the program's drive form.
#include <string>

extern std::string current_path;
