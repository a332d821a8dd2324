#pragma once
// The window menu's rows (popup 171): what each one runs. The entry point,
// process_window_proc, is declared in organiser/task_list.h.
#include <atomic>
#include <cstdint>

#include "core/interpreter.h"

#include "organiser/task_list.h"

// The keyboard repeat rate row 31 set last; -1 until it first runs.
extern std::atomic<int16_t> menu_cursor_speed;

// What the menu reaches of the command language, set by the frame at
// start-up; until then nothing is cleared and 0 is answered: the clearing of
// the prompt queues. The text profile writer is the popups'
// store_vx_def_hook (organiser/list_items.h).
extern int (*process_clear_queue_proc_hook)();

// The popups the list rows open (case_display_list; the menu's tests put a
// recording one in).
extern int (*window_menu_display_list)(int code, StatementRef statement, int item, int window_type);
