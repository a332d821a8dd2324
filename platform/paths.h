#pragma once
// Conversion between the program's drive paths ("X:\DIR\NAME.EXT") and
// Linux paths, through the drive table.
#include <string>

namespace platform {
// The Linux path for a drive path; a path without a drive letter is taken
// as a Linux path already.
std::string host_path(const std::string& drive_path);
}  // namespace platform
