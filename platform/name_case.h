#pragma once
// Product file names are found without regard to case.
#include <string>

namespace platform {
// The ASCII letters of s in upper case (every other byte as it is): the one
// upper-casing of names, paths and words for display and comparison.
std::string upper(std::string s);

// The entry of dir whose name equals name without regard to case (an exact
// match first); "" when there is none or dir cannot be read.
std::string find_name_without_case(const std::string& dir, const std::string& name);
}  // namespace platform
