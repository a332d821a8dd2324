/*
 * Keeps the tag and backup state of files in queues of full names and copies it into the fields
 * that the rows display. A single change passes from do_tag or do_backup through the general
 * checks to tag_proc or backup_proc, which changes the queue first and then the entry or popup
 * row. After a load the check-all routines go the other way and fill the fields from the queues.
 * Plain marks have no queue: they live in the items, with their count and bytes in the window
 * record. The bulk commands run the same steps over the items and redraw with show_files.
 */
#include "filelist/marks.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/item_paths.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "filelist/rename_delete.h"
#include "include/window_types.h"
#include "state/list_state.h"
#include "state/popup_items.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/drives.h"

Queue show_all_queue = nullptr;
int16_t toggle_mark_all_state = 0;
int16_t toggle_tag_all_state = 0;
int16_t toggle_backup_all_state = 0;

namespace {

Queue& parm_queue(char key) {
  // A key without a queue gets this shared null queue, so callers always have a reference to pass
  // on; searching and removing treat null as empty.
  static Queue none = nullptr;
  Queue* q = history_queue(key);
  return q ? *q : none;
}

bool valid(int n) { return n >= 0 && n < static_cast<int>(file_list.size()); }

constexpr int code_todo = 194;
constexpr int code_todo_second = 200;

// The items of the todo popup shown, when the view is one: their marks
// live in the popup engine's records, not in the file list under it.
std::vector<PopupItem>* todo_items(int view_type) {
  return popup_items && is_todo_popup_type(view_type) ? popup_items : nullptr;
}

PopupItem* todo_item(int n, int view_type) {
  std::vector<PopupItem>* items = todo_items(view_type);
  if (!items || n < 0 || n >= static_cast<int>(items->size())) return nullptr;
  return &(*items)[static_cast<size_t>(n)];
}

// Gone entries a mark never touches ("*REMOVED" has no name left either).
bool untouchable(const FileListEntry& e) {
  return e.name == "*DELETED" || e.name == "*SDELETED" || e.name == "*RENAMED";
}

// The full name of item n; empty for a gone item, which has none.
std::string full_name(int n) {
  std::string name;
  if (std::vector<PopupItem>* items = todo_items(mode.load())) {
    // A todo row without a file name names no file.
    if (n < 0 || n >= static_cast<int>(items->size()) || (*items)[static_cast<size_t>(n)].path.empty()) return name;
  } else if (valid(n) && is_gone_name(file_list[static_cast<size_t>(n)].name)) {
    return name;
  }
  // A failed set-up may leave part of a name, so it is cleared. Queue searches and additions in
  // this file take an empty name as no file.
  if (setup_filename(n, name, 1) != 0) name.clear();
  return name;
}

bool queued(Queue q, const std::string& name) {
  if (name.empty() || !q) return false;
  for (QueueNode* node = q->head; node; node = node->next) {
    if (q_text(node) == name) return true;
  }
  return false;
}

// Removes the first queued name equal to name; true when there was one.
bool unqueue(Queue& q, const std::string& name) {
  if (name.empty() || !q) return false;
  for (QueueNode* node = q->head; node; node = node->next) {
    if (q_text(node) != name) continue;
    // The cursor is put on the node by walking to it.
    const char* item = q_first(q);
    while (item && q->cursor != node) item = q_next(q, 1);
    // Deletion works on the queue's cursor, not on a node, so the walk before it is needed. Names
    // are compared exactly, including case.
    return q_delete_current(q);
  }
  return false;
}

// One lookup per item in a set replaces a walk through the whole queue per item, which matters
// when both list and queue are long.
std::unordered_set<std::string> names_of(Queue q) {
  std::unordered_set<std::string> names;
  if (q) {
    names.reserve(static_cast<size_t>(q->count) * 2);
    for (QueueNode* node = q->head; node; node = node->next) names.insert(q_text(node));
  }
  return names;
}

// A size text that does not begin with a number counts as 0.
double size_of(const FileListEntry& e) { return std::atof(e.size_text.c_str()); }

// The item leaves a TAG or BACKUP list: its marks and size come off the
// window's totals and it shows the banner of a removed file.
void leave_list(int command, int n) {
  FileListEntry& e = file_list[static_cast<size_t>(n)];
  // The size is read before delete_update, which changes the entry.
  const double size = size_of(e);
  if (WindowRecord* w = current_window) {
    if (e.mark == 1 || e.mark == 3) {
      // When the last marked item goes, the bytes are set to exactly 0 instead of being
      // subtracted, so no remainder can stay in the sum.
      if (w->marked_count <= 1) {
        w->marked_count = 0;
        w->marked_bytes = 0;
      } else {
        --w->marked_count;
        w->marked_bytes -= size;
      }
    }
    w->total_bytes -= size;
  }
  delete_update(command, n, 0);
}

// The please-wait box one row below its usual place.
void wait_box(std::unique_ptr<AreaBlock>& area, const std::string& text, int action) {
  // The offset is shared by all middle boxes, so it is changed for this one call and put back.
  const int16_t offset = middle_box_offset.load();
  middle_box_offset = 1;
  say_middle(area, text, action, 0);
  middle_box_offset = offset;
}

// A quick test for a plain list: its one directory must occur in a queued
// name, else no entry can be marked. A list over many directories has no
// one directory to test.
bool list_may_hold_queued(Queue q) {
  if (multi_directory_list() || mode_on(mb::show_all_mode) || file_list.empty()) return true;
  std::string first = full_name(0);
  size_t cut = first.find_last_of('\\');
  // For C:\WORK\A.TXT the directory is C:\WORK; a name with no backslash is cut at the drive
  // colon. If the first entry is gone its name is empty, nothing can be tested, and the walk goes
  // ahead.
  if (cut == std::string::npos) cut = first.find_last_of(':');
  if (cut == std::string::npos) return true;
  const std::string dir = first.substr(0, cut);
  for (QueueNode* node = q->head; node; node = node->next) {
    // The directory may occur anywhere in the name, so C:\WORK also meets C:\WORK2. That costs an
    // unneeded walk but does not change a mark, since the walk compares full names.
    if (q_text(node).find(dir) != std::string::npos) return true;
  }
  return false;
}

bool long_scan(Queue q, size_t count) {
  const int64_t items = static_cast<int64_t>(count);
  const int64_t limit = num_files_sort_search_msg.load();
  // The product stands for the work of comparing items with names: at a limit of 1000, 200 items
  // and 6 names give 1200 and the box appears. 64-bit numbers keep the product from overflowing.
  return items > limit || items * q_count(q) > limit;
}

// The items whose marks a walk recomputes: a todo popup's rows, or the
// loaded list.
struct MarksWalk {
  std::vector<PopupItem>* items = nullptr;
  int count = 0;
  // A reference is returned so that a walk writes straight into the row or entry. The index must
  // be below count.
  int16_t& tag(int i) {
    return items ? (*items)[static_cast<size_t>(i)].tag : file_list[static_cast<size_t>(i)].tag;
  }
  int16_t& backup(int i) {
    return items ? (*items)[static_cast<size_t>(i)].backup : file_list[static_cast<size_t>(i)].backup;
  }
};

// Whether the marks of the list are to be walked for queue q; the
// please-wait box is shown for a long walk.
bool start_marks_walk(Queue q, int code, const char* status, std::unique_ptr<AreaBlock>& area, bool& boxed,
                      MarksWalk& walk) {
  if (q_count(q) == 0) return false;
  if (code == code_todo || code == code_todo_second) {
    walk.items = todo_items(mode.load());
    if (!walk.items) return false;
    walk.count = static_cast<int>(walk.items->size());
  } else {
    if (!list_may_hold_queued(q)) return false;
    // The smaller of the two counts is used, so that an index stays inside the vector if they
    // differ.
    walk.count = std::min<int>(file_list_count, static_cast<int>(file_list.size()));
  }
  boxed = long_scan(q, static_cast<size_t>(walk.count));
  if (boxed) {
    wait_box(area, std::string("Checking Files \"") + status + " STATUS\".  Please wait...          ", 3);
  }
  return true;
}

void redraw_after_all(WindowRecord* w) {
  if (!w) return;
  // The flags choose the branch of show_files that draws the rows again in place: no full redraw,
  // so page, frame and cursor stay where they are.
  w->saved_item = file_no.load();
  w->clear(win_full_redraw);
  w->set(win_rows_changed);
  w->set(win_redraw_rows);
  w->set(win_redraw_header);
}

}  // namespace

Queue& tag_queue() { return parm_queue('T'); }
Queue& dynamic_backup_queue() { return parm_queue('O'); }
Queue& permanent_backup_queue() { return parm_queue('N'); }

void unqueue_marks(const std::string& name) {
  // A file may be in several queues at once, so all three are tried; a name that is not there
  // changes nothing.
  unqueue(tag_queue(), name);
  unqueue(dynamic_backup_queue(), name);
  unqueue(permanent_backup_queue(), name);
}

bool rename_queued(Queue& q, const std::string& old_name, const std::string& new_name) {
  // The new name enters only if the old one was queued, so renaming a file without the mark does
  // not give it one.
  if (!unqueue(q, old_name)) return false;
  add_q_unique(q, mark_queue_limit, new_name);
  return true;
}

int set_tag_queue(int n) {
  TRACE_FUNC();
  const std::string name = full_name(n);
  if (!name.empty()) add_q_unique(tag_queue(), mark_queue_limit, name);
  return 0;
}

int set_backup_queue(int command, int n) {
  TRACE_FUNC();
  const std::string name = full_name(n);
  if (name.empty()) return 0;
  // An answer of 0 means the name is on a floppy. The 1 returned for it makes backup_proc show its
  // message, while an item without a name is passed over silently with 0.
  if (IsFloppy(name) == 0) return 1;
  Queue& q = is_cmd_backup_dynamic(command) ? dynamic_backup_queue() : permanent_backup_queue();
  add_q_unique(q, mark_queue_limit, name);
  return 0;
}

int check_tag(int n) { return queued(tag_queue(), full_name(n)) ? 1 : 0; }

int check_backup(int n) {
  const std::string name = full_name(n);
  const bool dynamic = queued(dynamic_backup_queue(), name);
  const bool permanent = queued(permanent_backup_queue(), name);
  // Both queues together give 'B', the dynamic one alone 'D', the permanent one alone 'P', neither
  // 0. check_backup_all uses the same letters.
  return dynamic && permanent ? 'B' : dynamic ? 'D' : permanent ? 'P' : 0;
}

void check_tag_all(int code) {
  TRACE_FUNC();
  Queue q = tag_queue();
  std::unique_ptr<AreaBlock> area;
  bool boxed = false;
  MarksWalk walk;
  if (!start_marks_walk(q, code, "TAG", area, boxed, walk)) return;
  const std::unordered_set<std::string> names = names_of(q);
  int found = 0;
  // The walk stops when as many items matched as names are queued: with 3 names, after the third
  // match. Items behind that point are not written and keep the tag they had.
  for (int i = 0; i < walk.count && found < q_count(q); ++i) {
    const int tag = names.count(full_name(i)) ? 1 : 0;
    walk.tag(i) = static_cast<int16_t>(tag);
    found += tag;
  }
  if (boxed) wait_box(area, "", 4);
}

void check_backup_all(int code) {
  TRACE_FUNC();
  Queue q = dynamic_backup_queue();
  std::unique_ptr<AreaBlock> area;
  bool boxed = false;
  MarksWalk walk;
  if (!start_marks_walk(q, code, "BACKUP", area, boxed, walk)) return;
  const std::unordered_set<std::string> dynamic = names_of(q);
  const std::unordered_set<std::string> permanent = names_of(permanent_backup_queue());
  const int count = walk.count;
  // The walk ends once every queued name has been met in both queues.
  size_t dynamic_found = 0, permanent_found = 0;
  for (int i = 0; i < count && (dynamic_found < dynamic.size() || permanent_found < permanent.size()); ++i) {
    const std::string name = full_name(i);
    const bool d = dynamic.count(name) != 0;
    const bool p = permanent.count(name) != 0;
    // A bool adds 0 or 1, so each counter grows by one per match in its own set.
    dynamic_found += d;
    permanent_found += p;
    walk.backup(i) = static_cast<int16_t>(d && p ? 'B' : d ? 'D' : p ? 'P' : 0);
  }
  if (boxed) wait_box(area, "", 4);
}

int tag_proc(int command, int n, int view_type) {
  TRACE_FUNC();
  const bool in_tag_list = mode_on(mb::tag_list_mode);
  // The list counts as changed as soon as the command arrives, even if the item then proves
  // untouchable or was not queued.
  if (in_tag_list) mode_set(mb::tag_list_changed);
  if (PopupItem* item = todo_item(n, view_type)) {
    const std::string name = full_name(n);
    // A row without a file is never shown tagged (a toggle flips the word first).
    if (name.empty()) {
      item->tag = 0;
      return 0;
    }
    if (is_cmd_tag(command)) {
      set_tag_queue(n);
      item->tag = 1;
      return 0;
    }
    // If the name was not queued, the row and the header stay as they are.
    if (!unqueue(tag_queue(), name)) return 0;
    item->tag = 0;
    header_mark(view_type);
    return 0;
  }
  // Another popup's rows name no file; the list under it is not theirs.
  if (view_type == special_edit_mode || !valid(n)) return 0;
  FileListEntry& e = file_list[static_cast<size_t>(n)];
  if (untouchable(e)) return 0;
  if (is_cmd_tag(command)) {
    set_tag_queue(n);
    // In the tag list the field is left alone; there, tagging again just makes sure the name is
    // queued.
    if (!in_tag_list) e.tag = 1;
    return 0;
  }
  // The name must be built and removed from the queue before leave_list, which replaces the
  // entry's name with a banner.
  if (!unqueue(tag_queue(), full_name(n))) return 0;
  if (in_tag_list) leave_list(command, n);
  else e.tag = 0;
  header_mark(view_type);
  return 0;
}

int backup_proc(int command, int n, int view_type) {
  TRACE_FUNC();
  if (mode_on(mb::dynamic_backup_list_mode) || mode_on(mb::permanent_backup_list_mode)) {
    mode_set(mb::backup_list_changed);
  }
  if (PopupItem* item = todo_item(n, view_type)) {
    const std::string name = full_name(n);
    if (name.empty()) {
      item->backup = 0;
      return 0;
    }
    if (is_cmd_backup_dynamic(command) || is_cmd_backup_permanent(command)) {
      if (set_backup_queue(command, n) == 1) {
        return Say_time_confirm_cleanup("     You can not backup FLOPPY FILES!     ", 1, 1);
      }
    } else {
      unqueue(is_cmd_unbackup_dynamic(command) ? dynamic_backup_queue() : permanent_backup_queue(), name);
    }
    // The letter is read back from both queues, because the other kind may still hold the file:
    // taking a 'B' row out of the dynamic queue leaves 'P'.
    item->backup = static_cast<int16_t>(check_backup(n));
    return 0;
  }
  if (view_type == special_edit_mode || !valid(n)) return 0;
  FileListEntry& e = file_list[static_cast<size_t>(n)];
  if (untouchable(e)) return 0;
  if (is_cmd_backup_dynamic(command) || is_cmd_backup_permanent(command)) {
    if (set_backup_queue(command, n) == 1) {
      return Say_time_confirm_cleanup("     You can not backup FLOPPY FILES!     ", 1, 1);
    }
    e.backup = static_cast<int16_t>(check_backup(n));
    return 0;
  }
  const bool dynamic = is_cmd_unbackup_dynamic(command);
  if (unqueue(dynamic ? dynamic_backup_queue() : permanent_backup_queue(), full_name(n))) {
    // The item leaves only the list of the queue it was removed from. Ending the dynamic backup
    // inside the permanent list just changes its letter.
    const bool leaves = dynamic ? mode_on(mb::dynamic_backup_list_mode) : mode_on(mb::permanent_backup_list_mode);
    if (leaves) {
      leave_list(command, n);
      header_mark(view_type);
      return 0;
    }
  }
  e.backup = static_cast<int16_t>(check_backup(n));
  return 0;
}

int do_tag(int command, int n, int32_t question, int view_type) {
  TRACE_FUNC();
  std::string buffer, path;
  const int checked = general_setup_proc(command, n, question, buffer, path, view_type);
  // A result other than 0 from the general checks ends the command before any queue is touched and
  // goes to the caller unchanged.
  if (checked != 0) return checked;
  return tag_proc(command, n, view_type);
}

int do_backup(int command, int n, int32_t question, int view_type) {
  TRACE_FUNC();
  std::string buffer, path;
  const int checked = general_setup_proc(command, n, question, buffer, path, view_type);
  if (checked != 0) return checked;
  // Escape, code 27, from the floppy message is passed on; other answers count as done.
  return backup_proc(command, n, view_type) == 27 ? 27 : 0;
}

int toggle_mark_all_proc(int command, int view_type) {
  TRACE_FUNC();
  WindowRecord* w = current_window;
  std::unique_ptr<AreaBlock> area;
  bool boxed = false;
  int16_t state = 0;
  if (command == 125) {
    if (w) {
      // The totals start from zero because each item marked below adds itself again. When marks
      // are switched off nothing is added and zero is the right result.
      w->marked_bytes = 0;
      w->marked_count = 0;
    }
    // The state belongs to the command, not to the items: the first call marks all, whatever
    // single marks exist, and the next one clears all.
    state = toggle_mark_all_state = static_cast<int16_t>(!toggle_mark_all_state);
  } else if (command == 127) {
    state = toggle_tag_all_state = static_cast<int16_t>(!toggle_tag_all_state);
    wait_box(area, state ? "Tagging in progress.  Please wait...          "
                         : "Un_Tagging in progress.  Please wait...          ", 3);
    boxed = true;
  } else {
    state = toggle_backup_all_state = static_cast<int16_t>(!toggle_backup_all_state);
    wait_box(area, state ? "Backing up in progress.  Please wait...          "
                         : "Unbacking Up in progress.  Please wait...          ", 3);
    boxed = true;
  }
  redraw_after_all(w);
  if (is_any_file_list_type(view_type)) {
    const int count = std::min<int>(file_list_count, static_cast<int>(file_list.size()));
    // The permanent-backup toggle fills the permanent queue, as its name says.
    const int backup_on = command == 130 ? 11 : 10;
    const int backup_off = command == 130 ? 13 : 12;
    for (int i = 0; i < count; ++i) {
      FileListEntry& e = file_list[static_cast<size_t>(i)];
      // Bit 0x10 is the directory attribute; directories are passed over, as are gone entries.
      if (untouchable(e) || (e.attrib & 0x10)) continue;
      if (command == 125) {
        e.mark = state;
        if (state && w) {
          w->marked_bytes += size_of(e);
          ++w->marked_count;
        }
      } else if (command == 127) {
        // A removed entry can still carry a plain mark, but it has no name that could enter a
        // queue.
        if (e.name == "*REMOVED") continue;
        tag_proc(state ? 8 : 9, i, view_type);
        if (!mode_on(mb::tag_list_mode)) e.tag = state;
      } else {
        if (e.name == "*REMOVED") continue;
        backup_proc(state ? backup_on : backup_off, i, view_type);
      }
    }
  } else if (view_type == special_edit_mode && popup_items) {
    const int backup_on = command == 130 ? 11 : 10;
    const int backup_off = command == 130 ? 13 : 12;
    for (int i = 0; i < static_cast<int>(popup_items->size()); ++i) {
      if (command == 125) {
        (*popup_items)[static_cast<size_t>(i)].mark = state;
        // Popup rows add to the count alone; no bytes are summed for them.
        if (state && w) ++w->marked_count;
      } else if (command == 127) {
        tag_proc(state ? 8 : 9, i, view_type);
      } else {
        backup_proc(state ? backup_on : backup_off, i, view_type);
      }
    }
  }
  // The box is closed before show_files, so that the rows are drawn on a screen without it.
  if (boxed) wait_box(area, "", 4);
  show_files();
  return LOOP_CONTINUE;
}

int invert_mark_all_proc(int command, int view_type) {
  TRACE_FUNC();
  WindowRecord* w = current_window;
  std::unique_ptr<AreaBlock> area;
  bool boxed = false;
  if (command == 126) {
    if (w) {
      w->marked_bytes = 0;
      w->marked_count = 0;
    }
  } else if (command == 128) {
    wait_box(area, "Invert Tagging in progress.  Please wait...          ", 3);
    boxed = true;
  } else {
    wait_box(area, "Invert Backing up in progress.  Please wait...          ", 3);
    boxed = true;
  }
  redraw_after_all(w);
  if (is_any_file_list_type(view_type)) {
    const int count = std::min<int>(file_list_count, static_cast<int>(file_list.size()));
    for (int i = 0; i < count; ++i) {
      FileListEntry& e = file_list[static_cast<size_t>(i)];
      if (untouchable(e) || (e.attrib & 0x10)) continue;
      if (command == 126) {
        // Only the value 1 is switched off; any other value, 3 included, becomes 1. The totals
        // were zeroed above and are built again from the items that end up marked.
        e.mark = e.mark == 1 ? 0 : 1;
        if (e.mark && w) {
          w->marked_bytes += size_of(e);
          ++w->marked_count;
        }
      } else if (command == 128) {
        if (e.name == "*REMOVED") continue;
        // The new value is worked out before tag_proc runs, since that call may change e.tag
        // itself.
        const int16_t tag = e.tag ? 0 : 1;
        tag_proc(tag ? 8 : 9, i, view_type);
        if (!mode_on(mb::tag_list_mode)) e.tag = tag;
      } else {
        if (e.name == "*REMOVED") continue;
        backup_proc(e.backup ? 12 : 10, i, view_type);
      }
    }
  } else if (view_type == special_edit_mode && popup_items) {
    for (int i = 0; i < static_cast<int>(popup_items->size()); ++i) {
      PopupItem& item = (*popup_items)[static_cast<size_t>(i)];
      if (command == 126) {
        item.mark = item.mark == 1 ? 0 : 1;
        if (item.mark && w) ++w->marked_count;
      } else if (command == 128) {
        // The row's present tag picks the command, and tag_proc then writes the field.
        tag_proc(item.tag ? 9 : 8, i, view_type);
      } else {
        backup_proc(item.backup ? 12 : 10, i, view_type);
      }
    }
  }
  if (boxed) wait_box(area, "", 4);
  show_files();
  return LOOP_CONTINUE;
}
