/*
 * Turns text into screen-column cells and back, stores grid lines compactly, and holds the one
 * tree model with its lock. Plain text passes through append_cells and append_cell_text, while
 * names also go through name_cells and name_from_cells, which add and remove marks so that a name
 * is not mistaken for the tree's drawing. TreeLine keeps its stored cells apart from its length,
 * so blanks at the end need no memory. Functions that change the shared model take a recursive
 * lock and may call one another; TreeModel's own methods leave locking to their callers.
 * tree_line_count must be set before allocate_tree_proc.
 */
#include "tree/tree_model.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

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

namespace {

// The cell before the one to come, for a zero-width character to join: the
// head of a wide character rather than its second column.
TreeCell* joinable(std::vector<TreeCell>& cells) {
  size_t k = cells.size();
  if (k > 0 && cells[k - 1] == tree_cell::wide_rest) --k;
  // Null at the start of a line, or when nothing has been appended yet: the caller then has to
  // give the zero-width character a cell of its own.
  return k > 0 ? &cells[k - 1] : nullptr;
}

// Appends one cell per screen column, so "A" followed by a combining accent gives one cell and a
// wide character gives two. Printable ASCII skips the decoder.
void append_cells(std::vector<TreeCell>& cells, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      cells.push_back(b);
      ++i;
      continue;
    }
    platform::DisplayChar d = platform::next_display_char(text, i);
    i += d.bytes;
    if (d.bytes == 1) {
      // Kept as the byte itself, so that it is written back unchanged.
      cells.push_back(tree_cell::raw_byte(b));
    } else if (d.width == 0 && joinable(cells)) {
      TreeCell* before = joinable(cells);
      *before = platform::join_zero_width(*before, d.code);
    } else {
      // A zero-width character with nothing before it also lands here and takes a column;
      // name_cells later gives it a visible base.
      cells.push_back(d.code);
      if (d.width == 2) cells.push_back(tree_cell::wide_rest);
    }
  }
}

constexpr char32_t literal_mark = U'\u034F';     // the cell is its character, not the layout's
constexpr char32_t stands_for_mark = U'\u2060';  // the cell stands for another text
constexpr char32_t newline_symbol = U'\u2424';   // stands for a newline
constexpr char32_t no_base = U'\u25CC';          // carries zero-width characters that begin a name

// The second column of a wide character writes nothing, because its first cell has already written
// the whole character. Values above 0x10FFFF that are neither raw bytes nor clusters are dropped.
void append_cell_text(std::string& out, TreeCell c) {
  if (c == tree_cell::wide_rest) return;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (tree_cell::is_raw_byte(c)) {
    out += static_cast<char>(c - tree_cell::raw_byte_base);
  } else if (platform::is_cluster(c)) {
    // Each part goes through this function again, so a cluster on a raw byte writes that byte and
    // not an encoded character.
    for (char32_t p : platform::cell_parts(c)) append_cell_text(out, p);
  } else if (c <= 0x10FFFF) {
    out += platform::utf8_encode(c);
  }
}

}  // namespace

std::vector<TreeCell> cells_from_text(std::string_view text) {
  std::vector<TreeCell> cells;
  // One cell per byte is enough room: a character of two columns has at least two bytes.
  cells.reserve(text.size());
  append_cells(cells, text);
  return cells;
}

// The count is in cells, not bytes. A range that ends on the first column of a wide character
// still writes all of it, and one that starts on its second column leaves it out.
std::string cells_to_text(const TreeCell* cells, size_t count) {
  std::string out;
  out.reserve(count);
  for (size_t k = 0; k < count; ++k) append_cell_text(out, cells[k]);
  return out;
}

char32_t tree_cell_glyph(TreeCell c) {
  if (tree_cell::is_raw_byte(c)) return platform::cp437_to_unicode(static_cast<uint8_t>(c - tree_cell::raw_byte_base));
  if (platform::is_cluster(c)) {
    // The marks of a name's cells are not shown, and a cluster on a byte
    // that is not UTF-8 shows on that byte's glyph.
    std::u32string parts = platform::cell_parts(c);
    // A mark counts only directly after the base character, where name_cells inserts it.
    bool marked = parts.size() > 1 && (parts[1] == literal_mark || parts[1] == stands_for_mark);
    if (!marked && !tree_cell::is_raw_byte(parts[0])) return c;
    if (marked) parts.erase(1, 1);
    // The base is translated by itself, which gives a raw byte its glyph, and the remaining
    // zero-width parts are then joined to the result.
    char32_t shown = tree_cell_glyph(parts[0]);
    for (size_t k = 1; k < parts.size(); ++k) shown = platform::join_zero_width(shown, parts[k]);
    return shown;
  }
  return c;
}

// Also holds for name_cells, which replaces cells in place and never adds or removes one.
int cell_width(std::string_view text) { return static_cast<int>(cells_from_text(text).size()); }

TreeCell cell_from_size_char(char c) {
  if (c == size_marker_char) return tree_cell::size_marker;
  unsigned char b = static_cast<unsigned char>(c);
  // A high byte becomes a raw byte cell, since as a plain number it would read as a Latin-1
  // character.
  return b < 0x80 ? TreeCell(b) : tree_cell::raw_byte(b);
}

// ---------------------------------------------------------------- names

namespace {


bool layout_character(char32_t c) {
  switch (c) {
    case tree_cell::bar:
    case tree_cell::tee:
    case tree_cell::last:
    case tree_cell::down_tee:
    case tree_cell::dash:
    case tree_cell::name_blank:
    case tree_cell::size_marker:
    case newline_symbol:
    case no_base: return true;
    default: return false;
  }
}

// Rebuilds a cell from its parts, base first; parts must not be empty.
TreeCell cell_of(const std::u32string& parts) {
  TreeCell c = parts[0];
  for (size_t k = 1; k < parts.size(); ++k) c = platform::join_zero_width(c, parts[k]);
  return c;
}

}  // namespace

// Makes a name fit for the grid, cell by cell. "a b" becomes a, name blank, b; a real box
// character gets the literal mark, and name_from_cells undoes each step.
std::vector<TreeCell> name_cells(std::string_view name) {
  std::vector<TreeCell> cells = cells_from_text(name);
  for (TreeCell& c : cells) {
    if (c == tree_cell::blank) {
      c = tree_cell::name_blank;
      continue;
    }
    // ASCII has no layout characters apart from the blank handled above, and the second column of
    // a wide character must stay as it is.
    if (c < 0x80 || c == tree_cell::wide_rest) continue;
    std::u32string parts = platform::cell_parts(c);
    char32_t base = parts[0];
    // A name may itself hold a mark character after a base. It then gets a further literal mark,
    // and as reading removes just one, the name's own survives.
    bool marked = parts.size() > 1 && (parts[1] == literal_mark || parts[1] == stands_for_mark);
    // A newline reaches the cells as a raw byte. Only the base is replaced, so accents that had
    // joined it stay behind the inserted mark.
    if (base == tree_cell::raw_byte('\n')) {
      parts[0] = newline_symbol;
      parts.insert(1, 1, stands_for_mark);
    } else if (!tree_cell::is_raw_byte(base) && base <= 0x10FFFF && platform::char_display_width(base) == 0) {
      // The base itself has no width, as when a name begins with a combining accent, so it is hung
      // on a visible base that reading drops again.
      parts.insert(0, std::u32string{no_base, stands_for_mark});
    } else if (layout_character(base) || marked) {
      parts.insert(1, 1, literal_mark);
    } else {
      continue;
    }
    c = cell_of(parts);
  }
  return cells;
}

// Reverses name_cells. An ordinary blank cell also comes back as a blank, so both kinds of blank
// are accepted.
std::string name_from_cells(const TreeCell* cells, size_t count) {
  std::string out;
  out.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    TreeCell c = cells[k];
    if (c == tree_cell::name_blank) {
      out += ' ';
    } else if (!platform::is_cluster(c)) {
      append_cell_text(out, c);
    } else {
      std::u32string parts = platform::cell_parts(c);
      size_t from = 0;
      if (parts.size() > 1 && parts[1] == literal_mark) {
        parts.erase(1, 1);
      } else if (parts.size() > 1 && parts[1] == stands_for_mark) {
        if (parts[0] == newline_symbol) out += '\n';
        from = 2;
      }
      for (size_t p = from; p < parts.size(); ++p) append_cell_text(out, parts[p]);
    }
  }
  return out;
}

// ---------------------------------------------------------------- lines

using tree_cell::narrow_byte;

// Blanks at the end count in the length but are not stored: "ab" and four blanks give length 6
// with 2 stored cells. A line of blanks allocates nothing.
TreeLine::TreeLine(std::vector<TreeCell> cells) : length_(static_cast<int32_t>(cells.size())) {
  size_t n = cells.size();
  while (n > 0 && cells[n - 1] == tree_cell::blank) --n;
  if (n == 0) return;
  // The unit has to be settled before store(), which allocates by it; one cell without a byte form
  // makes the whole line wide.
  bool narrow = true;
  for (size_t k = 0; k < n && narrow; ++k) narrow = narrow_byte(cells[k]) >= 0;
  store(static_cast<uint32_t>(n), !narrow);
  if (narrow) {
    uint8_t* b = static_cast<uint8_t*>(data_);
    for (size_t k = 0; k < n; ++k) b[k] = static_cast<uint8_t>(narrow_byte(cells[k]));
  } else {
    std::copy_n(cells.begin(), n, static_cast<TreeCell*>(data_));
  }
}

TreeLine TreeLine::from_text(std::string_view text) {
  // Most lines are ASCII and box characters: read those straight into
  // bytes; any other character reads the line cell by cell.
  TreeLine line;
  // Kept for each thread and reused, so that loading many lines does not allocate a buffer for
  // each. The text's size is enough, as a character gives at most one byte here.
  static thread_local std::string scratch;
  scratch.resize(text.size());
  auto* bytes = reinterpret_cast<uint8_t*>(scratch.data());
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = 0, n = 0, last = 0;
  while (i < size) {
    unsigned b = t[i];
    // Stays -1 for anything the quick way cannot keep, including a combining accent, which has to
    // join the cell before it.
    int nb = -1;
    size_t len = 1;
    if (b >= 0x20 && b < 0x7F) {
      nb = static_cast<int>(b);
    } else if (b == 0xC2 || b == 0xC3) {
      // Latin-1; the soft hyphen may have no width and is left to the slow way.
      if (i + 1 < size && (t[i + 1] & 0xC0) == 0x80) {
        // Example: the bytes C3 A9 give 3 << 6 | 0x29, which is 0xE9. Results below 0xA0 are
        // control characters and go the slow way.
        TreeCell c = ((b & 0x1F) << 6) | (t[i + 1] & 0x3F);
        if (c >= 0xA0 && c != 0xAD) nb = static_cast<int>(c);
        len = 2;
      }
    } else if (b == 0xE2 && i + 2 < size && (t[i + 1] & 0xC0) == 0x80 && (t[i + 2] & 0xC0) == 0x80) {
      // Example: the bytes E2 94 82 give 0x2000 | 0x500 | 0x02, which is 0x2502, the bar, kept as
      // byte 0x80.
      TreeCell c = ((b & 0x0F) << 12) | ((t[i + 1] & 0x3F) << 6) | (t[i + 2] & 0x3F);
      nb = narrow_byte(c) >= 0x80 ? narrow_byte(c) : -1;
      len = 3;
    }
    if (nb < 0) break;
    bytes[n++] = static_cast<uint8_t>(nb);
    // One past the last character that is not a blank; only this many bytes are stored, while the
    // length counts them all.
    if (nb != ' ') last = n;
    i += len;
  }
  // Stopped early: the whole text is read again from its start, and the bytes gathered so far are
  // ignored.
  if (i < size) return TreeLine(cells_from_text(text));
  line.length_ = static_cast<int32_t>(n);
  if (last > 0) {
    line.store(static_cast<uint32_t>(last), false);
    std::memcpy(line.data_, bytes, last);
  }
  return line;
}

TreeLine::TreeLine(const TreeLine& other) : length_(other.length_) {
  // The length is already copied, and without stored cells there is nothing else to take over.
  if (other.stored_ == 0) return;
  store(other.stored_, other.wide_);
  std::memcpy(data_, other.data_, other.stored_ * (other.wide_ ? sizeof(TreeCell) : 1));
}

TreeLine::TreeLine(TreeLine&& other) noexcept
    : data_(other.data_), stored_(other.stored_), wide_(other.wide_), length_(other.length_) {
  // The source gives up its block so that it is not freed twice. It keeps its length and reads as
  // blanks.
  other.data_ = nullptr;
  other.stored_ = 0;
  other.wide_ = 0;
}

TreeLine& TreeLine::operator=(const TreeLine& other) {
  if (this != &other) {
    // The copy is made first, so a failed allocation leaves this line as it was.
    TreeLine copy(other);
    *this = std::move(copy);
  }
  return *this;
}

TreeLine& TreeLine::operator=(TreeLine&& other) noexcept {
  if (this != &other) {
    // The old block is freed before its pointer is overwritten; the test above keeps a line from
    // freeing its own cells when assigned to itself.
    release();
    data_ = other.data_;
    stored_ = other.stored_;
    wide_ = other.wide_;
    length_ = other.length_;
    other.data_ = nullptr;
    other.stored_ = 0;
    other.wide_ = 0;
  }
  return *this;
}

TreeLine::~TreeLine() { release(); }

// Frees the cells but leaves length_ alone, so the line then reads as blank at the same length.
void TreeLine::release() {
  std::free(data_);
  data_ = nullptr;
  stored_ = 0;
  wide_ = 0;
}

// Grows or cuts the stored cells to n and fills new ones with blanks. The length is left to the
// caller.
void TreeLine::store(uint32_t n, bool wide) {
  if (n == 0) {
    release();
    return;
  }
  if (stored_ == 0) wide_ = wide ? 1 : 0;  // only an empty line takes a new unit (widen() changes it)
  const size_t unit = wide_ ? sizeof(TreeCell) : 1;
  // On failure the old block stays valid and owned by the line, so the exception leaves its
  // contents intact.
  void* p = std::realloc(data_, n * unit);
  if (!p) throw std::bad_alloc();
  data_ = p;
  for (uint32_t k = stored_; k < n; ++k) {
    if (wide_)
      static_cast<TreeCell*>(data_)[k] = tree_cell::blank;
    else
      static_cast<uint8_t*>(data_)[k] = ' ';
  }
  stored_ = n & 0x7FFFFFFFu;
}

// Turns stored bytes into whole cells, in a new block because each cell grows from one byte to
// four. An empty line only changes its unit.
void TreeLine::widen() {
  if (wide_) return;
  if (stored_ == 0) {
    wide_ = 1;
    return;
  }
  TreeCell* cells = static_cast<TreeCell*>(std::malloc(stored_ * sizeof(TreeCell)));
  if (!cells) throw std::bad_alloc();
  const uint8_t* b = static_cast<const uint8_t*>(data_);
  for (uint32_t k = 0; k < stored_; ++k) cells[k] = narrow_cell(b[k]);
  std::free(data_);
  data_ = cells;
  wide_ = 1;
}

void TreeLine::put(int column, TreeCell c) {
  if (column < 0) return;
  const uint32_t at = static_cast<uint32_t>(column);
  // The length grows before the blank test below, so writing a blank past the end lengthens the
  // line without storing anything.
  if (column >= length_) length_ = column + 1;
  if (at >= stored_ && c == tree_cell::blank) return;
  int nb = wide_ ? -1 : narrow_byte(c);
  // Must come before store(), which keeps the unit of a line that has cells. Example: 'x' at
  // column 5 of an empty line stores six bytes, five of them blanks.
  if (!wide_ && nb < 0) widen();
  if (at >= stored_) store(at + 1, wide_);
  if (wide_)
    static_cast<TreeCell*>(data_)[at] = c;
  else
    static_cast<uint8_t*>(data_)[at] = static_cast<uint8_t>(nb);
}

void TreeLine::put(int column, const TreeCell* cells, int count) {
  if (count <= 0) return;
  // Room for the last stored cell first, so the line grows once.
  int last = count;
  while (last > 0 && cells[last - 1] == tree_cell::blank) --last;
  if (column + last > static_cast<int>(stored_) && last > 0) {
    // Looks at all the new cells at once, so a line that must be wide is converted before it
    // grows.
    bool wide = wide_;
    for (int k = 0; k < last && !wide; ++k) wide = narrow_byte(cells[k]) < 0;
    if (wide) widen();
    store(static_cast<uint32_t>(column + last), wide_);
  }
  // The blanks at the end are written as well: they may cover old cells and they count in the
  // length. Columns below 0 are ignored.
  for (int k = 0; k < count; ++k) put(column + k, cells[k]);
}

void TreeLine::put_text(int column, std::string_view text) {
  std::vector<TreeCell> c = cells_from_text(text);
  put(column, c.data(), static_cast<int>(c.size()));
}

void TreeLine::set_length(int n) {
  if (n < 0) n = 0;
  // Cells beyond the cut are dropped, or they would reappear when the line is lengthened again.
  // Padding changes only the length.
  if (static_cast<uint32_t>(n) < stored_) store(static_cast<uint32_t>(n), wide_);
  length_ = n;
}

void TreeLine::blank(int n) {
  release();
  length_ = n < 0 ? 0 : n;
}

void TreeLine::blank_range(int from, int count) {
  // Stops at the stored cells, since everything after them is blank already.
  for (int k = std::max(from, 0); k < from + count && k < static_cast<int>(stored_); ++k) {
    if (wide_)
      static_cast<TreeCell*>(data_)[k] = tree_cell::blank;
    else
      static_cast<uint8_t*>(data_)[k] = ' ';
  }
}

// The column `to` is not included, and an empty range counts as blank.
bool TreeLine::is_blank_range(int from, int to) const {
  for (int k = std::max(from, 0); k < to && k < static_cast<int>(stored_); ++k)
    if (at(k) != tree_cell::blank) return false;
  return true;
}

std::vector<TreeCell> TreeLine::cells(int column, int count) const {
  std::vector<TreeCell> out(static_cast<size_t>(std::max(count, 0)), tree_cell::blank);
  for (int k = 0; k < count; ++k) out[static_cast<size_t>(k)] = at(column + k);
  return out;
}

std::string TreeLine::text() const {
  std::string out;
  out.reserve(static_cast<size_t>(length_) + stored_ * 2);
  const uint32_t n = std::min(stored_, static_cast<uint32_t>(std::max(length_, 0)));
  for (uint32_t k = 0; k < n; ++k) append_cell_text(out, at(static_cast<int>(k)));
  // Writes the blanks that were never stored: length 80 with 10 stored cells gives those 10 and
  // then 70 spaces.
  out.append(static_cast<size_t>(std::max(length_, 0)) - n, ' ');
  return out;
}

// A line left with no cells gives up its block and is narrow again; any other keeps its unit, even
// if its cells would now fit in bytes.
void TreeLine::compact() {
  uint32_t n = std::min(stored_, static_cast<uint32_t>(std::max(length_, 0)));
  while (n > 0 && at(static_cast<int>(n) - 1) == tree_cell::blank) --n;
  if (n != stored_) store(n, wide_);
}

size_t TreeLine::memory_bytes() const {
  // The heap block of the stored cells, as the allocator rounds it.
  size_t data = stored_ ? ((stored_ * (wide_ ? sizeof(TreeCell) : 1) + 8 + 15) & ~size_t(15)) : 0;
  // Counts at least 32 bytes for a block. Example: 40 narrow cells give 40 + 23 = 63, rounded down
  // to 48.
  return sizeof(*this) + std::max<size_t>(data, stored_ ? 32 : 0);
}

// ---------------------------------------------------------------- records

void TreeDirEntry::set_size_text(std::string_view s) {
  // Clearing first removes the rest of a longer old text. At most 7 characters are copied, so the
  // eighth stays NUL and size() can rely on it.
  size_text.fill('\0');
  std::copy_n(s.begin(), std::min<size_t>(s.size(), 7), size_text.begin());
}

void TreeModel::lay_size_texts(TreeLine& line, int l) const {
  for (int d = 0; d < tree_disk_count; ++d) {
    const TreeDisk& disk = disks[static_cast<size_t>(d)];
    // Disks differ in their number of directories, and a shorter one has no entry on this line.
    if (l >= disk.entry_count()) continue;
    const TreeDirEntry& e = disk.entries[static_cast<size_t>(l)];
    // The size follows directly after the name: start column 20, name column 4 and name length 6
    // put it at column 30.
    int at = disk.start_column + e.name_column + e.name_length;
    for (int k = 0; k < 7 && e.size_text[static_cast<size_t>(k)]; ++k)
      line.put(at + k, cell_from_size_char(e.size_text[static_cast<size_t>(k)]));
  }
}

size_t TreeModel::memory_bytes() const {
  // Counts a string as having a block of its own only above 15 characters; shorter ones are taken
  // to fit inside the string object.
  auto heap = [](const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; };
  size_t n = sizeof(*this) + disks.capacity() * sizeof(TreeDisk) + lines.capacity() * sizeof(TreeLine);
  for (const TreeDisk& d : disks) {
    n += d.entries.capacity() * sizeof(TreeDirEntry);
    for (const TreeDirEntry& e : d.entries) n += heap(e.path) + heap(e.name);
  }
  // The line objects were counted with the vector's capacity, so only their cell blocks are added.
  for (const TreeLine& l : lines) n += l.memory_bytes() - sizeof(TreeLine);
  return n;
}

int tree_disk_entry_count(int disk) {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  return disk >= 0 && disk < m.tree_disk_count ? m.disk(disk).entry_count() : 0;
}

// Returns a copy, which stays valid after the lock is released. A bad disk number gives a count of
// 0 and so an empty text.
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

// The capacity keeps its value.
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

// Recursive, because functions such as allocate_tree_proc call others that lock again. The lock
// lasts as long as the returned object, so callers must keep it in a variable.
TreeLock lock_tree() {
  static std::recursive_mutex tree_mutex;
  return TreeLock(tree_mutex);
}

// The comparison is case-sensitive, and a name or path shorter than two characters never matches.
bool is_host_disk_root(const std::string& root_path) {
  std::string mf = main_frame_name.get();
  return mf.size() >= 2 && root_path.size() >= 2 && root_path.compare(0, 2, mf, 0, 2) == 0;
}

void allocate_tree_proc() {
  TRACE_FUNC();
  TreeLock lock = lock_tree();
  free_tree();
  TreeModel& m = tree_model();
  // Each line gets its length without any stored cells, so a new grid takes little memory until it
  // is written to.
  m.lines.assign(static_cast<size_t>(std::max(m.tree_line_count, 0)), TreeLine(max_maketree_line_width - 2));
  m.grid_allocated = true;
}

void free_tree() {
  TRACE_FUNC();
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  // A second call does nothing. tree_line_count is left alone, because allocate_tree_proc reads it
  // after calling this.
  if (!m.grid_allocated) return;
  m.lines.clear();
  m.lines.shrink_to_fit();
  m.grid_allocated = false;
}

void release_tree_records() {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  // The records themselves stay, since disks must keep its fixed number of slots; only their
  // entries are released.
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
  // "H" becomes "H:", while "H:" and texts of three characters stay as they are, and an empty name
  // stays empty.
  if ((t.size() == 1 || t.size() == 2) && t.find(':') == std::string::npos) t += ':';
  tree_model().mf_display = t;
}

void set_mfname_proc(const std::string& host_name) {
  TRACE_FUNC();
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  if (host_name.size() < 2 || m.lines.empty() || m.tree_disk_count == 0) return;
  std::vector<TreeCell> key = cells_from_text(host_name.substr(0, 2));
  // Only the key is put in upper case, so the roots line has to hold the name in upper case to
  // match.
  for (TreeCell& c : key)
    if (c < 0x80) c = static_cast<TreeCell>(std::toupper(static_cast<int>(c)));
  TreeLine& roots = m.lines[0];
  for (int p = 0; p + 1 < roots.length(); ++p) {
    if (roots.at(p) != key[0] || roots.at(p + 1) != key[1]) continue;
    std::string text = m.mf_display;
    // Padded so that it covers what is left of a longer old name in the roots line; name_length
    // below counts the display text alone.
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
  // Refreshed on every call, even when the tree's own drives are not wanted.
  m.available_drive_map = map;
  if (!with_tree_drives) return;
  m.tree_drive_mask = 0;
  for (int d = 0; d < m.tree_disk_count; ++d) {
    if (m.disk(d).entries.empty()) continue;
    const std::string& root = m.entry(d, 0).path;
    // The host disk is left out, so its first letter does not set a drive bit.
    if (root.size() <= 1 || is_host_disk_root(root)) continue;
    // Example: "C:\" gives bit 2, which adds 4 to the mask. A second column for the same drive
    // sets the same bit again.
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
    // The hook gets back before fore, the reverse of this function's parameters.
    update_vx_tree_clock_colors_hook(back, fore);
  } else {
    clock_row = tree_clock_row.load();
    clock_column = tree_clock_column.load();
    clock_seconds_shown = tree_clock_seconds_shown.load();
    update_vx_tree_clock_colors_hook(99, 99);
  }
}
