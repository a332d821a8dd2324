#pragma once
// Display columns of text: the one place that decides how bytes appear on
// the screen. Text is UTF-8; a byte that is not valid UTF-8 (and a control
// byte) shows as its code-page 437 glyph, one column wide; a wide character
// takes two columns; a combining or other zero-width character takes none.
// Everything that pads or cuts text to a width goes through here.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

struct DisplayChar {
  char32_t code = U' ';  // the glyph shown
  int width = 1;         // 0, 1 or 2 columns
  size_t bytes = 1;      // bytes of the text it came from (at least 1)
};

// The character starting at byte pos of text (pos < text.size()).
DisplayChar next_display_char(std::string_view text, size_t pos);
// Columns of one code point (a cluster: of its base) as the screen shows it.
int char_display_width(char32_t c);
// Columns the whole text takes.
int display_width(std::string_view text);
// Bytes of the longest head of text that fits in width columns; a character
// is never split, and zero-width characters stay with the one before them.
size_t prefix_bytes_for_width(std::string_view text, int width);
// The head of text that fits in width columns.
std::string cut_to_width(std::string_view text, int width);
// Text cut to width columns and padded with fill to exactly width columns.
std::string fit_to_width(std::string_view text, int width, std::string_view fill = " ");
// UTF-8 bytes of a code point, or of every code point of a cluster cell.
std::string utf8_encode(char32_t c);

// A cell of the screen (and of the tree grid) holds one code point, or a
// cluster: a character together with the zero-width characters that follow
// it (combining accents, joiners, selectors), kept under a code of its own
// from CLUSTER_FIRST on, so that the accent shows on its letter and takes
// no column.
inline constexpr char32_t CLUSTER_FIRST = 0x200000;
inline bool is_cluster(char32_t cell) { return cell >= CLUSTER_FIRST; }
// The cell with one more zero-width character after it. When the table of
// clusters is full (a million different ones), or the cell holds 256
// characters already, the character is left out.
char32_t join_zero_width(char32_t cell, char32_t mark);
// The code points of a cell, base first (the cell itself unless a cluster).
std::u32string cell_parts(char32_t cell);
// The first code point of a cell.
char32_t cell_base(char32_t cell);
// Byte offsets of the character after / before the one at pos, for editing
// by whole characters.
size_t next_char_offset(std::string_view text, size_t pos);
size_t prev_char_offset(std::string_view text, size_t pos);

}  // namespace platform
