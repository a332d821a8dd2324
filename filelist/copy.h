#pragma once
// Copy, special copy and secure overwrite.
#include <string>

// 0 when the destination's directory exists; otherwise the message and 27.
int check_path(const std::string& destination);
