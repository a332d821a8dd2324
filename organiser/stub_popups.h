#pragma once
// Stand-in for the list popup engine until it exists.
#include <vector>

#include "language/interpreter.h"

// The handler of the display commands: shows the popup of the code.
int case_display_list(int popup_code, StatementRef statement, int item, int window_type);

// Test control: the codes shown so far, and the answers of the next popups
// (LOOP_CONTINUE when none is queued).
std::vector<int> stub_popups_shown();
void stub_push_popup_answer(int answer);
void stub_clear_popups();
