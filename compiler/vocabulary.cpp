// The word table, built at compile time from the shared lists in include/.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "command_numbers.h"
#include "key_codes.h"
#include "profile_constants.h"
#include "profile_operators.h"
#include "profile_vocabulary.h"
#include "setting_ids.h"
#include "statement_filters.h"

namespace {

struct Table {
  std::array<Keyword, keyword_count + 1> words{};
  size_t count = 0;
};

constexpr bool sorts_before(const Keyword& a, const Keyword& b) {
  std::string_view x(a.name), y(b.name);
  unsigned char fx = static_cast<unsigned char>(x[0]), fy = static_cast<unsigned char>(y[0]);
  if (fx != fy) return fx < fy;
  // Longer first, so that `<=` is tried before `<`.
  if (x.size() != y.size()) return x.size() > y.size();
  return x < y;
}

constexpr Table make_table() {
  Table t;
  auto add = [&t](int value, const char* name, TokenKind kind) {
    if (t.count < keyword_count) t.words[t.count] = {static_cast<int16_t>(value), name, kind};
    ++t.count;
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
  if (t.count == keyword_count) {
    std::sort(t.words.begin(), t.words.begin() + keyword_count, sorts_before);
    t.words[keyword_count] = {0, "\xff", tk_constant};
  }
  return t;
}

constexpr Table table = make_table();
static_assert(table.count == keyword_count, "the word lists and keyword_count disagree");

constexpr bool table_in_order() {
  for (size_t i = 1; i < keyword_count; ++i)
    if (!sorts_before(table.words[i - 1], table.words[i])) return false;
  return true;
}
static_assert(table_in_order());

constexpr KeywordIndex make_index() {
  KeywordIndex idx{};
  size_t pos = 0;
  for (unsigned c = 0; c < 255; ++c) {
    while (pos < keyword_count && static_cast<unsigned char>(table.words[pos].name[0]) < c) ++pos;
    idx[c] = static_cast<uint16_t>(pos);
  }
  idx[255] = static_cast<uint16_t>(keyword_count);
  return idx;
}

constexpr KeywordIndex index_table = make_index();

constexpr std::array<uint8_t, keyword_count> make_lengths() {
  std::array<uint8_t, keyword_count> n{};
  for (size_t i = 0; i < keyword_count; ++i) n[i] = static_cast<uint8_t>(std::string_view(table.words[i].name).size());
  return n;
}

constexpr std::array<uint8_t, keyword_count> name_lengths = make_lengths();

}  // namespace

std::span<const Keyword> keyword_table() { return {table.words.data(), table.words.size()}; }

const KeywordIndex& keyword_index() { return index_table; }

int lookup_keyword(const unsigned char* text, size_t len) {
  if (len == 0) return -1;
  const unsigned c = text[0];
  if (c == 255) return -1;  // the terminator's byte names no word
  const bool whole_word = is_profile_letter(c) || c == '_';
  for (size_t i = index_table[c]; i < keyword_count; ++i) {
    const Keyword& k = table.words[i];
    if (static_cast<unsigned char>(k.name[0]) != c) return -1;
    const size_t n = name_lengths[i];
    if (n > len || std::memcmp(k.name, text, n) != 0) continue;
    if (whole_word && n < len && is_profile_word_char(text[n])) continue;
    return static_cast<int>(i);
  }
  return -1;
}
