#pragma once
// Copy, special copy and secure overwrite.
#include <cstdint>
#include <string>

// 0 when the destination's directory exists; otherwise the message and 27.
int check_path(const std::string& destination);

// The questions of a MOVE or DELETE before it runs (a rename for a move on
// the same drive, a secure delete): 0 go on, 27 stop; the answers go to
// move_by_rename and secure_answer.
int test_move_rename(int code, const std::string& destination, int16_t& move_by_rename, int16_t& secure_answer);
