// Stand-in for the screen-mode switch until it exists: the rows stay as they are.
#include "core/screen_modes.h"

int reset_mode(int) { return 0; }
