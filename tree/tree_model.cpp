#include "tree/tree_model.h"

#include <algorithm>
#include <cctype>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/screen.h"
#include "platform/cp437.h"
#include "platform/drives.h"
#include "platform/text_width.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"

// ---------------------------------------------------------------- cells

size_t utf8_unit_length(std::string_view s, size_t i) { return platform::next_display_char(s, i).bytes; }

std::vector<TreeCell> cells_from_text(std::string_view text) {
  std::vector<TreeCell> cells;
  cells.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    platform::DisplayChar d = platform::next_display_char(text, i);
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (d.bytes == 1 && (b >= 0x80 || b < 0x20 || b == 0x7F)) {
      // Kept as the byte itself, so that it is written back unchanged.
      cells.push_back(tree_cell::raw_byte(b));
    } else {
      cells.push_back(d.code);
      if (d.width == 2) cells.push_back(tree_cell::wide_rest);
    }
    i += d.bytes;
  }
  return cells;
}

std::string cells_to_text(const TreeCell* cells, size_t count) {
  std::string out;
  out.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    TreeCell c = cells[k];
    if (c == tree_cell::wide_rest) continue;
    if (tree_cell::is_raw_byte(c)) {
      out += static_cast<char>(c - tree_cell::raw_byte_base);
    } else if (c <= 0x10FFFF) {
      out += platform::utf8_encode(c);
    }
  }
  return out;
}

char32_t tree_cell_glyph(TreeCell c) {
  if (tree_cell::is_raw_byte(c)) return platform::cp437_to_unicode(static_cast<uint8_t>(c - tree_cell::raw_byte_base));
  return c;
}

int cell_width(std::string_view text) { return static_cast<int>(cells_from_text(text).size()); }

TreeCell cell_from_size_char(char c) {
  if (c == size_marker_char) return tree_cell::size_marker;
  unsigned char b = static_cast<unsigned char>(c);
  return b < 0x80 ? TreeCell(b) : tree_cell::raw_byte(b);
}

// ---------------------------------------------------------------- lines

TreeLine::TreeLine(std::vector<TreeCell> cells) : cells_(std::move(cells)), length_(static_cast<int32_t>(cells_.size())) {
  compact();
}

void TreeLine::put(int column, TreeCell c) {
  if (column < 0) return;
  size_t at = static_cast<size_t>(column);
  if (at >= cells_.size()) {
    if (c != tree_cell::blank) cells_.resize(at + 1, tree_cell::blank);
  }
  if (at < cells_.size()) cells_[at] = c;
  if (column >= length_) length_ = column + 1;
}

void TreeLine::put(int column, const TreeCell* cells, int count) {
  for (int k = 0; k < count; ++k) put(column + k, cells[k]);
}

void TreeLine::put_text(int column, std::string_view text) {
  std::vector<TreeCell> c = cells_from_text(text);
  put(column, c.data(), static_cast<int>(c.size()));
}

void TreeLine::set_length(int n) {
  if (n < 0) n = 0;
  if (static_cast<size_t>(n) < cells_.size()) cells_.resize(static_cast<size_t>(n));
  length_ = n;
}

void TreeLine::blank(int n) {
  cells_.clear();
  length_ = n < 0 ? 0 : n;
}

void TreeLine::blank_range(int from, int count) {
  for (int k = std::max(from, 0); k < from + count && k < static_cast<int>(cells_.size()); ++k)
    cells_[static_cast<size_t>(k)] = tree_cell::blank;
}

bool TreeLine::is_blank_range(int from, int to) const {
  for (int k = std::max(from, 0); k < to && k < static_cast<int>(cells_.size()); ++k)
    if (cells_[static_cast<size_t>(k)] != tree_cell::blank) return false;
  return true;
}

std::vector<TreeCell> TreeLine::cells(int column, int count) const {
  std::vector<TreeCell> out(static_cast<size_t>(std::max(count, 0)), tree_cell::blank);
  for (int k = 0; k < count; ++k) out[static_cast<size_t>(k)] = at(column + k);
  return out;
}

std::string TreeLine::text() const {
  std::vector<TreeCell> all = cells(0, length_);
  return cells_to_text(all);
}

void TreeLine::compact() {
  size_t n = std::min(cells_.size(), static_cast<size_t>(length_));
  while (n > 0 && cells_[n - 1] == tree_cell::blank) --n;
  cells_.resize(n);
  cells_.shrink_to_fit();
}

// ---------------------------------------------------------------- records

void TreeDirEntry::set_size_text(std::string_view s) {
  size_text.fill('\0');
  std::copy_n(s.begin(), std::min<size_t>(s.size(), 7), size_text.begin());
}

void TreeModel::lay_size_texts(TreeLine& line, int l) const {
  for (int d = 0; d < tree_disk_count; ++d) {
    const TreeDisk& disk = disks[static_cast<size_t>(d)];
    if (l >= disk.entry_count()) continue;
    const TreeDirEntry& e = disk.entries[static_cast<size_t>(l)];
    int at = disk.start_column + e.name_column + e.name_length;
    for (int k = 0; k < 7 && e.size_text[static_cast<size_t>(k)]; ++k)
      line.put(at + k, cell_from_size_char(e.size_text[static_cast<size_t>(k)]));
  }
}

size_t TreeModel::memory_bytes() const {
  auto heap = [](const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; };
  size_t n = sizeof(*this) + disks.capacity() * sizeof(TreeDisk) + lines.capacity() * sizeof(TreeLine);
  for (const TreeDisk& d : disks) {
    n += d.entries.capacity() * sizeof(TreeDirEntry);
    for (const TreeDirEntry& e : d.entries) n += heap(e.path) + heap(e.name);
  }
  for (const TreeLine& l : lines) n += l.memory_bytes() - sizeof(TreeLine);
  return n;
}

int tree_disk_entry_count(int disk) {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  return disk >= 0 && disk < m.tree_disk_count ? m.disk(disk).entry_count() : 0;
}

std::string tree_entry_path(int disk, int dir) {
  TreeLock lock = lock_tree();
  return dir >= 0 && dir < tree_disk_entry_count(disk) ? tree_model().entry(disk, dir).path : std::string();
}

void tree_entry_set_level_mark(int disk, int dir, char mark) {
  TreeLock lock = lock_tree();
  if (dir >= 0 && dir < tree_disk_entry_count(disk))
    tree_model().entry(disk, dir).mark = mark == '+' ? tree_cell::plus : tree_cell::dash;
}

void tree_entry_set_size_text(int disk, int dir, const std::string& text) {
  TreeLock lock = lock_tree();
  if (dir >= 0 && dir < tree_disk_entry_count(disk)) tree_model().entry(disk, dir).set_size_text(text);
}

void tree_disk_clear_sizes(int disk) {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  if (disk < 0 || disk >= m.tree_disk_count) return;
  TreeDisk& d = m.disk(disk);
  d.used = d.total = d.free = 0;
}

TreeModel& tree_model() {
  static TreeModel model;
  return model;
}

TreeLock lock_tree() {
  static std::recursive_mutex tree_mutex;
  return TreeLock(tree_mutex);
}

bool is_host_disk_root(const std::string& root_path) {
  std::string mf = main_frame_name.get();
  return mf.size() >= 2 && root_path.size() >= 2 && root_path.compare(0, 2, mf, 0, 2) == 0;
}

void allocate_tree_proc() {
  TRACE_FUNC();
  TreeLock lock = lock_tree();
  free_tree();
  TreeModel& m = tree_model();
  m.lines.assign(static_cast<size_t>(std::max(m.tree_line_count, 0)), TreeLine(max_maketree_line_width - 2));
  m.grid_allocated = true;
}

void free_tree() {
  TRACE_FUNC();
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  if (!m.grid_allocated) return;
  m.lines.clear();
  m.lines.shrink_to_fit();
  m.grid_allocated = false;
}

void release_tree_records() {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  for (TreeDisk& d : m.disks) {
    d.entries.clear();
    d.entries.shrink_to_fit();
  }
  m.tree_disk_count = 0;
}

void set_mfdisp_proc(const std::string& name) {
  TRACE_FUNC();
  TreeLock lock = lock_tree();
  std::string t = name.substr(0, 3);
  if ((t.size() == 1 || t.size() == 2) && t.find(':') == std::string::npos) t += ':';
  tree_model().mf_display = t;
}

void set_mfname_proc(const std::string& host_name) {
  TRACE_FUNC();
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  if (host_name.size() < 2 || m.lines.empty() || m.tree_disk_count == 0) return;
  std::vector<TreeCell> key = cells_from_text(host_name.substr(0, 2));
  for (TreeCell& c : key)
    if (c < 0x80) c = static_cast<TreeCell>(std::toupper(static_cast<int>(c)));
  TreeLine& roots = m.lines[0];
  for (int p = 0; p + 1 < roots.length(); ++p) {
    if (roots.at(p) != key[0] || roots.at(p + 1) != key[1]) continue;
    std::string text = m.mf_display;
    text.resize(14, ' ');
    roots.put_text(p, text);
    TreeDirEntry& root = m.entry(0, 0);
    root.path = text;
    root.name_length = cell_width(m.mf_display);
    root.mark = tree_cell::dash;
    return;
  }
}

void set_avail_disks(int with_tree_drives) {
  TRACE_FUNC();
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  uint16_t drive = 0;
  uint32_t map = 0;
  platform::DosQCurDisk(drive, map);
  m.available_drive_map = map;
  if (!with_tree_drives) return;
  m.tree_drive_mask = 0;
  for (int d = 0; d < m.tree_disk_count; ++d) {
    if (m.disk(d).entries.empty()) continue;
    const std::string& root = m.entry(d, 0).path;
    if (root.size() <= 1 || is_host_disk_root(root)) continue;
    int bit = std::toupper(static_cast<unsigned char>(root[0])) - 'A';
    if (bit >= 0 && bit < 26) m.tree_drive_mask |= 1u << bit;
  }
}

void set_vxtree_display(int set, int, int row, int column, int seconds_shown, int fore, int back) {
  TRACE_FUNC();
  if (set) {
    clock_row = static_cast<int16_t>(row);
    clock_column = static_cast<int16_t>(column);
    clock_seconds_shown = static_cast<int16_t>(seconds_shown);
    update_vx_tree_clock_colors_hook(back, fore);
  } else {
    clock_row = tree_clock_row.load();
    clock_column = tree_clock_column.load();
    clock_seconds_shown = tree_clock_seconds_shown.load();
    update_vx_tree_clock_colors_hook(99, 99);
  }
}
