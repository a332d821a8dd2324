#include "language/file_function_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filelist/file_list.h"
#include "include/loop_results.h"
#include "platform/sessions.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "tests/filelist/list_fixture.h"

namespace {

using namespace list_test;

class FileFunctionCommands : public ListTest {
 protected:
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
  platform::set_switch_list_fixture(std::vector<platform::SwitchEntry>{{"RUN.BAT", 3, 0}},
                                    [&](const platform::SwitchEntry& e) {
                                      tried.push_back(e.title);
                                      return true;
                                    });
  clear_shown_messages();
  case_switch_session(142, no_statement, 0, pc_mode);
  EXPECT_EQ(tried, std::vector<std::string>{"RUN.BAT"});
  for (const std::string& m : shown_messages()) EXPECT_EQ(m.find("was not found"), std::string::npos) << m;
  case_switch_session(143, no_statement, 0, pc_mode);
  EXPECT_EQ(shown_messages().back(), "flash: 3270 SESSION was not found!");
  platform::set_switch_list_fixture(std::nullopt);
}

TEST(TestWaitFlag, EditorsAndPagersDoNotPause) {
  editor_file_name.set("vi");
  pager_file_name.set("less");
  EXPECT_EQ(test_wait_flag("vi notes.txt"), 0);
  EXPECT_EQ(test_wait_flag("VI"), 0);
  EXPECT_EQ(test_wait_flag("less -R x"), 0);
  EXPECT_EQ(test_wait_flag("view x"), 1);
  EXPECT_EQ(test_wait_flag("ls -l"), 1);
}

}  // namespace
