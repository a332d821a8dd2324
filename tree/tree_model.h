#pragma once
// The tree of all disks in memory: one record per disk column, one entry per
// directory, and the tree line grid the tree screen shows as it is.
//
// The grid is lines of cells, one cell per screen column, so that column
// arithmetic holds for any name: a wide character takes its cell and a
// `wide_rest` cell after it; a byte of a name that is not UTF-8 (or is a
// control character) is kept as a `raw_byte` cell and written back
// unchanged; a zero-width character (a combining accent) joins the cell
// before it (platform::join_zero_width).
//
// Everything here is owned by the tree subsystem and guarded by one lock
// (lock_tree()); background workers take it around every read or write.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "state/program_state.h"

using TreeCell = char32_t;

namespace tree_cell {
inline constexpr TreeCell blank = U' ';
inline constexpr TreeCell bar = U'\u2502';          // 179: a later sibling below
inline constexpr TreeCell tee = U'\u251C';          // 195: connector, more siblings follow
inline constexpr TreeCell last = U'\u2514';         // 192: connector of the last child
inline constexpr TreeCell down_tee = U'\u252C';     // 194
inline constexpr TreeCell dash = U'\u2500';         // 196: level mark, nothing hidden below
inline constexpr TreeCell name_blank = U'\u25A0';   // 254: a blank inside a name
inline constexpr TreeCell size_marker = U'\u25BA';  // 16: starts a size field
inline constexpr TreeCell plus = U'+';              // level mark: subdirectories not in the tree
inline constexpr TreeCell wide_rest = 0x110000;     // second column of a wide character (the screen's WIDE_TAIL)
inline constexpr TreeCell raw_byte_base = 0x110100; // + byte: a byte that is not UTF-8
inline constexpr TreeCell raw_byte(unsigned char b) { return raw_byte_base + b; }
inline constexpr bool is_raw_byte(TreeCell c) { return c >= raw_byte_base && c < raw_byte_base + 256; }
}  // namespace tree_cell

// The cells a line keeps in one byte each: ASCII, Latin-1 and the tree's own
// box characters (0x80 on); any other cell makes the line keep whole cells.
namespace tree_cell {
inline constexpr TreeCell narrow_specials[] = {bar, tee, last, down_tee, dash, name_blank, size_marker};
inline constexpr int narrow_special_first = 0x80;
struct NarrowCells {
  TreeCell cell[256];
  constexpr NarrowCells() : cell{} {
    for (int b = 0; b < 256; ++b) cell[b] = (b >= 0x20 && b < 0x7F) || b >= 0xA0 ? TreeCell(b) : blank;
    for (int k = 0; k < 7; ++k) cell[narrow_special_first + k] = narrow_specials[k];
  }
};
inline constexpr NarrowCells narrow_cells{};
// The byte of a cell in a narrow line, or -1.
constexpr int narrow_byte(TreeCell c) {
  if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  switch (c) {
    case bar: return narrow_special_first;
    case tee: return narrow_special_first + 1;
    case last: return narrow_special_first + 2;
    case down_tee: return narrow_special_first + 3;
    case dash: return narrow_special_first + 4;
    case name_blank: return narrow_special_first + 5;
    case size_marker: return narrow_special_first + 6;
    default: return -1;
  }
}
}  // namespace tree_cell

// The size marker of size texts kept as bytes (the code-page 437 character 16).
inline constexpr char size_marker_char = '\x10';

// Length of the character starting at s[i]: the bytes of one valid UTF-8
// sequence, or 1 for a byte that does not start one.
size_t utf8_unit_length(std::string_view s, size_t i);
// Text to cells and back; cells_to_text(cells_from_text(t)) == t for any bytes.
std::vector<TreeCell> cells_from_text(std::string_view text);
std::string cells_to_text(const TreeCell* cells, size_t count);
inline std::string cells_to_text(const std::vector<TreeCell>& cells) { return cells_to_text(cells.data(), cells.size()); }
// What a cell shows on the screen: a raw byte as its code-page 437 glyph.
char32_t tree_cell_glyph(TreeCell c);
// Number of cells (screen columns) a text takes.
int cell_width(std::string_view text);

// A name as grid cells, and back. The characters the tree file's layout
// reads (connectors, bar, line, name blank, size marker) carry a zero-width
// literal mark, a newline is drawn as the newline symbol with a mark of its
// own, and blanks as the name blank; so a name comes back from the grid and
// the tree file byte for byte, in as many cells as cell_width says.
std::vector<TreeCell> name_cells(std::string_view name);
std::string name_from_cells(const TreeCell* cells, size_t count);
// A size or usage text (ASCII and the size marker byte) as cells.
TreeCell cell_from_size_char(char c);

// One line of a grid. It has a length of its own (the text written to the
// file); reading beyond it gives blanks, writing beyond it lengthens it.
// A line of ASCII, Latin-1 and the tree's own characters keeps one byte per
// cell; any other cell widens the line to whole cells.
class TreeLine {
 public:
  TreeLine() = default;
  explicit TreeLine(int length) : length_(length) {}
  explicit TreeLine(std::vector<TreeCell> cells);
  // The line a text of the tree file stands for.
  static TreeLine from_text(std::string_view text);
  TreeLine(const TreeLine& other);
  TreeLine(TreeLine&& other) noexcept;
  TreeLine& operator=(const TreeLine& other);
  TreeLine& operator=(TreeLine&& other) noexcept;
  ~TreeLine();

  TreeCell at(int column) const {
    if (column < 0 || static_cast<uint32_t>(column) >= stored_) return tree_cell::blank;
    return wide_ ? static_cast<const TreeCell*>(data_)[column] : narrow_cell(static_cast<const uint8_t*>(data_)[column]);
  }
  void put(int column, TreeCell c);
  // Writes the cells from column on.
  void put(int column, const TreeCell* cells, int count);
  void put_text(int column, std::string_view text);
  int length() const { return length_; }
  // Cuts the line at n columns or pads it with blanks to n.
  void set_length(int n);
  // All blank, n columns long.
  void blank(int n);
  // Blanks columns [from, from + count) without changing the length.
  void blank_range(int from, int count);
  bool is_blank_range(int from, int to) const;
  // The cells from column for count columns (blanks beyond the stored text).
  std::vector<TreeCell> cells(int column, int count) const;
  std::string text() const;  // the whole line, length() columns, as text
  // Drops stored trailing blanks (the length stays) to keep memory small.
  void compact();
  size_t memory_bytes() const;

 private:
  static TreeCell narrow_cell(uint8_t b) { return tree_cell::narrow_cells.cell[b]; }
  void store(uint32_t n, bool wide);  // n cells, blank beyond the old ones
  void widen();
  void release();

  void* data_ = nullptr;  // the stored cells: bytes while narrow, else TreeCell
  uint32_t stored_ : 31 = 0;  // may stop before length_: the rest is blank
  uint32_t wide_ : 1 = 0;
  int32_t length_ = 0;
};

// Tree directory entry: entry i of a disk is on line i of the grid.
struct TreeDirEntry {
  std::string path;  // full path, real case; a root is "X:\" ("X:" for an empty A or B)
  std::string name;  // as shown, blanks as blanks; empty for a root
  std::array<char, 8> size_text{};  // size marker and six characters, NUL-terminated
  int32_t name_column = 0;          // 0 for a root, parent's + 2 for a child
  int32_t name_length = 0;          // cells of the name on its line; 3 for a root
  TreeCell mark = tree_cell::dash;  // '+' or dash
  void set_size_text(std::string_view s);
  std::string size() const { return std::string(size_text.data()); }
};

// Tree disk record: one per disk column, left to right.
struct TreeDisk {
  int32_t start_column = 0;  // the record after the last disk holds the end column
  int64_t capacity = 0;
  int64_t used = 0;
  int64_t total = 0;
  int64_t free = 0;
  int32_t column_width = 0;
  std::vector<TreeDirEntry> entries;  // root first
  int entry_count() const { return static_cast<int>(entries.size()); }
};

// 26 drives, a duplicate column per drive and the host disk.
inline constexpr int max_tree_disks = 53;
inline constexpr int no_jump_position = -99;

struct TreeModel {
  // Disk records; slot tree_disk_count holds the end column.
  std::vector<TreeDisk> disks = std::vector<TreeDisk>(max_tree_disks + 1);
  int tree_disk_count = 0;

  // The tree line grid: lines.size() lines are allocated, tree_line_count in use.
  std::vector<TreeLine> lines;
  int tree_line_count = 0;
  int tree_line_width = 0;
  bool grid_allocated = false;

  std::string tree_file_path;  // the tree file being shown
  std::string tree_title;      // header text shown on the tree screen
  bool tree_kept = false;      // the tree stays in memory between passes
  uint32_t tree_drive_mask = 0;      // bit n: drive 'A' + n has a column
  uint32_t available_drive_map = 0;  // bit n: drive 'A' + n exists
  std::string mf_display;            // the host disk's display text (at most 3)
  int disk_width_change = 0;         // set by update_disk_maxwidth

  TreeDisk& disk(int d) { return disks[static_cast<size_t>(d)]; }
  TreeDirEntry& entry(int d, int i) { return disks[static_cast<size_t>(d)].entries[static_cast<size_t>(i)]; }
  // The end column: the start column of the record after the last disk.
  int end_column() const { return disks[static_cast<size_t>(tree_disk_count)].start_column; }
  // Lays every entry's size text of line l (l > 0) into that line.
  void lay_size_texts(TreeLine& line, int l) const;
  // Memory the records, entries and grid take, for the benchmark.
  size_t memory_bytes() const;
};

// The view and cursor (cur_disk, cur_dir, v_off, h_off, left_disk, the jump
// position, page_size) are profile variables in state/settings.h; the rows
// of the statistics panel below the tree window (0 without it) are
// tree_panel_rows in state/program_state.h.

// The one tree; take the lock for every access.
TreeModel& tree_model();
using TreeLock = std::unique_lock<std::recursive_mutex>;
TreeLock lock_tree();

// The grid: allocate_tree_proc frees it first, then makes tree_line_count
// blank lines; free_tree releases it exactly once.
void allocate_tree_proc();
void free_tree();
// Releases every disk's entries and forgets the disks.
void release_tree_records();

// The host disk's display text: the name cut to 3 characters, a colon added
// to a name of 1 or 2 characters without one.
void set_mfdisp_proc(const std::string& name);
// Puts the display text into the roots line and the host disk's root entry.
void set_mfname_proc(const std::string& host_name);
// Rebuilds available_drive_map; with_tree_drives also tree_drive_mask.
void set_avail_disks(int with_tree_drives);
// The tree screen's clock: set non-zero places it from the arguments,
// 0 puts back the place the tree_clock command stored.
void set_vxtree_display(int set, int ignored, int row, int column, int seconds_shown, int fore, int back);

// True when a root path names the host disk (its first two characters are
// those of main_frame_name).
bool is_host_disk_root(const std::string& root_path);

// Short locked accessors for code outside the tree model.
int tree_disk_entry_count(int disk);
std::string tree_entry_path(int disk, int dir);
// '+' or the line character 196 (any other mark).
void tree_entry_set_level_mark(int disk, int dir, char mark);
void tree_entry_set_size_text(int disk, int dir, const std::string& text);
// A disk whose sizes cannot be had: used, total and free become 0.
void tree_disk_clear_sizes(int disk);
