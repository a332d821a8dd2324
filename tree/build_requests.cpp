/*
 * Turns a request for a new directory tree into an argument vector and runs it, behind a
 * please-wait box or through the background worker. The menu route asks its questions first and
 * leaves the answers in globals, which build_arguments reads back, so they must be set before a
 * build starts. A foreground build sets the previous tree aside before writing and brings it back
 * on -1. make_tree returns 0 on both routes, so went_to_background tells its callers which one was
 * taken.
 */
#include "tree/build_requests.h"

#include <strings.h>

#include "core/clock_thread.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/mktree.h"
#include "tree/tree_cursor.h"
#include "tree/tree_file.h"
#include "tree/tree_workers.h"

std::string mktree_drive_option;
int tree_build_include_lan = 1;

namespace {

constexpr const char* background_question = "Do you wish to MAKE the new tree in the BACKGROUND";
constexpr const char* lan_question = "Do you wish to Ignore LAN DRIVES";
constexpr const char* duplicate_question = "Do you want DUPLICATE DISKS TREE BUILD OPTION";
constexpr const char* first_level_question = "Do you want ROOTS (NO) or the ROOTS with 1ST LEVEL DIRECTORIES (YES)";
constexpr const char* rebuild_refused =
    "**  Unable to Rebuild the TREE STRUCTURE!  Background Tree Rebuild in Progress!";
constexpr const char* build_failed = "An error occurred trying to create FOLDRIX structure.  \n\n         Process ABORTED!";
constexpr const char* please_wait = "Please wait.  System Drives are being examined...";

TreeBuilder tree_builder = nullptr;

int run_build(const std::vector<std::string>& args) { return tree_builder ? tree_builder(args) : mktree(args); }

// Set by make_tree: whether the last request went to the background worker.
bool went_to_background = false;

// Callers read 1 as yes, 27 as Escape and other answers as no.
int question(const char* text) { return ask_popup(message_row, text, 1, 0); }

bool current_disk_only() { return strcasecmp(mktree_drive_option.c_str(), "-C") == 0; }

// A current path that cannot be read counts as not on a floppy; IsFloppy signals a floppy with 0.
bool current_dir_on_floppy() {
  std::string path;
  return get_path(path) == 0 && IsFloppy(path) == 0;
}

void show_build_failure() {
  if (mode_on(mb::install_mode)) {
    // The message position is shared state, so the shift by one row and five columns lasts only
    // for this message.
    const int16_t row = message_row, column = message_column;
    message_row = static_cast<int16_t>(row + 1);
    message_column = static_cast<int16_t>(column + 5);
    say_time_cleanup(build_failed, 3000);
    message_row = row;
    message_column = column;
  } else {
    Say_time_confirm_cleanup(build_failed, 3, 2);
  }
}

// Runs a build under the please-wait box with the old tree file as its
// safety copy: a failed build (-1) puts the previous tree back.
int build_with_safety_copy(const std::vector<std::string>& args, int counter_off) {
  DisableMousePtr();
  mode_set(mb::mouse_pointer_suppressed);
  message_row = 2;
  std::unique_ptr<AreaBlock> area;
  say_middle(area, please_wait, 3, counter_off);
  // This must come before run_build: once the build writes, the previous tree can only come back
  // from what is set aside here.
  switch_trees();
  const int result = run_build(args);
  mode_clear(mb::mouse_pointer_suppressed);
  // Only -1 brings the previous tree back, while every nonzero result shows the failure message.
  if (result == -1) switch_trees_back();
  say_middle(area, "", 4, 2);
  if (result != 0) show_build_failure();
  return result;
}

// The LAN question, asked only when there are LAN drives: false on Escape.
bool ask_lan() {
  check_for_lan_disks_exist();
  // Set before the early return, so a system without LAN drives builds without -L.
  tree_build_include_lan = 1;
  if (!lan_disks_exist_flag) return true;
  int a = question(lan_question);
  if (a == 27) return false;
  // The question is about ignoring LAN drives, so yes (1) becomes 0 and build_arguments adds -L.
  tree_build_include_lan = a == 1 ? 0 : 1;
  return true;
}

}  // namespace

void set_tree_builder(TreeBuilder builder) { tree_builder = builder; }

// The target file goes last. With option -A, LAN drives left out and main_frame_tree_enabled not
// 1, a foreground build gets MKTREE, -A, -L and the current tree file.
std::vector<std::string> build_arguments(int background) {
  std::vector<std::string> args{"MKTREE"};
  if (!mktree_drive_option.empty()) args.push_back(mktree_drive_option);
  if (tree_build_include_lan == 0) args.push_back("-L");
  if (main_frame_tree_enabled == 1) args.push_back("/V");
  args.push_back(background ? tree_lst_file_oldname.get() : current_tree_file());
  return args;
}

int case_make_proc(int kind) {
  TRACE_FUNC();
  // build_current and build_full_nolan never change this 0, so they run with -L.
  tree_build_include_lan = 0;
  int background = 0;
  std::string option;
  auto ask_background = [&] {
    background = question(background_question);
    return background != 27;
  };
  switch (kind) {
    case build_roots: {
      if (!ask_background() || !ask_lan()) return LOOP_CONTINUE;
      int dup = question(duplicate_question);
      if (dup == 27) return LOOP_CONTINUE;
      // Both answers give a nonzero value because 0 stands for a full tree: 2 with duplicate
      // disks, 1 without.
      display_tree_roots_only = dup == 1 ? 2 : 1;
      int first = question(first_level_question);
      if (first == 27) return LOOP_CONTINUE;
      roots_first_level_flag = first == 1 ? 1 : 0;
      break;
    }
    case build_roots_noopts:
      display_tree_roots_only = 1;
      roots_first_level_flag = 1;
      tree_build_include_lan = 1;
      break;
    case build_current: {
      if (Say_time_confirm_cleanup("Please Note: Can only MAKE A CURRENT TREE in the FOREGROUND!", 2, 1) == 27)
        return LOOP_CONTINUE;
      option = "-C";
      // -C names no disk, so in the tree view the current directory first moves to the entry under
      // the cursor.
      if (display_mode == display_tree) {
        std::string path = tree_current_entry_path();
        if (!path.empty()) set_path(path, 0);
      }
      break;
    }
    case build_full_menu:
    case build_with_a:
    case build_with_b:
      if (!ask_background() || !ask_lan()) return LOOP_CONTINUE;
      if (kind == build_with_a) option = "-A";
      if (kind == build_with_b) option = "-B";
      break;
    case build_full_noopts: tree_build_include_lan = 1; break;
    case build_full_nolan:
      if (!ask_background()) return LOOP_CONTINUE;
      break;
    case build_full:
      if (!ask_background()) return LOOP_CONTINUE;
      tree_build_include_lan = 1;
      break;
    default: return LOOP_CONTINUE;
  }
  // Clears what an earlier roots build left behind, or this full build would be taken for a roots
  // build.
  if (kind != build_roots && kind != build_roots_noopts) {
    display_tree_roots_only = 0;
    roots_first_level_flag = 0;
  }
  // An empty option is stored too, so the -C of an earlier request does not carry over.
  mktree_drive_option = option;
  make_tree(background == 1);
  return went_to_background ? LOOP_CONTINUE : LOOP_CLOSE_REFRESH;
}

int make_tree(int background) {
  TRACE_FUNC();
  went_to_background = false;
  if (background) {
    // Started or refused, nothing is built here.
    tree_make_thread();
    went_to_background = true;
    return 0;
  }
  // The worker writes into the old tree file, which a foreground build needs for its safety copy,
  // so the two must not overlap.
  if (background_tree_make_flag) {
    Say_time_confirm_cleanup(rebuild_refused, 2, 2);
    return 0;
  }
  make_tree_foreground();
  return 0;
}

int make_tree_foreground() {
  TRACE_FUNC();
  const int16_t saved_row = message_row, saved_column = message_column;
  const int16_t saved_clock = clock_display, saved_clock_row = clock_row, saved_clock_column = clock_column;
  auto restore_state = [&] {
    message_row = saved_row;
    message_column = saved_column;
    clock_display = saved_clock;
    clock_row = saved_clock_row;
    clock_column = saved_clock_column;
  };
  // Checked again because this function can also be called without going through make_tree.
  if (background_tree_make_flag) {
    Say_time_confirm_cleanup(rebuild_refused, 2, 2);
    restore_state();
    return 0;
  }
  const bool floppy_current = current_disk_only() && current_dir_on_floppy();
  if (floppy_current) {
    std::string path;
    get_path(path);
    std::string root = path.substr(0, 2) + "\\";
    set_path(root, 0);
  }
  const std::vector<std::string> args = build_arguments(0);
  const bool roots_only = display_tree_roots_only != 0;

  std::unique_ptr<ScreenBlock> screen = save_screen();
  build_with_safety_copy(args, 0);
  if (floppy_current) {
    std::string root = "C:\\";
    set_path(root, 0);
  }
  if (!mode_on(mb::main_view_hidden)) mode_clear(mb::screen_framed);
  // The saved screen stays unused only after a roots build with the main view hidden or during
  // start-up.
  if (!(roots_only && (mode_on(mb::main_view_hidden) || mode_on(mb::starting_up)))) restore_screen(screen.get());
  restore_state();
  return 0;
}

// Works without the box, the saved screen or the tree switch, because its target is the old tree
// file and not the current one. A refusal gives 1, which keeps it apart from a failed write.
int make_tree_background() {
  TRACE_FUNC();
  if (current_disk_only()) {
    say_time_cleanup("Can't Build a CURRENT DISK ONLY TREE in background!", 2000);
    return 1;
  }
  if (display_tree_roots_only) VXSleep(1000);
  return run_build(build_arguments(1));
}

int mk_tree_proc(const std::vector<std::string>& values) {
  TRACE_FUNC();
  std::vector<std::string> args{"MKTREE"};
  // Values after the second are ignored, and the drive and LAN globals play no part in this
  // command.
  for (size_t k = 0; k < values.size() && k < 2; ++k) args.push_back(values[k]);
  return build_with_safety_copy(args, 1);
}

int update_tree(int background) {
  TRACE_FUNC();
  previous_window_type = mode.load();
  mode = tree_mode;
  const int16_t saved_clock = clock_display;
  clock_display = 1;
  const int16_t saved_column = message_column;
  message_column = static_cast<int16_t>(saved_column - 3);

  // The first flag set wins: with auto_a_tree and auto_c_tree both on, the option is -A.
  mktree_drive_option = auto_a_tree ? "-A" : auto_b_tree ? "-B" : auto_c_tree ? "-C" : "";
  make_tree(background);

  message_column = saved_column;
  clock_display = saved_clock;
  // After a foreground request the old cursor and scroll values may point past the end of the new
  // tree, so they return to the first line. A background request leaves the shown tree alone.
  if (!went_to_background) {
    cur_disk = 0;
    cur_dir = 0;
    v_off = 1;
    h_off = 0;
    left_disk = 0;
  }
  // The mode from before the call comes back, but previous_window_type ends as tree_mode whatever
  // it held earlier.
  mode = previous_window_type.load();
  previous_window_type = tree_mode;
  return 0;
}
