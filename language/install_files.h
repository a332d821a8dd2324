#pragma once
// File helpers of the installation and the profile writer, on Linux paths.
#include <string>

// The directory of the running program ("" when it cannot be told).
std::string program_directory();
// A product file: path itself when it exists, else the file of its directory
// whose name equals its name without regard to case, else path unchanged.
std::string product_file(const std::string& path);
// Copies source to target through a temporary file beside the target,
// checking every write and the close. 0 done; 10 the target is the source
// itself; otherwise the result code of the failing step.
int install_copy_file(const std::string& source, const std::string& target);
