/*
 * Runs a copy, move or delete over a whole directory subtree and adds up its size.
 * tree_function_tree_all fills a Run, lets prepare ask the questions and check the destination,
 * then walks a list of source paths taken beforehand: make_mirror creates the matching directory
 * and process_files hands the directory's files to subtree_window_cmd. Moves and deletes then
 * remove the source directories. The steps share the tree cursor, file_list, tree_totals,
 * destination_position and several mode bits, and both inserts and deletes shift tree lines, so
 * positions are looked up again by path. Within this code 27 means cancelled or stopped.
 */
#include "filelist/subtree_functions.h"

#include <memory>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/progress.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/window.h"
#include "filelist/copy.h"
#include "filelist/error_log.h"
#include "filelist/file_functions.h"
#include "filelist/file_list.h"
#include "filelist/tree_function_all.h"
#include "filelist/view_box.h"
#include "include/command_numbers.h"
#include "include/key_codes.h"
#include "include/file_functions.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/name_case.h"
#include "platform/result_codes.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "state/tree_totals.h"
#include "tree/destination.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_commands.h"
#include "tree/tree_cursor.h"
#include "tree/tree_model.h"
#include "tree/tree_render.h"
#include "tree/tree_screen.h"

// Set from an answer in prepare. Besides the question before each directory, it decides the third
// argument of tree_cmd_delete when the emptied directories are removed.
int16_t confirm_each_directory = 0;
// The destination directory of the moment: prepare sets it to the chosen one, make_mirror moves it
// to each directory it makes, and process_files writes the size text there. It goes back to its
// default when the run ends.
DestinationPosition destination_position;

// process_files calls through this pointer, so another function can take the place of window_cmd
// without a change to the walk.
int (*subtree_window_cmd)(FileFunctionRequest& request) = window_cmd;

namespace {

constexpr int code_copy = 37;
constexpr int code_delete = 38;
constexpr int code_special_copy = 50;
constexpr int code_move = 53;
// The totals pass without its box.
constexpr int code_quiet_total = 92;
// Disks with more entries than this get a please-wait box around a grid
// rebuild.
constexpr int big_disk = 300;
const std::string please_wait_tail(20, ' ');
constexpr const char* same_paths_text = "SEVERE ERROR: SOURCE and DESTINATION PATHS are the SAME!!";

bool is_delete(int code) { return code == 15 || code == code_delete; }
bool is_move(int code) { return code == 7 || code == code_move; }

// Codes outside 0 to 69 get an empty name, so code_quiet_total (92) does not index the table.
std::string function_name(int code) { return code >= 0 && code < 70 ? file_function_names[code] : ""; }

// A string shorter than the prefix does not match. Case counts, so both sides must come from the
// tree or both have gone through comparable.
bool begins_with(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Paths compared as the tree find compares them: without regard to case
// and to a trailing '\'.
std::string comparable(std::string path) {
  while (path.size() > 2 && path.back() == '\\') path.pop_back();
  // The size limit keeps the drive part: "c:\" becomes "C:" and "c:\dir\" becomes "C:\DIR".
  return platform::upper(path);
}

// The trailing '\' makes a prefix test stop at a whole name: "C:\A\" matches "C:\A\B" but not
// "C:\AB". The top directory itself does not match its own prefix, so walks must take it in
// separately.
std::string subtree_prefix(const std::string& path) {
  return !path.empty() && path.back() == '\\' ? path : path + "\\";
}

// The parent of a directory path ("C:\A" -> "C:\", "C:\A\B" -> "C:\A").
std::string parent_of(const std::string& path) {
  const size_t cut = path.rfind('\\');
  if (cut == std::string::npos) return path;
  // A cut at 2 or less is the '\' of the drive root and is kept. The parent of "C:\" is therefore
  // "C:\" itself, and callers need their own test for the root.
  return cut <= 2 ? path.substr(0, cut + 1) : path.substr(0, cut);
}

// The line of disk whose path is exactly path, or -1.
int line_of(int disk, const std::string& path) {
  // Held over both the count and the scan, so that the number of lines still fits the entries
  // being read. The path must match in case too.
  TreeLock lock = lock_tree();
  const int n = tree_disk_entry_count(disk);
  for (int l = 0; l < n; ++l)
    if (tree_model().entry(disk, l).path == path) return l;
  return -1;
}

int disk_count() {
  TreeLock lock = lock_tree();
  return tree_model().tree_disk_count;
}

// The destination directory in the tree: the first entry whose path names
// it, or one on the disk the chooser picked when there is one there.
DestinationPosition find_destination(const std::string& destination) {
  const std::string wanted = comparable(destination);
  DestinationPosition found;
  TreeLock lock = lock_tree();
  for (int d = 0; d < tree_model().tree_disk_count; ++d) {
    const int n = tree_disk_entry_count(d);
    for (int l = 0; l < n; ++l) {
      if (comparable(tree_model().entry(d, l).path) != wanted) continue;
      // The first match stands unless a later one lies on destination_disk and the one held does
      // not; the same path can appear on more than one tree disk.
      if (found.disk < 0 || (d == destination_disk && found.disk != destination_disk)) found = {d, l};
    }
  }
  return found;
}

// The cursor onto a line without drawing; the view follows it.
void go_to(int disk, int line) {
  if (disk == cur_disk) {
    const int delta = line - cur_dir;
    if (delta > 0) tree_move(0, 0, key::down, delta, 0);
    else if (delta < 0) tree_move(0, 0, key::up, -delta, 0);
  } else {
    // To the root, across the columns either way, down to the line.
    tree_move(0, 0, key::up, 32000, 0);
    // Taken after the move to the root, from where the cursor then stands: from disk 1 to disk 3
    // gives two steps right.
    const int across = disk - cur_disk;
    if (across > 0) tree_move(0, 0, key::right, across, 0);
    else tree_move(0, 0, key::left, -across, 0);
    if (line > 0) tree_move(0, 0, key::down, line, 0);
  }
}

void bar(int on) { tree_current(on, cur_disk, cur_dir, h_off, v_off); }

void redraw_tree_window() {
  redraw_tree_top_line(1);
  tree_display(1, 0, 0, mode);
  display_disk_stat_box_fill(1);
}

// The grid re-rendered after the walk changed the tree, with a please-wait
// box when a disk is big.
void rebuild_grid(const std::string& notice, int kind) {
  // One disk over the limit is enough. Unless all disks are rebuilt, only the size of the current
  // one matters.
  bool big = false;
  for (int d = 0; d < disk_count(); ++d)
    if ((kind == rebuild_all_disks || d == cur_disk) && tree_disk_entry_count(d) > big_disk) big = true;
  std::unique_ptr<AreaBlock> area;
  if (big) say_middle(area, notice + please_wait_tail, 3, 0);
  update_disk_maxwidth();
  rebuild_tree("", kind, 0);
  if (big) say_middle(area, "", 4, 2);
}

double size_of(const FileListEntry& e) {
  try {
    return std::stod(e.size_text);
  } catch (...) {
    // stod throws on text that does not start with a number or is out of range. Such an entry
    // counts as 0 bytes instead of ending the walk.
    return 0;
  }
}

// Only looks at the key slot; the Escape is not taken out of it here.
bool escape_waiting() { return key_slot.load() == key::esc; }

// A question with Escape: 1, 0 or 27.
int question(const std::string& text) { return ask(message_row, text, 1); }

// The directory a subtree directory is mirrored to.
std::string mirrored_path(const std::string& destination, const std::string& relative) {
  // "D:\X" with "A\B" gives "D:\X\A\B", and the bare "D:" that prepare leaves for a root gives
  // "D:\A\B". An empty relative part means the destination itself.
  if (relative.empty()) return destination;
  std::string target = destination;
  if (target.empty() || target.back() != '\\') target += '\\';
  return target + relative;
}

const char* mkdir_error_text(int rc) {
  if (rc == rc_os::PATH_NOT_FOUND) return "Path not found!! Could not create directory: %s ";
  if (rc == rc_os::DRIVE_LOCKED) return "Drive locked!! Could not create directory: %s ";
  return "MKDIR failed trying to create directory: %s ";
}

void report_error(const std::string& text) {
  if (mode_on(mb::error_log_active)) elog_proc(text);
  else say_time_cleanup(text, 1000);
}

// One run: the answers of its questions and what the walk found.
struct Run {
  int code = 0;
  int window_type = tree_mode;
  std::string name;
  bool copying = false;  // COPY, MOVE, SPECIAL COPY
  bool deleting = false;
  bool from_root = false;
  // Set when the destination path is the parent of the source, found on another tree disk. The run
  // then skips the totals, the rename test and the space check, and a move removes its source
  // directories by pruning.
  bool parent_mode = false;
  // Null when files are not to be confirmed; process_files then sends an empty verb.
  const char* file_confirm = nullptr;
  std::string destination;
  // Filled in by the test in prepare and passed on unchanged with the request for each directory,
  // as is secure_answer.
  int16_t move_by_rename = 0;
  int16_t secure_answer = 0;
  int source_disk = 0;
  std::string top;     // the cursor directory's full path
  std::string prefix;  // top with a trailing '\'
  bool made = false;   // a destination directory was made
  DestinationPosition first_made;
};

// The part of a source path appended to the destination: from the top
// directory's own name, or with from_root from below it.
std::string relative_part(const Run& r, const std::string& path) {
  // With top "C:\A\B" and path "C:\A\B\C" this gives "C" when from_root is set and "B\C"
  // otherwise. The top directory itself gives an empty part or "B".
  if (r.from_root) return path.size() > r.prefix.size() ? path.substr(r.prefix.size()) : std::string();
  const std::string base = subtree_prefix(parent_of(r.top));
  return path.size() > base.size() ? path.substr(base.size()) : std::string();
}

// Makes the mirror of one source directory below the destination and puts
// it into the tree: 0, or 27 (the run stops).
int make_mirror(Run& r, const std::string& target) {
  const std::string parent = parent_of(target);
  int line = destination_position.dir;
  {
    TreeLock lock = lock_tree();
    while (line > 0 && tree_entry_path(destination_position.disk, line) != parent) --line;
  }
  go_to(destination_position.disk, line);
  const size_t cut = target.rfind('\\');
  std::string last = cut == std::string::npos ? target : target.substr(cut + 1);
  // A target without a last name is reported as a path not found, and no insert is tried.
  const int rc = last.empty() ? rc_os::PATH_NOT_FOUND
                              : tree_cmd_insert(0, 1, last, 0, 1, r.parent_mode ? 1 : 0);
  // Result 5 is accepted like 0 and the walk goes on, but save_before is called only after 0.
  if (rc == 0 || rc == 5) {
    mode_set(mb::tree_modified);
    // The insert can shift lines, so the new directory is looked up by its path; the cursor line
    // serves when no entry has exactly that path.
    const int made_line = line_of(cur_disk, target);
    destination_position = {cur_disk.load(), made_line >= 0 ? made_line : cur_dir.load()};
    if (!r.made) r.first_made = destination_position;
    r.made = true;
    if (rc == 0) save_before(target);
    return 0;
  }
  // Puts the cursor back on the top source directory before the message, since the search for the
  // parent left it on the destination disk.
  go_to(r.source_disk, line_of(r.source_disk, r.top));
  report_error(message_format(mkdir_error_text(rc), {target.empty() ? std::string("EMPTY PATH") : target}));
  return 27;
}

// The file function on the files of the cursor directory: 0 go on, 27
// stop.
int process_files(Run& r, const std::string& source, const std::string& target) {
  std::string path = source;
  // A directory that cannot be made current, or has no files to load, is passed over with 0 so
  // that the rest of the subtree is still processed.
  if (set_path(path, 0) != 0) return 0;
  if (get_files_list(0, 0, 1, 0, 0, 0) != 0 || file_list.empty()) {
    clear_memory();
    return 0;
  }
  tree_totals.tt_dir_bytes = 0;
  // Every entry is marked because the request covers the marked files and not just the current
  // item. The byte sum starts from zero for each directory, while the run's totals stay untouched.
  for (FileListEntry& e : file_list) {
    e.mark = 1;
    tree_totals.tt_dir_bytes += size_of(e);
  }
  std::string destination = r.copying ? target : std::string();
  FileFunctionRequest request;
  request.window_type = static_cast<int16_t>(r.window_type);
  request.function_number = static_cast<int16_t>(r.code);
  request.ask_flag = 0;
  request.confirm_verb = r.file_confirm ? r.file_confirm : "";
  request.destination = destination;
  request.list_window = current_window;
  request.current_item_only = 0;
  request.thermometer_flag = 1;
  request.move_by_rename = r.move_by_rename;
  request.secure_answer = r.secure_answer;
  // The space question was settled in prepare for the subtree as a whole, so it is not put again
  // for each directory.
  request.space_check = 0;
  const int result = subtree_window_cmd(request);

  if (speed_delete_flag) {
    update_current_disk_info(0);
    display_disk_stat_box_fill(1);
  } else {
    std::string text;
    // Reads tt_dir_bytes after the file function has run, so whatever that function did to the
    // total shows in the text. A delete puts the text on the source entry, a copy or move on the
    // destination entry.
    set_tree_size(tree_totals.tt_dir_bytes, text, size_marker_char, 1);
    if (r.deleting) {
      tree_entry_set_size_text(cur_disk, cur_dir, text);
      update_current_disk_info(0);
      display_disk_stat_box_fill(1);
    } else if (destination_position.disk >= 0) {
      tree_entry_set_size_text(destination_position.disk, destination_position.dir, text);
      update_disk(destination_position.disk);
    }
  }
  clear_memory();
  // Results other than 27 become 0: trouble in one directory does not end the walk.
  return result == 27 ? 27 : 0;
}

// The questions, the destination and its checks: 0 go on, 27 cancelled.
int prepare(Run& r) {
  if (r.deleting) {
    if (custom_group_function_flag) {
      // A yes sets from_root, which makes the walk leave the top directory and its own files alone
      // and start with the directories below it.
      const int a = question("Do you want to ONLY DELETE SUB-DIRECTORIES and KEEP PARENT DIR");
      if (a == 27) return 27;
      r.from_root = a == 1;
    }
  } else {
    if (get_tree_destination(r.name + " TO: ", r.destination, -1, r.code, r.window_type,
                             show_file_contents_flag ? 1 : 0, nullptr) != 1)
      return 27;
    // The root has no name of its own to append to the destination, so its contents go straight
    // into it without a question.
    if (cur_dir == 0) {
      r.from_root = true;
    } else if (custom_group_function_flag) {
      const int a = question("Do you want to GRAFT TREE - (IGNORE PARENT DIR, PROCESS SUBDIRS)");
      if (a == 27) return 27;
      r.from_root = a == 1;
    }
  }
  mode_put(mb::tree_all_from_root, r.from_root);

  if (elog_init_proc(r.code) != 0) return 27;
  mode_clear(mb::tree_bulk_insert);
  if (ask_tree_speed_function_flag) {
    // A yes sets tree_bulk_insert, and the grid rebuilds and redraws at the end of the run are
    // then left out.
    const int a = question("NORMAL-{Dynamic Tree Build} (N) or SPEED MODE(Y)");
    if (a == 27) return 27;
    mode_put(mb::tree_bulk_insert, a == 1);
  }

  if (custom_group_function_flag) {
    const int a = question(message_format("Confirm each Directory before %s", {r.name}));
    if (a == 27) {
      mode_clear(mb::jump_offer_pending);
      return 27;
    }
    confirm_each_directory = a == 1 ? 1 : 0;
    const int f = question(message_format("%s Directory Structure Files.  Confirm each %s", {r.name, r.name}));
    if (f == 27) return 27;
    r.file_confirm = f == 1 ? file_function_names[r.code] : nullptr;
  }

  // Noted before the totals pass and the walk move the cursor; later steps find their way back
  // through this disk and path.
  r.source_disk = cur_disk;
  r.top = tree_current_entry_path();
  r.prefix = subtree_prefix(r.top);

  if (r.deleting) {
    // Speed delete is offered only from the tree window and only when the filespec takes in all
    // files, with the host or PC form compared according to the mode.
    const bool all_files = mode_on(mb::host_mode) ? host_filespec == "* * *" : pc_filespec == "*.*";
    if (r.window_type == tree_mode && all_files) {
      const int a = question("Do you want \"SPEED DELETE OPTION (NO SCREEN UPDATES for SPEED)\"");
      if (a == 27) return 27;
      speed_delete_flag = a == 1 ? 1 : 0;
      if (a == 1) DisableMousePtr();
    }
    if (!speed_delete_flag && tree_function_tree_all_total(r.code, r.prefix) == 27) return 27;
  } else {
    while (r.destination.size() > 3 && r.destination.back() == '\\') r.destination.pop_back();
    if (r.destination.size() == 3 && r.destination.back() == '\\') r.destination.pop_back();
    const DestinationPosition found = find_destination(r.destination);
    if (found.disk < 0) {
      say_time_cleanup(message_format("SEVERE ERROR: Can't find %s!", {r.destination}), 3000);
      return 27;
    }
    const std::string found_path = comparable(tree_entry_path(found.disk, found.dir));
    const std::string source = comparable(r.top);
    // The cur_dir test is needed because parent_of gives a root back as its own parent.
    const bool parent = cur_dir > 0 && found_path == comparable(parent_of(r.top));
    // A destination inside the source would have the walk copy into what it
    // walks.
    const bool inside = found_path == source || begins_with(found_path, subtree_prefix(source));
    // For source "C:\A", the destinations "C:\A" and "C:\A\B" are refused, while "C:\AB" passes.
    // "C:\" is refused on the same disk, where the mirror of "C:\A" would be "C:\A" itself.
    if (inside || (parent && found.disk == r.source_disk)) {
      say_time_cleanup(same_paths_text, 3000);
      return 27;
    }
    if (parent) {
      r.parent_mode = true;
      mode_set(mb::jump_offer_pending);
    }
    destination_position = found;
    if (!r.parent_mode && tree_function_tree_all_total(r.code, r.prefix) == 27) return 27;
  }

  // The totals pass sets this bit too, but speed delete and parent mode skip that pass.
  mode_set(mb::subtree_function_running);
  forget_progress_box();
  if (!r.parent_mode) {
    bar(1);
    if (is_move(r.code) || r.deleting) {
      // Must come before the space check, which depends on whether the move can be done by
      // renaming.
      if (test_move_rename(r.code, r.destination, r.move_by_rename, r.secure_answer) == 27) return 27;
    }
    // A move by rename leaves the data where it is, so only real copies need room at the
    // destination.
    const bool space_needed = r.copying && !(is_move(r.code) && r.move_by_rename);
    if (space_needed && vx_required_space_proc(r.code, tree_totals.tt_total_bytes, r.destination) == 27) return 27;
  }
  return 0;
}

}  // namespace

// Walks with the tree cursor itself, from the current directory down until a path no longer begins
// with prefix, and puts the position back at the end. The starting directory is counted before the
// first prefix test, which it would fail. Escape returns 27 with the totals only partly added up.
int tree_function_tree_all_total(int code, const std::string& prefix) {
  TRACE_FUNC();
  reset_tree_totals();
  mode_set(mb::subtree_function_running);
  int32_t disk = 0, dir = 0, v = 0, h = 0, left = 0;
  save_tree_position(disk, dir, v, h, left);
  std::unique_ptr<AreaBlock> area;
  if (code != code_quiet_total) {
    say_middle(area,
               is_delete(code) ? "Please wait...  Calculating DELETED/FREED DISK SPACE.                    "
                               : "Please wait...  Calculating TOTAL SIZE of all FILES.                    ",
               3, 0);
  }
  int result = 0;
  for (;;) {
    std::string path = tree_current_entry_path();
    if (set_path(path, 0) != 0) break;
    if (get_files_list(0, 0, 1, 0, 0, 0) == 0) {
      for (const FileListEntry& e : file_list) {
        ++tree_totals.tt_files;
        tree_totals.tt_total_bytes += size_of(e);
      }
    }
    ++tree_totals.tt_dirs;
    // Each directory adds 1024 bytes of its own: two directories with three files of 100 bytes
    // come to 2348.
    tree_totals.tt_total_bytes += 1024;
    clear_memory();
    if (escape_waiting()) {
      result = 27;
      break;
    }
    // A nonzero result means the cursor could not go further down, which ends the walk like
    // leaving the prefix does.
    if (tree_move(0, 0, key::down, 1, 0) != 0) break;
    if (!begins_with(tree_current_entry_path(), prefix)) break;
  }
  if (code != code_quiet_total) {
    // A small subtree is added up quickly; the pause keeps the box on the screen long enough to be
    // seen.
    if (tree_totals.tt_files < 100) VXSleep(500);
    say_middle(area, "", 4, 2);
  }
  restore_tree_position(disk, dir, v, h, left);
  tree_display(0, 0, 0, mode);
  return result;
}

// Returns 27 when prepare was cancelled or the walk stopped, otherwise LOOP_REFRESH. A cancelled
// run skips the walk but still goes through the common ending, which releases the mouse, the log
// and the mode bits that prepare may have left set.
int tree_function_tree_all(int code, int window_type) {
  TRACE_FUNC();
  Run r;
  r.code = code;
  r.window_type = window_type;
  r.name = function_name(code);
  r.copying = code == code_copy || code == code_special_copy || code == code_move;
  r.deleting = is_delete(code);
  mode_clear(mb::tree_all_from_root);
  confirm_each_directory = 0;
  speed_delete_flag = 0;
  reset_tree_totals();

  const bool cancelled = prepare(r) != 0;
  int result = 0;
  std::vector<std::string> walked;
  // Runs parallel to walked: the same index tells whether that directory may be removed
  // afterwards.
  std::vector<bool> removable;
  if (cancelled) {
    forget_progress_box();
    redraw_tree_window();
  } else {
    // The directories to walk, taken before any is made: a mirror made
    // below the source disk's lines is never walked itself.
    std::vector<std::string> sources;
    {
      TreeLock lock = lock_tree();
      const int n = tree_disk_entry_count(r.source_disk);
      for (int l = cur_dir; l < n; ++l) {
        const std::string& p = tree_model().entry(r.source_disk, l).path;
        // The tree lists a directory's descendants right below it, so the first path outside the
        // prefix ends the subtree.
        if (l != cur_dir && !begins_with(p, r.prefix)) break;
        sources.push_back(p);
      }
    }
    for (size_t k = 0; k < sources.size() && result == 0; ++k) {
      const std::string& source = sources[k];
      // Looked up anew each time because mirrors made on the same disk can push the source lines
      // down. A path no longer in the tree is skipped.
      const int line = line_of(r.source_disk, source);
      if (line < 0) continue;
      const int page = v_off;
      go_to(r.source_disk, line);
      // A new page of the tree is drawn once the cursor left the old one.
      if (v_off != page && !speed_delete_flag) tree_display(0, 0, 0, mode);
      if (speed_delete_flag) say(message_format("SPECIAL (QUIET) DELETE: %s", {source}));
      if (confirm_each_directory) {
        const int a = question(message_format("Do you want to %s Directory: %s", {r.name, source}));
        if (a == 27) {
          result = 27;
          break;
        }
        // A no skips only this directory: it is not noted in walked, so it is not removed later
        // either, and its subdirectories are still asked about.
        if (a == 0) continue;
      }
      // With from_root the first source is special: a copy or move puts its files straight into
      // the destination without making a mirror, and a delete passes over it.
      const bool top_kept = k == 0 && r.from_root;
      std::string target;
      if (r.copying && !top_kept) {
        target = mirrored_path(r.destination, relative_part(r, source));
        if (make_mirror(r, target) != 0) {
          result = 27;
          break;
        }
        // make_mirror leaves the cursor on the directory it made, and its insert may have moved
        // the source line, hence the second lookup.
        go_to(r.source_disk, line_of(r.source_disk, source));
      } else if (r.copying) {
        target = r.destination;
      }
      walked.push_back(source);
      removable.push_back(!(r.deleting && top_kept));
      if (r.deleting && top_kept) {
        bar(1);
        continue;
      }
      if (!speed_delete_flag) bar(1);
      result = process_files(r, source, target);
      if (!speed_delete_flag) bar(0);
      ++tree_totals.tt_dir_ordinal;
    }

    if (is_move(code) || r.deleting) {
      // In parent mode the source directories are not deleted one at a time: the grid is rebuilt
      // first and the prune then starts from the top directory.
      if (r.parent_mode) {
        go_to(r.source_disk, line_of(r.source_disk, r.top));
        rebuild_grid("Tree Rebuild after DIR DELETE.  Please wait..", rebuild_all_disks);
        tree_remove_dirs_proc(0, cmd_prune_dir);
        mode_set(mb::tree_modified);
      } else {
        // From the last walked directory up: a directory that still holds
        // files (or cannot go) is stepped over, and so is every one above it.
        for (size_t k = walked.size(); k-- > 0;) {
          if (!removable[k]) continue;
          if (escape_waiting()) break;
          const int l = line_of(r.source_disk, walked[k]);
          // Covers both a directory already gone from the tree (-1) and the root (0), which is not
          // to be removed.
          if (l <= 0) continue;
          go_to(r.source_disk, l);
          const int rc = tree_cmd_delete(cmd_delete_dir, 0, confirm_each_directory ? 0 : 1, 0);
          // A directory gone from the tree reaches the tree file, which the
          // window loop reads again when it ends.
          if (rc == 0) mode_set(mb::tree_modified);
          if (rc == 27) break;
        }
      }
      if (!mode_on(mb::tree_bulk_insert)) {
        rebuild_grid("Tree Rebuild after DIR DELETE.  Please wait..", rebuild_all_disks);
        redraw_tree_window();
      }
    } else if (!mode_on(mb::tree_bulk_insert)) {
      rebuild_grid("TREE Rebuild after DIR INSERTS/DELETES.  Please wait..", rebuild_all_disks);
      if (r.made) {
        // The rebuild may have changed the lines, so the top source directory is found again
        // before the redraw.
        const int l = line_of(r.source_disk, r.top);
        if (l >= 0) go_to(r.source_disk, l);
        redraw_tree_window();
      }
    }
    if (result == 27 && !mode_on(mb::tree_bulk_insert))
      rebuild_grid("Tree Rebuild after USER TERMINATION!  Please wait..", rebuild_all_disks);
    // Leaves the first directory made as the place to jump to, not the last one; a stopped run
    // leaves the jump position alone.
    if (result != 27 && r.made) {
      jump_cur_disk = r.first_made.disk;
      jump_cur_dir = r.first_made.dir;
    }
  }

  if (speed_delete_flag) EnableMousePtr();
  // A true result opens the log in the viewer and withdraws the pending jump offer, even when the
  // run itself went through.
  if (elog_close_proc()) {
    pipe_mode_under_kbd_sem(false);
    foldrix_viewer(error_log_path);
    mode_clear(mb::jump_offer_pending);
  } else if (cancelled) {
    mode_clear(mb::jump_offer_pending);
  }
  // The window loop puts the cursor on the current directory: the cursor
  // directory becomes it, not the directory the walk made current last.
  {
    int32_t disk = 0, dir = 0, v = 0, h = 0, left = 0;
    save_tree_position(disk, dir, v, h, left);
    restore_tree_position(disk, dir, v, h, left);
  }
  update_disk_info(0);
  destination_position = DestinationPosition{};
  reset_tree_totals();
  forget_progress_box();
  // Cleared on every way out, because prepare can return 27 after setting these bits.
  mode_clear(mb::subtree_function_running);
  mode_clear(mb::tree_bulk_insert);
  speed_delete_flag = 0;
  return cancelled || result == 27 ? 27 : LOOP_REFRESH;
}
