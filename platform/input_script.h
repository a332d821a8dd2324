#pragma once
// The scripted input of FOLDRIX_INPUT: bytes typed as on the terminal, with
// {sleep N} (wait N ms), {dump} (append the screen to the dump file),
// {mouse B R C} (press and release button B at row R, column C, 0-based),
// {wait TEXT} (go on once the screen shows TEXT, at most wait_bound_ms: a
// test waits for a state, never for a time) and {{ for a literal "{". Any
// other "{" is an ordinary byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptItem {
  enum Kind { bytes, sleep, dump, mouse, wait } kind = bytes;
  std::string text;  // bytes: what is typed (adjacent bytes are one item); wait: the screen text
  int ms = 0;        // sleep; wait: its bound
  int button = 0;    // mouse: 1, 2 or 3
  int row = 0;
  int column = 0;
};

// How long {wait TEXT} waits at most before the script goes on.
inline constexpr int wait_bound_ms = 60000;

std::vector<ScriptItem> parse_script(std::string_view text);

}  // namespace platform
