#pragma once
// The installation's copy of a product file, on Linux paths.
#include <string>

// Copies source to target through a temporary file beside the target
// (platform::copy_file_atomically), checking every write and the close.
// 0 done; 10 the target is the source itself; otherwise the result code of
// the failing step.
int install_copy_file(const std::string& source, const std::string& target);
