/*
 * Draws text, borders and cleared areas on the character screen and saves and restores its cells.
 * Clearing and scrolling fill with the shared current_attribute, so set_screen_color must come
 * before them, while text brings its own colours in a per-thread record that display_string writes
 * out. A save hands the caller a block of cells that the matching restore writes back; save and
 * restore without arguments share a single slot instead. Several functions also look at the mode
 * bits, because the frame, a confirmation question or a popup changes what may be drawn.
 */
#include "core/screen.h"

#include <algorithm>
#include <new>
#include <span>

#include "core/clock_thread.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/window_colors.h"
#include "include/key_codes.h"
#include "include/window_types.h"
#include "platform/cp437.h"
#include "platform/text_width.h"
#include "state/settings.h"
#include "state/trace.h"

// The low four bits are the foreground and the high four the background, so 0x07 is colour 7 on 0.
std::atomic<uint8_t> current_attribute{0x07};
std::atomic<uint8_t> start_attribute{0x07};
std::atomic<int16_t> trailer_line_count{0};
// One bit per screen row: framed_message_line sets it and clear_screen resets them all.
std::atomic<uint64_t> framed_message_rows{0};

namespace {

// One pair per thread: the drawing threads each fill their own, so a record
// is never changed under a thread that is writing it.
thread_local TextAtPosition first_record;
// put_screen fills this one, so drawing a text does not overwrite a record that the caller still
// holds from make_string.
thread_local TextAtPosition second_record;

std::unique_ptr<ScreenBlock> save_slot;

constexpr int FRAME_FORE = 15;  // white
constexpr int FRAME_BACK = 1;   // blue

// Reads the attribute at the time of the call, so a colour change takes effect with the next clear
// or scroll.
platform::VioCell fill_cell() { return platform::VioCell{U' ', current_attribute.load()}; }

TextAtPosition& fill_record(TextAtPosition& r, int row, int column, const std::string& text, int fore, int back) {
  r.row = static_cast<int16_t>(row);
  r.column = static_cast<int16_t>(column);
  r.fore = static_cast<int16_t>(fore);
  r.back = static_cast<int16_t>(back);
  r.text = text;
  return r;
}

// Foreground 15 on background 1 gives 0x1F.
uint8_t attribute(int fore, int back) { return static_cast<uint8_t>((fore & 0x0F) | (back & 0x0F) << 4); }

int cell_background(int row, int column) {
  std::vector<platform::VioCell> cell;
  platform::VioReadCellStr(cell, 1, row, column);
  // The -1 for an unreadable cell equals no colour from 0 to 15, so window_border then clears the
  // whole interior.
  return cell.empty() ? -1 : cell[0].attr >> 4;
}

// The whole interior is cleared while any of these views or boxes is in
// the making; otherwise a box over its own colour only clears its sides.
bool interior_needs_full_clear() {
  return mode_on(mb::main_view_hidden) || mode_on(mb::starting_up) || mode_on(mb::saving_profile_at_exit) ||
         mode_on(mb::closing_down) || mode_on(mb::subtree_function_running) ||
         mode_on(mb::please_wait_box_up) || mode_on(mb::message_box_buttons) || mode_on(mb::say_box_up) ||
         mode_on(mb::ask_popup_up) || mode_on(mb::general_popup_active) ||
         mode_on(mb::tree_list_window_active) || mode_on(mb::tree_build_running);
}

// The glyph is a text that may take several bytes, so it is appended whole; a count of 0 or less
// gives an empty text.
std::string repeat_glyph(int character, int count) {
  std::string glyph = platform::cp437_char_text(character & 0xFF);
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

}  // namespace

// Changes nothing on screen by itself; it stores the colours for later clears and scrolls.
void set_screen_color(int fore, int back) {
  TRACE_FUNC();
  current_attribute.store(static_cast<uint8_t>((fore | back << 4) & 0xFF));
}

void clear_screen(int flag) {
  TRACE_FUNC();
  DisableMousePtr();
  platform::VioWrtNCell(fill_cell(), num_rows.load() * screen_columns.load(), 0, 0);
  framed_message_rows.store(0);
  hide_cursor();
  // With flag set the screen also stops counting as framed. vx_build_border_proc passes 0 because
  // it has just set that bit.
  if (flag && mode_on(mb::screen_framed)) {
    mode_clear(mb::screen_framed);
    VXClearClock();
  }
}

// Both corners belong to the area: columns 1 to 78 are 78 cells. An area without columns or rows
// writes nothing, but the cursor is still hidden.
void clear_area_screen(int first_row, int first_column, int last_row, int last_column) {
  TRACE_FUNC();
  DisableMousePtr();
  const int width = last_column - first_column + 1;
  if (width > 0) {
    for (int row = first_row; row <= last_row; ++row) platform::VioWrtNCell(fill_cell(), width, row, first_column);
  }
  hide_cursor();
}

void scroll_screen(int top, int left, int bottom, int right, int lines, int direction) {
  TRACE_FUNC();
  DisableMousePtr();
  // The direction is given as an arrow key code; the emptied cells take the current colour and
  // other codes scroll nothing.
  switch (direction) {
    case key::up: platform::VioScrollUp(top, left, bottom, right, lines, fill_cell()); break;
    case key::left: platform::VioScrollLf(top, left, bottom, right, lines, fill_cell()); break;
    case key::right: platform::VioScrollRt(top, left, bottom, right, lines, fill_cell()); break;
    case key::down: platform::VioScrollDn(top, left, bottom, right, lines, fill_cell()); break;
    default: break;
  }
}

void put_screen(int at_cursor, int row, int column, const std::string& text, int fore, int back) {
  TRACE_FUNC();
  int cursor_row = 0, cursor_column = 0;
  platform::VioGetCurPos(cursor_row, cursor_column);
  std::string work = platform::cut_to_width(text, 255);
  // A confirmation question owns the message line from column 61 on.
  if (mode_on(mb::verify_question_active)) {
    // A text starting at column 50 is cut to 11 columns, 50 to 60; one starting at 61 or later
    // vanishes.
    work = column >= 61 ? std::string() : platform::cut_to_width(work, 61 - column);
  }
  if (at_cursor) {
    row = cursor_row;
    column = cursor_column;
  }
  display_string(put_make_string(row, column, work, fore, back));
}

void display_string(const TextAtPosition& record) {
  TRACE_FUNC();
  DisableMousePtr();
  platform::VioWrtCharStrAtt(record.text, record.row, record.column, attribute(record.fore, record.back));
}

// The record is reused: the next call on the same thread overwrites what the reference shows.
TextAtPosition& make_string(int row, int column, const std::string& text, int fore, int back) {
  TRACE_FUNC();
  return fill_record(first_record, row, column, text, fore, back);
}

TextAtPosition& put_make_string(int row, int column, const std::string& text, int fore, int back) {
  TRACE_FUNC();
  return fill_record(second_record, row, column, text, fore, back);
}

TextAtPosition& screen_string(int row, int column, std::string& buffer, const std::string& text, int fore,
                              int back, int width) {
  TRACE_FUNC();
  // The caller's buffer receives the fitted text as well, and the record holds its own copy.
  buffer = platform::fit_to_width(text, width < 0 ? 0 : width);
  return make_string(row, column, buffer, fore, back);
}

void pad_buffer(std::string& buffer, int length, int character) {
  TRACE_FUNC();
  if (length < 0) length = 0;
  // Character 0 stands for no padding, so the buffer is just cut to length.
  if ((character & 0xFF) == 0) {
    buffer = platform::cut_to_width(buffer, length);
    return;
  }
  buffer = platform::fit_to_width(buffer, length, platform::cp437_char_text(character & 0xFF));
}

void trim_blanks(std::string& buffer, int count) {
  TRACE_FUNC();
  // The cut comes before the trimming: "ab  cd" with a count of 4 becomes "ab  " and then "ab". A
  // text of blanks becomes empty.
  std::string head = platform::cut_to_width(buffer, count < 0 ? 0 : count);
  size_t end = head.find_last_not_of(' ');
  head.resize(end == std::string::npos ? 0 : end + 1);
  buffer = head;
}

// Answers the position counted from 1, so that 0 can mean not found: 'b' in "ABC" gives 2 with
// fold and 0 without. Folding covers a to z only.
int in_set(int character, const std::string& set, int fold) {
  TRACE_FUNC();
  auto up = [fold](int c) { return fold && c >= 'a' && c <= 'z' ? c - 32 : c; };
  const int wanted = up(character);
  for (size_t i = 0; i < set.size(); ++i) {
    if (up(static_cast<unsigned char>(set[i])) == wanted) return static_cast<int>(i) + 1;
  }
  return 0;
}

void vx_memset(std::string& buffer, int character, int length) {
  TRACE_FUNC();
  // An all-zero buffer is an empty text.
  if ((character & 0xFF) == 0 || length <= 0) {
    buffer.clear();
    return;
  }
  // The length counts glyphs, not bytes.
  buffer = repeat_glyph(character, length);
}

void window_border(int top, int left, int bottom, int right, int fore, int back, int top_character,
                   int bottom_character, int left_character, int right_character, int top_left,
                   int top_right, int bottom_left, int bottom_right, int clear_flag) {
  TRACE_FUNC();
  const int m = mode.load();
  // In the two list views a border is drawn only while the main view is hidden or a message box is
  // up.
  if ((m == pc_mode || m == mf_mode) && !mode_on(mb::main_view_hidden) && !mode_on(mb::message_box_up)) return;

  // While a thread popup is active only characters are written: the colours on screen stay and the
  // interior is not cleared.
  const bool chars_only = mode_on(mb::thread_popup_active);
  if (clear_flag) {
    set_screen_color(fore, back);
    if (!chars_only) {
      bool whole = interior_needs_full_clear();
      if (!whole) {
        const int b = back & 0x0F;
        // Samples two cells near the top left and two near the bottom right corner. If all four
        // have the new background, the interior is left alone and just the columns beside the two
        // sides are cleared.
        whole = !(cell_background(top + 1, left + 2) == b && cell_background(top + 2, left + 2) == b &&
                  cell_background(bottom - 1, right - 2) == b && cell_background(bottom - 2, right - 2) == b);
      }
      if (whole) {
        clear_area_screen(top + 1, left + 1, bottom - 1, right - 1);
      } else {
        clear_area_screen(top + 1, left + 1, bottom - 1, left + 1);
        clear_area_screen(top + 1, right - 1, bottom - 1, right - 1);
      }
    }
  }

  auto draw = [&](int row, int column, const std::string& text) {
    if (chars_only) {
      DisableMousePtr();
      platform::VioWrtCharStr(text, row, column);
    } else {
      put_screen(0, row, column, text, fore, back);
    }
  };
  const std::string left_side = platform::cp437_char_text(left_character & 0xFF);
  const std::string right_side = platform::cp437_char_text(right_character & 0xFF);
  // The sides run over all rows, corners included; the top and bottom lines drawn afterwards put
  // the corner glyphs in place.
  for (int row = top; row <= bottom; ++row) {
    draw(row, left, left_side);
    draw(row, right, right_side);
  }
  // From column 0 to 79 this is 78 glyphs, which with two corners makes 80. If right is not beyond
  // left it is negative and the top and bottom lines are left out.
  const int inner = right - left - 1;
  if (inner >= 0) {
    draw(top, left,
         platform::cp437_char_text(top_left & 0xFF) + repeat_glyph(top_character, inner) +
             platform::cp437_char_text(top_right & 0xFF));
    draw(bottom, left,
         platform::cp437_char_text(bottom_left & 0xFF) + repeat_glyph(bottom_character, inner) +
             platform::cp437_char_text(bottom_right & 0xFF));
  }
}

void vx_build_border_proc() {
  TRACE_FUNC();
  const int16_t saved_mode = mode.load();
  mode_set(mb::screen_framed);
  VXClearClock();
  set_screen_color(FRAME_FORE, FRAME_BACK);
  clear_screen(0);
  // window_border would return at once in a list mode, so the mode is switched for the drawing and
  // put back at the end.
  mode.store(tree_mode);
  // The numbers are code page 437 line characters: 196 horizontal, 179 vertical and the four
  // corners.
  window_border(0, 0, num_rows.load() - 1, 79, FRAME_FORE, FRAME_BACK, 196, 196, 179, 179, 218, 191, 192, 217, 1);
  const std::string title = std::string(" FOLDRIX ") + "Ver: 1.00" + " ";
  // Centres the title on the top line of the frame: at 19 columns wide it starts at (79 - 19) / 2
  // + 1 = 31.
  put_screen(0, 0, (79 - platform::display_width(title)) / 2 + 1, title, FRAME_FORE, FRAME_BACK);
  mode.store(saved_mode);
}

void framed_message_line(int row, int& column, std::string& text) {
  if (!mode_on(mb::screen_framed)) return;
  if (column < 1) column = 1;
  // Together with the lower limit of 1 this keeps the text in columns 1 to 78, off the frame at 0
  // and 79.
  text = platform::cut_to_width(text, std::max(79 - column, 0));
  // The mask has 64 bits, and a shift by 64 or more is undefined, so rows outside it are not
  // recorded.
  if (row >= 0 && row < 64) framed_message_rows.fetch_or(uint64_t{1} << row);
}

void reset_screen_color_default(int flag) {
  TRACE_FUNC();
  const uint8_t a = start_attribute.load();
  const int fore = a & 0x0F;
  const int back = a >> 4;
  // Equal colours would make the text invisible; 15 on 0 is used instead.
  if (fore != back) {
    set_screen_color(fore, back);
  } else {
    set_screen_color(15, 0);
  }
  clear_screen(flag);
}

void reset_screen_color(int clear_flag, int window_type) {
  TRACE_FUNC();
  WindowPaint w;
  const bool window_kind = window_type == window_pc_mode || window_type == window_mf_mode ||
                           window_type == special_edit_mode;
  // The paint data in w may be used only when this is true; a window type without it falls back to
  // the tree's foreground on the list's background.
  const bool have_window = window_kind && current_window_paint(w);
  if (window_type == pc_mode || window_type == mf_mode) {
    set_screen_color(0, list_screen_back_color.load());
  } else if (window_type == tree_mode) {
    set_screen_color(tree_fore_color.load(), tree_back_color.load());
  } else if (have_window) {
    set_screen_color(w.fore, w.back);
  } else {
    set_screen_color(tree_fore_color.load(), list_screen_back_color.load());
  }
  if (!clear_flag) return;
  if (have_window) {
    // The last row is inclusive: ten rows from row 5 end at 5 + 10 - 1 = 14.
    clear_area_screen(w.first_data_row, w.first_text_column, w.first_data_row + w.rows_shown - 1,
                      w.first_text_column + w.text_width - 1);
  } else if (!window_kind) {
    // Leaves rows 0 to 2 and the trailer lines alone: with 25 rows and 2 trailer lines it clears
    // rows 3 to 22. A window type without paint data clears nothing, as its place is not known.
    clear_area_screen(3, 0, num_rows.load() - trailer_line_count.load() - 1, 79);
  }
}

std::unique_ptr<ScreenBlock> save_screen() {
  TRACE_FUNC();
  DisableMousePtr();
  int row = 0, column = 0;
  // The position has to be read before the cursor is moved to the corner, since the block keeps it
  // for restore_screen.
  platform::VioGetCurPos(row, column);
  platform::VioSetCurPos(0, 0);
  platform::VioModeInfo mi;
  // If the mode cannot be read, the size comes from the platform's own values.
  if (platform::VioGetMode(mi) != 0) {
    mi.rows = platform::video_rows();
    mi.columns = platform::SCREEN_COLUMNS;
  }
  std::unique_ptr<ScreenBlock> block;
  try {
    block = std::make_unique<ScreenBlock>();
    block->cells.assign(static_cast<size_t>(mi.rows) * mi.columns, platform::VioCell{0, 0});
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Counts two bytes per cell, so 25 rows of 80 columns give 4000.
  block->byte_count = mi.rows * mi.columns * 2;
  block->cursor_row = static_cast<int16_t>(row);
  block->cursor_column = static_cast<int16_t>(column);
  std::vector<platform::VioCell> cells;
  platform::VioReadCellStr(cells, mi.rows * mi.columns, 0, 0);
  // Copies no more than both sides hold; cells that were not read stay zero.
  std::copy(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(std::min(cells.size(), block->cells.size())),
            block->cells.begin());
  return block;
}

void restore_screen(const ScreenBlock* block) {
  TRACE_FUNC();
  // A save that failed gives null, and the screen then stays as it is.
  if (!block) return;
  DisableMousePtr();
  platform::VioWrtCellStr(block->cells, 0, 0);
  platform::VioSetCurPos(block->cursor_row, block->cursor_column);
}

void hide_cursor() {
  platform::VioCursorInfo c;
  platform::VioGetCurType(c);
  // The rest of the cursor type is read first and kept; an attribute of -1 makes the cursor
  // invisible.
  c.attr = -1;
  platform::VioSetCurType(c);
}

bool save_slot_held() { return save_slot != nullptr; }

void save() {
  TRACE_FUNC();
  // The old block is released before the new one is made, so two are not held at once. Saves do
  // not nest: a second one replaces the first.
  save_slot.reset();
  save_slot = save_screen();
}

void restore() {
  TRACE_FUNC();
  if (!save_slot) return;
  restore_screen(save_slot.get());
  // The slot is emptied, so a second restore without a new save does nothing.
  save_slot.reset();
}

std::unique_ptr<AreaBlock> VXSaveScreenArea(int first_row, int first_column, int last_row, int last_column) {
  TRACE_FUNC();
  DisableMousePtr();
  // An area without rows or columns gives null, as a failed allocation does, so callers must test
  // the result.
  if (last_row < first_row || last_column < first_column) return nullptr;
  const int width = last_column - first_column + 1;
  const int height = last_row - first_row + 1;
  std::unique_ptr<AreaBlock> block;
  try {
    block = std::make_unique<AreaBlock>();
    block->cells.assign(static_cast<size_t>(width) * height, platform::VioCell{0, 0});
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  block->first_row = static_cast<int16_t>(first_row);
  block->first_column = static_cast<int16_t>(first_column);
  block->last_row = static_cast<int16_t>(last_row);
  block->last_column = static_cast<int16_t>(last_column);
  std::vector<platform::VioCell> cells;
  for (int i = 0; i < height; ++i) {
    platform::VioReadCellStr(cells, width, first_row + i, first_column);
    // Rows lie one after the other without gaps: with a width of 10, row 2 of the area starts at
    // cell 20. VXRestoreScreenArea counts on this layout.
    std::copy(cells.begin(), cells.end(), block->cells.begin() + static_cast<std::ptrdiff_t>(i) * width);
  }
  return block;
}

void VXRestoreScreenArea(const AreaBlock* block) {
  TRACE_FUNC();
  if (!block) return;
  DisableMousePtr();
  // The corners are inclusive, as in the save, so the width is the difference plus one.
  const int width = block->last_column - block->first_column + 1;
  for (int row = block->first_row; row <= block->last_row; ++row) {
    const size_t at = static_cast<size_t>(row - block->first_row) * width;
    platform::VioWrtCellStr(std::span<const platform::VioCell>(block->cells).subspan(at, width), row,
                            block->first_column);
  }
}
