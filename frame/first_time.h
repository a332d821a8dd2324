#pragma once
// The first-time screens and the command-line help screen (the mode
// commands are in core/screen_modes.h).

// The first question's answer (1 yes, 0 no, 27 Escape), or 0 when skipped.
int vx_first_time_msg_proc();
// Shows the command-line help; returns the key pressed.
int help_parms();
