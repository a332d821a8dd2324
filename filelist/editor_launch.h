#pragma once
// Editor and program launching from lists: the item under the cursor, or
// every marked item, opened in the editor, the small editor, the pager or a
// program typed at the operate-on prompt. The program runs by argument
// vector (never through a shell), every name one argument in the case the
// file system gives it, with the screen, keyboard and clock lent to it.
#include <memory>
#include <string>

#include "core/interpreter.h"

struct ScreenBlock;

// The program last typed at the operate-on prompts (offered again).
extern std::string operate_on_text;

// Commands 25 .. 28, 65 .. 69, 93 .. 96 and 122 (the editors and viewers);
// 116 .. 122 from the dispatcher are the destination choice's
// (tree/destination.h).
int case_window_edit_editors(int command, StatementRef statement, int item, int window_type);
// The screen saved, popup rows edited in place, the operate-on prompt, a
// directory entered instead, the window parameters: 0 to go on,
// LOOP_CONTINUE, LOOP_CLOSE, LOOP_CLOSE_REDRAW or 27.
int case_edit_init(int command, StatementRef statement, int item, int window_type,
                   std::unique_ptr<ScreenBlock>& saved_screen, std::string& program);
// The item's name for the program: 0, -1 refused, or the failure of set_path.
int case_edit_prep(int command, StatementRef statement, int item, int window_type, std::string& name);
// The program text of the command: 0.
int case_edit_set(int command, StatementRef statement, int item, int window_type, std::string& program);
// After the run: the screen back, the missing-program report, the edited
// row or the whole list read again. A window-loop result.
int case_edit_end(int command, StatementRef statement, int item, int window_type,
                  std::unique_ptr<ScreenBlock>& saved_screen, const std::string& label, const std::string& program,
                  int missing, int saved_window_type);
// EXECUTE (5, 64) and PRINT (19, 63) of one item of the file-function
// engine.
int do_print_oper_exe_on(int function_number, int item, const std::string& destination,
                         const std::string& confirm_verb, int window_type);

// What the launching reaches of the command language, set by the frame at
// start-up: the clock words copied into their save words and back
// (save_clock_words, restore_clock_words) and the line-mode change of the
// line-mode popup (SetMode). Until then nothing is saved and the mode
// stays.
extern void (*save_clock_words_hook)();
extern void (*restore_clock_words_hook)();
extern int (*SetMode_hook)(StatementRef statement, int item, int window_type);
