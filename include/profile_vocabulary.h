#pragma once
// The vocabulary of the profile language: every word and symbol the profile
// compiler recognises, each with a token kind and a 16-bit value, in one
// table ordered for the lookup below.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

enum TokenKind : int16_t {
  tk_none = 0,
  tk_constant = 1,    // key names, colours, yes/no, window types, ... and numbers
  tk_assign = 2,      // `=`
  tk_setting = 3,     // setting names; the value is the setting id
  tk_operator = 4,    // the value is the operator code
  tk_prefix = 5,      // statement prefixes; the value is the filter bit
  tk_command = 6,     // command words; the value is the command number
  tk_string = 7,      // a string literal (never in the table)
  tk_identifier = 8,  // any other word (never in the table)
  tk_open_paren = 9,
  tk_close_paren = 10,
  tk_comma = 11,
  tk_semicolon = 12,
  tk_colon = 13,
  tk_if = 16,
  tk_then = 17,
  tk_else = 18,
  tk_while = 20,
  tk_do = 21,
  tk_end = 22,  // the end of the input (never in the table)
};

struct Keyword {
  int16_t value;
  const char* name;  // lower case
  int16_t kind;      // a TokenKind
};

// Words in the table, without the terminating record.
inline constexpr size_t keyword_count = 1029;

// The table: sorted by the first character (byte value); within one first
// character a symbol that begins a longer one comes after it. The record
// after the last word is the terminator, whose name is the single byte 255.
std::span<const Keyword> keyword_table();  // keyword_count + 1 records

// For each first byte c, the position of the first record whose name starts
// with c or a greater byte. Entry 255 is the terminator's position.
using KeywordIndex = std::array<uint16_t, 256>;
const KeywordIndex& keyword_index();

// The word at text[0 .. len): the position of the matching record, or -1.
// Words that start with a letter or `_` match only as whole words; the
// terminator never matches.
int lookup_keyword(const unsigned char* text, size_t len);

inline bool is_profile_letter(unsigned c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_profile_digit(unsigned c) { return c >= '0' && c <= '9'; }
inline bool is_profile_word_char(unsigned c) { return is_profile_letter(c) || is_profile_digit(c) || c == '_'; }
