// The main loop between the tree screen and the full-screen lists, one list
// turn, the save offer and the close-down.
#include <algorithm>
#include <ctime>

#include "core/clock_thread.h"
#include "core/interpreter.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/marks.h"
#include "frame/startup.h"
#include "frame/window_loop.h"
#include "include/command_numbers.h"
#include "include/loop_results.h"
#include "language/parm_file.h"
#include "language/profile_writer.h"
#include "organiser/auto_workers.h"
#include "organiser/dates.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/trace.h"
#include "tree/build_requests.h"
#include "tree/drives.h"
#include "tree/tree_cursor.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

namespace {

// Runs the program's main loop: each turn shows either the tree screen or one full-screen file
// list, picked by mode, until a turn returns LOOP_QUIT or break_requested is set. The turns share
// their state through globals such as current_path, cur_dir and the mode bits, so a turn picks up
// what the last one left there. tree_processing surrounds the loop and afterwards offers to save a
// changed profile. vx_main_close has to follow it, because it stores the parameter file and waits
// for the workers before the close-down.
std::string date_mm_dd_yy() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", (t.tm_mon + 1) % 100, t.tm_mday % 100, t.tm_year % 100);
  return text;
}

// The tree screen's turn of the main loop.
int tree_turn() {
  tree_panel_rows = tree_box.load() ? tree_stats_panel_rows() : tree_trailer_rows();
  if (tree_box.load()) {
    const int line = cur_dir.load() - v_off.load() + 4;
    const int last = num_rows.load() - tree_panel_rows - 1;
    if (line > last) v_off.fetch_add(static_cast<int16_t>(line - last));
  }
  page_size.store(static_cast<int16_t>(num_rows.load() - tree_panel_rows - 4));
  int rc = vxtree_display(tree_file_path.get());
  if (mode_on(mb::break_requested)) return rc;
  // Answer 1 builds the file and keeps LOOP_CONTINUE, so the next turn can show the tree; any
  // other answer quits.
  if (rc == LOOP_NO_TREE_FILE) {
    rc = LOOP_CONTINUE;
    if (ask_popup(message_row.load(), "An FOLDRIX.DAT file is required. DO YOU WANT TO BUILD ONE", 1, 0) == 1) {
      DisableMousePtr();
      if (!tree_build_switch_given.load()) {
        display_tree_roots_only.store(1);
        roots_first_level_flag.store(1);
      }
      update_tree(0);
    } else {
      rc = LOOP_QUIT;
    }
  } else {
    std::string path = tree_entry_path(cur_disk.load(), cur_dir.load());
    if (!path.empty()) current_path.set(path);
  }
  return rc;
}

// Waits with a notice while a worker's busy flag is set.
void wait_for_worker(const std::atomic<int16_t>& running, const char* text, bool lift_closing_down) {
  // Polls the flag and sleeps at least 1 between looks, so a thread_sleep of 0 cannot make it
  // spin. A Break ends the wait even if the worker is still busy.
  if (!running.load() || mode_on(mb::break_requested)) return;
  std::unique_ptr<AreaBlock> area;
  say_middle(area, text, 3, 0);
  if (lift_closing_down) mode_clear(mb::closing_down);
  while (running.load() && !mode_on(mb::break_requested)) VXSleep(std::max<int32_t>(thread_sleep.load(), 1));
  say_middle(area, "", 4, 0);
  if (lift_closing_down) mode_set(mb::closing_down);
}

}  // namespace

// Leaves an empty list behind after a failed path change or file read. The list memory is cleared
// even when there is no current window.
void reset_list_window_counts() {
  TRACE_FUNC();
  if (current_window) {
    current_window->item_count = 0;
    current_window->marked_count = 0;
    current_window->marked_bytes = 0;
    current_window->total_bytes = 0;
  }
  clear_memory();
}

int vx_main_processing_proc() {
  TRACE_FUNC();
  int rc = LOOP_CONTINUE;
  mode_clear(mb::tree_loading);
  // On 7 March 2025 this gives "03/07/25 00:00:00": tm_mon counts from 0, and tm_year is 125, of
  // which % 100 keeps 25.
  date_time_default.set(date_mm_dd_yy() + " 00:00:00");
  copies_default.set("1");
  print_device.set("LPT1");
  printer_port_copy.set(printer_port.get());
  add_q_unique(printer_history, n_queue.load(), printer_port.get());
  reset_file_postion();
  setup_dates_popup();
  setup_special_popup();
  // The command's result becomes rc, so LOOP_QUIT here skips the loop altogether.
  if (!skip_dates_reminder.load()) rc = command_table[cmd_dates](cmd_dates, no_statement, file_no.load(), mode.load());
  // From here a confirmed Break only sets break_requested and the loop must notice it; while this
  // is false, break_signal_handler ends the program itself.
  main_loop_running.store(true);
  while (rc != LOOP_QUIT && !mode_on(mb::break_requested)) {
    if (mode.load() == tree_mode) {
      rc = tree_turn();
    } else {
      rc = vx_display();
      if (rc != LOOP_TOGGLE_VIEW) clear_memory();
    }
    // Tested again so that a turn cut short by Break changes neither the history nor
    // return_directory. A turn ending in LOOP_QUIT still records both.
    if (mode_on(mb::break_requested)) break;
    Queue* directories = history_queue('D');
    if (directories) add_q_unique(*directories, n_queue.load(), current_path.get());
    return_directory.set(current_path.get());
  }
  main_loop_running.store(false);
  DisableMousePtr();
  date_time_default.set("");
  return rc;
}

int vx_display() {
  TRACE_FUNC();
  mode_set(mb::main_view_hidden);
  mode_clear(mb::window_loop_active);
  previous_window_type.store(mode.load());
  // A list mode is remembered in display_mode and the host_mode bit. From another mode, such as
  // tree_mode, that bit decides which list comes back.
  if (mode.load() == pc_mode || mode.load() == mf_mode) {
    display_mode.store(mode.load());
    mode_put(mb::host_mode, mode.load() == mf_mode);
  } else {
    display_mode.store(mode_on(mb::host_mode) ? mf_mode : pc_mode);
    mode.store(display_mode.load());
  }
  clock_display.store(0);
  VXClearClock();
  mode_clear(mb::screen_framed);
  set_vx_display(0, 0, 0, 0, 0, 0, 0);

  // The counter is lowered again at the end, so from 0 this turn is round 1 and one begun inside
  // it is round 2.
  const int16_t round = list_round_counter.fetch_add(1) + 1;
  WindowRecord* w = current_window;
  set_win_defaults(w, 0, 0, 79, num_rows.load() - trailer_line_count.load() - 1, nullptr, nullptr, round % 3);
  w->first_data_row = 3;
  w->rows_shown = static_cast<int16_t>(w->bottom - w->first_data_row + 1);

  std::string path = current_path.get();
  // A floppy path skips set_path. If the path change or the read fails, the turn goes on with an
  // empty list instead of ending.
  if (IsFloppy(path) == 0 && set_path(path, 1) != 0) {
    reset_list_window_counts();
  } else if (get_files_list(1, 1, 1, 1, mode.load(), 0) < 0) {
    reset_list_window_counts();
  } else {
    check_backup_all(cmd_tree_list);
    check_tag_all(cmd_tree_list);
  }
  counter_on.store(0);
  VXClearClock();
  message_row.store(0);
  message_column.store(0);
  mode_clear(mb::main_view_hidden);

  int result = LOOP_REFRESH;
  // Refresh and relayout redraw the same window without reading the files again here; any other
  // result ends the turn.
  while (result == LOOP_REFRESH || result == LOOP_RELAYOUT) {
    w->set(win_list_items);
    w->set(win_full_redraw);
    w->clear(win_find_by_text);
    mode_clear(mb::find_string_set);
    result = vx_edit(mode.load(), w, 1, no_statement);
    save_list_position();
  }
  list_round_counter.fetch_sub(1);
  return result;
}

void tree_processing() {
  TRACE_FUNC();
  mode_clear(mb::starting_up);
  mode_clear(mb::install_mode);
  rows_switch_given.store(0);
  vx_main_processing_proc();
  // Stays set after this method returns; vx_main_close lifts it only while waiting for the backup
  // worker.
  mode_set(mb::closing_down);
  if (mode_on(mb::profile_changed) && !mode_on(mb::break_requested)) {
    clock_display.store(0);
    VXClearClock();
    vx_build_border_proc();
    message_row.store(static_cast<int16_t>(num_rows.load() / 2));
    message_column.store(20);
    const std::string first = "Profile changes were made and not stored.";
    const std::string second = "Do you want to save changes";
    // The longer text, 41 characters, sets the box width: from column 20 the box spans columns 18
    // to 62. row is copied first because message_row moves down for the question.
    const int w = static_cast<int>(std::max(first.size(), second.size()));
    const int row = message_row.load();
    const int column = message_column.load();
    std::unique_ptr<AreaBlock> area;
    MessageSetup(area, row - 2, column - 2, row + 3, column + w + 1, 0, 1, 0);
    put_screen(0, row, column, first, message_fore, message_back);
    message_row.fetch_add(1);
    mode_set(mb::message_box_up);
    const int answer = ask(message_row.load(), second, 1);
    mode_clear(mb::message_box_up);
    if (answer == 1) {
      message_row.fetch_add(5);
      message_column.store(3);
      mode_set(mb::saving_profile_at_exit);
      vx_build_border_proc();
      store_vx_def(0, 0);
    }
    area.reset();
  }
}

void vx_main_close() {
  TRACE_FUNC();
  // After a Break the parameter file is left as it was, and neither wait below holds up the
  // close-down.
  if (!mode_on(mb::break_requested)) parm_store(prm_file_name.get());
  wait_for_worker(auto_execute_running,
                  "AUTO EXECUTE THREAD is CURRENTLY RUNNING.  Please wait..                    ", false);
  wait_for_worker(auto_backup_running,
                  "AUTO BACKUP THREAD is CURRENTLY RUNNING.  Please wait..                    ", true);
  close_down();
}
