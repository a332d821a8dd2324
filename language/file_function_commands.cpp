/*
 * Carries out the commands that work on files, on the tree's directories and disks, and on the
 * marks and binary flags of a list, and also runs command lines, programs and session switches.
 * tcase_functions_mark is the main junction: it sends directory and disk numbers to their own
 * helpers, runs a function on a whole tree directory or on the marked files, and with nothing
 * marked translates the number and hands it to tcase_functions for the current item. The commands
 * share the tree cursor (cur_disk and cur_dir), the current path, the file list and the mode bits.
 * A refused command usually ends in a beep and leaves the window loop running.
 */
#include "language/file_function_commands.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "core/screen_modes.h"
#include "core/window.h"
#include "filelist/file_functions.h"
#include "filelist/item_paths.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "filelist/marks.h"
#include "filelist/rename_delete.h"
#include "filelist/sort_find.h"
#include "filelist/tree_function_all.h"
#include "include/loop_results.h"
#include "language/general_commands.h"
#include "organiser/formatter.h"
#include "organiser/task_list.h"
#include "platform/beep.h"
#include "platform/name_case.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/build_requests.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_commands.h"
#include "tree/tree_cursor.h"
#include "tree/tree_model.h"
#include "tree/tree_render.h"
#include "tree/tree_screen.h"

namespace {

// Returns LOOP_CONTINUE, so that a handler can refuse and leave in one statement.
int beep() {
  platform::refusal_beep();
  return LOOP_CONTINUE;
}

// Single-file numbers that host mode doesn't pass on to tree_function_all; tcase_functions still
// gives 29 to 32 to get_pc_file_proc.
bool host_refused_single(int c) { return (c >= 29 && c <= 32) || c == 7 || c == 21 || c == 22 || c == 18 || c == 5; }
// The marked forms of the numbers above: 33 to 36 stand for 29 to 32, 50 for 18, 53 for 7, 61 for
// 21, 62 for 22 and 64 for 5. Change both lists together.
bool host_refused_marked(int c) { return (c >= 33 && c <= 36) || c == 50 || c == 53 || c == 61 || c == 62 || c == 64; }

// Passes the directory under the tree cursor to set_path and returns its result; callers take 0 as
// success.
int enter_tree_cursor() {
  std::string path = tree_entry_path(cur_disk.load(), cur_dir.load());
  return set_path(path, 1);
}

int tree_disk_command(int c, int window_type);

// The directory a command line runs in: the one the user is in.
std::string command_line_directory;
// The platform hook calls a function without arguments, so the directory reaches it through
// command_line_directory.
std::string command_line_working_directory() { return command_line_directory; }

// The tree directory commands 45..49 and 248.
int tree_directory_command(int c, StatementRef statement, int window_type) {
  // These commands need a tree window and are refused in host mode; the beep comes before anything
  // is asked or changed.
  if (!is_tree_type(window_type) || mode_on(mb::host_mode)) return beep();
  if (c == 45 && cur_dir.load() == 0) return tree_disk_command(251, window_type);  // a root: its disk
  int r = 0;
  if (c == 45 || c == 248) {
    // Just 248 can still meet a root here, as 45 on a root has already gone to the disk command.
    if (cur_dir.load() == 0) return beep();
    if (c == 45 && ask_tree_speed_function_flag.load() &&
        ask_popup(message_row.load(), "NORMAL-{Dynamic Tree Build} (N) or SPEED MODE(Y)", 1, 0) == 27)
      return LOOP_CONTINUE;
    mode_clear(mb::tree_bulk_insert);
    r = tree_cmd_delete(c, 1, 1, 1);
    if (r == 0) {
      mode_set(mb::tree_modified);
      if (c == 248) tree_move(1, 1, 1, 1, 0);
      update_current_disk_info(1);
    }
  } else if (c == 46) {
    const std::vector<int> args = statement_arguments(statement);
    // Without an argument the value is 1.
    const int n = args.empty() ? 1 : eval(args[0]);
    if (ask_tree_speed_function_flag.load()) {
      const int a = ask_popup(message_row.load(), "NORMAL-{Dynamic Tree Build} (N) or SPEED MODE(Y)", 1, 0);
      // Escape (27) leaves before the bulk insert bit is touched, so there is nothing to reset.
      if (a == 27) return LOOP_CONTINUE;
      mode_put(mb::tree_bulk_insert, a == 1);
    } else {
      mode_clear(mb::tree_bulk_insert);
    }
    // Read before the insert, while the cursor still stands on the parent; the new directory's
    // path is joined from it afterwards.
    const std::string parent = tree_entry_path(cur_disk.load(), cur_dir.load());
    std::string name;
    r = tree_cmd_insert(1, n, name, 1, 1, 0);
    if (r == 0 || r == 5) {
      mode_set(mb::tree_modified);
      if (window_type == tree_edit_mode) mode_set(mb::view_redraw_request);
      // The cursor goes to the new directory, which becomes the current one.
      std::string path, none;
      join_dir_path(path, parent, name);
      const bool there = tree_entry_path(cur_disk.load(), cur_dir.load()) == path;
      // The search runs just when the cursor isn't on the new directory yet. If it returns
      // anything but 1, the current path stays as it was.
      if (there || tcase_find_proc(1, 46, 0, path, none, 0, 1, window_type) == 1) enter_tree_cursor();
    }
    // The bit is meant for this one insert; left on, it would carry over into later tree work.
    mode_clear(mb::tree_bulk_insert);
  } else if (c == 47) {
    if (tree_cmd_rename() == 0) mode_set(mb::tree_modified);
  } else if (c == 48) {
    if (tree_cmd_delete_dirs(1) == 0) mode_set(mb::tree_modified);
  } else if (c == 49) {
    if (tree_cmd_insert_dirs() == 0) mode_set(mb::tree_modified);
  }
  update_disk_info(1);
  display_disk_stat_box_dirs();
  return LOOP_CONTINUE;
}

// The drive letter of disk d's root.
char disk_letter(int d) {
  // An empty root path gives 'C', so that callers have a letter to offer.
  const std::string root = tree_entry_path(d, 0);
  return root.empty() ? 'C' : root[0];
}

// The tree disk commands 249..251: a disk column inserted after or before
// the cursor disk, or the cursor disk's column removed.
int tree_disk_command(int c, int window_type) {
  if (!is_tree_type(window_type)) return beep();
  char letter = 0;
  if (c == insert_after_disk || c == insert_before_disk) {
    const int d = cur_disk.load();
    // The suggested letter. Before a disk it is the left neighbour's, otherwise the cursor disk's
    // own: with the cursor on disk 2, "before" offers the letter of disk 1 and "after" that of
    // disk 2. Disk 0 has no left neighbour and offers its own.
    std::string buffer(1, disk_letter(c == insert_before_disk && d > 0 ? d - 1 : d));
    // Used when there is no history queue for the key 'u'; static, so that its entries last from
    // one call to the next.
    static Queue own_history;
    Queue* history = history_queue('u');
    const std::string prompt = c == insert_after_disk ? "Enter DISK Letter to insert after Current DISK: "
                                                      : "Enter DISK Letter to insert before Current DISK: ";
    for (;;) {
      if (get_destination_req(prompt, buffer, history ? *history : own_history, 0, 0, 2, 0) != 1)
        return LOOP_CONTINUE;
      // Takes exactly one upper-case letter; "D:" or an empty text brings the message and the
      // prompt again.
      if (buffer.size() == 1 && buffer[0] >= 'A' && buffer[0] <= 'Z') break;
      Say_time_confirm_cleanup("Illegal Drive Letter.  Please enter a letter 'A' thru 'Z'!", 2, 1);
    }
    letter = buffer[0];
  } else {
    int disks;
    {
      // The lock covers just the reading of the count and is released before the message is shown.
      TreeLock lock = lock_tree();
      disks = tree_model().tree_disk_count;
    }
    // The tree keeps at least one disk; the cursor correction after a removal relies on this.
    if (disks <= 1) {
      say_time_cleanup("Can't delete DISK, only ONE DISK IS LEFT IN TREE!", 2000);
      return beep();
    }
  }
  if (window_type == tree_edit_mode) mode_set(mb::view_redraw_request);
  // An accepted letter lies in 'A' to 'Z' and is therefore not 0, so 0 means removal.
  const bool insert = letter != 0;
  std::unique_ptr<AreaBlock> box;
  say_middle(box,
             insert ? "Tree Rebuild after DISK INSERT.  Please wait..                    "
                    : "Tree Rebuild after DISK DELETE.  Please wait..                    ",
             3, 0);
  int disks;
  {
    TreeLock lock = lock_tree();
    // Compared with the count afterwards, so that the cursor moves just when a column was really
    // added.
    const int before = tree_model().tree_disk_count;
    if (insert)
      insert_disk_tree(c, letter);
    else
      delete_disk_tree();
    disks = tree_model().tree_disk_count;
    // A column inserted after the cursor disk lies one to the right, so the cursor follows it. For
    // an insert before, the index stays the same.
    if (insert && disks > before && c == insert_after_disk) cur_disk = cur_disk.load() + 1;
    // Removing the last column would leave the cursor past the end: with three disks and the
    // cursor on 2, two remain and the cursor goes to 1.
    if (!insert && cur_disk.load() >= disks) cur_disk = disks - 1;
  }
  rebuild_tree("", rebuild_all_disks, 0);
  mode_set(mb::tree_modified);
  say_middle(box, "", 4, 0);
  // The old directory index belonged to the tree before the rebuild, so the cursor starts again at
  // the root.
  cur_dir = 0;
  set_avail_disks(1);
  if (insert) {
    enter_tree_cursor();
    // A new first column of a drive shown beside it takes that column's figures.
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    const int d = cur_disk.load();
    if (d == 0 && m.tree_disk_count > 1 && m.disk(0).total == 0 && disk_letter(1) == letter) {
      m.disk(0).used = m.disk(1).used;
      m.disk(0).free = m.disk(1).free;
      m.disk(0).total = m.disk(1).total;
    }
  }
  adjust_left_right(0, 0, 0);
  tree_display(1, 1, 1, mode.load());
  update_disk_info(1);
  display_disk_stat_box_dirs();
  return LOOP_CONTINUE;
}

}  // namespace

// Returns 0 if the line begins with one of the four configured program names, 1 if not; case is
// ignored. The blank added to both sides makes the name end at a word end: with the name "ed", the
// lines "ED notes" and "ed" give 0, but "edit" gives 1.
int test_wait_flag(const std::string& line) {
  const std::string head = platform::upper(line);
  for (const TextSetting* s : {&editor_file_name, &tiny_editor_file_name, &pager_file_name, &auto_e_editor_name}) {
    const std::string name = platform::upper(s->get());
    // An unset name would turn into a single blank and match an empty line, so it is skipped.
    if (name.empty()) continue;
    const std::string want = name + " ";
    if ((head + " ").compare(0, want.size(), want) == 0) return 0;
  }
  return 1;
}

int tcase_functions(int c, StatementRef, int, int window_type) {
  TRACE_FUNC();
  // On the tree the directory under the cursor becomes the current path first; if that fails, the
  // command ends here.
  if (window_type == 3 && enter_tree_cursor() != 0) return LOOP_CONTINUE;
  if (window_type == 5) return beep();
  if (window_type == 3 || is_other_popup_type(window_type) || (mode_on(mb::host_mode) && host_refused_single(c))) {
    // On the tree, in a popup or in host mode, 29 to 32 go to get_pc_file_proc and the other
    // refused numbers beep.
    if (c >= 29 && c <= 32) {
      get_pc_file_proc(c, 1, "");
      return LOOP_CONTINUE;
    }
    return beep();
  }
  tree_function_all(c, window_type, 4, 1);
  return LOOP_CONTINUE;
}

// The order of the tests matters: directory and disk numbers leave first, since they have their
// own window rules, and the host and popup refusals apply to the rest.
int tcase_functions_mark(int c, StatementRef statement, int item, int window_type) {
  TRACE_FUNC();
  if ((c >= 45 && c <= 49) || c == 248) return tree_directory_command(c, statement, window_type);
  if (c >= insert_after_disk && c <= 251) return tree_disk_command(c, window_type);
  if ((mode_on(mb::host_mode) && host_refused_marked(c)) || window_type == 5 || is_other_popup_type(window_type))
    return beep();
  if (c == 42 || c == 44) format_line_counter = 1;
  if (window_type == 3) {
    const std::string spec = mode_on(mb::host_mode) ? host_filespec : pc_filespec;
    const std::string all = mode_on(mb::host_mode) ? "* * *" : "*.*";
    // On the tree the function covers a whole directory, so a filespec that doesn't match
    // everything is confirmed first. Any answer but 1 stops the command.
    if (spec != all &&
        ask(message_row.load(), message_format("The FILESPEC is not %s!  Is FILESPEC: %s correct", {all, spec}), 1) != 1)
      return LOOP_CONTINUE;
    const int r = tree_function_all(c, 3, 5, 0);
    if (r == 27) return LOOP_CONTINUE;
    // 0, LOOP_REFRESH and LOOP_RELAYOUT count as success, and 27 (cancelled) has already left.
    // Both loop codes are handed on as LOOP_REFRESH.
    if (r != 0 && r != LOOP_REFRESH && r != LOOP_RELAYOUT) {
      say_time_cleanup("ERROR:  Directory does not exist!  Please BUILD A NEW TREE!", 2000);
      return LOOP_CONTINUE;
    }
    return (r == LOOP_REFRESH || r == LOOP_RELAYOUT) ? LOOP_REFRESH : LOOP_CONTINUE;
  }
  int marked = 0;
  for (int i = 0; i < static_cast<int>(file_list.size()); ++i) marked += file_marked_proc(i, window_type);
  if (marked > 0) {
    tree_function_all(c, window_type, 1, 0);
    return LOOP_CONTINUE;
  }
  // Nothing marked: the single function on the current item.
  const int single = c >= 33 && c <= 36 ? c - 4 : c == 37 ? 6 : c == 38 ? 15 : c == 39 ? 16 : c == 40 ? 17
                     : c == 41 ? 14 : c == 42 ? 3 : c == 43 ? 4 : c == 44 ? 1 : c == 50 ? 18 : c == 51 ? 23
                     : c == 52 ? 24 : c == 53 ? 7 : c >= 54 && c <= 55 ? c - 46 : c == 56 ? 10 : c == 57 ? 12
                     : c == 58 ? 11 : c == 59 ? 13 : c == 60 ? 20 : c == 61 ? 21 : c == 62 ? 22 : c == 63 ? 19 : 5;
  // The number has been turned into its single-file form: 34 becomes 30, 55 becomes 9, and 64, the
  // one number left over, becomes 5.
  return tcase_functions(single, statement, item, window_type);
}

int case_prog_call(int, StatementRef statement, int item, int) {
  TRACE_FUNC();
  std::vector<std::string> argv;
  for (int a : statement_arguments(statement)) {
    // Arguments after the 99th are neither evaluated nor passed.
    if (argv.size() >= 99) break;
    argv.push_back(eval_string(a, item));
  }
  // The first argument names the program; without it nothing is run.
  if (argv.empty() || argv[0].empty()) return LOOP_CONTINUE;
  platform::run_program(argv);
  return LOOP_CONTINUE;
}

int case_mk_tree(int, StatementRef statement, int item, int) {
  TRACE_FUNC();
  if (mode_on(mb::host_mode)) return beep();
  std::vector<std::string> values;
  for (int a : statement_arguments(statement)) values.push_back(eval_string(a, item));
  mk_tree_proc(values);
  return LOOP_CONTINUE;
}

// Two groups share this handler: 125 to 131 change marks in the list windows, 222 to 225 change
// binary flags in the two full-screen lists.
int case_toggle(int c, StatementRef, int item, int window_type) {
  TRACE_FUNC();
  WindowRecord* w = current_window;
  if (c >= 125 && c <= 131) {
    const bool list_kind = window_type == 0 || window_type == 1 || window_type == 2 || window_type == 4 ||
                           window_type == 6;
    if (!w || w->item_count <= 0 || !w->has(win_list_items) || !list_kind) return beep();
    // 126, 128 and 131 invert the marks; 125, 127, 129 and 130 go to the toggle.
    if (c == 126 || c == 128 || c == 131) return invert_mark_all_proc(c, window_type);
    return toggle_mark_all_proc(c, window_type);
  }
  if ((window_type != 0 && window_type != 1) || file_list.empty() || !w) return beep();
  if (c == 222) {
    // The item indexes file_list directly below, so it is checked first.
    if (item < 0 || item >= static_cast<int>(file_list.size())) return beep();
    FileListEntry& e = file_list[static_cast<size_t>(item)];
    e.binary = static_cast<int16_t>(!e.binary);
    show_row(0, w->first_data_row + w->cursor_row, item, window_type, 1);
    // One row was redrawn on the spot, so the header and trailer needn't be drawn again.
    w->clear(win_redraw_header);
    w->clear(win_redraw_trailer);
    return LOOP_CONTINUE;
  }
  show_current_option(w, 0);
  // Summed afresh from the marked entries; a size text that doesn't start with a number adds 0.
  w->marked_bytes = 0;
  for (FileListEntry& e : file_list) {
    if (e.mark != 1) continue;
    if (c == 223) e.binary = static_cast<int16_t>(!e.binary);
    if (c == 224) e.binary = 1;
    if (c == 225) e.binary = 0;
    w->marked_bytes += std::atof(e.size_text.c_str());
  }
  w->saved_item = item;
  w->set(win_rows_changed);
  w->set(win_redraw_rows);
  show_files();
  return LOOP_CONTINUE;
}

int case_edit_name(int, StatementRef, int item, int window_type) {
  TRACE_FUNC();
  WindowRecord* w = current_window;
  if (window_type == 3 || !w || w->item_count <= 0) return beep();
  // A result other than 0 means that the name is not edited; the code stays in rc.
  rc = static_cast<int16_t>(check_deleted_renamed_proc(26, item));
  if (rc.load() != 0) {
    w->set(win_redraw_header);
    w->set(win_redraw_trailer);
    return LOOP_CONTINUE;
  }
  // In a window the rows start at first_data_row, on a full screen at row 3: there cursor row 4 is
  // screen row 7.
  const int row = (is_window_type(window_type) ? w->first_data_row : 3) + w->cursor_row;
  if (window_type == 1)
    edit_pc_name(row, item);
  else
    edit_mf_name(row, item);
  show_row(0, row, item, window_type, 1);
  return LOOP_CONTINUE;
}

// Prompts for command lines and runs them, again and again while command_line_rtn is 1. The loop
// is left through its end or a break, so the clean-up after it is reached in all cases.
int case_os2_call(int, StatementRef, int, int window_type) {
  TRACE_FUNC();
  const int16_t saved_upcase = upcase.load();
  // Keeps the typed line in the case the user gave it; the old value is put back at the end.
  upcase = 0;
  // Centres the box: 25 rows give 12 - 9 = 3, so it covers rows 3 to 7.
  const int top = num_rows.load() / 2 - 9;
  std::unique_ptr<AreaBlock> area;
  MessageSetup(area, top, 0, top + 4, 79, 0, 1, 0);
  static Queue own_history;
  Queue* history = history_queue('C');
  int answer = 0;
  bool item_dir_entered = false;
  do {
    std::string line;
    answer = get_destination_req("COMMAND LINE: ", line, history ? *history : own_history, 0, 0, 0, 0);
    if (answer == 27) break;
    // A continue here goes to the loop condition, so an empty line asks again just when
    // command_line_rtn is 1.
    if (line.empty() || answer != 1) continue;
    if (window_type == 3) current_path.set(tree_entry_path(cur_disk.load(), cur_dir.load()));
    // A SHOW ALL list or a todo popup runs the line in the current item's
    // own directory; a floppy drive is entered again, its diskette may
    // have changed.
    std::string dir = current_path.get();
    if (mode_on(mb::show_all_mode) || is_todo_popup_type(mode.load())) {
      dir.clear();
      setup_path(file_no.load(), dir);
      // If the item's directory is empty or can't be entered, the line is not run, as it would
      // work in the wrong place.
      if (dir.empty() || set_path(dir, 1) != 0) continue;
      item_dir_entered = true;
    }
    if (IsFloppy(current_path.get()) == 0) {
      std::string path = current_path.get();
      if (set_path(path, 1) != 0) continue;
    }
    // The typed line is shown, then run by the shell as typed, in that
    // directory.
    say(line);
    command_line_directory = platform::host_path(dir);
    // The hook is set for this one run and then put back, so that other programs don't start in
    // this directory.
    const auto saved_directory = platform::child_working_directory;
    platform::child_working_directory = command_line_working_directory;
    execute(line, test_wait_flag(line), 1, 0);
    platform::child_working_directory = saved_directory;
  } while (command_line_rtn.load() == 1 && answer != 27);
  if (item_dir_entered) {
    std::string path = current_path.get();
    set_path(path, 0);
  }
  if (area) VXRestoreScreenArea(area.get());
  upcase = saved_upcase;
  update_disk_info(1);
  return LOOP_CONTINUE;
}

int case_switch_session(int c, StatementRef statement, int item, int) {
  TRACE_FUNC();
  // 142 and 143 have fixed session names; 144 takes its name from the first argument, and without
  // one the name stays empty.
  std::string name = c == 142 ? "DOS" : c == 143 ? "3270" : "";
  if (c == 144) {
    const std::vector<int> args = statement_arguments(statement);
    if (!args.empty()) name = eval_string(args[0], item);
  }
  bool found = switch_session(name) == 0;
  if (!found && name == "DOS") {
    // If there is no session called DOS, these names are tried in turn up to the first one found.
    for (const char* other : {".COM", ".BAT", "XTREE"}) {
      name = other;
      if ((found = switch_session(name) == 0)) break;
    }
  }
  if (found)
    reset_mode(num_rows.load());
  else
    say_flash_popup(message_format("%s SESSION was not found!", {name}), 2000);
  return LOOP_CONTINUE;
}
