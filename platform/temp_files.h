#pragma once
// Private temporary names beside the user's files: a list handed to an
// outside program, a directory a download is received in before it replaces
// the old file. Created exclusively, never through a symbolic link, owner
// only; each answers 0 or the errno of the failing step.
#include <string>

namespace platform {

// A new empty file host_dir/<stem><6 random characters>, open for writing
// (DosWrite, DosClose). host_path gets its Linux path.
int create_unique_file(const std::string& host_dir, const std::string& stem, std::string& host_path, int& fd);
// A new directory host_dir/<stem><6 random characters> (mode 0700).
int create_unique_directory(const std::string& host_dir, const std::string& stem, std::string& host_path);
// Removes a directory and the files directly in it.
int remove_private_directory(const std::string& host_path);

}  // namespace platform
