/*
 * Keeps the tree cursor, a disk number and a line on that disk, and moves it through the in-memory
 * tree. Moves work either on the visible position, scrolling and redrawing as asked, or on a
 * shadow copy that changes without touching the screen. The directory search walks the tree lines
 * itself and then reaches its hit through the same moves, remembering where it stopped so that a
 * repeat goes on from there. The rest asks for search names and file specs in a framed box,
 * remembers the file list position, and turns a destination and a list item into a full target
 * name.
 */
#include "tree/tree_cursor.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "core/clock_thread.h"
#include "core/field_editor.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "core/window.h"
#include "core/window_colors.h"
#include "include/key_codes.h"
#include "include/window_types.h"
#include "platform/name_case.h"
#include "platform/text_width.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/drives.h"
#include "tree/tree_colors.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

namespace {
// A result of 0 lets the destination through; anything else makes check_build_tree_dest_path give
// up with 27.
int no_check(const std::string&) { return 0; }
// Appends the pattern unchanged. A replacement must append too, because result already holds the
// directory, and on the second call also the name and the dot.
void no_fitting(std::string& result, const std::string&, const std::string& pattern) { result += pattern; }
}  // namespace

int (*check_path_hook)(const std::string& destination) = no_check;
void (*parse_name_hook)(std::string& result, const std::string& old_name, const std::string& pattern) = no_fitting;

// The shadow position has the same five numbers as the view, so both move routines can work on
// either one.
std::atomic<int32_t> shadow_disk{0};
std::atomic<int32_t> shadow_dir{0};
std::atomic<int32_t> shadow_v_off{1};
std::atomic<int32_t> shadow_h_off{0};
std::atomic<int32_t> shadow_left_disk{0};
std::string tree_find_text;
int32_t saved_list_index = 0;

namespace {

// find_tree_move passes 32000 as a literal to get back to the root, so the two values belong
// together.
constexpr int home_end_lines = 32000;

// The five numbers a move works on: the view or the shadow position.
struct Position {
  // These are references, so an assignment through a Position changes the global at once. Each
  // number is atomic by itself, but the five do not change as one unit.
  std::atomic<int32_t>& disk;
  std::atomic<int32_t>& dir;
  std::atomic<int32_t>& v;
  std::atomic<int32_t>& h;
  std::atomic<int32_t>& left;
};

Position view() { return Position{cur_disk, cur_dir, v_off, h_off, left_disk}; }
Position shadow() { return Position{shadow_disk, shadow_dir, shadow_v_off, shadow_h_off, shadow_left_disk}; }

int disk_count() {
  TreeLock lock = lock_tree();
  return tree_model().tree_disk_count;
}

// Gives an empty string for a disk number out of range or a disk without entries, so callers test
// for empty instead of checking the number first.
std::string root_path(int d) {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  return d >= 0 && d < m.tree_disk_count && !m.disk(d).entries.empty() ? m.entry(d, 0).path : std::string();
}

// Redraws the tree window after v_off moved from old_v: a short shift
// scrolls and draws the lines that came into view, a long one redraws.
void show_new_page(int old_v, int new_v) {
  const int shift = std::abs(new_v - old_v);
  if (shift == 0) return;
  if (shift >= page_size / 2) {
    tree_display(0, 0, 0, mode);
    return;
  }
  int top = tree_window_top, left = 0, bottom = num_rows - tree_panel_rows - 1, right = 79;
  WindowPaint w;
  if (is_list_window_type(mode) && current_window_paint(w)) {
    left = w.first_text_column;
    right = w.first_text_column + w.text_width - 1;
  }
  set_screen_color(tree_colour(setting_id::tree_fore_color), tree_colour(setting_id::tree_back_color));
  int first, last;
  if (new_v < old_v) {
    scroll_screen(top, left, bottom, right, shift, key::down);
    first = new_v;
    last = new_v + shift - 1;
  } else {
    scroll_screen(top, left, bottom, right, shift, key::up);
    first = new_v + page_size - shift;
    last = new_v + page_size - 1;
  }
  int count;
  {
    TreeLock lock = lock_tree();
    count = tree_model().tree_line_count;
  }
  // The line count stops the loop near the end of the tree, where a page can reach past the last
  // line.
  for (int i = first; i <= last && i < count; ++i) vxtree_line(0, i, screen_columns, 0, 0);
}

// Returns 0 when the cursor moved or an upward move began on the root, and -1 when the disk is
// invalid or the cursor could go no further down. The tree is locked just while the entry count is
// read, not while drawing.
int move_vertical(Position p, bool on_shadow, int draw, int highlight, bool up, int count) {
  // Reads the cursor globals at the time of the call, so bar(0) has to come before the position
  // changes and bar(1) after it. Otherwise the old highlight would stay on the screen.
  auto bar = [&](int on) {
    if (highlight && !on_shadow) tree_current(on, cur_disk, cur_dir, h_off, v_off);
  };
  int line = p.dir;
  int last;
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    if (p.disk < 0 || p.disk >= m.tree_disk_count) return -1;
    last = std::max(m.disk(p.disk).entry_count() - 1, 0);
  }
  if (up && line == 0) {
    bar(1);
    return 0;
  }
  // A move of 32000 lines or more (Home, End) goes to the end however long
  // the disk is.
  int target = up ? std::max(line - count, 0) : std::min(line + count, last);
  if (count >= home_end_lines) target = up ? 0 : last;
  // A page up on the screen stops on the root rather than just below it;
  // walkers that move back by the lines they went down keep their line.
  if (up && draw && target == 1 && count >= page_size - 1) target = 0;
  if (target == line) {
    bar(1);
    return -1;
  }
  bar(0);
  p.dir = target;
  const int v = p.v;
  const bool visible = (target >= v && target <= std::min(last, v + page_size - 1)) || (target == 0 && v == 1);
  if (!visible) {
    int new_v;
    if (up) {
      int t = target;
      // Normally the target becomes the top line when moving up. While a subtree function runs it
      // becomes the bottom line instead, as far as the start of the disk allows.
      if (mode_on(mb::subtree_function_running)) t = std::max(target - (page_size - 1), 0);
      new_v = std::max(t, 1);
    } else {
      int t = target;
      if (mode_on(mb::show_all_collecting)) t = std::min(target + page_size - 1, last);
      new_v = std::max(t - page_size + 1, 1);
    }
    p.v = new_v;
    if (draw && !on_shadow) show_new_page(v, new_v);
  }
  bar(1);
  return 0;
}

int move_horizontal(Position p, bool on_shadow, int draw, int highlight, bool right, int count) {
  auto bar = [&](int on) {
    if (highlight && !on_shadow) tree_current(on, cur_disk, cur_dir, h_off, v_off);
  };
  bar(0);
  const int n = disk_count();
  if (n <= 0) return 0;
  // Wraps round the disks. With 3 disks, one step left from disk 0 gives -1, and adding 3 makes it
  // disk 2.
  int target = right ? (p.disk + count) % n : (p.disk - count) % n;
  if (target < 0) target += n;
  const int target_lines = tree_disk_entry_count(target);
  if (target_lines <= p.dir) {
    move_vertical(p, on_shadow, draw, highlight, true, p.dir - (target_lines - 1));
    // move_vertical ends by switching the bar on, so it has to go off again before the disk
    // changes.
    bar(0);
  }
  p.disk = target;
  // A shadow move stops at the new disk number: the horizontal scroll and the host mode bit belong
  // to the view.
  if (!on_shadow) {
    adjust_left_right(0, draw, 0);
    tree_mark_mf_entry();
  }
  bar(1);
  return 0;
}

// The prompt box of the tree prompts: framed, its inside cleared, across
// the screen in the middle rows; the screen under it comes back at the end.
class PromptBox {
 public:
  PromptBox() {
    top_ = num_rows / 2 - 4;
    bottom_ = num_rows / 2;
    // The area must be saved before the border is drawn over it, as the destructor puts back
    // exactly this block.
    saved_ = VXSaveScreenArea(top_, 0, bottom_, 79);
    int v = window_border_vertical;
    window_border(top_, 0, bottom_, 79, tree_colour(setting_id::message_border_color),
                  tree_colour(setting_id::message_back_color), window_border_horizontal_t, window_border_horizontal_b,
                  v, v, window_border_top_left, window_border_top_right, window_border_bot_left,
                  window_border_bot_right, 1);
  }
  ~PromptBox() { VXRestoreScreenArea(saved_.get()); }
  PromptBox(const PromptBox&) = delete;
  PromptBox& operator=(const PromptBox&) = delete;
  // The middle of the five rows: with 25 screen rows the box covers rows 8 to 12 and the field is
  // on row 10.
  int field_row() const { return top_ + 2; }

 private:
  int top_, bottom_;
  std::unique_ptr<AreaBlock> saved_;
};

const std::string search_characters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .\\`~_+-=!@#$%^&*()[]{}?<>;':";

// What find_tree_dir keeps between a search and its repetition.
struct FindState {
  // The place where the search began. It stays fixed over repeats, because the last visit to this
  // disk ends just before start_line.
  int start_disk = 0;
  int start_line = 0;
  int pass = -1;  // 1 exact names, 0 parts of names, -1 done
  // A disk number not yet reduced modulo the disk count, so the first and the last visit to the
  // starting disk can be told apart.
  int counter = 0;
  int next_line = 1;
} find_state;

}  // namespace

// Edits text in place and returns the first non-zero status, so text may have changed even when
// the prompt was cancelled. A caller that needs the old value must keep it, as
// new_filespec_tree_test does.
int ask_with_history(const std::string& prompt, std::string& text, char history_key, int code,
                     const std::string& accepted, int cursor) {
  // Stands in when the key has no history queue. It is static, so such prompts share one queue.
  static Queue no_history = nullptr;
  Queue* q = history_queue(history_key);
  Queue& queue = q ? *q : no_history;
  PromptBox box;
  // The field gets what the prompt leaves of 76 columns: a prompt of 21 columns leaves 55.
  const int width = 76 - platform::display_width(prompt);
  int status = 0;
  while (status == 0) {
    status = get_screen_queue(queue, n_queue, text, prompt, width, cursor, tree_colour(setting_id::entry_fore_color),
                              tree_colour(setting_id::entry_back_color), accepted.c_str(), box.field_row(), 2, 0, code);
    process_gen_popup_proc(code, text, queue, status);
  }
  return status;
}

// ---------------------------------------------------------------- moves

int tree_move(int draw, int highlight, int direction, int count, int shadow_flag) {
  // Declared before the trace scope so that the text outlives it.
  std::string label;
  if (trace_flag || trace_thread_flag) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "tree_move: dir=%d  n=%d", direction, count);
    label = shadow_flag ? "tree_move" : buf;
  }
  TraceScope scope(label.empty() ? "tree_move" : label.c_str());
  if (count == 0) return 0;
  const bool on_shadow = shadow_flag != 0;
  Position p = on_shadow ? shadow() : view();
  switch (direction) {
    case key::up: return move_vertical(p, on_shadow, draw, highlight, true, count);
    case key::down: return move_vertical(p, on_shadow, draw, highlight, false, count);
    case key::left: return move_horizontal(p, on_shadow, draw, highlight, false, count);
    case key::right: return move_horizontal(p, on_shadow, draw, highlight, true, count);
    default: return 0;
  }
}

void tree_mark_mf_entry() {
  TRACE_FUNC();
  // Outside the plain tree display the bit keeps its value. In it, the bit is cleared first and
  // set again just when the cursor path begins with the host name, in either case of letters.
  if (display_mode != display_tree || mode == tree_edit_mode || mode_on(mb::show_all_mode)) return;
  mode_clear(mb::host_mode);
  std::string host = main_frame_name.get();
  std::string path = tree_current_entry_path();
  if (!host.empty() && path.size() >= host.size() && strncasecmp(path.c_str(), host.c_str(), host.size()) == 0)
    mode_set(mb::host_mode);
}

std::string tree_current_entry_path() { return tree_entry_path(cur_disk, cur_dir); }

void set_tree_directory() {
  TRACE_FUNC();
  cur_dir = 0;
  v_off = 1;
  cur_disk = 0;
  h_off = 0;
  left_disk = 0;
  std::string path;
  get_path(path);
  int hit_disk = -1, hit_line = 0;
  int n;
  {
    // The lock ends with this block, before the moves below, which take it themselves.
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    n = m.tree_disk_count;
    for (int d = 0; d < n && hit_disk < 0; ++d) {
      const TreeDisk& disk = m.disk(d);
      for (int i = 0; i < disk.entry_count(); ++i) {
        if (disk.entries[static_cast<size_t>(i)].path == path) {
          hit_disk = d;
          hit_line = i;
          break;
        }
      }
    }
  }
  if (hit_disk < 0) {
    const bool host = mode_on(mb::host_mode);
    // With one disk, or two in host mode, there is no preferred drive to pick, and the choice
    // falls to the drive letter.
    const bool plain = (n == 1 && !host) || (n == 2 && host);
    if (!plain && n > 2 && (root_path(2) == "C:\\" || path == "A:")) {
      hit_disk = 2;
    } else if (!plain && n > 1 && (root_path(1) == "C:\\" || path == "A:")) {
      hit_disk = 1;
    } else {
      // Falls back to the disk whose root has the same first letter as the path, ignoring case, or
      // disk 0 if none has.
      hit_disk = 0;
      for (int d = 0; d < n; ++d) {
        std::string root = root_path(d);
        if (!root.empty() && !path.empty() && std::toupper(static_cast<unsigned char>(root[0])) ==
                                                  std::toupper(static_cast<unsigned char>(path[0]))) {
          hit_disk = d;
          break;
        }
      }
    }
  }
  // The disk comes before the line: a sideways move afterwards could shorten the line, and disk 0
  // may have fewer lines than the wanted one.
  if (hit_disk > 0) tree_move(0, 0, key::right, hit_disk, 0);
  if (hit_line > 0) tree_move(0, 0, key::down, hit_line, 0);
}

void save_tree_position(int32_t& disk, int32_t& dir, int32_t& v, int32_t& h, int32_t& left) {
  TRACE_FUNC();
  disk = cur_disk;
  dir = cur_dir;
  v = v_off;
  h = h_off;
  left = left_disk;
}

void save_tree_shadow_position() {
  // The plain integers are needed because save_tree_position fills int32_t references, not
  // atomics.
  int32_t disk, dir, v, h, left;
  save_tree_position(disk, dir, v, h, left);
  Position s = shadow();
  s.disk = disk;
  s.dir = dir;
  s.v = v;
  s.h = h;
  s.left = left;
}

// The numbers are positions in the tree, so they fit while the tree has the shape it had when they
// were saved. The entry found there also becomes the current path, unless its path is empty.
void restore_tree_position(int32_t disk, int32_t dir, int32_t v, int32_t h, int32_t left) {
  TRACE_FUNC();
  cur_disk = disk;
  cur_dir = dir;
  v_off = v;
  h_off = h;
  left_disk = left;
  std::string path = tree_current_entry_path();
  if (!path.empty()) set_path(path, 0);
}

// ---------------------------------------------------------------- find

int find_tree_dir_check(int disk, int line, int pass, const std::string& name, const std::string& path) {
  TRACE_FUNC();
  std::string shown, full;
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    if (disk < 0 || disk >= m.tree_disk_count || line < 0 || line >= m.disk(disk).entry_count()) return 0;
    const TreeDirEntry& e = m.entry(disk, line);
    shown = platform::upper(e.name);
    full = platform::upper(e.path);
  }
  const std::string wanted = platform::upper(name);
  // Pass 1 wants the whole name. The other pass wants a part of it and leaves out equal names, so
  // a repeated search does not stop twice on the same directory.
  bool match = pass == 1 ? shown == wanted : (shown.find(wanted) != std::string::npos && shown != wanted);
  if (!match) return 0;
  if (!path.empty()) {
    const std::string p = platform::upper(path);
    const std::string tail = "\\" + p;
    // The path must equal the full path or be its end from a backslash on: B\C fits X:\A\B\C but
    // not X:\AB\C.
    if (p != full && (full.size() < tail.size() || full.compare(full.size() - tail.size(), tail.size(), tail) != 0))
      return 0;
  }
  return 1;
}

int find_tree_dir_root(const std::string& name, const std::string& path) {
  TRACE_FUNC();
  const int n = disk_count();
  if (n <= 0) return -1;
  const std::string mf_root = root_path(0);
  for (int k = 1; k <= n; ++k) {
    // Starts on the disk after the cursor and comes to the cursor's own disk last.
    const int d = (cur_disk + k) % n;
    const std::string root = root_path(d);
    if (root.empty()) continue;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(root[0])));
    const std::string un = platform::upper(name);
    // Both C and C: name a drive, while the path form below needs the backslash, as in C:\.
    if ((un.size() == 1 || (un.size() == 2 && un[1] == ':')) && un[0] == letter) return d;
    if (platform::upper(path) == std::string(1, letter) + ":\\") return d;
    if (d == 0 && main_frame_tree_enabled && !name.empty()) {
      std::string trimmed = root;
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
      if (strcasecmp(trimmed.c_str(), name.c_str()) == 0) return 0;
      // The host root also matches a name that begins with the root text less its last character.
      std::string stem = trimmed.empty() ? trimmed : trimmed.substr(0, trimmed.size() - 1);
      if (!stem.empty() && name.size() >= stem.size() && strncasecmp(name.c_str(), stem.c_str(), stem.size()) == 0)
        return 0;
    }
  }
  return -1;
}

void find_tree_move(int draw, int disk, int line) {
  TRACE_FUNC();
  const int n = disk_count();
  if (n <= 0) return;
  // Going to the root first means the sideways move never has to shorten the line, and the line
  // number can then serve directly as the count down.
  tree_move(draw, draw, key::up, 32000, 0);
  // Steps to the right with wrapping: from disk 3 to disk 1 of 4 is -2, which becomes 2.
  const int across = ((disk - cur_disk) % n + n) % n;
  if (across) tree_move(draw, draw, key::right, across, 0);
  if (line > 0) tree_move(draw, draw, key::down, line, 0);
}

// Returns 0 with the cursor on the hit, or -1 when both passes are used up. With resume the saved
// state goes on, so name and path should be those of the first call; without it the search starts
// just after the cursor.
int find_tree_dir(const std::string& name, const std::string& path, int resume, int, int draw) {
  TRACE_FUNC();
  FindState& f = find_state;
  if (!resume) {
    f.start_disk = cur_disk;
    f.start_line = cur_dir;
    f.pass = 1;
    f.counter = f.start_disk;
    f.next_line = f.start_line + 1;
  }
  if (name.empty() && !path.empty()) {
    int d = find_tree_dir_root(name, path);
    if (d >= 0) {
      find_tree_move(draw, d, 0);
      return 0;
    }
  }
  const int n = disk_count();
  if (n <= 0) return -1;
  const std::string host_text = platform::upper(main_frame_name.get());
  while (f.pass >= 0) {
    // Makes one visit more than there are disks. Starting on disk 1 of 3, it visits 1, 2, 0 and 1
    // again, first below the starting line and at the end above it.
    while (f.counter < f.start_disk + n + 1) {
      const int d = f.counter % n;
      const bool last_visit = f.counter == f.start_disk + n;
      if (main_frame_tree_enabled && f.pass == 1 && d == 0) {
        // The host disk has no lines to search: its name stands for its root.
        const std::string wanted = platform::upper(name);
        // Stepping on before the test lets a repeat continue with the next disk instead of finding
        // the host again.
        ++f.counter;
        f.next_line = 1;
        if (wanted.size() > 1 && host_text.find(wanted) != std::string::npos) {
          find_tree_move(draw, 0, 0);
          return 0;
        }
        continue;
      }
      const int end = last_visit ? std::min(f.start_line, tree_disk_entry_count(d)) : tree_disk_entry_count(d);
      for (int l = std::max(f.next_line, 1); l < end; ++l) {
        if (find_tree_dir_check(d, l, f.pass, name, path)) {
          find_tree_move(draw, d, l);
          // The counter stays on this disk, so a repeat goes on with the line below the hit.
          f.next_line = l + 1;
          return 0;
        }
      }
      ++f.counter;
      f.next_line = 1;
    }
    // The partial-name pass covers the same round again from the same starting place.
    f.counter = f.start_disk;
    f.next_line = f.start_line + 1;
    --f.pass;
  }
  return -1;
}

// ---------------------------------------------------------------- prompts

int get_find_tree_dir(std::string& out) {
  TRACE_FUNC();
  out.clear();
  const int16_t saved_upcase = upcase;
  // Switched off just for the prompt and put back whatever the status. The search ignores case by
  // itself.
  upcase = 0;
  int status = ask_with_history("Find Directory name: ", out, 'D', 90, search_characters);
  upcase = saved_upcase;
  return status;
}

// The first mode that applies picks the spec to edit: host mode goes before show-all, and within
// show-all the order is tag, backup, grep, entire. The chosen global is edited directly and loses
// its trailing blanks even after a cancel.
int new_filespec_tree_test() {
  TRACE_FUNC();
  std::string* target_spec;
  std::string prompt;
  char history = 'X';
  const bool show_all = mode_on(mb::show_all_mode);
  const bool host = mode_on(mb::host_mode);
  if (host) {
    prompt = "New " + main_frame_name.get() + " File Spec: ";
    target_spec = &host_filespec;
    history = 'V';
  } else if (show_all && mode_on(mb::tag_list_mode)) {
    prompt = "TAG File List File Spec: ";
    target_spec = &tag_filespec;
  } else if (show_all && mode_on(mb::dynamic_backup_list_mode)) {
    prompt = "BACKUP File List File Spec: ";
    target_spec = &backup_filespec;
  } else if (show_all && mode_on(mb::grep_mode)) {
    prompt = "Grep File Spec: ";
    target_spec = &grep_filespec;
  } else if (show_all && mode_on(mb::entire_mode)) {
    prompt = "Entire System Processor File Spec: ";
    target_spec = &entire_filespec;
  } else if (show_all) {
    prompt = "SHOWALL File Spec: ";
    target_spec = &show_all_filespec;
  } else {
    prompt = "New File Spec: ";
    target_spec = &pc_filespec;
    history = 'F';
  }
  std::string accepted = search_characters + ",/";
  // A host file spec takes neither dots nor backslashes; host names are put together with blanks,
  // as in save_list_position.
  if (host) accepted.erase(std::remove_if(accepted.begin(), accepted.end(), [](char c) { return c == '.' || c == '\\'; }),
                           accepted.end());
  const std::string previous = *target_spec;
  const int16_t saved_code = current_popup_code;
  current_popup_code = 149;
  int status = ask_with_history(prompt, *target_spec, history, 149, accepted);
  current_popup_code = saved_code;
  // Any status but 1 brings the old spec back, since the editor has worked on the global itself.
  if (status != 1) *target_spec = previous;
  while (!target_spec->empty() && target_spec->back() == ' ') target_spec->pop_back();
  return status;
}

// ---------------------------------------------------------------- list items

void save_list_position() {
  TRACE_FUNC();
  const int n = file_no;
  if (n < 0) return;
  // The index is kept even when it lies past the end of the list; the saved name then stays as it
  // was.
  saved_list_index = n;
  if (n >= static_cast<int>(file_list.size())) return;
  const FileListEntry& e = file_list[static_cast<size_t>(n)];
  saved_element_name =
      mode_on(mb::host_mode) ? e.fn + " " + e.ft + " " + e.fm : e.name + (e.ext.empty() ? "" : ".") + e.ext;
}

void reset_list_position() {
  TRACE_FUNC();
  saved_list_index = 0;
  saved_element_name.clear();
  list_find_text.clear();
}

// Returns 0 with full_name set, or 27 with full_name untouched. The item comes from the popup in a
// to-do window and from the file list otherwise; an item outside the list gives an empty name.
int check_build_tree_dest_path(int item, const std::string& destination, std::string& full_name, int check,
                               int pattern_allowed) {
  TRACE_FUNC();
  std::string dest = destination;
  if (!dest.empty() && dest.back() == '\\') dest.pop_back();
  std::string name, ext;
  if (is_todo_popup_type(mode)) {
    std::string t = popup_item_file_name_hook(item);
    size_t cut = t.find_last_of("\\:");
    if (cut != std::string::npos) t.erase(0, cut + 1);
    // The last dot divides the name: A.B.TXT gives A.B and TXT.
    size_t dot = t.rfind('.');
    name = dot == std::string::npos ? t : t.substr(0, dot);
    ext = dot == std::string::npos ? std::string() : t.substr(dot + 1);
  } else if (item >= 0 && item < static_cast<int>(file_list.size())) {
    name = file_list[static_cast<size_t>(item)].name;
    ext = file_list[static_cast<size_t>(item)].ext;
  }
  const bool bare_drive = dest.size() == 2 && dest[1] == ':';
  if (bare_drive || IsDirectory(dest) == 0) {
    full_name = dest + "\\" + name + (ext.empty() ? "" : "." + ext);
    return 0;
  }
  if (!pattern_allowed) {
    say_time_cleanup("Destination: " + dest + " is not an EXISTING PATH!!", 2000);
    return 27;
  }
  // What follows the last backslash or colon is a pattern: C:\OUT\*.BAK gives the directory
  // C:\OUT\, the name pattern * and the extension pattern BAK.
  size_t cut = dest.find_last_of("\\:");
  std::string dir = cut == std::string::npos ? std::string() : dest.substr(0, cut + 1);
  std::string pattern = cut == std::string::npos ? dest : dest.substr(cut + 1);
  size_t dot = pattern.rfind('.');
  std::string pattern_name = dot == std::string::npos ? pattern : pattern.substr(0, dot);
  if (check && check_path_hook(dest) != 0) return 27;
  std::string result = dir;
  parse_name_hook(result, name, pattern_name);
  // A pattern without a dot gives a target without an extension, even if the file has one, unless
  // the hook adds it.
  if (dot != std::string::npos) {
    result += ".";
    parse_name_hook(result, ext, pattern.substr(dot + 1));
  }
  full_name = result;
  return 0;
}
