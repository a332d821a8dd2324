// The compiled-profile reader: every offset is checked before it is followed.
#include <gtest/gtest.h>

#include "compile_helpers.h"

using namespace test_folxpro;

namespace {

// One valid profile that holds an assignment list, a text, operators, a confirmation, an IF with
// ELSE and a WHILE. The tests damage copies of it. Startup is defined first, so its statement is
// at code offset 1.
std::vector<uint8_t> sample() {
  return compile(
             "startup : rc = 0 , x = \"t\" | rc ;\n"
             "enter : confirm \"Go\" if rc == 1 then quit ; else while rc < 2 do rc = rc + 1 ; ; ;\n")
      .bytes();
}

// Returns only the status; the decoded profile is thrown away.
int decode(const std::vector<uint8_t>& b, std::string* why = nullptr) {
  pro::CompiledProfile p;
  return pro::decode_compiled_profile(b, p, why);
}

TEST(CompiledProfileReader, RoundTrip) {
  const std::vector<uint8_t> b = sample();
  pro::CompiledProfile p;
  std::string why;
  ASSERT_EQ(pro::decode_compiled_profile(b, p, &why), pro::profile_ok) << why;
  EXPECT_EQ(pro::encode_compiled_profile(p), b);
}

TEST(CompiledProfileReader, RefusesShortAndBackLevelFiles) {
  const std::vector<uint8_t> b = sample();
  EXPECT_EQ(decode({}), pro::profile_short);
  EXPECT_EQ(decode({0x7C}), pro::profile_short);
  // Two bytes are enough to tell an older format: 0x027B is 635, one below the current 636, and
  // this is reported before the missing rest.
  EXPECT_EQ(decode({0x7B, 0x02}), pro::profile_back_level);
  // The code size field lies at 1026 and 1027, so a cut after 1027 bytes leaves half of it.
  EXPECT_EQ(decode(std::vector<uint8_t>(b.begin(), b.begin() + 1027)), pro::profile_short);
  EXPECT_EQ(decode(std::vector<uint8_t>(b.begin(), b.end() - 1)), pro::profile_short);
  std::vector<uint8_t> longer = b;
  longer.push_back(0);
  // Too few bytes and too many have different results: one byte less than the code size promises
  // is short, one byte more is inconsistent.
  EXPECT_EQ(decode(longer), pro::profile_inconsistent);
}

// Each change makes the file inconsistent.
TEST(CompiledProfileReader, RefusesBadOffsetsAndNodes) {
  const std::vector<uint8_t> good = sample();
  pro::CompiledProfile p;
  ASSERT_EQ(pro::decode_compiled_profile(good, p), pro::profile_ok);
  const size_t code = pro::code_offset;
  // Offsets run from 0 to n - 1, so n itself is the smallest value that points outside the code.
  const size_t n = p.code.size();
  const uint16_t enter = p.key_table[13];
  pro::StatementNode s;
  ASSERT_TRUE(pro::read_statement(p, enter, s));
  // The changes below rely on this being an IF, whose number field is the offset of the THEN list
  // and whose first field leads to the == node.
  ASSERT_EQ(s.kind, pro::stmt_if);
  struct Change {
    const char* what;
    size_t at;  // file offset
    uint16_t value;
    bool byte;
  } changes[] = {
      {"key beyond the code", pro::key_table_offset + 2 * 13, static_cast<uint16_t>(n), false},
      {"code byte 0", code, 1, true},
      {"statement kind", code + enter, 99, true},
      {"next beyond the code", code + enter + pro::st_next, static_cast<uint16_t>(n + 5), false},
      {"next into itself", code + enter + pro::st_next, enter, false},
      {"confirmation beyond the code", code + enter + pro::st_confirm, static_cast<uint16_t>(n), false},
      {"THEN list into itself", code + enter + pro::st_number, enter, false},
      {"condition beyond", code + enter + pro::st_first, static_cast<uint16_t>(n + 1), false},
      {"condition into itself", code + s.first + pro::ex_left, s.first, false},
      {"expression kind", code + s.first, 4, false},
  };
  for (const Change& c : changes) {
    // Every change starts from the good bytes again, so a refusal can only come from that one
    // change.
    std::vector<uint8_t> b = good;
    if (c.byte)
      b[c.at] = static_cast<uint8_t>(c.value);
    else
      pro::put_u16(b.data() + c.at, c.value);
    std::string why;
    EXPECT_EQ(decode(b, &why), pro::profile_inconsistent) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  // The startup statement as a command: its number is the target id 117,
  // a known command; as number 300 it is refused.
  std::vector<uint8_t> b = good;
  // Assignments and commands share the same ten-byte layout, so changing the kind byte alone
  // leaves every offset valid.
  b[code + 1] = pro::stmt_command;
  EXPECT_EQ(decode(b), pro::profile_ok);
  pro::put_u16(b.data() + code + 1 + pro::st_number, 300);
  EXPECT_EQ(decode(b), pro::profile_inconsistent);
}

TEST(CompiledProfileReader, NodeReadersStayInside) {
  pro::CompiledProfile p;
  p.code = {0, 13, 0};  // a text node kind with no room
  pro::ExpressionNode e;
  pro::StatementNode s;
  EXPECT_FALSE(pro::read_expression(p, 1, e));
  EXPECT_FALSE(pro::read_expression(p, 2, e));
  EXPECT_FALSE(pro::read_expression(p, 3, e));
  // Code byte 0 is zero and reads as the end of a list, even though the code has no room for a
  // full ten-byte node.
  EXPECT_TRUE(pro::read_statement(p, 0, s));
  EXPECT_EQ(s.kind, pro::stmt_end);
  EXPECT_FALSE(pro::read_statement(p, 1, s));
  // Kind and next offset fill 1 to 4 and the text starts at 5; without a zero before the end of
  // the code the node is refused.
  p.code = {0, 13, 0, 0, 0, 'a', 'b'};  // text that never ends
  EXPECT_FALSE(pro::read_expression(p, 1, e));
  p.code.push_back(0);
  ASSERT_TRUE(pro::read_expression(p, 1, e));
  EXPECT_EQ(e.text, "ab");
}

TEST(CompiledProfileReader, DumpNamesTheNodes) {
  const Compiled c = compile("enter : confirm \"Go\" ifpc move_down -1 (page_size / 2) \"t\" ;");
  const std::string d = pro::dump_compiled_profile(c.profile);
  // The filter is printed in hexadecimal: 81 is 128 for confirm plus 1 for ifpc. The operands of
  // an operator are indented below it and show no next offset, since they are reached from the
  // operator and not through the list. The left operand at 20 lies before its operator at 26, so
  // offsets do not rise from line to line.
  EXPECT_EQ(d,
            "format 636, code size 62\n"
            "key 13 (enter): @1\n"
            "  @1 [filter 81] confirm \"Go\" command 108 (move_down)\n"
            "    @14 constant -1 -> @26\n"
            "    @26 operator 9 (/) -> @40\n"
            "      @20 setting 70 (page_size)\n"
            "      @34 constant 2\n"
            "    @40 text \"t\" -> @46\n"
            "    @46 end of list\n"
            "    next @52\n"
            "  @52 end\n");
}

}  // namespace
