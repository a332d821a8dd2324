/*
 * Turns byte counts into fixed-width texts and keeps the statistics panel and the tree's root line
 * up to date with them. update_disk decides whether a drive is read, get_disk_info_proc fetches
 * its figures into the tree model, and the display functions copy them out and draw them at fixed
 * places of the panel. The model is shared, so its figures are read and written under the tree
 * lock, while the slow drive query runs outside it. Amounts of a megabyte or more are tried in MB,
 * GB and TB until the text fits. The last function probes the network drives.
 */
#include "tree/disk_stats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/clock_thread.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "include/window_types.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/name_case.h"
#include "platform/text_width.h"
#include "state/trace.h"
#include "tree/drives.h"
#include "tree/tree_colors.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

int32_t tree_entry_total = 0;
int16_t lan_disks_exist_flag = 0;

namespace {

constexpr double kilobyte = 1024.0;
constexpr double megabyte = 1048576.0;

// The units an amount of bytes may be written in, smallest first.
struct Unit {
  double bytes;
  const char* name;
};
// The order matters: the loops below take the first unit whose text fits, and the last entry is
// used when none does. amount_unit_count must match the length.
constexpr Unit amount_units[] = {{megabyte, "MB"}, {megabyte * 1024.0, "GB"}, {megabyte * 1048576.0, "TB"}};
constexpr int amount_unit_count = 3;

std::string decimal(double value, int decimals) {
  std::string s;
  set_decimal(value, decimals, s);
  return s;
}

// "W.T" and the unit letters for an amount of at least one megabyte, in the
// largest unit in which the whole part stays below 1000; marker-free.
std::string tenths_text(double bytes) {
  for (int u = 0; u < amount_unit_count; ++u) {
    // Rounded before the comparison, so 999.96 MB counts as 10000 tenths and moves on to 1.0GB
    // instead of printing 1000.0MB. 1500000000 bytes are 14305 tenths of an MB and become 1.4GB.
    long long tenths = std::llround(bytes / amount_units[u].bytes * 10.0);
    if (tenths < 10000 || u == amount_unit_count - 1)
      return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + amount_units[u].name;
  }
  return {};
}

int panel_top() { return num_rows - tree_panel_rows; }

void show_at(int row, int column, const std::string& text, int fore, int back) {
  display_string(make_string(row, column, text, fore, back));
}

bool tree_view() { return is_tree_type(display_mode.load()); }

// The root path of disk d, "" when there is none.
std::string root_of(const TreeModel& m, int d) {
  // d must be a valid index and the caller must hold the tree lock; the path is copied out, so the
  // result stays good after the lock is gone.
  const TreeDisk& disk = m.disks[static_cast<size_t>(d)];
  return disk.entries.empty() ? std::string() : disk.entries[0].path;
}

}  // namespace

// ---------------------------------------------------------------- texts

void set_decimal(double value, int decimals, std::string& text) {
  TRACE_FUNC();
  if (value < 0) value = -value;
  if (decimals <= 0) {
    text = std::to_string(std::llround(value));
    return;
  }
  long long scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  // Rounding the scaled integer carries into the whole part: 9.96 with one decimal becomes 100 and
  // prints 10.0. The fraction needs its leading zeros back, as 3.04 with two decimals leaves 304 %
  // 100 = 4.
  long long scaled = std::llround(value * static_cast<double>(scale));
  std::string fraction = std::to_string(scaled % scale);
  fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
  text = std::to_string(scaled / scale) + "." + fraction;
}

void set_tree_size(double bytes, std::string& text, char marker, int padded) {
  TRACE_FUNC();
  std::string body;
  if (bytes <= 0) {
    body = padded ? "0.0B" : "0B";
  } else if (bytes >= megabyte) {
    body = tenths_text(bytes);
  } else if (bytes >= kilobyte) {
    body = std::to_string(std::llround(bytes / kilobyte)) + "KB";
  } else {
    body = std::to_string(static_cast<long long>(bytes)) + "B";
  }
  std::string s = std::string(1, marker) + body;
  // Marker and six characters at most, so a long figure loses the end of its unit: 512.3MB is kept
  // as 512.3M.
  if (s.size() > 7) s.resize(7);
  if (padded && s.size() < 7) s.append(7 - s.size(), ' ');
  text = s;
}

std::string disk_usage_text(int64_t used, int64_t total, int64_t free, bool last_or_with_dirs) {
  // The answer has exactly n characters, because it overwrites cells in the root line. When used
  // exceeds total, the share is held at 100 and gets one column more for the extra digit.
  size_t n = last_or_with_dirs ? 17 : 16;
  double p = 0;
  if (tree_percent) {
    p = total ? static_cast<double>(used) / static_cast<double>(total) * 100.0 : 0.0;
    if (p > 100) {
      p = 100;
      ++n;
    }
    if (p < 0) p = 0;
  }
  std::string text;
  // Takes the smallest unit that fits. 50 GB free at 45.3% reads 51200.0MB(45.3%), 17 characters
  // with the marker, which fits n = 17; with n = 16 it goes on to 50.0GB(45.3%).
  for (int u = 0; u < amount_unit_count; ++u) {
    const Unit& unit = amount_units[u];
    text.assign(1, size_marker_char);
    if (tree_percent) {
      text += free == 0 ? std::string("0KB(") : decimal(static_cast<double>(free) / unit.bytes, 1) + unit.name + "(";
      text += decimal(p, p == 0 ? 0 : 1) + "%)";
    } else {
      int used_decimals = u == 0 && used >= 1 && used <= 1023 ? 0 : 1;
      text += decimal(static_cast<double>(used) / unit.bytes, used_decimals) + "/" +
              decimal(static_cast<double>(total) / unit.bytes, 1) + (u == 0 ? "" : unit.name);
    }
    if (text.size() <= n) break;
  }
  text += "          ";
  text.resize(n, ' ');
  return text;
}

void stats_percent_proc(int disk, TreeLine* build_roots_line) {
  TRACE_FUNC();
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  if (disk < 0 || disk >= m.tree_disk_count) return;
  TreeDisk& d = m.disk(disk);
  if (d.entries.empty()) return;
  if (!build_roots_line && m.lines.empty()) return;
  std::string text = disk_usage_text(d.used, d.total, d.free, disk == m.tree_disk_count - 1 || d.entry_count() > 1);
  // A caller still building passes its own line; otherwise the first line of the model is
  // overwritten, which is why a model without lines is refused only when build_roots_line is null.
  TreeLine& line = build_roots_line ? *build_roots_line : m.lines[0];
  const TreeDirEntry& root = d.entries[0];
  int at = d.start_column + root.name_column + root.name_length;
  for (size_t k = 0; k < text.size(); ++k) line.put(at + static_cast<int>(k), cell_from_size_char(text[k]));
}

std::string disk_value_text(int64_t bytes) {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  std::string root = cur_disk >= 0 && cur_disk < m.tree_disk_count ? root_of(m, cur_disk) : std::string();
  if (is_host_disk_root(root)) {
    std::string name = main_frame_name.get();
    if (name.size() <= 3) return "     N/A  ";
    std::string text(10, ' ');
    std::string head = platform::cut_to_width(name, 10);
    // Padded by display width and not by bytes, as a character may take two columns: a name 6
    // columns wide gets 4 blanks.
    return head + text.substr(std::min<size_t>(static_cast<size_t>(platform::display_width(head)), 10));
  }
  char letter = root.empty() ? ' ' : root[0];
  char buf[64];
  if (bytes < megabyte) {
    std::snprintf(buf, sizeof buf, "%c:%6.0fKB ", letter, static_cast<double>(bytes) / kilobyte);
  } else {
    // 9999.95 is where %6.1f would round to 10000.0 and overflow its six columns, so the next unit
    // is taken: 20000 MB prints as 19.5GB.
    int u = 0;
    while (u < amount_unit_count - 1 && static_cast<double>(bytes) / amount_units[u].bytes >= 9999.95) ++u;
    std::snprintf(buf, sizeof buf, "%c:%6.1f%s ", letter, static_cast<double>(bytes) / amount_units[u].bytes,
                  amount_units[u].name);
  }
  return buf;
}

void set_size_proc(int64_t bytes, int row, int column) {
  TRACE_FUNC();
  show_at(row, column, disk_value_text(bytes), tree_colour(setting_id::tree_box_stats_color),
          tree_colour(setting_id::tree_box_back_color));
}

std::string avail_memory_text(int code, int64_t bytes) {
  if (code != 0 || bytes < 0) return " ????? ";
  if (bytes == 0) return " 0.0 B ";
  std::string text;
  if (static_cast<double>(bytes) < megabyte) {
    std::string digits = std::to_string(std::llround(static_cast<double>(bytes) / kilobyte));
    text = (digits.size() > 3 ? digits : " " + digits) + "KB    ";
    text.resize(7);
    return text;
  }
  text = " " + tenths_text(static_cast<double>(bytes)) + "    ";
  text.resize(7);
  // If the text fills all seven columns, the leading blank is moved to the end: " 15.9GB" becomes
  // "15.9GB ". 999.9MB has lost its B by then and gives "999.9M ".
  if (text[0] == ' ' && text[6] != ' ') text = text.substr(1) + " ";
  return text;
}

// ---------------------------------------------------------------- byte figures

void update_disk(int disk) {
  TRACE_FUNC();
  if (!tree_view()) return;
  // Only the decision is taken under the lock; the calls that act on it come after, since
  // get_disk_info_proc takes the lock itself and waits for the drive.
  bool asked = false;
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    if (disk < 0 || disk >= m.tree_disk_count) return;
    std::string root = root_of(m, disk);
    if (root.empty() || is_host_disk_root(root)) {
      asked = false;
    } else if (IsFloppy(root) == 0) {
      // Where IsFloppy answers 0, the drive is read in two cases: it is the sole disk (or one of
      // two with main_frame_tree_enabled), or it is the current disk outside the chooser, with no
      // file function running and check_floppy_disks_flag set. Otherwise its figures are cleared.
      int n = m.tree_disk_count;
      asked = n == 1 || (n == 2 && main_frame_tree_enabled) ||
              (disk == cur_disk && mode != tree_edit_mode && !mode_on(mb::file_function_running) &&
               check_floppy_disks_flag);
    } else {
      // Bit 0 of available_drive_map is A, so C: tests bit 2; a root that does not begin with a
      // letter is not asked.
      int bit = std::toupper(static_cast<unsigned char>(root[0])) - 'A';
      asked = bit >= 0 && bit < 26 && (m.available_drive_map >> bit & 1u) != 0;
    }
  }
  if (asked) {
    get_disk_info_proc(disk);
  } else {
    tree_disk_clear_sizes(disk);
  }
}

void get_disk_info_proc(int disk) {
  TRACE_FUNC();
  if (!tree_view()) return;
  int64_t capacity, free, used, total;
  int drive;
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    if (disk < 0 || disk >= m.tree_disk_count) return;
    std::string root = root_of(m, disk);
    if (root.empty()) return;
    const TreeDisk& d = m.disk(disk);
    // The old figures go in as starting values, so a field that get_disk_info leaves alone is
    // written back unchanged.
    capacity = d.capacity;
    free = d.free;
    used = d.used;
    total = d.total;
    drive = std::toupper(static_cast<unsigned char>(root[0])) - 'A';
  }
  // The drive may be slow: the tree stays free while it answers.
  get_disk_info(drive, &capacity, &free, &used, &total);
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    // The tree was unlocked meanwhile and may have lost disks, so the index is tested again before
    // the write.
    if (disk >= m.tree_disk_count) return;
    TreeDisk& d = m.disk(disk);
    d.capacity = capacity;
    d.free = free;
    d.used = used;
    d.total = total;
  }
  if (!mode_on(mb::tree_loading)) stats_percent_proc(disk);
}

void update_disk_info(int with_roots_line) {
  TRACE_FUNC();
  if (!tree_view()) return;
  int n;
  {
    TreeLock lock = lock_tree();
    n = tree_model().tree_disk_count;
  }
  for (int d = 0; d < n; ++d) update_disk(d);
  refresh_disk_space_stats(with_roots_line);
}

void update_current_disk_info(int with_roots_line) {
  TRACE_FUNC();
  if (!tree_view()) return;
  update_disk(cur_disk);
  refresh_disk_space_stats(with_roots_line);
}

void refresh_disk_space_stats(int with_roots_line) {
  TRACE_FUNC();
  disk_space(1);
  disk_space(0);
  if (with_roots_line) redraw_tree_top_line(1);
  disk_stats_box_fillonly();
}

// ---------------------------------------------------------------- panel fields

void disk_space(int which) {
  TRACE_FUNC();
  if (display_mode != display_tree || mode == tree_edit_mode) return;
  std::string list = platform::upper(which ? system_drives_list.get() : net_drives_list.get());
  int64_t used = 0, total = 0, free = 0;
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    char last = '-';
    for (int d = 0; d < m.tree_disk_count; ++d) {
      std::string root = root_of(m, d);
      if (root.empty() || is_host_disk_root(root)) continue;
      char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(root[0])));
      if (list.find(letter) == std::string::npos) continue;
      // A duplicate column right after its drive is counted once.
      if (letter != last) {
        const TreeDisk& disk = m.disk(d);
        used += disk.used;
        total += disk.total;
        free += disk.free;
      }
      // Set for listed drives only, so a column of a drive outside the list does not separate two
      // columns of the same letter. A repeat after another listed drive is counted again.
      last = letter;
    }
  }
  size_t width = 22;
  int column = which ? 38 : 7;
  if (which && (static_cast<double>(total) / megabyte > 999 || static_cast<double>(used) / megabyte > 999)) {
    // One column wider and one further left, so the right end stays where it was: 38 + 22 and 37 +
    // 23 both give 60.
    width = 23;
    column = 37;
  }
  double p = total ? static_cast<double>(used) / static_cast<double>(total) * 100.0 : 0.0;
  std::string text;
  // 200 GB total, 100 GB free and 50% would take 27 characters in MB, [204800.0]102400.0MB(50.0%),
  // so GB is used: [200.0]100.0GB(50.0%) has 21.
  for (int u = 0; u < amount_unit_count; ++u) {
    const Unit& unit = amount_units[u];
    auto amount = [&](int64_t bytes) { return decimal(static_cast<double>(bytes) / unit.bytes, 1); };
    if (tree_percent) {
      text = "[" + amount(total) + "]" + amount(free) + unit.name + "(" + decimal(p, 1) + "%)";
    } else {
      text = "[" + amount(total) + "]" + amount(used) + "/" + amount(free) + unit.name;
    }
    if (text.size() <= width) break;
  }
  text += std::string(20, ' ');
  text.resize(width);
  if (!disk_stats_box_visible()) return;
  show_at(panel_top() + 3, column, text,
          tree_colour(which ? setting_id::tree_totalsize_color : setting_id::tree_netsize_color),
          tree_colour(setting_id::tree_box_back_color));
}

void display_total_disk_space() { disk_space(1); }
void display_net_disk_space() { disk_space(0); }

void disk_stats_box_fillonly() {
  TRACE_FUNC();
  if (display_mode != display_tree || !disk_stats_box_visible()) return;
  int64_t used = 0, total = 0, free = 0;
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    if (cur_disk < 0 || cur_disk >= m.tree_disk_count) return;
    const TreeDisk& d = m.disk(cur_disk);
    used = d.used;
    total = d.total;
    free = d.free;
  }
  const int r = panel_top();
  const int fore = tree_colour(setting_id::tree_box_stats_color);
  const int back = tree_colour(setting_id::tree_box_back_color);
  const std::string unavailable = "UNAVAILABLE";
  // All three at 0 is taken as figures not available. The copies are drawn without the lock,
  // because set_size_proc locks the tree again.
  if (used == 0 && total == 0 && free == 0) {
    for (int k = 2; k <= 4; ++k) show_at(r + k, 68, unavailable, fore, back);
  } else {
    set_size_proc(used, r + 2, 68);
    // Nonzero used bytes beside a 0 in free or total are taken to mean that this figure is
    // missing, so it is not printed as 0.
    if (used != 0 && free == 0) {
      show_at(r + 3, 68, unavailable, fore, back);
    } else {
      set_size_proc(free, r + 3, 68);
    }
    if (used != 0 && total == 0) {
      show_at(r + 4, 68, unavailable, fore, back);
    } else {
      set_size_proc(total, r + 4, 68);
    }
  }
  disk_space(1);
  disk_space(0);
}

void display_disk_stats_box_fillonly() {
  TRACE_FUNC();
  if (!disk_stats_box_visible()) return;
  // The blanks span the same 11 columns as UNAVAILABLE and the drive figures, so nothing of an
  // older text is left; during a file function the old figures stay until they are overwritten.
  if (!mode_on(mb::file_function_running)) {
    const int r = panel_top();
    const std::string blanks(11, ' ');
    for (int k = 2; k <= 4; ++k)
      show_at(r + k, 68, blanks, tree_colour(setting_id::tree_box_fore_color),
              tree_colour(setting_id::tree_box_back_color));
  }
  disk_stats_box_fillonly();
}

void display_disk_stat_box_fill(int with_values) {
  TRACE_FUNC();
  if (!disk_stats_box_visible()) return;
  if (with_values) display_disk_stats_box_fillonly();
  set_screen_color(tree_colour(setting_id::tree_fore_color), tree_colour(setting_id::tree_back_color));
  if (display_box_interior_mode(mode)) display_avail_memory();
  if (display_box_interior_mode(mode)) display_disk_stat_box_dirs();
}

void display_disk_stat_box_dirs() {
  TRACE_FUNC();
  if (!disk_stats_box_visible()) return;
  int current = 0;
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    tree_entry_total = 0;
    for (int d = 0; d < m.tree_disk_count; ++d) tree_entry_total += m.disk(d).entry_count();
    // The total counts the roots too, while the current disk's figure leaves its root out: 340
    // entries in all and 120 on this disk print as " 340[119]".
    if (cur_disk >= 0 && cur_disk < m.tree_disk_count) current = m.disk(cur_disk).entry_count() - 1;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4d[%d]         ", tree_entry_total, current);
  std::string text = buf;
  text.resize(11);
  show_at(panel_top() + 4, 38, text, tree_colour(setting_id::tree_box_stats_color),
          tree_colour(setting_id::tree_box_back_color));
}

void display_avail_memory() {
  TRACE_FUNC();
  int64_t bytes = 0;
  int code = get_avail_memory_hook(bytes);
  show_at(panel_top() + 4, 53, avail_memory_text(code, bytes), tree_colour(setting_id::tree_box_stats_color),
          tree_colour(setting_id::tree_box_back_color));
}

void refresh_mini_string() {
  TRACE_FUNC();
  if (!tree_box || mode == external_mode) return;
  // mini_string also carries the background build's progress, which scan_dirs sets before it calls
  // this; 22 columns is the length of that text.
  show_at(panel_top() + 4, 8, platform::fit_to_width(mini_string.get(), 22),
          tree_colour(setting_id::tree_box_hilite_color), tree_colour(setting_id::tree_box_back_color));
}

int reset_disk_values(int, int with_roots_line) {
  TRACE_FUNC();
  if (mode_on(mb::tree_loading)) {
    display_disk_stat_box_fill(1);
    if (with_roots_line) redraw_tree_top_line(1);
  }
  return 0;
}

void reset_tree_percent() {
  TRACE_FUNC();
  display_disk_stat_box_fill(0);
  if (!mode_on(mb::tree_loading)) {
    int n;
    {
      TreeLock lock = lock_tree();
      n = tree_model().tree_disk_count;
    }
    // The root texts depend on tree_percent, so each disk's is written anew into the model before
    // vxtree_line is called for the first line.
    for (int d = 0; d < n; ++d) stats_percent_proc(d);
  }
  vxtree_line(1, 0, screen_columns, 0, 0);
  // With the cursor on a root entry, tree_current has to follow, since the line under it has just
  // been redrawn.
  if (cur_dir == 0) tree_current(1, cur_disk, cur_dir, h_off, v_off);
}

// ---------------------------------------------------------------- LAN probe

void check_for_lan_disks_exist() {
  TRACE_FUNC();
  // These four are set back at the end, after the box is closed, so the clock returns to its
  // previous state and place.
  const int16_t saved_on = counter_on, saved_seconds = clock_seconds_shown, saved_row = counter_row,
                saved_column = counter_column;
  std::unique_ptr<AreaBlock> area;
  middle_box_offset = 1;
  say_middle(area, "Checking for Lan Drives.  Please wait.." + std::string(20, ' '), 3, 0);
  // middle_box_offset is global and also shifts the insertion progress in VXGenGetFilesDirs, so it
  // is put back to 0 at once.
  middle_box_offset = 0;

  uint16_t current = 0;
  uint32_t map = 0;
  platform::DosQCurDisk(current, map);
  for (int bit = 0; bit < 26; ++bit) {
    // Bit 0 is drive A; letters without a drive and those for which IsNet answers 0 are skipped.
    if (!(map >> bit & 1u)) continue;
    std::string drive{static_cast<char>('A' + bit), ':'};
    if (IsNet(drive) == 0) continue;
    // The direct-access open that a drive's figures are read through.
    platform::HFile h = -1;
    uint16_t action = 0;
    int rc = platform::DosOpen(drive, h, action, 0, 0, platform::OPEN_ACTION_OPEN_IF_EXISTS,
                               platform::OPEN_FLAGS_DASD | platform::OPEN_FLAGS_FAIL_ON_ERROR |
                                   platform::OPEN_SHARE_DENYNONE | platform::OPEN_ACCESS_READONLY);
    if (rc != 0) {
      lan_disks_exist_flag = 1;
    } else {
      platform::DosClose(h);
    }
  }

  counter_on = 0;
  VXClearClock();
  say_middle(area, "", 4, 1);
  counter_on = saved_on;
  clock_seconds_shown = saved_seconds;
  counter_row = saved_row;
  counter_column = saved_column;
}
