#pragma once
// Code page 437: the character numbers the program uses for boxes, blocks,
// arrows and character settings, and the glyph an invalid byte is shown as.
#include <cstdint>
#include <string>

namespace platform {

// The glyph of a code-page 437 number (0 is a blank, 1..31 and 127 the
// pictures the PC screen shows for them).
char32_t cp437_to_unicode(uint8_t n);
// The code-page 437 number whose glyph is c, or -1 when it has none.
int unicode_to_cp437(char32_t c);
// The UTF-8 text of the glyph of n (0..255); printable ASCII stays itself.
// Outside 0..255: empty.
std::string cp437_char_text(int n);

}  // namespace platform
