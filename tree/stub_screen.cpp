// Stand-in for the close-down until the program frame exists.
#include "tree/stub_screen.h"

void vx_main_close() {}
void vx_main_close_mode() {}
