#pragma once
// The important dates and the special list, and the dates reminder (the
// boxes wait for its semaphore, dates_popup_sem in core/message_boxes.h).
#include "core/interpreter.h"

// Load the dates list / the special list; 0.
int setup_dates_popup();
int setup_special_popup();
// The reminder box (command 243); always LOOP_CONTINUE.
int check_dates_popup(int command, StatementRef statement, int item, int window_type);
