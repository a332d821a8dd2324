#pragma once
// Keyboard stand-in: terminal bytes (or the FOLDRIX_INPUT script) decoded
// into key codes. Bytes are read only inside KbdCharIn.
#include <cstdint>

namespace platform {

struct KeyInfo {
  bool available = false;  // false: no key was waiting (no-wait read)
  int16_t code = 0;        // key code: a character 1..255, or 256 + scan code
};

inline constexpr int IO_WAIT = 0;
inline constexpr int IO_NOWAIT = 1;

// Reads one key; with IO_NOWAIT returns at once with available false when
// none is waiting. Answers 0.
int KbdCharIn(KeyInfo& key, int wait_flag);
int KbdFlushBuffer();

}  // namespace platform
