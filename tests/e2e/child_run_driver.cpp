// Test driver for the child-run end-to-end test: shows a screen, runs the
// command line given through execute (shell, key pause), then shows its
// screen again with the state after the run, and waits for "q".
#include <cstdio>
#include <string>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/launch.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "frame/hooks.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "platform/threads.h"
#include "state/settings.h"

namespace {

// The driver's own screen, drawn through the screen buffer.
void show_screen(const std::string& status) {
  clear_screen(0);
  put_screen(0, 0, 0, "DRIVER SCREEN: FOLDRIX CHILD RUN", 15, 1);
  put_screen(0, 1, 0, status, 15, 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: child_run_driver COMMAND-LINE RESULT-FILE\n");
    return 64;
  }
  install_hooks();
  platform::terminal_open();
  start_input_threads();
  mode.store(tree_mode);
  clock_display.store(1);
  show_screen("before the run");
  int result = execute(argv[1], PAUSE_KEY, 1, 0);
  std::string status = "after the run: rc=" + std::to_string(result) + " mode=" + std::to_string(mode.load()) +
                       " clock=" + std::to_string(clock_display.load()) +
                       " kbd_sem=" + std::to_string(kbd_sem.is_set()) +
                       " lent=" + std::to_string(platform::terminal_lent());
  // Only the status row is written again: the title row must come back from
  // the repaint after the child.
  put_screen(0, 1, 0, status + "        ", 15, 1);
  if (FILE* f = std::fopen(argv[2], "w")) {
    std::fprintf(f, "%s\n", status.c_str());
    std::fclose(f);
  }
  while (KbdIn() != 'q') {
  }
  VXCloseMouseKeyBoard();
  platform::terminal_close();
  return 0;
}
