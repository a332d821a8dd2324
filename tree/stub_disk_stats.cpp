// Stand-in for the disk statistics and size texts until they exist.
#include "tree/stub_disk_stats.h"
#include "tree/disk_stats.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/trace.h"
#include "tree/tree_model.h"

// Formats byte counts as short text and writes a disk's usage into the cells right after its root
// name. stats_percent_proc builds that text with set_decimal and puts it into the tree model's
// first line or a given build line. It takes no lock itself; tree_cmd_stats holds the tree lock
// around it.
int16_t lan_disks_exist_flag = 0;

void set_tree_size(double bytes, std::string& text, char marker, int padded) {
  char body[32];
  if (bytes <= 0) {
    std::snprintf(body, sizeof body, "%s", padded ? "0.0B" : "0B");
  } else if (bytes >= 1048576.0) {
    // Rounding in whole tenths lets a carry reach the integer part: 1.96 MB gives 20 tenths, shown
    // as 2.0MB.
    long tenths = std::lround(bytes / 1048576.0 * 10.0);
    std::snprintf(body, sizeof body, "%ld.%ldMB", tenths / 10, tenths % 10);
  } else if (bytes >= 1024.0) {
    std::snprintf(body, sizeof body, "%ldKB", std::lround(bytes / 1024.0));
  } else {
    std::snprintf(body, sizeof body, "%ldB", static_cast<long>(bytes));
  }
  std::string s = std::string(1, marker) + body;
  if (s.size() > 7) s.resize(7);
  if (padded && s.size() < 7) s.append(7 - s.size(), ' ');
  text = s;
}

// The sign is dropped, and the caller's buffer must hold all digits. With no decimals, std::round
// takes halves away from zero (2.5 gives 3), where the format alone would give 2.
void set_decimal(double value, int decimals, char* text) {
  if (value < 0) value = -value;
  if (decimals <= 0) {
    std::sprintf(text, "%.0f", std::round(value));
    return;
  }
  std::sprintf(text, "%.*f", decimals, value);
}

void stats_percent_proc(int disk, TreeLine* build_roots_line) {
  TreeModel& m = tree_model();
  TreeDisk& d = m.disk(disk);
  if (d.entries.empty()) return;
  // A disk with only its root and another disk to its right gets one cell less.
  int n = (disk == m.tree_disk_count - 1 || d.entry_count() > 1) ? 17 : 16;
  std::string text(1, size_marker_char);
  char num[64];
  if (tree_percent) {
    double p = d.total ? static_cast<double>(d.used) / static_cast<double>(d.total) * 100.0 : 0.0;
    if (p > 100) {
      p = 100;
      ++n;
    }
    if (p < 0) p = 0;
    if (d.free == 0) {
      text += "0KB(";
    } else {
      set_decimal(static_cast<double>(d.free) / 1048576.0, 1, num);
      text += std::string(num) + "MB(";
    }
    set_decimal(p, p == 0 ? 0 : 1, num);
    text += std::string(num) + "%)          ";
  } else {
    set_decimal(static_cast<double>(d.used) / 1048576.0, d.used >= 1 && d.used <= 1023 ? 0 : 1, num);
    text += std::string(num) + "/";
    set_decimal(static_cast<double>(d.total) / 1048576.0, 1, num);
    text += std::string(num) + "          ";
  }
  // With 75 MB free and 25 MB used of 100, the text is the marker and 75.0MB(25.0%), 14
  // characters; the blanks up to 17 overwrite a longer earlier text.
  text.resize(static_cast<size_t>(n), ' ');
  TreeLine& line = build_roots_line ? *build_roots_line : m.lines[0];
  const TreeDirEntry& root = d.entries[0];
  int at = d.start_column + root.name_column + root.name_length;
  for (int k = 0; k < n; ++k) line.put(at + k, cell_from_size_char(text[static_cast<size_t>(k)]));
}

void display_disk_stat_box_fill(int) {}
void disk_stats_box_fillonly() {}
void get_disk_info_proc(int) {}
void refresh_disk_space_stats(int) {}
void check_for_lan_disks_exist() {}

void display_avail_memory() {}
void refresh_mini_string() {}
