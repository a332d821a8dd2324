#pragma once
// The dates reminder: what the clock thread and the message boxes need.
#include "language/interpreter.h"
#include "platform/threads.h"

// Set while a reminder popup is shown; boxes wait for it.
extern platform::RamSem dates_popup_sem;
// The reminder box (command 243); always LOOP_CONTINUE.
int check_dates_popup(int command, StatementRef statement, int item, int window_type);
