/*
 * Brings under one include the functions that the command table names, so that a table entry can
 * point at a handler from whichever part of the program it lives in. The handlers declared here
 * share one signature, which lets a caller run a command by its number alone. One handler often
 * serves several numbers and then branches on its first argument, as case_clock does for 165 to
 * 169. Results for the profile go into shared words such as rc and rs, while the return value
 * tells the window loop what to do next.
 */
#pragma once
// Every command handler of the command table, by name. Each has the form
// handler(command number, statement or none, current item index, window
// type) -> window-loop result. The handlers of the general and navigation
// commands are declared here; the others in the header of the work they
// belong to, included below.
#include "core/interpreter.h"
#include "core/screen_modes.h"
#include "core/window.h"
#include "filelist/batch_print.h"
#include "filelist/editor_launch.h"
#include "filelist/sort_find.h"
#include "language/file_function_commands.h"
#include "language/list_window_commands.h"
#include "organiser/auto_workers.h"
#include "organiser/dates.h"
#include "organiser/list_items.h"
#include "organiser/popups.h"
#include "tree/destination.h"
#include "tree/tree_screen.h"
#include "tree/tree_workers.h"

// Takes the numbers 0, 1 and 81 to 92, so that these too have a handler that can be called.
int dummy_case(int command, StatementRef statement, int item, int window_type);
int tcase_misc(int command, StatementRef statement, int item, int window_type);
int case_window_function_stat(int command, StatementRef statement, int item, int window_type);
int tcase_page_down(int command, StatementRef statement, int item, int window_type);
int tcase_viewbox_page(int command, StatementRef statement, int item, int window_type);
int tcase_move_down(int command, StatementRef statement, int item, int window_type);
int tcase_move_right(int command, StatementRef statement, int item, int window_type);
int tcase_redraw(int command, StatementRef statement, int item, int window_type);
int tcase_get_mf_file(int command, StatementRef statement, int item, int window_type);
int tcase_before_after(int command, StatementRef statement, int item, int window_type);
// Reads the wanted view from the first argument: 0 toggles the view, while 1 and 2 lead from the
// PC list to the host list and from the host list back.
int switch_mode(int command, StatementRef statement, int item, int window_type);
int tcase_os2_cmd(int command, StatementRef statement, int item, int window_type);
int tcase_sort_order(int command, StatementRef statement, int item, int window_type);
int case_trans_ext(int command, StatementRef statement, int item, int window_type);
int case_say(int command, StatementRef statement, int item, int window_type);
int case_screen(int command, StatementRef statement, int item, int window_type);
int case_speed_cursor(int command, StatementRef statement, int item, int window_type);
int case_torvane(int command, StatementRef statement, int item, int window_type);
int case_clock(int command, StatementRef statement, int item, int window_type);
int case_searchpath(int command, StatementRef statement, int item, int window_type);
// The counterpart of vx_display_proc: this one is refused with a beep on the tree screen, the
// other one anywhere else.
int vxtree_display_proc(int command, StatementRef statement, int item, int window_type);
int vx_display_proc(int command, StatementRef statement, int item, int window_type);
int case_ask(int command, StatementRef statement, int item, int window_type);
int case_prompt(int command, StatementRef statement, int item, int window_type);
int case_convert_mf_to_pc_name(int command, StatementRef statement, int item, int window_type);
// Needs two arguments or more; with fewer it puts -1 in rc and leaves rs as it was.
int case_concat_strings(int command, StatementRef statement, int item, int window_type);
int tcase_switch_percent(int command, StatementRef statement, int item, int window_type);
int tcase_mf_popup(int command, StatementRef statement, int item, int window_type);
int tcase_special_file_name(int command, StatementRef statement, int item, int window_type);
int tcase_zip(int command, StatementRef statement, int item, int window_type);
int tcase_exit(int command, StatementRef statement, int item, int window_type);
int tcase_alarm_clock(int command, StatementRef statement, int item, int window_type);
int tcase_backup_clock(int command, StatementRef statement, int item, int window_type);
