// Test driver for the first-time screens end to end: the frame with its
// clock line, the two screens and the two questions read from the script;
// the answers and the flags they changed go to the result file.
#include <cstdio>

#include "core/clock_thread.h"
#include "frame/first_time.h"
#include "core/input.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "frame/hooks.h"
#include "state/program_state.h"
#include "core/timer_threads.h"
#include "state/settings.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/threads.h"
#include "platform/video.h"

namespace {

// A dump is taken once the clock thread has gone round its cycle twice
// more, so that the clock line it draws over the frame is on the screen.
void dump_after_a_clock_cycle() {
  constexpr int64_t cycle_wait_ms = 10000;
  for (int i = 0; i < 2; ++i) platform::DosSemSetWait(clock_sem, cycle_wait_ms);
  platform::screen_dump_append();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_time_driver RESULT-FILE\n");
    return 64;
  }
  install_hooks();
  platform::terminal_open();
  num_rows = static_cast<int16_t>(platform::video_rows());
  platform::set_script_dump_hook(dump_after_a_clock_cycle);
  start_input_threads();
  start_clock_thread();
  vx_build_border_proc();
  clock_row = static_cast<int16_t>(num_rows.load() - 1);
  clock_column = 29;
  clock_colors.fore = 15;
  clock_colors.back = 1;
  clock_display = 1;
  const int first = vx_first_time_msg_proc();
  if (FILE* f = std::fopen(argv[1], "w")) {
    std::fprintf(f, "first=%d first_time_in=%d store=%d demo=%d\n", first, first_time_in_flag.load(),
                 profile_store_request.load(), mode_on(mb::demo_mode) ? 1 : 0);
    std::fclose(f);
  }
  VXCloseMouseKeyBoard();
  platform::terminal_close();
  return 0;
}
