#pragma once
// The one-line field editor and its two front ends. Every text the user
// types (paths, filespecs, patterns, answers, list values) is edited here.
//
// Widths, offsets and the cursor count screen columns: a field that already
// holds non-ASCII text moves, deletes and cuts by whole characters.
#include <cstdint>
#include <string>

#include "core/queue.h"
#include "core/screen.h"

// Ctrl-W: asks a prompt with history for its history popup.
inline constexpr int history_popup_key = 23;

// Display modes of a field.
inline constexpr int FIELD_SHOWN = 0;    // the text in its colours
inline constexpr int FIELD_BLANKED = 1;  // blanks (hidden entry)
inline constexpr int FIELD_HIDDEN = 2;   // nothing drawn, hardware cursor hidden
inline constexpr int FIELD_MASKED = 3;   // an asterisk for each character typed (a secret)

// Filled by the caller, read and written by edit_field_line.
struct FieldDescriptor {
  // Row, column, colours and the text. The text's width when editing starts
  // is the field width; callers pad it with blanks to the width first.
  TextAtPosition field;
  int16_t cursor = 0;  // offset at start; on return where the cursor stood
  int16_t display_mode = FIELD_SHOWN;
  std::string accepted;         // characters that are typed into the field
  std::string terminators;      // characters that end the input
  std::string terminator_keys;  // scan bytes of extended keys that end it: '=' F3, 'j' Alt-F3, 'H' Up, 'P' Down
  uint8_t ending_key = 0;       // the terminator character or scan byte that ended the input
};

// Results of edit_field_line.
inline constexpr int EDIT_ENTER = 0;
inline constexpr int EDIT_TERMINATOR = 1;      // ending_key holds the character
inline constexpr int EDIT_TERMINATOR_KEY = 2;  // ending_key holds the scan byte
inline constexpr int EDIT_HELP_ESCAPE = 317;   // Escape or F3 in the help box

// 0 overtype, 1 insert; kept from one field to the next, toggled by Ins.
extern int16_t insert_mode;

// Edits one field until Enter, a terminator or Escape in the help box. With
// find_hook, edlin_function_call sees the text before every key. kind (the
// current popup code) chooses the F1 help text. On return the text is cut
// at the field width and the hardware cursor is hidden.
int edit_field_line(FieldDescriptor& descriptor, int find_hook, int kind);

// A plain field. Returns 13 (Enter), the terminator character, 256 + the
// scan byte of a terminator extended key, or 27 (Escape in the help box).
// The terminator character also replaces the first character of buffer
// unless mark_terminator is 0. accepted == nullptr is the absent set (every
// character 27..126 that is no terminator); "" accepts nothing. Trailing
// blanks are removed from the result.
int get_screen_e(std::string& buffer, int width, int cursor, int fore, int back, const char* terminators,
                 const char* terminator_keys, const char* accepted, int row, int column, int mark_terminator = 1);

// A secret typed into a masked field (no history, nothing shown but
// asterisks): 13 (Enter) or 27 (Escape or F3). Trailing blanks are removed.
int get_screen_secret(std::string& buffer, int width, int fore, int back, int row, int column);

// A field after prompt with a history of earlier entries (at most cap).
// Returns 0 (Enter; the entry is stored in queue), 27 (Escape, F3, Alt-F3,
// or Escape in the help box; stored with keep_on_escape) or
// history_popup_key (Ctrl-W, only when kind is a history popup code). Up
// and Down walk the history in a circle. accepted == nullptr is every
// character 28..126.
int get_screen_queue(Queue& queue, int cap, std::string& buffer, const std::string& prompt, int width, int cursor,
                     int fore, int back, const char* accepted, int row, int column, int keep_on_escape, int kind);

// Find as you type (popup code 132): moves the current window's cursor to
// the first entry whose name matches text, marks the window so that the
// rows highlight it and redraws the rows; its index, or -1 after "NO MATCH
// FOUND!". With any other popup code it beeps and returns 0.
int edlin_function_call(const std::string& text);
void redraw_found_entry_rows();
// The row drawing of the lists (show_rows), set by the frame at start-up;
// until then nothing is drawn.
extern void (*show_rows_hook)(int first_row, int first_item, int last_row, int last_item, int view_type);

// The primitives on the field being edited (meaningful only while
// edit_field_line runs).
void edit_home();
void edit_end();
void edit_left();
void edit_right();
void edit_word_left();
void edit_word_right();
void edit_insert_char(int c);
void edit_overtype_char(int c);
void edit_delete_char();
void edit_backspace();
void edit_erase_to_end();
void edit_toggle_insert();
void edit_show_field();
void edit_place_cursor();
void cursor_hide();
void cursor_show();
void cursor_shape_insert();
void cursor_shape_overtype();
// c when it occurs in set, else 0.
int char_in_list(int c, const std::string& set);

// The F1 help text of a field for popup code kind.
std::string field_help_text(int kind);
