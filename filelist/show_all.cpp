/*
 * Walks the directory tree one line at a time and loads the matching files of each directory, to
 * collect them in one list, search their text or run a file function on them. show_all_proc asks
 * the questions and calls show_all once for a branch or once for each disk that is not excluded.
 * The tree cursor itself is the walk's position, so it is saved before the walk. RunScope sets the
 * caller's list, window and mode aside and puts them back on every return. The grep_mode and
 * entire_mode bits must be set before the run starts, as they choose its kind.
 */
#include "filelist/show_all.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/progress.h"
#include "core/screen.h"
#include "core/search_helpers.h"
#include "core/window.h"
#include "filelist/file_functions.h"
#include "filelist/file_list.h"
#include "filelist/grep.h"
#include "filelist/item_paths.h"
#include "include/key_codes.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/threads.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_cursor.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

int32_t show_all_dirs_searched = 0;
int32_t show_all_dirs_total = 0;
int16_t grep_dir_only = 0;
int32_t grep_dir_file_count = 0;
std::string show_all_last_root;
int16_t entire_function_number = 0;

namespace {

int no_list(int, StatementRef, int, int) { return LOOP_CONTINUE; }

constexpr const char* searching_text = " SEARCHING. Total Files:    0 Total Dirs Searched:    0      ";
constexpr const char* grepping_text = " GREPPING .. Files Read:    0/?       Matches Found:   0         ";
// The walk redraws its cursor and progress at most this often.
constexpr int64_t redraw_interval_ms = 50;

// One interval in the past, so that the first call of due succeeds even when the clock reads 0.
int64_t last_cursor_draw = -redraw_interval_ms;
int64_t last_stats_draw = -redraw_interval_ms;

// Answers true and restarts the interval, or answers false and leaves last alone: with last at
// 1000, 1049 is too early and 1050 is due. A clock that went backwards counts as due, otherwise
// drawing would stall until it caught up.
bool due(int64_t& last) {
  const int64_t now = platform::now_ms();
  if (now >= last && now - last < redraw_interval_ms) return false;
  last = now;
  return true;
}

bool plain_show_all() { return !mode_on(mb::grep_mode) && !mode_on(mb::entire_mode); }

// The key typed during the walk: 0 none, 27 Escape, 207 another key.
int typed_stop() {
  const int16_t k = key_slot.load();
  if (k == -1) return 0;
  // -1 marks the slot as empty. The key is taken out here and reported once, so a caller has to
  // pass the answer on or the stop is lost.
  key_slot.store(-1);
  return k == 27 ? 27 : 207;
}

void draw_stats() {
  const int fore = tree_fore_color.load(), back = tree_back_color.load();
  std::string text;
  // A total of 0 means that none is kept; the percentage is then left out, which also avoids the
  // division by 0. With 50 of 200 directories searched it shows 25%.
  if (show_all_dirs_total != 0) {
    char pct[16];
    std::snprintf(pct, sizeof pct, "%1.0f", 100.0 * show_all_dirs_searched / show_all_dirs_total);
    text = message_format("%5d Total Dirs Searched:%5d(%s%%)", {list_added_count, show_all_dirs_searched, pct});
  } else {
    text = message_format("%5d Total Dirs Searched:%5d ", {list_added_count, show_all_dirs_searched});
  }
  put_screen(0, 1, 25, text, fore, back);
}

// Whether directory line `line` of the cursor's disk lies below the cursor
// directory: the next line's path begins with its path and '\'.
bool has_subdirectory() {
  // Relies on a directory's children following it directly in the tree. The '\' at the end of the
  // prefix keeps C:\AB from passing as a child of C:\A.
  const int disk = cur_disk.load(), dir = cur_dir.load();
  if (dir + 1 >= tree_disk_entry_count(disk)) return false;
  std::string prefix;
  join_dir_path(prefix, tree_entry_path(disk, dir), "");
  return tree_entry_path(disk, dir + 1).compare(0, prefix.size(), prefix) == 0;
}

// The destination an ENTIRE SYSTEM run asks for once and keeps.
std::string entire_destination;

// One directory of an ENTIRE SYSTEM run: the chosen function over all its
// files.
int entire_directory() {
  for (FileListEntry& e : file_list) e.mark = 1;
  // Off only while window_cmd runs. It has to be set again before the next directory is loaded, so
  // no return may come between the two.
  mode_clear(mb::show_all_mode);
  FileFunctionRequest request;
  request.window_type = static_cast<int16_t>(mode.load());
  request.function_number = entire_function_number;
  // show_all_pass is set at the start of the run and cleared after the first request, so the
  // questions come once and later requests carry the kept destination.
  request.ask_flag = static_cast<int16_t>(mode_on(mb::show_all_pass));
  request.destination = entire_destination;
  request.list_window = current_window;
  request.current_item_only = 0;
  request.thermometer_flag = 1;
  request.space_check = 0;
  const int r = window_cmd(request);
  // The destination asked for in the first directory serves the others.
  if (request.ask_flag) entire_destination = request.destination;
  mode_clear(mb::show_all_pass);
  mode_set(mb::show_all_mode);
  redraw_tree_top_line(0);
  // Only the two stop answers end the run; with any other result the walk goes on to the next
  // directory.
  return r == 27 || r == 207 ? r : 0;
}

// One directory of a GREP ALL run: every file loaded.
int grep_directory() {
  if (grep_dir_only) {
    grep_dir_file_count = static_cast<int32_t>(file_list.size());
    grep_display_count = grep_dir_file_count;
  }
  for (int i = 0; i < static_cast<int>(file_list.size()); ++i) {
    // Looked at before each file, so that a long directory can be stopped between two files.
    if (int k = typed_stop()) return k;
    if (file_list[static_cast<size_t>(i)].attrib & platform::ATTR_DIRECTORY) continue;
    std::string name;
    set_buffer_edit(207, name, i, mode.load());
    disp_confirm_proc(4, i, name, std::string());
    std::string full;
    // A name that cannot be set up skips this file, not the rest of the directory.
    if (setup_filename(i, full, 1) != 0) continue;
    const int r = grep_files(full);
    if (r == 27) return 27;
    // Passed on as 207, which ends the walk but, unlike 27, still lets show_all_proc go on to
    // tdo_grep.
    if (r == 244) return 207;
  }
  return 0;
}

// Everything every end of a run puts back (also the early ones).
class RunScope {
 public:
  RunScope() {
    saved_count_ = file_list_count;
    saved_host_ = mode_on(mb::host_mode);
    // The slot is emptied whether or not the semaphore was obtained within the 250 ms, so that a
    // key typed before the run does not stop it at once. Only a semaphore really claimed is
    // released.
    const bool claimed = platform::DosSemRequest(kbd_sem, 250) == 0;
    key_slot.store(-1);
    if (claimed) platform::DosSemClear(kbd_sem);
    pushed_ = set_window(saved_popup_, saved_screen_, 207, tree_mode, saved_record_, saved_type_) == 0;
    saved_list_ = std::move(file_list);
    // A vector that was moved from has no promised content; the clear makes sure that the run
    // starts with an empty list.
    file_list.clear();
    mode = tree_mode;
  }
  // The order matters. entire_mode is tested before the loop clears it, and clear_memory acts on
  // the run's own list, so the caller's list may come back only after it. The window is taken off
  // only if the constructor managed to open it.
  ~RunScope() {
    counter_on = 0;
    if (!mode_on(mb::entire_mode)) {
      set_vxtree_display(0, 0, 0, 0, 0, 0, 0);
      if (clock_row.load() <= 3) VXClearClock();
    }
    for (mb::Flag f : {mb::show_all_mode, mb::show_all_collecting, mb::entire_mode, mb::show_all_hold,
                       mb::show_all_scanning, mb::show_all_pass, mb::show_all_list_mode})
      mode_clear(f);
    clear_memory();
    if (pushed_) clear_window(1, saved_popup_, saved_screen_, saved_record_, saved_type_);
    file_list = std::move(saved_list_);
    file_list_count = saved_count_;
    mode_put(mb::host_mode, saved_host_);
  }
  // A copy would put the same window and list back a second time.
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  int32_t saved_count_ = 0;
  bool saved_host_ = false;
  bool pushed_ = false;
  int saved_popup_ = 0;
  std::unique_ptr<ScreenBlock> saved_screen_;
  WindowRecord* saved_record_ = nullptr;
  int saved_type_ = 0;
  std::vector<FileListEntry> saved_list_;
};

// The saved tree position of the run.
struct TreePosition {
  int32_t disk = 0, dir = 0, v = 0, h = 0, left = 0;
  void save() { save_tree_position(disk, dir, v, h, left); }
  void restore() const { restore_tree_position(disk, dir, v, h, left); }
};

void redraw_tree() { tree_display(1, 1, 1, tree_mode); }

}  // namespace

int (*tcase_tree_list_hook)(int command, StatementRef statement, int item, int window_type) = no_list;

void show_all_stats() {
  if (!mode_on(mb::show_all_mode) || !plain_show_all()) return;
  if (!due(last_stats_draw)) return;
  draw_stats();
}

// Goes down line by line until the path no longer begins with the starting path and '\'. Started
// on C:\A it visits C:\A\B and stops at C:\C. Every way out of the loop is a break, so the
// caller's mode is put back each time.
int show_all(int all_disks) {
  TRACE_FUNC();
  const int saved_type = mode.load();
  if (all_disks && cur_dir.load() != 0) tree_move(1, 1, key::up, cur_dir.load(), 0);
  const std::string start = tree_current_entry_path();
  std::string prefix;
  join_dir_path(prefix, start, "");
  const bool skip_start = start == show_all_last_root;
  const bool grep = mode_on(mb::grep_mode);
  const bool entire = mode_on(mb::entire_mode);
  bool first = true;
  int result = 0;
  while (result == 0) {
    const int line = cur_dir.load();
    const std::string path = tree_entry_path(cur_disk.load(), line);
    if (int k = typed_stop()) {
      result = k;
      break;
    }
    // A directory that may not be entered is passed over but still counted below, so that the
    // percentage can reach the total.
    if (!(first && skip_start) && platform::walk_may_enter(path)) {
      std::string p = path;
      const int set = set_path(p, 0);
      // These two answers end the walk of this disk; another nonzero answer only skips the
      // directory.
      if (set == 1 || set == 3) {
        result = -2;
        break;
      }
      if (set == 0) {
        current_path.set(path);
        // The loader keeps a list it holds during ENTIRE SYSTEM: each
        // directory starts empty.
        if (entire) clear_memory();
        const int load = get_files_list(0, 0, mode_on(mb::show_all_scanning) ? 1 : 0, 0, mode.load(), 0);
        if (load == -3) {
          result = 27;
        } else if (grep) {
          result = grep_directory();
        } else if (entire) {
          result = entire_directory();
        } else {
          // In a collecting run the loader thus gets 1 until a directory has been loaded, and 0
          // from then on.
          mode_clear(mb::show_all_scanning);
        }
      }
    }
    ++show_all_dirs_searched;
    if (result == 27 || result == 207) break;
    if (grep && grep_dir_only) {
      result = -1;
      break;
    }
    const bool draw = due(last_cursor_draw);
    // Three ends: the move fails, the cursor stays on its line, or the new line lies outside the
    // branch. Without the second test the last line could be walked again and again.
    if (tree_move(0, 0, key::down, 1, 0) == -1 || cur_dir.load() == line ||
        tree_entry_path(cur_disk.load(), cur_dir.load()).compare(0, prefix.size(), prefix) != 0) {
      result = -1;
      break;
    }
    if (draw) tree_display(1, 0, 0, tree_mode);
    first = false;
  }
  mode = saved_type;
  return result;
}

int show_all_proc() {
  TRACE_FUNC();
  // Built before anything can return, so that a cancelled question also puts the caller's state
  // back.
  RunScope scope;
  const bool grep = mode_on(mb::grep_mode);
  const bool entire = mode_on(mb::entire_mode);
  if (mode_on(mb::tree_redraw_pending)) {
    tree_display(1, 1, 0, tree_mode);
    mode_clear(mb::tree_redraw_pending);
  }
  mode_clear(mb::host_mode);
  for (mb::Flag f : {mb::show_all_scanning, mb::show_all_pass, mb::show_all_collecting, mb::show_all_mode,
                     mb::show_all_hold})
    mode_set(f);
  mode_clear(mb::list_overflow_seen);
  show_all_dirs_searched = 0;
  list_added_count = 0;
  grep_dir_only = 0;
  grep_dir_file_count = 0;
  grep_display_count = 0;
  entire_destination.clear();
  TreePosition position;
  position.save();

  // The previous collection, filtered by a new filespec.
  if (!grep && !entire && q_count(show_all_queue) > 0) {
    const int previous = ask_popup(message_row.load(), "Do you want to use PREVIOUS SHOW ALL LIST", 1, 0);
    if (previous == 27) return LOOP_CONTINUE;
    if (previous == 1) {
      if (new_filespec_tree_test() != 1) return LOOP_CONTINUE;
      mode_clear(mb::show_all_hold);
      mode_clear(mb::show_all_collecting);
      mode_set(mb::show_all_list_mode);
      // The list window runs inside the return expression, before scope is destroyed, and so still
      // works on the run's state. The queue has not been freed on this path.
      return tcase_tree_list_hook(207, no_statement, file_no.load(), tree_mode);
    }
  }
  if (grep && vx_request_grep_proc(4) == 27) return LOOP_CONTINUE;
  if (new_filespec_tree_test() != 1) return LOOP_CONTINUE;

  // The scope: all disks, or the branch under the cursor.
  bool all_disks = true;
  if (grep) {
    const int a = ask(message_row.load(), "GREP_ALL OPTION: (YES) ALL DISKS; (NO) current BRANCH ONLY", 1);
    if (a == 27) return LOOP_CONTINUE;
    all_disks = a == 1;
    if (!all_disks) {
      // Without subdirectories the branch is the directory itself, and the second question is not
      // needed.
      if (!has_subdirectory()) {
        grep_dir_only = 1;
      } else {
        const int only = ask(message_row.load(), "GREP current Directory ONLY (Ignore Subdirectories!)", 1);
        if (only == 27) return LOOP_CONTINUE;
        grep_dir_only = static_cast<int16_t>(only == 1);
      }
    }
  } else if (!entire) {
    const int a = ask(message_row.load(), "SHOW_ALL OPTION: (YES) ALL DISKS; (NO) current BRANCH ONLY", 1);
    if (a == 27) return LOOP_CONTINUE;
    all_disks = a == 1;
  }
  const std::string& spec = grep ? grep_filespec : entire ? entire_filespec : show_all_filespec;
  if (spec == "*.*") {
    const char* question = grep ? "The FILESPEC for GREP ALL Dirs is %s!  Is this correct"
                                : "The FILESPEC for SHOW ALL Dirs is %s!  Is this correct";
    // Only a plain yes goes on; a no gives up the run just as Escape does.
    if (ask(message_row.load(), message_format(question, {spec}), 1) != 1) return LOOP_CONTINUE;
  }
  // Freed only after the last question, so that cancelling one of them keeps the previous
  // collection for the next run.
  q_free(show_all_queue);

  std::unique_ptr<AreaBlock> box_area;
  if (!entire) {
    MessageSetup(box_area, 0, 0, 2, 79, 0, 1, 0);
    const std::string text = grep ? grepping_text : searching_text;
    put_screen(0, 1, 1, text, tree_fore_color.load(), tree_back_color.load());
    set_vx_counter_proc_hook(1, static_cast<int>(std::string(searching_text).size()));
    set_vxtree_display(1, 0, 0, 29, 1, tree_back_color.load(), tree_fore_color.load());
  }
  bool grep_opened = false;
  if (grep) {
    if (grep_string.empty()) {
      say_time_cleanup("ERROR: NO \"string\" to GREP with!", 3000);
      return LOOP_CONTINUE;
    }
    general_box_prep(1);
    if (grep_init_proc() == 27) {
      // The general box is not part of RunScope and has to be put back by hand on this way out.
      general_box_restore(1);
      return LOOP_CONTINUE;
    }
    grep_opened = true;
  }

  last_cursor_draw = last_stats_draw = platform::now_ms() - redraw_interval_ms;
  int result = 0;
  if (!all_disks) {
    // The number of directories is known beforehand only when the branch is a whole disk; 0 leaves
    // the percentage out.
    show_all_dirs_total = cur_dir.load() == 0 ? tree_disk_entry_count(cur_disk.load()) : 0;
    result = show_all(0);
    if (result == -2) {
      tree_current(1, cur_disk.load(), cur_dir.load(), h_off.load(), v_off.load());
      const std::string path = tree_current_entry_path();
      say_time_cleanup("Requested Disk is invalid or Unavailable: " + path.substr(0, 1), 1500);
      result = 27;
    }
  } else {
    show_all_dirs_total = tree_entry_total;
    tree_move(1, 1, key::up, cur_dir.load(), 0);
    tree_move(1, 1, key::left, cur_disk.load(), 0);
    show_all_last_root.clear();
    int disks = 0;
    {
      TreeLock lock = lock_tree();
      disks = tree_model().tree_disk_count;
    }
    // -1 and -2 let the loop go on, so one unavailable disk does not end the run. Only the two key
    // answers do.
    for (int d = 0; d < disks && result != 27 && result != 207; ++d) {
      const std::string root = tree_entry_path(cur_disk.load(), 0);
      if (check_disk_exclusion(showall_disk_exclusion_list.get(), root.substr(0, 2), 1) == 0) result = show_all(1);
      if (result != 27) {
        tree_move(1, 1, key::up, 32000, 0);
        tree_move(1, 1, key::right, 1, 0);
      }
      // show_all compares its start with this path. If the cursor could not move on to another
      // disk, that root is not loaded a second time.
      show_all_last_root = root;
    }
  }
  if (plain_show_all()) draw_stats();
  counter_on = 0;
  VXClearClock();
  if (box_area) VXRestoreScreenArea(box_area.get());

  if (grep) {
    general_box_restore(1);
    // Escape just closes the output. A complete walk and one stopped by another key both go on to
    // tdo_grep.
    if (result == 27) {
      if (grep_opened) grep_close_output();
    } else {
      tdo_grep(0, nullptr, 0, 0, 2, 244, tree_mode);
    }
  }
  const bool stopped_or_cancelled = result == 27 || result == 207;
  // A collecting run stopped by a key other than Escape still shows what it has so far. An ENTIRE
  // SYSTEM run that was stopped falls through to the tree instead.
  if (!grep && list_added_count > 0 && result != 27 && (!entire || !stopped_or_cancelled)) {
    // Cleared before the list window opens, because do_sort leaves duplicates alone as long as
    // this bit is set.
    mode_clear(mb::show_all_collecting);
    if (!entire) {
      set_vxtree_display(0, 0, 0, 0, 0, 0, 0);
      // The walk left the cursor on its last line; the tree goes back to where the user was before
      // the list opens over it.
      position.restore();
      redraw_tree();
      mode_set(mb::show_all_list_mode);
      return tcase_tree_list_hook(207, no_statement, file_no.load(), tree_mode);
    }
    return LOOP_CONTINUE;
  }
  position.restore();
  redraw_tree();
  if (!grep && !entire && list_added_count == 0 && result != 27)
    say_time_cleanup(message_format("Generating %s filename list..\n\n   NO FILES found for filespec: [%s]!",
                                    {"SHOWALL", show_all_filespec}),
                     1500);
  return LOOP_CONTINUE;
}
