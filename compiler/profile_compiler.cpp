// The profile compiler: tokenizer, statements, expressions and symbols.
#include "profile_compiler.h"

#include <algorithm>
#include <cstring>

#include "setting_ids.h"
#include "statement_filters.h"

namespace folxpro {

// Turns profile text into a key table and linked nodes in one fixed code area, in a single pass.
// Bytes are gathered into a line, the line is cut into tokens, and the statement and expression
// routines call each other recursively, writing nodes as they read. They share the cursor, the one
// pushed-back token and `pos_`, the first free byte of the area; a failed definition is undone by
// setting `pos_` back. Ordinary errors give a message and skip to the next `;`, while a full area,
// too many variables or a read error throw `Stop`, which ends the compile with its status.
int FileInput::get() { return std::getc(f_); }

bool FileInput::failed() const { return std::ferror(f_) != 0; }

int TextInput::get() {
  if (pos_ >= text_.size()) return -1;
  // The cast keeps bytes above 127 positive; as a signed char, byte FF would come out as -1 and
  // look like the end.
  return static_cast<unsigned char>(text_[pos_++]);
}

namespace {
bool is_blank(unsigned c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool is_octal(unsigned c) { return c >= '0' && c <= '7'; }
int hex_value(unsigned c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}
}  // namespace

ProfileCompiler::ProfileCompiler(ProfileInput& in, CompilerHooks hooks) : in_(in), hooks_(std::move(hooks)) {}

// ---- lines -----------------------------------------------------------------

bool ProfileCompiler::read_line() {
  if (at_end_) return false;
  size_t n = 0, taken = 0;
  bool line_feed = false;
  // The limit counts the line feed as well. A longer line comes in pieces of at most 999 bytes,
  // each read as a line of its own and counted in `line_number_`.
  while (taken < max_line_length) {
    const int c = in_.get();
    // A read error is no end of the profile: what is left of it would be
    // lost without a word.
    if (c < 0 && in_.failed()) throw Stop{compile_read_failed};
    if (c < 0) break;
    ++taken;
    if (c == '\n') {
      line_feed = true;
      break;
    }
    line_[n++] = static_cast<unsigned char>(c);
  }
  // An empty line still has its line feed in `taken`, so zero here means the end of the input.
  if (taken == 0) {
    at_end_ = true;
    line_len_ = cursor_ = 0;
    return false;
  }
  ++line_number_;
  // A line ended by CR LF ends before the CR.
  if (line_feed && n > 0 && line_[n - 1] == '\r') --n;
  // A NUL ends the line's text.
  if (const void* nul = std::memchr(line_.data(), 0, n)) n = static_cast<size_t>(static_cast<const unsigned char*>(nul) - line_.data());
  line_len_ = n;
  cursor_ = 0;
  lower_line();
  return true;
}

// Letters are lowered outside quotes; a backslash before the quote of an open
// literal keeps it open.
void ProfileCompiler::lower_line() {
  bool in_double = false, in_single = false;
  for (size_t i = 0; i < line_len_; ++i) {
    const unsigned char c = line_[i];
    if (c == '\\' && i + 1 < line_len_) {
      const unsigned char q = line_[i + 1];
      if ((q == '"' && in_double) || (q == '\'' && in_single)) {
        ++i;
        continue;
      }
    }
    if (c == '"') in_double = !in_double;
    if (c == '\'') in_single = !in_single;
    if (c >= 'A' && c <= 'Z' && !in_double && !in_single) line_[i] = static_cast<unsigned char>(c - 'A' + 'a');
  }
}

// ---- tokens ----------------------------------------------------------------

void ProfileCompiler::push_back_token(const Token& t) {
  pushed_token_ = t;
  pushed_ = true;
}

// A number at the cursor, which is on a digit; kept to 16 bits.
uint16_t ProfileCompiler::read_number() {
  // Unsigned 16-bit arithmetic wraps, so 65537 gives 1; 0x1F gives 31 and 017 gives 15.
  uint16_t v = 0;
  if (line_[cursor_] == '0') {
    if (cursor_ + 1 < line_len_ && (line_[cursor_ + 1] == 'x' || line_[cursor_ + 1] == 'X')) {
      cursor_ += 2;
      int d;
      while (cursor_ < line_len_ && (d = hex_value(line_[cursor_])) >= 0) {
        v = static_cast<uint16_t>(v * 16 + d);
        ++cursor_;
      }
    } else {
      while (cursor_ < line_len_ && is_octal(line_[cursor_])) {
        v = static_cast<uint16_t>(v * 8 + (line_[cursor_] - '0'));
        ++cursor_;
      }
    }
    while (cursor_ < line_len_ && (is_profile_letter(line_[cursor_]) || is_profile_digit(line_[cursor_]))) ++cursor_;
    return v;
  }
  while (cursor_ < line_len_ && is_profile_digit(line_[cursor_])) {
    v = static_cast<uint16_t>(v * 10 + (line_[cursor_] - '0'));
    ++cursor_;
  }
  return v;
}

int16_t ProfileCompiler::next_token(Token& t) {
  if (pushed_) {
    pushed_ = false;
    t = std::move(pushed_token_);
    return t.kind;
  }
  t = Token{};
  // Blanks and `#` comments are passed only between tokens, so a `#` inside a string literal is
  // text. Lines are fetched here alone, which lets a statement run over several lines.
  for (;;) {
    while (cursor_ < line_len_ && is_blank(line_[cursor_])) ++cursor_;
    if (cursor_ < line_len_ && line_[cursor_] != '#') break;
    if (!read_line()) {
      t.kind = tk_end;
      return t.kind;
    }
  }
  const unsigned char c = line_[cursor_];
  if (c == '"') {
    ++cursor_;
    for (;;) {
      if (cursor_ >= line_len_) {
        error("\nMissing string delimiter, line %d");
        break;
      }
      unsigned char ch = line_[cursor_++];
      if (ch == '"') break;
      if (ch == '\\') {
        // A backslash at the very end of the line goes back to the check above, which reports the
        // missing delimiter; the text read so far is still returned as a string.
        if (cursor_ >= line_len_) continue;
        ch = line_[cursor_++];
      }
      t.text.push_back(static_cast<char>(ch));
    }
    t.kind = tk_string;
    return t.kind;
  }
  if (c == '\'') {
    ++cursor_;
    t.kind = tk_constant;
    t.value = cursor_ < line_len_ ? line_[cursor_] : 0;
    for (int i = 0; i < 2 && cursor_ < line_len_; ++i) ++cursor_;
    return t.kind;
  }
  if (c == '-') {
    // A minus directly before a digit belongs to the number: `3 -2` is two items, 3 and -2, while
    // `3 - 2` is one operator with two operands.
    if (cursor_ + 1 < line_len_ && is_profile_digit(line_[cursor_ + 1])) {
      ++cursor_;
      t.kind = tk_constant;
      // Negated in 16 bits: for -5, 0 - 5 wraps to 65531, which reads as -5 when signed.
      t.value = static_cast<int16_t>(static_cast<uint16_t>(0u - read_number()));
      return t.kind;
    }
    ++cursor_;
    t.kind = tk_operator;
    t.value = op_minus;
    return t.kind;
  }
  if (is_profile_digit(c)) {
    t.kind = tk_constant;
    t.value = static_cast<int16_t>(read_number());
    return t.kind;
  }
  // Keywords go first, so a word of the table never becomes a user variable. The table gives the
  // token both its kind and its value.
  const int k = lookup_keyword(line_.data() + cursor_, line_len_ - cursor_);
  if (k >= 0) {
    const Keyword& w = keyword_table()[static_cast<size_t>(k)];
    cursor_ += std::strlen(w.name);
    t.kind = w.kind;
    t.value = w.value;
    return t.kind;
  }
  const size_t start = cursor_;
  if (is_profile_word_char(c)) {
    while (cursor_ < line_len_ && is_profile_word_char(line_[cursor_])) ++cursor_;
  } else {
    ++cursor_;
  }
  t.text.assign(reinterpret_cast<const char*>(line_.data() + start), cursor_ - start);
  t.kind = tk_identifier;
  return t.kind;
}

// ---- messages and recovery -------------------------------------------------

void ProfileCompiler::error(const char* text, int number) {
  // The numbers go into the text's "%d" places, in order; the text itself
  // is never read as a format.
  const int numbers[2] = {number >= 0 ? number : line_number_, line_number_};
  const int count = number >= 0 ? 2 : 1;
  std::string message;
  int used = 0;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      if (used < count) message += std::to_string(numbers[used++]);
      ++p;
    } else {
      message += *p;
    }
  }
  if (hooks_.message) hooks_.message(message);
}

// Skips through the next `;`. A `;` (or the end) already in hand is that `;`.
void ProfileCompiler::skip_to_semicolon(int16_t current_kind) {
  if (current_kind == tk_semicolon || current_kind == tk_end) return;
  Token t;
  for (;;) {
    const int16_t k = next_token(t);
    if (k == tk_semicolon || k == tk_end) return;
  }
}

// ---- code area -------------------------------------------------------------

uint16_t ProfileCompiler::reserve(size_t bytes) {
  if (bytes > code_.size() - pos_) {
    error("\nError - code area full, line %d.");
    throw Stop{compile_code_full};
  }
  const size_t at = pos_;
  pos_ += bytes;
  return static_cast<uint16_t>(at);
}

// The node at `node` has 6 bytes reserved; a longer text takes more.
void ProfileCompiler::put_text_node(uint16_t node, const std::string& text) {
  // The node must be the last thing reserved, since the text grows straight on from it at `pos_`.
  // The + 1 is the closing NUL.
  const size_t end = node + pro::ex_text + text.size() + 1;
  if (end > pos_) reserve(end - pos_);
  put(node + pro::ex_kind, pro::expr_text);
  std::memcpy(code_.data() + node + pro::ex_text, text.data(), text.size());
  code_[end - 1] = 0;
}

// ---- definitions -----------------------------------------------------------

int ProfileCompiler::compile_definitions() {
  key_table_.fill(0);
  try {
    Token t;
    for (;;) {
      if (next_token(t) == tk_end) break;
      // Key names arrive as constants, so a plain number works too. The range check guards the
      // index into `key_table_`.
      if (t.kind != tk_constant || t.value < 0 || t.value >= pro::key_count) {
        error("\nError - improper key name, line %d.");
        if (hooks_.pause) hooks_.pause(2000);
        skip_to_semicolon(t.kind);
        continue;
      }
      const int key = t.value;
      if (next_token(t) != tk_colon) {
        error("\nError - expected ':', line %d.");
        skip_to_semicolon(t.kind);
        continue;
      }
      uint16_t start;
      // The key is entered only after its whole list has compiled. A rejected definition leaves an
      // earlier one for the same key in force, and a later good one replaces it.
      if (compile_statement_list(start)) key_table_[key] = start;
    }
  } catch (const Stop& stop) {
    return stop.status;
  }
  return compile_done;
}

pro::CompiledProfile ProfileCompiler::compiled() const {
  pro::CompiledProfile p;
  p.key_table = key_table_;
  // Only the used bytes are copied. Nodes start at offset 1, so no list begins at 0 and a zero in
  // the key table can mean an undefined key.
  p.code.assign(code_.begin(), code_.begin() + static_cast<std::ptrdiff_t>(pos_));
  return p;
}

// ---- statements ------------------------------------------------------------

// Statements up to and including the list's end node. On an error the code
// written for the list is given back.
bool ProfileCompiler::compile_statement_list(uint16_t& start) {
  start = static_cast<uint16_t>(pos_);
  for (;;) {
    switch (compile_statement()) {
      case statement_more:
        continue;
      case statement_end_of_list:
        return true;
      case statement_error:
        // Nested lists lie behind `start` and go with it. User variables first named in the list
        // stay in `symbols_` and keep their ids.
        pos_ = start;
        return false;
    }
  }
}

// The caller hands over the kind of the last token it took, so that a `;` already read is not
// looked for again; `tk_none` means read on.
ProfileCompiler::StatementResult ProfileCompiler::fail_statement(int16_t current_kind) {
  skip_to_semicolon(current_kind);
  return statement_error;
}

ProfileCompiler::StatementResult ProfileCompiler::compile_statement() {
  using namespace pro;
  // Reserved before anything is read, so the node comes first and its texts, expressions and
  // nested lists follow it.
  const uint16_t node = reserve(statement_node_size);
  uint8_t filter = 0;
  Token t;
  // Prefixes add up in `filter`, and the loop leaves the first token after them in `t` for the
  // switch. With several confirm strings the last one's offset stands.
  while (next_token(t) == tk_prefix) {
    filter = static_cast<uint8_t>(filter | t.value);
    if (t.value == filter_confirm) {
      if (next_token(t) != tk_string) {
        error("\nConfirm must be followed by confirm string, line %d");
        return fail_statement(t.kind);
      }
      const uint16_t text = reserve(t.text.size() + 1);
      std::memcpy(code_.data() + text, t.text.data(), t.text.size());
      code_[text + t.text.size()] = 0;
      put(node + st_confirm, text);
    }
  }
  code_[node + st_filter] = filter;
  switch (t.kind) {
    case tk_semicolon:
      // An expression list leaves its `;` pushed back, so `x = 1;` makes an assignment node first
      // and this end node on the next call.
      code_[node + st_kind] = stmt_end;
      return statement_end_of_list;

    case tk_command:
      code_[node + st_kind] = stmt_command;
      put(node + st_number, static_cast<uint16_t>(t.value));
      if (!compile_expression_list(node + st_first)) return fail_statement(tk_none);
      // All parts of this statement lie before `pos_`, and the next call reserves its node exactly
      // here.
      put(node + st_next, static_cast<uint16_t>(pos_));
      return statement_more;

    case tk_setting:
    case tk_identifier: {
      Token sign;
      if (next_token(sign) != tk_assign) {
        error("\nUnrecognized command, line %d");
        return fail_statement(sign.kind);
      }
      code_[node + st_kind] = stmt_assign;
      // The variable is created before the right side is compiled, so in `x = x - 1` the second x
      // is already the variable. Used before any assignment in the profile, the word would stand
      // for the text x.
      put(node + st_number, static_cast<uint16_t>(get_symbol_id(t, true)));
      if (!compile_expression_list(node + st_first)) return fail_statement(tk_none);
      put(node + st_next, static_cast<uint16_t>(pos_));
      return statement_more;
    }

    case tk_if: {
      // The node grows by the ELSE field; confirmation texts already copied
      // behind it move up so that the field does not cover them.
      const size_t texts = node + statement_node_size;
      reserve(if_node_size - statement_node_size);
      if (pos_ - if_node_size + statement_node_size > texts) {
        std::memmove(code_.data() + texts + 2, code_.data() + texts, pos_ - 2 - texts);
        if (filter & filter_confirm) put(node + st_confirm, static_cast<uint16_t>(get(node + st_confirm) + 2));
      }
      code_[node + st_kind] = stmt_if;
      const StatementResult head = compile_block(node, tk_then, "\nBad conditional for IF, line %d", "\nExpected THEN, line %d");
      if (head != statement_more) return head;
      uint16_t list;
      // The THEN list has already taken its own `;`, so ELSE follows that. In `if a then b = 1;
      // else b = 2;;` the last `;` ends the list around the IF.
      if (next_token(t) == tk_else) {
        if (!compile_statement_list(list)) return statement_error;
        put(node + st_else, list);
      } else {
        push_back_token(t);
        // Zero means no ELSE. The token goes back because it starts the next statement.
        put(node + st_else, 0);
      }
      put(node + st_next, static_cast<uint16_t>(pos_));
      return statement_more;
    }

    case tk_while: {
      code_[node + st_kind] = stmt_while;
      const StatementResult head = compile_block(node, tk_do, "\nBad conditional for WHILE, line %d", "\nExpected DO, line %d");
      if (head != statement_more) return head;
      put(node + st_next, static_cast<uint16_t>(pos_));
      return statement_more;
    }

    default:
      error("\nUnrecognized command, line %d");
      return fail_statement(t.kind);
  }
}

// The condition of an IF or WHILE, its keyword and the list after it, whose
// start goes into bytes 8-9.
ProfileCompiler::StatementResult ProfileCompiler::compile_block(uint16_t node, int16_t keyword, const char* bad_condition,
                                                                const char* keyword_missing) {
  if (compile_expression(node + pro::st_first, false) != expression_item) {
    error(bad_condition);
    return fail_statement(tk_none);
  }
  Token t;
  if (next_token(t) != keyword) {
    error(keyword_missing);
    return fail_statement(t.kind);
  }
  uint16_t list;
  if (!compile_statement_list(list)) return statement_error;
  put(node + pro::st_number, list);
  return statement_more;
}

// ---- expressions -----------------------------------------------------------

// Expressions up to a `,` (taken), a `;` (left) or the end; the slot of each
// further item is the next field of the previous item's top node.
bool ProfileCompiler::compile_expression_list(size_t slot) {
  for (;;) {
    switch (compile_expression(slot, false)) {
      case expression_item:
        slot = get(slot) + pro::ex_next;
        continue;
      case expression_end_of_list:
        return true;
      case expression_failed:
        return false;
    }
  }
}

ProfileCompiler::ExpressionResult ProfileCompiler::compile_expression(size_t slot, bool right_operand) {
  using namespace pro;
  // Parentheses give their node back, so only this bounds the recursion.
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(++depth) {}
    ~Depth() { --d; }
  } depth(expression_depth_);
  if (expression_depth_ > max_expression_depth) {
    error("\nExpression nested too deeply, line %d");
    return expression_failed;
  }
  const uint16_t node = reserve(expression_node_size);
  // `slot` is the offset of the two-byte field that is to point to this item: a statement's first
  // field, the previous item's next field or an operator's operand.
  put(slot, node);
  Token t;
  switch (next_token(t)) {
    case tk_constant:
      put(node + ex_kind, expr_constant);
      put(node + ex_value, static_cast<uint16_t>(t.value));
      break;
    case tk_setting:
      put(node + ex_kind, expr_setting);
      put(node + ex_value, static_cast<uint16_t>(t.value));
      break;
    case tk_identifier: {
      // A word that names no user variable stands for its own text.
      const int id = get_symbol_id(t, false);
      if (id >= 0) {
        put(node + ex_kind, expr_user_variable);
        put(node + ex_value, static_cast<uint16_t>(id));
      } else {
        put_text_node(node, t.text);
      }
      break;
    }
    case tk_string:
      put_text_node(node, t.text);
      break;
    case tk_open_paren: {
      // The inner call reserves the same offset again and fills the same `slot`, so parentheses
      // leave no trace in the code but the shape of the tree.
      pos_ = node;
      switch (compile_expression(slot, false)) {
        case expression_item:
          break;
        case expression_end_of_list:
          // Nothing inside: said like a missing `)`, so that the dropped
          // definition is never silent.
          error("\nExpected ')', line %d");
          return expression_failed;
        case expression_failed:
          return expression_failed;
      }
      if (next_token(t) != tk_close_paren) {
        error("\nExpected ')', line %d");
        // The token may be the `;` that recovery looks for, and the callers then skip with
        // `tk_none`.
        push_back_token(t);
        return expression_failed;
      }
      break;
    }
    case tk_close_paren:
      error("\nUnexpected ')', line %d");
      return expression_failed;
    case tk_operator:
      error("\nUnexpected operator %d, line %d", t.value);
      return expression_failed;
    case tk_semicolon:
      // A `;` also ends the statement list, which must still see it; a comma only separates
      // statements and is used up here.
      push_back_token(t);
      [[fallthrough]];
    case tk_comma:
    case tk_end:
      put(node + ex_kind, expr_end);
      return expression_end_of_list;
    default:
      error("\nInvalid parameter, line %d");
      return expression_failed;
  }
  // A right operand takes no operators itself but leaves them to the loop of the call that owns
  // the left side.
  if (right_operand) return expression_item;
  // Operators apply left to right, without precedence.
  while (next_token(t) == tk_operator) {
    // The new node takes the tree so far as its left side and then its place in `slot`. `9 - 4 -
    // 2` first makes 9 - 4, then a second node with that on the left, so it stands for 3, not 7.
    const uint16_t op = reserve(operator_node_size);
    put(op + ex_kind, static_cast<uint16_t>(t.value));
    put(op + ex_left, get(slot));
    put(slot, op);
    if (compile_expression(op + ex_right, true) != expression_item) return expression_failed;
  }
  push_back_token(t);
  return expression_item;
}

// ---- symbols ---------------------------------------------------------------

int ProfileCompiler::get_symbol_id(const Token& t, bool create) {
  if (t.kind == tk_setting) return t.value;
  const auto it = std::find(symbols_.begin(), symbols_.end(), t.text);
  // The id comes from the position, and names are only ever appended, so an id stays valid for the
  // whole compile.
  if (it != symbols_.end()) return user_variable_id(static_cast<int>(it - symbols_.begin()));
  if (!create) return -1;
  if (static_cast<int>(symbols_.size()) >= max_user_variables) {
    error("\nToo many symbols, line %d");
    throw Stop{compile_symbol_overflow};
  }
  symbols_.push_back(t.text);
  return user_variable_id(static_cast<int>(symbols_.size()) - 1);
}

}  // namespace folxpro
