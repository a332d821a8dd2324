/*
 * Keeps the text screen in memory as rows of cells, which callers change and a drawing side copies
 * out. Each change runs under one mutex, then raises a generation number and wakes whoever waits
 * in video_wait; video_snapshot hands over the cells together with that number. There are two
 * screens, the base and a popup: the thread that owns the popup works on it, other threads go on
 * working on the base, and the popup is what shows while it is active. A wide character fills two
 * cells, its head and a WIDE_TAIL, and writes and scrolls end by mending pairs they have split.
 */
#include "platform/video.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/cp437.h"
#include "platform/terminal.h"
#include "platform/text_width.h"
#include "platform/video_internal.h"

namespace platform {
namespace {

constexpr int COLS = SCREEN_COLUMNS;

bool allowed_mode_rows(int rows) { return rows == 25 || rows == 43 || rows == 50 || rows == 60; }

// Text that is no number gives 0 from atoi, which is not an allowed height, so it falls back to 25
// like an unset variable.
int rows_from_environment() {
  if (const char* r = std::getenv("FOLDRIX_ROWS")) {
    int n = std::atoi(r);
    if (allowed_mode_rows(n)) return n;
  }
  return 25;
}

void mode_resolution(int rows, int& hres, int& vres) {
  switch (rows) {
    case 25: hres = 720; vres = 400; break;
    case 43: hres = 640; vres = 350; break;
    case 50: hres = 640; vres = 400; break;
    default: hres = 720; vres = 480; break;
  }
}

// The cursor is the bottom two scan lines of a cell: 25 rows give 400 / 25 = 16 lines, so 14 to
// 15; 50 rows give 8 lines, so 6 to 7.
VioCursorInfo default_cursor(int rows) {
  int h = detail::cell_height(rows);
  return VioCursorInfo{h - 2, h - 1, 0, 0};
}

struct Screen {
  int rows = 25;
  std::vector<VioCell> cells;
  int cur_row = 0;
  int cur_col = 0;
  VioCursorInfo cursor;

  // Blanks the cells and also puts the cursor home with the default shape for the new height.
  void reset(int r) {
    rows = r;
    cells.assign(static_cast<size_t>(r) * COLS, VioCell{});
    cur_row = cur_col = 0;
    cursor = default_cursor(r);
  }
  size_t size() const { return cells.size(); }
};

struct Video {
  std::mutex m;
  std::condition_variable changed;
  std::condition_variable popup_free;
  Screen base;
  Screen popup;
  bool popup_active = false;
  std::thread::id popup_owner;
  int intensity = 0;
  // Starts at 1, so a drawer that has seen 0 finds the first screen new and does not wait.
  uint64_t generation = 1;

  Video() {
    base.reset(rows_from_environment());
    popup.reset(base.rows);
  }
  // Call with m held, as for shown and touched. The answer depends on the calling thread, so a
  // thread without the popup writes to the base unseen until the popup ends.
  Screen& target() {
    return popup_active && popup_owner == std::this_thread::get_id() ? popup : base;
  }
  Screen& shown() { return popup_active ? popup : base; }
  void touched() {
    ++generation;
    changed.notify_all();
  }
};

// Never destroyed: exit handlers and other threads may still draw.
Video& video() {
  static Video* v = new Video();
  return *v;
}

// A code point as a cell can hold it.
char32_t cell_char(char32_t c) {
  if (c == WIDE_TAIL || is_cluster(c)) return c;
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return cp437_to_unicode(static_cast<uint8_t>(c));
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return U'\uFFFD';
  return c;
}

// Places one glyph at pos; answers the position after it. A wide glyph that
// does not fit the rest of the row leaves a blank there and goes on at the
// start of the next row.
size_t put_glyph(Screen& s, size_t pos, char32_t ch, int width, std::optional<uint8_t> attr) {
  // Without attr the cells keep their colours. The cell at pos + 1 exists for a wide glyph,
  // because a start in the last column has been moved on by then and the screen is made of whole
  // rows.
  if (width <= 0 || pos >= s.size()) return pos;
  if (width == 2 && pos % COLS == COLS - 1) {
    s.cells[pos].ch = U' ';
    if (attr) s.cells[pos].attr = *attr;
    ++pos;
    if (pos >= s.size()) return pos;
  }
  s.cells[pos].ch = ch;
  if (attr) s.cells[pos].attr = *attr;
  if (width == 2) {
    s.cells[pos + 1].ch = WIDE_TAIL;
    if (attr) s.cells[pos + 1].attr = *attr;
    return pos + 2;
  }
  return pos + 1;
}

// Mends the halves of wide characters that a write or scroll cut apart.
void mend_rows(Screen& s, size_t first_pos, size_t last_pos) {
  if (s.size() == 0) return;
  last_pos = std::min(last_pos, s.size() - 1);
  for (size_t row = first_pos / COLS; row <= last_pos / COLS; ++row) {
    VioCell* r = &s.cells[row * COLS];
    for (int c = 0; c < COLS; ++c) {
      if (r[c].ch == WIDE_TAIL) {
        r[c].ch = U' ';
      } else if (r[c].ch >= 0x1100 && char_display_width(r[c].ch) == 2) {  // nothing below is wide
        if (c + 1 < COLS && r[c + 1].ch == WIDE_TAIL) {
          ++c;
        } else {
          r[c].ch = U' ';
        }
      }
    }
  }
}

int check_position(const Screen& s, int row, int col) {
  if (row < 0 || row >= s.rows) return VIO_ROW;
  if (col < 0 || col >= COLS) return VIO_COL;
  return 0;
}

// Runs place(screen, start) on the calling thread's screen from (row, col)
// on; place answers the position after the last cell it wrote.
template <typename Place>
int write_at(int row, int col, Place place) {
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  Screen& s = v.target();
  if (int rc = check_position(s, row, col)) return rc;
  const size_t start = static_cast<size_t>(row) * COLS + col;
  const size_t end = place(s, start);
  // A write that starts on a tail leaves its head just before start; mending the whole row finds
  // it.
  if (end > start) mend_rows(s, start, end);
  v.touched();
  return 0;
}

// A zero-width character joins the glyph written just before it by the
// same call; with none before it, it is left out.
void join_glyph(Screen& s, size_t glyph, char32_t mark) {
  if (glyph < s.size()) s.cells[glyph].ch = join_zero_width(s.cells[glyph].ch, mark);
}

int write_text(std::string_view text, int row, int col, std::optional<uint8_t> attr) {
  return write_at(row, col, [&](Screen& s, size_t pos) {
    // The screen size stands for no glyph yet, which join_glyph ignores.
    size_t glyph = s.size();
    for (size_t i = 0; i < text.size() && pos < s.size();) {
      DisplayChar d = next_display_char(text, i);
      i += d.bytes;
      if (d.width == 0) {
        join_glyph(s, glyph, d.code);
        continue;
      }
      size_t next = put_glyph(s, pos, cell_char(d.code), d.width, attr);
      // Counted back from the end, not taken from pos, because a wide glyph may have moved to the
      // next row: from the last column it returns pos + 3, and its head is at pos + 1.
      glyph = next - static_cast<size_t>(d.width);
      pos = next;
    }
    return pos;
  });
}

struct Rect {
  int top, left, bottom, right;
};

// Only the top left corner must lie on the screen. The other corner is cut to the edge, so a
// caller may pass large values for "to the end"; one that lies above or left of the first is
// refused.
int clip_rect(const Screen& s, int top, int left, int bottom, int right, Rect& r) {
  if (top < 0 || top >= s.rows) return VIO_ROW;
  if (left < 0 || left >= COLS) return VIO_COL;
  r = Rect{top, left, std::min(bottom, s.rows - 1), std::min(right, COLS - 1)};
  if (r.bottom < r.top || r.right < r.left) return VIO_INVALID_PARMS;
  return 0;
}

enum class Dir { up, down, left, right };

int scroll(Dir dir, int top, int left, int bottom, int right, int lines, VioCell fill) {
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  Screen& s = v.target();
  Rect r{};
  if (int rc = clip_rect(s, top, left, bottom, right, r)) return rc;
  if (lines == 0) return 0;
  fill.ch = cell_char(fill.ch);
  // The fill is copied into single cells, so a wide or zero-width one is replaced by a blank.
  if (fill.ch == WIDE_TAIL || char_display_width(fill.ch) != 1) fill.ch = U' ';
  const int height = r.bottom - r.top + 1;
  const int width = r.right - r.left + 1;
  const int span = (dir == Dir::up || dir == Dir::down) ? height : width;
  // A negative count, or one larger than the rectangle, fills it all: with 5 rows, both -1 and 9
  // become 5.
  const int n = (lines < 0 || lines > span) ? span : lines;
  auto at = [&](int row, int col) -> VioCell& { return s.cells[static_cast<size_t>(row) * COLS + col]; };
  // Each direction walks so that a cell is read before it is overwritten. Up by 1 over rows 2 to 4
  // copies 3 to 2, then 4 to 3, then fills 4; down has to start at the bottom, or row 2 would be
  // repeated all the way.
  switch (dir) {
    case Dir::up:
      for (int row = r.top; row <= r.bottom; ++row)
        for (int c = r.left; c <= r.right; ++c) at(row, c) = row + n <= r.bottom ? at(row + n, c) : fill;
      break;
    case Dir::down:
      for (int row = r.bottom; row >= r.top; --row)
        for (int c = r.left; c <= r.right; ++c) at(row, c) = row - n >= r.top ? at(row - n, c) : fill;
      break;
    case Dir::left:
      for (int row = r.top; row <= r.bottom; ++row)
        for (int c = r.left; c <= r.right; ++c) at(row, c) = c + n <= r.right ? at(row, c + n) : fill;
      break;
    case Dir::right:
      for (int row = r.top; row <= r.bottom; ++row)
        for (int c = r.right; c >= r.left; --c) at(row, c) = c - n >= r.left ? at(row, c - n) : fill;
      break;
  }
  // Covers the full rows, as the edge of the rectangle may have cut a pair whose other half lies
  // outside it.
  mend_rows(s, static_cast<size_t>(r.top) * COLS, static_cast<size_t>(r.bottom) * COLS);
  v.touched();
  return 0;
}

// The caller holds the video mutex. Tails are skipped, so a row with wide characters has fewer
// characters than columns.
std::string dump_text_locked(const Screen& s) {
  std::string out;
  out.reserve(s.size() + s.rows);
  for (int row = 0; row < s.rows; ++row) {
    for (int c = 0; c < COLS; ++c) {
      char32_t ch = s.cells[static_cast<size_t>(row) * COLS + c].ch;
      if (ch == WIDE_TAIL) continue;
      if (ch < 0x80) {
        out += static_cast<char>(ch);
      } else {
        out += utf8_encode(ch);
      }
    }
    out += '\n';
  }
  return out;
}

std::mutex dump_file_mutex;

}  // namespace

// Splits text as write_text does, but without a screen: there is no row end to wrap at, and a
// zero-width character at the very start is dropped.
std::vector<VioCell> cells_from_text(std::string_view text, uint8_t attr) {
  std::vector<VioCell> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    DisplayChar d = next_display_char(text, i);
    i += d.bytes;
    if (d.width == 0) {
      // Joins the glyph before it: the head of a wide one, not its tail.
      size_t k = out.size();
      if (k > 0 && out[k - 1].ch == WIDE_TAIL) --k;
      if (k > 0) out[k - 1].ch = join_zero_width(out[k - 1].ch, d.code);
      continue;
    }
    out.push_back(VioCell{cell_char(d.code), attr});
    if (d.width == 2) out.push_back(VioCell{WIDE_TAIL, attr});
  }
  return out;
}

int VioWrtCellStr(std::span<const VioCell> cells, int row, int col) {
  return write_at(row, col, [&](Screen& s, size_t pos) {
    size_t glyph = s.size();
    for (size_t i = 0; i < cells.size() && pos < s.size(); ++i) {
      char32_t ch = cell_char(cells[i].ch);
      uint8_t attr = cells[i].attr;
      if (ch == WIDE_TAIL) {  // kept as it came; a tail without its head is mended after
        s.cells[pos++] = VioCell{ch, attr};
        continue;
      }
      int w = char_display_width(ch);
      // A zero-width mark joins the glyph written before it in this call and takes no cell. With
      // no such glyph it becomes a blank below, unlike in write_text, so the cells after it keep
      // their columns.
      if (w == 0 && !is_cluster(ch) && glyph < s.size()) {
        join_glyph(s, glyph, ch);
        continue;
      }
      if (w == 0) {
        ch = U' ';
        w = 1;
      }
      size_t next = put_glyph(s, pos, ch, w, attr);
      glyph = next - static_cast<size_t>(w);
      pos = next;
      // put_glyph has written the tail already; taking the source's tail as well would put it one
      // cell too far.
      if (w == 2 && i + 1 < cells.size() && cells[i + 1].ch == WIDE_TAIL) ++i;
    }
    return pos;
  });
}

int VioWrtCharStr(std::string_view text, int row, int col) { return write_text(text, row, col, std::nullopt); }

int VioWrtCharStrAtt(std::string_view text, int row, int col, uint8_t attr) {
  return write_text(text, row, col, attr);
}

// times counts glyphs, not columns, so 3 wide ones fill 6 cells. A tail or a zero-width character
// cannot stand alone and is written as a blank.
int VioWrtNCell(VioCell cell, int times, int row, int col) {
  char32_t ch = cell_char(cell.ch);
  int w = ch == WIDE_TAIL ? 0 : char_display_width(ch);
  if (w == 0) {
    ch = U' ';
    w = 1;
  }
  return write_at(row, col, [&](Screen& s, size_t pos) {
    for (int i = 0; i < times && pos < s.size(); ++i) pos = put_glyph(s, pos, ch, w, cell.attr);
    return pos;
  });
}

// Changes colours only; no characters move, so no pair needs mending.
int VioWrtNAttr(uint8_t attr, int times, int row, int col) {
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  Screen& s = v.target();
  if (int rc = check_position(s, row, col)) return rc;
  size_t pos = static_cast<size_t>(row) * COLS + col;
  for (int i = 0; i < times && pos < s.size(); ++i) s.cells[pos++].attr = attr;
  v.touched();
  return 0;
}

int VioReadCellStr(std::vector<VioCell>& out, int count, int row, int col) {
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  Screen& s = v.target();
  // Cleared before the position check, so a failed call leaves out empty. A count that runs past
  // the screen is cut to what is left.
  out.clear();
  if (int rc = check_position(s, row, col)) return rc;
  size_t pos = static_cast<size_t>(row) * COLS + col;
  size_t n = count > 0 ? std::min(static_cast<size_t>(count), s.size() - pos) : 0;
  out.assign(s.cells.begin() + static_cast<std::ptrdiff_t>(pos),
             s.cells.begin() + static_cast<std::ptrdiff_t>(pos + n));
  return 0;
}

int VioScrollUp(int top, int left, int bottom, int right, int lines, VioCell fill) {
  return scroll(Dir::up, top, left, bottom, right, lines, fill);
}
int VioScrollDn(int top, int left, int bottom, int right, int lines, VioCell fill) {
  return scroll(Dir::down, top, left, bottom, right, lines, fill);
}
int VioScrollLf(int top, int left, int bottom, int right, int lines, VioCell fill) {
  return scroll(Dir::left, top, left, bottom, right, lines, fill);
}
int VioScrollRt(int top, int left, int bottom, int right, int lines, VioCell fill) {
  return scroll(Dir::right, top, left, bottom, right, lines, fill);
}

int VioGetCurPos(int& row, int& col) {
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  Screen& s = v.target();
  row = s.cur_row;
  col = s.cur_col;
  return 0;
}

int VioSetCurPos(int row, int col) {
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  Screen& s = v.target();
  if (int rc = check_position(s, row, col)) return rc;
  s.cur_row = row;
  s.cur_col = col;
  v.touched();
  return 0;
}

int VioGetCurType(VioCursorInfo& info) {
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  info = v.target().cursor;
  return 0;
}

int VioSetCurType(const VioCursorInfo& info) {
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  v.target().cursor = info;
  v.touched();
  return 0;
}

int VioGetMode(VioModeInfo& info) {
  if (detail::terminal_failed()) return VIO_MODE;
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  info = VioModeInfo{};
  info.rows = v.target().rows;
  mode_resolution(info.rows, info.hres, info.vres);
  return 0;
}

int VioSetMode(const VioModeInfo& info) {
  if (detail::terminal_failed()) return VIO_MODE;
  if (info.columns != COLS || !allowed_mode_rows(info.rows)) return VIO_MODE;
  // A limit of 0 or less means the terminal sets none.
  int limit = detail::terminal_row_limit();
  if (limit > 0 && info.rows > limit) return VIO_MODE;
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  // Both screens are cleared, even when the height stays the same, so that they keep equal sizes.
  v.base.reset(info.rows);
  v.popup.reset(info.rows);
  v.touched();
  return 0;
}

int VioGetState(VioIntensity& state) {
  if (state.type != 2) return VIO_INVALID_PARMS;
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  state.state = v.intensity;
  return 0;
}

int VioSetState(const VioIntensity& state) {
  if (state.type != 2 || (state.state != 0 && state.state != 1)) return VIO_INVALID_PARMS;
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  v.intensity = state.state;
  v.touched();
  return 0;
}

int VioPopUp(int flags) {
  Video& v = video();
  std::unique_lock<std::mutex> lock(v.m);
  const auto me = std::this_thread::get_id();
  if (v.popup_active) {
    // The owner is refused even with VP_WAIT, since it would be waiting for itself to end the
    // popup.
    if (v.popup_owner == me || !(flags & VP_WAIT)) return VIO_EXISTING_POPUP;
    // The wait lets go of the mutex, so others can draw and the owner can end its popup.
    v.popup_free.wait(lock, [&] { return !v.popup_active; });
  }
  v.popup_active = true;
  v.popup_owner = me;
  if (flags & VP_TRANSPARENT) {
    // The copy takes the base's cursor along with its cells; later writes to the base do not reach
    // the popup.
    v.popup = v.base;
  } else {
    v.popup.reset(v.base.rows);
  }
  v.touched();
  return 0;
}

int VioEndPopUp() {
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  if (!v.popup_active || v.popup_owner != std::this_thread::get_id()) return VIO_NO_POPUP;
  // The base was never overwritten, so clearing the flag is enough to bring it back, with whatever
  // was written to it meanwhile.
  v.popup_active = false;
  v.popup_owner = {};
  v.popup_free.notify_all();
  v.touched();
  return 0;
}

int video_rows() {
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  return v.base.rows;
}

// Takes heights from 1 to 255, not just the allowed modes, and drops a popup whoever owns it;
// threads waiting in VioPopUp are woken to claim the next one.
void video_reset(int rows) {
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  if (rows < 1) rows = 25;
  if (rows > 255) rows = 255;
  v.base.reset(rows);
  v.popup.reset(rows);
  v.popup_active = false;
  v.popup_owner = {};
  v.intensity = 0;
  v.popup_free.notify_all();
  v.touched();
}

std::string screen_dump_text() {
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  return dump_text_locked(v.shown());
}

// Two hex digits per cell, tails included, so column c starts at character 2 * c of its line.
std::string screen_dump_attributes() {
  static const char hex[] = "0123456789ABCDEF";
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  const Screen& s = v.shown();
  std::string out;
  out.reserve(s.size() * 2 + s.rows);
  for (int row = 0; row < s.rows; ++row) {
    for (int c = 0; c < COLS; ++c) {
      uint8_t a = s.cells[static_cast<size_t>(row) * COLS + c].attr;
      out += hex[a >> 4];
      out += hex[a & 15];
    }
    out += '\n';
  }
  return out;
}

void screen_dump_append() {
  const char* file = std::getenv("FOLDRIX_SCREEN_DUMP");
  if (!file || !*file) return;
  // The text is taken before the file mutex, so slow file writing does not hold up drawing, and
  // that mutex keeps dumps of several threads from mixing.
  std::string text = screen_dump_text();
  text += "----\n";
  std::lock_guard<std::mutex> lock(dump_file_mutex);
  if (FILE* f = std::fopen(file, "ab")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

namespace detail {

int cell_height(int rows) {
  int hres = 0, vres = 0;
  mode_resolution(rows, hres, vres);
  return rows > 0 ? std::max(1, vres / rows) : 16;
}

// Copies everything under one lock, so cells, cursor and generation belong together. Passing that
// generation to video_wait as seen catches a change made while the copy was being drawn.
Snapshot video_snapshot() {
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  const Screen& s = v.shown();
  Snapshot snap;
  snap.rows = s.rows;
  snap.cells = s.cells;
  snap.cur_row = s.cur_row;
  snap.cur_col = s.cur_col;
  snap.cursor = s.cursor;
  snap.intensity = v.intensity;
  snap.generation = v.generation;
  return snap;
}

// Also returns after ms with nothing new, so the caller has to compare the answer with seen.
uint64_t video_wait(uint64_t seen, int ms, const std::atomic<bool>& stop) {
  Video& v = video();
  std::unique_lock<std::mutex> lock(v.m);
  v.changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return v.generation != seen || stop.load(); });
  return v.generation;
}

// Leaves the generation alone: a waiter wakes for good only if its stop flag was set before this
// call. Taking the mutex keeps the signal from falling between a waiter's test and its sleep.
void video_wake() {
  Video& v = video();
  std::lock_guard<std::mutex> lock(v.m);
  v.changed.notify_all();
}

}  // namespace detail
}  // namespace platform
