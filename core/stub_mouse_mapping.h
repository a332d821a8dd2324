#pragma once
// Test control of the stand-in mouse mapping: the function that answers
// VXDoMouse (nullptr: every record answers -1).
#include "include/input_record.h"

using StubMouseMapping = int (*)(const InputRecord& record, int act);
void stub_set_mouse_mapping(StubMouseMapping mapping);
