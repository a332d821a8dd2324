#pragma once
// Rewrites a file safely: the new contents go to a temporary file in the same
// directory, every write and the close are checked, and only then is it
// renamed over the old file. On failure the old file is untouched.
#include <sys/types.h>

#include <string>

namespace platform {
// 0 on success, else the errno of the failing step.
int write_file_atomically(const std::string& host_path, const std::string& contents, mode_t mode = 0644);
}  // namespace platform
