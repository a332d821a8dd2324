/*
 * Feeds token_substitution a table of lines and checks both the edited line and the answer.
 */
#include "filelist/token_substitution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TokenSubstitution, EveryOccurrenceLeftToRight) {
  struct Case {
    std::string line, token, value;
    // 0 when something was replaced, 1 when nothing matched or the token is empty.
    int answer;
    std::string result;
  };
  // In the last row 250 dots and 20 value characters would make 270; the result holds 259, so 9
  // remain.
  const std::vector<Case> cases = {
      {"a %X% b %X%", "%X%", "1", 0, "a 1 b 1"},
      {"no token", "%X%", "1", 1, "no token"},
      {"case %x% matters", "%X%", "1", 1, "case %x% matters"},
      {"aaaa", "aa", "b", 0, "bb"},                // without overlap
      {"%X%", "%X%", "%X%%X%", 0, "%X%%X%"},        // the value is not searched again
      {"%X% end", "%X%", "", 0, " end"},
      {"x", "", "y", 1, "x"},
      {std::string(250, '.') + "%X%", "%X%", std::string(20, 'v'), 0, std::string(250, '.') + std::string(9, 'v')},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(token_substitution(line, c.token, c.value), c.answer) << c.line;
    EXPECT_EQ(line, c.result) << c.line;
  }
}

}  // namespace
