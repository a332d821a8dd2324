// Every hook of the layers below the frame, pointed at the operation it
// stands for. A hook is declared where it is called (doc/STYLE.md).
#include "frame/hooks.h"

#include "core/clock_thread.h"
#include "core/field_editor.h"
#include "core/interpreter.h"
#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mouse_mapping.h"
#include "core/progress.h"
#include "core/prompts.h"
#include "core/screen_modes.h"
#include "core/timer_threads.h"
#include "core/window.h"
#include "filelist/batch_print.h"
#include "filelist/copy.h"
#include "filelist/editor_launch.h"
#include "filelist/file_list.h"
#include "filelist/grep.h"
#include "filelist/item_paths.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "filelist/rename_delete.h"
#include "filelist/show_all.h"
#include "filelist/view_box.h"
#include "frame/startup.h"
#include "frame/window_loop.h"
#include "language/command_handlers.h"
#include "language/command_table.h"
#include "language/general_commands.h"
#include "language/option_editor.h"
#include "language/list_window_commands.h"
#include "language/navigation_commands.h"
#include "language/option_list.h"
#include "language/profile_writer.h"
#include "organiser/auto_workers.h"
#include "organiser/clock_display.h"
#include "organiser/dates.h"
#include "organiser/format_options.h"
#include "organiser/formatter.h"
#include "organiser/list_items.h"
#include "organiser/popups.h"
#include "organiser/task_list.h"
#include "organiser/window_menu.h"
#include "state/program_state.h"
#include "state/trace.h"
#include "tree/destination.h"
#include "tree/dir_scans.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_cursor.h"
#include "tree/tree_model.h"
#include "tree/tree_mouse.h"
#include "tree/tree_screen.h"
#include "tree/tree_workers.h"

// Connects the layers at run time by storing the addresses of higher-layer functions in hooks that
// lower layers declare, which lets those layers call up without including the headers above them.
// The groups follow the calling layer, not the one that owns the function. foldrix_main runs this
// before its other set-up steps, since they may already reach a hook or the command table. Most
// entries store a function as it is; tree_current gets a lambda that reads the cursor and scroll
// offsets at the moment of the call, so its caller passes only the on value.
void install_hooks() {
  // state
  vx_main_close_hook = vx_main_close;
  // The same function that close_down calls directly. It gives back the cursor, colours and start
  // directory, so a change to it affects both routes.
  vx_main_close_mode_hook = vx_main_close_mode;
  Say_time_confirm_cleanup_hook = Say_time_confirm_cleanup;

  // core: the dispatch, the window loop, the clock thread, the boxes, the
  // prompts, the threads' close-down
  install_command_table();
  enter_pending_directory_hook = enter_pending_directory;
  // vx_display runs its list through this same function, so a window loop begun from core follows
  // the same key handling and result codes.
  vx_edit_hook = vx_edit;
  vx_mouse_set_hook = vx_mouse_set;
  set_win_element_proc_hook = set_win_element_proc;
  show_rows_hook = show_rows;
  save_clock_words_hook = save_clock_words;
  restore_clock_words_hook = restore_clock_words;
  SetMode_hook = SetMode;
  check_alarm_proc_hook = check_alarm_proc;
  check_backup_proc_hook = check_backup_proc;
  check_chime_proc_hook = check_chime_proc;
  check_auto_proc_hook = check_auto_proc;
  vx_display_big_clock_hook = vx_display_big_clock;
  check_dates_popup_hook = check_dates_popup;
  display_avail_memory_hook = display_avail_memory;
  refresh_mini_string_hook = refresh_mini_string;
  update_vx_clock_colors_hook = update_vx_clock_colors;
  update_vx_tree_clock_colors_hook = update_vx_tree_clock_colors;
  get_avail_memory_hook = get_avail_memory;
  // Also called directly for the save offer at the end and during installation, where a nonzero
  // result counts as failure and ends the program.
  store_vx_def_hook = store_vx_def;
  process_clear_queue_proc_hook = process_clear_queue_proc;
  popup_item_file_name_hook = popup_item_file_name;
  play_notify_tune_hook = play_notify_tune;
  set_vx_counter_proc_hook = set_vx_counter_proc;
  general_popup_proc_hook = general_popup_proc;
  set_up_option_popup_rows_hook = set_up_option_popup_rows;
  free_option_popup_rows_hook = free_option_popup_rows;
  tcase_mark_hook = tcase_mark;
  tcase_move_down_hook = tcase_move_down;
  // Returns 0 on success; vx_display and foldrix_main rely on that, so a changed result would
  // mislead direct callers and hook callers alike.
  set_path_hook = set_path;
  get_path_hook = get_path;
  // IsFloppy is overloaded, as vx_display passes it a std::string. The cast picks the const char*
  // form explicitly.
  IsFloppy_hook = static_cast<int (*)(const char*)>(IsFloppy);
  // The result can be empty, in which case tree_turn keeps the old current_path; a caller through
  // the hook has to expect that too.
  tree_entry_path_hook = tree_entry_path;
  vx_clear_messages_hook = vx_clear_messages;
  reset_remembered_popup_positions_hook = reset_remembered_popup_positions;
  suspend_tree_workers_hook = suspend_tree_workers;
  // the mouse mapping: the tree cursor and the list windows
  VXSetTreePos_hook = VXSetTreePos;
  tree_mouse_column_step_hook = tree_mouse_column_step;
  tree_mouse_move_to_row_hook = tree_mouse_move_to_row;
  tree_mouse_expand_key_hook = tree_mouse_expand_key;
  function_down_hook = function_down;
  vx_find_move_proc_hook = vx_find_move_proc;
  show_files_hook = show_files;
  tree_timer_thread_hook = tree_timer_thread;
  tree_output_thread_hook = tree_output_thread;
  display_alarm_chimes_proc_hook = display_alarm_chimes_proc;

  // file lists
  window_selection_hook = window_selection;
  popup_item_mark_hook = popup_item_mark;
  format_files_hook = format_files;
  case_switch_options_hook = case_switch_options;
  join_files_hook = join_files;
  tcase_tree_list_hook = tcase_tree_list;
  edit_hook = edit;

  // organiser
  setup_filename_hook = setup_filename;
  foldrix_viewer_hook = foldrix_viewer;

  // tree
  clear_memory_item_hook = clear_memory_item;
  free_showlines_hook = free_showlines;
  set_pc_structure_hook = set_pc_structure;
  check_path_hook = check_path;
  parse_name_hook = parse_name;

  // core: what the thermometer and the confirmations reach of the tree and
  // the file lists
  tree_current_hook = [](int on) { tree_current(on, cur_disk.load(), cur_dir.load(), h_off.load(), v_off.load()); };
  setup_path_hook = setup_path;
  display_filename_hook = display_filename;
  host_disk_display_name_hook = host_disk_display_name;
  // Here the hook is not named after its function, so a search for the function's name plus _hook
  // will not find it.
  tree_header_redraw_hook = tree_display_header;
}
