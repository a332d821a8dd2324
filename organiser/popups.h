#pragma once
// The list popup engine: every popup of rows, the prompt histories among
// them, and the display commands that open one.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "organiser/popup_catalogue.h"
#include "organiser/task_list.h"

// Nesting count of the popups (the tree list window raises it too); a new
// popup's colour set is popup_depth % 3 after the raise.
extern std::atomic<int16_t> popup_depth;
// The title of the task chosen last in the task popup.
extern std::string last_task_title;
// The command code chosen in a pulldown.
extern std::atomic<int16_t> pulldown_choice;
// Rows of the window menu that are its own (the host-session rows follow).
extern std::atomic<int16_t> window_menu_fixed_count;

// The tasks the task popup shows (its items' values index them).
extern std::vector<TaskEntry> popup_tasks;

// Position memory: the five-word blocks (saved item, list position 1, list
// position 2, cursor row, screen rows when saved) and the cursor words.
using PopupPositionBlock = std::array<int32_t, 5>;
extern std::array<PopupPositionBlock, position_block_count> popup_position_blocks;
extern std::array<int32_t, cursor_word_count> popup_cursor_words;

// The rectangle a code opens at now (display commands replace them).
PopupRect popup_rectangle(int code);

// Shows popup code in the rectangle (left = right: default columns); a
// window-loop result. A history popup shows popup_queue (core/prompts.h),
// finds buffer's text and copies the chosen row into it on LOOP_CLOSE or
// LOOP_SELECTED.
int general_popup_proc(int code, int left, int top, int right, int bottom, std::string& buffer);
// 1 when the code's popup is shown now, else 0.
int general_popup_proc_begin(int code);
// The code's popup is no longer shown.
void general_popup_proc_end(int code);
// The fixed rows of 150, 171, 189, 190, 191 and 501 into rows, and the
// current window's item count; other codes: nothing.
void set_main_window(int code, std::vector<std::string>& rows);

// The handler of the display commands: shows the popup of the code.
int case_display_list(int popup_code, StatementRef statement, int item, int window_type);

// Puts the list popups that remember their place back to their start.
void reset_remembered_popup_positions();

// The option popup's rows (the option editor's lines), built and freed by
// the option list above this layer; set by the frame at start-up; until
// then the option popup has no rows.
extern void (*set_up_option_popup_rows_hook)(std::vector<std::string>& rows);
extern void (*free_option_popup_rows_hook)();

// The process whose priority the priority popup shows (the task chosen in
// the task popup); 0 none.
extern std::atomic<int32_t> priority_popup_pid;
