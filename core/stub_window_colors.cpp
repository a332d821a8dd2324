// Stand-in until the window records exist: there is no current window.
#include "core/window_colors.h"

bool current_window_paint(WindowPaint&) { return false; }
