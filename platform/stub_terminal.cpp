// Stand-in terminal until the screen layer exists.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/terminal.h"

namespace platform {
// Only the exact value "1" counts; unset, empty or "yes" means not headless.
bool headless() {
  const char* h = std::getenv("FOLDRIX_HEADLESS");
  return h && std::strcmp(h, "1") == 0;
}
void terminal_open() {}
void terminal_close() {}
void terminal_suspend() {}
void terminal_resume() {}
void terminal_mouse_reporting(bool) {}
// Standard input, or -1 when headless, which the keyboard takes as no input.
int terminal_input_fd() { return headless() ? -1 : 0; }
void screen_dump_append() {}
std::string screen_dump_text() { return {}; }
}  // namespace platform
