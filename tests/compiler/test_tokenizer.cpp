// The tokenizer: numbers, characters, strings, comments, lines and words.
#include <gtest/gtest.h>

#include "compile_helpers.h"

using namespace test_folxpro;

namespace {

struct Tokens {
  std::string shown;  // "kind:value" or "kind:'text'" per token, blank-separated
  std::string messages;
  int lines = 0;
};

Tokens tokenize(const std::string& text) {
  Tokens r;
  folxpro::TextInput in(text);
  folxpro::CompilerHooks hooks;
  hooks.message = [&r](const std::string& m) { r.messages += m; };
  auto c = std::make_unique<folxpro::ProfileCompiler>(in, std::move(hooks));
  folxpro::Token t;
  for (int n = 0; n < 100 && c->next_token(t) != tk_end; ++n) {
    if (!r.shown.empty()) r.shown += ' ';
    r.shown += std::to_string(t.kind) + ":";
    if (t.kind == tk_string || t.kind == tk_identifier)
      r.shown += "'" + t.text + "'";
    else
      r.shown += std::to_string(t.value);
  }
  r.lines = c->line_number();
  return r;
}

TEST(Tokenizer, Table) {
  struct Case {
    const char* input;
    const char* tokens;
    const char* messages;
  } cases[] = {
      // numbers
      {"0x1F", "1:31", ""},
      {"0X1f 0x1G 7", "1:31 1:1 1:7", ""},
      {"0x", "1:0", ""},
      {"012 08 0 0777abc x", "1:10 1:0 1:0 1:511 8:'x'", ""},
      {"65535 65536 70000 32768", "1:-1 1:0 1:4464 1:-32768", ""},
      {"12abc", "1:12 8:'abc'", ""},
      {"-5 - 5 -0x10 -012", "1:-5 4:5 1:5 1:-16 1:-10", ""},
      {"a-1 a - 1", "8:'a' 1:-1 8:'a' 4:5 1:1", ""},
      // characters keep their case; bytes are unsigned
      {"'A' 'a' 'AB", "1:65 1:97 1:65", ""},
      {"'\xC4'", "1:196", ""},
      {"'", "1:0", ""},
      // strings: backslash escapes, case kept, missing delimiter
      {"\"Ab \\\"q\\\" \\\\ \\n\"", "7:'Ab \"q\" \\ n'", ""},
      {"say \"abc\nbeep", "6:157 7:'abc' 6:111", "\nMissing string delimiter, line 1"},
      {"\"ab\r\n;", "7:'ab' 12:59", "\nMissing string delimiter, line 1"},
      {"\"ab\\", "7:'ab'", "\nMissing string delimiter, line 1"},
      // comments and blank lines; the last line needs no line feed
      {"# all comment\n\n  beep # trailing ; words\n\tquit", "6:111 6:229", ""},
      {"beep#x", "6:111", ""},
      // operators and the assignment sign
      {"<= < = == = != ! | >= >", "4:15 4:16 2:61 4:17 2:61 4:14 8:'!' 4:10 4:18 4:19", ""},
      {"( ) , ; :", "9:40 10:41 11:44 12:59 13:58", ""},
      // whole words only
      {"if iffy if_x then else while do", "16:16 8:'iffy' 8:'if_x' 17:17 18:18 20:20 21:21", ""},
      {"mode_25 mode_ mode mode_2", "6:78 6:76 3:84 8:'mode_2'", ""},
      {"@commun_cmd_prog @\"dos\"", "6:99 3:298 6:99 7:'dos'", ""},
      // letters are lowered outside quotes
      {"BEEP Mouse_List_ButtonD1 Startup", "6:111 3:220 1:0", ""},
      {"say \"don't\" BEEP", "6:157 7:'don't' 8:'BEEP'", ""},
      {"say \"a\\\"B\" C", "6:157 7:'a\"B' 8:'c'", ""},
      // aliases and the added words
      {"printer_code3 printer_port3 thread_sleep spcopy_size_enabled refresh_screen",
       "3:550 3:550 3:86 3:65 6:138", ""},
      // bytes that are no word
      {"\xFF \xE9t \x01", "8:'\xFF' 8:'\xE9' 8:'t' 8:'\x01'", ""},
  };
  for (const Case& k : cases) {
    const Tokens r = tokenize(k.input);
    EXPECT_EQ(r.shown, k.tokens) << "input: " << k.input;
    EXPECT_EQ(r.messages, k.messages) << "input: " << k.input;
  }
  // A NUL ends the line's text (built by hand: a literal would stop at it).
  const Tokens r = tokenize(std::string("ab\0cd\nquit", 10));
  EXPECT_EQ(r.shown, "8:'ab' 6:229");
}

TEST(Tokenizer, LinesAreCountedAndCut) {
  EXPECT_EQ(tokenize("beep\nbeep\r\nbeep").lines, 3);
  EXPECT_EQ(tokenize("").lines, 0);
  // 999 characters make a line; the rest is the next one.
  const std::string long_line = std::string(998, ' ') + "beep" + "\n";
  const Tokens r = tokenize(long_line);
  EXPECT_EQ(r.lines, 2);
  EXPECT_EQ(r.shown, "8:'b' 8:'eep'") << "the word is cut at the line break";
  // A string cut there runs to the end of the first piece.
  const Tokens s = tokenize(std::string(990, ' ') + "\"abcdefghijk\"\n");
  EXPECT_EQ(s.messages, "\nMissing string delimiter, line 1\nMissing string delimiter, line 2");
}

TEST(Tokenizer, PushBackKeepsOneToken) {
  folxpro::TextInput in("beep quit");
  folxpro::ProfileCompiler c(in, {});
  folxpro::Token t, u;
  ASSERT_EQ(c.next_token(t), tk_command);
  c.push_back_token(t);
  u.kind = tk_semicolon;
  c.push_back_token(u);  // replaces the first
  ASSERT_EQ(c.next_token(t), tk_semicolon);
  ASSERT_EQ(c.next_token(t), tk_command);
  EXPECT_EQ(t.value, 229);
  EXPECT_EQ(c.next_token(t), tk_end);
  EXPECT_EQ(c.next_token(t), tk_end);
}

}  // namespace
