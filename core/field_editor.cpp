/*
 * Runs one-line text fields on the screen: keys are read one at a time, change a column array held
 * in one shared state object, and the field is redrawn until a key ends it. The entry functions
 * build a descriptor from the caller's buffer, padded to the field width, pass it to
 * edit_field_line, and turn its result into a key code for the caller. The edit steps work on that
 * shared state, so they mean something only after edit_field_line has filled it. The history field
 * calls the editor repeatedly with the same descriptor, and the search popup moves the window's
 * found entry as text is typed.
 */
#include "core/field_editor.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/window.h"
#include "include/key_codes.h"
#include "platform/beep.h"
#include "platform/mouse.h"
#include "platform/text_width.h"
#include "platform/video.h"
#include "state/settings.h"
#include "state/trace.h"

// Non-zero inserts, zero overtypes. It lives outside EditState, so the choice survives the reset
// at the start of the next field.
int16_t insert_mode = 0;

namespace {

// The field being edited. The text is kept one entry per screen column: a
// character's bytes in its first column, an empty entry in the second
// column of a wide character, so that offsets are columns and every move or
// deletion takes a whole character.
struct EditState {
  // Holds exactly width entries while editing; a step that takes entries out must put the same
  // number back, or the offsets and the redraw go wrong.
  std::vector<std::string> cells;
  int width = 0;
  int display_mode = FIELD_SHOWN;
  int row = 0;
  int column = 0;
  // Ranges from 0 to width; the value width is the place after the last column, where nothing can
  // be typed.
  int cursor = 0;
  // Just after the last column counted as text. Typed trailing blanks count until last_text_end
  // measures again, so it can lie beyond the last visible character.
  int text_end = 0;
  // -1 means still editing; another value ends the loop of edit_field_line and becomes its return
  // value.
  int result = -1;
  platform::VioCursorInfo shape;
  int fore = 0;
  int back = 0;
};

EditState state;

void no_rows(int, int, int, int, int) {}

bool is_tail(int i) { return i > 0 && i < state.width && state.cells[static_cast<size_t>(i)].empty(); }
// Does no range check, so callers test i against 0 and width first. The empty second column of a
// wide character does not count as blank, which keeps word moves from splitting there.
bool is_blank(int i) { return state.cells[static_cast<size_t>(i)] == " "; }
// Columns the character at offset i takes.
int char_columns(int i) { return i + 1 < state.width && is_tail(i + 1) ? 2 : 1; }
// Keeps the cursor off the second column of a wide character.
void cursor_to_char_start() {
  while (state.cursor > 0 && state.cursor < state.width && is_tail(state.cursor)) --state.cursor;
}

// One entry per column; a character of no width goes with its neighbour.
std::vector<std::string> split_cells(const std::string& text) {
  std::vector<std::string> cells;
  std::string pending;  // zero-width characters at the very start
  for (size_t pos = 0; pos < text.size();) {
    size_t next = platform::next_char_offset(text, pos);
    std::string ch = pending + text.substr(pos, next - pos);
    pos = next;
    int w = platform::display_width(ch);
    if (w == 0) {
      // Held back and put in front of the next character, since an entry of its own would take a
      // column that the screen does not use.
      pending = ch;
      continue;
    }
    pending.clear();
    cells.push_back(ch);
    // The empty entry keeps index and column equal: a wide character followed by "a" gives three
    // entries, with "a" at offset 2.
    if (w == 2) cells.emplace_back();
  }
  if (!pending.empty()) {
    if (cells.empty()) cells.push_back(pending);
    else cells.back() += pending;
  }
  return cells;
}

std::string join_cells(const std::vector<std::string>& cells) {
  std::string out;
  for (const std::string& c : cells) out += c;
  return out;
}

// The offset just after the last column that is not a blank.
int last_text_end() {
  int e = state.width;
  while (e > 0 && is_blank(e - 1)) --e;
  return e;
}

int cell_height() {
  platform::VioModeInfo mi;
  // Without a usable video mode a height of 16 is assumed. The lower limit of 2 keeps the start
  // line of the overtype cursor, height - 2, from going negative.
  if (platform::VioGetMode(mi) != 0 || mi.rows <= 0 || mi.vres <= 0) return 16;
  return std::max(2, mi.vres / mi.rows);
}

void set_shape(int start, int end) {
  state.shape.start = start;
  state.shape.end = end;
  state.shape.width = 0;
  // An attr of 0 also makes the cursor visible, so a hidden field must not get here;
  // edit_toggle_insert returns early for that reason.
  state.shape.attr = 0;
  platform::VioSetCurType(state.shape);
}

void put_char(int c) {
  if (insert_mode) edit_insert_char(c);
  else edit_overtype_char(c);
}

// Replaces the first character of text by c (a wide one leaves a blank).
void replace_first_char(std::string& text, char c) {
  if (text.empty()) {
    text.assign(1, c);
    return;
  }
  // Works on the whole first character, which may be several bytes, and fills up to its old width
  // so that the text after it keeps its columns.
  size_t n = platform::next_char_offset(text, 0);
  int w = platform::display_width(std::string_view(text).substr(0, n));
  text.replace(0, n, std::string(1, c) + std::string(w > 1 ? static_cast<size_t>(w - 1) : 0, ' '));
}

void trim_trailing_blanks(std::string& text) {
  size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
}

// Every character from first to last that is not in except.
std::string char_range(int first, int last, const char* except) {
  // strchr also finds the closing zero of except, so character 0 would be left out if a range
  // began there; the callers here begin at 27 or higher.
  std::string out;
  for (int c = first; c <= last; ++c)
    if (!except || !std::strchr(except, c)) out.push_back(static_cast<char>(c));
  return out;
}

// The keys come through the input pipe while a field is edited, and the
// mouse thread takes its records as field input.
class FieldInput {
 public:
  // The pipe state is read before it is switched on, so that the destructor can put back what the
  // caller had, on every way out of the function.
  FieldInput() : pipe_was_on_(mode_on(mb::pipe_mode)) {
    mode_set(mb::field_input_active);
    pipe_mode_under_kbd_sem(true);
  }
  ~FieldInput() {
    mode_clear(mb::field_input_active);
    pipe_mode_under_kbd_sem(pipe_was_on_);
  }
  // A copy would run the destructor a second time and switch the pipe while a field is still using
  // it.
  FieldInput(const FieldInput&) = delete;
  FieldInput& operator=(const FieldInput&) = delete;

 private:
  bool pipe_was_on_;
};

// On a layout with a message line the field is drawn in its colours.
void message_line_colours(int& fore, int& back) {
  // The caller's colours stay only when message_row is 2 or less and the main view is not hidden.
  if (message_row.load() > 2 || mode_on(mb::main_view_hidden)) {
    fore = mono_flag.load() ? 15 : 14;
    back = message_back;
  }
}

void show_pointer_for_field() {
  EnableMousePtr();
  // When the yes/no popup is up and the mouse is enabled in character mode, the pointer is placed
  // three columns right of the popup's yes/no position.
  if (mode_on(mb::ask_popup_up) && mouseenabled.load() == 1 && mouseasciimode.load()) {
    platform::MouSetPtrPos(platform::PtrLoc{yes_no_row.load(),
                                            static_cast<int16_t>(yes_no_column.load() + 3)});
    platform::MouDrawPtr();
  }
}

// The text of a field padded with blanks to width columns.
std::string padded(const std::string& text, int width) { return platform::fit_to_width(text, std::max(width, 0)); }

// A shown field of width columns at (row, column) holding text.
FieldDescriptor field_at(int row, int column, int fore, int back, const std::string& text, int width, int cursor) {
  FieldDescriptor d;
  d.field.row = static_cast<int16_t>(row);
  d.field.column = static_cast<int16_t>(column);
  d.field.fore = static_cast<int16_t>(fore);
  d.field.back = static_cast<int16_t>(back);
  // The padding sets the field's size: edit_field_line takes its width from the number of columns
  // in this text.
  d.field.text = padded(text, width);
  d.cursor = static_cast<int16_t>(cursor);
  d.display_mode = FIELD_SHOWN;
  return d;
}

constexpr const char* grep_help[] = {
    "            ******* HELP for GREP USER INPUT LINE *******           ",
    "",
    "Enter a pattern in the form of regular expression where:",
    "",
    "A normal character matches that character.",
    "A . matches any character.",
    "A ^ as the first character of a pattern matches the begin of a line.",
    "A $ as last character of the pattern matches the end of a line.     ",
    "A number of characters enclosed in [] pairs matches any of these    ",
    "  characters. A list of characters can be indicated by a '-'. So    ",
    "  [a-z] matches any letter of the alphabet. If the first character  ",
    "  after the '[' is a '^' then the set is negated (matching none of  ",
    "  the characters).                                                  ",
    "Any of the above expressions followed by a '*' matches a sequence   ",
    "  of 0 or more of that expression.                                  ",
    "  ex. dog* means do followed by 0 or more 'g' characters will match ",
    "If a character is preceded by a '', override any special meaning.  ",
};
constexpr const char* filespec_help[] = {
    "  ************* HELP for FILESPEC INPUT LINE ************* ",
    "",
    "  Enter filespec(s) separated by the following characters: ",
    "                     \" (),;:-\"  ",
    "  Enter exclusion filespec(s) separated by the following characters: ",
    "                     \"{}\"  ",
    "  Enter exclusion DATE separated by the following characters: ",
    "                     \"[]\"  ",
    "    using the following characters to separate DATE: \" /(),;:-\"  ",
    "",
    "  Examples:  ",
    "",
    "  *.*                     - list all files",
    "  *.* [05/16/93 00:00:00] - list all files after 05/16/93 00:00:00",
    "  *.C *.H                 - list only '*.C' and '*.H' files.",
    "  *.* {*.EXE}             - list all files except '*.EXE'.",
    "  *.* {*.C} {*.H}         - list all files except '*.C' and '*.H'.",
    "  p* * A1,d* * A1    NOTE: Main Frame needs non-blank separator!",
};
constexpr const char* batch_help[] = {
    "   ******* HELP for BATCH USER INPUT LINE *******   ",
    "",
    " Mask Line: special chars are as follows:",
    "   %1 = FULL Path and Name and Extension of file",
    "   %2 = Drive letter only",
    "   %3 = Path only {no drive letter or colon etc.}",
    "   %4 = Name only",
    "   %5 = Extension only",
    "   %6 = Name and Extension only",
    "   %% = The character '%'",
    " Ex: C:\\OS2\\SYSTEM\\TEST.EXE",
    "   %1 = \"C:\\OS2\\SYSTEM\\TEST.EXE\"",
    "   %2 = \"C\"",
    "   %3 = \"\\OS2\\SYSTEM\"",
    "   %4 = \"TEST\"",
    "   %5 = \"EXE\"",
    "   %6 = \"TEST.EXE\"     %% = \"%\"",
};

std::string join_lines(const char* const* lines, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += std::string(lines[i]) + "\n";
  return out;
}

}  // namespace

std::string field_help_text(int kind) {
  TRACE_FUNC();
  // The kind is the popup code current when the field was opened; codes without a text of their
  // own get the general list of editing keys.
  if (kind == 4 || kind == 43) return join_lines(grep_help, std::size(grep_help));
  if (kind == 149) return join_lines(filespec_help, std::size(filespec_help));
  if (kind == 227) return join_lines(batch_help, std::size(batch_help));
  std::string out = "           ******* HELP for GENERIC USER INPUT LINE *******           \n\n";
  out += "       DEL: Delete Char at Cursor.      C_LEFT: Move to previous WORD.\n";
  out += "  HOME/END: Move cursor to START/END.  C_RIGHT: Move to next WORD.\n";
  out += "LEFT/RIGHT: Move cursor to LEFT/RIGHT.   C_END: Erase to END of LINE.\n";
  // A hex escape takes in all hex digits that follow it; the brace ends it here, while a digit or
  // a letter from a to f would change the character.
  out += "       A_X: SPECIAL CHAR, ESC = {\x1b}.       C_W: LIST Previous Entries.\n";
  out += " BACKSPACE: Delete Char at Cursor. C_BACKSPACE: Erase ENTIRE LINE.\n";
  out += "\n";
  return out;
}

int char_in_list(int c, const std::string& set) {
  TRACE_FUNC();
  // Returns the character itself as the true value, so 0 can never count as a member, even if the
  // set contains it. The upper limit keeps extended keys from being cut down to a matching byte.
  return c > 0 && c < 256 && set.find(static_cast<char>(c)) != std::string::npos ? c : 0;
}

void edit_home() {
  TRACE_FUNC();
  state.cursor = 0;
}

void edit_end() {
  TRACE_FUNC();
  // Measures the cells anew, which drops typed trailing blanks: after "ab" and two blanks text_end
  // is 4, and this sets it and the cursor to 2.
  state.text_end = last_text_end();
  state.cursor = state.text_end;
}

void edit_left() {
  TRACE_FUNC();
  // One column back may land on the second half of a wide character; with one at columns 3 and 4,
  // the cursor goes from 5 to 4 and is then pulled to 3.
  if (state.cursor > 0) --state.cursor;
  cursor_to_char_start();
}

void edit_right() {
  TRACE_FUNC();
  // May pass the text end, up to width, so that text can be typed after a gap of blanks.
  if (state.cursor < state.width) state.cursor = std::min(state.width, state.cursor + char_columns(state.cursor));
}

void edit_word_left() {
  TRACE_FUNC();
  // edit_end is called just to refresh text_end, so the cursor it moves is saved and put back.
  const int saved = state.cursor;
  edit_end();
  state.cursor = saved;
  if (state.cursor == 0) {
    // From column 0 there is no word to the left; with leading blanks the cursor goes forward to
    // the first character instead.
    if (state.width > 0 && is_blank(0) && state.text_end > 0) {
      while (state.cursor < state.width && is_blank(state.cursor)) ++state.cursor;
    }
    return;
  }
  // Skips blanks to the left, then goes back to the start of the word found. For "ab cd" with the
  // cursor at 5, c goes from 4 to 3 and stops because column 2 is blank.
  int c = state.cursor - 1;
  while (c > 0 && is_blank(c)) --c;
  while (c > 0 && !is_blank(c - 1)) --c;
  state.cursor = c;
  cursor_to_char_start();
}

void edit_word_right() {
  TRACE_FUNC();
  // No word follows, so the cursor settles at the measured end, which may be to its left.
  if (state.cursor >= state.text_end) {
    edit_end();
    return;
  }
  // To just after the next blank, then to just after the first character
  // of the next word, and back onto it.
  int c = state.cursor;
  // The increment happens even on the test that ends the loop. For "ab cd" from 0, this loop
  // leaves c at 3 and the next one at 4; the step back below then gives 3, the "c".
  while (c < state.width && !is_blank(c++)) {
  }
  while (c < state.width && is_blank(c++)) {
  }
  if (c != 0 && c < state.text_end) --c;
  if (c >= state.text_end) {
    edit_end();
    return;
  }
  state.cursor = c;
  cursor_to_char_start();
}

void edit_overtype_char(int c) {
  TRACE_FUNC();
  if (state.cursor >= state.width) {
    platform::refusal_beep();
    return;
  }
  // The narrow character fills one column of the wide one, so the other must become a real blank;
  // left empty, it would make the joined text a column short.
  if (char_columns(state.cursor) == 2) state.cells[static_cast<size_t>(state.cursor) + 1] = " ";
  state.cells[static_cast<size_t>(state.cursor)] = std::string(1, static_cast<char>(c));
  if (state.cursor >= state.text_end) state.text_end = state.cursor + 1;
  ++state.cursor;
}

void edit_insert_char(int c) {
  TRACE_FUNC();
  // The test uses text_end and not the cells, so blanks typed at the end also fill the field and
  // are not pushed out by an insertion.
  if (state.cursor > state.width || state.text_end >= state.width) {
    platform::refusal_beep();
    return;
  }
  if (state.cursor >= state.text_end) {
    edit_overtype_char(c);
    return;
  }
  // The column at the text end is a blank: it makes the room.
  state.cells.erase(state.cells.begin() + state.text_end);
  // The erased entry lay at or after the cursor, so this offset still holds. With "abcd" in 6
  // columns and the cursor at 1, column 4 goes, the new character enters at 1, and text_end
  // becomes 5.
  state.cells.insert(state.cells.begin() + state.cursor, std::string(1, static_cast<char>(c)));
  ++state.text_end;
  ++state.cursor;
}

void edit_delete_char() {
  TRACE_FUNC();
  if (!(state.cursor < state.width && state.cursor < state.text_end)) {
    platform::refusal_beep();
    return;
  }
  // A wide character is removed with its empty second entry, and as many blanks are added at the
  // end, so the entry count stays at width.
  const int n = char_columns(state.cursor);
  auto at = state.cells.begin() + state.cursor;
  state.cells.erase(at, at + n);
  state.cells.insert(state.cells.end(), static_cast<size_t>(n), " ");
  state.text_end = std::max(state.cursor, state.text_end - n);
}

void edit_backspace() {
  TRACE_FUNC();
  if (state.cursor == 0) {
    platform::refusal_beep();
    return;
  }
  // Moving left first lands on the start of the previous character, so a wide one is deleted
  // whole. Past the text end the cursor still moves, but the deletion is refused with a beep.
  edit_left();
  edit_delete_char();
}

void edit_erase_to_end() {
  TRACE_FUNC();
  for (int i = state.cursor; i < state.text_end && i < state.width; ++i) state.cells[static_cast<size_t>(i)] = " ";
  // If the cursor was beyond the text, this moves text_end up to it, and the blanks between then
  // count as text.
  state.text_end = state.cursor;
}

void cursor_shape_insert() {
  TRACE_FUNC();
  const int h = cell_height();
  set_shape((h - 1) / 2, h - 1);
}

void cursor_shape_overtype() {
  TRACE_FUNC();
  const int h = cell_height();
  set_shape(h - 2, h - 1);
}

void cursor_hide() {
  TRACE_FUNC();
  platform::VioCursorInfo c;
  platform::VioGetCurType(c);
  // The current shape is read first and only attr is changed, so the start and end lines survive
  // until cursor_show.
  c.attr = -1;
  platform::VioSetCurType(c);
}

void cursor_show() {
  TRACE_FUNC();
  platform::VioCursorInfo c;
  platform::VioGetCurType(c);
  c.attr = 0;
  platform::VioSetCurType(c);
}

void edit_toggle_insert() {
  TRACE_FUNC();
  insert_mode = insert_mode ? 0 : 1;
  // The mode still changes for a hidden field, but setting a shape would make its cursor appear.
  if (state.display_mode == FIELD_HIDDEN) return;
  if (insert_mode) cursor_shape_insert();
  else cursor_shape_overtype();
}

void edit_show_field() {
  TRACE_FUNC();
  if (state.display_mode == FIELD_HIDDEN || state.width <= 0) return;
  // Never past the end of the row.
  const int room = platform::SCREEN_COLUMNS - state.column;
  if (room <= 0) return;
  std::string text = state.display_mode == FIELD_BLANKED ? std::string(static_cast<size_t>(state.width), ' ')
                                                         : join_cells(state.cells);
  if (state.display_mode == FIELD_MASKED) {
    std::string typed = text;
    // Only the typed part gets stars, so trailing blanks do not show. "abc" in 8 columns gives
    // three stars and five blanks; a wide character gives two stars.
    trim_trailing_blanks(typed);
    const int width = std::max(state.width, 0);
    const int shown = std::min(platform::display_width(typed), width);
    text = std::string(static_cast<size_t>(shown), '*') + std::string(static_cast<size_t>(width - shown), ' ');
  }
  put_screen(0, state.row, state.column, platform::cut_to_width(text, room), state.fore, state.back);
}

void edit_place_cursor() {
  TRACE_FUNC();
  if (state.display_mode == FIELD_HIDDEN) return;
  // After the last column of a field that reaches the screen edge, the cursor would leave the row,
  // so it is held on the last screen column.
  platform::VioSetCurPos(state.row, std::min(state.column + state.cursor, platform::SCREEN_COLUMNS - 1));
}

int edit_field_line(FieldDescriptor& d, int find_hook, int kind) {
  TRACE_FUNC();
  // Clears what the previous field left. As there is one state object, a field opened from inside
  // the loop below would overwrite this one.
  state = EditState{};
  state.fore = d.field.fore;
  state.back = d.field.back;
  state.cells = split_cells(d.field.text);
  // An empty text gives a field of width 0, in which typing and deleting only beep.
  state.width = static_cast<int>(state.cells.size());
  state.row = d.field.row;
  state.column = d.field.column;
  state.display_mode = d.display_mode;
  if (state.display_mode == FIELD_HIDDEN) cursor_hide();
  else cursor_show();
  edit_end();
  // A cursor outside 0 to width is ignored, and the cursor stays at the text end where edit_end
  // put it.
  if (d.cursor >= 0 && d.cursor <= state.width) state.cursor = d.cursor;
  cursor_to_char_start();
  // Toggling twice sets the shape of the current mode.
  edit_toggle_insert();
  edit_toggle_insert();

  while (state.result == -1) {
    edit_show_field();
    // Runs before each key is read, so the search follows every change and also starts with the
    // text the field was opened with.
    if (find_hook) {
      std::string typed = join_cells(state.cells);
      trim_trailing_blanks(typed);
      edlin_function_call(typed);
    }
    edit_place_cursor();
    const int key = KbdIn();
    if (key == key::f1) {
      std::unique_ptr<AreaBlock> area;
      // Escape in the help popup ends the field too; any other answer returns to editing.
      if (message_popup(0, 0, 0, 0, field_help_text(kind), 0, 0, 0, MSG_BUTTON_BAR, 0, 0, area, 1) == 27) {
        state.result = EDIT_HELP_ESCAPE;
      } else if (state.display_mode != FIELD_HIDDEN) {
        cursor_show();
      }
    } else if (key == key::a_x) {
      say_special(1, "**** Type any SPECIAL ASCII character, or 'F3' button to cancel!");
      int special = KbdIn();
      // Codes from 256 up are not characters and cannot be stored in a cell, so the prompt repeats
      // until a character or F3 comes.
      while (special >= 256 && special != key::f3) {
        say_special(0, "");
        say_special(1, "That is not an ASCII character. Please type a character, or F3 to cancel.");
        special = KbdIn();
      }
      say_special(0, "");
      // The accepted list is not consulted here, so a character that would otherwise end the
      // field, such as Escape, can be entered as text.
      if (special != key::f3) put_char(special);
    } else if (key >= 256) {
      const int scan = key - 256;
      // Ending keys are looked up before the editing keys, so a caller can take over a key such as
      // an arrow. The limit matters because a scan of 317 cut to a byte would be 61 and match "=".
      if (scan < 256 && d.terminator_keys.find(static_cast<char>(scan)) != std::string::npos) {
        d.ending_key = static_cast<uint8_t>(scan);
        state.result = EDIT_TERMINATOR_KEY;
      } else {
        switch (key) {
          case key::home: edit_home(); break;
          case key::left: edit_left(); break;
          case key::right: edit_right(); break;
          case key::end: edit_end(); break;
          case key::ins: edit_toggle_insert(); break;
          case key::del: edit_delete_char(); break;
          case key::c_left: edit_word_left(); break;
          case key::c_right: edit_word_right(); break;
          default: platform::refusal_beep(); break;
        }
      }
    } else if (char_in_list(key, d.accepted)) {
      // The accepted list is tested before the terminators, so a character found in both is typed
      // and does not end the field.
      put_char(key);
    } else if (char_in_list(key, d.terminators)) {
      d.ending_key = static_cast<uint8_t>(key);
      state.result = EDIT_TERMINATOR;
    } else {
      // Control characters get here only when neither list holds them.
      switch (key) {
        case 5: edit_erase_to_end(); break;
        case key::backspace: edit_backspace(); break;
        case key::enter: state.result = EDIT_ENTER; break;
        case key::c_bs:
          edit_home();
          edit_erase_to_end();
          break;
        default: platform::refusal_beep(); break;
      }
    }
    platform::MouDrawPtr();
  }
  state.cells.resize(static_cast<size_t>(state.width), " ");
  // The text goes back at full width with its trailing blanks, and the cursor with it, so the same
  // descriptor can be edited again; callers that want the bare entry trim it.
  d.field.text = join_cells(state.cells);
  d.cursor = static_cast<int16_t>(state.cursor);
  cursor_hide();
  return state.result;
}

int get_screen_e(std::string& buffer, int width, int cursor, int fore, int back, const char* terminators,
                 const char* terminator_keys, const char* accepted, int row, int column, int mark_terminator) {
  TRACE_FUNC();
  FieldInput input;
  message_line_colours(fore, back);
  FieldDescriptor d = field_at(row, column, fore, back, buffer, width, cursor);
  d.terminators = terminators ? terminators : "";
  d.terminator_keys = terminator_keys ? terminator_keys : "";
  // The default set leaves out the terminators, since an accepted character would never end the
  // field.
  d.accepted = accepted ? std::string(accepted) : char_range(27, 126, terminators);
  const int kind = current_popup_code.load();
  show_pointer_for_field();
  const int r = edit_field_line(d, kind == 132, kind);
  buffer = d.field.text;
  // Stands for an ending without a key of its own, such as Escape in the help popup.
  int result = 27;
  if (r == EDIT_ENTER) {
    result = 13;
  } else if (r == EDIT_TERMINATOR) {
    result = d.ending_key;
    // Done before trimming. The terminator takes the place of the first character, so the caller
    // finds it at the start of the buffer.
    if (mark_terminator) replace_first_char(buffer, static_cast<char>(d.ending_key));
  } else if (r == EDIT_TERMINATOR_KEY) {
    // Adds 256 again, so the caller gets the code KbdIn delivered: "=" is 61 and returns 317.
    result = 256 + d.ending_key;
  }
  trim_trailing_blanks(buffer);
  return result;
}

int get_screen_secret(std::string& buffer, int width, int fore, int back, int row, int column) {
  TRACE_FUNC();
  FieldInput input;
  message_line_colours(fore, back);
  FieldDescriptor d = field_at(row, column, fore, back, buffer, width, 0);
  d.display_mode = FIELD_MASKED;
  d.terminators = "\x1b";
  d.terminator_keys = "=";
  d.accepted = char_range(32, 126, nullptr);
  const int r = edit_field_line(d, 0, current_popup_code.load());
  // The typed text is handed back even when the field was cancelled, so the caller must look at
  // the return value before using it.
  buffer = d.field.text;
  trim_trailing_blanks(buffer);
  return r == EDIT_ENTER ? 13 : 27;
}

int get_screen_queue(Queue& queue, int cap, std::string& buffer, const std::string& prompt, int width, int cursor,
                     int fore, int back, const char* accepted, int row, int column, int keep_on_escape, int kind) {
  TRACE_FUNC();
  FieldInput input;
  message_line_colours(fore, back);
  put_screen(0, row, column, prompt, fore, back);
  FieldDescriptor d = field_at(row, column + platform::display_width(prompt), fore, back, buffer, width, cursor);
  // Starts at 28 so that Escape, 27, is not accepted as text and reaches the terminators.
  d.accepted = accepted ? std::string(accepted) : char_range(28, 126, nullptr);
  d.terminators = std::string(1, '\x1b') + static_cast<char>(history_popup_key);
  d.terminator_keys = "jHP=";
  show_pointer_for_field();

  // The entry of Enter and Escape: trailing blanks go, but a field left
  // empty after the cursor was moved holds that many blanks.
  auto entry = [&d]() {
    std::string text = d.field.text;
    trim_trailing_blanks(text);
    if (text.empty() && d.cursor > 0) text.assign(static_cast<size_t>(d.cursor), ' ');
    return text;
  };

  int result = -1;
  while (result == -1) {
    // Passes the same descriptor every time, so after a refused key or a history step editing goes
    // on with its text and cursor.
    const int r = edit_field_line(d, 0, current_popup_code.load());
    if (r == EDIT_ENTER) {
      buffer = entry();
      add_q_unique(queue, cap, buffer);
      result = 0;
    } else if (r == EDIT_HELP_ESCAPE) {
      // Unlike Escape in the field itself, leaving through the help popup does not add the entry
      // to the queue, whatever keep_on_escape says.
      buffer = entry();
      result = 27;
    } else if (r == EDIT_TERMINATOR && d.ending_key == history_popup_key) {
      // The history key ends the field for filespec popups alone; for other kinds result stays -1
      // and editing resumes after the beep.
      if (is_filespec_popup_code(kind)) {
        buffer = d.field.text;
        trim_trailing_blanks(buffer);
        result = history_popup_key;
      } else {
        platform::refusal_beep();
      }
    } else if ((r == EDIT_TERMINATOR && d.ending_key == 27) ||
               (r == EDIT_TERMINATOR_KEY && (d.ending_key == '=' || d.ending_key == 'j'))) {
      buffer = entry();
      if (keep_on_escape) add_q_unique(queue, cap, buffer);
      result = 27;
    } else if (r == EDIT_TERMINATOR_KEY && (d.ending_key == 'H' || d.ending_key == 'P')) {
      const char* item = d.ending_key == 'H' ? cursor_bkwd_circle(queue) : cursor_fwd_circle(queue);
      // Padding keeps the field width, which the next pass takes from this text. With no item the
      // typed text stays.
      if (item) d.field.text = padded(item, width);
    }
  }
  return result;
}

// Does nothing until another function is assigned, so it can be called without a null test.
void (*show_rows_hook)(int first_row, int first_item, int last_row, int last_item, int view_type) = no_rows;

// The found entry highlighted: the window's rows from its first shown
// entry to its last text row.
void redraw_found_entry_rows() {
  WindowRecord* w = current_window;
  if (!w) return;
  w->set(win_cursor_bar);
  // Window types end after their shown rows: first row 5 with 10 rows gives 14. Other views end
  // above the trailer lines: 25 screen rows with 2 trailers give row 22, counted from 0.
  const int t = mode.load();
  const int last_row = is_window_type(t) ? w->first_data_row + w->rows_shown - 1
                                         : num_rows.load() - trailer_line_count.load() - 1;
  show_rows_hook(w->first_data_row, w->first_shown, last_row, w->last_shown, t);
}

int edlin_function_call(const std::string& text) {
  TRACE_FUNC();
  if (current_popup_code.load() != 132) {
    platform::refusal_beep();
    return 0;
  }
  // A result of 0 or more is a match and its rows are redrawn; a negative one shows the message
  // instead.
  const int found = set_win_element_proc_hook(text, 0, 0, 0, mode.load(), 1);
  if (found >= 0) redraw_found_entry_rows();
  else Say_time_confirm_cleanup("NO MATCH FOUND!", 1, 1);
  return found;
}
