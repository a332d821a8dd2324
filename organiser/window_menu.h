#pragma once
// The window menu's rows (popup 171): what each one runs. The entry point,
// process_window_proc, is declared in organiser/task_list.h.
#include <atomic>
#include <cstdint>

#include "organiser/task_list.h"

// The keyboard repeat rate row 31 set last; -1 until it first runs.
extern std::atomic<int16_t> menu_cursor_speed;

// What the menu reaches of the command language, set by the frame at
// start-up; until then nothing is written or cleared and 0 is answered: the
// text profile writer and the clearing of the prompt queues.
extern int (*store_vx_def_hook)(int install, int keys);
extern int (*process_clear_queue_proc_hook)();
