#pragma once
// FOLXPRO's compiler: one pass over the text profile with one token of
// look-ahead, writing statement and expression nodes into a fixed code area.
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compiled_profile.h"
#include "profile_vocabulary.h"

namespace folxpro {

// The text profile, byte by byte.
class ProfileInput {
 public:
  virtual ~ProfileInput() = default;
  virtual int get() = 0;  // the next byte 0..255, or -1 at the end
  // Whether the -1 was a read error rather than the end.
  virtual bool failed() const { return false; }
};

class FileInput : public ProfileInput {
 public:
  explicit FileInput(std::FILE* f) : f_(f) {}
  int get() override;
  bool failed() const override;

 private:
  std::FILE* f_;
};

class TextInput : public ProfileInput {
 public:
  explicit TextInput(std::string_view text) : text_(text) {}
  int get() override;

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

struct CompilerHooks {
  // A compile error, formatted with its line number ("\n..." ).
  std::function<void(const std::string&)> message;
  // The pause after an improper key name.
  std::function<void(int ms)> pause;
};

// What compile_definitions answers; also FOLXPRO's exit status.
enum CompileStatus : int {
  compile_done = 0,             // also when definitions were rejected
  compile_symbol_overflow = 3,  // more than 200 user variables
  compile_code_full = 4,        // the code area cannot hold the profile
  compile_read_failed = -1,     // the text profile could not be read to its end
};

struct Token {
  int16_t kind = tk_end;
  int16_t value = 0;
  std::string text;  // a string literal's or an identifier's text
};

inline constexpr size_t max_line_length = 999;
// Parentheses and right operands nested deeper than this are refused.
inline constexpr int max_expression_depth = 1000;

class ProfileCompiler {
 public:
  ProfileCompiler(ProfileInput& in, CompilerHooks hooks);

  // Compiles every definition of the input.
  int compile_definitions();
  // The key table and the code area as they stand.
  pro::CompiledProfile compiled() const;

  // The tokenizer, open for tests.
  int16_t next_token(Token& t);
  void push_back_token(const Token& t);
  int line_number() const { return line_number_; }

 private:
  enum StatementResult { statement_more, statement_end_of_list, statement_error };
  enum ExpressionResult { expression_item, expression_end_of_list, expression_failed };
  struct Stop {
    int status;
  };

  bool read_line();
  void lower_line();
  uint16_t read_number();
  // A message whose "%d" places take the line number, and a number >= 0
  // before it.
  void error(const char* text, int number = -1);
  void skip_to_semicolon(int16_t current_kind);

  uint16_t reserve(size_t bytes);
  void put(size_t at, uint16_t v) { pro::put_u16(code_.data() + at, v); }
  uint16_t get(size_t at) const { return pro::get_u16(code_.data() + at); }
  void put_text_node(uint16_t node, const std::string& text);

  bool compile_statement_list(uint16_t& start);
  StatementResult compile_statement();
  StatementResult fail_statement(int16_t current_kind);
  StatementResult compile_block(uint16_t node, int16_t keyword, const char* bad_condition, const char* keyword_missing);
  bool compile_expression_list(size_t slot);
  ExpressionResult compile_expression(size_t slot, bool right_operand);
  int get_symbol_id(const Token& t, bool create);

  ProfileInput& in_;
  CompilerHooks hooks_;
  std::array<uint16_t, pro::key_count> key_table_{};
  std::array<uint8_t, pro::code_area_limit> code_{};
  size_t pos_ = 1;
  std::array<unsigned char, max_line_length + 1> line_{};
  size_t line_len_ = 0;
  size_t cursor_ = 0;
  int line_number_ = 0;
  bool at_end_ = false;
  bool pushed_ = false;
  Token pushed_token_;
  std::vector<std::string> symbols_;
  int expression_depth_ = 0;
};

}  // namespace folxpro
