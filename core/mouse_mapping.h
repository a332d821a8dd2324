#pragma once
// The mouse mapping: one mouse record turned into a key code, or acted on.
#include "include/input_record.h"

// act 1: the record was read by a key reader and may move cursors; 0: the
// mouse thread only asks whether it means something. Answers a key code,
// -1 (nothing to return) or -2 (nothing to return, after a beep).
int VXDoMouse(const InputRecord& record, int act);
