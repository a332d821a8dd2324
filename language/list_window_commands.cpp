// The list-window commands: the refresh (and on the tree the exchange of
// the tree file with the old one), the tree rebuilds, a new filespec, a
// new directory, the toggles of one item, the list window over the tree
// and the lists over many directories.
#include "language/list_window_commands.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/item_paths.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "filelist/marks.h"
#include "filelist/show_all.h"
#include "filelist/sort_find.h"
#include "filelist/view_box.h"
#include "include/command_numbers.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "organiser/popups.h"
#include "platform/beep.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/result_codes.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/popup_items.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/build_requests.h"
#include "tree/destination.h"
#include "tree/dir_scans.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_cursor.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"
#include "tree/tree_workers.h"

namespace {

// A command number that makes tree_l_function pass 0 instead of 1 as the second argument of
// get_files_list.
constexpr int list_after_disk_check = 9999;
// Marks in the first word of open_popup_set that a directory list is open. tcase_tree_list sets it
// on opening and clears it on the way out, and refuses a second list in between.
constexpr uint16_t directory_list_bit = 0x0001;

bool directory_list_shown() { return (open_popup_set[0].load() & directory_list_bit) != 0; }
void set_directory_list_shown(bool on) {
  // Setting and clearing are single atomic operations on one bit, so changes made to the other
  // bits of the word at the same time are not lost.
  if (on) open_popup_set[0].fetch_or(directory_list_bit);
  else open_popup_set[0].fetch_and(static_cast<uint16_t>(~directory_list_bit));
}

// 208 is the tag list, 209 the dynamic and 210 the permanent backup list. They do not take part in
// the directory list bit.
bool tag_or_backup_list(int command) { return command >= 208 && command <= 210; }

// Keeps the backslash so that a name can follow directly: "C:\A\B.DAT" gives "C:\A\". A bare name
// gives an empty text.
std::string dir_of(const std::string& path) {
  const size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The tree file and the old tree file change places. Nothing is ever
// deleted that is the only copy: on one file system three renames (each
// refusing to replace), across file systems each file is first written
// whole beside its target and then renamed into place; a failing step
// undoes the earlier ones. 0, or the errno of the failing step.
int exchange_tree_files(const std::string& tree_name, const std::string& old_name) {
  const std::string tree = platform::host_path(tree_name);
  const std::string old = platform::host_path(old_name);
  if (tree.empty() || old.empty()) return ENOENT;
  const std::string temp = platform::host_path(dir_of(tree_name) + "FOLDRIX.TMP");
  if (temp.empty()) return ENOENT;
  // If a FOLDRIX.TMP is already there, this first rename fails while both tree files are still in
  // place.
  int rc = platform::rename_file(tree, temp, false);
  if (rc == 0) {
    rc = platform::rename_file(old, tree, false);
    if (rc == 0) {
      rc = platform::rename_file(temp, old, false);
      if (rc == 0) return 0;
      // The undo runs backwards: the old file returns to its own name first, which frees the tree
      // file's name for the rename from temp below.
      platform::rename_file(tree, old, false);
    }
    platform::rename_file(temp, tree, false);
    // EXDEV may come from the second or the third rename. Both have been undone by now, so the
    // copying below starts with the two files under their own names.
    if (rc != EXDEV) return rc;
  } else if (rc != EXDEV) {
    return rc;
  }
  // Across file systems: both new contents are complete on disk before
  // either file is replaced.
  std::string tree_data, old_data;
  if ((rc = platform::read_whole_file(tree, tree_data)) != 0) return rc;
  if ((rc = platform::read_whole_file(old, old_data)) != 0) return rc;
  const std::string beside_old = platform::host_path(dir_of(old_name) + "FOLDRIX.TMP");
  if (beside_old.empty()) return ENOENT;
  bool created = false;
  // The contents go crosswise: the copy beside the tree file gets the old data, the copy beside
  // the old file gets the tree's data.
  if ((rc = platform::write_new_private_file(temp, old_data, created)) != 0) return rc;
  if ((rc = platform::write_new_private_file(beside_old, tree_data, created)) != 0) {
    platform::remove_file(temp);
    return rc;
  }
  // From here until the next rename succeeds, the tree's former contents exist on disk only in
  // beside_old, so that copy must not be removed early.
  if ((rc = platform::rename_file(temp, tree, true)) != 0) {
    platform::remove_file(temp);
    platform::remove_file(beside_old);
    return rc;
  }
  if ((rc = platform::rename_file(beside_old, old, true)) != 0) {
    // The tree file gets its contents back; until it has them the copy
    // beside the old file stays.
    if (platform::write_file_atomically(tree, tree_data, 0600) == 0) platform::remove_file(beside_old);
    return rc;
  }
  return 0;
}

// Apart from 27, each way out answers LOOP_REFRESH, whether or not the files changed places.
int tree_file_exchange() {
  const int answer = ask(message_row.load(), "SWAP TREE STRUCTURE with PREVIOUSLY GENERATED or SAVED TREE", 1);
  if (answer == 27) return LOOP_CONTINUE;
  if (answer != 1) return LOOP_REFRESH;
  // The flag is read after the answer, so a rebuild that started while the question was on the
  // screen is noticed too.
  if (background_tree_make_flag) {
    say("**  Unable to Refresh the TREE STRUCTURE!  Background Tree Rebuild in Progress!");
    VXSleep(1500);
    return LOOP_REFRESH;
  }
  const std::string old_name = tree_lst_file_oldname.get();
  const std::string old_host = platform::host_path(old_name);
  if (old_host.empty() || !platform::file_exists(old_host)) return LOOP_REFRESH;
  if (exchange_tree_files(tree_lst_file_name.get(), old_name) != 0) {
    const std::string text = message_format("Error trying to switch to OLD VXTREE: %s", {old_name}) +
                             message_format("\n\nMost likely BAD PATH [%s] or INSUFFICIENT DISK SPACE!",
                                            {temp_disk.get()});
    message_popup(0, 0, 0, 0, text, 0, 0, 1, MSG_BUTTON_BAR, 0, 1, nullptr, 1);
  }
  return LOOP_REFRESH;
}

// The tree area under a list window, and the view box flag when it opened.
struct TreeAreaSave {
  std::unique_ptr<AreaBlock> area;
  int16_t contents_flag = 0;
};

// There is one save for the whole program. A non-null area also tells tcase_tree_list that the
// tree still has to be put back.
TreeAreaSave& tree_area() {
  static TreeAreaSave save;
  return save;
}

void take_tree_area(int first_row) {
  TreeAreaSave& s = tree_area();
  // Assigning drops an area saved earlier. tcase_tree_list saves from row 5, and tree_l_function
  // may replace that with a save from row 4.
  s.area = VXSaveScreenArea(first_row, 0, num_rows.load() - tree_panel_rows.load(), 79);
  s.contents_flag = show_file_contents_flag.load();
}

bool tree_on_screen() { return display_mode.load() == display_tree; }

// The tree comes back under the window: its area, the roots line and the
// statistics panel.
void put_back_tree(bool ended_by_dir_change) {
  // The area is restored but not released; the caller resets it, otherwise it would be drawn a
  // second time later.
  TreeAreaSave& s = tree_area();
  if (s.area) VXRestoreScreenArea(s.area.get());
  vxtree_line(0, 0, screen_columns, 0, 0);
  if (tree_box.load() && !ended_by_dir_change && s.contents_flag) display_disk_stat_box(1);
}

void redraw_tree_cursor() {
  // After a find that moved the cursor the tree is displayed anew and the flag is used up.
  // Otherwise redrawing the cursor is enough, and in host mode, missing-directory mode and lists
  // over many directories nothing is drawn.
  if (mode_on(mb::tree_find_moved)) {
    tree_display(1, 0, 0, tree_mode);
    update_disk_info(1);
    mode_clear(mb::tree_find_moved);
  } else if (!mode_on(mb::host_mode) && !mode_on(mb::missing_dir_mode) && !multi_directory_list()) {
    tree_current(1, cur_disk.load(), cur_dir.load(), h_off.load(), v_off.load());
  }
}

bool default_filespec(const std::string& spec) { return spec == (mode_on(mb::host_mode) ? "* * *" : "*.*"); }

const std::string& list_kind_filespec() {
  if (mode_on(mb::tag_list_mode)) return tag_filespec;
  if (mode_on(mb::dynamic_backup_list_mode) || mode_on(mb::permanent_backup_list_mode)) return backup_filespec;
  return show_all_filespec;
}

// After a load: the window's counts, or the marks of the new entries.
void after_load(int loaded) {
  // A negative answer means there is no list, so the window's counts are zeroed instead of keeping
  // those of an earlier list.
  if (loaded < 0) {
    if (WindowRecord* w = current_window) {
      w->item_count = 0;
      w->marked_count = 0;
      w->marked_bytes = 0;
      w->total_bytes = 0;
    }
    return;
  }
  // The tag list itself skips the tag check, while the backup check runs for each kind of list.
  if (!mode_on(mb::tag_list_mode)) check_tag_all(cmd_tree_list);
  check_backup_all(cmd_tree_list);
}

void add_directory_history() {
  if (Queue* q = history_queue('D')) add_q_unique(*q, n_queue.load(), current_path.get());
}

std::string cursor_dir_name() {
  const std::string path = tree_current_entry_path();
  const size_t cut = path.find_last_of('\\');
  // "C:\WORK\TEXT" gives "TEXT". The root entry, and a path with nothing after its last backslash,
  // are shown whole.
  if (cur_dir.load() == 0 || cut == std::string::npos || cut + 1 >= path.size()) return path;
  return path.substr(cut + 1);
}

// Each round loads the list, runs its window and translates the window's result. It repeats while
// is_tree_loop_continue accepts the result and the window still has items. Failed loads and
// vanished directories answer LOOP_TREE_LIST_DONE, which tcase_tree_list turns into a plain close.
int tree_l_function(int command, int top) {
  TRACE_FUNC();
  int result = 0;
  mode_set(mb::tree_list_window_active);
  do {
    // Taken from the tree cursor in each round, because the window of the round before may have
    // moved it. In missing-directory mode the path belongs to a directory other than the cursor's
    // and is left alone.
    if (!mode_on(mb::missing_dir_mode) && tree_on_screen()) current_path.set(tree_current_entry_path());
    const int kind = mode_on(mb::host_mode) ? window_mf_mode : window_pc_mode;
    redraw_tree_cursor();
    if (command < 207 || command > 210) add_directory_history();
    int loaded;
    for (;;) {
      loaded = get_files_list(1, command == list_after_disk_check ? 0 : 1, 1, 1, kind, 0);
      // An answer of -2 is worth another try when a list over many directories was narrowed by a
      // filespec: the user is asked for a new one and the load repeats. With the default filespec,
      // or without a new one, the loop ends.
      if (loaded != -2 || !multi_directory_list() || default_filespec(list_kind_filespec())) break;
      if (new_filespec_tree_test() != 1) break;
    }
    after_load(loaded);
    if (loaded != 0) {
      result = LOOP_TREE_LIST_DONE;
      break;
    }
    set_display_variables(kind);
    int left;
    const std::string name = cursor_dir_name();
    if (mode_on(mb::host_mode) || multi_directory_list()) {
      // A last popup at column 25 gives 15; one at column 6 gives -4, which becomes 1.
      left = last_popup_left.load() - 10;
      if (left < 0) left = 1;
    } else {
      const int length = static_cast<int>(name.size());
      adjust_left_right(length + 46, 1, 0);
      // Saved after adjust_left_right, so that the area holds the tree as that call left it.
      take_tree_area(4);
      left = tree_name_end_column() + 1;
      // The window needs 46 columns. A name ending in column 30 puts it at 31; one ending in
      // column 40 would give 41 + 46 = 87, so the window moves back to column 35.
      if (left + 46 > 80) {
        left = 81 - 46;
        tree_current(1, cur_disk.load(), cur_dir.load(), h_off.load(), v_off.load());
      }
    }
    result = get_tree_files_req(top, left, cur_dir.load() == 0 ? tree_current_entry_path() : name, kind);
    // When a tag or backup list changed while it was shown, LOOP_CLOSE_REDRAW makes
    // tcase_tree_list close the window and leave the same command pending, so that the list is
    // built again.
    if (mode_on(mb::tag_list_changed) || mode_on(mb::backup_list_changed)) {
      mode_clear(mb::tag_list_changed);
      mode_clear(mb::backup_list_changed);
      if (command >= 207 && command <= 210) result = LOOP_CLOSE_REDRAW;
    }
    if (!mode_on(mb::show_all_mode) && !multi_directory_list() && !mode_on(mb::missing_dir_mode) &&
        cur_dir.load() != 0 && refresh_dirsizes_flag.load()) {
      tree_stats_thread();
    }
    if (result == LOOP_DIR_GONE) {
      redraw_tree_cursor();
      if (IsFloppy(current_path.get()) != 0) {
        say_time_cleanup("ERROR:  Directory does not exist!  Please BUILD A NEW TREE!", 2000);
      }
      // The remembered tree entry is preferred; current_path serves when there is none. Either way
      // the loop ends here, as there is no directory left to list.
      std::string back = tree_entry_path_text.empty() ? current_path.get() : tree_entry_path_text;
      current_path.set(back);
      set_path(back, 0);
      result = LOOP_TREE_LIST_DONE;
    } else if (result == 27) {
      result = LOOP_CLOSE;
    }
  } while (is_tree_loop_continue(result) && current_window && current_window->item_count > 0);
  // This has to come before the flags are cleared below: leaving missing-directory mode returns
  // the current path to the tree cursor's directory.
  if (mode_on(mb::missing_dir_mode)) {
    std::string path = tree_current_entry_path();
    current_path.set(path);
    set_path(path, 0);
  }
  // The breaks above also end here, so no list mode outlives its window. show_all_mode is cleared
  // too; tcase_show_all restores its earlier value itself.
  for (mb::Flag f : {mb::show_all_mode, mb::tag_list_mode, mb::dynamic_backup_list_mode,
                     mb::permanent_backup_list_mode, mb::show_all_list_mode, mb::missing_dir_mode,
                     mb::tree_list_window_active}) {
    mode_clear(f);
  }
  return result;
}

void refuse_popup(const std::string& what) {
  platform::refusal_beep();
  say_time_cleanup(what + " POPUP is already DISPLAYED!", 750);
}

}  // namespace

int tcase_refresh(int, StatementRef, int, int window_type) {
  TRACE_FUNC();
  if (window_type == tree_mode) return tree_file_exchange();
  return do_refresh(window_type);
}

int tcase_new_tree(int command, StatementRef, int, int) {
  TRACE_FUNC();
  int kind;
  switch (command) {
    case 212: kind = build_roots; break;
    case 213: kind = build_roots_noopts; break;
    case 214: kind = build_current; break;
    case 215: kind = build_full; break;
    case 216: kind = build_full_noopts; break;
    case 217: kind = build_with_a; break;
    case 218: kind = build_with_b; break;
    case 219: kind = build_full_nolan; break;
    // A command outside 212 to 219 answers 0 and starts no build.
    default: return 0;
  }
  return case_make_proc(kind);
}

int tcase_new_filespec(int, StatementRef, int, int window_type) {
  TRACE_FUNC();
  if (window_type == tree_edit_mode || window_type == special_edit_mode) {
    platform::refusal_beep();
    Say_time_confirm_cleanup("Can't refresh List in this MODE!", 1, 1);
    return LOOP_CONTINUE;
  }
  if (new_filespec_tree_test() != 1) return LOOP_CONTINUE;
  if (mode_on(mb::host_mode)) {
    ask_new_mf_list = 0;
    mf_refresh_flag = 1;
  }
  // On the tree there is no list to refresh. If the last list window came up empty, the list
  // command is made pending instead, so that the list opens again with the new filespec; the flag
  // is cleared first so that this happens once.
  if (is_tree_type(window_type)) {
    if (auto_directory_list.load() && empty_list_window_seen.load()) {
      empty_list_window_seen = 0;
      mode_bits->pending_command = static_cast<int16_t>(mode_on(mb::host_mode) ? 221 : cmd_tree_list);
    } else if (auto_directory_list.load() && current_window && current_window->item_count == 0) {
      empty_list_window_seen = 1;
    }
    return LOOP_CONTINUE;
  }
  const int result = do_refresh(window_type);
  // Remembered for the tree: the next new filespec given there may then reopen the list.
  if (is_list_window_type(window_type) && current_window && current_window->item_count == 0) {
    empty_list_window_seen = 1;
  }
  return result;
}

int tcase_missing_dir(int, StatementRef statement, int item, int window_type) {
  TRACE_FUNC();
  // A list window over the tree cannot do this itself. Its result closes the window, and
  // tcase_tree_list then runs tcase_find with cmd_find on the tree.
  if (is_list_window_type(window_type) && display_mode.load() == display_tree) return LOOP_MISSING_DIR;
  if (!is_full_screen_type(window_type)) {
    platform::refusal_beep();
    return LOOP_CONTINUE;
  }
  std::string path = current_path.get();
  if (change_dir(path) <= 0) return LOOP_CONTINUE;
  if (window_type == tree_mode) {
    const bool host = mode_on(mb::host_mode);
    mode_clear(mb::host_mode);
    // Keeps tcase_tree_list and tree_l_function from replacing the directory just entered with the
    // one under the tree cursor. Host mode is off meanwhile so that the PC list is loaded, and is
    // put back afterwards.
    mode_set(mb::missing_dir_mode);
    const int result = tcase_tree_list(cmd_tree_list, statement, item, tree_mode);
    // tree_l_function clears this flag as well, but tcase_tree_list can return without reaching
    // it, for example when a directory list is already open.
    mode_clear(mb::missing_dir_mode);
    mode_put(mb::host_mode, host);
    return result;
  }
  add_directory_history();
  clear_memory();
  const int loaded = get_files_list(1, 1, 1, 1, window_type, 0);
  after_load(loaded);
  if (WindowRecord* w = current_window) {
    w->set(win_full_redraw);
    // Cursor row, saved item and file_no belong to the list just replaced. With zeros the new list
    // starts at its first entry.
    w->cursor_row = 0;
    w->saved_item = 0;
  }
  file_no = 0;
  show_files();
  return LOOP_CONTINUE;
}

// Toggles one flag of one row: 114 the tag, 115 the backup flag, any other command the mark. File
// lists and popups share the code through references into the row, so an assignment changes the
// list itself.
int tcase_mark(int command, StatementRef, int item, int window_type) {
  TRACE_FUNC();
  WindowRecord* w = current_window;
  const bool list = is_any_file_list_type(window_type);
  const bool popup = window_type == special_edit_mode;
  // Protects the indexing below: the condition tests valid before it reads file_list[item], and
  // the references are taken only after it has passed.
  const bool valid = list ? item >= 0 && item < static_cast<int>(file_list.size())
                          : popup_items && item >= 0 && item < static_cast<int>(popup_items->size());
  // Only a todo popup's rows name files to tag or back up.
  const bool no_file = popup && command != 113 && !is_todo_popup_type(window_type);
  if (is_tree_type(window_type) || !w || !w->has(win_list_items) || !(list || popup) || !valid || no_file ||
      (list && (file_list[item].attrib & 0x10))) {
    platform::refusal_beep();
    return LOOP_CONTINUE;
  }
  if (check_deleted_renamed_proc(command, item) != 0) return LOOP_CONTINUE;
  int16_t& tag = list ? file_list[static_cast<size_t>(item)].tag : (*popup_items)[static_cast<size_t>(item)].tag;
  int16_t& backup = list ? file_list[static_cast<size_t>(item)].backup : (*popup_items)[static_cast<size_t>(item)].backup;
  int16_t& mark = list ? file_list[static_cast<size_t>(item)].mark : (*popup_items)[static_cast<size_t>(item)].mark;
  if (command == 114) {
    tag = tag == 0 ? 1 : 0;
    // The flag is switched before the call, so the code tells the new state: 8 for a row just
    // tagged, 9 for one just untagged. Backup uses 10 and 12 in the same way.
    tag_proc(tag ? 8 : 9, item, window_type);
  } else if (command == 115) {
    backup = backup == 0 ? 1 : 0;
    backup_proc(backup ? 10 : 12, item, window_type);
  } else {
    // A popup's rows count without bytes.
    const double size = list ? std::atof(file_list[static_cast<size_t>(item)].size_text.c_str()) : 0;
    mark = mark == 0 ? 1 : 0;
    if (mark) {
      w->marked_bytes += size;
      ++w->marked_count;
    } else {
      w->marked_bytes -= size;
      // Marking files of 100 and 50 bytes gives 2 and 150; unmarking the first leaves 1 and 50.
      // With the last mark gone both are set to zero, so no rounding remainder stays in the bytes
      // and the count cannot go negative.
      if (--w->marked_count <= 0) {
        w->marked_count = 0;
        w->marked_bytes = 0;
      }
    }
  }
  display_show_all_path(w);
  // File lists start at screen row 3, popups at their own first data row. Cursor row 4 of a file
  // list is therefore screen row 7.
  const int row = (is_file_list_type(window_type) ? 3 : w->first_data_row) + w->cursor_row;
  show_row(1, row, item, window_type, 1);
  header_mark(1);
  return LOOP_CONTINUE;
}

// Wraps a list window in everything that has to be undone afterwards: the popup bit, the round
// counter, the saved tree area and, for some lists, the outer window's entries. tree_l_function
// runs the window itself; its result is translated here for the caller.
int tcase_tree_list(int command, StatementRef, int item, int window_type) {
  TRACE_FUNC();
  int result = LOOP_CONTINUE;
  const bool tag_backup = tag_or_backup_list(command);
  if (!tag_backup) {
    if (directory_list_shown()) {
      platform::refusal_beep();
      if (window_type == tree_edit_mode) say_time_cleanup("DIRECTORY POPUP is unavailable in TREE EDIT MODE!", 750);
      else say_time_cleanup("DIRECTORY LIST POPUP is already DISPLAYED!", 750);
      return result;
    }
    // Beyond this point the function has no early return. The bit and the round counter are taken
    // back at the end, and a new exit would have to do the same.
    set_directory_list_shown(true);
  }
  list_round_counter = static_cast<int16_t>(list_round_counter.load() + 1);
  if (tree_on_screen()) tree_mark_mf_entry();
  bool entered = true;
  if (!mode_on(mb::host_mode) && !mode_on(mb::missing_dir_mode)) {
    std::string path = current_path.get();
    if (tree_on_screen()) {
      path = tree_current_entry_path();
      current_path.set(path);
      if (IsFloppy(path) != 0 && !multi_directory_list()) {
        tree_current(1, cur_disk.load(), cur_dir.load(), h_off.load(), v_off.load());
      }
    }
    // A directory that cannot be entered stops a list of one directory. Lists over many
    // directories do not depend on it and go on.
    if (set_path(path, 1) != 0 && !mode_on(mb::show_all_mode) && !multi_directory_list()) entered = false;
  }
  bool refused = false;
  bool ended_by_dir_change = false;
  if (entered) {
    take_tree_area(5);
    // Command 221 and the tag and backup lists open from any window type that gets here. The plain
    // directory list needs the tree, or a special_edit_mode popup while the tree is on the screen.
    const bool opens = window_type == tree_mode || command == 221 || tag_backup ||
                       (tree_on_screen() && window_type == special_edit_mode);
    if (opens) {
      const int32_t saved_count = file_list_count;
      mode_clear(mb::find_string_set);
      std::vector<FileListEntry> parked;
      // These lists may open over another list. Its entries are moved aside without copying, which
      // leaves file_list empty for the new window until the swap back.
      if (tag_backup || command == 221) parked.swap(file_list);
      WindowRecord* outer = current_window;
      int saved_code = 0, saved_type = 0;
      std::unique_ptr<ScreenBlock> screen;
      WindowRecord* saved_record = nullptr;
      if (set_window(saved_code, screen, cmd_tree_list, window_type, saved_record, saved_type) == 0) {
        std::unique_ptr<ScreenBlock> kept_screen = std::move(screen);
        jump_name = list_origin_name;
        jump_path = list_origin_path;
        // The remainder differs between neighbouring nesting levels: rounds 1, 2 and 3 give 1, 2
        // and 0.
        set_win_defaults(current_window, 0, 0, 79, num_rows.load() - 1, nullptr, nullptr, list_round_counter.load() % 3);
        if (outer && !parked.empty()) {
          current_window->item_count = outer->item_count;
          current_window->saved_item = outer->saved_item;
          current_window->rows_shown = outer->rows_shown;
        }
        result = tree_l_function(command, 4);
        // This result is private to the two functions. ended_by_dir_change keeps what it meant, so
        // that put_back_tree leaves out the statistics panel.
        if (result == LOOP_TREE_LIST_DONE) {
          result = LOOP_CLOSE;
          ended_by_dir_change = true;
        }
        if (!(command >= 207 && command <= 210) && command != 221) free_showlines();
        save_list_before();
        if (mode_on(mb::missing_dir_mode)) {
          std::string path = tree_current_entry_path();
          set_path(path, 0);
        }
        if (IsFloppy(current_path.get()) == 0) {
          std::string root = "C:\\";
          current_path.set(root);
          set_path(root, 0);
        }
        // These results switch to another view, so the saved screen is not restored here and the
        // parked entries are dropped instead of swapped back.
        if (result == LOOP_TOGGLE_VIEW || result == LOOP_TO_HOST_LIST_2 || result == LOOP_TO_HOST_LIST) {
          clear_window(1, saved_code, kept_screen, saved_record, saved_type);
          current_path.set(tree_current_entry_path());
          clean_up(0, 1, result);
          parked.clear();
        } else {
          // Runs while file_list still holds the closed window's entries. The swap back must come
          // later, or the outer window's entries would be cleared instead.
          clear_memory();
          if (kept_screen) restore_screen(kept_screen.get());
          clear_window(1, saved_code, kept_screen, saved_record, saved_type);
          file_list_count = saved_count;
          if (result == LOOP_FIND_PASS || result == LOOP_MISSING_DIR) {
            // The find works on the tree, which therefore has to be back on the screen first.
            // Releasing the area afterwards keeps the end of this function from drawing it over
            // what the find has shown.
            put_back_tree(ended_by_dir_change);
            tree_area().area.reset();
            result = tcase_find(result == LOOP_FIND_PASS ? cmd_find_next : cmd_find, 0, item, tree_mode);
          } else if (result == LOOP_CLOSE_REDRAW || result == LOOP_CLOSE_REFRESH) {
            // The same command runs again from pending_command, which reopens the list with fresh
            // contents.
            mode_bits->pending_command = static_cast<int16_t>(command);
          } else if (result != LOOP_QUIT) {
            // LOOP_QUIT is passed on. Other results that reach this branch concerned the closed
            // window, and the outer window simply continues.
            result = LOOP_CONTINUE;
          }
          if (tag_backup || command == 221) file_list.swap(parked);
        }
      }
    } else {
      // From a PC file list, a directory row closes this list with a jump to that directory
      // instead of opening a second window. Files, and directories whose name starts with a dot
      // such as "..", get the beep.
      if ((window_type == pc_mode || window_type == window_pc_mode) && item >= 0 &&
          item < static_cast<int>(file_list.size()) && (file_list[item].attrib & 0x10) &&
          !file_list[item].name.starts_with(".")) {
        mode_set(mb::jump_pending);
        jump_cur_dir = -99;
        jump_cur_disk = -99;
        std::string dir;
        setup_path(item, dir);
        vx_test_list_dir_proc(item, dir);
        result = LOOP_CLOSE;
      } else if (window_type == pc_mode || window_type == window_pc_mode) {
        platform::refusal_beep();
      } else {
        platform::refusal_beep();
        say_time_cleanup(window_type == tree_edit_mode ? "DIRECTORY POPUP is unavailable in TREE EDIT MODE!"
                                                       : "DIRECTORY POPUP is unavailable in FULL SCREEN MODE!",
                         750);
        refused = true;
      }
    }
  }
  if (!refused) {
    if (tree_area().area) {
      put_back_tree(ended_by_dir_change);
      tree_area().area.reset();
      update_disk_info(1);
    } else if (tree_on_screen() && (result == LOOP_CLOSE_REDRAW || result == LOOP_CLOSE_REFRESH)) {
      update_disk_info(1);
    }
  }
  list_round_counter = static_cast<int16_t>(list_round_counter.load() - 1);
  if (!tag_backup) set_directory_list_shown(false);
  return result;
}

int tcase_show_all(int command, StatementRef statement, int item, int window_type) {
  TRACE_FUNC();
  const int16_t saved_code = current_popup_code.load();
  const int32_t saved_count = file_list_count;
  current_popup_code = static_cast<int16_t>(command);
  // Every return goes through done, directly or by way of restore, so that the popup code and the
  // entry count of the outer list come back.
  auto done = [&](int result) {
    current_popup_code = saved_code;
    file_list_count = saved_count;
    return result;
  };
  // A list is refused over itself but not over another kind: 209 may open from the tag list.
  if ((command == 208 && mode_on(mb::tag_list_mode)) || (command == 209 && mode_on(mb::dynamic_backup_list_mode)) ||
      (command == 210 && mode_on(mb::permanent_backup_list_mode))) {
    refuse_popup(command == 208 ? "TAG LIST" : command == 209 ? "DYNAMIC BACKUP LIST" : "PERMANENT BACKUP LIST");
    return done(LOOP_CONTINUE);
  }
  // The tag and backup lists open from any view; the other commands walk the tree and need it on
  // the screen.
  if (!tree_on_screen() && !tag_or_backup_list(command)) {
    platform::refusal_beep();
    return done(LOOP_CONTINUE);
  }
  DisplayVariables columns;
  save_display_variables(columns);
  std::unique_ptr<ScreenBlock> screen = save_screen();
  DisableMousePtr();
  auto restore = [&](int result) {
    if (screen) restore_screen(screen.get());
    reset_display_variables(columns);
    EnableMousePtr();
    return done(result);
  };
  if (command == 211) {
    const int chosen = case_display_list(188, statement, item, window_type);
    // LOOP_CONTINUE means that a function was chosen and stands in pulldown_choice. Any other
    // result ends the command before a mode has been set.
    if (chosen != LOOP_CONTINUE) return restore(chosen);
    // The function the run does on every file: the command list's choice.
    entire_function_number = pulldown_choice.load();
  }
  // Read before the flag is set below. tree_l_function clears show_all_mode when it ends, so the
  // earlier value has to be written back here.
  const bool show_all_before = mode_on(mb::show_all_mode);
  // The starting value is meant for 211. Commands outside the flagged group also keep it, but for
  // them it is neither set nor cleared.
  mb::Flag run_flag = mb::entire_mode;
  switch (command) {
    case 244: run_flag = mb::grep_mode; break;
    case 208: run_flag = mb::tag_list_mode; break;
    case 209: run_flag = mb::dynamic_backup_list_mode; break;
    case 210: run_flag = mb::permanent_backup_list_mode; break;
    default: break;
  }
  const bool flagged = command == 211 || command == 244 || tag_or_backup_list(command);
  if (flagged) mode_set(run_flag);
  if (tag_or_backup_list(command)) {
    mode_set(mb::show_all_mode);
    mode_set(mb::view_redraw_request);
  }
  // The tag and backup lists are shown by the ordinary list window with show_all_mode on, whereas
  // the other commands go through show_all_proc.
  const int result =
      tag_or_backup_list(command) ? tcase_tree_list(command, 0, item, window_type) : show_all_proc();
  if (flagged) mode_clear(run_flag);
  mode_put(mb::show_all_mode, show_all_before);
  return restore(result);
}
