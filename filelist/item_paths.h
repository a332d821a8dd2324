#pragma once
// Item paths and host names: the texts a file function needs about the
// item it works on.
#include <string>

// The full name of item n (its directory first when with_path), in the case
// the file system gives it. Answers 0.
int setup_filename(int n, std::string& buffer, int with_path);
// Sets rs to the PC name of a host name and type, rc to the binary flag,
// which it answers.
int convert_mf_to_pc_name(const std::string& text);
