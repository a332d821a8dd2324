// Any file pages through the viewer line buffer at both widths and is shown
// in the viewer, shifted to both ends. Never a crash, a hang or an access
// out of bounds.
#include <cstdint>

#include "core/input.h"
#include "filelist/view_box.h"
#include "include/key_codes.h"
#include "platform/clock.h"
#include "platform/threads.h"
#include "tests/fuzz/fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    const std::string d = fuzz_program::scratch();
    // The line-limit notice sleeps; a virtual clock lets it pass at once.
    static platform::VirtualClock clock;
    platform::set_clock(&clock);
    return d;
  }();
  fuzz_program::write(dir + "/VIEW.TXT", data, size);
  const int moves[] = {0, 0, key::down, key::end, 1, key::up, key::home, key::down};
  for (int width : {view_box_line_width, viewer_line_width}) {
    free_showlines();
    for (int key : moves) VXReadFile("T:\\VIEW.TXT", 4, width, key);
  }
  free_showlines();
  for (int key : {key::a_right, key::a_right, key::right, key::page_down, key::end, key::a_left, key::left,
                  key::page_up, key::a_right, key::a_right, key::a_right, key::a_right, key::a_right,
                  key::a_right, key::a_right, key::right, key::esc})
    platform::input_pipe().write({static_cast<uint16_t>(key), 0, 0});
  foldrix_viewer("T:\\VIEW.TXT");
  return 0;
}
