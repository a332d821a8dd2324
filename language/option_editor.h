#pragma once
// The option editor: a picked line of the option popup is switched (a
// YES/NO line) or edited (any other line), the setting behind it takes the
// new value, what depends on it is brought up to date, and the popup's
// lines are rebuilt. Changes live in memory until the profile is stored.
#include <string>

#include "core/interpreter.h"

// Picks option line `line` (0..405): LOOP_CONTINUE when only the popup's
// lines changed, LOOP_CLOSE_REDRAW when the screen under the popup must be
// redrawn, LOOP_REDRAW after a transfer program was chosen.
int case_switch_options(int command, StatementRef statement, int line, int window_type);
