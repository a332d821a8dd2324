// Prints the vocabulary as a libFuzzer dictionary.
#include <cstdio>

#include "profile_vocabulary.h"

int main() {
  for (size_t i = 0; i < keyword_count; ++i) {
    std::printf("\"");
    for (const char* p = keyword_table()[i].name; *p; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      // A quote or backslash would break the quoted entry, so such bytes go out in hex: a quote
      // becomes \x22.
      if (c == '"' || c == '\\' || c < 32 || c > 126)
        std::printf("\\x%02X", c);
      else
        std::putchar(c);
    }
    std::printf("\"\n");
  }
  // These are already written in escaped form and are therefore printed unchanged.
  for (const char* extra : {"\\x22", "'", "#", "\\x0A", "\\x0D\\x0A", "0x", "-1", "\\x5C", "\\xFF"}) std::printf("\"%s\"\n", extra);
  return 0;
}
