#pragma once
// Stand-in for the prompts with history until they exist: what follows a
// field with history.
#include <string>

#include "core/queue.h"

// After a field with history: status is what get_screen_queue answered, and
// becomes 1 (take the buffer), 27 (cancelled, buffer emptied) or 0 (edit
// again). Returns it.
int process_gen_popup_proc(int code, std::string& buffer, Queue& queue, int& status);
