// Compile errors: the exact messages with their line numbers, and what
// survives the recovery.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "compile_helpers.h"
#include "key_codes.h"

using namespace test_folxpro;

namespace {

std::set<int> defined_keys(const Compiled& c) {
  std::set<int> keys;
  for (int k = 0; k < pro::key_count; ++k)
    if (c.profile.key_table[k]) keys.insert(k);
  return keys;
}

TEST(CompileErrors, MessagesAndRecovery) {
  struct Case {
    const char* text;
    const char* messages;
    std::set<int> keys;  // the keys bound afterwards
  } cases[] = {
      {"enter : beeep ;\nf1 : beep ;", "\nUnrecognized command, line 1", {key::f1}},
      {"enter : beep ;\nenter : beep 1 ) ;\nf2 : quit ;", "\nUnexpected ')', line 2", {key::enter, key::f2}},
      {"quit : beep ;\nf1 : beep ;", "\nError - improper key name, line 1.", {key::f1}},
      {"512 : beep ;\n-1 : beep ;\n511 : beep ;\n0x7FFF : beep ;",
       "\nError - improper key name, line 1.\nError - improper key name, line 2.\nError - improper key name, line 4.",
       {511}},
      {"enter beep ;\nf1 : beep ;", "\nError - expected ':', line 1.", {key::f1}},
      {"enter ; f1 : beep ;", "\nError - expected ':', line 1.", {key::f1}},
      {"enter : confirm beep ;\nf1 : beep ;", "\nConfirm must be followed by confirm string, line 1", {key::f1}},
      {"enter : confirm ;\nf1 : beep ;", "\nConfirm must be followed by confirm string, line 1", {key::f1}},
      {"enter : if then beep ; ;",
       "\nInvalid parameter, line 1\nBad conditional for IF, line 1\nError - improper key name, line 1.",
       {}},
      {"enter : if rc beep ; ;\nf1 : beep ;", "\nExpected THEN, line 1\nError - improper key name, line 1.", {key::f1}},
      {"enter : if rc ; f1 : beep ;", "\nExpected THEN, line 1", {key::f1}},
      {"enter : while rc == 1 beep ; ;", "\nExpected DO, line 1\nError - improper key name, line 1.", {}},
      {"enter : while ) do beep ; ;",
       "\nUnexpected ')', line 1\nBad conditional for WHILE, line 1\nError - improper key name, line 1.",
       {}},
      {"enter : move_down (1 ;\nf1 : beep ;", "\nExpected ')', line 1", {key::f1}},
      // nothing inside the parentheses is said the same way
      {"enter : x = ( ;\nf1 : beep ;", "\nExpected ')', line 1", {key::f1}},
      {"enter : beep ( ;\nf1 : beep ;", "\nExpected ')', line 1", {key::f1}},
      {"enter : beep ( , 1 ;\nf1 : beep ;", "\nExpected ')', line 1", {key::f1}},
      {"enter : x = 1 + ( ;\nf1 : beep ;", "\nExpected ')', line 1", {key::f1}},
      {"enter : move_down * 2 ;\nf1 : beep ;", "\nUnexpected operator 8, line 1", {key::f1}},
      {"enter : beep : ;\nf1 : beep ;", "\nInvalid parameter, line 1", {key::f1}},
      {"enter : beep if ;\nf1 : beep ;", "\nInvalid parameter, line 1", {key::f1}},
      // a missing right operand fails without a message of its own
      {"enter : move_down 1 - ;\nf1 : beep ;", "", {key::f1}},
      // a comma after an IF block
      {"enter : if rc then beep ; , quit ;\nf1 : beep ;", "\nUnrecognized command, line 1", {key::f1}},
      // a failed statement inside a block: the rest of the definition is read as definitions
      {"enter : if rc then beeep ; else quit ; ;\nf1 : beep ;",
       "\nUnrecognized command, line 1\nError - improper key name, line 1.\nError - improper key name, line 1.",
       {key::f1}},
      // a missing string delimiter is reported and the text still used
      {"enter : say \"abc\n;", "\nMissing string delimiter, line 1", {key::enter}},
      // a definition cut off by the end of the input
      {"f1 : beep ;\nenter : beep", "\nUnrecognized command, line 2", {key::f1}},
      {"\n\n\nenter : rc = 1 +\n\n;", "", {}},
      {"enter : rc 1 ;", "\nUnrecognized command, line 1", {}},
  };
  for (const Case& k : cases) {
    const Compiled c = compile(k.text);
    EXPECT_EQ(c.status, 0) << k.text;
    EXPECT_EQ(c.messages, k.messages) << k.text;
    EXPECT_EQ(defined_keys(c), k.keys) << k.text << c.dump();
    EXPECT_EQ(pro::check_compiled_profile(c.profile), pro::profile_ok) << k.text << c.dump();
  }
}

// A read error part way is a failure of the whole compile, not its end.
TEST(CompileErrors, ReadErrorFailsTheCompile) {
  class FailingInput : public folxpro::ProfileInput {
   public:
    explicit FailingInput(std::string text) : text_(std::move(text)) {}
    int get() override { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_++]) : -1; }
    bool failed() const override { return pos_ >= text_.size(); }

   private:
    std::string text_;
    size_t pos_ = 0;
  } in("enter : beep ;\nf1 : qu");
  auto compiler = std::make_unique<folxpro::ProfileCompiler>(in, folxpro::CompilerHooks{});
  EXPECT_EQ(compiler->compile_definitions(), folxpro::compile_read_failed);
}

TEST(CompileErrors, ImproperKeyNamePauses) {
  const Compiled c = compile("quit : beep ;\n600 : beep ;\nf1 : beep ;");
  EXPECT_EQ(c.pauses, (std::vector<int>{2000, 2000}));
}

TEST(CompileErrors, DroppedDefinitionKeepsTheEarlierBindingAndGivesBackItsCode) {
  const Compiled first = compile("enter : beep ;");
  const Compiled c = compile("enter : beep ;\nenter : say \"x\" , beeep ;\nf1 : quit ;");
  EXPECT_EQ(c.messages, "\nUnrecognized command, line 2");
  EXPECT_EQ(c.profile.key_table[key::enter], 1) << c.dump();
  // The dropped code was given back: f1 starts where the dropped definition did.
  EXPECT_EQ(c.profile.key_table[key::f1], first.profile.code.size()) << c.dump();
}

TEST(CompileErrors, SecondDefinitionWins) {
  const Compiled c = compile("enter : beep ;\nenter : quit ;");
  EXPECT_EQ(c.messages, "");
  pro::StatementNode s;
  ASSERT_TRUE(pro::read_statement(c.profile, c.profile.key_table[key::enter], s)) << c.dump();
  EXPECT_EQ(s.number, 229) << c.dump();
  // The first definition's code stays in the area, unreferenced.
  EXPECT_EQ(c.profile.key_table[key::enter], 27);
  ASSERT_TRUE(pro::read_statement(c.profile, 1, s));
  EXPECT_EQ(s.number, 111);
}

TEST(CompileErrors, TwoHundredSymbolsThenOverflow) {
  std::string text = "startup : ";
  for (int n = 0; n < 200; ++n) text += "v" + std::to_string(n) + " = " + std::to_string(n) + " ,\n";
  const Compiled ok = compile(text + ";");
  ASSERT_EQ(ok.status, folxpro::compile_done);
  EXPECT_EQ(ok.messages, "");
  pro::StatementNode s;
  uint16_t at = ok.profile.key_table[0];
  for (int n = 0; n < 200; ++n) {
    ASSERT_TRUE(pro::read_statement(ok.profile, at, s));
    EXPECT_EQ(s.number, 1024 + n);
    at = s.next;
  }
  // Reading a variable or reassigning one creates nothing.
  EXPECT_EQ(compile(text + "v0 = v199 ;").status, folxpro::compile_done);
  const Compiled over = compile(text + "v200 = 1 ;\nf1 : beep ;");
  EXPECT_EQ(over.status, folxpro::compile_symbol_overflow);
  EXPECT_EQ(over.messages, "\nToo many symbols, line 201");
}

std::string nested(int parens) {
  std::string text = "enter : x =";
  for (int n = 0; n < parens; ++n) text += n % 100 == 0 ? "\n(" : "(";
  text += "1";
  for (int n = 0; n < parens; ++n) text += n % 100 == 0 ? "\n)" : ")";
  return text + " ;\nf1 : beep ;";
}

// Parentheses hold no code, so nesting has a limit of its own.
TEST(CompileErrors, NestingDepth) {
  const Compiled ok = compile(nested(999));
  EXPECT_EQ(ok.messages, "");
  EXPECT_NE(ok.profile.key_table[key::enter], 0);
  const Compiled deep = compile(nested(100000));
  EXPECT_EQ(deep.status, folxpro::compile_done);
  EXPECT_EQ(deep.messages, "\nExpression nested too deeply, line 11");
  EXPECT_EQ(defined_keys(deep), std::set<int>{key::f1});
}

TEST(CompileErrors, CodeAreaFull) {
  // Each line adds a 10-byte statement, a text node of 905 bytes and an end node.
  std::string text = "startup :\n";
  const std::string value(900, 'x');
  for (int n = 0; n < 80; ++n) text += "rs = \"" + value + "\" ,\n";
  const Compiled c = compile(text + ";");
  EXPECT_EQ(c.status, folxpro::compile_code_full);
  const int line = 1 + 64000 / (10 + 905 + 6) + 1;
  EXPECT_EQ(c.messages, "\nError - code area full, line " + std::to_string(line) + ".");
  // Just below the limit all is well.
  std::string fits = "startup :\n";
  for (int n = 0; n < 69; ++n) fits += "rs = \"" + value + "\" ,\n";
  const Compiled f = compile(fits + ";");
  EXPECT_EQ(f.status, folxpro::compile_done);
  EXPECT_EQ(f.profile.code.size(), 1u + 69u * 921u + 10u);
}

}  // namespace
