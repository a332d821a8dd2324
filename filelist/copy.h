#pragma once
// Copy, special copy and secure overwrite.
#include <string>

// 0 when the destination's directory exists; otherwise the message and 27.
int check_path(const std::string& destination);

// Copies one file: 0 done, -1 failed, 27 stopped (Escape), -10 the
// destination floppy is full; interactive 0 shows no message.
int copy_files(const std::string& source, const std::string& destination, int interactive);
// The special copy's test of one item: non-zero when the copy is skipped.
int vx_compare_copy_proc(int function, int item, const std::string& confirm_verb, const std::string& source,
                         const std::string& destination);
