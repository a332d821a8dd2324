#pragma once
// The list popup engine: every popup of rows, the prompt histories among
// them, and the display commands that open one.
#include <string>

#include "core/interpreter.h"

// Shows popup code in the rectangle (left = right: default columns); a
// window-loop result. A history popup shows popup_queue (core/prompts.h),
// finds buffer's text and copies the chosen row into it on LOOP_CLOSE or
// LOOP_SELECTED.
int general_popup_proc(int code, int left, int top, int right, int bottom, std::string& buffer);

// The handler of the display commands: shows the popup of the code.
int case_display_list(int popup_code, StatementRef statement, int item, int window_type);

// Puts the list popups that remember their place back to their start.
void reset_remembered_popup_positions();
