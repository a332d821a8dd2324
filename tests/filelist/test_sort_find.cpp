// Sorting and finding: the sort-key merge, the comparison, the sort of a
// list, the name search's passes, the popup row search and the tree find.
#include "filelist/sort_find.h"

#include "include/command_numbers.h"
#include "tests/filelist/list_fixture.h"
#include "tests/tree/tree_fixture.h"
#include "tree/tree_model.h"

namespace list_test {
namespace {

FileListEntry entry(const std::string& name, const std::string& ext = "", const std::string& size = "       1") {
  FileListEntry e;
  e.name = name;
  e.ext = ext;
  e.size_text = size;
  e.location = "C:\\WORK";
  return e;
}

uint16_t dos_date(int year, int month, int day) {
  return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

class SortFind : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    sort_dir = 0;
    full_screen_record();
  }
  void TearDown() override {
    sort_key_text = "ntdsmp";
    ListTest::TearDown();
  }
  static void keys(std::initializer_list<int> list) {
    sort_key_count = static_cast<int16_t>(list.size());
    int i = 0;
    for (int k : list) sort_key_list[i++] = static_cast<int16_t>(k);
  }
  void use(std::vector<FileListEntry> v) {
    file_list = std::move(v);
    file_list_count = record_.item_count = static_cast<int32_t>(file_list.size());
  }
};

TEST(SortKeys, TypedLettersMergeWithTheOldOrder) {
  struct Case {
    const char* typed;
    const char* old;
    int count;
    const char* want;
  } cases[] = {
      {"s", "ntdsmp", 5, "sntdm"},    // the p beyond the key count goes
      {"neds", "ntdsmp", 5, "nedst"},  // '*' in a plain list: the t fills the fifth place
      {"ntmds", "ntdsmp", 6, "ntmdsp"},  // '*' in a host list
      {"nepds", "ntdsmp", 6, "nepdst"},  // '*' in a SHOW ALL list
      {"", "ntdsmp", 5, "ntdsm"},        // an empty answer keeps the old order
      {"e", "ntdsm", 5, "entds"},        // t and e both stay
      {"ss", "ntdsmp", 5, "sntd"},       // a letter once
      {"D", "ntdsmp", 5, "dntsm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(merge_sort_keys(c.typed, c.old, c.count), c.want) << c.typed << " on " << c.old;
  }
}

TEST_F(SortFind, TheComparisonOfTwoEntries) {
  FileListEntry deleted = entry("*DELETED");
  FileListEntry nameless = entry("");
  FileListEntry ab = entry("AB"), abc = entry("abc"), abd = entry("ABD");
  FileListEntry at_a = entry("X"), at_ab = entry("X");
  at_a.location = "C:\\A";
  at_ab.location = "C:\\AB";
  FileListEntry old = entry("F"), recent = entry("F");
  old.write_date = dos_date(1999, 12, 31);
  recent.write_date = dos_date(2003, 1, 1);
  FileListEntry big = entry("F", "", "100,000,000"), smaller = entry("F", "", " 99,999,999");
  FileListEntry accented = entry("\xC3\xA9"), z = entry("Z");
  struct Case {
    const char* what;
    std::initializer_list<int> keys;
    const FileListEntry &a, &b;
    int want_ascending, want_descending;  // the sign
  } cases[] = {
      {"a gone entry goes last", {3}, deleted, ab, 1, 1},
      {"whatever the direction", {3}, ab, deleted, -1, -1},
      {"a nameless entry too", {3}, nameless, ab, 1, 1},
      {"two gone entries are equal", {3}, deleted, nameless, 0, 0},
      {"AB before ABC", {3}, ab, abc, -1, 1},
      {"ABC after AB", {3}, abc, ab, 1, -1},
      {"letters fold", {3}, abc, abd, -1, 1},
      {"bytes, not the locale", {3}, accented, z, 1, -1},
      {"C:\\A and C:\\AB: the next key decides", {5, 3}, at_a, at_ab, 0, 0},
      {"2003 after 1999", {6}, recent, old, 1, -1},
      {"sizes as numbers", {7}, big, smaller, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    keys(c.keys);
    sort_dir = 0;
    const int asc = compare(c.a, c.b);
    sort_dir = 1;
    const int desc = compare(c.a, c.b);
    EXPECT_EQ((asc > 0) - (asc < 0), c.want_ascending);
    EXPECT_EQ((desc > 0) - (desc < 0), c.want_descending);
  }
  EXPECT_LT(window_compare("abc", "ABD"), 0);
  EXPECT_EQ(window_compare("Row", "ROW"), 0);
}

TEST_F(SortFind, AListIsSortedByTheDefaultKeys) {
  sort_key_list[4] = 7;  // 'm' sets no key in a PC list: the last sort's code stays
  FileListEntry b_old = entry("b", "txt", "       5"), b_new = entry("b", "txt", "       3");
  b_old.location = "C:\\OTHER";
  b_new.location = "C:\\WORK";
  b_old.write_date = dos_date(1999, 1, 1);
  b_new.write_date = dos_date(2003, 1, 1);
  use({entry("*DELETED"), entry("c", "txt"), b_new, entry("a", "z"), b_old, entry("a", "txt"), entry("c", "txt")});
  do_sort(static_cast<int>(file_list.size()));
  EXPECT_EQ(std::vector<int16_t>(sort_key_list, sort_key_list + 5), (std::vector<int16_t>{3, 4, 6, 7, 7}));
  EXPECT_EQ(list_names(), (std::vector<std::string>{"a.txt", "a.z", "b.txt", "b.txt", "c.txt", "*DELETED"}));
  EXPECT_EQ(file_list[2].location, "C:\\OTHER");  // the older first
  EXPECT_EQ(record_.item_count, 6);               // the duplicate went
  sort_dir = 1;
  do_sort(static_cast<int>(file_list.size()));
  EXPECT_EQ(list_names(), (std::vector<std::string>{"c.txt", "b.txt", "b.txt", "a.z", "a.txt", "*DELETED"}));
  // A long list is sorted behind the please-wait box.
  num_files_sort_search_msg = 3;
  confirm_error_msgs_flag = 0;
  do_sort(static_cast<int>(file_list.size()));
  EXPECT_EQ(shown_messages().front().rfind("middle: Files are being sorted.  Please wait...", 0), 0u);
}

TEST_F(SortFind, TheNameSearchWalksItsPasses) {
  use({entry("zab", "c"), entry("ab", "c"), entry("q", "c"), entry("ab", "c"), entry("xaby", "c")});
  std::vector<int> found = {find_next_name("ab.c", 0, 5, 1, 1)};
  for (int i = 0; i < 5; ++i) found.push_back(find_next_name("ab.c", 0, 5, found.back(), 0));
  // Exact below, exact from the top, then those that only hold the text.
  EXPECT_EQ(found, (std::vector<int>{3, 1, 0, 4, -1, -1}));
  EXPECT_EQ(find_next_name("ab.c", 0, 5, 4, 1), 1);  // a new search starts over
  EXPECT_EQ(find_next_name("ab.c", 0, 0, 0, 1), -1);
}

TEST_F(SortFind, APopupFindsTheWholeRowFirst) {
  std::vector<std::string> rows = {"START", "XABY", "AB", "other"};
  WindowRecord popup;
  popup.items = &rows;
  EXPECT_EQ(vx_find_search_string_proc(&popup, "ab", 0), 2);
  EXPECT_EQ(vx_find_search_string_proc(&popup, "ab", 2), 2);  // the current row last
  EXPECT_EQ(vx_find_search_string_proc(&popup, "xab", 2), 1);
  EXPECT_EQ(vx_find_search_string_proc(&popup, "none", 0), -1);
}

TEST_F(SortFind, TheFindCommandsInAList) {
  std::vector<FileListEntry> v;
  for (int i = 10; i < 60; ++i) v.push_back(entry("file" + std::to_string(i), "txt"));
  use(v);
  record_.set(win_list_items);
  record_.clear(win_find_by_text);
  vx_find_move_proc(&record_, 0);
  // find_next before any find: a list window over the tree repeats the tree find.
  mode = window_pc_mode;
  EXPECT_EQ(tcase_find(cmd_find_next, 0, 0, window_pc_mode), LOOP_FIND_PASS);
  mode = pc_mode;
  EXPECT_EQ(tcase_find(cmd_find_next, 0, 0, pc_mode), LOOP_CONTINUE);
  saved_find_text.clear();
  EXPECT_EQ(tcase_find(cmd_find_save, 0, 0, pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(file_no.load(), 0);
  // The saved text searches from the top; the last name moves the page.
  saved_find_text = "file59.txt";
  EXPECT_EQ(tcase_find(cmd_find_save, 0, 3, pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(file_no.load(), 49);
  EXPECT_GT(record_.first_shown, 0);
  // find_next goes on with that search: nothing more matches, the cursor stays.
  list_find_text = "file59.txt";
  mode_set(mb::find_string_set);
  EXPECT_EQ(tcase_find(cmd_find_next, 0, 49, pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(file_no.load(), 49);
  EXPECT_EQ(shown_messages().back(), "confirm: NO MATCH FOUND!");
  saved_find_text = "file12.txt";
  EXPECT_EQ(tcase_find(cmd_find_save, 0, 49, pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(file_no.load(), 2);
  saved_find_text.clear();
  // An empty list has nothing to find.
  use({});
  EXPECT_EQ(tcase_find(cmd_find, 0, 0, pc_mode), LOOP_CONTINUE);
}

class TreeFind : public SortFind {
 protected:
  void SetUp() override {
    SortFind::SetUp();
    tree_test::make_tree({{"C:\\", {{1, "SUB"}, {1, "WORK"}}}, {"D:\\", {{1, "SUB"}}}});
    cur_disk = 1;
    cur_dir = 0;
    mode = tree_mode;
    display_mode = display_tree;
  }
  int find(int command, const std::string& text, int resume) {
    if (!text.empty()) tree_find_name = text;
    if (command == cmd_find) tree_find_path.clear();
    return tcase_find_proc(command == cmd_find, command, 1, tree_find_name, tree_find_path, resume, 0, tree_mode);
  }
};

TEST_F(TreeFind, ADriveFindsItsRoot) {
  EXPECT_EQ(find(cmd_find, "C:", 0), 1);
  EXPECT_EQ(cur_disk.load(), 0);
  EXPECT_EQ(cur_dir.load(), 0);
  EXPECT_EQ(current_path.get(), "C:\\");
}

TEST_F(TreeFind, EveryOccurrenceOnceThenTheSearchStartsOver) {
  const std::string all = "All occurrences of the directory you requested have been found!";
  EXPECT_EQ(find(cmd_find, "sub", 0), 1);
  const std::string first = current_path.get();
  EXPECT_EQ(find(cmd_find_next, "", 1), 1);
  EXPECT_NE(current_path.get(), first);
  EXPECT_EQ(find(cmd_find_next, "", 1), 0);
  EXPECT_EQ(tree_find_exhausted, 1);
  EXPECT_EQ(find(cmd_find_next, "", 1), 1);
  EXPECT_EQ(current_path.get(), first);
  EXPECT_EQ(tree_find_exhausted, 0);
  int reports = 0;
  for (const std::string& m : shown_messages()) reports += m.find(all) != std::string::npos;
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(find(cmd_find, "MISSING", 0), 0);
  EXPECT_NE(shown_messages().back().find("ERROR:  Directory does not exist!  Please BUILD A NEW TREE!"),
            std::string::npos);
}

}  // namespace
}  // namespace list_test
