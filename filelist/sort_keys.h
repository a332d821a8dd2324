#pragma once
// The sort order of file lists: up to six key letters.
#include <string>

extern std::string sort_key_text;  // initially "ntdsmp"
