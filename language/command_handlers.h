#pragma once
// Every command handler of the command table, by name. Each has the form
// handler(command number, statement or none, current item index, window
// type) -> window-loop result.
#include "core/first_time.h"
#include "language/interpreter.h"

int dummy_case(int command, StatementRef statement, int item, int window_type);
int tcase_misc(int command, StatementRef statement, int item, int window_type);
int tcase_functions(int command, StatementRef statement, int item, int window_type);
int case_window_edit_editors(int command, StatementRef statement, int item, int window_type);
int tcase_functions_mark(int command, StatementRef statement, int item, int window_type);
int process_auto_execute_proc(int command, StatementRef statement, int item, int window_type);
int process_auto_backup_proc(int command, StatementRef statement, int item, int window_type);
int tree_function_stat(int command, StatementRef statement, int item, int window_type);
int case_window_function_stat(int command, StatementRef statement, int item, int window_type);
int case_prog_call(int command, StatementRef statement, int item, int window_type);
int tcase_page_down(int command, StatementRef statement, int item, int window_type);
int tcase_viewbox_page(int command, StatementRef statement, int item, int window_type);
int tcase_move_down(int command, StatementRef statement, int item, int window_type);
int tcase_move_right(int command, StatementRef statement, int item, int window_type);
int tree_function_box(int command, StatementRef statement, int item, int window_type);
int tcase_redraw(int command, StatementRef statement, int item, int window_type);
int tcase_mark(int command, StatementRef statement, int item, int window_type);
int case_edit_tree(int command, StatementRef statement, int item, int window_type);
int case_edit_name(int command, StatementRef statement, int item, int window_type);
int tcase_get_mf_file(int command, StatementRef statement, int item, int window_type);
int case_toggle(int command, StatementRef statement, int item, int window_type);
int tcase_find(int command, StatementRef statement, int item, int window_type);
int tcase_before_after(int command, StatementRef statement, int item, int window_type);
int tcase_refresh(int command, StatementRef statement, int item, int window_type);
int switch_mode(int command, StatementRef statement, int item, int window_type);
int tcase_missing_dir(int command, StatementRef statement, int item, int window_type);
int case_switch_session(int command, StatementRef statement, int item, int window_type);
int tcase_os2_cmd(int command, StatementRef statement, int item, int window_type);
int case_os2_call(int command, StatementRef statement, int item, int window_type);
int tcase_sort_order(int command, StatementRef statement, int item, int window_type);
int tcase_new_filespec(int command, StatementRef statement, int item, int window_type);
int case_display_list(int command, StatementRef statement, int item, int window_type);
int case_trans_ext(int command, StatementRef statement, int item, int window_type);
int case_say(int command, StatementRef statement, int item, int window_type);
int case_screen(int command, StatementRef statement, int item, int window_type);
int case_speed_cursor(int command, StatementRef statement, int item, int window_type);
int case_torvane(int command, StatementRef statement, int item, int window_type);
int case_clock(int command, StatementRef statement, int item, int window_type);
int case_searchpath(int command, StatementRef statement, int item, int window_type);
int vxtree_display_proc(int command, StatementRef statement, int item, int window_type);
int vx_display_proc(int command, StatementRef statement, int item, int window_type);
int case_ask(int command, StatementRef statement, int item, int window_type);
int case_prompt(int command, StatementRef statement, int item, int window_type);
int case_convert_mf_to_pc_name(int command, StatementRef statement, int item, int window_type);
int case_concat_strings(int command, StatementRef statement, int item, int window_type);
int case_mk_tree(int command, StatementRef statement, int item, int window_type);
int tcase_switch_percent(int command, StatementRef statement, int item, int window_type);
int tcase_tree_list(int command, StatementRef statement, int item, int window_type);
int tcase_show_all(int command, StatementRef statement, int item, int window_type);
int tcase_new_tree(int command, StatementRef statement, int item, int window_type);
int tcase_mf_popup(int command, StatementRef statement, int item, int window_type);
int tcase_special_file_name(int command, StatementRef statement, int item, int window_type);
int tcase_batch(int command, StatementRef statement, int item, int window_type);
int tcase_zip(int command, StatementRef statement, int item, int window_type);
int tcase_exit(int command, StatementRef statement, int item, int window_type);
int case_select_item(int command, StatementRef statement, int item, int window_type);
int case_insert_item(int command, StatementRef statement, int item, int window_type);
int case_delete_item(int command, StatementRef statement, int item, int window_type);
int case_save_options(int command, StatementRef statement, int item, int window_type);
int case_backup_item(int command, StatementRef statement, int item, int window_type);
int case_rename_item(int command, StatementRef statement, int item, int window_type);
int vx_demo_current_proc(int command, StatementRef statement, int item, int window_type);
int request_blank_with_clock(int command, StatementRef statement, int item, int window_type);
int check_dates_popup(int command, StatementRef statement, int item, int window_type);
int tcase_alarm_clock(int command, StatementRef statement, int item, int window_type);
int tcase_backup_clock(int command, StatementRef statement, int item, int window_type);
int tcase_print_file_list(int command, StatementRef statement, int item, int window_type);
