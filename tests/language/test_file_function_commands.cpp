/*
 * Calls the command handlers directly with a command number and checks the global state they
 * leave: marks and binary flags in the file list, the tree's disks, the current path and the
 * messages shown. Both fixtures stand on ListTest and its temporary drives; one loads a list of
 * two files, the other turns to the tree screen. Keys have to be in the input pipe before a
 * handler runs, because it reads its answers from there. Modes, queues and keys are global, so
 * whatever a test leaves behind can reach the next one.
 */
#include "language/file_function_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/mode_bits.h"
#include "filelist/file_list.h"
#include "filelist/marks.h"
#include "include/window_types.h"
#include "platform/threads.h"
#include "include/loop_results.h"
#include "platform/process.h"
#include "platform/sessions.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "state/current_path.h"
#include "tests/filelist/list_fixture.h"
#include "tests/tree/tree_fixture.h"
#include "tree/drives.h"

namespace {

using namespace list_test;

class FileFunctionCommands : public ListTest {
 protected:
  // The window record is filled by hand after the list, so that the handlers find a list window
  // with the right item count. A failed ASSERT here leaves only this helper; the test itself goes
  // on.
  void load() {
    make_file(c_ / "WORK" / "a.txt", 100);
    make_file(c_ / "WORK" / "b.txt", 50);
    ASSERT_EQ(get_files_list(1, 0, 1, 1, pc_mode, 0), 0);
    full_screen_record();
    record_.item_count = static_cast<int32_t>(file_list.size());
    record_.set(win_list_items);
  }
};

TEST_F(FileFunctionCommands, BinaryTogglesOfTheMarkedEntries) {
  load();
  // Only a.txt is marked, so the expected 100 marked bytes also show that the 50 of b.txt are not
  // counted.
  for (FileListEntry& e : file_list) e.mark = entry_file_name(e) == "a.txt" ? 1 : 0;
  EXPECT_EQ(case_toggle(224, no_statement, 0, pc_mode), LOOP_CONTINUE);
  for (const FileListEntry& e : file_list) EXPECT_EQ(e.binary, entry_file_name(e) == "a.txt" ? 1 : 0);
  EXPECT_EQ(record_.marked_bytes, 100);
  EXPECT_EQ(case_toggle(223, no_statement, 0, pc_mode), LOOP_CONTINUE);
  for (const FileListEntry& e : file_list) EXPECT_EQ(e.binary, 0);
  // Nothing marked: every flag stays and the marked bytes are 0.
  for (FileListEntry& e : file_list) e.mark = 0;
  EXPECT_EQ(case_toggle(224, no_statement, 0, pc_mode), LOOP_CONTINUE);
  for (const FileListEntry& e : file_list) EXPECT_EQ(e.binary, 0);
  EXPECT_EQ(record_.marked_bytes, 0);
}

TEST_F(FileFunctionCommands, MarkAllTogglesGoToTheMarks) {
  load();
  auto marked = [] {
    int n = 0;
    for (const FileListEntry& e : file_list) n += e.mark != 0;
    return n;
  };
  int files = 0;
  // Directories are left out of the count, as mark all is expected to pass them over. The check
  // for more than 0 files keeps the comparison below from holding on an empty list.
  for (const FileListEntry& e : file_list) files += (e.attrib & platform::ATTR_DIRECTORY) == 0;
  ASSERT_GT(files, 0);
  case_toggle(125, no_statement, 0, pc_mode);
  EXPECT_EQ(marked(), files);
  case_toggle(126, no_statement, 0, pc_mode);
  EXPECT_EQ(marked(), 0);
  // Not on the tree screen.
  case_toggle(125, no_statement, 0, 3);
  EXPECT_EQ(marked(), 0);
}

TEST_F(FileFunctionCommands, TheDosSwitchTriesTheOtherNames) {
  // The switch list holds a .BAT task only: DOS and .COM are tried first.
  std::vector<std::string> tried;
  // The callback stands for the switch itself: it notes the title chosen and reports success. It
  // holds a reference to tried, so the fixture has to be removed before the test returns.
  platform::set_switch_list_fixture(std::vector<platform::SwitchEntry>{{"RUN.BAT", 3, 0}},
                                    [&](const platform::SwitchEntry& e) {
                                      tried.push_back(e.title);
                                      return true;
                                    });
  clear_shown_messages();
  case_switch_session(142, no_statement, 0, pc_mode);
  EXPECT_EQ(tried, std::vector<std::string>{"RUN.BAT"});
  // The names tried before RUN.BAT miss, but a miss must not be reported when a later name is
  // found.
  for (const std::string& m : shown_messages()) EXPECT_EQ(m.find("was not found"), std::string::npos) << m;
  case_switch_session(143, no_statement, 0, pc_mode);
  EXPECT_EQ(shown_messages().back(), "flash: 3270 SESSION was not found!");
  platform::set_switch_list_fixture(std::nullopt);
}

TEST_F(FileFunctionCommands, TheCommandLineOfAMultiDirectoryListRunsInTheItemsDirectory) {
  // The listed file lies outside the current directory C:\WORK, so the output of pwd tells in
  // which of the two the command ran.
  fs::create_directories(c_ / "OTHER");
  make_file(c_ / "OTHER" / "c.txt", 10);
  enter("C:\\WORK");
  // A TAG list is a multi-directory list like SHOW ALL's.
  q_free(tag_queue());
  add_q_unique(tag_queue(), 100, "C:\\OTHER\\c.txt");
  mode_set(mb::tag_list_mode);
  mode_set(mb::show_all_mode);
  mode = window_pc_mode;
  ASSERT_EQ(get_files_list(1, 0, 1, 1, window_pc_mode, 0), 0);
  full_screen_record();
  file_no = 0;
  command_line_rtn = 0;
  mouseenabled = 9999;  // no mouse to switch off for a child
  const fs::path out = base_ / "where.txt";
  platform::input_pipe().discard();
  // The command is typed key by key, as a user would. The single quotes keep a blank in the
  // temporary path from splitting the redirection.
  for (char c : "pwd -P > '" + out.string() + "'") platform::input_pipe().write({static_cast<uint16_t>(c), 0, 0});
  platform::input_pipe().write({13, 0, 0});
  platform::input_pipe().write({13, 0, 0});  // the key after the command
  EXPECT_EQ(case_os2_call(146, no_statement, 0, window_pc_mode), LOOP_CONTINUE);
  // pwd -P prints the path with links resolved, so the expected path is resolved too; a temporary
  // directory behind a link would differ otherwise.
  EXPECT_EQ(test_files::slurp(out), fs::canonical(c_ / "OTHER").string() + "\n");
  // The list's own directory is current again.
  std::string cwd;
  get_path(cwd);
  EXPECT_EQ(cwd, "C:\\WORK");
  // Modes, tag queue, terminal and leftover keys outlive the test and are put back by hand.
  mode_clear(mb::show_all_mode);
  mode_clear(mb::tag_list_mode);
  q_free(tag_queue());
  platform::take_back_terminal();
  platform::input_pipe().discard();
}

// The first word of the command is compared whole and without regard to case: "VI" matches the
// editor, while "view x" merely begins with its name and still pauses.
TEST(TestWaitFlag, EditorsAndPagersDoNotPause) {
  editor_file_name.set("vi");
  pager_file_name.set("less");
  EXPECT_EQ(test_wait_flag("vi notes.txt"), 0);
  EXPECT_EQ(test_wait_flag("VI"), 0);
  EXPECT_EQ(test_wait_flag("less -R x"), 0);
  EXPECT_EQ(test_wait_flag("view x"), 1);
  EXPECT_EQ(test_wait_flag("ls -l"), 1);
}

// The tree disk commands and insert_dir on a tree of temporary drives.
class TreeDiskCommands : public ListTest {
 protected:
  void SetUp() override {
    // The base goes first, since it provides the drive directory c_ used on the next line.
    ListTest::SetUp();
    fs::create_directories(c_ / "WORK");
    platform::input_pipe().discard();
    ask_tree_speed_function_flag = 0;
    mode = tree_mode;
    display_mode = display_tree;
    message_row = 2;
  }
  void TearDown() override {
    platform::input_pipe().discard();
    ListTest::TearDown();
  }
  // A field's text replaced by text, then Enter.
  static void answer(const std::string& text) {
    // Four backspaces (8) empty a field holding up to four characters, such as an earlier answer,
    // before the new text and Enter (13) are typed.
    for (int i = 0; i < 4; ++i) platform::input_pipe().write({8, 0, 0});
    for (char c : text) platform::input_pipe().write({static_cast<uint16_t>(c), 0, 0});
    platform::input_pipe().write({13, 0, 0});
  }
  static std::vector<std::string> roots() {
    std::vector<std::string> r;
    // The lock is held until the function returns, and the paths are copied out, so the caller can
    // compare them without it. Entry 0 of a disk is its root.
    TreeLock lock = lock_tree();
    for (int d = 0; d < tree_model().tree_disk_count; ++d) r.push_back(tree_model().disk(d).entries[0].path);
    return r;
  }
  static int run(int command) { return tcase_functions_mark(command, no_statement, 0, tree_mode); }
};

TEST_F(TreeDiskCommands, InsertAfterAndBeforeTakeOneCapitalLetter) {
  tree_test::make_tree({{"C:\\", {{1, "WORK"}}}});
  answer("D");
  EXPECT_EQ(run(249), LOOP_CONTINUE);
  EXPECT_EQ(roots(), (std::vector<std::string>{"C:\\", "D:\\"}));
  // The new disk becomes the current one with the cursor on its root, and the current path
  // follows.
  EXPECT_EQ(cur_disk.load(), 1);
  EXPECT_EQ(cur_dir.load(), 0);
  std::string cwd;
  get_path(cwd);
  EXPECT_EQ(cwd, "D:\\");
  EXPECT_TRUE(mode_on(mb::tree_modified));

  // A lower-case letter is refused and asked again.
  upcase = 0;
  // Back to C:, the first disk, so that inserting before it puts the new one at index 0. A second
  // D: is accepted, which gives D:, C:, D:.
  cur_disk = 0;
  clear_shown_messages();
  answer("d");
  answer("D");
  EXPECT_EQ(run(250), LOOP_CONTINUE);
  EXPECT_EQ(roots(), (std::vector<std::string>{"D:\\", "C:\\", "D:\\"}));
  EXPECT_EQ(cur_disk.load(), 0);
  const auto m = shown_messages();
  // The text is searched for inside each message, because messages are recorded with their kind in
  // front, such as "timed: ".
  EXPECT_TRUE(std::any_of(m.begin(), m.end(), [](const std::string& t) {
    return t.find("Illegal Drive Letter.  Please enter a letter 'A' thru 'Z'!") != std::string::npos;
  })) << testing::PrintToString(m);

  // Escape changes nothing.
  platform::input_pipe().write({27, 0, 0});
  EXPECT_EQ(run(249), LOOP_CONTINUE);
  EXPECT_EQ(roots().size(), 3u);
}

TEST_F(TreeDiskCommands, DeleteDiskKeepsTheLastOne) {
  tree_test::make_tree({{"C:\\", {{1, "WORK"}}}, {"D:\\", {}}});
  // The last of the two disks is deleted, so index 1 no longer exists and the cursor has to fall
  // back to disk 0.
  cur_disk = 1;
  EXPECT_EQ(run(251), LOOP_CONTINUE);
  EXPECT_EQ(roots(), std::vector<std::string>{"C:\\"});
  EXPECT_EQ(cur_disk.load(), 0);
  // delete_dir on a root is the disk's delete.
  clear_shown_messages();
  EXPECT_EQ(run(45), LOOP_CONTINUE);
  EXPECT_EQ(roots(), std::vector<std::string>{"C:\\"});
  const auto m = shown_messages();
  EXPECT_NE(std::find(m.begin(), m.end(), "timed: Can't delete DISK, only ONE DISK IS LEFT IN TREE!"), m.end());
}

TEST_F(TreeDiskCommands, InsertDirEntersTheNewDirectory) {
  tree_test::make_tree({{"C:\\", {{1, "WORK"}}}, {"D:\\", {}}});
  cur_disk = 0;
  cur_dir = 1;  // C:\WORK
  // The name is typed without a path and is created below the directory under the cursor. The
  // checks cover the real directory, the tree cursor and the current path, which must agree.
  answer("NEW");
  EXPECT_EQ(run(46), LOOP_CONTINUE);
  EXPECT_TRUE(fs::is_directory(c_ / "WORK" / "NEW"));
  EXPECT_EQ(tree_entry_path(cur_disk.load(), cur_dir.load()), "C:\\WORK\\NEW");
  std::string cwd;
  get_path(cwd);
  EXPECT_EQ(cwd, "C:\\WORK\\NEW");
}

}  // namespace
