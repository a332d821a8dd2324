// The document formatter and the joiner: whole runs compared with golden
// output files (page length 12, a fixed date), the line reader and the
// header expansion as tables, and what a failed or stopped run leaves.
#include "organiser/formatter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/mode_bits.h"
#include "core/timer_threads.h"
#include "include/key_codes.h"
#include "platform/clock.h"
#include "platform/faulty_file_system.h"
#include "platform/paths.h"
#include "state/settings.h"
#include "tests/support/drive_test.h"

namespace fs = std::filesystem;
using test_files::slurp;
using test_files::spit;

namespace {

// Noon keeps the calendar day the same in time zones less than twelve hours from UTC, so golden
// files with a printed date do not depend on the zone of the machine.
constexpr std::time_t the_day = 1709812800;  // 2024-03-07 12:00 UTC

// The options as a fresh layout leaves them: portrait, nothing switched on,
// no header or trailer line, page length 12.
void plain_options() {
  // These settings are globals that outlive a test, so SetUp and TearDown both run this reset.
  // format_center_flag is not in the list: a test that expects its header text in column one
  // clears that flag itself.
  for (NumSetting* f : {&format_dual_page, &format_landscape_dual, &format_landscape, &format_special_mode,
                        &format_border, &format_printer_two, &format_line_numbers, &format_truncate,
                        &format_no_first_header, &format_cover_header})
    *f = 0;
  format_margin_text.set("0");
  format_start_page_text.set("1");
  format_page_length_text1.set("12");
  format_page_length_text2.set("12");
  format_cover_name.set("OSFORMAT.COV");
  for (TextSetting& t : format_header_lines) t.set("");
  for (TextSetting& t : format_trailer_lines) t.set("");
  // The state of a run in progress has to go back as well as the options. With format_output_open
  // at 0 the next format_files call starts a new output, and pages and line numbers count from 1.
  format_output_open = 0;
  format_file_count = 0;
  format_page = 1;
  format_line_counter = 1;
  format_lines_on_page = 0;
  format_margin = 0;
}

// Numbered lines of text.
std::string numbered_lines(int count, const std::string& word = "line") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += word + " " + std::to_string(i) + " of the document\n";
  return text;
}

// Each test writes its documents to the host directories behind the drives, sets the global
// options it needs and calls the formatter through run or directly. Drive C holds documents and
// outputs, drive D only the temporary work file, so a leftover of a run shows up as a name in d_.
class Formatter : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    platform::set_clock(&clock_);
    plain_options();
    temp_disk.set("D:\\");
    // -1 means that no key is waiting. An Escape left here by an earlier test would stop the next
    // run with 27.
    key_slot = -1;
  }
  void TearDown() override {
    key_slot = -1;
    clock_thread_run = 0;
    mode_clear(mb::show_all_mode);
    plain_options();
    // The clock is a member of the fixture and is destroyed with it, so the platform must let go
    // of the pointer before that.
    platform::set_clock(nullptr);
  }

  // Formats the documents (names on C:) into C:\OUT.PRN and closes the run.
  std::string run(const std::vector<std::string>& documents, const std::string& out = "C:\\OUT.PRN") {
    // Mode 1 adds one document to the output; the call with an empty name and mode 2 closes the
    // run, and only then is the output complete enough to read. format_page is not reset here, so
    // tests that compare page numbers over several runs set it back to 1 between them.
    format_output_open = 0;
    format_file_count = 0;
    for (const std::string& d : documents) EXPECT_EQ(format_files("C:\\" + d, out, 1), 0) << d;
    EXPECT_EQ(format_files(std::string(), out, 2), 0);
    return slurp(platform::host_path(out));
  }

  void expect_golden(const std::string& name, const std::string& actual) {
    const fs::path golden = fs::path(FOLDRIX_SOURCE_DIR) / "tests" / "golden" / "format" / (name + ".prn");
    // Here any value of the variable, even an empty one, rewrites the golden file. The comparison
    // then reads back what was just written, so such a run proves nothing about the output.
    if (std::getenv("FOLDRIX_UPDATE_GOLDEN")) spit(golden, actual);
    const std::string expected = slurp(golden);
    // An empty golden file stops the test here, so it can't pass by matching an empty output.
    ASSERT_FALSE(expected.empty()) << golden;
    EXPECT_EQ(actual, expected) << "differs from " << golden;
  }

  // The files of a directory but the ones named.
  static std::vector<std::string> names_in(const fs::path& dir) {
    // Returns the name of every entry in the directory. The order of a directory iterator is
    // unspecified, so the names are sorted before a test compares them with a fixed list.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The output without the printer strings of its start and end.
  static std::vector<std::string> sheet_lines(const std::string& output) {
    // Cuts up to and including the first form feed. Without one, find gives npos, npos + 1 wraps
    // to 0 and the whole output stays. A cover page stands before that form feed, so it is cut off
    // too and index 0 is the first row of the first document.
    std::vector<std::string> lines = test_files::split_lines(output.substr(output.find('\f') + 1));
    return lines;
  }

  platform::VirtualClock clock_{the_day};
};

// --- whole runs against golden files ---------------------------------------

TEST_F(Formatter, PortraitWithHeaderTrailerAndLineNumbers) {
  write_file(c_ / "REPORT.TXT", numbered_lines(15));
  format_header_lines[0].set("%DEFAULT%");
  format_header_lines[1].set("%UNDERLINE%");
  format_trailer_lines[0].set("page %page#% of %filename% printed %Date%");
  format_line_numbers = 1;
  format_margin_text.set("2");
  expect_golden("portrait_header_trailer_numbers", run({"REPORT.TXT"}));
  EXPECT_EQ(format_line_counter, 16);
  EXPECT_EQ(format_page, 3);
}

TEST_F(Formatter, PortraitWithBorder) {
  write_file(c_ / "REPORT.TXT", numbered_lines(10) + "\t1\t2\t3\n");
  format_header_lines[0].set("%DEFAULT%");
  format_border = 1;
  expect_golden("portrait_border", run({"REPORT.TXT"}));
}

TEST_F(Formatter, DualPortraitWithAnOddLineCount) {
  write_file(c_ / "LIST.TXT", numbered_lines(25));
  format_header_lines[0].set("%DEFAULT%");
  format_trailer_lines[0].set("%page#%");
  format_dual_page = 1;
  const std::string out = run({"LIST.TXT"});
  expect_golden("dual_portrait_odd", out);
  // Two sheets of four pages: 22 lines, then 3 on the left and none on the right.
  EXPECT_EQ(format_page, 5);
}

TEST_F(Formatter, DualLandscapeWithAPrintCode) {
  // The escape sequences take bytes in the line but no column on paper, so this golden output
  // covers side-by-side pages whose lines have more bytes than visible characters.
  write_file(c_ / "CODES.TXT",
             "plain line\n\x1b(s3Bbold words\x1b(s0B then plain\n" + numbered_lines(4) + "\x1b&l1Olandscape\n");
  format_header_lines[0].set("%DEFAULT%");
  format_dual_page = 1;
  format_landscape_dual = 1;
  expect_golden("dual_landscape_print_code", run({"CODES.TXT"}));
}

TEST_F(Formatter, AFirstLineWithAFormFeedGivesAPageOfEmptyLines) {
  write_file(c_ / "FF.TXT", "\f\nafter the form feed\nsecond line\n");
  format_header_lines[0].set("%page%");
  format_center_flag = 0;
  const std::string out = run({"FF.TXT"});
  expect_golden("first_line_form_feed", out);
  const std::vector<std::string> lines = sheet_lines(out);
  ASSERT_GE(lines.size(), 13u);
  EXPECT_EQ(lines[0], "1");
  // A sheet has 12 rows: index 0 is the header, 1 to 11 are the empty body, and index 12 is the
  // header of page 2. The form feed ends the first page before any text is on it.
  for (int i = 1; i < 12; ++i) EXPECT_EQ(lines[static_cast<size_t>(i)], "") << i;
  EXPECT_EQ(lines[12], "2");
  EXPECT_EQ(lines[13], "after the form feed");
}

TEST_F(Formatter, ACoverPageAndTwoDocumentsEndWithATableOfContents) {
  // The name matches format_cover_name from plain_options. The file only has to exist for a run to
  // put it in front as page 1.
  write_file(c_ / "OSFORMAT.COV", "THE COVER\n");
  // With one header line a page holds 11 text lines, so the twelfth spills onto a second page.
  // That makes SECOND start on page 4 and shows that the contents list first pages, not a count of
  // documents.
  write_file(c_ / "FIRST.TXT", numbered_lines(12));
  write_file(c_ / "SECOND.TXT", numbered_lines(3));
  format_header_lines[0].set("%DEFAULT%");
  const std::string out = run({"FIRST.TXT", "SECOND.TXT"});
  expect_golden("cover_and_toc", out);
  const std::vector<std::string> lines = sheet_lines(out);
  // Cover (page 1), FIRST on 2 and 3, SECOND on 4, then the contents.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "             FIRST.TXT ....................................    2"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "             SECOND.TXT ...................................    4"),
            lines.end());
  EXPECT_EQ(names_in(d_), std::vector<std::string>{}) << "the work file is gone";
  // Only the first document of the run flashes a FORMAT message; SECOND.TXT adds none.
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{"flash: Inserting cover page from file: OSFORMAT.COV",
                                                         "flash: FORMAT C:\\FIRST.TXT to C:\\OUT.PRN"}));
}

TEST_F(Formatter, OneDocumentHasNoTableOfContentsButWithACoverItHas) {
  write_file(c_ / "ONLY.TXT", numbered_lines(3));
  // This run has to come before the cover file is written, because the file's presence alone
  // changes the output.
  const std::string alone = run({"ONLY.TXT"});
  EXPECT_EQ(alone.find("Table of Contents"), std::string::npos);
  write_file(c_ / "OSFORMAT.COV", "THE COVER\n");
  const std::string covered = run({"ONLY.TXT"});
  EXPECT_NE(covered.find("Table of Contents"), std::string::npos);
  EXPECT_NE(covered.find("ONLY.TXT ......"), std::string::npos);
  EXPECT_EQ(covered.find("OSFORMAT.COV ..."), std::string::npos) << "the cover has no entry";
}

TEST_F(Formatter, AnEmptyFileGivesNoPage) {
  write_file(c_ / "EMPTY.TXT", "");
  const std::string out = run({"EMPTY.TXT"});
  // Only the printer's opening string and its form feed come out. Without a line of text no page
  // is started, so the page number stays at 1.
  EXPECT_EQ(out, format_special_clear1.get() + "\f");
  EXPECT_EQ(format_page, 1);
  EXPECT_EQ(format_file_count.load(), 0);
}

// A file system that hands out a document a few bytes at a time and puts
// Escape in the key slot once enough of it was read.
class EscapeWhileReading : public platform::RealFileSystem {
 public:
  explicit EscapeWhileReading(size_t after) : after_(after) {}
  int read(int fd, void* buf, size_t n, size_t& got) override {
    // The cap of 16 bytes is what puts the Escape in the middle: a larger read could hand over the
    // whole document at once, and the key would arrive with nothing left to read. For a limit of
    // 600, full chunks reach it on the 38th read, at 608 bytes.
    const int e = RealFileSystem::read(fd, buf, std::min<size_t>(n, 16), got);
    given_ += got;
    if (given_ >= after_) key_slot = key::esc;
    return e;
  }

 private:
  size_t after_;
  size_t given_ = 0;
};

TEST_F(Formatter, EscapeInTheMiddleStopsWithTheOldOutputKept) {
  write_file(c_ / "LONG.TXT", numbered_lines(100));
  write_file(c_ / "OUT.PRN", "the old output\n");
  {
    EscapeWhileReading slow(600);
    platform::ScopedFileSystem use(slow);
    EXPECT_EQ(format_files("C:\\LONG.TXT", "C:\\OUT.PRN", 1), 27);
  }
  // No closing call follows the Escape, so the stopped run itself has to drop the unfinished
  // output and the work file. The old output survives because the new text never replaced it.
  EXPECT_EQ(slurp(c_ / "OUT.PRN"), "the old output\n");
  EXPECT_EQ(names_in(c_), (std::vector<std::string>{"LONG.TXT", "OUT.PRN"}));
  EXPECT_EQ(names_in(d_), std::vector<std::string>{});
  EXPECT_EQ(format_output_open.load(), 0);
}

// --- the line reader, the header lines, the small routines -----------------

TEST_F(Formatter, LineReaderCases) {
  // counts holds the return value of file_get_line, which is not the length of the stored line.
  // For "a\tb\n" it is 6: two letters, three for the tab and the line feed. A line feed added at a
  // wrap is not counted, so "abcd\n" cut at width 4 gives 4, while a truncated line counts all it
  // consumed, 11 for ten letters and their line feed.
  struct Case {
    const char* what;
    std::string input;
    int width;  // format_width
    int limit;
    std::vector<std::string> lines;
    std::vector<int> counts;
  };
  const std::string esc = "\x1b";
  // A limit of width + 1 makes a long line wrap; the limit of 256 makes it truncate, and the rest
  // up to the line feed is thrown away. In the case of the tab near the end, six letters and three
  // for the tab reach the width of 9, so the line ends and its blanks are left out. An escape
  // sequence ends at a capital letter and counts 1, so "&l1O" with its escape, then "abc" and the
  // line feed, make 5.
  const std::vector<Case> cases = {
      {"lines end at line feeds", "ab\n\ncd\n", 10, 11, {"ab\n", "\n", "cd\n"}, {3, 1, 3}},
      {"carriage returns are dropped", "ab\r\ncd", 10, 11, {"ab\n", "cd\n"}, {3, 2}},
      {"a tab is three blanks", "a\tb\n", 10, 11, {"a   b\n"}, {6}},
      {"a tab near the end counts 3, adds nothing", "abcdef\tgh\n", 9, 10, {"abcdef\n", "gh\n"}, {9, 3}},
      {"a long line wraps at the width", "abcdefghij\n", 4, 5, {"abcd\n", "efgh\n", "ij\n"}, {4, 4, 3}},
      {"a line of exactly the width takes no empty line", "abcd\nef\n", 4, 5, {"abcd\n", "ef\n"}, {4, 3}},
      {"an escape sequence counts its final only", esc + "&l1Oabc\n", 10, 11, {esc + "&l1Oabc\n"}, {5}},
      {"escape characters do not make a line wrap", esc + "&l1Oabcd\n", 5, 6, {esc + "&l1Oabcd\n"}, {5}},
      {"an escape without a final takes the rest", esc + "&lx\nab\n", 10, 11, {esc + "&lx\nab\n"}, {1}},
      {"truncating keeps width + 1 characters", "abcdefghij\nxy\n", 4, 256, {"abcde\n", "xy\n"}, {11, 3}},
      {"truncating a line of width + 1 changes nothing", "abcde\n", 4, 256, {"abcde\n"}, {6}},
      {"a last line without a line feed gets one", "ab", 10, 11, {"ab\n"}, {2}},
      {"a width of nothing still moves on", "abc\n", -5, -4, {"a\n", "b\n", "c\n"}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    write_file(c_ / "IN.TXT", c.input);
    FormatInput in;
    ASSERT_EQ(in.open(platform::host_path("C:\\IN.TXT")), 0);
    // Set directly, without set_read_line_length, so that a case can use a width no layout gives,
    // such as -5.
    format_width = c.width;
    std::vector<std::string> lines;
    std::vector<int> counts;
    std::string line;
    // first is 1 only for the first call on a newly opened file. A result of 0 or less ends the
    // loop.
    for (int first = 1, n; (n = file_get_line(line, c.limit, in, first)) > 0; first = 0) {
      lines.push_back(line);
      counts.push_back(n);
      // A reader that stopped moving forward would keep this loop running for ever; the limit
      // turns that into a failed case. The negative width is where it matters most.
      ASSERT_LT(lines.size(), 20u) << c.what;
    }
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_EQ(counts, c.counts) << c.what;
  }
}

TEST_F(Formatter, ALineIsCutAt258Characters) {
  write_file(c_ / "WIDE.TXT", std::string(400, 'w') + "\n");
  format_truncate = 1;
  format_landscape = 1;
  format_line_numbers = 1;
  format_margin_text.set("30");
  const std::vector<std::string> lines = sheet_lines(run({"WIDE.TXT"}));
  ASSERT_FALSE(lines.empty());
  // "0001 ", 30 blanks and the first 127 characters that the width keeps.
  EXPECT_EQ(lines[0], "0001 " + std::string(30, ' ') + std::string(127, 'w'));
  // The rest of the line past the reader's 255 comes as a line of its own.
  EXPECT_EQ(lines[1], "0002 " + std::string(30, ' ') + std::string(127, 'w'));
}

TEST_F(Formatter, HeaderTokens) {
  // The last two texts are both page numbers: %PAGE#% takes the third, "-7-", and %PAGE% the
  // fourth, "7".
  FormatTexts texts{"Report.txt", "03/07/24", "-7-", "7"};
  struct Case {
    const char* what;
    std::string templ;
    int table;
    int center;
    std::string margin;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"tokens in any case, text in capitals", "%page% of %DATE%", 0, 0, "0", "7 OF 03/07/24\n"},
      {"the name keeps its case", "file %Filename% %PAGE#%", 0, 0, "0", "FILE Report.txt -7-\n"},
      {"no name in the table of contents", "[%FILENAME%]", 1, 0, "0", "[]\n"},
      {"centred in the width", "%PAGE%", 0, 1, "0", std::string(38, ' ') + "7\n"},
      {"a margin goes before the line", "x", 0, 0, "3", "   X\n"},
      {"an underline is the width", "%underline%", 0, 0, "0", std::string(80, '-') + "\n"},
      {"the default line",
       "%DEFAULT%",
       0,
       0,
       "0",
       "03/07/24                      Filename: Report.txt                        Page 7\n"},
      {"the default line of the table of contents",
       "%default%",
       1,
       0,
       "0",
       "03/07/24                      Filename:                                   Page 7\n"},
      {"a large margin keeps Filename: in the line", "%DEFAULT%", 0, 0, "70",
       std::string(70, ' ') + "Filename: Report.txt\n"},
  };
  for (const Case& c : cases) {
    // format_sub_headtrail is called here without a run around it, so the margin's text, its
    // number and its string of blanks must be set together and agree.
    format_margin_text.set(c.margin);
    format_margin = std::stoi(c.margin);
    format_margin_blanks.assign(static_cast<size_t>(format_margin), ' ');
    format_center_flag = static_cast<int16_t>(c.center);
    std::string result = "unchanged";
    format_sub_headtrail(c.templ, result, c.table, texts);
    EXPECT_EQ(result, c.line) << c.what;
  }
  // An empty template leaves the result as it was and adds no line feed, so a caller that reuses a
  // string must not expect it to be cleared.
  std::string result = "unchanged";
  format_sub_headtrail("", result, 0, texts);
  EXPECT_EQ(result, "unchanged");
}

TEST_F(Formatter, LineWidthsPrintCodesAndCentring) {
  struct Layout {
    int dual, landscape_dual, landscape, special, border, margin, width;
  };
  // A frame takes four columns from a single page, 162 to 158, and two from a dual portrait page,
  // 65 to 63, but none from dual landscape. The margin comes off as well: 80 - 4 - 3 = 73 in the
  // last row. Landscape wins over the special mode, whose portrait width is 130.
  const std::vector<Layout> layouts = {
      {1, 1, 0, 0, 0, 0, 81}, {1, 1, 0, 0, 1, 0, 81},  {1, 0, 0, 0, 0, 0, 65},  {1, 0, 0, 0, 1, 0, 63},
      {0, 0, 1, 0, 0, 0, 162}, {0, 0, 1, 1, 1, 0, 158}, {0, 0, 0, 1, 0, 0, 130}, {0, 0, 0, 0, 1, 3, 73},
  };
  for (const Layout& l : layouts) {
    format_dual_page = static_cast<int16_t>(l.dual);
    format_landscape_dual = static_cast<int16_t>(l.landscape_dual);
    format_landscape = static_cast<int16_t>(l.landscape);
    format_special_mode = static_cast<int16_t>(l.special);
    format_border = static_cast<int16_t>(l.border);
    format_margin = l.margin;
    EXPECT_EQ(set_read_line_length(), l.width) << l.dual << l.landscape_dual << l.landscape << l.special << l.border;
  }
  // The count covers the whole sequence, from the escape character to the capital letter that ends
  // it. Two sequences of five bytes give 10, and one that never reaches a capital adds nothing.
  EXPECT_EQ(VXCountHPPPrintCodes("\x1b&l1O"), 5);
  EXPECT_EQ(VXCountHPPPrintCodes("a\x1b(s3Bb\x1b(s0Bc"), 10);
  EXPECT_EQ(VXCountHPPPrintCodes("a\x1b(s3B\x1b(lower"), 5);
  // The indent is half the free room less one: (11 - 3) / 2 - 1 = 3. In the next case the five
  // bytes of the print code are left out of the length, so (10 - 2) / 2 - 1 = 3 again. A line
  // wider than the room stays as it is.
  std::string line = "abc";
  center_buffer(line, 11);
  EXPECT_EQ(line, "   abc");
  line = "\x1b&l1Oab";
  center_buffer(line, 10);
  EXPECT_EQ(line, "   \x1b&l1Oab");
  line = "wide enough";
  center_buffer(line, 5);
  EXPECT_EQ(line, "wide enough");
}

// --- the mends ---------------------------------------------------------------

TEST_F(Formatter, APageLengthWithNoRoomStillFormatsALinePerSheet) {
  write_file(c_ / "DOC.TXT", "one\ntwo\n");
  format_header_lines[0].set("%page%");
  format_header_lines[1].set("-");
  format_center_flag = 0;
  // None of these lengths has room for text under two header lines, and "abc" is no number at all.
  // Each sheet must still take one line of text, or the run would never get through the document.
  for (const char* length : {"0", "abc", "1"}) {
    format_page = 1;
    format_page_length_text1.set(length);
    EXPECT_EQ(sheet_lines(run({"DOC.TXT"})), (std::vector<std::string>{"1", "-", "one", "2", "-", "two"})) << length;
  }
}

TEST_F(Formatter, LongNamesInTheTableOfContentsGetNoDots) {
  // At 54 characters the name leaves no room for dots, so their number has to stop at zero and the
  // page number follows after blanks alone.
  const std::string name = std::string(50, 'N') + ".TXT";
  write_file(c_ / name, "x\n");
  write_file(c_ / "B.TXT", "y\n");
  const std::string out = run({name, "B.TXT"});
  EXPECT_NE(out.find(name + "  " + "   1\n"), std::string::npos);
}

TEST_F(Formatter, TheCoverHeaderAnswerDecidesTheCoverPagesHeaderAndTrailer) {
  write_file(c_ / "OSFORMAT.COV", "cover text\n");
  write_file(c_ / "DOC.TXT", "body\n");
  format_header_lines[0].set("head %page%");
  format_trailer_lines[0].set("foot");
  format_page_length_text1.set("5");
  format_center_flag = 0;
  // The cover comes before the form feed of the document's printer strings.
  auto first_lines = [&] {
    const std::string out = run({"DOC.TXT"});
    // sheet_lines would cut the cover off, so only the opening printer string is removed here. Ten
    // lines are two sheets of the page length 5: the cover and the document's first page.
    const std::vector<std::string> lines = test_files::split_lines(out.substr(format_special_clear1.get().size()));
    return std::vector<std::string>(lines.begin(), lines.begin() + 10);
  };
  format_cover_header = 0;
  // With the answer 0 the cover's header and trailer rows are empty but still take their place, so
  // the sheet keeps five rows. The cover counts as page 1 even so, and the document starts with 2.
  EXPECT_EQ(first_lines(),
            (std::vector<std::string>{"", "cover text", "", "", "", "\fHEAD 2", "body", "", "", "FOOT"}));
  format_page = 1;
  format_cover_header = 1;
  // The cover now has both lines, but its page number expands to nothing, which leaves "HEAD "
  // with its blank.
  EXPECT_EQ(first_lines(),
            (std::vector<std::string>{"HEAD ", "cover text", "", "", "FOOT", "\fHEAD 2", "body", "", "", "FOOT"}));
}

TEST_F(Formatter, AFullLastSheetGetsNoBlankSheetAfterIt) {
  // Eleven lines and the header fill the 12 rows exactly. If the full page opened another sheet, B
  // would move to page 3, and its entry in the contents with it.
  write_file(c_ / "A.TXT", numbered_lines(11));
  write_file(c_ / "B.TXT", "b\n");
  format_header_lines[0].set("%page%");
  format_center_flag = 0;
  const std::vector<std::string> lines = sheet_lines(run({"A.TXT", "B.TXT"}));
  // A fills page 1 exactly; B is page 2, then the contents (page i).
  EXPECT_EQ(lines[12], "2");
  EXPECT_EQ(lines[13], "b");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "             B.TXT ........................................    2"),
            lines.end());
}

TEST_F(Formatter, FramedLandscapeAndFullRightHandLinesKeepTheirText) {
  const std::string wide(150, 'L');
  write_file(c_ / "WIDE.TXT", wide + "\n");
  format_landscape = 1;
  format_border = 1;
  format_page_length_text1.set("3");
  std::vector<std::string> lines = sheet_lines(run({"WIDE.TXT"}));
  ASSERT_GE(lines.size(), 3u);
  // The row is a bar, a blank, 150 letters, nine blanks and a bar: 162 columns, the same as the
  // frame line above it. Page length 3 leaves one text row between the two frame lines.
  EXPECT_EQ(lines[1], "\xB3 " + wide + std::string(9, ' ') + "\xB3");
  EXPECT_EQ(lines[0].size(), 162u);

  format_landscape = 0;
  format_border = 0;
  format_dual_page = 1;
  format_page_length_text1.set("1");
  write_file(c_ / "HALVES.TXT", std::string(65, 'a') + "\n" + std::string(65, 'b') + "\n");
  lines = sheet_lines(run({"HALVES.TXT"}));
  ASSERT_FALSE(lines.empty());
  // Both halves are full at 65 characters with a three-column separator between them, so a right
  // half cut by even one column would show. This is the last row of the output, so the printer's
  // reset string follows the text directly.
  EXPECT_EQ(lines[0], std::string(65, 'a') + " \xB3 " + std::string(65, 'b') + format_special_reset1.get());
}

TEST_F(Formatter, NoFirstHeaderLeavesTheFirstPagesHeaderEmpty) {
  write_file(c_ / "DOC.TXT", numbered_lines(12));
  format_header_lines[0].set("%page%");
  format_center_flag = 0;
  format_no_first_header = 1;
  const std::vector<std::string> lines = sheet_lines(run({"DOC.TXT"}));
  // Only the text of the header is dropped; its row remains, so page 2 still begins at index 12.
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[12], "2");
  // The run switches the option off once it is used, so it has to be set again before another run.
  EXPECT_EQ(format_no_first_header.load(), 0);
}

// --- outputs and failures ----------------------------------------------------

TEST_F(Formatter, AFailedWriteLeavesTheOldOutputFile) {
  write_file(c_ / "DOC.TXT", numbered_lines(200));
  write_file(c_ / "OUT.PRN", "old\n");
  platform::FaultyFileSystem faulty;
  platform::ScopedFileSystem use(faulty);
  faulty.no_space_after(1000);
  // About 4,900 bytes of text go past the limit of 1000, yet this call still answers 0. The failed
  // write is reported by the closing call, so a caller has to check that result too.
  EXPECT_EQ(format_files("C:\\DOC.TXT", "C:\\OUT.PRN", 1), 0);
  EXPECT_EQ(format_files(std::string(), "C:\\OUT.PRN", 2), -1);
  EXPECT_EQ(slurp(c_ / "OUT.PRN"), "old\n");
  EXPECT_EQ(names_in(c_), (std::vector<std::string>{"DOC.TXT", "OUT.PRN"}));
  EXPECT_EQ(shown_messages().back(), "confirm: Error writing file.");
}

TEST_F(Formatter, TheWorkFileIsNeverWrittenThroughALink) {
  write_file(c_ / "A.TXT", "a\n");
  write_file(c_ / "B.TXT", "b\n");
  write_file(c_ / "VICTIM", "keep\n");
  // The link has the work file's name on the temporary disk and points at a file on C. Opening
  // that name plainly would follow the link and overwrite VICTIM. Two documents are formatted so
  // that the run needs a table of contents, and the link itself is gone at the end.
  ASSERT_EQ(::symlink((c_ / "VICTIM").c_str(), (d_ / "OS2FORMT.FMT").c_str()), 0);
  const std::string out = run({"A.TXT", "B.TXT"});
  EXPECT_NE(out.find("Table of Contents"), std::string::npos);
  EXPECT_EQ(slurp(c_ / "VICTIM"), "keep\n");
  EXPECT_EQ(names_in(d_), std::vector<std::string>{});
}

TEST_F(Formatter, OpenFailuresAreShownAndAnsweredByTheirMessage) {
  write_file(c_ / "DOC.TXT", "x\n");
  EXPECT_EQ(format_files("C:\\MISSING.TXT", "C:\\OUT.PRN", 1), -1);
  EXPECT_EQ(format_files("C:\\DOC.TXT", "C:\\NO\\SUCH\\OUT.PRN", 1), -1);
  EXPECT_EQ(format_output_open.load(), 0);
  temp_disk.set("C:\\NO\\SUCH");
  EXPECT_EQ(format_files("C:\\DOC.TXT", "C:\\OUT.PRN", 1), -1);
  // Three failed calls give four messages, because a work file that can't be opened brings a
  // second one about the temporary disk. The path shown for it also has the backslash that
  // temp_disk lacked.
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{
                                  "confirm: Can't open input file: C:\\MISSING.TXT",
                                  "confirm: Can't open output file: C:\\NO\\SUCH\\OUT.PRN",
                                  "confirm: Can't open output file: C:\\NO\\SUCH\\OS2FORMT.FMT",
                                  "confirm: Most likely Insufficient space on Default FOLDRIX Temp Disk!!",
                              }));
  format_files(std::string(), "C:\\OUT.PRN", 2);

  // A message left with Escape stops the run.
  clock_thread_run = 1;
  confirm_error_msgs_flag = 1;
  // The waiting Escape answers the error message, and the same missing file that gave -1 above now
  // gives 27, so a caller can tell a stop by the user from a plain failure.
  push_box_answer(key::esc);
  format_output_open = 0;
  EXPECT_EQ(format_files("C:\\MISSING.TXT", "C:\\OUT.PRN", 1), 27);

  // In SHOW ALL the output needs a drive.
  clock_thread_run = 0;
  mode_set(mb::show_all_mode);
  // The name is refused for having no drive before any output is opened. TearDown clears the mode
  // again.
  EXPECT_EQ(format_files("C:\\DOC.TXT", "OUT.PRN", 1), -1);
  EXPECT_EQ(shown_messages().back(), "confirm: Must specify the PATH for the OUTPUT FILE when in the SHOWALL MODE!");
  EXPECT_EQ(format_output_open.load(), 0);
}

TEST_F(Formatter, APrinterGetsTheOutputThroughThePrinterMap) {
  write_file(c_ / "DOC.TXT", "to the printer\n");
  const fs::path printer = base_ / "printer.out";
  ::setenv("FOLDRIX_LPT2", printer.c_str(), 1);
  format_border = 1;
  format_page_length_text1.set("3");
  // The variable maps the device name to a host file and stays set over both calls, since the
  // output is complete only after the close.
  EXPECT_EQ(format_files("C:\\DOC.TXT", "lpt2:", 1), 0);
  EXPECT_EQ(format_files(std::string(), "lpt2:", 2), 0);
  ::unsetenv("FOLDRIX_LPT2");
  const std::string out = slurp(printer);
  EXPECT_EQ(out.rfind(format_special_clear1.get() + format_special_border1.get() + "\f", 0), 0u);
  // The subtraction of 2 leaves room for the frame's corner character before the reset string and
  // the line feed after it.
  EXPECT_NE(out.find("\xB3 to the printer"), std::string::npos);
  // The reset string takes the place of the last line feed.
  EXPECT_EQ(out.substr(out.size() - format_special_reset1.get().size() - 2),
            "\xD9" + format_special_reset1.get() + "\n");
  // The device name must not end up as an ordinary file on the current drive.
  EXPECT_FALSE(fs::exists(c_ / "lpt2:"));
}

// --- the joiner --------------------------------------------------------------

TEST_F(Formatter, JoinCopiesTheFilesWithoutFormFeedLines) {
  // This one file has a carriage return, a line that starts with a form feed and a last line
  // without a line feed. The join drops the first two and adds nothing to the last, so "a3" runs
  // straight into the first line of B.TXT.
  write_file(c_ / "A.TXT", "a1\r\na2\n\fpage\na3");
  // A line of 2500 characters has to come through in one piece, with no line feed put in by the
  // copying.
  write_file(c_ / "B.TXT", std::string(2500, 'b') + "\nb2\n");
  write_file(c_ / "ALL.TXT", "old\n");
  EXPECT_EQ(join_files("C:\\A.TXT", "C:\\ALL.TXT", 1), 0);
  EXPECT_EQ(join_files("C:\\B.TXT", "C:\\ALL.TXT", 1), 0);
  EXPECT_EQ(slurp(c_ / "ALL.TXT"), "old\n") << "in place only at the close";
  EXPECT_EQ(join_files(std::string(), "C:\\ALL.TXT", 2), 0);
  EXPECT_EQ(slurp(c_ / "ALL.TXT"), "a1\na2\na3" + std::string(2500, 'b') + "\nb2\n");

  EXPECT_EQ(join_files("C:\\MISSING.TXT", "C:\\ALL.TXT", 1), -1);
  // The key is already waiting when the call starts, so the join stops with 27 and leaves no
  // output file behind.
  key_slot = key::esc;
  EXPECT_EQ(join_files("C:\\A.TXT", "C:\\NEW.TXT", 1), 27);
  EXPECT_FALSE(fs::exists(c_ / "NEW.TXT"));
  // Without this the Escape would still be waiting, and the next call could answer 27 instead of
  // -1.
  key_slot = -1;
  mode_set(mb::show_all_mode);
  // The name has a drive but no backslash after it, and the joiner refuses that in SHOW ALL. It
  // answers with its ordinary message for an output that can't be opened, not with the formatter's
  // message about the path.
  EXPECT_EQ(join_files("C:\\A.TXT", "C:NEW.TXT", 1), -1);
  EXPECT_EQ(shown_messages().back(), "confirm: Can't open output file: C:NEW.TXT");
}

}  // namespace
