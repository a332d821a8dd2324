// Stand-in keyboard until the decoder exists: single bytes from the terminal
// or the FOLDRIX_INPUT script; F3 is ESC O R; the script used up ends the
// program with exit code 2.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace platform {
namespace {
std::string script;
size_t script_pos = 0;
bool script_loaded = false;

int next_byte(bool wait) {
  if (!script_loaded) {
    script_loaded = true;
    if (const char* f = std::getenv("FOLDRIX_INPUT")) {
      std::ifstream in(f, std::ios::binary);
      script.assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  if (headless() || std::getenv("FOLDRIX_INPUT")) {
    if (script_pos < script.size()) return static_cast<unsigned char>(script[script_pos++]);
    if (!wait) return -1;
    screen_dump_append();
    terminal_close();
    std::_Exit(2);
  }
  int fd = terminal_input_fd();
  if (fd < 0) return -1;
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, wait ? -1 : 0) <= 0) return -1;
  unsigned char c;
  return ::read(fd, &c, 1) == 1 ? c : -1;
}
}  // namespace

int KbdCharIn(KeyInfo& key, int wait_flag) {
  key = {};
  int c = next_byte(wait_flag == IO_WAIT);
  if (c < 0) return 0;
  if (c == 27) {
    int c2 = next_byte(false);
    int c3 = c2 >= 0 ? next_byte(false) : -1;
    if (c2 == 'O' && c3 == 'R') {
      key.available = true;
      key.code = 317;
      return 0;
    }
  }
  key.available = true;
  key.code = static_cast<int16_t>(c == 127 ? 8 : c);
  return 0;
}

int KbdFlushBuffer() { return 0; }
}  // namespace platform
