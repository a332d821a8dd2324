// Grep and replace: the matcher, the output file, the replace through a work
// file beside the original, and the stops.
#include "filelist/grep.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/interpreter.h"
#include "core/mode_bits.h"
#include "filelist/file_list.h"
#include "tests/filelist/list_fixture.h"
#include "include/window_types.h"
#include "platform/clock.h"
#include "platform/faulty_file_system.h"
#include "platform/name_case.h"
#include "state/program_state.h"
#include "state/settings.h"

namespace {

namespace fs = std::filesystem;
using test_files::slurp;
using test_files::spit;

// Calls that reached the editor hook, each as "program file" in call order. SetUp empties it, so a
// test counts its own openings and none left by an earlier test.
std::vector<std::string> edited;
// Takes the place of edit_hook, so that showing the output is recorded and no editor starts. The 0
// it returns reports success to the caller.
int record_edit(const std::string& file, const std::string& program) {
  edited.push_back(program + " " + file);
  return 0;
}

// Compares whole texts, the leading kind such as "timed: " or "ask: " included, so a change of
// wording or of the kind of box makes the test fail.
bool shown(const std::string& text) {
  const auto m = shown_messages();
  return std::find(m.begin(), m.end(), text) != m.end();
}

// The names in a directory, sorted.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(dir)) v.push_back(e.path().filename().string());
  // A directory_iterator gives its entries in no fixed order. Sorting makes the result comparable
  // with a literal list, which is how the replace tests notice a work file left behind.
  std::sort(v.begin(), v.end());
  return v;
}

// Gives each test a fixed time, an output directory, a recording editor and cleared replace
// settings. The state lies in globals, so SetUp assigns what a test depends on and TearDown closes
// the output and gives the hook back.
class GrepTest : public list_test::ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // With the zone set to UTC and the clock held still, the date in the output heading is a
    // constant that a test can compare as text.
    platform::set_clock(&clock_);
    fs::create_directories(c_ / "OUT");
    grep_file_directory.set("C:\\OUT");
    grep_editor_file_name.set("MYEDIT");
    // Files with these extensions are left out of a search. The output test relies on it with its
    // prog.exe, which does hold the search string.
    grep_exclusion_list.set("[EXE],[COM]");
    override_readonly_ask_flag = 0;
    edited.clear();
    saved_edit_ = edit_hook;
    edit_hook = record_edit;
    // -1 means that no key waits. Any other value left here would stop the next search at once, as
    // the Escape test shows.
    key_slot = -1;
    grep_replace_flag = 0;
    grep_replacement.clear();
    display_mode = display_pc_list;
  }
  void TearDown() override {
    // The output has to be closed and the box taken down while the file system and clock of the
    // test are still in place, hence before the lines below.
    grep_close_output();
    general_box_restore(1);
    edit_hook = saved_edit_;
    platform::set_file_system(nullptr);
    // clock_ is a member of this fixture, so the platform must let go of its address before the
    // object is destroyed.
    platform::set_clock(nullptr);
    key_slot = -1;
    ListTest::TearDown();
  }

  // Sets the run's string as the request leaves it.
  static void use_string(const std::string& s, int case_flag, int replace = 0, const std::string& with = "") {
    grep_string = s;
    grep_case_flag = static_cast<int16_t>(case_flag);
    grep_replace_flag = static_cast<int16_t>(replace);
    grep_replacement = with;
    // The pattern has to be compiled with the same case flag that the search uses later. A failed
    // ASSERT leaves just this helper, not the calling test.
    ASSERT_EQ(VXGrepGetPattern(grep_string, grep_pattern, grep_case_flag), 1);
  }
  // GREP over every file of C:\WORK as the engine runs it.
  static int grep_list() {
    // The list is built anew on each call, so files that a test wrote after an earlier run are
    // found too.
    EXPECT_EQ(get_files_list(0, 0, 1, 1, pc_mode, 0), 0);
    if (grep_init_proc() != 0) return 27;
    int r = 0;
    for (int i = 0; i < static_cast<int>(file_list.size()) && r == 0; ++i) {
      if (file_list[static_cast<size_t>(i)].attrib & platform::ATTR_DIRECTORY) continue;
      // The fifth argument is 1 for entry 0, 0 for the later entries and 2 for the closing call
      // below. A result other than 0 ends the loop, be it Escape or another key.
      r = tdo_grep(i, nullptr, 0, 0, i == 0 ? 1 : 0, 43, pc_mode);
    }
    // The closing call finishes the output and shows it. It is left out after Escape (27), while a
    // stop by another key (244) still gets it.
    if (r != 27) tdo_grep(0, nullptr, 0, 0, 2, 43, pc_mode);
    return r;
  }
  std::string output() const { return slurp(c_ / "OUT" / "FOLDRIX.GRP"); }

  platform::VirtualClock clock_{1735732800};  // Wed Jan  1 12:00:00 2025 UTC
  int (*saved_edit_)(const std::string&, const std::string&) = nullptr;
};

// ---------------------------------------------------------------- matcher

TEST_F(GrepTest, MatcherTable) {
  struct Case {
    const char* pattern;
    int case_flag;
    const char* line;
    bool match;
  };
  // The less obvious rows: ^ and $ are plain characters away from their ends of the pattern, a
  // backslash at the very end stands for itself, a minus that opens a class is literal, and \]
  // puts a bracket into a class. The row "a[^a-c]" on "a" fails because a negated class still
  // needs a character to match.
  const Case cases[] = {
      {"abc", 0, "xABCx", true},       {"abc", 1, "xABCx", false},   {"abc", 1, "xabcx", true},
      {"^ab*c$", 1, "ac", true},       {"^ab*c$", 1, "abbbc", true}, {"^ab*c$", 1, "xac", false},
      {"^ab*c$", 1, "abbbcx", false},  {"[a-c]x", 1, "bx", true},    {"[a-c]x", 1, "dx", false},
      {"[^a-c]x", 1, "dx", true},      {"[^a-c]x", 1, "ax", false},  {"a[^a-c]", 1, "a", false},
      {"a\\.b", 1, "a.b", true},       {"a\\.b", 1, "axb", false},   {"a\\", 1, "xa\\y", true},
      {"a\\", 1, "xay", false},        {"a.c", 1, "abc", true},      {"a.c", 1, "ac", false},
      {"x$", 1, "abx", true},          {"x$", 1, "xab", false},      {"a^b", 1, "a^b", true},
      {"a$b", 1, "a$b", true},         {"[-a]z", 1, "-z", true},     {"[a\\]]z", 1, "]z", true},
      {"[a-c]*d", 1, "xxabcabd", true}, {"a.*b", 1, "a  b", true},   {"a.*b", 1, "a  c", false},
      {"[a-z]x", 0, "QX", true},       {"ab*", 1, "a", true},        {"^$", 1, "", true},
  };
  for (const Case& c : cases) {
    grep_string = c.pattern;
    ASSERT_EQ(VXGrepGetPattern(grep_string, grep_pattern, c.case_flag), 1) << c.pattern;
    // VXGrep answers with a pointer, null when nothing matches, so the comparison with nullptr
    // turns it into the bool of the table.
    EXPECT_EQ(VXGrep(grep_pattern, c.line, c.case_flag) != nullptr, c.match) << c.pattern << " on " << c.line;
  }
}

TEST_F(GrepTest, MalformedPatternsAreRefusedWithTheirTexts) {
  struct Case {
    const char* pattern;
    const char* text;
  };
  // A closure is refused when it has nothing to repeat: at the start, after another closure, or
  // after the ^ anchor. A class is refused when it is not closed, when its range runs backwards,
  // or when the pattern ends inside a range or an escape.
  const Case cases[] = {
      {"*a", "timed: Improperly formed pattern: closure."},
      {"a**", "timed: Improperly formed pattern: closure."},
      {"^*", "timed: Improperly formed pattern: closure."},
      {"[ab", "timed: Improperly formed pattern: character class."},
      {"[b-a]", "timed: Improperly formed pattern: character class."},
      {"[a-", "timed: Improperly formed pattern: character class."},
      {"[a\\", "timed: Improperly formed pattern: character class."},
  };
  for (const Case& c : cases) {
    // Several rows expect the same text, so without clearing, the message of an earlier row would
    // satisfy a later one.
    clear_shown_messages();
    std::string compiled;
    EXPECT_EQ(VXGrepGetPattern(c.pattern, compiled, 1), 27) << c.pattern;
    EXPECT_TRUE(shown(c.text)) << c.pattern;
  }
}

TEST_F(GrepTest, CompiledFormAndWideClasses) {
  std::string compiled;
  ASSERT_EQ(VXGrepGetPattern("^a[b-d]*.$", compiled, 1), 1);
  // A literal is stored as the tag a and its character, a closure as * in front of the element it
  // repeats, and a class as [ with a count and its expanded characters. So [b-d]* becomes *, [, 3,
  // b, c, d. The literal is split after \x03 because the hex escape would otherwise swallow the b.
  // The closing NUL is part of the string, which makes 13 bytes.
  EXPECT_EQ(compiled, std::string("\xFF^aa*[\x03" "bcd.$", 12) + std::string(1, '\0'));
  // Offset 4 is the * of the closure. Its size covers the star and the whole class behind it: 1 +
  // 1 + 1 + 3 = 6.
  EXPECT_EQ(SizePat(compiled.c_str() + 4), 6);
  // A class of every printable character is far past the old 256 bytes.
  std::string wide = "[ -~][ -~][ -~]x";
  ASSERT_EQ(VXGrepGetPattern(wide, compiled, 1), 1);
  // The range from blank to ~ has 95 characters, so three classes hold 285 bytes before any tag or
  // count is added.
  EXPECT_GT(compiled.size(), 256u);
  grep_string = wide;
  EXPECT_NE(VXGrep(compiled, "abcx", 1), nullptr);
  // The compiled text reads as literal a, then a closure of literal b. On "abbbc" that takes one a
  // and three b, hence the length 4.
  EXPECT_EQ(RegMatch("abbbc", "aa*ab"), 4);
  // -1 stands for the end of the line: $ accepts it, while the dot needs a real character.
  EXPECT_EQ(CharMatch(-1, "$"), 1);
  EXPECT_EQ(CharMatch('x', "."), 1);
  EXPECT_EQ(CharMatch(-1, "."), 0);
}

TEST_F(GrepTest, SpecialCharactersMakeAPattern) {
  for (const char* s : {"a[b", "a*", "a]", "a\\", "a.b", "^a", "a$"}) {
    // The function takes no argument and looks at grep_string, so the string has to be assigned
    // before each call.
    grep_string = s;
    EXPECT_EQ(VXGrepSpecialChars(), 1) << s;
    EXPECT_EQ(rc.load(), 1);
  }
  grep_string = "plain text";
  EXPECT_EQ(VXGrepSpecialChars(), 0);
}

// ---------------------------------------------------------------- the output

TEST_F(GrepTest, OutputOfTwoFilesWithThreeHitsThenAppended) {
  spit(c_ / "WORK" / "alpha.txt", "one needle\ntwo\nthree needle\n");
  // This last line has no line feed, yet the output is expected to end it with one. Its capitals
  // are found because the case flag is 0, and they are printed as the file has them.
  spit(c_ / "WORK" / "beta.txt", "no\nNEEDLE at the end");
  spit(c_ / "WORK" / "gamma.txt", "nothing here\n");
  spit(c_ / "WORK" / "prog.exe", "needle in a program\n");
  use_string("needle", 0);
  ASSERT_EQ(grep_list(), 0);
  const std::string header = "GREP STRING: \"needle\"  OUTPUT DATE: Wed Jan  1 12:00:00 2025\n\n";
  const std::string body =
      "(001) C:\\WORK\\ALPHA.TXT\n"
      "  (00001) one needle\n"
      "  (00003) three needle\n"
      "(002) C:\\WORK\\BETA.TXT\n"
      "  (00002) NEEDLE at the end\n";
  EXPECT_EQ(output(), header + body);
  EXPECT_EQ(grep_files_with_hits, 2);
  EXPECT_EQ(grep_hit_count, 3);
  ASSERT_EQ(edited.size(), 1u);
  // The editor gets the configured program and the C: form of the output name, once for the run
  // and not once per file.
  EXPECT_EQ(edited[0], "MYEDIT C:\\OUT\\FOLDRIX.GRP");

  // A second run into the same file, answered Yes to the concatenation.
  push_box_answer(1);
  ASSERT_EQ(grep_list(), 0);
  EXPECT_TRUE(shown("ask: Do you want to concatenate the GREP OUTPUT"));
  // The second run repeats the body unchanged, so its file numbers start at (001) again, and a
  // single empty line parts the two runs.
  EXPECT_EQ(output(), header + body + "\n" + header + body);
}

TEST_F(GrepTest, TheOutputFileItselfIsNeverSearched) {
  // The output now lies in the directory being searched. Were it read as input, a search would
  // find the lines it had just written.
  grep_file_directory.set("C:\\WORK");
  spit(c_ / "WORK" / "a.txt", "needle\n");
  spit(c_ / "WORK" / "FOLDRIX.GRP", "an old needle\n");
  use_string("needle", 1);
  // The old output exists, so opening it asks about concatenation. 0 declines, and the run starts
  // the file afresh.
  push_box_answer(0);
  ASSERT_EQ(grep_list(), 0);
  const std::string out = slurp(c_ / "WORK" / "FOLDRIX.GRP");
  // A file heading ends with the name and a line feed, so this looks for a heading of the output
  // file itself.
  EXPECT_EQ(out.find("FOLDRIX.GRP\n"), std::string::npos);
  EXPECT_EQ(grep_files_with_hits, 1);
  // And not through grep_files either (the GREP ALL walk).
  push_box_answer(0);
  ASSERT_EQ(grep_init_proc(), 0);
  EXPECT_EQ(grep_files("C:\\WORK\\FOLDRIX.GRP"), 0);
  EXPECT_EQ(grep_hit_count, 0);
}

TEST_F(GrepTest, NoMatchesSaysSoAndOpensNothing) {
  spit(c_ / "WORK" / "a.txt", "hay\n");
  use_string("needle", 1);
  ASSERT_EQ(grep_list(), 0);
  EXPECT_TRUE(shown("timed: No Matches found for GREP string: \"needle\""));
  // With no hit the editor must not be opened on an output that has nothing to show.
  EXPECT_TRUE(edited.empty());
}

TEST_F(GrepTest, OutputThatCannotBeOpenedEndsTheRun) {
  grep_file_directory.set("C:\\MISSING");
  use_string("x", 1);
  // A failed opening answers 27, the same value as Escape, which makes grep_list stop before it
  // reads any file.
  EXPECT_EQ(grep_init_proc(), 27);
  EXPECT_TRUE(shown("timed: Can't open output file: C:\\MISSING\\FOLDRIX.GRP\nC:\\MISSING IS UNAVAILABLE OR DOES NOT "
                    "EXIST!!"));
}

TEST_F(GrepTest, TheOutputIsNeverWrittenThroughALink) {
  spit(c_ / "victim.txt", "keep");
  fs::create_symlink(c_ / "victim.txt", c_ / "OUT" / "FOLDRIX.GRP");
  use_string("x", 1);
  // Declining the concatenation picks the way that replaces old contents. Following the link there
  // would destroy the text of its target.
  push_box_answer(0);
  EXPECT_EQ(grep_init_proc(), 27);
  EXPECT_EQ(slurp(c_ / "victim.txt"), "keep");
}

TEST_F(GrepTest, LongLinesAndPatternsAcrossBlocks) {
  // Lines longer than a read block, a hit at the end of the file without a
  // line feed, and NUL bytes inside a line.
  std::string big(3 << 20, 'x');
  big += "needle";
  std::string text = "first\n" + big + "\nmid_dle needle\nlast needle";
  // The underscore after "mid" marks the place for the NUL. It is put in afterwards because a
  // string built from a literal would end there.
  text[text.find("mid") + 3] = '\0';
  spit(c_ / "WORK" / "big.txt", text);
  // The two strings match the same text, one as plain characters and one through a class, so both
  // must give the same lines and counts.
  for (const char* s : {"needle", "n[e]edle"}) {
    clear_shown_messages();
    // The first pass finds no output file and asks nothing. The second does ask, and gets its
    // answer here.
    if (fs::exists(c_ / "OUT" / "FOLDRIX.GRP")) push_box_answer(0);
    use_string(s, 1);
    ASSERT_EQ(grep_list(), 0) << s;
    const std::string out = output();
    EXPECT_NE(out.find("  (00002) " + big + "\n"), std::string::npos) << s;
    // The expected part stops before the NUL. The hit itself lies behind it, so finding this line
    // shows that the search went on past the NUL.
    EXPECT_NE(out.find("  (00003) mid"), std::string::npos) << s;
    EXPECT_NE(out.find("  (00004) last needle\n"), std::string::npos) << s;
    EXPECT_EQ(grep_hit_count, 3) << s;
  }
}

TEST_F(GrepTest, EscapeStopsAndAnotherKeyStopsWithItsCode) {
  spit(c_ / "WORK" / "a.txt", "needle\nneedle\n");
  use_string("needle", 1);
  ASSERT_EQ(grep_init_proc(), 0);
  key_slot = 27;
  EXPECT_EQ(grep_files("C:\\WORK\\a.txt"), 27);
  // A key other than Escape gives 244, so that the caller can tell the two stops apart, and it is
  // taken out of the slot, which goes back to -1.
  key_slot = 'q';
  EXPECT_EQ(grep_files("C:\\WORK\\a.txt"), 244);
  EXPECT_EQ(key_slot.load(), -1);
  // Another key still shows the output.
  tdo_grep(0, nullptr, 0, 0, 2, 43, pc_mode);
  EXPECT_EQ(edited.size(), 1u);
}

TEST_F(GrepTest, UnreadableFilesAreReportedAndSkipped) {
  use_string("x", 1);
  ASSERT_EQ(grep_init_proc(), 0);
  // The result is 0 in spite of the failure, since any other value would end the loop over the
  // list.
  EXPECT_EQ(grep_files("C:\\WORK\\missing.txt"), 0);
  EXPECT_TRUE(shown("timed: Can't open input file: C:\\WORK\\MISSING.TXT"));
}

TEST_F(GrepTest, TheBoxShowsItsTitlesAndTheLatestHits) {
  spit(c_ / "WORK" / "a.txt", "n1\nn2\nn3\n");
  use_string("n", 1);
  ASSERT_EQ(grep_init_proc(), 0);
  const int top = general_box_top();
  EXPECT_NE(list_test::screen_row(top).find(" GREP STRING: \"n\" "), std::string::npos);
  EXPECT_NE(list_test::screen_row(top + 4).find(" CASE SENSITIVE SEARCH "), std::string::npos);
  // The title row, three rows of text and the bottom row make the box five rows high, with its
  // last row at num_rows - 2.
  EXPECT_EQ(top + 4, num_rows.load() - 2);
  ASSERT_EQ(grep_files("C:\\WORK\\a.txt"), 0);
  // The search gives four lines, the file heading and three hits, for three rows. The heading
  // keeps the first row, and n1 has given way to n2 and n3.
  EXPECT_NE(list_test::screen_row(top + 1).find("(001) C:\\WORK\\A.TXT"), std::string::npos);
  EXPECT_NE(list_test::screen_row(top + 2).find("(00002) n2"), std::string::npos);
  EXPECT_NE(list_test::screen_row(top + 3).find("(00003) n3"), std::string::npos);
  list_test::expect_golden("grep_box.txt", list_test::screen_text());
  const std::string before = list_test::screen_text();
  // A second box with other titles is laid over the first. Taking it down has to bring back the
  // same screen, latest hits included.
  general_box_prep(0);
  EXPECT_NE(list_test::screen_row(top).find(" ERROR LOG "), std::string::npos);
  general_box_restore(0);
  EXPECT_EQ(list_test::screen_text(), before);
}

// ---------------------------------------------------------------- replace

class ReplaceTest : public GrepTest {
 protected:
  void SetUp() override {
    GrepTest::SetUp();
    // The string and replacement must be set before the output is opened, and both have three
    // characters, so a replaced file keeps its length and offsets.
    use_string("OLD", 1, 1, "NEW");
    ASSERT_EQ(grep_init_proc(), 0);
  }
};

TEST_F(ReplaceTest, EveryOccurrenceReplacedAndEveryOtherByteKept) {
  std::string text = "keep OLD and OLD\r\nplain\r\nOLD again\r\nno end\0byte";
  text.back() = 'e';
  text[text.find("no end") + 6] = '\0';
  const std::string path = (c_ / "WORK" / "a.txt").string();
  spit(path, text);
  ::chmod(path.c_str(), 0640);
  EXPECT_EQ(grep_files("C:\\WORK\\a.txt"), 0);
  std::string expected = text;
  // Each round searches from the start again. The loop ends because NEW does not contain OLD; a
  // replacement containing it would run forever.
  for (size_t at; (at = expected.find("OLD")) != std::string::npos;) expected.replace(at, 3, "NEW");
  EXPECT_EQ(slurp(path), expected);
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The new text arrives by way of another file, so the mode of the original has to be carried
  // over to it.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(names_in(c_ / "WORK"), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(grep_hit_count, 2);
}

TEST_F(ReplaceTest, LinesLongerThanTheOldReadKeepTheirHits) {
  std::string line(1500, 'y');
  // The first OLD covers offsets 998 to 1000 and the second 1300 to 1302, so one lies across the
  // 1000 mark and the other well behind it in the same line.
  line.replace(998, 3, "OLD");
  line.replace(1300, 3, "OLD");
  spit(c_ / "WORK" / "long.txt", line + "\nnext\n");
  EXPECT_EQ(grep_files("C:\\WORK\\long.txt"), 0);
  std::string expected = line;
  expected.replace(998, 3, "NEW");
  expected.replace(1300, 3, "NEW");
  EXPECT_EQ(slurp(c_ / "WORK" / "long.txt"), expected + "\nnext\n");
}

TEST_F(ReplaceTest, AFileWithoutAHitIsNotRewritten) {
  const fs::path p = c_ / "WORK" / "same.txt";
  spit(p, "nothing\n");
  // A time far in the past makes any rewriting visible, which a file written a moment ago might
  // not.
  list_test::set_mtime(p, 2001, 2, 3, 4, 5, 6);
  const auto before = fs::last_write_time(p);
  struct stat st0{};
  ::stat(p.c_str(), &st0);
  EXPECT_EQ(grep_files("C:\\WORK\\same.txt"), 0);
  struct stat st1{};
  ::stat(p.c_str(), &st1);
  EXPECT_EQ(fs::last_write_time(p), before);
  // A work file renamed over the original would bring another inode, even if its time had been set
  // back to the old one.
  EXPECT_EQ(st1.st_ino, st0.st_ino);
  EXPECT_EQ(names_in(c_ / "WORK"), std::vector<std::string>{"same.txt"});
}

TEST_F(ReplaceTest, EscapeLeavesTheOriginalAndNoWorkFile) {
  spit(c_ / "WORK" / "a.txt", "OLD\nOLD\n");
  // The key waits before the first line is read. The work file must still be removed, and the
  // original must keep both lines.
  key_slot = 27;
  EXPECT_EQ(grep_files("C:\\WORK\\a.txt"), 27);
  EXPECT_EQ(slurp(c_ / "WORK" / "a.txt"), "OLD\nOLD\n");
  EXPECT_EQ(names_in(c_ / "WORK"), std::vector<std::string>{"a.txt"});
}

TEST_F(ReplaceTest, AFullDiskAtEveryStepLeavesTheOriginalAndNoWorkFile) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + " OLD\n";
  const fs::path p = c_ / "WORK" / "a.txt";
  // The text has 288890 bytes, more than each of these amounts. The disk is therefore full at
  // once, after a few bytes, and at two points further into the copy.
  for (int64_t room : {int64_t(0), int64_t(10), int64_t(70000), int64_t(200000)}) {
    spit(p, text);
    platform::FaultyFileSystem faults;
    faults.no_space_after(room);
    platform::set_file_system(&faults);
    clear_shown_messages();
    EXPECT_EQ(grep_files("C:\\WORK\\a.txt"), 0) << room;
    // faults lives for one round of the loop, so it has to be unset before it goes out of scope.
    // The file is then read without faults.
    platform::set_file_system(nullptr);
    EXPECT_EQ(slurp(p), text) << room;
    EXPECT_EQ(names_in(c_ / "WORK"), std::vector<std::string>{"a.txt"}) << room;
    const auto m = shown_messages();
    EXPECT_TRUE(std::any_of(m.begin(), m.end(), [](const std::string& s) {
      // Just the common part of the text is looked for, since the step that fails depends on the
      // room left.
      return s.find("output file: C:\\WORK\\A.TXT") != std::string::npos;
    })) << room;
  }
  // A failing rename leaves it too.
  spit(p, text);
  platform::FaultyFileSystem faults;
  // Here the whole text can be written and the last step fails, so the finished work file is what
  // has to be cleaned up.
  faults.fail(platform::FsOp::rename, "a.txt", EXDEV);
  platform::set_file_system(&faults);
  clear_shown_messages();
  EXPECT_EQ(grep_files("C:\\WORK\\a.txt"), 0);
  platform::set_file_system(nullptr);
  EXPECT_EQ(slurp(p), text);
  EXPECT_EQ(names_in(c_ / "WORK"), std::vector<std::string>{"a.txt"});
  EXPECT_TRUE(shown("timed: RENAME ERROR: CAN NOT MOVE A FILE TO A DIFFERENT DEVICE"));
}

TEST_F(ReplaceTest, AFileOfAnotherDirectoryGetsItsWorkFileThere) {
  // As a TAG list names it: the current directory is C:\WORK.
  fs::create_directories(c_ / "OTHER");
  spit(c_ / "OTHER" / "t.txt", "OLD\n");
  // A rename works within one file system, so the work file has to stand beside its original and
  // not in the current directory.
  EXPECT_EQ(grep_files("C:\\OTHER\\t.txt"), 0);
  EXPECT_EQ(slurp(c_ / "OTHER" / "t.txt"), "NEW\n");
  EXPECT_EQ(names_in(c_ / "OTHER"), std::vector<std::string>{"t.txt"});
  EXPECT_TRUE(names_in(c_ / "WORK").empty());
}

TEST_F(ReplaceTest, ReadOnlyFilesAskAndLinksAreRefused) {
  const fs::path p = c_ / "WORK" / "ro.txt";
  spit(p, "OLD\n");
  ::chmod(p.c_str(), 0444);
  // Three answers, three outcomes: 0 skips the file and lets the run go on, 1 replaces in spite of
  // the mode, and 27 ends the run.
  push_box_answer(0);
  EXPECT_EQ(grep_files("C:\\WORK\\ro.txt"), 0);
  EXPECT_TRUE(shown("ask: ro.txt is READ_ONLY!  Do you still want to GREP IT"));
  EXPECT_EQ(slurp(p), "OLD\n");
  push_box_answer(1);
  EXPECT_EQ(grep_files("C:\\WORK\\ro.txt"), 0);
  EXPECT_EQ(slurp(p), "NEW\n");
  push_box_answer(27);
  spit(c_ / "WORK" / "ro2.txt", "OLD\n");
  ::chmod((c_ / "WORK" / "ro2.txt").c_str(), 0444);
  EXPECT_EQ(grep_files("C:\\WORK\\ro2.txt"), 27);

  spit(c_ / "target.txt", "OLD\n");
  fs::create_symlink(c_ / "target.txt", c_ / "WORK" / "link.txt");
  // A rename would give this name a new file and leave the other name with the old text, so a
  // second hard link is refused just like a symbolic one.
  fs::create_hard_link(c_ / "target.txt", c_ / "WORK" / "hard.txt");
  for (const char* name : {"link.txt", "hard.txt"}) {
    clear_shown_messages();
    EXPECT_EQ(grep_files(std::string("C:\\WORK\\") + name), 0);
    EXPECT_TRUE(shown("timed: GREP REPLACE will not change a linked file: C:\\WORK\\" + platform::upper(name)));
  }
  EXPECT_EQ(slurp(c_ / "target.txt"), "OLD\n");
}

// ---------------------------------------------------------------- the request

TEST_F(GrepTest, RequestRefusesWhatCannotRun) {
  grep_case_sensitive_flag = 1;
  // A value unlike the 43 passed below, so that a refused request can be seen to leave it alone
  // and an accepted one to change it.
  current_popup_code = 7;
  // An empty string.
  platform::input_pipe().write({13, 0, 0});
  grep_string.clear();
  EXPECT_EQ(vx_request_grep_proc(43), 27);
  EXPECT_TRUE(shown("timed: ERROR: NO \"string\" to GREP with!"));
  EXPECT_EQ(current_popup_code.load(), 7);
  // Special characters in replace mode.
  grep_string = "a*b";
  platform::input_pipe().write({13, 0, 0});
  // This answer turns replace mode on. The refusal comes before any further question, so one
  // answer is enough.
  push_box_answer(1);
  EXPECT_EQ(vx_request_grep_proc(43), 27);
  EXPECT_TRUE(shown("timed: GREP REPLACE can not have \"Special Chars in string\"!"));
  // A plain string, not case sensitive.
  grep_string = "abc";
  platform::input_pipe().write({13, 0, 0});
  // Two questions follow, replace and case, and No to both leaves both flags 0.
  push_box_answer(0);
  push_box_answer(0);
  EXPECT_EQ(vx_request_grep_proc(43), 1);
  EXPECT_EQ(grep_case_flag, 0);
  EXPECT_EQ(grep_replace_flag, 0);
  EXPECT_EQ(current_popup_code.load(), 43);
  EXPECT_TRUE(shown("ask: Do you want \"Case Sensitive\" Grep"));
}

}  // namespace
