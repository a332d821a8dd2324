// The viewer line buffer, the view box and the full-screen viewer, on a
// headless 25-row screen with files on temporary drives; the reads are
// counted by the fault layer's call log.
#include "filelist/view_box.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/mode_bits.h"
#include "filelist/file_list.h"
#include "include/key_codes.h"
#include "platform/cp437.h"
#include "platform/faulty_file_system.h"
#include "platform/text_width.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "tests/core/test_message_boxes_helpers.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"
#include "tests/tree/tree_fixture.h"

namespace {

using box_test::beeps;
using box_test::expect_golden;
using box_test::row_of;
using box_test::text_at;
using box_test::Typist;
using test_files::spit;

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// Lines of 99 characters, "line N " first.
std::string long_lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    text += line + std::string(99 - line.size(), '.') + "\n";
  }
  return text;
}
std::string long_stored(int i) {
  std::string line = "line " + std::to_string(i) + " ";
  return line + std::string(74 - line.size(), '.');
}

// Line i of numbered_lines as the table keeps it at width w.
std::string stored(int i, int w) { return platform::fit_to_width("line " + std::to_string(i), w); }

int reads(const platform::FaultyFileSystem& fs) {
  const auto calls = fs.calls();
  return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                        [](const auto& c) { return c.op == platform::FsOp::read; }));
}

std::string glyph_at(int row, int column) { return text_at(row, column, column); }
std::string cp(int n) { return platform::cp437_char_text(n); }

class ViewBox : public box_test::BoxTest {
 protected:
  void SetUp() override {
    saved_popup_item_hook_ = popup_item_file_name_hook;
    BoxTest::SetUp();
    drives.use();
    viewer_line_buffer = ViewerLineBuffer{};
    free_view_box_area();
    view_box_shown = false;
    file_list.clear();
    file_no = 0;
    current_popup_code = 0;
    mode = window_pc_mode;
    show_file_contents_flag = 1;
    show_file_number_lines = 4;
    // The list window over the tree lists the tree's current directory.
    tree_test::make_tree({{"C:\\", {{1, "DIR"}, {1, "OTHER"}}}});
    cur_dir = 1;
    current_path.set("C:\\DIR");
  }
  void TearDown() override {
    free_showlines();
    viewer_line_buffer = ViewerLineBuffer{};
    free_view_box_area();
    view_box_shown = false;
    file_list.clear();
    popup_item_file_name_hook = saved_popup_item_hook_;
    cur_dir = 0;
    BoxTest::TearDown();
  }
  std::string (*saved_popup_item_hook_)(int) = nullptr;

  // A file on C: and the drive name of it.
  std::string file(const std::string& name, const std::string& text) {
    spit(drives.c / name, text);
    return "C:\\" + name;
  }
  // A file of C:\DIR (or of dir) and its list item, read as the loader
  // reads one.
  int item(const std::string& name, const std::string& text, const std::string& dir = "DIR") {
    spit(drives.c / dir / name, text);
    file_list.emplace_back();
    const int n = static_cast<int>(file_list.size()) - 1;
    EXPECT_EQ(set_edit_item("C:\\" + dir + "\\" + name, n), 0) << name;
    return n;
  }
  // Item n as the delete function leaves it.
  static void mark_deleted(int n) {
    FileListEntry& e = file_list[static_cast<size_t>(n)];
    e.name = "*DELETED";
    e.ext.clear();
    e.real_name.clear();
    e.location = "0";
  }
  // Column 77 of the box's rows, top to bottom.
  static std::vector<std::string> marks() {
    std::vector<std::string> out;
    for (int row = 20; row <= 23; ++row) out.push_back(glyph_at(row, 77));
    return out;
  }

  TempDrives drives;
};

// ---- the line buffer

TEST_F(ViewBox, GetLineCutsAndPadsToTheWidth) {
  const std::string a74(74, 'a');
  spit(drives.c / "widths.txt", a74 + "\n" + a74 + "b\n" + a74 + "bc\n" + "dos\r\n" + "\n" +
                                    std::string("a\0b", 3) + "\n" + std::string(80, 'u') + "\xC3\xBC\n" + "last");
  ViewerStream stream;
  ASSERT_EQ(stream.open("C:\\widths.txt"), 0);
  const std::vector<std::string> want = {
      a74 + " ",                                // 74 characters: whole, padded to 75
      a74,                                      // 75: the first 74
      a74,                                      // 76: the first 74
      "dos" + std::string(72, ' '),             // CR LF ends the line
      std::string(75, ' '),                     // an empty line
      std::string("a\0b", 3) + std::string(72, ' '),  // a NUL byte is kept
      std::string(74, 'u'),                     // cut by columns
      "last" + std::string(71, ' '),            // no line feed at the end
  };
  std::string line;
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_TRUE(GetLine(line, 75, stream)) << i;
    EXPECT_EQ(line, want[i]) << i;
  }
  EXPECT_FALSE(GetLine(line, 75, stream));
  EXPECT_FALSE(GetLine(line, 75, stream));
}

TEST_F(ViewBox, ALineFeedNotMetWithin64KiBEndsTheLine) {
  spit(drives.c / "one.bin", std::string(200000, 'x'));
  ViewerStream stream;
  ASSERT_EQ(stream.open("C:\\one.bin"), 0);
  std::vector<size_t> lengths;
  for (std::string line; stream.read_line(line);) lengths.push_back(line.size());
  EXPECT_EQ(lengths, (std::vector<size_t>{65536, 65536, 65536, 200000 - 3 * 65536}));
}

TEST_F(ViewBox, ReadFilePagesByKey) {
  struct Step {
    int key, first, end;
  };
  struct Case {
    const char* what;
    int lines, n;
    std::vector<Step> steps;
  } cases[] = {
      {"empty file", 0, 4, {{0, 0, 4}, {key::end, 0, 4}, {key::down, 0, 4}, {1, 0, 4}}},
      {"one line on a page of one", 1, 1, {{0, 0, 1}, {key::down, 0, 1}, {key::end, 0, 1}}},
      {"one line on a page of four", 1, 4, {{0, 0, 4}, {key::down, 0, 4}}},
      {"three lines", 3, 4, {{0, 0, 4}, {key::down, 0, 4}, {key::end, 0, 4}, {key::up, 0, 4}}},
      {"ten lines",
       10,
       4,
       {{0, 0, 4},
        {0, 4, 8},
        {0, 6, 10},
        {1, 2, 6},
        {key::up, 1, 5},
        {key::home, 0, 4},
        {key::end, 6, 10},
        {key::down, 6, 10},
        {0, 6, 10},
        {key::up, 5, 9},
        {key::down, 6, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = file("paged.txt", numbered_lines(c.lines));
    free_showlines();
    for (const Step& s : c.steps) {
      SCOPED_TRACE("key " + std::to_string(s.key));
      const std::vector<std::string>& table = VXReadFile(name, c.n, 75, s.key);
      const ViewerLineBuffer& v = viewer_line_buffer;
      EXPECT_EQ(v.first_shown, s.first);
      EXPECT_EQ(v.end_shown, s.end);
      ASSERT_EQ(table.size(), static_cast<size_t>(viewer_line_slots));
      for (int i = s.first; i < s.end; ++i) EXPECT_EQ(table[i], i < c.lines ? stored(i, 75) : "") << i;
    }
    // Each file was read to its end by the steps.
    EXPECT_TRUE(viewer_line_buffer.end_met);
    EXPECT_EQ(viewer_line_buffer.end_line, c.lines - 1);
  }
  EXPECT_TRUE(beeps().empty());
}

TEST_F(ViewBox, EndStopsAtTheLineLimitAndPagingBackReadsNothing) {
  const std::string name = file("long.txt", long_lines(5000));
  platform::FaultyFileSystem fs;
  platform::ScopedFileSystem use(fs);
  VXReadFile(name, 4, 75, 0);
  EXPECT_EQ(reads(fs), 1);  // one block for the first page
  VXReadFile(name, 4, 75, key::end);
  EXPECT_EQ(reads(fs), 2);  // 1164 lines of 100 bytes: one block more
  const std::vector<std::string>& table = viewer_line_buffer.lines;
  EXPECT_EQ(viewer_line_buffer.first_shown, 1159);
  EXPECT_EQ(viewer_line_buffer.end_shown, 1163);
  EXPECT_EQ(viewer_line_buffer.lines_read, viewer_line_slots);
  EXPECT_FALSE(viewer_line_buffer.end_met);
  EXPECT_EQ(table[1162], long_stored(1162));
  EXPECT_EQ(beeps(), std::vector<std::string>{"BEEP 1000 100"});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"flash: Browser Memory Limit Reached - File Truncated!"});
  EXPECT_EQ(middle_box_offset.load(), 0);

  fs.clear();
  VXReadFile(name, 4, 75, 1);
  EXPECT_EQ(viewer_line_buffer.first_shown, 1155);
  EXPECT_EQ(viewer_line_buffer.end_shown, 1159);
  VXReadFile(name, 4, 75, key::down);
  EXPECT_EQ(viewer_line_buffer.first_shown, 1156);
  VXReadFile(name, 4, 75, key::home);
  EXPECT_EQ(viewer_line_buffer.first_shown, 0);
  EXPECT_EQ(reads(fs), 0);
  EXPECT_EQ(table[0], long_stored(0));

  // Forward at the limit: the same page, the beep and the message again.
  VXReadFile(name, 4, 75, key::end);
  VXReadFile(name, 4, 75, key::down);
  EXPECT_EQ(viewer_line_buffer.first_shown, 1159);
  EXPECT_EQ(viewer_line_buffer.end_shown, 1163);
  EXPECT_EQ(beeps().size(), 3u);
  EXPECT_EQ(reads(fs), 0);
}

TEST_F(ViewBox, AFileThatCannotBeOpenedShowsAnEmptyPage) {
  ::mkfifo((drives.c / "pipe").c_str(), 0600);
  std::filesystem::create_directories(drives.c / "adir");
  for (const char* name : {"C:\\missing.txt", "C:\\pipe", "C:\\adir"}) {
    SCOPED_TRACE(name);
    free_showlines();
    const std::vector<std::string>& table = VXReadFile(name, 4, 75, 0);
    EXPECT_FALSE(viewer_line_buffer.file);
    EXPECT_EQ(viewer_line_buffer.first_shown, 0);
    EXPECT_EQ(viewer_line_buffer.end_shown, 4);
    EXPECT_TRUE(std::all_of(table.begin(), table.begin() + 4, [](const std::string& l) { return l.empty(); }));
  }
}

// ---- the view box

TEST_F(ViewBox, TheBoxShowsTheItemUnderTheCursor) {
  paint_list_screen();
  mode = window_pc_mode;
  const int n = item("notes.txt", "first line\n\tindented\nthird\n");
  display_view_contents(n, 0, 1, 0, window_pc_mode);
  EXPECT_TRUE(view_box_shown.load());
  expect_golden("view_box_25.txt", platform::screen_dump_text());
  // The title is the name in upper case; the file keeps its own name.
  EXPECT_NE(row_of(platform::screen_dump_text(), 24).find(" NOTES.TXT "), std::string::npos);
  // Three lines in a box of four: a blank row and the end mark.
  EXPECT_EQ(marks(), (std::vector<std::string>{cp(0xC2), cp(0xB3), cp(0xB3), cp(0xC1)}));
  EXPECT_EQ(text_at(23, 2, 76), std::string(75, ' '));
}

TEST_F(ViewBox, TheScrollMarksFollowThePage) {
  const int ten = item("TEN.TXT", numbered_lines(10));
  const int long_file = item("LONG.TXT", numbered_lines(5000));
  const std::string up = cp(0x1E), down = cp(0x1F), bar = cp(0xB3);
  display_view_contents(ten, 0, 1, 0, window_pc_mode);
  EXPECT_EQ(marks(), (std::vector<std::string>{cp(0xC2), bar, bar, down}));
  display_view_contents(ten, 0, 0, 0, window_pc_mode);
  EXPECT_EQ(marks(), (std::vector<std::string>{up, bar, bar, down}));  // the end is not met yet
  display_view_contents(ten, 0, 0, 0, window_pc_mode);
  EXPECT_EQ(marks(), (std::vector<std::string>{up, bar, bar, cp(0xC1)}));
  EXPECT_EQ(text_at(23, 2, 8), "line 9 ");
  // keep draws the page as it stands, without reading.
  display_view_contents(ten, key::home, 0, 1, window_pc_mode);
  EXPECT_EQ(viewer_line_buffer.first_shown, 6);
  // Another item: the old file is forgotten.
  display_view_contents(long_file, key::end, 1, 0, window_pc_mode);
  EXPECT_EQ(viewer_line_buffer.end_shown, 1163);
  EXPECT_EQ(marks(), (std::vector<std::string>{up, bar, bar, cp(0xC1)}));
  EXPECT_EQ(text_at(23, 2, 11), "line 1162 ");
}

TEST_F(ViewBox, WhereTheBoxStaysAway) {
  const int n = item("A.TXT", "text\n");
  const std::string blank = platform::screen_dump_text();
  struct Case {
    const char* what;
    int window_type, contents, lines;
    bool running;
  } cases[] = {
      {"the view box is not wanted", window_pc_mode, 0, 4, false},
      {"no lines", window_pc_mode, 1, 0, false},
      {"a full-screen list", pc_mode, 1, 4, false},
      {"the tree", tree_mode, 1, 4, false},
      {"a file function runs", window_pc_mode, 1, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    show_file_contents_flag = static_cast<int16_t>(c.contents);
    show_file_number_lines = static_cast<int16_t>(c.lines);
    mode_put(mb::file_function_running, c.running);
    display_view_contents(n, 0, 1, 0, c.window_type);
    EXPECT_EQ(platform::screen_dump_text(), blank);
    EXPECT_FALSE(view_box_shown.load());
  }
  mode_clear(mb::file_function_running);
}

TEST_F(ViewBox, NamesOfGoneItemsMultiDirectoryListsAndTodoPopups) {
  // A file named as a gone item is never opened for it.
  spit(drives.c / "DIR" / "*DELETED", "not to be shown\n");
  const int gone = item("gone.txt", "gone\n");
  mark_deleted(gone);
  display_view_contents(gone, 0, 1, 0, window_pc_mode);
  std::string untitled = cp(219);
  for (int i = 0; i < 78; ++i) untitled += cp(220);
  EXPECT_EQ(row_of(platform::screen_dump_text(), 24), untitled + cp(219));
  EXPECT_EQ(text_at(20, 2, 76), std::string(75, ' '));

  // In a multi-directory list the title is the full name, from the item's
  // own directory.
  const int mixed = item("Mixed.Txt", "mixed case\n", "OTHER");
  file_list[static_cast<size_t>(mixed)].location = "C:\\OTHER";
  mode_set(mb::tag_list_mode);
  mode_set(mb::show_all_mode);
  display_view_contents(mixed, 0, 1, 0, window_pc_mode);
  EXPECT_NE(row_of(platform::screen_dump_text(), 24).find(" C:\\OTHER\\MIXED.TXT "), std::string::npos);
  EXPECT_EQ(text_at(20, 2, 11), "mixed case");
  mode_clear(mb::tag_list_mode);
  mode_clear(mb::show_all_mode);

  // A TODO popup names its file through its item.
  static std::string todo_file;
  todo_file = file("todo.txt", "to do\n");
  popup_item_file_name_hook = [](int) { return todo_file; };
  mode = special_edit_mode;
  current_popup_code = 194;
  view_box_shown = false;
  display_view_contents(0, 0, 1, 0, special_edit_mode);
  EXPECT_EQ(text_at(20, 2, 6), "to do");
  EXPECT_NE(row_of(platform::screen_dump_text(), 24).find(" C:\\TODO.TXT "), std::string::npos);
  // An item without a directory is in the popup's directory.
  spit(drives.c / "TODOS" / "plain.txt", "plain\n");
  todo_file_directory.set("C:\\TODOS\\");
  todo_file = "plain.txt";
  display_view_contents(0, 0, 1, 0, special_edit_mode);
  EXPECT_EQ(text_at(20, 2, 6), "plain");
  EXPECT_NE(row_of(platform::screen_dump_text(), 24).find(" C:\\TODOS\\PLAIN.TXT "), std::string::npos);
}

// ---- the viewer

class Viewer : public ViewBox {
 protected:
  // The viewer on name with keys typed at its waits (Escape added); the
  // screens it showed at each wait.
  std::vector<std::string> view(const std::string& name, std::vector<int> keys) {
    keys.push_back(key::esc);
    Typist typist(keys);
    EXPECT_EQ(foldrix_viewer(name), 0);
    EXPECT_EQ(typist.left_over(), 0u);
    return typist.screens();
  }
};

TEST_F(Viewer, ShowsTheFirstPageWithItsMarks) {
  paint_tree_screen();
  mode = tree_mode;
  std::string text = "A first line\n\n" + std::string(90, '-') + "|after ninety\n";
  for (int i = 3; i < 60; ++i) text += "line " + std::to_string(i) + "\n";
  const std::string name = file("help.txt", text);
  const std::vector<std::string> screens = view(name, {key::page_down, key::end, key::end});
  ASSERT_EQ(screens.size(), 4u);
  expect_golden("viewer_first_page_25.txt", screens[0]);
  expect_golden("viewer_last_page_25.txt", screens[2]);
  EXPECT_EQ(screens[3], screens[2]);  // End on the last page: a beep, nothing new
  EXPECT_EQ(beeps(), std::vector<std::string>{"BEEP 1000 100"});
  // The viewer leaves the screen to its caller, the clock as it found it.
  EXPECT_FALSE(mode_on(mb::viewer_active));
  EXPECT_FALSE(mode_on(mb::raw_key_mode));
  EXPECT_FALSE(view_box_area_held.load());
  EXPECT_EQ(clock_row.load(), 24);
  EXPECT_EQ(clock_column.load(), 29);
  EXPECT_FALSE(viewer_line_buffer.file);
}

TEST_F(Viewer, ShiftsStayWithinTheLine) {
  std::string wide;
  for (int i = 0; i < 400; ++i) wide += static_cast<char>('A' + i % 26);
  const std::string name = file("wide.txt", wide + "\n");
  std::vector<int> keys(8, key::a_right);  // 0 -> 320 in steps of 40
  keys.push_back(key::right);              // refused at 320
  for (int i = 0; i < 7; ++i) keys.push_back(key::a_left);  // -> 40
  for (int i = 0; i < 10; ++i) keys.push_back(key::left);   // -> 30
  keys.push_back(key::a_left);                               // -> 0, refused at the end
  keys.push_back(key::left);                                 // refused at 0
  const std::vector<std::string> screens = view(name, keys);
  ASSERT_EQ(screens.size(), keys.size() + 1);
  auto row = [&](size_t wait, int r) { return row_of(screens[wait], r); };
  EXPECT_EQ(row(0, 1), wide.substr(0, 80));
  // A line of 400 characters keeps 399.
  EXPECT_EQ(row(8, 1), wide.substr(320, 79) + " ");
  EXPECT_EQ(row(9, 1), wide.substr(320, 79) + " ");
  EXPECT_EQ(row(26, 1), wide.substr(30, 80));
  EXPECT_EQ(row(27, 1), wide.substr(0, 80));
  // The pointers: right only while the text can go further, left once shifted.
  EXPECT_EQ(box_test::cols(row(0, 24), 5, 5), cp(219));  // the frame until the first shift
  EXPECT_EQ(box_test::cols(row(0, 24), 74, 74), cp(0x10));
  EXPECT_EQ(box_test::cols(row(8, 24), 5, 5), cp(0x11));
  EXPECT_EQ(box_test::cols(row(8, 24), 74, 74), " ");
  EXPECT_EQ(box_test::cols(row(26, 24), 74, 74), cp(0x10));
  EXPECT_EQ(box_test::cols(row(27, 24), 5, 5), " ");
  EXPECT_EQ(beeps().size(), 3u);  // Right at 320, Alt-Left from 30, Left at 0
}

TEST_F(Viewer, AWideCharacterAcrossTheLeftEdgeShowsAsABlank) {
  std::string wide = "x";
  for (int i = 0; i < 100; ++i) wide += "\xE6\x97\xA5";  // two columns each
  const std::string name = file("wide.txt", wide + "\n");
  const std::vector<std::string> screens = view(name, {key::right, key::right});
  std::string shifted = " ";
  for (int i = 0; i < 39; ++i) shifted += "\xE6\x97\xA5";
  EXPECT_EQ(row_of(screens[1], 1), wide.substr(1, 40 * 3));
  EXPECT_EQ(row_of(screens[2], 1), shifted + " ");
}

TEST_F(Viewer, TheViewBoxPageSurvivesTheViewer) {
  const int n = item("TEN.TXT", numbered_lines(10));
  display_view_contents(n, 0, 1, 0, window_pc_mode);
  display_view_contents(n, key::down, 0, 0, window_pc_mode);
  const std::string name = file("other.txt", numbered_lines(100));
  const std::vector<std::string> screens = view(name, {key::page_down});
  EXPECT_EQ(box_test::cols(row_of(screens[1], 1), 0, 7), "line 23 ");
  const ViewerLineBuffer& v = viewer_line_buffer;
  ASSERT_TRUE(v.file);
  EXPECT_EQ(v.first_shown, 1);
  EXPECT_EQ(v.end_shown, 5);
  EXPECT_EQ(v.lines_read, 5);
  // The box goes on from where it was, in the same file.
  display_view_contents(n, key::down, 0, 0, window_pc_mode);
  EXPECT_EQ(text_at(20, 2, 8), "line 2 ");
}

}  // namespace
