/*
 * Reads a file line by line into one shared table and shows a page of it, either in a box at the
 * bottom of a list window or full screen. VXReadFile moves the page, which is the slots
 * first_shown up to end_shown, and pulls in lines through GetLine and ViewerStream as the page
 * needs them. The drawing code reads viewer_line_buffer directly and shows the page VXReadFile
 * last left there. An empty string in a slot means no line there, because GetLine pads even a
 * blank line. The viewer parks the box's buffer on entry and restores it at the end.
 */
#include "filelist/view_box.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "filelist/item_paths.h"
#include "include/key_codes.h"
#include "platform/beep.h"
#include "platform/cp437.h"
#include "platform/paths.h"
#include "platform/text_width.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "state/trace.h"

ViewerLineBuffer viewer_line_buffer;

namespace {

// One read of the file; a page of ordinary lines needs one.
constexpr size_t read_block_size = 64 * 1024;

// The view box's saved screen area: the whole screen while the viewer is up.
std::unique_ptr<AreaBlock> view_box_area;

// Changes the pointer and view_box_area_held together, so the flag tells whether an area is held.
// A direct assignment to view_box_area would leave the flag stale.
void hold_view_box_area(std::unique_ptr<AreaBlock> area) {
  view_box_area = std::move(area);
  view_box_area_held.store(view_box_area != nullptr);
}

std::string glyph(int n) { return platform::cp437_char_text(n & 0xFF); }

std::string repeated(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// The characters of a frame across the whole width of the screen.
struct FrameChars {
  int top, bottom, side, top_left, top_right, bottom_left, bottom_right;
};

FrameChars window_frame_chars() {
  return {window_border_horizontal_t.load(), window_border_horizontal_b.load(), window_border_vertical.load(),
          window_border_top_left.load(),     window_border_top_right.load(),    window_border_bot_left.load(),
          window_border_bot_right.load()};
}

std::string bottom_border(const FrameChars& c) {
  return glyph(c.bottom_left) + repeated(glyph(c.bottom), 78) + glyph(c.bottom_right);
}

// Rows top .. bottom, columns 0..79, framed, the inside cleared.
void draw_frame(int top, int bottom, const FrameChars& c, int fore, int back) {
  set_screen_color(fore, back);
  if (bottom - top > 1) clear_area_screen(top + 1, 1, bottom - 1, 78);
  put_screen(0, top, 0, glyph(c.top_left) + repeated(glyph(c.top), 78) + glyph(c.top_right), fore, back);
  for (int row = top + 1; row < bottom; ++row) {
    put_screen(0, row, 0, glyph(c.side), fore, back);
    put_screen(0, row, 79, glyph(c.side), fore, back);
  }
  put_screen(0, bottom, 0, bottom_border(c), fore, back);
}

// " name " centred on a bottom row.
void draw_title(int row, const std::string& name, int width, int fore, int back) {
  // Cutting comes first so that the start column cannot go negative: a title of 59 columns starts
  // at (79 - 59) / 2 = 10.
  const std::string title = platform::cut_to_width(" " + name + " ", width);
  put_screen(0, row, (79 - platform::display_width(title)) / 2, title, fore, back);
}

// An index outside the table answers an empty string. That covers index -1 of an empty page and a
// table emptied by free_showlines while the page numbers remain.
const std::string& slot(const ViewerLineBuffer& v, int i) {
  static const std::string none;
  return i >= 0 && i < static_cast<int>(v.lines.size()) ? v.lines[static_cast<size_t>(i)] : none;
}

// The page reaches the end: at the line limit, with an empty slot in it, or
// with the file's last line as its last.
bool page_at_end(const ViewerLineBuffer& v) {
  // The third test is needed when the last line exactly fills the last row: with end_line 9 and
  // end_shown 10 no slot on the page is empty.
  return v.end_shown == viewer_line_limit || slot(v, v.end_shown - 1).empty() ||
         (v.end_met && v.end_line == v.end_shown - 1);
}

// The file function whose prompt text names the viewed item.
constexpr int view_command = 28;

// What the view box shows of item n: its title (the item's text for the
// view command, upper case) and the name it opens (its full name as the
// file system has it).
struct ViewItem {
  std::string title;
  std::string file;
  bool titled = true;
};

ViewItem view_item(int n, int window_type) {
  ViewItem item;
  set_buffer_edit(view_command, item.title, n, window_type);
  std::string name;
  if (is_todo_popup_type(window_type)) {
    name = popup_item_file_name_hook(n);
  } else if (n >= 0 && n < static_cast<int>(file_list.size())) {
    name = file_list[static_cast<size_t>(n)].name;
  } else {
    return item;
  }
  item.titled = name != "*DELETED" && name != "*SDELETED";
  // A gone item names no file, whatever the directory holds now.
  if (!is_gone_name(name)) setup_filename(n, item.file, 1);
  return item;
}

void flash_line_limit() {
  platform::refusal_beep();
  const int16_t offset = middle_box_offset.load();
  middle_box_offset = 3;
  say_flash_popup("Browser Memory Limit Reached - File Truncated!", 2000);
  middle_box_offset = offset;
}

}  // namespace

// ---- the file and its lines

ViewerStream::~ViewerStream() { close(); }

// Closes a file already open first, so a failed open leaves the stream closed and empty. at_end_
// has to go back to false on success because close sets it.
int ViewerStream::open(const std::string& name) {
  close();
  if (name.empty()) return 2;
  platform::HFile h = -1;
  uint16_t action = 0;
  // Only a regular file opens: FIFOs, devices and directories are refused.
  const int rc = platform::DosOpen(name, h, action, 0, 0, platform::OPEN_ACTION_OPEN_IF_EXISTS,
                                   platform::OPEN_ACCESS_READONLY | platform::OPEN_SHARE_DENYNONE);
  if (rc != 0) return rc;
  handle_ = h;
  block_.resize(read_block_size);
  pos_ = end_ = 0;
  at_end_ = false;
  return 0;
}

void ViewerStream::close() {
  if (handle_ >= 0) platform::DosClose(handle_);
  handle_ = -1;
  block_.clear();
  block_.shrink_to_fit();
  pos_ = end_ = 0;
  at_end_ = true;
}

// Joins pieces from one or more blocks until a line feed, the length limit or the end of the file.
// The bytes "ab\r\ncd" give ab, then cd, then false, so a last line without a line feed still
// counts.
bool ViewerStream::read_line(std::string& line) {
  line.clear();
  if (handle_ < 0) return false;
  bool any = false;
  for (;;) {
    if (pos_ == end_) {
      size_t got = 0;
      if (at_end_ || platform::DosRead(handle_, block_.data(), block_.size(), got) != 0 || got == 0) {
        at_end_ = true;
        return any;
      }
      pos_ = 0;
      end_ = got;
    }
    any = true;
    const char* start = block_.data() + pos_;
    const size_t take = std::min(end_ - pos_, viewer_longest_line - line.size());
    if (const void* lf = std::memchr(start, '\n', take)) {
      const size_t k = static_cast<size_t>(static_cast<const char*>(lf) - start);
      line.append(start, k);
      pos_ += k + 1;
      // The carriage return is looked for in the joined line, because it may have arrived with the
      // previous block while the line feed opens this one.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line.append(start, take);
    pos_ += take;
    // The rest of an overlong line stays in the block and comes back as the next line.
    if (line.size() >= viewer_longest_line) return true;
  }
}

// At w = 75 a line of 74 columns is padded to 75, and one of 75 or more is cut to 74. An empty
// line becomes 75 blanks and not an empty string, which is what lets an empty slot stand for no
// line.
bool GetLine(std::string& buffer, int w, ViewerStream& stream) {
  std::string raw;
  if (!stream.read_line(raw)) {
    buffer.clear();
    return false;
  }
  const bool shorter = platform::prefix_bytes_for_width(raw, w) == raw.size() && platform::display_width(raw) < w;
  buffer = platform::fit_to_width(raw, shorter ? w : w - 1);
  return true;
}

// Works out the wanted page in a and b, reads as many lines as that needs, and stores the page
// last. With n = 4 and 10 lines, key 0 gives 0 to 4, then 4 to 8; the next one meets the end, and
// last_page turns 8 to 12 into 6 to 10. The name is used only when no file is open, so a change of
// file needs free_showlines before it.
const std::vector<std::string>& VXReadFile(const std::string& name, int n, int w, int key) {
  TRACE_FUNC();
  ViewerLineBuffer& v = viewer_line_buffer;
  if (!v.file) {
    v.lines.assign(viewer_line_slots, std::string());
    v.first_shown = v.end_shown = v.end_line = v.lines_read = 0;
    v.end_met = false;
    auto stream = std::make_unique<ViewerStream>();
    if (stream->open(name) == 0) v.file = std::move(stream);
  }
  if (!v.file) {
    if (v.first_shown == 0) v.end_shown = static_cast<int16_t>(n);
    return v.lines;
  }

  const int a0 = v.first_shown;
  const int b0 = v.end_shown;
  int a = a0;
  int b = b0;
  // Line lines_read into its slot; at the end of the file the slot stays
  // empty and the end is known.
  auto read_next = [&]() {
    // Valid only while lines_read is below viewer_line_slots; the callers test that first.
    std::string& line = v.lines[static_cast<size_t>(v.lines_read)];
    if (GetLine(line, w, *v.file)) {
      ++v.lines_read;
      return true;
    }
    v.end_met = true;
    // An empty file gives -1 here, and last_page then falls back to the page from 0 to n.
    v.end_line = static_cast<int16_t>(v.lines_read - 1);
    return false;
  };
  auto last_page = [&]() {
    b = v.end_line + 1;
    a = b - n;
    if (a < 0) {
      a = 0;
      b = n;
    }
  };

  bool forward = true;
  switch (key) {
    case key::home:
      a = 0;
      b = n;
      forward = false;
      break;
    case 1:
      a -= n;
      b -= n;
      if (a < 0) {
        a = 0;
        b = n;
      }
      forward = false;
      break;
    case key::up:
      if (a > 0) {
        --a;
        --b;
      }
      forward = false;
      break;
    case 0:
      // A new buffer has end_shown 0, so the same step that turns the page also gives the first
      // page.
      a = b;
      b = a + n;
      if (v.lines_read < b) {
        if (!v.end_met) {
          while (v.lines_read < b && v.lines_read < viewer_line_slots && read_next()) {
          }
        }
        if (v.end_met) last_page();
      }
      break;
    case key::end:
      // The last page, however much of the file was read before.
      if (!v.end_met) {
        while (v.lines_read < viewer_line_slots && read_next()) {
        }
      }
      if (v.end_met) {
        last_page();
      } else {
        // All 1164 slots are filled and the end was not met. This b lies above the limit, so the
        // truncation step below sets both a and b.
        b = viewer_line_slots;
      }
      break;
    default:
      ++a;
      ++b;
      if (v.lines_read < b) {
        // Without a further line the page goes back to where it was, which the viewer answers with
        // a beep.
        if (v.end_met || v.lines_read >= viewer_line_slots || !read_next()) {
          a = a0;
          b = b0;
        }
      }
      break;
  }
  // The one slot past the limit tells a file of exactly 1163 lines, whose end is met with b =
  // 1163, from a longer one that gets cut. With n = 23 a cut page is 1140 to 1163.
  const bool truncated = forward && b > viewer_line_limit;
  if (truncated) {
    b = viewer_line_limit;
    a = b - n;
  }
  v.first_shown = static_cast<int16_t>(a);
  v.end_shown = static_cast<int16_t>(b);
  if (truncated) flash_line_limit();
  return v.lines;
}

// Leaves the page numbers and end_met as they were; the null file makes the next VXReadFile reset
// them.
void free_showlines() {
  TRACE_FUNC();
  ViewerLineBuffer& v = viewer_line_buffer;
  v.lines.clear();
  v.lines.shrink_to_fit();
  v.file.reset();
}

void free_view_box_area() { hold_view_box_area(nullptr); }

// ---- the view box

void display_view_box(int window_type) {
  TRACE_FUNC();
  const bool viewer = mode_on(mb::viewer_active);
  if (!viewer && !(show_file_contents_flag.load() != 0 && is_pc_window_or_todo(window_type))) return;
  const int rows = num_rows.load();
  const int frame = tree_viewbox_b_fore_color.load();
  const int back = tree_viewbox_back_color.load();
  if (viewer) {
    hold_view_box_area(VXSaveScreenArea(0, 0, rows - 1, 79));
    VXClearClock();
    draw_frame(0, rows - 1, FrameChars{219, 219, 219, 219, 219, 219, 219}, frame, back);
    put_screen(0, 0, 29, std::string(21, ' '), tree_viewbox_fore_color.load(), frame);
    return;
  }
  free_view_box_area();
  VXClearClock();
  // With 25 rows and 8 lines the frame runs from row 15 to row 24 and leaves rows 16 to 23 for
  // text.
  draw_frame(rows - show_file_number_lines.load() - 2, rows - 1, window_frame_chars(), frame, back);
  view_box_shown.store(true);
}

void display_view_contents(int n, int key, int new_file, int keep, int window_type) {
  TRACE_FUNC();
  if (show_file_contents_flag.load() == 0 || !is_pc_window_or_todo(window_type)) return;
  if (mode_on(mb::file_function_running)) return;
  const int lines = show_file_number_lines.load();
  if (lines <= 0) return;
  if (new_file && !keep) free_showlines();

  const ViewItem item = view_item(n, window_type);
  const int rows = num_rows.load();
  const int frame = tree_viewbox_b_fore_color.load();
  const int fore = tree_viewbox_fore_color.load();
  const int back = tree_viewbox_back_color.load();
  if (view_box_shown.load()) {
    // A full border row goes down first to erase the former title, which may have been longer.
    put_screen(0, rows - 1, 0, bottom_border(window_frame_chars()), frame, back);
  } else {
    display_view_box(window_type);
  }
  if (item.titled) draw_title(rows - 1, item.title, 78, fore, back);
  if (!keep) VXReadFile(item.file, lines, view_box_line_width, key);

  const ViewerLineBuffer& v = viewer_line_buffer;
  const int top = rows - lines - 2;
  put_screen(0, top + 1, 77, glyph(v.first_shown != 0 ? 0x1E : 0xC2), frame, back);
  for (int row = top + 2; row <= rows - 3; ++row) put_screen(0, row, 77, glyph(0xB3), frame, back);
  put_screen(0, rows - 2, 77, glyph(page_at_end(v) ? 0xC1 : 0x1F), frame, back);
  for (int i = 0; i < lines; ++i) {
    const std::string& line = slot(v, v.first_shown + i);
    put_screen(0, top + 1 + i, 2, line.empty() ? std::string(view_box_line_width, ' ') : line, fore, back);
  }
}

// ---- the viewer

namespace {

// The name the viewer opens: the Linux name the launcher checked.
std::string viewer_file(const std::string& name) {
  std::string path = host_file(name);
  if (!path.empty() && path[0] != '/') path = platform::command_line_path(path);
  return path;
}

// Width columns of a line from column shift on.
std::string columns_from(const std::string& line, int shift, int width) {
  // For shift 1 and a line that starts with a two-column character, no whole character fits the
  // prefix: skipped is 0, the character is dropped, and one blank plus 79 columns keep the row at
  // 80.
  std::string_view rest(line);
  const size_t skip = platform::prefix_bytes_for_width(rest, shift);
  const int skipped = platform::display_width(rest.substr(0, skip));
  rest.remove_prefix(skip);
  // A wide character across the edge shows as a blank.
  const bool split = skipped < shift && !rest.empty();
  if (split) rest.remove_prefix(platform::next_display_char(rest, 0).bytes);
  std::string out = platform::fit_to_width(rest, split ? width - 1 : width);
  if (split) out.insert(out.begin(), ' ');
  return out;
}

struct ViewerScreen {
  int rows;
  int fore;
  int back;
  int frame;
  int shift = 0;
  bool end_reached = false;

  int page() const { return rows - 2; }

  void draw_lines(bool note_end) {
    const ViewerLineBuffer& v = viewer_line_buffer;
    for (int i = 0; i < page(); ++i) {
      const std::string& line = slot(v, v.first_shown + i);
      if (line.empty()) {
        if (note_end) end_reached = true;
        // Empty slots occur only when the file is shorter than the page or did not open. Such a
        // page does not scroll, so its rows stay as the opening clear left them and end_reached
        // can stay set.
        continue;
      }
      put_screen(0, 1 + i, 0, columns_from(line, shift, 80), fore, back);
    }
  }
  // The right pointer while the text can go further left.
  void draw_right_pointer() const {
    put_screen(0, rows - 1, 74, shift != viewer_max_shift ? glyph(0x10) : " ", fore, frame);
  }
  void draw_pointers() const {
    put_screen(0, rows - 1, 5, shift != 0 ? glyph(0x11) : " ", fore, frame);
    draw_right_pointer();
  }
  void draw_marks() const {
    const ViewerLineBuffer& v = viewer_line_buffer;
    const bool top = v.first_shown == 0;
    const std::string up = glyph(0x1E);
    put_screen(0, 0, 0, top ? "TOP " : up + " " + up + up, fore, frame);
    put_screen(0, 0, 76, top ? " TOP" : up + up + " " + up, fore, frame);
    const bool end = end_reached || page_at_end(v);
    const std::string down = glyph(0x1F);
    put_screen(0, rows - 1, 0, end ? "END " : down + " " + down + down, fore, frame);
    put_screen(0, rows - 1, 76, end ? " END" : down + down + " " + down, fore, frame);
    draw_right_pointer();
  }
  void shift_by(int columns) {
    // From shift 300 a step of 40 asks for 340, stops at 320 and beeps.
    const int wanted = shift + columns;
    shift = std::clamp(wanted, 0, viewer_max_shift);
    if (shift != wanted) platform::refusal_beep();
    draw_lines(false);
    draw_pointers();
  }
  // The next key that moves the page, Escape or F3; the shifts are done
  // here. A confirmed Break ends the viewer like Escape.
  int next_key() {
    for (;;) {
      EnableMousePtr();
      const int k = command();
      if (k == 0 || mode_on(mb::break_requested)) return key::esc;
      switch (k) {
        case key::esc:
        case key::f3:
        case key::up:
        case key::down:
        case key::home:
        case key::end:
        case key::page_up:
        case key::page_down:
        case key::a_page_up:
        case key::a_page_down:
          return k;
        case key::left: shift_by(-1); break;
        case key::right: shift_by(1); break;
        case key::a_left: shift_by(-40); break;
        case key::a_right: shift_by(40); break;
        default: break;
      }
    }
  }
};

}  // namespace

int foldrix_viewer(const std::string& name) {
  TRACE_FUNC();
  ViewerScreen screen{num_rows.load(), tree_viewbox_fore_color.load(), tree_viewbox_back_color.load(),
                      tree_viewbox_b_fore_color.load()};
  const int16_t saved_clock_row = clock_row.load();
  const int16_t saved_clock_column = clock_column.load();
  const int16_t saved_clock_fore = clock_colors.fore.load();
  const int16_t saved_clock_back = clock_colors.back.load();
  // The view box keeps its file open underneath.
  ViewerLineBuffer parked = std::move(viewer_line_buffer);
  // Moving leaves the old page numbers behind. They must be zero, or the first turn of the loop
  // might find the page unchanged and draw no lines.
  viewer_line_buffer = ViewerLineBuffer{};
  std::unique_ptr<AreaBlock> parked_area = std::move(view_box_area);
  hold_view_box_area(nullptr);
  VXClearClock();
  // Has to come before display_view_box, which picks the full-screen branch by this bit.
  mode_set(mb::viewer_active);
  display_view_box(mode.load());

  const int rows = screen.rows;
  draw_title(rows - 1, name, 59, screen.fore, screen.back);
  put_screen(0, 0, 6, "[PAGE_UP-PAGE_DOWN]", screen.fore, screen.frame);
  put_screen(0, 0, 58, "[ESC/F3 to EXIT]", screen.fore, screen.frame);
  set_screen_color(screen.fore, screen.back);
  // Also wipes the frame's side columns 0 and 79, since the text uses all 80.
  clear_area_screen(1, 0, rows - 2, 79);
  clock_row = 0;
  clock_column = 30;
  clock_colors.fore = static_cast<int16_t>(screen.fore);
  clock_colors.back = static_cast<int16_t>(screen.frame);
  clock_display = 1;
  mode_set(mb::raw_key_mode);

  const std::string file = viewer_file(name);
  int movement = 0;
  for (;;) {
    const ViewerLineBuffer& v = viewer_line_buffer;
    const int a0 = v.first_shown;
    const int b0 = v.end_shown;
    VXReadFile(file, screen.page(), viewer_line_width, movement);
    // The first turn goes from 0 and 0 to a full page, so it draws. Later an unchanged page means
    // that no movement was possible.
    if (v.first_shown == a0 && v.end_shown == b0) {
      platform::refusal_beep();
    } else {
      screen.draw_lines(true);
    }
    // Redrawn even after a beep, because the attempt may have been what met the end of the file.
    screen.draw_marks();
    const int k = screen.next_key();
    if (k == key::esc || k == key::f3) break;
    // VXReadFile takes 1 and 0 for the pages and knows no page keys; key::down matches none of its
    // cases and so moves one line.
    movement = k == key::page_up || k == key::a_page_up ? 1 : k == key::page_down || k == key::a_page_down ? 0 : k;
  }

  mode_clear(mb::raw_key_mode);
  free_view_box_area();
  clock_display = 0;
  VXClearClock();
  clock_row = saved_clock_row;
  clock_column = saved_clock_column;
  clock_colors.fore = saved_clock_fore;
  clock_colors.back = saved_clock_back;
  free_showlines();
  mode_clear(mb::viewer_active);
  viewer_line_buffer = std::move(parked);
  hold_view_box_area(std::move(parked_area));
  VXClearClock();
  return 0;
}
