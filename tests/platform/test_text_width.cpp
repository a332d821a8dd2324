/*
 * Checks the column arithmetic for UTF-8 text that may contain stray code page 437 bytes. The
 * width, cut, fit and cursor functions have to agree on what one character is: a valid sequence
 * with its combining marks, or a single invalid byte shown as its code page glyph. The last test
 * checks that the glyph table can be read in both directions.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp437.h"
#include "platform/text_width.h"

namespace {

using namespace platform;

struct WidthCase {
  const char* name;
  std::string text;
  int width;
};

TEST(DisplayWidth, CountsColumnsNotBytes) {
  // The byte pairs C2 85 and C0 AF count as 2 because neither is taken as one character: each byte
  // is shown by itself. A lone lead byte at the end also takes one column.
  const WidthCase cases[] = {
      {"ascii", "abc", 3},
      {"empty", "", 0},
      {"latin1 two-byte", "\xC3\xA9t\xC3\xA9", 3},          // été
      {"wide CJK", "\xE4\xB8\xAD\xE6\x96\x87", 4},          // 中文
      {"combining mark", "e\xCC\x81", 1},                   // e + acute
      {"invalid lone byte", "A\xB3" "B", 3},                 // cp437 │ between
      {"truncated sequence", "a\xC3", 2},
      {"control byte", "\x10", 1},                          // cp437 ►
      {"C1 control as two bytes", "\xC2\x85", 2},
      {"overlong encoding", "\xC0\xAF", 2},
      {"emoji", "\xF0\x9F\x98\x80", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(display_width(c.text), c.width) << c.name;
}

TEST(DisplayWidth, InvalidBytesShowAsCodePage437) {
  const std::string text = "A\xB3\xC4\xDA";
  std::u32string shown;
  // The loop advances by the bytes each character used, so the step has to be at least one even
  // for an invalid byte.
  for (size_t i = 0; i < text.size();) {
    DisplayChar d = next_display_char(text, i);
    shown += d.code;
    i += d.bytes;
  }
  EXPECT_EQ(shown, U"A\u2502\u2500\u250C");
  // A control byte is its picture, never the control itself.
  EXPECT_EQ(next_display_char("\x1B", 0).code, U'\u2190');
}

TEST(DisplayWidth, CutAndFitNeverSplitACharacter) {
  // The literal is split because a hex escape swallows following hex digits, and b is one.
  const std::string wide = "a\xE4\xB8\xAD" "b";  // a中b
  EXPECT_EQ(cut_to_width(wide, 1), "a");
  // The wide character would end at column 3, so it is dropped whole; fit_to_width below fills the
  // gap with a space.
  EXPECT_EQ(cut_to_width(wide, 2), "a");
  EXPECT_EQ(cut_to_width(wide, 3), "a\xE4\xB8\xAD");
  EXPECT_EQ(fit_to_width(wide, 2), "a ");
  EXPECT_EQ(display_width(fit_to_width(wide, 2)), 2);
  EXPECT_EQ(fit_to_width("ab", 5), "ab   ");
  EXPECT_EQ(fit_to_width("abcdef", 3), "abc");
  EXPECT_EQ(fit_to_width("ab", 4, "\xE2\x94\x80"), "ab\xE2\x94\x80\xE2\x94\x80");
  // A combining mark stays with its letter.
  EXPECT_EQ(cut_to_width("e\xCC\x81x", 1), "e\xCC\x81");
  EXPECT_EQ(cut_to_width("abc", 0), "");
}

TEST(DisplayWidth, EditingMovesByWholeCharacters) {
  const std::string t = "a\xE4\xB8\xAD" "e\xCC\x81\xFF";  // a 中 é(decomposed) invalid
  std::vector<size_t> stops;
  for (size_t p = 0; p < t.size(); p = next_char_offset(t, p)) stops.push_back(p);
  // The letter a starts at 0, the three-byte character at 1, e with its two-byte accent at 4, and
  // the invalid byte at 7.
  EXPECT_EQ(stops, (std::vector<size_t>{0, 1, 4, 7}));
  EXPECT_EQ(next_char_offset(t, 7), t.size());
  EXPECT_EQ(prev_char_offset(t, t.size()), 7u);
  EXPECT_EQ(prev_char_offset(t, 7), 4u);
  EXPECT_EQ(prev_char_offset(t, 1), 0u);
}

TEST(CodePage437, BoxCharactersAndEveryGlyphOneColumn) {
  EXPECT_EQ(cp437_to_unicode(179), U'\u2502');
  EXPECT_EQ(cp437_to_unicode(196), U'\u2500');
  EXPECT_EQ(cp437_to_unicode(218), U'\u250C');
  EXPECT_EQ(cp437_to_unicode(191), U'\u2510');
  EXPECT_EQ(cp437_to_unicode(192), U'\u2514');
  EXPECT_EQ(cp437_to_unicode(217), U'\u2518');
  EXPECT_EQ(cp437_to_unicode(219), U'\u2588');
  EXPECT_EQ(cp437_to_unicode(220), U'\u2584');
  EXPECT_EQ(cp437_to_unicode(16), U'\u25BA');
  std::set<char32_t> seen;
  // Byte 0 is left out; the other 255 need distinct glyphs, or the way back to the byte would be
  // ambiguous.
  for (int n = 1; n < 256; ++n) {
    char32_t c = cp437_to_unicode(static_cast<uint8_t>(n));
    EXPECT_EQ(char_display_width(c), 1) << n;
    EXPECT_TRUE(seen.insert(c).second) << "glyph twice: " << n;
    EXPECT_EQ(unicode_to_cp437(c), n) << n;
    EXPECT_EQ(display_width(cp437_char_text(n)), 1) << n;
  }
  EXPECT_EQ(cp437_char_text('A'), "A");
  EXPECT_EQ(cp437_char_text(196), "\xE2\x94\x80");
  EXPECT_EQ(cp437_char_text(256), "");
  EXPECT_EQ(unicode_to_cp437(U'\u4E2D'), -1);
}

}  // namespace
