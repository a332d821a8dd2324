#pragma once
// Turns terminal bytes into the PC key codes of include/key_codes.h and
// mouse reports. The byte sequences of xterm, VT220, rxvt and the Linux
// console (CSI and SS3 forms, with or without modifier parameters) are read
// from tables; Alt comes from an Escape prefix.
//
// Characters are delivered one byte at a time: a UTF-8 character typed gives
// its bytes as the codes 128..255, so a field takes it in byte-exactly.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// One mouse report as the terminal sends it (SGR or the older X10 form).
struct MouseReport {
  int button = 0;       // 0 left, 1 middle, 2 right, 3 none (X10 release)
  bool press = true;    // false: the button was released
  bool motion = false;  // the pointer moved (with the button held)
  bool wheel = false;   // a wheel step, not a button
  int row = 0;          // 0-based cell
  int column = 0;
};

struct DecodedInput {
  enum Kind { key, mouse } kind = key;
  int16_t code = 0;  // the key code (kind key)
  MouseReport report;  // kind mouse
};

class KeyDecoder {
 public:
  // ctrl_h_is_backspace: the terminal's erase character is Ctrl-H, so byte 8
  // is the Backspace key; otherwise byte 8 comes from Ctrl-Backspace (127).
  explicit KeyDecoder(bool ctrl_h_is_backspace = false) : ctrl_h_is_backspace_(ctrl_h_is_backspace) {}

  void set_ctrl_h_is_backspace(bool on) { ctrl_h_is_backspace_ = on; }
  void feed(std::string_view bytes) { buffer_.append(bytes); }
  // Takes the next key or mouse report. complete: no further byte belongs to
  // what is buffered (the quiet time after the last byte has passed, or the
  // input ended), so an unfinished sequence is taken for what it is: a lone
  // Escape, or Alt and the next character. Answers false when nothing can be
  // decided yet.
  bool next(DecodedInput& out, bool complete);
  bool empty() const { return buffer_.empty(); }
  void clear() { buffer_.clear(); }

 private:
  std::string buffer_;
  bool ctrl_h_is_backspace_;
};

// The code of one byte typed on its own (no Escape before it).
int16_t plain_byte_code(unsigned char byte, bool ctrl_h_is_backspace);
// The Alt code of a character (Escape followed by it), or 0 when Alt gives
// nothing of its own for it.
int16_t alt_char_code(unsigned char c);

// Milliseconds without a byte after which a pending Escape stands alone.
inline constexpr int escape_quiet_ms = 40;

}  // namespace platform
