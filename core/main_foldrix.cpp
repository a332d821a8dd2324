// FOLDRIX: the directory-tree and file manager.
#include <cstdio>

#include "core/screen.h"
#include "language/settings.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/video.h"

int main(int, char**) {
  platform::terminal_open();
  platform::VioModeInfo mi;
  if (int rc = platform::VioGetMode(mi); rc != 0) {
    platform::terminal_close();
    std::printf("ViogetMode failed with RC = %d\n", rc);
    return 1;
  }
  num_rows = static_cast<int16_t>(mi.rows);
  screen_columns = static_cast<int16_t>(mi.columns);
  // Bright backgrounds instead of blinking ones.
  platform::VioIntensity intensity;
  intensity.state = 1;
  platform::VioSetState(intensity);

  vx_build_border_proc();
  for (;;) {
    platform::KeyInfo k;
    platform::KbdCharIn(k, platform::IO_WAIT);
    if (k.available && k.code == 317) break;
  }
  platform::terminal_close();
  return 0;
}
