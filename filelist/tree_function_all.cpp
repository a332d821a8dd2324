/*
 * Runs a marked-files function from the tree screen or a list, and warns when a copy will not fit
 * on its disk. On the tree screen tree_function_all first offers the whole subtree, which
 * tree_function_tree_all then handles; otherwise it prepares the files of one directory if kind is
 * 5 and hands a request to window_cmd. The totals it fills in tree_totals are the ones
 * vx_required_space_proc reads for its file count. The subtree mode bit raised at the start is
 * down again by the single return.
 */
#include "filelist/tree_function_all.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/progress.h"
#include "core/prompts.h"
#include "core/queue.h"
#include "core/window.h"
#include "filelist/file_functions.h"
#include "filelist/file_list.h"
#include "filelist/subtree_functions.h"
#include "filelist/view_box.h"
#include "include/file_functions.h"
#include "include/loop_results.h"
#include "platform/name_case.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

namespace {

std::string fixed(const char* what, double v) {
  char buf[64];
  if (what[0] == 'K')
    std::snprintf(buf, sizeof buf, "   %4.0f KB available", v);
  else
    std::snprintf(buf, sizeof buf, "   %4.1f MB available", v);
  return buf;
}

// The unit follows the size: 10239 prints as bytes, 10240 as 10.00 KBYTES and 1048576 as 1.00 MEG.
std::string required(double bytes, const std::string& available, int files) {
  char buf[160];
  const char* total = "Total Files.";
  if (bytes < 10240)
    std::snprintf(buf, sizeof buf, "    %5.0f BYTES required, %s     %4d %s", bytes, available.c_str(), files, total);
  else if (bytes < 1048576)
    std::snprintf(buf, sizeof buf, "    %5.2f KBYTES required, %s     %4d %s", bytes / 1024, available.c_str(), files,
                  total);
  else
    std::snprintf(buf, sizeof buf, "    %5.2f MEG required, %s     %4d %s", bytes / 1048576, available.c_str(), files,
                  total);
  return buf;
}

}  // namespace

void reset_tree_totals() {
  tree_totals = TreeTotals{};
  tree_totals.tt_dir_ordinal = 1;
}

// Asks only when the free space is known and too small. With 5000000 bytes needed and 2097152
// free, the box shows 2.0 MB available and 4.77 MEG required. Only the answer 27 stops the
// function; any other goes on.
int vx_required_space_proc(int code, double bytes_needed, const std::string& destination) {
  TRACE_FUNC();
  if (is_cmd_delete(code)) return 0;
  int files = tree_totals.tt_files;
  if (mode.load() != 3) files = current_window && current_window->marked_count > 0 ? current_window->marked_count : 1;
  // A destination without a drive letter is taken to lie on the current path's drive.
  const std::string where = destination.size() >= 2 && destination[1] == ':' ? destination : current_path.get();
  if (where.empty()) return 0;
  const int drive = platform::upper(where.substr(0, 1))[0] - 'A';
  int64_t capacity = -1, free = -1, used = -1, total = -1;
  get_disk_info(drive, &capacity, &free, &used, &total);
  if (free < 0) return 0;  // the free space cannot be told
  if (bytes_needed <= static_cast<double>(free)) return 0;
  const double f = static_cast<double>(free);
  const std::string available = f < 1048576 ? fixed("KB", f / 1024) : fixed("MB", f / 1048576);
  const std::string text = available + "\n" + required(bytes_needed, available, files) +
                           "\n\nThere is INSUFFICIENT DISK SPACE!  Are you sure you want to CONTINUE?";
  return Say_time_confirm_cleanup(text, 0, 0) == 27 ? 27 : 0;
}

int tree_function_all(int code, int window_type, int kind, int) {
  TRACE_FUNC();
  key_slot.store(-1);
  mode_set(mb::subtree_function_running);
  forget_progress_box();
  int result = 0;
  // Set when nothing is left for window_cmd to do: Escape, an empty directory, or a subtree run
  // that has already finished.
  bool cancelled = false;
  const bool tree = window_type == 3;
  if (tree && (code == 37 || code == 38 || code == 50 || code == 53)) {
    const std::string name = code == 53 ? "MOVE" : file_function_names[code];
    const int a = ask(message_row.load(), message_format("%s Directory and Sub Directory Tree", {name}), 1);
    if (a == 1) {
      mode_clear(mb::subtree_function_running);
      result = tree_function_tree_all(code, window_type);
      cancelled = true;
    } else if (a == 27) {
      result = 27;
      cancelled = true;
    }
  }
  if (!cancelled && kind == 5) {
    static Queue own_history;
    Queue* directories = history_queue('D');
    add_q_unique(directories ? *directories : own_history, n_queue.load(), current_path.get());
    if (get_files_list(1, 1, 1, 1, window_type, 0) != 0 || file_list.empty()) {
      say_time_cleanup(message_format("Generating %s filename list..\n\n   NO FILES found for filespec: [%s]!",
                                      {current_path.get(), show_all_filespec}),
                       1500);
      result = 0;
      cancelled = true;
    } else {
      reset_tree_totals();
      // Marks and counts every file of the directory; directory entries (0x10) are left out of
      // both.
      for (FileListEntry& e : file_list) {
        if (e.attrib & 0x10) continue;
        e.mark = 1;
        tree_totals.tt_files += 1;
        tree_totals.tt_total_bytes += std::atof(e.size_text.c_str());
      }
      tree_totals.tt_dirs = 1;
      tree_totals.tt_total_bytes += 1024;
    }
  }
  if (!cancelled) {
    if (show_file_contents_flag.load()) free_showlines();
    FileFunctionRequest request;
    request.window_type = static_cast<int16_t>(window_type);
    request.function_number = static_cast<int16_t>(code);
    request.ask_flag = 1;
    request.list_window = current_window;
    request.current_item_only = static_cast<int16_t>(kind == 4 ? 1 : 0);
    request.thermometer_flag = 1;
    request.space_check = 1;
    result = window_cmd(request);
    // On the tree screen a failure code is not passed on; the caller sees 27 or 0.
    if (result == 27)
      mode_clear(mb::jump_offer_pending);
    else if (tree)
      result = 0;
  }
  forget_progress_box();
  mode_clear(mb::subtree_function_running);
  mode_clear(mb::tree_bulk_insert);
  // The tree screen filled file_list only for this run, so it is emptied after the request has
  // been served.
  if (tree && kind == 5) file_list.clear();
  return result;
}
