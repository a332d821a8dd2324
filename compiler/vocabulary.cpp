// The word table, built at compile time from the shared lists in include/.
#include <algorithm>
#include <cstring>

#include "command_numbers.h"
#include "key_codes.h"
#include "profile_constants.h"
#include "profile_operators.h"
#include "profile_vocabulary.h"
#include "setting_ids.h"
#include "statement_filters.h"

namespace {

// Builds one sorted table of words and a first-byte index at compile time, then finds the word at
// the start of a given text. Words are gathered, sorted, copied into the table and checked, and
// the index is made from the sorted result. Lookup jumps to the first word with the same first
// byte and tries the words in table order, so the order decides which match wins.
struct Entry {
  Keyword word;
  uint8_t length;
};

struct Table {
  std::array<Keyword, keyword_count + 1> words{};
  std::array<uint8_t, keyword_count> lengths{};
  size_t count = 0;
};

constexpr bool sorts_before(const Entry& a, const Entry& b) {
  const unsigned char fa = static_cast<unsigned char>(a.word.name[0]), fb = static_cast<unsigned char>(b.word.name[0]);
  if (fa != fb) return fa < fb;
  // Longer first, so that `<=` is tried before `<`.
  if (a.length != b.length) return a.length > b.length;
  for (size_t i = 0; i < a.length; ++i)
    if (a.word.name[i] != b.word.name[i])
      return static_cast<unsigned char>(a.word.name[i]) < static_cast<unsigned char>(b.word.name[i]);
  return false;
}

constexpr Table make_table() {
  std::array<Entry, keyword_count> e{};
  size_t n = 0;
  auto add = [&e, &n](int value, const char* name, TokenKind kind) {
    // `n` counts past the room too, so lists that are too long show in `count` and fail the
    // assertion below.
    if (n < keyword_count) {
      uint8_t length = 0;
      while (name[length]) ++length;
      e[n] = {{static_cast<int16_t>(value), name, kind}, length};
    }
    ++n;
  };
#define FOLDRIX_KEY(name, code) add(code, #name, tk_constant);
#include "key_names.def"
#undef FOLDRIX_KEY
#define FOLDRIX_CONSTANT(name, value) add(value, #name, tk_constant);
#include "constant_names.def"
  add('=', "=", tk_assign);
#define FOLDRIX_SETTING(name, id) add(id, #name, tk_setting);
#include "setting_names.def"
  for (const OperatorWord& o : operator_word_list) add(o.code, o.text, tk_operator);
  for (const StatementPrefix& p : statement_prefix_list) add(p.bit, p.word, tk_prefix);
#define FOLDRIX_COMMAND(word, number) add(number, #word, tk_command);
#define FOLDRIX_COMMAND_SPELLED(name, text, number) add(number, text, tk_command);
#include "command_names.def"
  add('(', "(", tk_open_paren);
  add(')', ")", tk_close_paren);
  add(',', ",", tk_comma);
  add(';', ";", tk_semicolon);
  add(':', ":", tk_colon);
  add(tk_if, "if", tk_if);
  add(tk_then, "then", tk_then);
  add(tk_else, "else", tk_else);
  add(tk_while, "while", tk_while);
  add(tk_do, "do", tk_do);
  Table t;
  t.count = n;
  // With too few words the unused entries have no name, which the sort would read; leaving early
  // lets the assertion report the mismatch.
  if (n != keyword_count) return t;
  std::sort(e.begin(), e.end(), sorts_before);
  for (size_t i = 0; i < keyword_count; ++i) {
    t.words[i] = e[i].word;
    t.lengths[i] = e[i].length;
  }
  t.words[keyword_count] = {0, "\xff", tk_constant};
  return t;
}

constexpr Table table = make_table();
static_assert(table.count == keyword_count, "the word lists and keyword_count disagree");

// Also rejects a word listed twice, because equal entries do not sort before each other.
constexpr bool table_in_order() {
  for (size_t i = 1; i < keyword_count; ++i)
    if (!sorts_before({table.words[i - 1], table.lengths[i - 1]}, {table.words[i], table.lengths[i]})) return false;
  return true;
}
static_assert(table_in_order());

constexpr KeywordIndex make_index() {
  KeywordIndex idx{};
  size_t pos = 0;
  for (unsigned c = 0; c < 255; ++c) {
    while (pos < keyword_count && static_cast<unsigned char>(table.words[pos].name[0]) < c) ++pos;
    // For a byte that starts no word this is the position of the next higher word, if there is
    // one, whose first byte then fails the test in the lookup.
    idx[c] = static_cast<uint16_t>(pos);
  }
  idx[255] = static_cast<uint16_t>(keyword_count);
  return idx;
}

constexpr KeywordIndex index_table = make_index();

}  // namespace

// Includes the terminator, so the span has `keyword_count` + 1 entries.
std::span<const Keyword> keyword_table() { return {table.words.data(), table.words.size()}; }

const KeywordIndex& keyword_index() { return index_table; }

int lookup_keyword(const unsigned char* text, size_t len) {
  if (len == 0) return -1;
  const unsigned c = text[0];
  if (c == 255) return -1;  // the terminator's byte names no word
  // A word must end where the word in the text ends, so `iffy` does not match `if`. Signs need no
  // such end: `(x` gives `(`.
  const bool whole_word = is_profile_letter(c) || c == '_';
  for (size_t i = index_table[c]; i < keyword_count; ++i) {
    const Keyword& k = table.words[i];
    if (static_cast<unsigned char>(k.name[0]) != c) return -1;
    const size_t n = table.lengths[i];
    if (n > len || std::memcmp(k.name, text, n) != 0) continue;
    if (whole_word && n < len && is_profile_word_char(text[n])) continue;
    return static_cast<int>(i);
  }
  return -1;
}
