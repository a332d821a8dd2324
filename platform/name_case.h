#pragma once
// Product file names are found without regard to case.
#include <string>

namespace platform {
// The entry of dir whose name equals name without regard to case (an exact
// match first); "" when there is none or dir cannot be read.
std::string find_name_without_case(const std::string& dir, const std::string& name);
}  // namespace platform
