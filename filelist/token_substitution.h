#pragma once
// Replacing a token in a line: grep replace and the document formatter's
// header and trailer lines share it.
#include <string>

// Every occurrence of token in line, left to right and without overlap, is
// replaced by value (case matters); the result is cut at 259 characters.
// 0 when the token was found, 1 when it was not (line unchanged).
int token_substitution(std::string& line, const std::string& token, const std::string& value);
