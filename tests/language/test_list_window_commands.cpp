// The list-window commands: the tree file exchange under injected faults,
// the list window over the tree, the lists over many directories, the item
// toggles and the new filespec.
#include "language/list_window_commands.h"

#include <filesystem>

#include "filelist/marks.h"
#include "language/parm_file.h"
#include "platform/faulty_file_system.h"
#include "platform/file_system.h"
#include "state/popup_items.h"
#include "tests/language/test_general_commands_fixture.h"
#include "tests/support/files.h"
#include "tree/drives.h"
#include "tree/tree_screen.h"

namespace {

namespace fs = std::filesystem;

// Each test starts from the same small world held twice: directories and files under drives_.c,
// and a tree model naming the same directories. The two have to agree, because the commands take
// the path from the tree and the files from the disk.
class ListWindowCommands : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    fs::create_directories(drives_.c / "OLD");
    // The settings hold DOS paths, while tree_files and temporaries_left reach the same files
    // through drives_.c. Change a name here and the helpers would read and write other files than
    // the command does.
    tree_lst_file_name.set("C:\\FOLDRIX.DAT");
    tree_lst_file_oldname.set("C:\\OLD\\FOLDRIXO.DAT");
    background_tree_make_flag = 0;
    // The number before each name is its depth, so DEEP lies below WORK. The tree lines are 0 for
    // the root, 1 for WORK and 2 for DEEP, and the tests put those numbers in cur_dir.
    tree_test::make_tree({{"C:\\", {{1, "WORK"}, {2, "DEEP"}}}});
    fs::create_directories(drives_.c / "WORK" / "DEEP");
    test_files::spit(drives_.c / "WORK" / "a.txt", "a");
    test_files::spit(drives_.c / "WORK" / "b.txt", "bb");
    cur_disk = 0;
    cur_dir = 0;
    open_popup_set[0] = 0;
    saved_hook_ = window_selection_hook;
  }
  // The hook and the tag queue are globals that outlive the fixture object, so they are put back
  // here. The base class goes last, as it came first in SetUp.
  void TearDown() override {
    window_selection_hook = saved_hook_;
    clear_memory();
    q_free(tag_queue());
    CommandTest::TearDown();
  }
  void tree_files(const std::string& tree, const std::string& old) {
    test_files::spit(drives_.c / "FOLDRIX.DAT", tree);
    test_files::spit(drives_.c / "OLD" / "FOLDRIXO.DAT", old);
  }
  std::pair<std::string, std::string> tree_files() {
    return {test_files::slurp(drives_.c / "FOLDRIX.DAT"), test_files::slurp(drives_.c / "OLD" / "FOLDRIXO.DAT")};
  }
  // The temporary has the same name beside either file, so both directories are searched.
  bool temporaries_left() {
    return fs::exists(drives_.c / "FOLDRIX.TMP") || fs::exists(drives_.c / "OLD" / "FOLDRIX.TMP");
  }
  int refresh_tree() { return tcase_refresh(cmd_refresh, 0, 0, tree_mode); }

  decltype(window_selection_hook) saved_hook_ = nullptr;
};

using Files = std::pair<std::string, std::string>;

// Box answers are queued before the call that reads them. 27 leaves the command with
// LOOP_CONTINUE, 0 refreshes and keeps the files as they are, and 1 exchanges them first. The
// steps build on each other: after the exchange FOLDRIX.DAT holds "old", which the step without a
// second file relies on.
TEST_F(ListWindowCommands, TheTreeFileExchangeAsksFirst) {
  tree_files("new", "old");
  push_box_answer(27);
  EXPECT_EQ(refresh_tree(), LOOP_CONTINUE);
  push_box_answer(0);
  EXPECT_EQ(refresh_tree(), LOOP_REFRESH);
  EXPECT_EQ(tree_files(), Files("new", "old"));
  push_box_answer(1);
  EXPECT_EQ(refresh_tree(), LOOP_REFRESH);
  EXPECT_EQ(tree_files(), Files("old", "new"));
  EXPECT_FALSE(temporaries_left());
  // Nothing to exchange with.
  fs::remove(drives_.c / "OLD" / "FOLDRIXO.DAT");
  push_box_answer(1);
  EXPECT_EQ(refresh_tree(), LOOP_REFRESH);
  EXPECT_EQ(test_files::slurp(drives_.c / "FOLDRIX.DAT"), "old");
  // A background build keeps the files.
  tree_files("new", "old");
  // This flag alone separates this step from the successful exchange above, with the same files
  // and the same answer. The next SetUp sets it back to 0.
  background_tree_make_flag = 1;
  push_box_answer(1);
  EXPECT_EQ(refresh_tree(), LOOP_REFRESH);
  EXPECT_EQ(tree_files(), Files("new", "old"));
  EXPECT_TRUE(shown("**  Unable to Refresh the TREE STRUCTURE!  Background Tree Rebuild in Progress!"));
}

// A clean probe run records the file calls of the exchange, then one run per recorded call repeats
// it with that call failing. Either complete pair is accepted afterwards; a missing, cut or
// doubled text is not.
TEST_F(ListWindowCommands, AFailingStepOfTheExchangeLosesNeitherFile) {
  // One file system, and across file systems (the first rename cannot
  // cross): every step of a clean run is made to fail in turn.
  for (bool across : {false, true}) {
    platform::FaultyFileSystem probe_fs;
    // The probe gets the EXDEV failure too, so that the steps recorded are those of the way taken
    // when the rename cannot cross.
    if (across) probe_fs.fail(platform::FsOp::rename, "FOLDRIX.DAT", EXDEV, 0, 1);
    tree_files("new", "old");
    {
      // The replacement file system is in force only inside this block; the files are set up
      // before it and compared after it.
      platform::ScopedFileSystem use(probe_fs);
      push_box_answer(1);
      ASSERT_EQ(refresh_tree(), LOOP_REFRESH);
    }
    ASSERT_EQ(tree_files(), Files("old", "new")) << across;
    std::vector<platform::FaultyFileSystem::Call> steps;
    for (const auto& c : probe_fs.calls()) {
      using platform::FsOp;
      if (c.op == FsOp::rename || c.op == FsOp::open || c.op == FsOp::write || c.op == FsOp::close ||
          c.op == FsOp::sync || c.op == FsOp::unlink || c.op == FsOp::read) {
        steps.push_back(c);
      }
    }
    // With no recorded steps the loop below would not run once, and the test would pass without
    // having tried anything.
    ASSERT_FALSE(steps.empty());
    for (size_t k = 0; k < steps.size(); ++k) {
      int earlier = 0;
      // One call can be made several times on the same path, so the count of equal calls before
      // step k tells the fault how many to let pass. If steps 3 and 5 were the same write, k = 5
      // gives 1: the first write succeeds and the second fails.
      for (size_t j = 0; j < k; ++j) earlier += steps[j].op == steps[k].op && steps[j].path == steps[k].path;
      SCOPED_TRACE(std::to_string(across) + " step " + std::to_string(k) + " " + steps[k].path);
      tree_files("new", "old");
      platform::FaultyFileSystem faulty;
      if (across) faulty.fail(platform::FsOp::rename, "FOLDRIX.DAT", EXDEV, 0, 1);
      faulty.fail(steps[k].op, steps[k].path, EIO, earlier, 1);
      {
        platform::ScopedFileSystem use(faulty);
        push_box_answer(1);
        push_box_answer(key::esc);  // the error box, if one shows
        EXPECT_EQ(refresh_tree(), LOOP_REFRESH);
      }
      const Files now = tree_files();
      EXPECT_TRUE(now == Files("new", "old") || now == Files("old", "new")) << now.first << " " << now.second;
      // The message is demanded only when the files stayed as they were. A late step can fail with
      // the exchange already in place, and then the new pair is enough.
      if (now == Files("new", "old")) {
        EXPECT_TRUE(shown("Error trying to switch to OLD VXTREE: C:\\OLD\\FOLDRIXO.DAT\n\n"
                          "Most likely BAD PATH [" + temp_disk.get() + "] or INSUFFICIENT DISK SPACE!"));
      }
      // Without this, shown could find the error text of an earlier step and hide that the present
      // one said nothing.
      clear_shown_messages();
    }
  }
}

// The list window as the window loop runs it: records where it opened and
// answers the scripted results.
std::vector<int> loop_results;
// One line per opened window, in the form "left type count". Like the script it is a global, so a
// test that checks it clears it first.
std::vector<std::string> loop_seen;
// Takes the next result off the front of the script. An empty script answers LOOP_CLOSE, so a
// command that opens its window once more than scripted still comes to an end.
void scripted_window(WindowRecord* w, int window_type, int, int& result) {
  loop_seen.push_back(std::to_string(w->left) + " " + std::to_string(window_type) + " " +
                      std::to_string(w->item_count));
  result = loop_results.empty() ? LOOP_CLOSE : loop_results.front();
  if (!loop_results.empty()) loop_results.erase(loop_results.begin());
}

TEST_F(ListWindowCommands, TheTreeListOpensBesideTheDirectoryName) {
  window_selection_hook = scripted_window;
  loop_results = {LOOP_CLOSE};
  loop_seen.clear();
  cur_dir = 1;  // WORK
  // The column is worked out from the tree's state, so cur_dir is set before it and the command
  // runs after it.
  const int beside = tree_name_end_column() + 1;
  EXPECT_EQ(tcase_tree_list(cmd_tree_list, 0, 0, tree_mode), LOOP_CONTINUE);
  EXPECT_EQ(loop_seen, std::vector<std::string>{std::to_string(beside) + " " + std::to_string(window_pc_mode) + " 2"});
  // Closing has to undo what opening did: bit 0 of the popup set, the loaded list and the mode.
  // The refusal below shows what a bit left behind would do to the next list.
  EXPECT_EQ(open_popup_set[0].load() & 1, 0);
  EXPECT_TRUE(file_list.empty());
  EXPECT_EQ(mode.load(), tree_mode);
  // A second list window is refused.
  open_popup_set[0] = 1;
  loop_seen.clear();
  EXPECT_EQ(tcase_tree_list(cmd_tree_list, 0, 0, tree_mode), LOOP_CONTINUE);
  EXPECT_TRUE(loop_seen.empty());
  EXPECT_TRUE(shown("DIRECTORY LIST POPUP is already DISPLAYED!"));
  EXPECT_EQ(beeps(), 1);
}

// The script holds only LOOP_DIR_GONE, so a window opened after it would be closed by the hook's
// default. The cursor is on DEEP, yet the path must end as C:\WORK, the text saved in
// tree_entry_path_text, and not as DEEP's own path.
TEST_F(ListWindowCommands, AVanishedDirectoryReturnsToTheTreeEntryPath) {
  window_selection_hook = scripted_window;
  loop_results = {LOOP_DIR_GONE};
  tree_entry_path_text = "C:\\WORK";
  test_files::spit(drives_.c / "WORK" / "DEEP" / "c.txt", "c");
  cur_dir = 2;  // DEEP
  EXPECT_EQ(tcase_tree_list(cmd_tree_list, 0, 0, tree_mode), LOOP_CONTINUE);
  EXPECT_EQ(current_path.get(), "C:\\WORK");
  EXPECT_TRUE(shown("ERROR:  Directory does not exist!  Please BUILD A NEW TREE!"));
  // SetUp does not reset this global, so the test clears it itself.
  tree_entry_path_text.clear();
}

TEST_F(ListWindowCommands, TheTagListShowsTheTaggedFilesOfEveryDirectory) {
  window_selection_hook = scripted_window;
  loop_seen.clear();
  // Empty with the default filespec: the list ends at once, without a prompt.
  tag_filespec = "*.*";
  loop_results = {};
  EXPECT_EQ(tcase_show_all(208, 0, 0, tree_mode), LOOP_CONTINUE);
  EXPECT_TRUE(loop_seen.empty());
  for (const std::string& m : shown_messages()) EXPECT_EQ(m.find("File Spec"), std::string::npos) << m;
  add_q_unique(tag_queue(), mark_queue_limit, "C:\\WORK\\a.txt");
  // A directory's path is queued beside a file's. The test asks only that one window opens for the
  // two, not what its rows are.
  add_q_unique(tag_queue(), mark_queue_limit, "C:\\WORK\\DEEP");
  loop_results = {LOOP_CLOSE};
  EXPECT_EQ(tcase_show_all(208, 0, 0, tree_mode), LOOP_CONTINUE);
  ASSERT_EQ(loop_seen.size(), 1u);
  // Both mode bits must be off once the list is closed; tag_list_mode left on would refuse the
  // next list, as the last step shows.
  EXPECT_FALSE(mode_on(mb::tag_list_mode));
  EXPECT_FALSE(mode_on(mb::show_all_mode));
  // While the TAG list is shown a second one is refused.
  mode_set(mb::tag_list_mode);
  EXPECT_EQ(tcase_show_all(208, 0, 0, tree_mode), LOOP_CONTINUE);
  EXPECT_TRUE(shown("TAG LIST POPUP is already DISPLAYED!"));
  mode_clear(mb::tag_list_mode);
}

// Tags take the whole way round: set in two directories, stored in the parameter file, dropped
// from memory, loaded and listed. Mixed.Case shows that a name keeps its upper and lower case
// letters on the way.
TEST_F(ListWindowCommands, TagsOfTwoDirectoriesOutlastTheRun) {
  test_files::spit(drives_.c / "WORK" / "DEEP" / "Mixed.Case", "m");
  mode = pc_mode;
  display_mode = display_pc_list;
  for (const char* dir : {"C:\\WORK", "C:\\WORK\\DEEP"}) {
    std::string path = dir;
    ASSERT_EQ(set_path(path, 0), 0);
    current_path.set(path);
    ASSERT_EQ(get_files_list(1, 0, 1, 1, pc_mode, 0), 0);
    for (size_t i = 0; i < file_list.size(); ++i) {
      const std::string name = entry_file_name(file_list[i]);
      // b.txt is left untagged on purpose, so a list that showed whole directories would fail the
      // comparison at the end.
      if (name == "a.txt" || name == "Mixed.Case") tag_proc(8, static_cast<int>(i), pc_mode);
    }
    clear_memory();
  }
  const std::string prm = (drives_.c / "FOLDRIX.PRM").string();
  ASSERT_EQ(parm_store(prm), 0);
  EXPECT_NE(test_files::slurp(prm).find("C:\\WORK\\DEEP\\Mixed.Case"), std::string::npos);
  // The next start reads the file into empty queues.
  for (const char* k = parm_queue_keys; *k; ++k) q_free(*history_queue(*k));
  // The queues were emptied just before, so whatever the list shows from here on came from the
  // file.
  ASSERT_EQ(parm_load(prm), 0);
  mode = tree_mode;
  display_mode = display_tree;
  // The rows are copied while the window is open, because the command frees file_list when the
  // window closes. This hook records paths instead of positions.
  window_selection_hook = [](WindowRecord*, int, int, int& result) {
    for (const FileListEntry& e : file_list) loop_seen.push_back(e.location + "\\" + entry_file_name(e));
    result = LOOP_CLOSE;
  };
  loop_seen.clear();
  EXPECT_EQ(tcase_show_all(208, 0, 0, tree_mode), LOOP_CONTINUE);
  EXPECT_EQ(loop_seen, (std::vector<std::string>{"C:\\WORK\\a.txt", "C:\\WORK\\DEEP\\Mixed.Case"}));
  // parm_load fills more queues than the tag queue, which is the one TearDown frees, so they are
  // emptied here.
  for (const char* k = parm_queue_keys; *k; ++k) q_free(*history_queue(*k));
}

// 113 toggles the mark and 114 the tag, so a second call with the same row takes the first one
// back. The beep count runs on through the test: 1 after the directory, 2 after the tree.
TEST_F(ListWindowCommands, TheTogglesOfOneItem) {
  std::string path = "C:\\WORK";
  ASSERT_EQ(set_path(path, 0), 0);
  current_path.set(path);
  mode = pc_mode;
  display_mode = display_pc_list;
  directories_enabled = 1;
  ASSERT_EQ(get_files_list(1, 0, 1, 1, pc_mode, 0), 0);
  current_window->set(win_list_items);
  int dir = -1, a = -1;
  for (size_t i = 0; i < file_list.size(); ++i) {
    // 0x10 is the DOS directory attribute. The rows are looked up by name so that the test does
    // not depend on the order of the list.
    if (file_list[i].attrib & 0x10 && file_list[i].name == "DEEP") dir = static_cast<int>(i);
    if (entry_file_name(file_list[i]) == "a.txt") a = static_cast<int>(i);
  }
  ASSERT_GE(dir, 0);
  ASSERT_GE(a, 0);
  EXPECT_EQ(tcase_mark(113, 0, dir, pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(file_list[dir].mark, 0);
  tcase_mark(113, 0, a, pc_mode);
  EXPECT_EQ(file_list[a].mark, 1);
  EXPECT_EQ(current_window->marked_count, 1);
  tcase_mark(113, 0, a, pc_mode);
  EXPECT_EQ(current_window->marked_count, 0);
  EXPECT_EQ(current_window->marked_bytes, 0.0);
  tcase_mark(114, 0, a, pc_mode);
  EXPECT_EQ(file_list[a].tag, 1);
  // The queue receives the full path, not the bare name of the row.
  EXPECT_STREQ(q_last(tag_queue()), "C:\\WORK\\a.txt");
  tcase_mark(114, 0, a, pc_mode);
  EXPECT_EQ(q_count(tag_queue()), 0);
  EXPECT_EQ(tcase_mark(113, 0, 0, tree_mode), LOOP_CONTINUE);
  EXPECT_EQ(beeps(), 2);
}

// In a list popup the toggles change the row's own words: a todo row's
// tag and backup reach the queues, a mark counts without bytes; another
// popup's rows name no file to tag.
TEST_F(ListWindowCommands, TheTogglesOfAPopupRow) {
  // The popup's rows are a local vector reached through the global popup_items, so the pointer has
  // to be reset before the test returns.
  std::vector<PopupItem> rows(3);
  rows[0].path = "a.txt";
  rows[1].path = "b.txt";  // rows[2] names no file
  popup_items = &rows;
  current_popup_code = 194;
  // The rows of this popup hold bare names, and the directory comes from here: "a.txt" is queued
  // as "C:\WORK\a.txt".
  todo_file_directory.set("C:\\WORK");
  mode = special_edit_mode;
  current_window->set(win_list_items);
  current_window->marked_bytes = 0;
  current_window->marked_count = 0;
  EXPECT_EQ(tcase_mark(113, 0, 1, special_edit_mode), LOOP_CONTINUE);
  EXPECT_EQ(rows[1].mark, 1);
  EXPECT_EQ(current_window->marked_count, 1);
  EXPECT_EQ(current_window->marked_bytes, 0.0);
  tcase_mark(114, 0, 0, special_edit_mode);
  EXPECT_EQ(rows[0].tag, 1);
  EXPECT_STREQ(q_last(tag_queue()), "C:\\WORK\\a.txt");
  tcase_mark(114, 0, 0, special_edit_mode);
  EXPECT_EQ(rows[0].tag, 0);
  EXPECT_EQ(q_count(tag_queue()), 0);
  tcase_mark(113, 0, 1, special_edit_mode);
  EXPECT_EQ(rows[1].mark, 0);
  EXPECT_EQ(current_window->marked_count, 0);
  EXPECT_EQ(beeps(), 0);
  tcase_mark(114, 0, 2, special_edit_mode);
  tcase_mark(115, 0, 2, special_edit_mode);
  // The row without a path takes neither toggle and does so silently: the count of 1 checked
  // further down belongs to the row past the end.
  EXPECT_EQ(rows[2].tag + rows[2].backup, 0);
  EXPECT_EQ(q_count(tag_queue()), 0);
  EXPECT_EQ(tcase_mark(113, 0, 3, special_edit_mode), LOOP_CONTINUE);  // past the last row
  EXPECT_EQ(beeps(), 1);
  // With this popup code a tag beeps and changes nothing, while a mark still works, since it needs
  // no file name.
  current_popup_code = 191;
  tcase_mark(114, 0, 0, special_edit_mode);
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(rows[0].tag, 0);
  tcase_mark(113, 0, 0, special_edit_mode);
  EXPECT_EQ(rows[0].mark, 1);
  popup_items = nullptr;
  current_popup_code = 0;
}

// The beep count adds up over the calls: one for the filespec in a popup, one for the missing
// directory there. In a list window the latter passes LOOP_MISSING_DIR on without a beep.
TEST_F(ListWindowCommands, TheTreeRebuildsAndANewFilespecWhereItCannotApply) {
  EXPECT_EQ(tcase_new_tree(220, 0, 0, tree_mode), 0);
  EXPECT_EQ(tcase_new_filespec(149, 0, 0, special_edit_mode), LOOP_CONTINUE);
  EXPECT_TRUE(shown("Can't refresh List in this MODE!"));
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(tcase_missing_dir(140, 0, 0, window_pc_mode), LOOP_MISSING_DIR);
  display_mode = display_pc_list;
  EXPECT_EQ(tcase_missing_dir(140, 0, 0, special_edit_mode), LOOP_CONTINUE);
  EXPECT_EQ(beeps(), 2);
}

}  // namespace
