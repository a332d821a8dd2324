// Any FOLDRIX_INPUT script parses into typed bytes and directives whose
// values lie in their ranges; a script without a brace is typed as it
// stands. Never a crash, a hang or an access out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/input_script.h"

namespace {
[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t typed = 0;
  for (const platform::ScriptItem& item : platform::parse_script(text)) {
    switch (item.kind) {
      case platform::ScriptItem::bytes:
        if (item.text.empty()) broken("an empty run of bytes");
        typed += item.text.size();
        break;
      case platform::ScriptItem::sleep:
        if (item.ms < 0) broken("a negative sleep");
        break;
      case platform::ScriptItem::mouse:
        if (item.button < 1 || item.button > 3 || item.row < 0 || item.row > 255 || item.column < 0 ||
            item.column > 255)
          broken("a mouse press off its ranges");
        break;
      case platform::ScriptItem::dump:
        break;
      case platform::ScriptItem::wait:
        if (item.text.empty() || item.text.size() > size) broken("a wait without its text");
        break;
    }
  }
  if (typed > size) broken("more bytes typed than the script holds");
  if (text.find('{') == std::string_view::npos && typed != size) broken("a plain script not typed whole");
  return 0;
}
