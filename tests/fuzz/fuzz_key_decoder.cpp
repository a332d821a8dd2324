// Any bytes from the terminal, in any chunks, decode to key codes of the
// key table and mouse reports on the screen grid; once the input ends,
// every byte is taken. Never a crash, a hang or an access out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "include/key_codes.h"
#include "platform/key_decoder.h"

namespace {

[[noreturn]] void broken(const char* what, int value) {
  std::fprintf(stderr, "fuzz: %s: %d\n", what, value);
  std::abort();
}

void check(const platform::DecodedInput& in) {
  if (in.kind == platform::DecodedInput::key) {
    if (in.code < 0 || in.code >= key_table_size) broken("key code outside the key table", in.code);
  } else if (in.report.row < 0 || in.report.column < 0) {
    broken("mouse report off the screen", in.report.row);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte: the erase character and the size of the chunks the
  // bytes arrive in.
  platform::KeyDecoder decoder((data[0] & 1) != 0);
  const size_t chunk = 1 + (data[0] >> 1) % 8;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  platform::DecodedInput out;
  size_t taken = 0;
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    decoder.feed(bytes.substr(at, chunk));
    while (decoder.next(out, false)) {
      check(out);
      if (++taken > bytes.size()) broken("more inputs than bytes", static_cast<int>(taken));
    }
  }
  while (decoder.next(out, true)) {
    check(out);
    if (++taken > bytes.size()) broken("more inputs than bytes", static_cast<int>(taken));
  }
  if (!decoder.empty()) broken("bytes left after the input ended", static_cast<int>(bytes.size()));
  return 0;
}
