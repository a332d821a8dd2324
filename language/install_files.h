#pragma once
// File helpers of the installation and the profile writer, on Linux paths.
#include <string>

// The directory of the running program ("" when it cannot be told).
std::string program_directory();
// Copies source to target through a temporary file beside the target,
// checking every write and the close. 0 done; 10 the target is the source
// itself; otherwise the result code of the failing step.
int install_copy_file(const std::string& source, const std::string& target);
