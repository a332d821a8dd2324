#pragma once
// The first-time screens, the command-line help screen and the row-switch
// command.
#include "language/interpreter.h"

// The first question's answer (1 yes, 0 no, 27 Escape), or 0 when skipped.
int vx_first_time_msg_proc();
// Shows the command-line help; returns the key pressed.
int help_parms();
// Commands 76..80 (mode_, mode_xx, mode_25, mode_43, mode_50).
int case_mode(int command, StatementRef statement, int item, int window_type);
