#pragma once
// Stand-in for the close-down until the program frame exists: the close-down
// only ends the program.
#include "core/clock_thread.h"
#include "core/message_boxes.h"
#include "organiser/clock_display.h"

void vx_main_close();
void vx_main_close_mode();
