// The tree file's pieces: line compression, the line reader, the header
// and the safe writer.
#include <cstdio>

#include "platform/cp437.h"
#include "tests/tree/tree_fixture.h"
#include "tree/tree_model.h"

namespace {

using namespace tree_test;

std::string compress(const std::string& s) {
  std::string out;
  EXPECT_EQ(VXCompressBuffer(s, out), 0);
  return out;
}

std::string decompress(const std::string& s, int expect_rc) {
  std::string out;
  EXPECT_EQ(VXDecompressBuffer(s, out), expect_rc);
  return out;
}

TEST(TreeCompression, RunsLiteralsAndEscapes) {
  struct Case {
    std::string in, out;
  };
  const std::string p = "\x01\x08";
  const Case cases[] = {
      {std::string(80, 'x'), p + "\x01" + char(79 + 45) + "x" + "x"},  // 79 then one literal
      {"aab", p + "aab"},                                              // a run of 2 stays literal
      {"aaab", p + "\x01" + char(3 + 45) + "ab"},
      {"a\x01" "b", p + "a\x01\x01" "b"},                              // a literal 0x01 is doubled
      {"\x01\x01\x01", p + "\x01" + char(3 + 45) + "\x01"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compress(c.in), c.out) << c.in.size();
    if (!c.in.empty()) {
      EXPECT_EQ(decompress(c.out, 0), c.in);
    }
  }
}

TEST(TreeCompression, RunsAreOfCharactersNotBytes) {
  // Five box characters (three bytes each) make one run; a run of invalid
  // bytes and a lone continuation byte come back unchanged.
  std::string bars = "\u2502\u2502\u2502\u2502\u2502";
  EXPECT_EQ(compress(bars), std::string("\x01\x08\x01") + char(5 + 45) + "\u2502");
  for (std::string s : {bars + "x", std::string("\xff\xff\xff\xff"), std::string("\xe2\xe2\xe2\xe2\x82\xac\x82\x82"),
                        std::string("n\xc3\xa4me   \xe2\x96\xba" "1.0KB  \n")})
    EXPECT_EQ(decompress(compress(s), 0), s);
}

TEST(TreeCompression, UncompressedTextIsCopied) {
  EXPECT_EQ(decompress("plain line", 1), "plain line");
  EXPECT_EQ(decompress("", 1), "");
}

class TreeLineReader : public TreeTest {
 protected:
  // Every line vx_ffgets gives for a file of the given bytes.
  std::vector<std::string> read_all(const std::string& bytes, size_t size) {
    spit(file("t.txt"), bytes);
    std::FILE* f = std::fopen(file("t.txt").c_str(), "rb");
    std::vector<std::string> got;
    std::string line;
    while (f && vx_ffgets(line, size, f)) got.push_back(line);
    if (f) std::fclose(f);
    return got;
  }
};

TEST_F(TreeLineReader, KeepsEveryRealCharacter) {
  EXPECT_EQ(read_all("first\r\nsecond\n" + compress("third   \n") + "last-no-newline", 0),
            (std::vector<std::string>{"first", "second", "third   ", "last-no-newline"}));
  // A line longer than the size comes in pieces, none of it lost.
  EXPECT_EQ(read_all("abcdefgh\nxy\n", 5), (std::vector<std::string>{"abcd", "efgh", "", "xy"}));
}

TEST_F(TreeLineReader, GrepModeReadsLinesAsTheyAre) {
  spit(file("t.txt"), compress("aaaa\n"));
  std::FILE* f = std::fopen(file("t.txt").c_str(), "rb");
  mode_set(mb::grep_mode);
  std::string line;
  ASSERT_TRUE(vx_ffgets(line, 0, f));
  std::fclose(f);
  EXPECT_EQ(line, compress("aaaa\n"));
}

TEST_F(TreeTest, HeaderLineLayout) {
  std::string h;
  VxSetHeaderLine(h, 12, 82);
  EXPECT_EQ(h, "12  82  FOLDRIX  Ver: 1.00   Tree created Wed Jan  1 2025 12:00:00\n\n");
  VxSetHeaderLine(h, 1234, 302);
  EXPECT_EQ(h.substr(0, 17), "1234 302 FOLDRIX ");
}

TEST_F(TreeTest, SafeWriterKeepsTheOldFileOnFailure) {
  spit(file("x.dat"), "old contents\n");
  no_space_after(5);
  {
    TreeFileWriter w;
    ASSERT_TRUE(w.open("T:\\x.dat"));
    EXPECT_TRUE(w.write("new"));
    EXPECT_TRUE(w.write("er contents\n"));
    EXPECT_EQ(w.commit(), 112);
  }
  EXPECT_EQ(slurp(file("x.dat")), "old contents\n");
  platform::set_file_system(nullptr);
  {
    TreeFileWriter w;
    ASSERT_TRUE(w.open("T:\\x.dat"));
    EXPECT_TRUE(w.write("new contents\n"));
    EXPECT_EQ(w.commit(), 0);
  }
  EXPECT_EQ(slurp(file("x.dat")), "new contents\n");
  // No temporary file is left behind either way.
  int files = 0;
  for (auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(TreeTest, SwitchTreesCopiesBothWays) {
  spit(file("FOLDRIX.DAT"), "tree one\n");
  switch_trees();
  EXPECT_EQ(slurp(file("FOLDRIXO.DAT")), "tree one\n");
  spit(file("FOLDRIX.DAT"), "broken");
  EXPECT_EQ(switch_trees_back(), 0);
  EXPECT_EQ(slurp(file("FOLDRIX.DAT")), "tree one\n");
}

// Names that the tree file's layout or the line ends would take apart.
const std::vector<std::string> nasty_names = {
    "a\nb", "\n", "\u25A0", "x\u25A0y", "\u25BA", "\u2514x", "\u251Cy", "x\u2514y", "\u2502", "\u2500\u2500", "\u252C",
    "\u2424", "\u2424\u2060", "\u25CC", "\u034F", "a\u034F", "\u2060b", "a\u2060", "e\u0301", "\u0301x", "\u0301",
    "\u4E2D\u0301", " lead", "trail ", " ", "a  b", "\xff\xfe", "\xe2\x94", "\x01\x08x", "\r", "x\r", "\t",
    "+", "\u29F5", "\u29F5\u034F", "\xCC\x81"};

TEST(TreeCells, EveryNameComesBackFromItsGridCells) {
  for (const std::string& name : nasty_names) {
    std::vector<TreeCell> cells = name_cells(name);
    EXPECT_EQ(name_from_cells(cells.data(), cells.size()), name) << name;
    EXPECT_EQ(static_cast<int>(cells.size()), cell_width(name)) << name;
    // No cell of a name reads as the layout's own.
    for (TreeCell c : cells) {
      EXPECT_NE(c, tree_cell::tee) << name;
      EXPECT_NE(c, tree_cell::last) << name;
      EXPECT_NE(c, tree_cell::size_marker) << name;
      EXPECT_NE(c, tree_cell::blank) << name;
    }
    // Through the text of a line and back.
    std::string line = "\u2514\u2500" + cells_to_text(cells) + "\u25BA0.0B  ";
    EXPECT_EQ(line.find('\n'), std::string::npos) << name;
    TreeLine read = TreeLine::from_text(line);
    std::vector<TreeCell> again = read.cells(2, static_cast<int>(cells.size()));
    EXPECT_EQ(name_from_cells(again.data(), again.size()), name) << name;
    EXPECT_EQ(read.at(2 + static_cast<int>(cells.size())), tree_cell::size_marker) << name;
  }
  // On the screen a name's marks do not show.
  EXPECT_EQ(tree_cell_glyph(name_cells("\u2514")[0]), U'\u2514');
  EXPECT_EQ(tree_cell_glyph(name_cells("\n")[0]), U'\u2424');
}

TEST(TreeCells, TextRoundTripsForAnyBytes) {
  for (std::string s : {std::string("plain"), std::string("n\xc3\xa4me"), std::string("\xe6\x97\xa5\xe6\x9c\xac"),
                        std::string("bad\xff\xfe\x80"), std::string("\xed\xa0\x80"), std::string("\xf0\x9f\x98\x80x")}) {
    std::vector<TreeCell> cells = cells_from_text(s);
    EXPECT_EQ(cells_to_text(cells), s);
  }
  EXPECT_EQ(cell_width("\xe6\x97\xa5\xe6\x9c\xac"), 4);  // two wide characters
  EXPECT_EQ(cell_width("n\xc3\xa4me"), 4);
  EXPECT_EQ(cell_width("bad\xff"), 4);
  // A raw byte shows as its code-page 437 glyph; the tree's box characters
  // are those of code page 437.
  EXPECT_EQ(tree_cell_glyph(cells_from_text("\xb3")[0]), platform::cp437_to_unicode(179));
  const std::pair<TreeCell, int> boxes[] = {{tree_cell::bar, 179},  {tree_cell::tee, 195},        {tree_cell::last, 192},
                                            {tree_cell::dash, 196}, {tree_cell::name_blank, 254}, {tree_cell::size_marker, 16}};
  for (auto [cell, cp] : boxes) EXPECT_EQ(cell, platform::cp437_to_unicode(static_cast<uint8_t>(cp))) << cp;
}

}  // namespace
