#pragma once
// The scripted input of FOLDRIX_INPUT: bytes typed as on the terminal, with
// {sleep N} (wait N ms), {dump} (append the screen to the dump file),
// {mouse B R C} (press and release button B at row R, column C, 0-based)
// and {{ for a literal "{". Any other "{" is an ordinary byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptItem {
  enum Kind { bytes, sleep, dump, mouse } kind = bytes;
  std::string text;  // bytes: what is typed (adjacent bytes are one item)
  int ms = 0;        // sleep
  int button = 0;    // mouse: 1, 2 or 3
  int row = 0;
  int column = 0;
};

std::vector<ScriptItem> parse_script(std::string_view text);

}  // namespace platform
