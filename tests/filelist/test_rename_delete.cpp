/*
 * Checks name patterns, date texts, deletion, secure overwriting, renaming, attribute changes and
 * the progress bar, mostly against real files under the fixture's C: directory. A typical case
 * makes its files, calls load() to build the list, finds its row with index_of, runs one function
 * and then compares both the disk and the row. The file list, the current record, the typed date
 * text and the option flags are globals, so they must be set before the call that reads them. The
 * clock and the file system can be swapped, which lets the sharing retries run without waiting.
 */
#include "filelist/rename_delete.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/progress.h"
#include "filelist/file_functions.h"
#include "filelist/file_list.h"
#include "platform/clock.h"
#include "platform/faulty_file_system.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "tests/filelist/list_fixture.h"

namespace {

using namespace list_test;
using platform::FaultyFileSystem;
using platform::FsOp;

// Compares whole lines, so a caller must include the leading "timed: " that is stored with the
// text.
bool shown(const std::string& line) {
  const std::vector<std::string> m = shown_messages();
  return std::find(m.begin(), m.end(), line) != m.end();
}

class Files : public ListTest {
 protected:
  // ASSERT_EQ leaves the function with a plain return, so this helper has to stay void. It must
  // run after the test has made its files, since the list holds what the directory contained at
  // that moment.
  void load() {
    ASSERT_EQ(get_files_list(1, 0, 1, 1, pc_mode, 0), 0);
    full_screen_record();
  }
  // Gives -1 when no row has the name. The tests use the result as an index unchecked, so the name
  // must be a file made before load().
  int index_of(const std::string& name) {
    for (size_t i = 0; i < file_list.size(); ++i)
      if (entry_file_name(file_list[i]) == name) return static_cast<int>(i);
    return -1;
  }
};

TEST(ParseName, Patterns) {
  struct Case {
    const char* old_name;
    const char* pattern;
    const char* result;
  } cases[] = {
      {"REPORT", "*", "REPORT"}, {"REPORT", "NEW?", "NEWO"}, {"REPORT", "??X*", "REXORT"},
      {"A", "???", "A"},         {"TXT", "BAK", "BAK"},     {"", "*", ""},
  };
  for (const Case& c : cases) {
    std::string out;
    parse_name(out, c.old_name, c.pattern);
    EXPECT_EQ(out, c.result) << c.old_name << " " << c.pattern;
  }
}

// 999 marks a field that was not given. Date and time may come in either order, and a part still
// holding its placeholder letters leaves its three fields at 999. A wrong separator, as in
// "12*25/93", makes the whole text fail with 1.
TEST(ConvertDate, Texts) {
  struct Case {
    const char* text;
    int result, month, day, year, hour, minute, second;
  } cases[] = {
      {"12/25/93 10:30:00", 0, 12, 25, 93, 10, 30, 0},
      {"10:30:00 12/25/93", 0, 12, 25, 93, 10, 30, 0},
      {"MM/DD/YR 10:30:00", 0, 999, 999, 999, 10, 30, 0},
      {"12/25/93 HH:MM:SS", 0, 12, 25, 93, 999, 999, 999},
      {"01/02/05 01:02:03", 0, 1, 2, 5, 1, 2, 3},
      {"12*25/93 10:30:00", 1, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int m = 999, d = 999, y = 999, h = 999, mi = 999, s = 999;
    EXPECT_EQ(convert_date(c.text, m, d, y, h, mi, s), c.result) << c.text;
    // After a failure the six values carry no promise, so they are not compared.
    if (c.result != 0) continue;
    EXPECT_EQ(std::vector<int>({m, d, y, h, mi, s}), std::vector<int>({c.month, c.day, c.year, c.hour, c.minute, c.second}))
        << c.text;
  }
  // Nothing given: now.
  int m = 999, d = 999, y = 999, h = 999, mi = 999, s = 999;
  EXPECT_EQ(convert_date("", m, d, y, h, mi, s), 0);
  // The values depend on the day of the run, so only their having been filled in is checked.
  EXPECT_NE(m, 999);
  EXPECT_NE(y, 999);
}

// DOS dates begin in 1980, so 79 cannot mean 1979 and becomes 2079, while 93 stays 1993.
TEST_F(Files, SetDateReadsTwoDigitYearsAsThisCentury) {
  make_file(c_ / "WORK" / "a.txt", 10);
  load();
  const int n = index_of("a.txt");
  struct Case {
    const char* text;
    int year;
  } cases[] = {{"01/02/05 10:30:31", 2005}, {"01/02/79 10:30:31", 2079}, {"01/02/93 10:30:31", 1993}};
  for (const Case& c : cases) {
    // touch_files takes the new date from this global, not from an argument.
    entry_text = c.text;
    EXPECT_EQ(touch_files("C:\\WORK\\a.txt", n), 0);
    platform::FileStat st;
    ASSERT_EQ(platform::file_system().stat((c_ / "WORK" / "a.txt").string(), true, st), 0);
    const uint16_t date = platform::pack_date(st.mtime_ns), time = platform::pack_time(st.mtime_ns);
    // The top seven bits of a DOS date count years from 1980, so 2005 is stored as 25 and 2079 as
    // 99.
    EXPECT_EQ(1980 + (date >> 9), c.year) << c.text;
    EXPECT_EQ((time & 0x1F) * 2, 30);  // 31 seconds store 15 two-second units
    // The row must show the time as stored, so the odd second 31 appears as 30.
    EXPECT_EQ(std::string(file_list[static_cast<size_t>(n)].time_text, 8), "10:30:30");
    EXPECT_EQ(std::string(file_list[static_cast<size_t>(n)].year_text, 2), std::to_string(c.year).substr(2));
  }
}

TEST_F(Files, DeleteCodesAndTheSharingRetries) {
  make_file(c_ / "WORK" / "a.txt", 10);
  std::string message;
  EXPECT_EQ(do_delete("C:\\WORK\\a.txt", message), 0);
  EXPECT_FALSE(fs::exists(c_ / "WORK" / "a.txt"));
  // The file is already gone, so the second call returns 2 and fills in the message.
  EXPECT_EQ(do_delete("C:\\WORK\\a.txt", message), 2);
  EXPECT_EQ(message, "DELETE FAILED: Error - C:\\WORK\\a.txt not found!");

  // A file in use: 20 more tries, 125 ms apart, then the sharing text.
  make_file(c_ / "WORK" / "busy.txt", 10);
  // Sleeps on this clock only add to slept_ms(), so the 2500 ms of retries pass at once. It is a
  // local object and must be uninstalled before the test ends.
  platform::VirtualClock clock;
  platform::set_clock(&clock);
  FaultyFileSystem faulty;
  faulty.busy("busy.txt");
  int result = 0;
  {
    // The faulty file system is in force only inside this block.
    platform::ScopedFileSystem use(faulty);
    result = do_delete("C:\\WORK\\busy.txt", message);
  }
  platform::set_clock(nullptr);
  EXPECT_NE(result, 0);
  EXPECT_EQ(message, "DELETE FAILED: FILE: C:\\WORK\\busy.txt SHARING error!");
  EXPECT_EQ(clock.slept_ms(), 20 * 125);
  EXPECT_TRUE(fs::exists(c_ / "WORK" / "busy.txt"));
}

TEST_F(Files, DeleteKeepsTheRowAndAdjustsTheTotals) {
  make_file(c_ / "WORK" / "a.txt", 100);
  make_file(c_ / "WORK" / "b.txt", 50);
  load();
  const int a = index_of("a.txt");
  // The mark and the totals are set by hand so that the expected results are exact: one marked
  // file of 100 bytes out of 150 leaves no marks and 50 bytes.
  file_list[static_cast<size_t>(a)].mark = 1;
  record_.marked_count = 1;
  record_.marked_bytes = 100;
  record_.total_bytes = 150;
  const size_t rows = file_list.size();
  EXPECT_EQ(delete_proc(38, a, "", 0, 1, pc_mode, 0), 0);
  EXPECT_FALSE(fs::exists(c_ / "WORK" / "a.txt"));
  // The row stays in place under a new name, so the indexes of the other rows remain valid during
  // a run over many files.
  EXPECT_EQ(file_list.size(), rows);
  EXPECT_EQ(file_list[static_cast<size_t>(a)].name, "*DELETED");
  EXPECT_EQ(record_.marked_count, 0);
  EXPECT_EQ(record_.marked_bytes, 0);
  EXPECT_EQ(record_.total_bytes, 50);
}

TEST_F(Files, SecureAloneOverwritesAndKeepsTheEntry) {
  test_files::spit(c_ / "WORK" / "s.txt", "secret");
  load();
  const int n = index_of("s.txt");
  num_secure_writes = 3;
  // Six bytes go in and six X come out: the overwrite keeps the length, and repeating it three
  // times does not append.
  EXPECT_EQ(delete_proc(16, n, "", 1, 0, pc_mode, 0), 0);
  EXPECT_EQ(test_files::slurp(c_ / "WORK" / "s.txt"), "XXXXXX");
  EXPECT_EQ(entry_file_name(file_list[static_cast<size_t>(n)]), "s.txt");
  // A file with a second name is refused.
  fs::create_hard_link(c_ / "WORK" / "s.txt", c_ / "WORK" / "t.txt");
  // Both names lead to the same data, so overwriting through one would destroy the other as well.
  EXPECT_EQ(delete_proc(16, n, "", 1, 0, pc_mode, 0), -1);
  EXPECT_TRUE(shown("timed: SECURE FAILED due to FILE READING/WRITING problems!!"));
}

// A plain POSIX rename silently replaces its target, so a clash has to be caught beforehand. The
// files differ in size, 1 and 2 bytes, so the content of b.txt shows whether it was replaced.
TEST_F(Files, RenameNeverReplacesAndRefusesSeparators) {
  make_file(c_ / "WORK" / "a.txt", 1);
  make_file(c_ / "WORK" / "b.txt", 2);
  load();
  const int a = index_of("a.txt");
  // GLOBAL RENAME onto an existing name.
  EXPECT_EQ(re_name(a, 1, "", "b.*"), -1);
  EXPECT_TRUE(shown("timed: ERROR: RENAME FAILED!!!"));
  EXPECT_EQ(test_files::slurp(c_ / "WORK" / "b.txt"), std::string(2, 'x'));
  EXPECT_EQ(entry_file_name(file_list[static_cast<size_t>(a)]), "a.txt");
  // The same name; a name with a separator.
  EXPECT_EQ(re_name(a, 1, "", "*.*"), -1);
  EXPECT_TRUE(shown("timed: ERROR: ATTEMPTING TO RENAME TO THE SAME FILE NAME!!!!!"));
  std::string text;
  // A slash would turn the new name into a path and move the file to another directory. Here the
  // error comes back in text.
  EXPECT_EQ(re_name_proc(0, a, "a.txt", "x/y.txt", text), -1);
  EXPECT_EQ(text, "ERROR: RENAME FAILED!!!");
  // A pattern that fits.
  EXPECT_EQ(re_name(a, 1, "", "*.BAK"), 0);
  EXPECT_TRUE(fs::exists(c_ / "WORK" / "a.BAK"));
  EXPECT_FALSE(fs::exists(c_ / "WORK" / "a.txt"));
}

TEST_F(Files, AttributeBits) {
  make_file(c_ / "WORK" / "a.txt", 1);
  load();
  const int n = index_of("a.txt");
  struct Case {
    int function;
    uint16_t bit;
  } cases[] = {{29, platform::ATTR_ARCHIVE}, {30, platform::ATTR_SYSTEM}, {32, platform::ATTR_READONLY},
               {33, platform::ATTR_ARCHIVE}, {36, platform::ATTR_READONLY}};
  // The cases share one file, so 33 and 36 meet the archive and read-only bits that 29 and 32 have
  // already flipped. The XOR equals the bit only when nothing else changed, and the list row must
  // change by the same bit as the file.
  for (const Case& c : cases) {
    uint16_t before = 0, after = 0;
    ASSERT_EQ(platform::DosQFileMode("C:\\WORK\\a.txt", before), 0);
    const int16_t entry_before = file_list[static_cast<size_t>(n)].attrib;
    EXPECT_EQ(do_attributes(n, "", c.function, 0), 0) << c.function;
    ASSERT_EQ(platform::DosQFileMode("C:\\WORK\\a.txt", after), 0);
    EXPECT_EQ(before ^ after, c.bit) << c.function;
    EXPECT_EQ(file_list[static_cast<size_t>(n)].attrib ^ entry_before, c.bit);
  }
}

TEST_F(Files, SpeedDeleteRemovesOnlyPlainWritableFiles) {
  make_file(c_ / "WORK" / "a.txt", 1);
  make_file(c_ / "WORK" / ".hidden", 1);
  make_file(c_ / "WORK" / "ro.txt", 1);
  ::chmod((c_ / "WORK" / "ro.txt").c_str(), 0444);
  load();
  // 0x10 is the directory attribute. Every other row is marked, so the hidden and read-only files
  // survive through the delete itself and not for want of a mark.
  for (FileListEntry& e : file_list)
    if (!(e.attrib & 0x10)) e.mark = 1;
  speed_delete_flag = 1;
  FileFunctionRequest r;
  r.window_type = pc_mode;
  r.function_number = 38;
  r.ask_flag = 0;
  r.list_window = current_window;
  r.space_check = 0;
  EXPECT_EQ(window_cmd(r), 0);
  // The flag is global and would otherwise carry over into later tests.
  speed_delete_flag = 0;
  EXPECT_FALSE(fs::exists(c_ / "WORK" / "a.txt"));
  EXPECT_TRUE(fs::exists(c_ / "WORK" / ".hidden"));
  EXPECT_TRUE(fs::exists(c_ / "WORK" / "ro.txt"));
}

TEST(Thermometer, BarHeightAndCells) {
  // Both globals are put back at the end. The checks between are EXPECT and not ASSERT, so a
  // failure still reaches that point.
  const int16_t rows = num_rows.load();
  const int16_t trailers = trailer_line_count.load();
  num_rows = 25;
  trailer_line_count = 2;
  EXPECT_EQ(thermom_bar_height(), 12);
  // 2 of 4 files: half the bar, 50%.
  EXPECT_EQ(thermom_cells(12, 0.5), 6);
  EXPECT_EQ(thermom_cells(12, 1.5), 12);  // never above the height
  std::string verb;
  set_confirm_msg(15, verb);
  // DELET and MOV come back without their final E, while COPY is whole.
  EXPECT_EQ(verb, "DELET");
  set_confirm_msg(53, verb);
  EXPECT_EQ(verb, "MOV");
  set_confirm_msg(6, verb);
  EXPECT_EQ(verb, "COPY");
  num_rows = rows;
  trailer_line_count = trailers;
}

}  // namespace

namespace {

// The thermometer beside a full-screen list: 2 of 4 files done.
TEST_F(Files, ThermometerGolden) {
  full_screen_record();
  record_.item_count = 4;
  record_.marked_count = 4;
  record_.marked_bytes = 400;
  tree_totals = TreeTotals{};
  tree_totals.tt_dirs = 1;
  tree_totals.tt_files = 0;
  tree_totals.tt_total_bytes = 400;
  // The third argument is the size of the file just done, and -1 comes first and -3 last. Two
  // calls with -2 and 100 bytes give 2 files and 200 of 400 bytes, the half-way state kept in the
  // golden screen.
  thermom_popup(37, -1, 0, pc_mode, 0, 1);
  thermom_popup(37, -2, 100, pc_mode, 0, 1);
  thermom_popup(37, -2, 100, pc_mode, 0, 1);
  EXPECT_EQ(tree_totals.tt_files_done, 2);
  EXPECT_EQ(tree_totals.tt_bytes_done, 200);
  EXPECT_EQ(thermometer.column, 8);
  expect_golden("thermometer_list_25.txt", screen_text());
  thermom_popup(37, -3, 0, pc_mode, 0, 1);
}

}  // namespace
