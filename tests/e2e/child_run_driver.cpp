// Test driver for the child-run end-to-end test: shows a screen, runs the
// command line given through execute (shell, key pause), then shows its
// screen again with the state after the run, and waits for "q".
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/mode_bits.h"
#include "core/stub_input.h"
#include "language/settings.h"
#include "organiser/launch.h"
#include "organiser/stub_clock_word.h"
#include "platform/process.h"
#include "platform/threads.h"

namespace {

void put(const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(STDOUT_FILENO, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// The driver's own screen (the stand-in terminal draws nothing).
void show_screen(const std::string& status) {
  put("\x1b[?1049h\x1b[2J\x1b[H");
  put("DRIVER SCREEN: FOLDRIX CHILD RUN\r\n");
  put(status + "\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: child_run_driver COMMAND-LINE RESULT-FILE\n");
    return 64;
  }
  mode.store(tree_mode);
  clock_display.store(1);
  show_screen("before the run");
  int result = execute(argv[1], PAUSE_KEY, 1, 0);
  std::string status = "after the run: rc=" + std::to_string(result) + " mode=" + std::to_string(mode.load()) +
                       " clock=" + std::to_string(clock_display.load()) +
                       " kbd_sem=" + std::to_string(kbd_sem.is_set()) +
                       " lent=" + std::to_string(platform::terminal_lent());
  show_screen(status);
  if (FILE* f = std::fopen(argv[2], "w")) {
    std::fprintf(f, "%s\n", status.c_str());
    std::fclose(f);
  }
  while (KbdIn() != 'q') {
  }
  put("\x1b[?1049l");
  return 0;
}
