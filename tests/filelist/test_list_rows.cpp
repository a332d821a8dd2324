// List rows, header and trailer: the row text of every kind of item, the
// header's size field, the sums, the trailer lines, the status line of a
// list window and the cursor bar.
#include "filelist/list_rows.h"

#include <gtest/gtest.h>

#include "tests/filelist/list_fixture.h"

namespace {

using namespace list_test;

// The rows are tested without a disk: entry makes a complete item with a fixed date and time, and
// row_of returns the built row as text. The column positions are globals, so a test calls
// set_display_variables for the same view type before it asks for a row.
class Rows : public ListTest {
 protected:
  // The size is text that is already padded, eight characters by default. The host name and type
  // follow the eight-character rule, with "X" for a missing extension. The date and time parts are
  // copied without a terminating null.
  static FileListEntry entry(const std::string& real_name, const std::string& size = "      42") {
    FileListEntry e;
    const size_t dot = real_name.find('.');
    e.name = real_name.substr(0, dot);
    e.ext = dot == std::string::npos ? std::string() : real_name.substr(dot + 1);
    e.real_name = real_name;
    e.fn = e.name.substr(0, 8);
    e.ft = e.ext.empty() ? "X" : e.ext.substr(0, 8);
    e.fm = "A1";
    e.size_text = size;
    std::copy_n(" 5", 2, e.month_text);
    std::copy_n("09", 2, e.day_text);
    std::copy_n("94", 2, e.year_text);
    std::copy_n(" 8:05:06", 8, e.time_text);
    return e;
  }
  static std::string row_of(int n, int width, int full, int view_type) {
    ListRow row;
    build_main_line(n, row, width, full, view_type);
    return list_row_text(row);
  }
};

TEST_F(Rows, TheRowTextOfAnItem) {
  file_list = {entry("report.txt"), entry("long name.text"), entry("SUB", "       0"), entry("marked.c"),
               entry("flags.dat"), entry("data.bin")};
  // 0x10 is the directory attribute; it puts a backslash before the name and DIR in the attribute
  // column.
  file_list[2].attrib = 0x10;
  file_list[2].tag = 1;  // never shown for a directory
  file_list[3].mark = 1;
  // Read-only, hidden and archive give the letters R, H and A. The tag adds T and the backup mark
  // adds B, which makes the "RHATB" expected below.
  file_list[4].attrib = 0x01 | 0x02 | 0x20;
  file_list[4].tag = 1;
  file_list[4].backup = 'B';
  file_list[5].binary = 1;
  struct Case {
    const char* what;
    int n, view_type, width, full, date_shown;
    const char* want;
  } cases[] = {
      {"wide: names, host names, attributes, size, date and time", 0, pc_mode, 80, 0, 0,
       " report.txt         report   txt      A1                  42   5-09-94   8:05:06"},
      {"a long name: the mark, 12 characters, the blank shown", 1, pc_mode, 80, 0, 0,
       "+long\u25A0name.te       long nam text     A1                  42   5-09-94   8:05:06"},
      {"a directory", 2, pc_mode, 80, 0, 0,
       "\\SUB                SUB      X        A1    DIR            0   5-09-94   8:05:06"},
      {"a marked item", 3, window_pc_mode, 38, 0, 0, "\u25BAmarked.c          42        8:05:06"},
      {"the attribute column", 4, window_pc_mode, 38, 0, 0, " flags.dat         42 RHATB  8:05:06"},
      {"narrow with the date", 0, window_pc_mode, 38, 0, 1, " report.txt        42        5-09-94"},
      {"narrow with date and time for the print list", 0, window_pc_mode, 80, 1, 0,
       " report.txt        42        5-09-94   8:05:06"},
      {"cut at the width", 0, window_pc_mode, 20, 0, 0, " report.txt        4"},
      {"cut three further with the date", 0, window_pc_mode, 20, 0, 1, " report.txt        42  "},
      {"the binary mark in the full-screen list", 5, pc_mode, 80, 0, 0,
       " data.bin         B data     bin      A1                  42   5-09-94   8:05:06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_display_variables(c.view_type);
    // A narrow row has room for one of the two, so this switch puts the date where the time would
    // be. With full set the row carries both, whatever the switch says here.
    window_date_shown = static_cast<int16_t>(c.date_shown);
    EXPECT_EQ(row_of(c.n, c.width, c.full, c.view_type), c.want);
  }
  // The switch is global and the last case need not be the one that clears it.
  window_date_shown = 0;
}

TEST_F(Rows, HostRowsAndGoneItems) {
  mode_set(mb::host_mode);
  file_list = {entry("x"), entry("y")};
  file_list[0].fn = "PROFILE";
  file_list[0].ft = "EXEC";
  file_list[0].fm = "A1";
  file_list[0].name = "PROFILE";
  // With real_name empty, the PC name in the row, "PROFILE.EXE", can only come from name and ext.
  file_list[0].ext = "EXE";
  file_list[0].real_name.clear();
  file_list[0].size_text = "   1234 ";  // the host's column ends in a blank
  // A mark of 3 draws the same sign as the mark of 1 in a PC list.
  file_list[0].mark = 3;
  // In a host list the sign of a gone item sits in fn, while a PC list has it in name.
  file_list[1].fn = "*RENAMED";
  set_display_variables(mf_mode);
  EXPECT_EQ(row_of(0, 80, 0, mf_mode),
            "\u25BAPROFILE  EXEC     A1      PROFILE.EXE" + std::string(15, ' ') + "1234      5-09-94   8:05:06");
  EXPECT_EQ(row_of(1, 80, 0, mf_mode), " ********** FILE RENAMED ***********");
  set_display_variables(window_mf_mode);
  // In the window the size column, 21, directly follows the two characters of the mode at 19, so
  // "A1" and "1234" touch. The leading blanks of the size text are dropped in both host layouts.
  EXPECT_EQ(row_of(0, 40, 0, window_mf_mode), "\u25BAPROFILE  EXEC     A11234    8:05:06");
  mode_clear(mb::host_mode);

  struct Gone {
    const char* name;
    mb::Flag list;
    const char* banner;
  } gone[] = {
      {"*DELETED", mb::find_string_set, "*** FILE DELETED ****"},
      {"*SDELETED", mb::find_string_set, " FILE SECURE DELETED "},
      {"*RENAMED", mb::find_string_set, "*** FILE RENAMED ****"},
      {"*REMOVED", mb::find_string_set, "*** FILE REMOVED ****"},
      {"*REMOVED", mb::tag_list_mode, "*** FILE UNTAGGED ***"},
      {"*REMOVED", mb::dynamic_backup_list_mode, "** FILE UNBACKUPED **"},
  };
  // The same "*REMOVED" reads differently by list, since leaving a tag or backup list does not
  // remove the file. Each banner is 21 characters long, so the rows of gone items are equally
  // wide.
  for (const Gone& g : gone) {
    SCOPED_TRACE(g.banner);
    // The list bit of the case before must go first, or two kinds of list would be set at once.
    mode_bits_reset();
    mode_set(g.list);
    file_list = {entry("a.txt")};
    file_list[0].name = g.name;
    set_display_variables(pc_mode);
    EXPECT_EQ(row_of(0, 80, 0, pc_mode), std::string(" *******") + g.banner + "*******");
  }
}

TEST_F(Rows, TheColumnsOfEachLayout) {
  struct Case {
    int view_type;
    bool host, tag_list;
    DisplayVariables want;
  } cases[] = {
      {pc_mode, false, false, {44, 53, 62, 0, 20, 29, 38, 18}},
      {window_pc_mode, false, false, {22, 14, 28, 0, 0, 0, 0, 0}},
      {pc_mode, false, true, {22, 14, 28, 0, 20, 29, 38, 18}},
      {mf_mode, true, false, {44, 53, 62, 27, 0, 10, 19, 23}},
      {window_mf_mode, true, false, {22, 21, 28, 25, 0, 10, 19, 23}},
  };
  // A tag list in the full-screen view mixes two layouts: attributes, size and date stand where
  // the narrow window has them, at 22, 14 and 28, while the host columns stay at 20, 29 and 38.
  for (const Case& c : cases) {
    mode_bits_reset();
    mode_put(mb::host_mode, c.host);
    mode_put(mb::tag_list_mode, c.tag_list);
    set_display_variables(c.view_type);
    DisplayVariables got;
    save_display_variables(got);
    SCOPED_TRACE(std::to_string(c.view_type) + (c.host ? " host" : "") + (c.tag_list ? " tag" : ""));
    EXPECT_EQ(got.attr, c.want.attr);
    EXPECT_EQ(got.size, c.want.size);
    EXPECT_EQ(got.date, c.want.date);
    EXPECT_EQ(got.pc_name, c.want.pc_name);
    EXPECT_EQ(got.host_name, c.want.host_name);
    EXPECT_EQ(got.host_type, c.want.host_type);
    EXPECT_EQ(got.host_mode, c.want.host_mode);
    EXPECT_EQ(got.binary, c.want.binary);
  }
  // Saving and resetting lets one layout be used in between and the other put back. After the
  // window layout the date column must return from 28 to 62 and the host name column from 0 to 20.
  DisplayVariables wide;
  mode_bits_reset();
  set_display_variables(pc_mode);
  save_display_variables(wide);
  set_display_variables(window_pc_mode);
  reset_display_variables(wide);
  EXPECT_EQ(date_col.load(), 62);
  EXPECT_EQ(host_name_col.load(), 20);
}

TEST_F(Rows, TheSumsLeaveGoneFilesOut) {
  file_list = {entry("a", "     100"), entry("b", "      20"), entry("c", "       3"), entry("d", "    4000")};
  file_list[0].mark = 1;
  file_list[1].name = "*RENAMED";  // still on the disk
  file_list[1].mark = 1;
  file_list[2].name = "*DELETED";
  file_list[3].name = "*REMOVED";
  // Both sums come from the size texts: 100 + 20 = 120. The deleted and the removed item count in
  // neither, and the renamed one counts in both because its file still exists.
  set_dir_marked_proc();
  EXPECT_EQ(record_.marked_count, 2);
  EXPECT_EQ(record_.marked_bytes, 120);
  EXPECT_EQ(record_.total_bytes, 120);
}

TEST_F(Rows, TheHeaderSizeField) {
  full_screen_record();
  // Bytes are shown up to 10239; from 10240, ten times 1024, the field changes to KBYTES with two
  // decimals, and 1048576 gives 1.00 MEG. A host list shows its number as blocks without dividing
  // it.
  struct Case {
    double bytes;
    bool host;
    const char* want;
  } cases[] = {
      {10239, false, "   10239 BYTES Dir Size"}, {10240, false, "  10.00 KBYTES Dir Size"},
      {1048576, false, "      1.00 MEG Dir Size"},  {512, true, "    512 BLOCKS Dir Size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    mode_put(mb::host_mode, c.host);
    // With no marked items the field shows the total of the directory; with any marked it shows
    // their sum instead.
    record_.marked_count = 0;
    record_.total_bytes = c.bytes;
    header_mark(pc_mode);
    EXPECT_EQ(screen_at(0, 57, 23), c.want);
  }
  mode_clear(mb::host_mode);
  record_.marked_count = 2;
  record_.marked_bytes = 2048;
  header_mark(pc_mode);
  // The longer text starts at column 53 instead of 57, as both fields end at the right edge of the
  // 80 columns. 2048 is still below the limit for KBYTES.
  EXPECT_EQ(screen_at(0, 53, 27), "    2048 BYTES Marked Files");
  // Counts of more than three digits grow to the left of their places.
  file_list.assign(12345, entry("f"));
  record_.item_count = 12345;
  header("C:\\WORK", pc_mode);
  EXPECT_EQ(screen_at(1, 50, 30), "      12345 Files     0 Marked");
}

TEST_F(Rows, TheTrailerLines) {
  trailer0.set("");
  trailer1.set("");
  trailer2.set("only the third");
  // There is one line for three texts, so the two empty ones must not use it up and the third
  // lands on the last screen row.
  trailer_line_count = 1;
  trailer(pc_mode);
  EXPECT_EQ(screen_row(24), platform::fit_to_width("only the third", 80));
  // An attribute holds the background in its high four bits and the text colour in the low four.
  EXPECT_EQ(attr_at(24, 0), (trailer_back_color.load() << 4) | trailer_fore_color.load());
}

TEST_F(Rows, TheStatusLineOfAListWindow) {
  mode = window_pc_mode;
  WindowHeader h;
  h.texts = {"  DIR: WORK [*.*]"};
  // The record keeps only a pointer to this local object, so it has to be cleared before the test
  // returns.
  record_.header = &h;
  record_.top = 4;
  record_.left = 20;
  // The status line goes to row 6, the top 4 plus this margin of 2, and the title stays one row
  // above it.
  record_.top_margin = 2;
  record_.first_text_column = 23;
  record_.last_text_column = 61;
  record_.item_count = 7;
  struct Case {
    int marked;
    double bytes;
    const char* want;
  } cases[] = {
      {0, 900, "  TOTAL FILES     7 SIZE     900 B "},
      {2, 20480, "  MARKED FILES    2 SIZE   20.00 KB"},
      {0, 5 * 1048576.0, "  TOTAL FILES     7 SIZE    5.00 MB"},
  };
  for (const Case& c : cases) {
    // The next line stores the size in the field that belongs to the case. The other field keeps
    // its old value, so the third case also shows that a leftover marked sum is ignored when
    // nothing is marked.
    record_.marked_count = c.marked;
    (c.marked ? record_.marked_bytes : record_.total_bytes) = c.bytes;
    // Drawing clears this flag, so it is set again for each case to have the title drawn too.
    record_.set(win_redraw_header);
    header_mark(window_pc_mode);
    EXPECT_EQ(screen_at(6, 23, static_cast<int>(std::string(c.want).size())), c.want);
    EXPECT_EQ(screen_at(5, 22, 17), "  DIR: WORK [*.*]");
    EXPECT_FALSE(record_.has(win_redraw_header));
  }
  record_.header = nullptr;
}

TEST_F(Rows, TheCursorBarInColourAndMonochrome) {
  file_list = {entry("a.txt"), entry("b.txt")};
  full_screen_record();
  record_.item_count = 2;
  set_display_variables(pc_mode);
  // Item 0 is drawn on screen row 3, so item 1, where the cursor goes, is on row 4.
  show_rows(3, 0, 21, 1, pc_mode);
  file_no = 1;
  record_.cursor_row = 1;
  // The last argument switches the bar on with 1 and off with 0. Shifting the attribute by four
  // bits leaves the background, the part a colour bar changes.
  show_current_option(&record_, 1);
  EXPECT_EQ(attr_at(4, 1) >> 4, hilite_color.load());
  EXPECT_EQ(attr_at(3, 1) >> 4, list_screen_back_color.load());
  show_current_option(&record_, 0);
  EXPECT_EQ(attr_at(4, 1) >> 4, list_screen_back_color.load());
  // Monochrome swaps the colours of the text.
  mono_flag = 1;
  // Read while the bar is off, so it holds the row's normal colours. Exchanging the two halves
  // turns 0x17 into 0x71, and switching the bar off must bring back the exact old value.
  const int plain = attr_at(4, 1);
  show_current_option(&record_, 1);
  EXPECT_EQ(attr_at(4, 1), ((plain & 0x0F) << 4) | (plain >> 4));
  show_current_option(&record_, 0);
  EXPECT_EQ(attr_at(4, 1), plain);
  // The flag is global, and left set it would change the bar in later tests.
  mono_flag = 0;
}

TEST_F(Rows, ClearingTheMessages) {
  message_row = 1;
  // The row is filled with a visible character so that a cleared, a redrawn and an untouched line
  // can be told apart.
  put_screen(0, 1, 0, std::string(80, '#'), 7, 0);
  // With the main view hidden the message row is blanked in the tree's colours, not in those of
  // the list.
  mode_set(mb::main_view_hidden);
  vx_clear_messages();
  EXPECT_EQ(screen_row(1), std::string(80, ' '));
  EXPECT_EQ(attr_at(1, 0), (tree_back_color.load() << 4) | tree_fore_color.load());
  mode_clear(mb::main_view_hidden);
  // On a full-screen list the message line is in the header, drawn again.
  put_screen(0, 1, 0, std::string(80, '#'), 7, 0);
  full_screen_record();
  vx_clear_messages();
  EXPECT_EQ(screen_at(1, 0, 5), "Mode ");
  // A SHOW ALL run keeps its message line.
  mode_set(mb::show_all_mode);
  put_screen(0, 1, 0, std::string(80, '#'), 7, 0);
  vx_clear_messages();
  EXPECT_EQ(screen_row(1), std::string(80, '#'));
}

}  // namespace
