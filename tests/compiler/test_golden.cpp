// Byte-exact layouts of compiled profiles.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "compile_helpers.h"
#include "key_codes.h"
#include "setting_ids.h"

using namespace test_folxpro;

namespace {

std::vector<uint8_t> code_of(const Compiled& c) { return c.profile.code; }

// With nothing defined, the file is a 2-byte format number (0x027C, 636), 512 two-byte key entries
// that are all 0, a 2-byte code size of 1 and the single code byte 0. That makes 2 + 1024 + 2 + 1
// = 1029 bytes, all numbers low byte first.
TEST(GoldenBytes, EmptyProfileIs1029Bytes) {
  for (const char* text : {"", "\n", "# only a comment\n\n   \t\n"}) {
    const Compiled c = compile(text);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.messages, "");
    std::vector<uint8_t> want = {0x7C, 0x02};
    want.insert(want.end(), 1024, 0);
    want.insert(want.end(), {0x01, 0x00, 0x00});
    EXPECT_EQ(c.bytes(), want) << "for input \"" << text << "\"";
  }
}

// Code starts at offset 1, because a key table entry of 0 means that the key is not bound. The
// ten-byte statement holds its kind, the offsets of its values, confirmation text and next
// statement, and the target number. Both the value list and the statement list close with a node
// of zeros.
TEST(GoldenBytes, StartupAssignment) {
  const Compiled c = compile("startup : rc = 0 ;\n");
  ASSERT_EQ(c.status, 0);
  EXPECT_EQ(c.messages, "");
  EXPECT_EQ(c.profile.key_table[0], 1) << c.dump();
  const std::vector<uint8_t> want = {
      0x00,                                                        // code byte 0
      0x0B, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x17, 0x00, 0x75, 0x00,  // @1 assignment to rc, values @11, next @23
      0x01, 0x00, 0x11, 0x00, 0x00, 0x00,                          // @11 constant 0, next @17
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                          // @17 end of the value list
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // @23 end of the statement list
  };
  EXPECT_EQ(hex(code_of(c)), hex(want)) << c.dump();
  const std::vector<uint8_t> file = c.bytes();
  // The header takes 1028 bytes and the code 1 + 10 + 6 + 6 + 10 = 33, which the size field at
  // 1026 shows as 21 00.
  EXPECT_EQ(file.size(), 1028u + 33u);
  EXPECT_EQ(hex(file, 1026, 1028), "21 00");
}

// Nodes lie in the order in which the text is read, except that an operator follows its left
// operand: rc is at 13, the == node at 19 and the constant 1 at 27. So the condition offset must
// name the operator, not the first node behind the IF. The IF node has two bytes more than a
// command, for the ELSE list.
TEST(GoldenBytes, IfThenBlock) {
  const Compiled c = compile("enter : if rc == 1 then quit ; ;\n");
  ASSERT_EQ(c.status, 0);
  EXPECT_EQ(c.messages, "");
  EXPECT_EQ(c.profile.key_table[key::enter], 1) << c.dump();
  const std::vector<uint8_t> want = {
      0x00,
      // @1 IF: condition @19, next @59, THEN @33, no ELSE
      0x0C, 0x00, 0x13, 0x00, 0x00, 0x00, 0x3B, 0x00, 0x21, 0x00, 0x00, 0x00,
      0x02, 0x00, 0x00, 0x00, 0x75, 0x00,              // @13 setting rc
      0x11, 0x00, 0x00, 0x00, 0x0D, 0x00, 0x1B, 0x00,  // @19 == with left @13, right @27
      0x01, 0x00, 0x00, 0x00, 0x01, 0x00,              // @27 constant 1
      // @33 command quit (229), arguments @43, next @49
      0x0A, 0x00, 0x2B, 0x00, 0x00, 0x00, 0x31, 0x00, 0xE5, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                          // @43 end of the argument list
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // @49 end of the THEN list
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // @59 end of the definition
  };
  EXPECT_EQ(hex(code_of(c)), hex(want)) << c.dump();
}

// A text node is a 2-byte kind, a 2-byte next offset, the characters and a zero: 4 + 2 + 1 = 7
// bytes. Nodes are not padded to even offsets, so the one at 11 is followed directly by the one at
// 18.
TEST(GoldenBytes, TextNodeOfTwoCharactersIsSevenBytes) {
  const Compiled c = compile("startup : x = \"ab\" ;");
  ASSERT_EQ(c.status, 0);
  const std::vector<uint8_t> want = {
      0x00,
      0x0B, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x04,  // @1 assignment to user variable 0 (1024)
      0x0D, 0x00, 0x12, 0x00, 'a', 'b', 0x00,                      // @11 text "ab", next @18
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                          // @18 end of the value list
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // @24 end
  };
  EXPECT_EQ(hex(code_of(c)), hex(want)) << c.dump();
}

// An empty text would need only 4 + 0 + 1 = 5 bytes, yet its node takes 6, as much as a
// one-character text or an end node. The first value lies at 11 to 16 and its end node at 17 to
// 22, which puts the second statement at 23.
TEST(GoldenBytes, ShortTextStillTakesSixBytes) {
  const Compiled c = compile("startup : x = \"a\" , y = \"\" ;");
  ASSERT_EQ(c.status, 0);
  pro::ExpressionNode a, b;
  ASSERT_TRUE(pro::read_expression(c.profile, 11, a)) << c.dump();
  EXPECT_EQ(a.kind, pro::expr_text);
  EXPECT_EQ(a.text, "a");
  EXPECT_EQ(a.next, 17);
  pro::StatementNode second;
  ASSERT_TRUE(pro::read_statement(c.profile, 23, second)) << c.dump();
  ASSERT_TRUE(pro::read_expression(c.profile, second.first, b));
  EXPECT_EQ(b.text, "");
  EXPECT_EQ(b.next, second.first + 6);
}

// A confirmation text sits right behind its node; when the node grows into
// an IF node, the text moves up so the ELSE field leaves it whole.
TEST(GoldenBytes, ConfirmedIfKeepsItsText) {
  const Compiled c = compile("enter : confirm \"Sure\" if rc then beep ; ;");
  ASSERT_EQ(c.status, 0);
  EXPECT_EQ(c.messages, "");
  pro::StatementNode s;
  ASSERT_TRUE(pro::read_statement(c.profile, 1, s)) << c.dump();
  EXPECT_EQ(s.kind, pro::stmt_if);
  EXPECT_EQ(s.filter, 128);
  // The IF node fills 12 bytes from offset 1, so the text starts at 13 and, with its zero, takes 5
  // bytes up to 18.
  EXPECT_EQ(s.confirm, 13) << c.dump();
  EXPECT_EQ(s.else_list, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.profile.code.data() + s.confirm)), "Sure");
  EXPECT_EQ(s.first, 18) << "the condition follows the text";
  EXPECT_EQ(pro::check_compiled_profile(c.profile), pro::profile_ok) << c.dump();
}

// Each confirm text is stored behind the ten-byte node, but the node points to one only. "Delete"
// takes 7 bytes from 11 and "Erase" 6 bytes from 18, so the arguments start at 24. The filter adds
// up its flags: 128 for confirm and 1 for ifpc give 129.
TEST(GoldenBytes, ConfirmedCommandAndSeveralConfirmTexts) {
  const Compiled c = compile("enter : ifpc confirm \"Delete\" confirm \"Erase\" delete ;");
  ASSERT_EQ(c.status, 0);
  pro::StatementNode s;
  ASSERT_TRUE(pro::read_statement(c.profile, 1, s));
  EXPECT_EQ(s.filter, 129);
  EXPECT_EQ(s.confirm, 18) << "the last confirm counts" << c.dump();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.profile.code.data() + 11)), "Delete");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.profile.code.data() + 18)), "Erase");
  EXPECT_EQ(s.first, 24);
  EXPECT_EQ(s.number, 15);
}

// Writes expression nodes as text, so that a test can compare the shape of a whole tree with one
// string. Operators appear in parentheses by their kind number, settings as s and user variables
// as u with their number. A node that cannot be read becomes a question mark.
struct Tree {
  const pro::CompiledProfile& p;
  // The value list of the first statement of the startup program.
  std::string describe(uint16_t at) const {
    pro::ExpressionNode e;
    if (!pro::read_expression(p, at, e)) return "?";
    switch (e.kind) {
      case pro::expr_constant:
        return std::to_string(e.value);
      case pro::expr_setting:
        return "s" + std::to_string(e.value);
      case pro::expr_user_variable:
        return "u" + std::to_string(e.value);
      case pro::expr_text:
        return "\"" + std::string(e.text) + "\"";
      case pro::expr_end:
        return "end";
      default:
        return "(" + describe(e.left) + " op" + std::to_string(e.kind) + " " + describe(e.right) + ")";
    }
  }
  std::string list(uint16_t at) const {
    std::string s;
    // The cap of 20 entries ends the walk even if the next offsets form a loop; a list cut off
    // this way ends in dots.
    for (int n = 0; n < 20; ++n) {
      pro::ExpressionNode e;
      if (!pro::read_expression(p, at, e)) return s + "?";
      if (e.kind == pro::expr_end) return s;
      if (!s.empty()) s += " , ";
      s += describe(at);
      at = e.next;
    }
    return s + "...";
  }
  std::string first_values() const {
    pro::StatementNode s;
    if (!pro::read_statement(p, p.key_table[0], s)) return "?";
    return list(s.first);
  }
};

// No operator binds tighter than another: 2 - 3 * 4 is read as (2 - 3) * 4, and only parentheses
// change that. A minus directly before a digit makes a negative number, so a-1 and 5 -3 are two
// values each, while a - 1 is one subtraction. Values that no operator joins become separate
// entries of the list.
TEST(GoldenBytes, OperatorsApplyLeftToRight) {
  struct Case {
    const char* text;
    const char* values;
  } cases[] = {
      {"startup : x = a-1 ;", "\"a\" , -1"},
      {"startup : x = a - 1 ;", "(\"a\" op5 1)"},
      {"startup : x = 2 - 3 * 4 ;", "((2 op5 3) op8 4)"},
      {"startup : x = 2 - (3 * 4) ;", "(2 op5 (3 op8 4))"},
      {"startup : x = (1 + 2) / rc | \"t\" ;", "(((1 op7 2) op9 s117) op10 \"t\")"},
      {"startup : x = 5 -3 ;", "5 , -3"},
      {"startup : x = rc == 1 2 != 3 ;", "(s117 op17 1) , (2 op14 3)"},
      {"startup : y = 1 , x = y + mode ;", "1"},
  };
  for (const Case& k : cases) {
    const Compiled c = compile(k.text);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.messages, "") << k.text;
    EXPECT_EQ(Tree{c.profile}.first_values(), k.values) << k.text << c.dump();
  }
  // A word that names an assigned user variable reads the variable.
  const Compiled c = compile("startup : y = 1 , x = y + mode ;");
  // Variables are numbered from 1024 in the order of their first assignment, so y is 1024 and x is
  // 1025. The word mode is a setting and keeps its own number, 84.
  pro::StatementNode first, second;
  ASSERT_TRUE(pro::read_statement(c.profile, 1, first));
  ASSERT_TRUE(pro::read_statement(c.profile, first.next, second));
  EXPECT_EQ(Tree{c.profile}.list(second.first), "(u1024 op7 s84)") << c.dump();
  EXPECT_EQ(second.number, 1025);
}

// The number field depends on the kind of statement: a command or target number in simple
// statements, but the offset of the body in a WHILE and of the THEN list in an IF. The body is
// therefore reached through w.number and the statement behind the loop through w.next. An ELSE IF
// is an ordinary IF node in the ELSE list of the first.
TEST(GoldenBytes, WhileElseAndNestedBlocks) {
  const Compiled c = compile(
      "enter : while rc < 3 do rc = rc + 1 , beep ; "
      "if rc then ifpc quit ; else if mode == tree_mode then redraw ; ; ;");
  ASSERT_EQ(c.status, 0);
  EXPECT_EQ(c.messages, "");
  pro::StatementNode w, body, body2, i, e;
  ASSERT_TRUE(pro::read_statement(c.profile, c.profile.key_table[key::enter], w)) << c.dump();
  EXPECT_EQ(w.kind, pro::stmt_while);
  ASSERT_TRUE(pro::read_statement(c.profile, w.number, body));
  EXPECT_EQ(body.kind, pro::stmt_assign);
  ASSERT_TRUE(pro::read_statement(c.profile, body.next, body2));
  EXPECT_EQ(body2.number, 111);
  ASSERT_TRUE(pro::read_statement(c.profile, w.next, i));
  EXPECT_EQ(i.kind, pro::stmt_if);
  ASSERT_NE(i.else_list, 0);
  ASSERT_TRUE(pro::read_statement(c.profile, i.else_list, e));
  EXPECT_EQ(e.kind, pro::stmt_if);
  EXPECT_EQ(e.else_list, 0);
  EXPECT_EQ(pro::check_compiled_profile(c.profile), pro::profile_ok) << c.dump();
}

// A number, a quoted character and a key constant all index the same table: 65 is 'A', 'a' is 97
// and c_a is 1. Case matters in quotes, so 'a' leaves the entry of 65 alone.
TEST(GoldenBytes, KeysNamedByNumberCharacterAndConstant) {
  const Compiled c = compile("65 : beep ;\n'a' : quit ;\nc_a : redraw ;\nblue : help ;");
  ASSERT_EQ(c.status, 0);
  EXPECT_EQ(c.messages, "");
  EXPECT_NE(c.profile.key_table['A'], 0);
  EXPECT_NE(c.profile.key_table['a'], 0);
  EXPECT_NE(c.profile.key_table[1], 0);
  EXPECT_NE(c.profile.key_table[1], c.profile.key_table['a']);
  EXPECT_EQ(c.profile.key_table[65], 1);
}

// The profile FOLDRIX writes at installation compiles without one message.
TEST(GoldenBytes, WrittenProfileCompilesCleanly) {
  std::ifstream in(source_file("tests/compiler/data/foldrix_written.def"), std::ios::binary);
  ASSERT_TRUE(in) << "test data missing";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Compiled c = compile(text);
  ASSERT_EQ(c.status, 0);
  EXPECT_EQ(c.messages, "");
  EXPECT_EQ(pro::check_compiled_profile(c.profile), pro::profile_ok);
  // Offset 1 is where the first definition of a text starts, so startup comes first in this
  // profile.
  EXPECT_EQ(c.profile.key_table[0], 1);
  int defined = 0;
  // An entry of 0 is an unbound key, so this counts the bound ones, entry 0 for startup among
  // them.
  for (uint16_t off : c.profile.key_table) defined += off != 0;
  EXPECT_EQ(defined, 123) << "122 keys (tab and c_i are one key) and startup";
  const std::string dump = c.dump();
  // Option lines that name the printer codes and the poll interval reach their settings.
  EXPECT_NE(dump.find("assign 546 (printer_port1)"), std::string::npos);
  EXPECT_NE(dump.find("assign 86 (thread_sleep)"), std::string::npos);
  EXPECT_NE(dump.find("assign 220 (mouse_list_buttond1)"), std::string::npos);
}

}  // namespace
