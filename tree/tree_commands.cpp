/*
 * Carries out the tree commands that rename, make, remove, collapse and rescan directories at the
 * cursor, and rewrites the size fields. A command starts from a copy of the cursor's entry; those
 * that change the disk do that first and alter the tree records only when it succeeds. After that
 * the grid is patched on one line or the disk's column is rendered again, and the window is
 * redrawn. The cursor position is shared state that the helpers read afresh, so it must be
 * restored before a further step relies on it. The answer 27 means that the user left with Escape.
 */
#include "tree/tree_commands.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "core/field_editor.h"
#include "core/input.h"
#include "core/interpreter.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "include/command_numbers.h"
#include "include/key_codes.h"
#include "include/window_types.h"
#include "platform/beep.h"
#include "platform/drives.h"
#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/result_codes.h"
#include "state/current_path.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/destination.h"
#include "tree/dir_scans.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_cursor.h"
#include "tree/tree_edit.h"
#include "tree/tree_model.h"
#include "tree/tree_render.h"
#include "tree/tree_screen.h"
#include "tree/tree_workers.h"

int insert_depth_choice = 2;

namespace {

constexpr const char* no_directory_text = "ERROR:  Directory does not exist!  Please BUILD A NEW TREE!";
constexpr const char* rename_failed_text = "ERROR: RENAME FAILED!!!";
constexpr const char* creation_failed_text = "     ERROR: Directory Creation FAILED!     ";
constexpr const char* file_has_name_text = "ERROR: Directory Creation FAILED! - File exists with same name!";
const std::string please_wait_tail(20, ' ');
// Disks with more entries than this get a please-wait box around a grid
// rebuild.
constexpr int big_disk = 300;
constexpr int collapse = cmd_delete_tree_dirs;
constexpr int prune = cmd_prune_dir;

// The commands act in the tree and the destination chooser only.
bool refused_outside_the_tree() {
  const int m = mode;
  if (m == tree_mode || m == tree_edit_mode) return false;
  platform::refusal_beep();
  return true;
}

// A message timed for 2 seconds (waiting for a key where the settings ask
// for it): true when it was left with Escape.
bool timed_error(const std::string& text) { return Say_time_confirm_cleanup(text, 2, 2) == 27; }

// A beep and a message that waits for a key.
void confirmed_error(const std::string& text) {
  platform::refusal_beep();
  Say_time_confirm_cleanup(text, 0, 0);
}

// A notice on the message line for a second, then the line is cleared.
void message_line_notice(const std::string& text) {
  say(text);
  VXSleep(1000);
  if (message_row > 2) say_position(std::string(static_cast<size_t>(79 - message_column), ' '), message_row, message_column);
  else say_box("");
}

// A copy of the cursor's entry and its disk's layout, taken under the tree lock so that commands
// can go on without holding it. It does not follow later changes, and rename relies on that to
// know the old path and name length.
struct Cursor {
  int disk = 0;
  int dir = 0;
  std::string path;
  std::string name;
  int name_column = 0;
  int name_length = 0;
  int start_column = 0;
  int column_width = 0;
  int entry_count = 0;
};

Cursor cursor() {
  Cursor c;
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  c.disk = cur_disk;
  c.dir = cur_dir;
  // Out of range, only disk and dir are filled in. The path stays empty and entry_count 0, which
  // is what callers test for.
  if (c.disk < 0 || c.disk >= m.tree_disk_count || c.dir < 0 || c.dir >= m.disk(c.disk).entry_count()) return c;
  const TreeDisk& d = m.disk(c.disk);
  const TreeDirEntry& e = d.entries[static_cast<size_t>(c.dir)];
  c.path = e.path;
  c.name = e.name;
  c.name_column = e.name_column;
  c.name_length = e.name_length;
  c.start_column = d.start_column;
  c.column_width = d.column_width;
  c.entry_count = d.entry_count();
  return c;
}

// What every path below path begins with (exactly, case and all).
std::string subtree_prefix(const std::string& path) {
  // The closing backslash keeps "C:\AB" from counting as part of "C:\A". A root already has one.
  return !path.empty() && path.back() == '\\' ? path : path + "\\";
}

bool begins_with(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The parent of a directory path ("C:\A" -> "C:\", "C:\A\B" -> "C:\A").
std::string parent_of(const std::string& path) {
  const size_t cut = path.rfind('\\');
  if (cut == std::string::npos) return path;
  // A backslash at index 2 or less belongs to the root and is kept, since "C:" alone would not
  // name the root directory.
  return cut <= 2 ? path.substr(0, cut + 1) : path.substr(0, cut);
}

void bar(int on) { tree_current(on, cur_disk, cur_dir, h_off, v_off); }

// After a re-render: the roots line, the tree window (no header, no panel)
// and the panel values.
void redraw_tree_window(int highlight) {
  redraw_tree_top_line(highlight);
  tree_display(highlight, 0, 0, mode);
  display_disk_stat_box_fill(1);
}

// Re-renders the cursor disk's column, with a please-wait box on big disks.
void rebuild_cursor_disk(const std::string& notice) {
  std::unique_ptr<AreaBlock> area;
  // Decided once, before the rebuild, so that the box is closed exactly when it was opened.
  const bool box = tree_disk_entry_count(cur_disk) > big_disk;
  if (box) say_middle(area, notice + please_wait_tail, 3, 0);
  rebuild_tree("", rebuild_current_disk, 0);
  if (box) say_middle(area, "", 4, 2);
}

int disk_width_change() {
  TreeLock lock = lock_tree();
  return tree_model().disk_width_change;
}

// Takes the entries below the cursor directory out of the tree, and with
// itself the directory too (never a root); answers how many went.
int remove_subtree(bool itself, int shift) {
  const Cursor c = cursor();
  const std::string prefix = subtree_prefix(c.path);
  // The caller may already have these bits set, so their old values are put back rather than
  // cleared.
  const bool bulk = mode_on(mb::tree_bulk_insert);
  const bool subtree = mode_on(mb::subtree_function_running);
  mode_set(mb::tree_bulk_insert);
  mode_set(mb::subtree_function_running);
  int removed = 0;
  while (c.dir + 1 < tree_disk_entry_count(c.disk) && begins_with(tree_entry_path(c.disk, c.dir + 1), prefix)) {
    VXTreeDeleteDir(c.disk, c.dir + 1, 0);
    ++removed;
  }
  mode_put(mb::tree_bulk_insert, bulk);
  mode_put(mb::subtree_function_running, subtree);
  // The bits are restored by now, so the directory's own deletion runs under the caller's modes.
  // Index 0 is the root and stays.
  if (itself && c.dir > 0) {
    VXTreeDeleteDir(c.disk, c.dir, shift);
    ++removed;
  }
  return removed;
}

// The index of the entry of disk whose path is exactly path, searched
// below line from; -1 when none.
int find_below(int disk, int from, const std::string& path) {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  if (disk < 0 || disk >= m.tree_disk_count) return -1;
  for (int l = from + 1; l < m.disk(disk).entry_count(); ++l)
    if (m.entry(disk, l).path == path) return l;
  return -1;
}

// The grid line of the cursor directory after its name changed: the old
// name and its size field blanked, the new name written as the tree file
// keeps names (blanks as the name blank, layout characters marked).
void write_name_on_line(const Cursor& c, const std::string& name) {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  // The grid can have fewer lines than the disk has entries, for example before it has been
  // rendered.
  if (c.dir >= static_cast<int>(m.lines.size())) return;
  TreeLine& line = m.lines[static_cast<size_t>(c.dir)];
  const int at = c.start_column + c.name_column;
  // Needs the copy taken before the rename: it blanks the old name's length plus the 7 cells of
  // the size field, so a shorter new name leaves no remains.
  line.blank_range(at, c.name_length + 7);
  std::vector<TreeCell> cells = name_cells(name);
  line.put(at, cells.data(), static_cast<int>(cells.size()));
}

// The entry's size text after its name on its line.
void write_size_text(int disk, int dir) {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  if (dir <= 0 || dir >= static_cast<int>(m.lines.size())) return;
  const TreeDirEntry& e = m.entry(disk, dir);
  TreeLine& line = m.lines[static_cast<size_t>(dir)];
  const int at = m.disk(disk).start_column + e.name_column + e.name_length;
  // The size field is 7 cells wide, and a zero character in it is drawn as a blank so that the
  // whole field is overwritten.
  for (int k = 0; k < 7; ++k) {
    const char ch = e.size_text[static_cast<size_t>(k)];
    line.put(at + k, cell_from_size_char(ch ? ch : ' '));
  }
}

// The text a failed directory rename shows, by the error of the rename.
const char* rename_error_text(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "RENAME ERROR: ERROR ACCESSING NEW OR OLD PATH";
    case ENOENT: return "RENAME ERROR: OLD PATH NO LONGER EXISTS.  REMAKE THE TREE!!";
    case EXDEV: return "RENAME ERROR: CAN NOT MOVE A FILE TO A DIFFERENT DEVICE";
    default: return rename_failed_text;
  }
}

// Renames a directory on disk without ever replacing what has the new
// name: 0 or the errno of the failure.
int rename_directory(const std::string& from, const std::string& to) {
  const std::string host_from = platform::host_path(from);
  const std::string host_to = platform::host_path(to);
  if (host_from.empty() || host_to.empty()) return ENOENT;
  return platform::rename_file(host_from, host_to, false);
}

// A new directory name: no "/" (it would move the directory elsewhere),
// and not "." or "..".
bool acceptable_directory_name(const std::string& name) {
  return name.find('/') == std::string::npos && name != "." && name != "..";
}

// One level made: 0, 5 when the name exists already, or the error,
// reported in the codes the callers tell apart.
int make_level(const std::string& path) {
  int rc = platform::DosMkDir(path);
  if (rc == rc_os::ACCESS_DENIED) {
    // Access denied also answers an existing name; a name that is not there
    // was refused for want of rights.
    uint16_t attr = 0;
    // When the name does exist, rc stays at access denied, the 5 that tree_cmd_insert takes as
    // "already there" and not as a failure.
    if (platform::DosQFileMode(path, attr) != 0) rc = rc_os::CANNOT_MAKE;
  } else if (rc == rc_os::WRITE_PROTECT || rc == rc_os::SHARING_VIOLATION) {
    rc = rc_os::DRIVE_LOCKED;
  }
  return rc;
}

// The levels of an insert path; false when one cannot name a directory.
bool split_levels(const std::string& text, std::vector<std::string>& levels) {
  levels.clear();
  std::string level;
  // The added backslash closes the last level, so "A\B" gives A and B without a special case after
  // the loop. Empty text gives no levels and answers false.
  for (char ch : text + "\\") {
    if (ch != '\\') {
      level += ch;
      continue;
    }
    // An empty level (a doubled or final '\') names nothing.
    if (!level.empty()) {
      if (!acceptable_directory_name(level)) return false;
      levels.push_back(level);
    }
    level.clear();
  }
  return !levels.empty();
}

}  // namespace

// ---------------------------------------------------------------- rename

int tree_cmd_rename() {
  TRACE_FUNC();
  if (refused_outside_the_tree()) return -1;
  const Cursor c = cursor();
  if (c.dir == 0 || c.path.empty()) {
    confirmed_error("ERROR:  Can't RENAME ROOT directory!!");
    return -1;
  }
  std::string now = c.path;
  if (int rc = set_path(now, 0); rc != 0) {
    // Result 3 gives no message and goes straight to -2.
    if (rc != 3 && timed_error(no_directory_text)) return 27;
    return -2;
  }
  bar(0);

  const int row = c.dir - v_off + tree_window_top;
  // With the disk at column 0, the name at 4 and no scrolling, the field starts at 4 and is 76
  // wide, up to the screen edge. The clamp keeps it on screen when the tree is scrolled sideways.
  const int column = std::clamp(c.start_column + c.name_column - h_off, 0, 79);
  const int width = IsFloppy(c.path) == 0 ? 12 : 80 - column;
  std::string name = c.name;
  // A slash can be typed here but is refused by acceptable_directory_name after Enter, which leads
  // to the general rename error.
  const std::string accepted = std::string(name_characters) + "./";
  const int answer = get_screen_e(name, width, 0, edit_field_fore_color, edit_field_back_color, "\x1b", "=",
                                  accepted.c_str(), row, column, 0);
  auto put_line_back = [&c] {
    vxtree_line(0, c.dir, screen_columns, 0, 0);
    bar(1);
  };
  if (answer != 13 || name.empty() || name == c.name) {
    put_line_back();
    return -1;
  }

  const std::string parent = parent_of(c.path);
  // The old name is cut off the end of the path: "C:\A\OLD" loses 3 characters and becomes "C:\A\"
  // plus the new name.
  const std::string new_path = c.path.substr(0, c.path.size() - c.name.size()) + name;
  // Steps out to the parent first, so that the directory being renamed is not the current one.
  platform::DosChDir(parent);
  const int error = acceptable_directory_name(name) ? rename_directory(c.path, new_path) : EINVAL;
  if (error != 0) {
    put_line_back();
    message_line_notice(rename_error_text(error));
    return -1;
  }

  // The width of the disk's column follows its widest name.
  const int new_length = cell_width(name);
  // Name column, name length and 8 more cells make up the width an entry needs. At column 4 a name
  // of 8 needs 20: in a column 20 wide, growing to 9 needs 21 and forces a rebuild. Shrinking
  // matters only when this name filled the width exactly, because otherwise a wider entry sets it.
  bool rebuild = false;
  if (new_length > c.name_length) rebuild = c.name_column + new_length + 8 > c.column_width;
  else if (new_length < c.name_length) rebuild = c.name_column + c.name_length + 8 == c.column_width;

  {
    TreeLock lock = lock_tree();
    TreeDirEntry& e = tree_model().entry(c.disk, c.dir);
    e.path = new_path;
    e.name = name;
    e.name_length = new_length;
  }
  tree_edited = 1;
  current_path.set(new_path);
  platform::DosChDir(new_path);
  write_name_on_line(c, name);
  vxtree_line(0, c.dir, screen_columns, 0, 0);

  std::unique_ptr<AreaBlock> area;
  say_middle(area, "Rebuilding Tree Data after RENAME!  Please wait.." + please_wait_tail, 3, 0);
  {
    // The subtree's paths follow; it ends at the first line outside it.
    TreeLock lock = lock_tree();
    TreeDisk& d = tree_model().disk(c.disk);
    // The prefix comes from the copied old path, since the entry itself already has the new one.
    // Only the front of each path is replaced, so "C:\OLD\X" becomes "C:\NEW\X".
    const std::string old_prefix = subtree_prefix(c.path);
    const std::string new_prefix = subtree_prefix(new_path);
    for (int l = c.dir + 1; l < d.entry_count(); ++l) {
      std::string& p = d.entries[static_cast<size_t>(l)].path;
      if (!begins_with(p, old_prefix)) break;
      p = new_prefix + p.substr(old_prefix.size());
    }
  }

  if (rebuild) update_disk_maxwidth();
  // The width is measured again before the change is read. If it did not change, redrawing this
  // one line is enough and the costly rebuild is skipped.
  if (rebuild && disk_width_change() != 0) {
    rebuild_tree("", rebuild_current_disk, 0);
    say_middle(area, "", 4, 2);
    redraw_tree_window(1);
  } else {
    say_middle(area, "", 4, 2);
    // Blanking the old name also wiped its size field, so the size is written again behind the new
    // name when sizes are shown.
    if (tree_stat) write_size_text(c.disk, c.dir);
    put_line_back();
  }
  return 0;
}

// ---------------------------------------------------------------- collapse and prune

int tree_cmd_delete_dirs(int report) {
  TRACE_FUNC();
  if (refused_outside_the_tree()) return 0;
  return tree_remove_dirs_proc(report, collapse);
}

// Takes entries out of the tree only; nothing is deleted on disk. A collapse keeps the cursor
// directory, while a prune removes it too unless it is the root. The answer is 0 in every case, so
// a caller that needs the number removed must compare entry counts.
int tree_remove_dirs_proc(int report, int kind) {
  TRACE_FUNC();
  const Cursor c = cursor();
  auto already_collapsed = [&] {
    if (!report) return;
    confirmed_error(message_format("Disk %s already collapsed!", {c.path}));
  };
  if (mode_on(mb::host_mode) || c.entry_count <= 1) {
    already_collapsed();
    return 0;
  }
  mode_set(mb::tree_dirs_changing);
  tree_edited = 1;
  int32_t disk, dir, v, h, left;
  save_tree_position(disk, dir, v, h, left);
  bar(0);
  int removed = remove_subtree(false, 0);
  // Must come before the prune step, because remove_subtree reads the cursor again to learn which
  // directory to take out.
  restore_tree_position(disk, dir, v, h, left);
  if (kind == prune) removed += remove_subtree(true, 0);

  if (removed > 0) {
    // Marks the collapsed directory as having hidden children. After a prune that directory is
    // gone, so there is no line to mark.
    if (kind != prune) VXTreeWriteLevel('+');
    update_disk_maxwidth();
    rebuild_tree("", rebuild_current_disk, 0);
    redraw_tree_window(kind != prune);
  } else {
    bar(1);
    already_collapsed();
  }
  mode_clear(mb::tree_dirs_changing);
  return 0;
}

// ---------------------------------------------------------------- rescan

int tree_cmd_insert_dirs() {
  TRACE_FUNC();
  if (refused_outside_the_tree()) return 0;
  mode_set(mb::inserting_dirs);
  // Its destructor clears both mode bits on every way out, including the early returns below.
  struct EndOfRescan {
    ~EndOfRescan() {
      mode_clear(mb::tree_dirs_changing);
      mode_clear(mb::inserting_dirs);
    }
  } end_of_rescan;
  if (mode_on(mb::host_mode)) return 0;
  const Cursor c = cursor();
  std::string path = c.path;
  if (path.empty() || set_path(path, 1) != 0) return 0;
  tree_edited = 1;
  current_path.set(path);
  tree_dir_change_pending = 0;
  mode_set(mb::tree_dirs_changing);

  const int depth = ask_popup(message_row, "EXPAND TREE to ROOT DIRECTORIES LEVEL ONLY", 1, 0);
  if (depth == 27) return 0;
  // Answer 1 reads one level, and any other answer except Escape reads all of them.
  insert_depth_choice = depth == 1 ? 1 : 2;

  update_disk_maxwidth();
  int removed = 0;
  if (c.entry_count > 1) {
    // The number removed is taken from the entry counts: 40 before and 1 after gives 39.
    const int before = tree_disk_entry_count(c.disk);
    tree_remove_dirs_proc(0, collapse);
    removed = before - tree_disk_entry_count(c.disk);
  }

  std::unique_ptr<AreaBlock> area;
  say_middle(area,
             insert_depth_choice == 1 ? "Reading Root Directories ONLY!   [  0%] Please wait.." + please_wait_tail
                                      : "Reading All Directories in Disk! [  0%] Please wait.." + please_wait_tail,
             3, 0);
  int32_t disk, dir, v, h, left;
  save_tree_position(disk, dir, v, h, left);
  int found = 0;
  double sum = 0;
  const int rc = VXTreeGetDirs(found, c.path, 2, 1, sum);
  restore_tree_position(disk, dir, v, h, left);
  update_disk_maxwidth();
  VXTreeWriteLevel('\xC4');
  if (found == 0) VXSleep(400);
  say_middle(area, "", 4, 2);

  // Removed entries count as well: when the scan finds nothing, the grid still shows the old lines
  // until it is rebuilt.
  if (found > 0 || removed > 0) {
    if (c.dir != 0 && refresh_dirsizes_flag) tree_stats_thread();
    rebuild_cursor_disk("TREE Rebuild after DIR INSERTS/DELETES.  Please wait..");
    redraw_tree_window(1);
  }
  if (found == 0 && rc != 0) confirmed_error(message_format("No Directories found under Disk %s!", {c.path}));
  return 0;
}

// ---------------------------------------------------------------- remove

int tree_cmd_delete(int kind, int, int report, int redraw) {
  TRACE_FUNC();
  if (refused_outside_the_tree()) return -2;
  tree_edited = 1;
  if (kind == prune) {
    tree_remove_dirs_proc(0, prune);
    return 0;
  }
  const Cursor c = cursor();
  if (c.dir == 0 || c.path.empty()) {
    if (report) platform::refusal_beep();
    return -2;
  }
  std::string path = c.path;
  if (set_path(path, 0) != 0) {
    // Gone from the disk: out of the tree with it.
    tree_remove_dirs_proc(0, prune);
    return 0;
  }
  const bool speed = speed_delete_flag != 0;
  if (!speed) bar(0);
  tree_dir_change_pending = 0;
  current_path.set(c.path);
  // On a floppy the root is used instead of the real parent, so "A:\X\Y" steps out to "A:\".
  const std::string parent = IsFloppy(c.path) == 0 ? c.path.substr(0, 2) + "\\" : parent_of(c.path);
  if (platform::DosChDir(parent) != 0) {
    // Not out of the directory: it is not removed.
    const bool escaped = report && timed_error(message_format("ERROR: %s Directory could not be DELETED! ", {c.path}));
    bar(1);
    return escaped ? 27 : -2;
  }
  std::string now;
  if (get_path(now) == 0) current_path.set(now);

  if (platform::DosRmDir(c.path) != 0) {
    std::string pattern = c.path;
    const char last = pattern.empty() ? '\0' : pattern.back();
    // Adds a backslash unless the path already ends in one or in a colon, so "C:\A" becomes
    // "C:\A\*.*".
    if (!(last == '\\' || last == ':' || pattern.size() == 1)) pattern += '\\';
    pattern += "*.*";
    std::vector<platform::FileFindBuf> buf;
    platform::HDir h = platform::HDIR_CREATE;
    uint16_t n = 1;
    const int found = platform::DosFindFirst(pattern, h, 0, buf, n);
    if (found == 0) platform::DosFindClose(h);
    // The search after a failed removal tells the causes apart. Path not found means that the
    // directory no longer exists, so control goes on to drop it from the tree; a match means that
    // it still has contents, and any other result is reported as in use.
    if (found != rc_os::PATH_NOT_FOUND) {
      bool escaped = false;
      if (report) {
        platform::refusal_beep();
        escaped = timed_error(found == 0 ? std::string("ERROR: Directory Deletion FAILED! ") +
                                               "\n\n  File(s) exist in the directory!"
                                         : message_format("ERROR: %s Directory could not be DELETED! ", {c.path}) +
                                               "\n" + "LIKELY CAUSE: DIR is currently in USE by another SESSION" +
                                               " or a READONLY file was not deleted!");
      }
      bar(1);
      return escaped ? 27 : -2;
    }
  }

  // Entries below it can only be stale ones: the directory was empty.
  remove_subtree(true, 1);
  if (!speed) {
    // Without redraw the entries are gone but the grid keeps its old lines, so a caller removing
    // several directories can leave the rebuild until the end.
    if (redraw) {
      update_disk_maxwidth();
      rebuild_cursor_disk("Tree Rebuild after DIR DELETE.  Please wait..");
      redraw_tree_top_line(0);
      tree_display(0, 0, 0, mode);
    }
    display_disk_stat_box_fill(1);
  }
  bar(1);
  return 0;
}

// ---------------------------------------------------------------- make

int tree_cmd_insert(int prompt, int move, std::string& name, int mark, int announce, int tree_only) {
  TRACE_FUNC();
  if (refused_outside_the_tree()) return -1;
  const Cursor start = cursor();
  const bool floppy = IsFloppy(start.path) == 0;
  if (!floppy) {
    std::string p = start.path;
    if (int rc = set_path(p, 1); rc != 0) {
      if (rc != 3 && timed_error(no_directory_text)) return 27;
      return rc;
    }
  }
  tree_edited = 1;
  UpcaseOff typed_as_is;
  if (prompt) {
    static Queue no_history = nullptr;
    Queue* q = history_queue('r');
    if (get_destination_req("INSERT DIRECTORY name: ", name, q ? *q : no_history, 0, 0, 2, 0, 1) != 1) return 27;
  }

  std::unique_ptr<AreaBlock> area;
  auto remove_box = [&area] {
    if (area) say_middle(area, "", 4, 1);
  };
  std::vector<std::string> levels;
  if (!split_levels(name, levels)) {
    int rc = rc_os::INVALID_NAME;
    if (prompt) {
      platform::refusal_beep();
      if (timed_error(creation_failed_text)) rc = 27;
    }
    return rc;
  }
  if (!floppy) {
    std::string p = start.path;
    set_path(p, 1);
  }

  const bool subtree = mode_on(mb::subtree_function_running);
  const int draw = mode_on(mb::file_function_running) ? 0 : 1;
  const int highlight = subtree ? 0 : 1;
  std::string base = start.path;
  int result = 0;
  // At the top of each pass the cursor must be on the entry for base, since the insert uses it as
  // the parent. From "C:\", the name "A\B" first makes "C:\A", moves there, and then makes
  // "C:\A\B".
  for (size_t k = 0; k < levels.size(); ++k) {
    const std::string& level = levels[k];
    std::string target;
    join_dir_path(target, base, level);
    if (announce && floppy) {
      remove_box();
      say_middle(area, message_format("Making Directory: %s", {target}), 3, 1);
      VXSleep(250);
    }
    // Being able to change into the target proves that it exists, so nothing is made. With
    // tree_only a missing directory is accepted without touching the disk.
    if (platform::DosChDir(target) == 0) result = 5;
    else if (tree_only) result = 0;
    else result = make_level(target);

    if (result != 0 && result != 5) {
      if (prompt) {
        remove_box();
        platform::refusal_beep();
        if (timed_error(creation_failed_text)) result = 27;
      }
      break;
    }
    // IsDirectory answers 0 for a directory, so any other answer here means that the existing name
    // belongs to a file.
    if (result == 5 && IsDirectory(target) != 0) {
      remove_box();
      platform::refusal_beep();
      result = timed_error(file_has_name_text) ? 27 : -1;
      break;
    }

    int has_dirs = 0;
    // Looks one level down for subdirectories, so that the new entry can be marked as having some.
    // A subtree function skips this.
    if ((result == 5 || move) && !subtree) {
      double sum = 0;
      VXTreeGetDirs(has_dirs, target, 1, 0, sum);
    }
    const int index = VXTreeInsertDir(level, cur_disk, cur_dir, highlight, mark && has_dirs > 0 ? 1 : 0, 1, 1);
    // A directory that already exists on disk counts as success from here on; 5 comes back only
    // when its entry was in the tree too, shown by a negative index.
    result = 0;
    if (move && index != 0) {
      if (index < 0) result = 5;
      const int line = index < 0 ? -index : index;
      // A child lies below its parent in the list, so the move is always downward, by the
      // difference of the two lines.
      if (line > cur_dir) tree_move(draw, highlight, key::down, line - cur_dir, 0);
    }

    if (k + 1 < levels.size()) {
      // Without move, or when the insert gave 0, the cursor may not be on the new level yet. It is
      // looked up by its exact path below the cursor, because the next level needs it as parent.
      if (tree_current_entry_path() != target) {
        const int line = find_below(cur_disk, cur_dir, target);
        if (line > cur_dir) tree_move(draw, highlight, key::down, line - cur_dir, 0);
      }
      std::string p = target;
      if (int rc = set_path(p, 1); rc != 0) {
        result = rc;
        break;
      }
      base = target;
    }
  }
  remove_box();
  return result;
}

// ---------------------------------------------------------------- size fields

void tree_cmd_stats() {
  TRACE_FUNC();
  tree_edited = 1;
  if (!mode_on(mb::tree_loading)) update_disk_info(0);
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  for (int d = 0; d < m.tree_disk_count; ++d) {
    stats_percent_proc(d);
    TreeDisk& disk = m.disk(d);
    // Grid line l carries entry l of each disk side by side, each at its own start column.
    // Starting at 1 leaves the root line alone, and the second test stops at the end of the grid.
    for (int l = 1; l < disk.entry_count() && l < static_cast<int>(m.lines.size()); ++l) {
      const TreeDirEntry& e = disk.entries[static_cast<size_t>(l)];
      TreeLine& line = m.lines[static_cast<size_t>(l)];
      const int at = disk.start_column + e.name_column + e.name_length;
      for (int k = 0; k < 7; ++k) {
        const char ch = e.size_text[static_cast<size_t>(k)];
        // With tree_stat off the same 7 cells are filled with blanks, so this one loop both shows
        // and hides the sizes.
        line.put(at + k, cell_from_size_char(tree_stat && ch ? ch : ' '));
      }
    }
  }
}
