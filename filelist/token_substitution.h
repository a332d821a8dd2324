#pragma once
// Replacing a token in a line: grep replace and the document formatter's
// header and trailer lines share it.
#include <cstddef>
#include <string>

// The formatter's line room; grep replace keeps whole lines (no cut).
inline constexpr size_t token_line_room = 259;
inline constexpr size_t token_no_cut = static_cast<size_t>(-1);

// Every occurrence of token in line, left to right and without overlap, is
// replaced by value (case matters); the result is cut at room characters.
// 0 when the token was found, 1 when it was not (line unchanged).
int token_substitution(std::string& line, const std::string& token, const std::string& value,
                       size_t room = token_line_room);
