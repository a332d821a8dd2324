// The tree directory commands on temporary drives: the disk changes and
// the tree in memory follows without a new build; refusals and failures
// leave both as they were.
#include <cerrno>

#include "include/command_numbers.h"
#include "include/key_codes.h"
#include "platform/file_system.h"
#include "tests/tree/tree_commands_fixture.h"

namespace {

using namespace tree_test;

using TreeCommands = TreeCommandsTest;

// A B A C under A B, a sibling Z after it, and AB beside A at the top.
const std::vector<Dir> nested = {{1, "A"}, {2, "B"}, {3, "A"}, {4, "C"}, {3, "Z"}, {1, "AB"}};

// The name A occurs both at the top and at the third level. Only the third-level part of the path
// may change, in the cursor line and in C below it; Z is the first line outside the subtree and
// must stay as it is.
TEST_F(TreeCommands, RenameFollowsTheSubtreeAndStopsAtTheFirstLineOutsideIt) {
  disk_and_tree(nested, 3);  // T:\A\B\A
  // Key 5 empties the edit field, which starts out with the old name; X and Enter then give the
  // new one.
  type("\x05X\r");
  EXPECT_EQ(tree_cmd_rename(), 0);
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\A", "T:\\A\\B", "T:\\A\\B\\X", "T:\\A\\B\\X\\C",
                                                   "T:\\A\\B\\Z", "T:\\AB"}));
  EXPECT_TRUE(fs::is_directory(dir_ / "A/B/X/C"));
  EXPECT_FALSE(fs::exists(dir_ / "A/B/A"));
  EXPECT_TRUE(fs::is_directory(dir_ / "A/B/Z"));
  EXPECT_EQ(grid_line(3), "\u2502   \u251C\u2500X");
  EXPECT_EQ(current_path.get(), "T:\\A\\B\\X");
  EXPECT_EQ(tree_edited.load(), 1);
  {
    TreeLock lock = lock_tree();
    EXPECT_EQ(tree_model().entry(0, 3).name, "X");
    // The length is stored beside the name, so a rename has to update both.
    EXPECT_EQ(tree_model().entry(0, 3).name_length, 1);
  }
  // The line on screen shows the new name.
  EXPECT_EQ(screen_at(3 - v_off + tree_window_top, 5, 2), "\u2500X");
}

// A plain POSIX rename silently replaces an empty directory, so the command has to notice the
// existing Z by itself. The other names would move the directory out of A\B or name no new entry
// at all.
TEST_F(TreeCommands, RenameRefusesNamesThatLeaveTheParentAndNeverReplaces) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"../x", "say: ERROR: RENAME FAILED!!!"},
      {"a/b", "say: ERROR: RENAME FAILED!!!"},
      {"..", "say: ERROR: RENAME FAILED!!!"},
      {".", "say: ERROR: RENAME FAILED!!!"},
      {"Z", "say: ERROR: RENAME FAILED!!!"},  // an existing, empty sibling
  };
  for (const Case& c : cases) {
    disk_and_tree(nested, 3);
    // With this directory on disk, a/b has an existing parent and the system would accept the
    // move. The refusal must therefore come from the check of the name.
    fs::create_directories(dir_ / "A/B/a");
    clear_shown_messages();
    type(std::string("\x05") + c.typed + "\r");
    EXPECT_EQ(tree_cmd_rename(), -1) << c.typed;
    EXPECT_TRUE(shown(c.message)) << c.typed;
    EXPECT_TRUE(fs::is_directory(dir_ / "A/B/A/C")) << c.typed;
    // Had A\B\A replaced Z, its subdirectory C would now be inside Z, so an empty Z shows that
    // nothing was moved over it.
    EXPECT_TRUE(fs::is_empty(dir_ / "A/B/Z")) << c.typed;
    EXPECT_FALSE(fs::exists(dir_ / "A/B/a/b")) << c.typed;
    // This is where ../x would have landed, one level above the parent A\B.
    EXPECT_FALSE(fs::exists(dir_ / "A/x")) << c.typed;
    EXPECT_EQ(tree_entry_path(0, 3), "T:\\A\\B\\A") << c.typed;
  }
}

TEST_F(TreeCommands, RenameErrorsShowTheirTextsAndChangeNothing) {
  struct Case {
    int error;
    const char* message;
  };
  // The first three errors have texts of their own; EIO stands for the rest, which share the
  // general failure text.
  const Case cases[] = {
      {EACCES, "say: RENAME ERROR: ERROR ACCESSING NEW OR OLD PATH"},
      {ENOENT, "say: RENAME ERROR: OLD PATH NO LONGER EXISTS.  REMAKE THE TREE!!"},
      {EXDEV, "say: RENAME ERROR: CAN NOT MOVE A FILE TO A DIFFERENT DEVICE"},
      {EIO, "say: ERROR: RENAME FAILED!!!"},
  };
  for (const Case& c : cases) {
    disk_and_tree(nested, 3);
    clear_shown_messages();
    faults_.clear();
    faults_.fail(platform::FsOp::rename, "", c.error);
    // The faults are in place only while the command runs and are taken out again before the
    // results are checked.
    platform::set_file_system(&faults_);
    type("\x05X\r");
    EXPECT_EQ(tree_cmd_rename(), -1) << c.error;
    platform::set_file_system(nullptr);
    EXPECT_TRUE(shown(c.message)) << c.error;
    EXPECT_TRUE(fs::is_directory(dir_ / "A/B/A/C")) << c.error;
    EXPECT_EQ(tree_entry_path(0, 4), "T:\\A\\B\\A\\C") << c.error;
    EXPECT_EQ(grid_line(3), "\u2502   \u251C\u2500A") << c.error;
  }
}

TEST_F(TreeCommands, RenameOfARootAMissingDirectoryOrACancelledEdit) {
  disk_and_tree(nested, 0);
  EXPECT_EQ(tree_cmd_rename(), -1);
  EXPECT_TRUE(shown("confirm: ERROR:  Can't RENAME ROOT directory!!"));

  disk_and_tree(nested, 1);
  // The directory goes after the tree was built, so the tree still lists it. The command answers
  // -2 before it asks for a name, which is why no keys are queued here.
  fs::remove_all(dir_ / "A");
  clear_shown_messages();
  EXPECT_EQ(tree_cmd_rename(), -2);
  EXPECT_TRUE(shown("confirm: ERROR:  Directory does not exist!  Please BUILD A NEW TREE!"));

  // Escape, F3 and an emptied field cancel.
  for (int ending : {27, 317, 13}) {
    disk_and_tree(nested, 6);
    type("\x05QQ");
    // For the Enter ending, Home and key 5 remove the typed QQ first. Otherwise Enter would accept
    // it as the new name.
    if (ending == 13) keys({key::home, 5});
    keys({ending});
    EXPECT_EQ(tree_cmd_rename(), -1) << ending;
    EXPECT_TRUE(fs::is_directory(dir_ / "AB")) << ending;
    EXPECT_EQ(grid_line(6), "\u2514\u2500AB") << ending;
  }

  // Outside the tree kinds nothing is asked.
  disk_and_tree(nested, 6);
  // No keys are queued from here on, and each command gives its own refusal value: -1 for rename
  // and insert, -2 for delete, 0 for collapse. All seven lines, the root and six directories,
  // stay.
  mode = pc_mode;
  EXPECT_EQ(tree_cmd_rename(), -1);
  EXPECT_EQ(tree_cmd_delete(cmd_delete_dir, 1, 1, 1), -2);
  std::string name = "NEW";
  EXPECT_EQ(tree_cmd_insert(0, 1, name, 1, 0, 0), -1);
  EXPECT_EQ(tree_cmd_delete_dirs(1), 0);
  EXPECT_EQ(paths_of(0).size(), 7u);
  EXPECT_FALSE(fs::exists(dir_ / "NEW"));
}

TEST_F(TreeCommands, RenameWidthCheckRendersTheGridOnlyWhenTheColumnChanges) {
  struct Case {
    const char* what;
    std::vector<Dir> dirs;
    int line;
    const char* typed;
    int width_after;
  };
  // Widths: name column + longest name + 8, at least 21.
  const Case cases[] = {
      {"longer than the column", {{1, "SHORT"}, {1, "WIDEST_NAME_OF_ALL"}}, 1, "A_MUCH_LONGER_NAME_STILL", 2 + 24 + 8},
      {"the widest gets shorter", {{1, "SHORT"}, {1, "WIDEST_NAME_OF_ALL"}}, 2, "TINY", 21},
      {"a narrow one gets shorter", {{1, "SHORT"}, {1, "WIDEST_NAME_OF_ALL"}}, 1, "S", 2 + 18 + 8},
      {"longer but still inside", {{1, "SHORT"}, {1, "WIDEST_NAME_OF_ALL"}}, 1, "SHORTER_ONE", 2 + 18 + 8},
  };
  for (const Case& c : cases) {
    // U: is placed to the right of T:, so a change in T:'s width has to move the start column of
    // U: and its drawn root along with it.
    make_tree({{"T:\\", c.dirs}, {"U:\\", {{1, "OTHER"}}}});
    for (const Dir& d : c.dirs) fs::create_directories(dir_ / d.name);
    cur_disk = 0;
    cur_dir = c.line;
    type(std::string("\x05") + c.typed + "\r");
    EXPECT_EQ(tree_cmd_rename(), 0) << c.what;
    TreeLock lock = lock_tree();
    // In the first row the new name has 24 characters and starts at column 2, giving 2 + 24 + 8 =
    // 34. In the second, SHORT becomes the longest name; 2 + 5 + 8 = 15 is below the minimum, so
    // the width is 21. The last two rows keep the 18-character name as the longest and stay at 28.
    EXPECT_EQ(tree_model().disk(0).column_width, c.width_after) << c.what;
    EXPECT_EQ(tree_model().disk(1).start_column, c.width_after) << c.what;
    EXPECT_EQ(grid_at(0, c.width_after, 3), "U:\\") << c.what;
    // The rows use the same directory names, so both the old and the new ones are removed before
    // the next row starts.
    for (const Dir& d : c.dirs) fs::remove_all(dir_ / d.name);
    fs::remove_all(dir_ / c.typed);
  }
}

TEST_F(TreeCommands, RenameOnAFloppyDriveTakesTwelveCharacters) {
  // T: becomes a floppy drive merely by being in the list. Of the sixteen letters typed below, the
  // field keeps the first twelve, A to L.
  floppy_drives_list.set("T:");
  disk_and_tree({{1, "OLD"}}, 1);
  type("\x05" "ABCDEFGHIJKLMNOP\r");
  EXPECT_EQ(tree_cmd_rename(), 0);
  EXPECT_TRUE(fs::is_directory(dir_ / "ABCDEFGHIJKL"));
  EXPECT_EQ(tree_entry_path(0, 1), "T:\\ABCDEFGHIJKL");
}

TEST_F(TreeCommands, RenameKeepsTheSizeTextAfterTheNewName) {
  tree_stat = 1;
  // LONGNAME carries a size text, and the longer second name holds the column width at its value.
  // Renaming to N must pull 12K left, directly behind the new name, with nothing of the old line
  // left over.
  make_tree({{"T:\\", {{1, "LONGNAME", 0, "12K"}, {1, "WIDEST_NAME_OF_ALL"}}}});
  fs::create_directories(dir_ / "LONGNAME");
  cur_dir = 1;
  type("\x05N\r");
  EXPECT_EQ(tree_cmd_rename(), 0);
  EXPECT_EQ(grid_line(1), "\u251C\u2500N\u25BA12K");
}

// ---------------------------------------------------------------- make

TEST_F(TreeCommands, InsertMakesEveryLevelAndEndsOnTheLast) {
  disk_and_tree({{1, "P"}}, 1);
  // With a first argument of 1 the name comes from the keyboard and is handed back through the
  // string. With 0, as further down, the string is the input.
  type("A\\B\\C\r");
  std::string name;
  EXPECT_EQ(tree_cmd_insert(1, 1, name, 1, 1, 0), 0);
  EXPECT_EQ(name, "A\\B\\C");
  EXPECT_TRUE(fs::is_directory(dir_ / "P/A/B/C"));
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\P", "T:\\P\\A", "T:\\P\\A\\B", "T:\\P\\A\\B\\C"}));
  EXPECT_EQ(tree_current_entry_path(), "T:\\P\\A\\B\\C");
  EXPECT_EQ(grid_line(4), "      \u2514\u2500C");
  EXPECT_EQ(upcase.load(), 0);

  // Without the cursor moving, the levels still go below each other.
  disk_and_tree({{1, "P"}}, 1);
  name = "Q\\R";
  // The second argument decides whether the cursor follows the new directory. With 0 it does not,
  // so R has to be placed below Q by the insert itself and not by way of the cursor line.
  EXPECT_EQ(tree_cmd_insert(0, 0, name, 1, 0, 0), 0);
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\P", "T:\\P\\Q", "T:\\P\\Q\\R"}));
  EXPECT_TRUE(fs::is_directory(dir_ / "P/Q/R"));
}

TEST_F(TreeCommands, InsertOfWhatExistsAlready) {
  // A directory in the tree and on disk: 5, nothing new.
  disk_and_tree({{1, "P"}, {2, "OLD"}}, 1);
  std::string name = "OLD";
  // Nothing is added, yet the cursor still moves to the directory that is already there.
  EXPECT_EQ(tree_cmd_insert(0, 1, name, 1, 0, 0), 5);
  EXPECT_EQ(paths_of(0).size(), 3u);
  EXPECT_EQ(tree_current_entry_path(), "T:\\P\\OLD");

  // On disk only, with a subdirectory of its own: it joins the tree with '+'.
  disk_and_tree({{1, "P"}}, 1);
  // SEEN is already on disk, so the insert only has to list it. BELOW is not listed with it, which
  // makes three entries: the root, P and SEEN.
  fs::create_directories(dir_ / "P/SEEN/BELOW");
  name = "SEEN";
  EXPECT_EQ(tree_cmd_insert(0, 1, name, 1, 0, 0), 0);
  {
    TreeLock lock = lock_tree();
    // An assertion that ends the test, because the next line reads entry 2 and needs it to exist.
    ASSERT_EQ(tree_model().disk(0).entry_count(), 3);
    EXPECT_EQ(tree_model().entry(0, 2).mark, tree_cell::plus);
  }

  // A file of that name.
  disk_and_tree({{1, "P"}}, 1);
  spit(dir_ / "P/FILE", "x");
  clear_shown_messages();
  type("FILE\r");
  name.clear();
  EXPECT_EQ(tree_cmd_insert(1, 1, name, 1, 1, 0), -1);
  EXPECT_TRUE(shown("confirm: ERROR: Directory Creation FAILED! - File exists with same name!"));
  EXPECT_EQ(paths_of(0).size(), 2u);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "P/FILE"));

  // Only into the tree: nothing is made on disk.
  disk_and_tree({{1, "P"}}, 1);
  name = "ONLY";
  // A fourth argument of 0 keeps the insert away from the disk; only the line in the tree is
  // added.
  EXPECT_EQ(tree_cmd_insert(0, 1, name, 0, 0, 1), 0);
  EXPECT_EQ(tree_entry_path(0, 2), "T:\\P\\ONLY");
  EXPECT_FALSE(fs::exists(dir_ / "P/ONLY"));
}

TEST_F(TreeCommands, InsertFailuresAnswerTheSystemsErrorAndMakeNothing) {
  struct Case {
    int error;
    int answer;
  };
  // The mapping is not one to one: EROFS and EBUSY both answer 108, so a caller can't tell them
  // apart.
  const Case cases[] = {
      {ENOENT, 3}, {EROFS, 108}, {EBUSY, 108}, {ENAMETOOLONG, 206}, {EACCES, 82}, {ENOSPC, 112},
  };
  for (const Case& c : cases) {
    disk_and_tree({{1, "P"}}, 1);
    faults_.clear();
    // Only the making of NEW fails. The checks after it look for both halves of a clean failure:
    // no directory on disk, and still just the root and P in the tree.
    faults_.fail(platform::FsOp::mkdir, "NEW", c.error);
    platform::set_file_system(&faults_);
    std::string name = "NEW";
    EXPECT_EQ(tree_cmd_insert(0, 1, name, 1, 0, 0), c.answer) << c.error;
    platform::set_file_system(nullptr);
    EXPECT_FALSE(fs::exists(dir_ / "P/NEW")) << c.error;
    EXPECT_EQ(paths_of(0).size(), 2u) << c.error;
  }

  // A name too long for the file system is reported, never made another way.
  disk_and_tree({{1, "P"}}, 1);
  faults_.clear();
  faults_.fail(platform::FsOp::mkdir, "NEW", ENAMETOOLONG);
  platform::set_file_system(&faults_);
  clear_shown_messages();
  type("NEW\r");
  std::string name;
  EXPECT_EQ(tree_cmd_insert(1, 1, name, 1, 1, 0), 206);
  platform::set_file_system(nullptr);
  EXPECT_TRUE(shown("confirm:      ERROR: Directory Creation FAILED!     "));
  EXPECT_FALSE(fs::exists(dir_ / "P/NEW"));

  // Levels that name no directory below the cursor directory.
  for (const char* text : {"..", "A\\..\\..\\OUT", ".\\X", "\\\\"}) {
    disk_and_tree({{1, "P"}}, 1);
    std::string n = text;
    EXPECT_EQ(tree_cmd_insert(0, 1, n, 1, 0, 0), 123) << text;
    EXPECT_EQ(paths_of(0).size(), 2u) << text;
    EXPECT_FALSE(fs::exists(dir_ / "OUT")) << text;
    EXPECT_FALSE(fs::exists(dir_ / "P/A")) << text;
  }
}

// ---------------------------------------------------------------- remove

TEST_F(TreeCommands, DeleteRemovesAnEmptyDirectoryFromDiskAndTree) {
  disk_and_tree({{1, "A"}, {1, "GONE"}, {1, "Z"}}, 2);
  EXPECT_EQ(tree_cmd_delete(cmd_delete_dir, 1, 1, 1), 0);
  EXPECT_FALSE(fs::exists(dir_ / "GONE"));
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\A", "T:\\Z"}));
  EXPECT_EQ(tree_current_entry_path(), "T:\\A");
  // Z has become the last directory of its level, so its branch must be redrawn as a corner.
  EXPECT_EQ(grid_line(2), "\u2514\u2500Z");
  // The current directory is the parent of the removed one, not the directory the cursor is now
  // on. The command steps out to the parent before it removes anything.
  EXPECT_EQ(current_path.get(), "T:\\");
}

TEST_F(TreeCommands, DeleteThatCannotRemoveTellsWhy) {
  // A file inside.
  disk_and_tree({{1, "A"}, {1, "FULL"}}, 2);
  spit(dir_ / "FULL/KEEP.TXT", "keep");
  // The answer is -2 for each refusal in this test; only the message tells the causes apart.
  EXPECT_EQ(tree_cmd_delete(cmd_delete_dir, 1, 1, 1), -2);
  EXPECT_TRUE(shown("confirm: ERROR: Directory Deletion FAILED! \n\n  File(s) exist in the directory!"));
  EXPECT_EQ(slurp(dir_ / "FULL/KEEP.TXT"), "keep");
  EXPECT_EQ(paths_of(0).size(), 3u);

  // Only a directory inside, not shown in the tree.
  fs::remove(dir_ / "FULL/KEEP.TXT");
  // The '+' mark tells that FULL has subdirectories the tree does not list. With no file inside to
  // blame, the message is the general one with the likely cause.
  disk_and_tree({{1, "A"}, {1, "FULL", '+'}}, 2);
  fs::create_directories(dir_ / "FULL/INNER");
  clear_shown_messages();
  EXPECT_EQ(tree_cmd_delete(cmd_delete_dir, 1, 1, 1), -2);
  EXPECT_TRUE(shown("confirm: ERROR: T:\\FULL Directory could not be DELETED! \nLIKELY CAUSE: DIR is currently in "
                    "USE by another SESSION or a READONLY file was not deleted!"));
  EXPECT_TRUE(fs::is_directory(dir_ / "FULL/INNER"));

  // Without report nothing is said.
  clear_shown_messages();
  // The third argument is the report flag: the result stays -2, but no message is shown.
  EXPECT_EQ(tree_cmd_delete(cmd_delete_dir, 1, 0, 1), -2);
  EXPECT_TRUE(messages().empty());
}

TEST_F(TreeCommands, DeleteOfAMissingDirectoryPrunesItAndARootNever) {
  disk_and_tree({{1, "A"}, {1, "B"}, {2, "B1"}, {1, "C"}}, 2);
  // The disk has already lost B, so the delete has only the tree left to correct. It succeeds and
  // takes B1 along with its parent.
  fs::remove_all(dir_ / "B");
  EXPECT_EQ(tree_cmd_delete(cmd_delete_dir, 1, 1, 1), 0);
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\A", "T:\\C"}));

  // A root stays, on disk and in the tree.
  disk_and_tree({{1, "A"}}, 0);
  EXPECT_EQ(tree_cmd_delete(cmd_delete_dir, 1, 1, 1), -2);
  EXPECT_EQ(paths_of(0).size(), 2u);
  EXPECT_TRUE(fs::is_directory(dir_ / "A"));

  // Stale entries below a directory that was empty on disk go with it.
  disk_and_tree({{1, "A"}, {2, "STALE"}, {1, "Z"}}, 1);
  // The tree still lists STALE while A is empty on disk. The removal works, and both lines must
  // go, or STALE would be left without a parent.
  fs::remove_all(dir_ / "A/STALE");
  EXPECT_EQ(tree_cmd_delete(cmd_delete_dir, 1, 1, 1), 0);
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\Z"}));
}

TEST_F(TreeCommands, DeleteStopsWhenItCannotLeaveTheDirectory) {
  disk_and_tree({{1, "P"}, {2, "D"}}, 2);
  // The change into the parent P fails; the directory itself is read first.
  faults_.clear();
  faults_.fail(platform::FsOp::stat, (dir_ / "P").string() + "", EIO, 1, 1);
  platform::set_file_system(&faults_);
  EXPECT_EQ(tree_cmd_delete(cmd_delete_dir, 1, 1, 1), -2);
  // A directory that survives could also mean that rmdir was tried and failed. The recorded calls
  // show that it was never attempted.
  const bool removed = faults_.called(platform::FsOp::rmdir, "P/D");
  platform::set_file_system(nullptr);
  EXPECT_FALSE(removed);
  EXPECT_TRUE(fs::is_directory(dir_ / "P/D"));
  EXPECT_EQ(paths_of(0).size(), 3u);
  EXPECT_TRUE(shown("confirm: ERROR: T:\\P\\D Directory could not be DELETED! "));
}

TEST_F(TreeCommands, PruneTakesTheDirectoryOutOfTheTreeOnly) {
  disk_and_tree({{1, "A"}, {2, "A1"}, {1, "B"}}, 1);
  // The same function serves both commands and the number decides. Pruning takes A and A1 out of
  // the tree although A is not empty, because the disk plays no part in it.
  EXPECT_EQ(tree_cmd_delete(cmd_prune_dir, 1, 1, 1), 0);
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\B"}));
  EXPECT_TRUE(fs::is_directory(dir_ / "A/A1"));
  EXPECT_EQ(tree_edited.load(), 1);
}

// ---------------------------------------------------------------- collapse, prune, rescan

TEST_F(TreeCommands, CollapseAndPruneTable) {
  struct Case {
    const char* what;
    int line;
    int kind;
    bool host;
    std::vector<std::string> after;
    const char* message;  // with report
    TreeCell mark;        // of the cursor directory afterwards
  };
  const std::vector<std::string> all = {"T:\\", "T:\\A", "T:\\A\\B", "T:\\A\\B\\C", "T:\\AB"};
  // Kind 48 removes what is below the cursor directory, kind 248 the directory as well, except for
  // a root. T:\AB begins with the same text as T:\A, so a comparison of the beginning alone,
  // without the backslash, would remove it too.
  const Case cases[] = {
      {"collapse keeps the sibling with the same beginning", 1, 48, false, {"T:\\", "T:\\A", "T:\\AB"}, nullptr,
       tree_cell::plus},
      {"collapse below a middle level", 2, 48, false, {"T:\\", "T:\\A", "T:\\A\\B", "T:\\AB"}, nullptr,
       tree_cell::plus},
      {"nothing below it", 4, 48, false, all, "confirm: Disk T:\\AB already collapsed!", tree_cell::dash},
      {"collapse of a root takes every directory", 0, 48, false, {"T:\\"}, nullptr, tree_cell::dash},
      {"prune takes the directory too", 1, 248, false, {"T:\\", "T:\\AB"}, nullptr, tree_cell::dash},
      {"prune of a root keeps the root", 0, 248, false, {"T:\\"}, nullptr, tree_cell::dash},
      {"nothing on the host disk", 1, 48, true, all, "confirm: Disk T:\\A already collapsed!", tree_cell::dash},
  };
  for (const Case& c : cases) {
    disk_and_tree({{1, "A"}, {2, "B"}, {3, "C"}, {1, "AB"}}, c.line);
    // Host mode is a shared bit, set for the one row that needs it and cleared right after the
    // call so that it can't reach the next row.
    mode_put(mb::host_mode, c.host);
    clear_shown_messages();
    // The result is 0 even when there was nothing to remove; only the message and the tree show
    // the difference.
    EXPECT_EQ(tree_remove_dirs_proc(1, c.kind), 0) << c.what;
    mode_clear(mb::host_mode);
    EXPECT_EQ(paths_of(0), c.after) << c.what;
    if (c.message) {
      EXPECT_TRUE(shown(c.message)) << c.what;
    } else {
      EXPECT_TRUE(messages().empty()) << c.what;
    }
    // After a prune this line holds the next directory, for example T:\AB in place of T:\A, so the
    // mark is compared only for a collapse below the root.
    if (c.kind == 48 && c.line > 0) {
      TreeLock lock = lock_tree();
      EXPECT_EQ(tree_model().entry(0, c.line).mark, c.mark) << c.what;
    }
    // No row may touch the disk, whatever it removes from the tree.
    EXPECT_TRUE(fs::is_directory(dir_ / "A/B/C")) << c.what;
  }

  // A disk of its root alone.
  disk_and_tree({}, 0);
  clear_shown_messages();
  EXPECT_EQ(tree_cmd_delete_dirs(1), 0);
  EXPECT_TRUE(shown("confirm: Disk T:\\ already collapsed!"));
  clear_shown_messages();
  EXPECT_EQ(tree_cmd_delete_dirs(0), 0);
  EXPECT_TRUE(messages().empty());
}

TEST_F(TreeCommands, CollapsedGridMatchesAFreshRender) {
  disk_and_tree({{1, "A"}, {2, "B"}, {3, "C"}, {1, "AB"}}, 1);
  tree_cmd_delete_dirs(1);
  std::vector<std::string> got;
  // The lines are copied first, because the make_tree below replaces the tree they come from.
  for (int l = 0; l < 3; ++l) got.push_back(grid_line(l));
  make_tree({{"T:\\", {{1, "A", '+'}, {1, "AB"}}}});
  for (int l = 0; l < 3; ++l) EXPECT_EQ(got[static_cast<size_t>(l)], grid_line(l)) << l;
}

TEST_F(TreeCommands, RescanReadsOneLevelOrAllAsAnswered) {
  struct Case {
    int answer;
    std::vector<std::string> after;
    TreeCell q_mark;
  };
  // Answer 0 reads all levels, 1 reads one level and 27 cancels. R is listed after a full read, so
  // Q has a plain dash; after one level R is known but not listed, so Q gets a plus. A cancelled
  // rescan keeps even the outdated OLD.
  const Case cases[] = {
      {0, {"T:\\", "T:\\P", "T:\\P\\Q", "T:\\P\\Q\\R", "T:\\P\\S"}, tree_cell::dash},
      {1, {"T:\\", "T:\\P", "T:\\P\\Q", "T:\\P\\S"}, tree_cell::plus},
      {27, {"T:\\", "T:\\P", "T:\\P\\OLD"}, tree_cell::dash},
  };
  for (const Case& c : cases) {
    // The tree still shows OLD, which is gone from the disk.
    disk_and_tree({{1, "P"}, {2, "OLD"}}, 1);
    fs::remove_all(dir_ / "P/OLD");
    fs::create_directories(dir_ / "P/Q/R");
    fs::create_directories(dir_ / "P/S");
    // With this flag set, a rescan that was carried out is expected to start the size thread
    // exactly once.
    refresh_dirsizes_flag = 1;
    stand_ins::clear();
    // The answer is queued before the command runs, since the command asks its question while it
    // is running.
    push_box_answer(c.answer);
    EXPECT_EQ(tree_cmd_insert_dirs(), 0) << c.answer;
    EXPECT_EQ(paths_of(0), c.after) << c.answer;
    EXPECT_EQ(tree_current_entry_path(), "T:\\P") << c.answer;
    // Both bits must be off again on each way out, including the cancelled one.
    EXPECT_FALSE(mode_on(mb::inserting_dirs));
    EXPECT_FALSE(mode_on(mb::tree_dirs_changing));
    if (c.answer != 27) {
      // The box answer and the remembered choice are numbered differently: answer 1 is kept as 1,
      // answer 0 as 2.
      EXPECT_EQ(insert_depth_choice, c.answer == 1 ? 1 : 2);
      EXPECT_EQ(stand_ins::count("tree_stats_thread"), 1) << c.answer;
      TreeLock lock = lock_tree();
      EXPECT_EQ(tree_model().entry(0, 2).mark, c.q_mark) << c.answer;
      // The subdirectories of P are listed now, so P itself needs no plus.
      EXPECT_EQ(tree_model().entry(0, 1).mark, tree_cell::dash) << c.answer;
    }
  }
  // The choice is kept in a shared variable, so it is set back to 2 for later tests.
  insert_depth_choice = 2;
}

TEST_F(TreeCommands, SizeFieldsFollowTheSwitch) {
  make_tree({{"T:\\", {{1, "A", 0, "1.5K"}}}});
  // The command does not flip the switch; it redraws the size fields to match its present value.
  // The text 1.5K therefore appears at 1 and is gone from the line at 0.
  tree_stat = 1;
  tree_cmd_stats();
  EXPECT_EQ(grid_line(1), "\u2514\u2500A\u25BA1.5K");
  tree_stat = 0;
  tree_cmd_stats();
  EXPECT_EQ(grid_line(1), "\u2514\u2500A");
  EXPECT_EQ(tree_edited.load(), 1);
}

}  // namespace
