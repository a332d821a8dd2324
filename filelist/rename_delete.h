#pragma once
// Delete, rename, touch and attributes.
#include <string>

// Appends old_name fitted to pattern ('*' the rest, '?' the character at
// the same place) to result.
void parse_name(std::string& result, const std::string& old_name, const std::string& pattern);
