// SHOW ALL over temporary drives: the branch and all-disk walks, the stops,
// the previous list, GREP ALL and ENTIRE SYSTEM.
#include "filelist/show_all.h"

#include "core/prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/mode_bits.h"
#include "core/queue.h"
#include "core/screen.h"
#include "filelist/file_functions.h"
#include "filelist/file_list.h"
#include "filelist/grep.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "tests/filelist/list_fixture.h"
#include "tests/tree/screen_fixture.h"
#include "tests/tree/tree_fixture.h"
#include "tree/disk_stats.h"
#include "tree/tree_screen.h"

namespace {

namespace fs = std::filesystem;
using test_files::spit;

// What the list window was asked to show.
struct ListCall {
  int command;
  bool list_mode;
  bool hold;
  // A sorted copy of the names, which stays valid after the queue itself is freed.
  std::vector<std::string> queue;
};
std::vector<ListCall> list_calls;

// Sorting makes the checks independent of the order of the walk. Expected lists must be in byte
// order, where capitals precede small letters: C:\WORK\SUB\b.txt comes before C:\WORK\a.txt. A
// missing queue gives an empty list.
std::vector<std::string> queue_names() {
  std::vector<std::string> v;
  for (QueueNode* n = show_all_queue ? show_all_queue->head : nullptr; n; n = n->next) v.push_back(n->data.c_str());
  std::sort(v.begin(), v.end());
  return v;
}

// Takes the place of the list window and returns at once. The mode bits are read here because list
// mode is on only during this call and is off again when show_all_proc returns.
int record_list(int command, StatementRef, int, int) {
  list_calls.push_back({command, mode_on(mb::show_all_list_mode), mode_on(mb::show_all_hold), queue_names()});
  return LOOP_CONTINUE;
}

std::vector<std::string> grep_edits;
// Notes which file would have been edited and reports success, so no editor starts.
int record_edit(const std::string& file, const std::string&) {
  grep_edits.push_back(file);
  return 0;
}

// The real file system; a key arrives when a directory whose path holds
// `part` is read, and every directory read is counted.
class KeyAtDirectory : public platform::RealFileSystem {
 public:
  // Paths here are those of the host, so the parts to match are written "/WORK" and not "\WORK".
  // The key is placed before the directory is read, so the walk can notice it only after this
  // directory has been opened. The snapshot likewise shows the screen as it was before the read.
  int open_dir(const std::string& path, int& fd) override {
    ++opened;
    if (!snap_at.empty() && path.find(snap_at) != std::string::npos) snapshot = list_test::screen_text();
    if (!part.empty() && path.find(part) != std::string::npos) key_slot = key;
    return platform::RealFileSystem::open_dir(path, fd);
  }
  // An empty part places no key, and an empty snap_at takes no snapshot, so a plain object only
  // counts.
  std::string part;
  std::string snap_at;
  std::string snapshot;
  int16_t key = 0;
  std::atomic<int> opened{0};
};

bool shown(const std::string& text) {
  const auto m = shown_messages();
  return std::find(m.begin(), m.end(), text) != m.end();
}
// Looks for a fragment, which suits checks that a question was not asked whatever the rest of its
// wording.
bool asked_about(const std::string& part) {
  const auto m = shown_messages();
  return std::any_of(m.begin(), m.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

class ShowAllTest : public list_test::ListTest {
 protected:
  // Both directories are made before their paths are handed over as drives. E: lies inside the
  // directory of C:, so a walk of C: could reach its files under a second name.
  std::string extra_drives() const override {
    fs::create_directories(base_ / "b");
    fs::create_directories(base_ / "c" / "MNT");
    // C:\MNT is the root of a drive of its own.
    return ";B=" + (base_ / "b").string() + ";E=" + (base_ / "c" / "MNT").string();
  }
  void SetUp() override {
    ListTest::SetUp();
    fs::create_directories(c_ / "WORK" / "SUB");
    fs::create_directories(c_ / "OTHER");
    fs::create_directories(d_ / "DATA");
    spit(c_ / "WORK" / "a.txt", "needle\n");
    spit(c_ / "WORK" / "z.doc", "needle\n");
    spit(c_ / "WORK" / "SUB" / "b.txt", "hay\n");
    spit(c_ / "OTHER" / "c.txt", "needle twice\nneedle\n");
    spit(d_ / "DATA" / "d.txt", "needle\n");
    spit(base_ / "b" / "x.txt", "needle\n");
    spit(c_ / "MNT" / "m.txt", "needle\n");
    tree_test::builtin_colours();
    // Disks are numbered from 0, so B: is 0, C: is 1 and D: is 2. Within C: the root is entry 0,
    // then OTHER 1, WORK 2, SUB 3 and MNT 4; the tests pass these numbers to cursor_on. The first
    // number of each pair is the depth, which puts SUB under WORK.
    tree_test::make_tree({{"B:\\", {}},
                          {"C:\\", {{1, "OTHER"}, {1, "WORK"}, {2, "SUB"}, {1, "MNT"}}},
                          {"D:\\", {{1, "DATA"}}}});
    // One entry for B:, five for C: and two for D:. This must follow any change to the tree above.
    tree_entry_total = 8;
    mode = tree_mode;
    display_mode = display_tree;
    tree_box = 1;
    tree_panel_rows = 6;
    tree_set_page_size();
    cur_disk = 1;
    cur_dir = 0;
    v_off = 1;
    h_off = 0;
    left_disk = 0;
    message_row = 2;
    show_all_filespec = "*.TXT";
    grep_filespec = "*.TXT";
    entire_filespec = "*.TXT";
    // The GREP output is written to this directory, where the tests read it back.
    grep_file_directory.set("C:\\");
    grep_editor_file_name.set("MYEDIT");
    grep_case_sensitive_flag = 0;
    q_free(show_all_queue);
    list_calls.clear();
    grep_edits.clear();
    saved_list_ = tcase_tree_list_hook;
    // The old hooks are kept so that TearDown can put them back for other fixtures.
    tcase_tree_list_hook = record_list;
    saved_edit_ = edit_hook;
    edit_hook = record_edit;
    // -1 means that no key is waiting; a leftover key would stop the next walk.
    key_slot = -1;
  }
  void TearDown() override {
    // A test may have installed a file system that was local to its body and no longer exists
    // here, so this must come before anything that touches files.
    platform::set_file_system(nullptr);
    tcase_tree_list_hook = saved_list_;
    edit_hook = saved_edit_;
    q_free(show_all_queue);
    key_slot = -1;
    ListTest::TearDown();
  }
  // 13 is Enter, which accepts the filespec already set. All input is queued before the run, in
  // the order in which the prompts appear.
  static void type_enter() { platform::input_pipe().write({13, 0, 0}); }
  // The cursor on entry dir of disk.
  static void cursor_on(int disk, int dir) {
    cur_disk = disk;
    cur_dir = dir;
  }
  // Selects GREP ALL or ENTIRE SYSTEM by a mode bit that is on only for this call. The form
  // without an argument runs plain SHOW ALL.
  static int run(mb::Flag kind) {
    mode_set(kind);
    const int r = show_all_proc();
    mode_clear(kind);
    return r;
  }
  static int run() { return show_all_proc(); }

  int (*saved_list_)(int, StatementRef, int, int) = nullptr;
  int (*saved_edit_)(const std::string&, const std::string&) = nullptr;
};

TEST_F(ShowAllTest, ABranchWithoutAMatchSaysSoAndOpensNoList) {
  show_all_filespec = "*.XLS";
  cursor_on(1, 2);  // C:\WORK
  type_enter();
  // At this question 0 chooses the branch under the cursor and 1 chooses all disks.
  push_box_answer(0);  // the branch
  EXPECT_EQ(run(), LOOP_CONTINUE);
  EXPECT_TRUE(shown("timed: Generating SHOWALL filename list..\n\n   NO FILES found for filespec: [*.XLS]!"));
  EXPECT_TRUE(list_calls.empty());
  EXPECT_FALSE(mode_on(mb::show_all_mode));
  EXPECT_FALSE(mode_on(mb::show_all_collecting));
  // The tree position is back.
  EXPECT_EQ(cur_disk.load(), 1);
  EXPECT_EQ(cur_dir.load(), 2);
}

TEST_F(ShowAllTest, ABranchCollectsItsDirectoriesOnly) {
  cursor_on(1, 2);  // C:\WORK and C:\WORK\SUB
  type_enter();
  push_box_answer(0);
  EXPECT_EQ(run(), LOOP_CONTINUE);
  ASSERT_EQ(list_calls.size(), 1u);
  EXPECT_EQ(list_calls[0].command, 207);
  EXPECT_TRUE(list_calls[0].list_mode);
  EXPECT_TRUE(list_calls[0].hold);
  // z.doc lies in the same directory but does not fit *.TXT.
  EXPECT_EQ(list_calls[0].queue, (std::vector<std::string>{"C:\\WORK\\SUB\\b.txt", "C:\\WORK\\a.txt"}));
  EXPECT_EQ(show_all_dirs_searched, 2);
  EXPECT_FALSE(mode_on(mb::show_all_list_mode));
}

TEST_F(ShowAllTest, AllDisksLeaveTheExcludedDrivesAndOtherDrivesMounts) {
  type_enter();
  push_box_answer(1);  // all disks
  KeyAtDirectory counting;
  // D:\DATA is the last directory of the walk, so the snapshot is taken while the progress box is
  // still up and C: is already done.
  counting.snap_at = "/DATA";
  platform::set_file_system(&counting);
  // No time passes: the progress line shows the first directory's state.
  platform::VirtualClock clock;
  platform::set_clock(&clock);
  EXPECT_EQ(run(), LOOP_CONTINUE);
  platform::set_clock(nullptr);
  // The progress box over the tree while the walk reads D:\DATA.
  list_test::expect_golden("show_all_walk.txt", counting.snapshot);
  ASSERT_EQ(list_calls.size(), 1u);
  EXPECT_EQ(list_calls[0].queue, (std::vector<std::string>{"C:\\OTHER\\c.txt", "C:\\WORK\\SUB\\b.txt",
                                                           "C:\\WORK\\a.txt", "D:\\DATA\\d.txt"}));
  // B: is in the default exclusion list with A:; C:\MNT is passed over.
  EXPECT_EQ(show_all_dirs_searched, 7);
}

TEST_F(ShowAllTest, TheProgressLineIsDrawnAtMostTwentyTimesASecond) {
  platform::VirtualClock clock;
  platform::set_clock(&clock);
  mode_set(mb::show_all_mode);
  list_added_count = 4;
  show_all_dirs_searched = 3;
  show_all_dirs_total = 6;
  // Moves well past the 50 ms limit, so the first call draws: 3 of 6 is 50%.
  clock.advance(1000);
  show_all_stats();
  EXPECT_EQ(tree_test::screen_at(1, 25, 36), "    4 Total Dirs Searched:    3(50%)");
  show_all_dirs_searched = 4;
  // Only 10 ms have passed since the last drawing, so the new count of 4 must not appear yet.
  clock.advance(10);
  show_all_stats();
  EXPECT_EQ(tree_test::screen_at(1, 25, 36), "    4 Total Dirs Searched:    3(50%)");
  // Now 60 ms have passed and the line is drawn again; 4 of 6 rounds to 67%.
  clock.advance(50);
  show_all_stats();
  EXPECT_EQ(tree_test::screen_at(1, 25, 36), "    4 Total Dirs Searched:    4(67%)");
  // Without a total there is no percentage. The line is then 32 columns wide, and its last blank
  // covers the old opening bracket.
  show_all_dirs_total = 0;
  clock.advance(50);
  show_all_stats();
  EXPECT_EQ(tree_test::screen_at(1, 25, 32), "    4 Total Dirs Searched:    4 ");
  // Not during GREP ALL.
  mode_set(mb::grep_mode);
  // The count of 5 must stay off the screen even though enough time has passed.
  show_all_dirs_searched = 5;
  clock.advance(50);
  show_all_stats();
  EXPECT_EQ(tree_test::screen_at(1, 25, 32), "    4 Total Dirs Searched:    4 ");
  mode_clear(mb::grep_mode);
  mode_clear(mb::show_all_mode);
  platform::set_clock(nullptr);
}

TEST_F(ShowAllTest, AnotherKeyShowsWhatWasFoundAndEscapeShowsNothing) {
  KeyAtDirectory keys;
  keys.part = "/WORK";
  keys.key = 'q';
  platform::set_file_system(&keys);
  // From the root of C: the walk reads OTHER before WORK, where the key arrives.
  cursor_on(1, 0);
  type_enter();
  push_box_answer(0);
  EXPECT_EQ(run(), LOOP_CONTINUE);
  ASSERT_EQ(list_calls.size(), 1u);
  // The directory being read when the key came is still finished, so a.txt is there, but SUB below
  // it is not entered and b.txt is missing.
  EXPECT_EQ(list_calls[0].queue, (std::vector<std::string>{"C:\\OTHER\\c.txt", "C:\\WORK\\a.txt"}));

  list_calls.clear();
  clear_shown_messages();
  // A queue left from the first run would bring up the question about the previous list and use up
  // the answer meant for the branch.
  q_free(show_all_queue);
  keys.key = 27;
  type_enter();
  push_box_answer(0);
  EXPECT_EQ(run(), LOOP_CONTINUE);
  EXPECT_TRUE(list_calls.empty());
  EXPECT_FALSE(asked_about("NO FILES found"));
}

TEST_F(ShowAllTest, ThePreviousListAnsweredYesWalksNothing) {
  add_q(show_all_queue, 20000, "C:\\WORK\\a.txt");
  add_q(show_all_queue, 20000, "C:\\OTHER\\c.txt");
  KeyAtDirectory counting;
  platform::set_file_system(&counting);
  push_box_answer(1);  // PREVIOUS
  type_enter();        // the filespec
  EXPECT_EQ(run(), LOOP_CONTINUE);
  EXPECT_TRUE(shown("ask: Do you want to use PREVIOUS SHOW ALL LIST"));
  ASSERT_EQ(list_calls.size(), 1u);
  EXPECT_TRUE(list_calls[0].list_mode);
  // A reused list goes up without the hold bit that a fresh walk sets.
  EXPECT_FALSE(list_calls[0].hold);
  EXPECT_EQ(list_calls[0].queue.size(), 2u);
  // Not one directory was read, so the names came from the queue alone.
  EXPECT_EQ(counting.opened.load(), 0);
  // Escape at the question ends the run with nothing changed.
  list_calls.clear();
  // No Enter is queued, because Escape ends the run before the filespec is asked for.
  push_box_answer(27);
  EXPECT_EQ(run(), LOOP_CONTINUE);
  EXPECT_TRUE(list_calls.empty());
  EXPECT_EQ(q_count(show_all_queue), 2);
}

TEST_F(ShowAllTest, AWholeDiskFilespecIsConfirmed) {
  show_all_filespec = "*.*";
  type_enter();
  push_box_answer(0);  // the branch
  // Refusing the filespec must end the run before the walk, so no list is opened.
  push_box_answer(0);  // not correct
  EXPECT_EQ(run(), LOOP_CONTINUE);
  EXPECT_TRUE(shown("ask: The FILESPEC for SHOW ALL Dirs is *.*!  Is this correct"));
  EXPECT_TRUE(list_calls.empty());
}

TEST_F(ShowAllTest, GrepAllOfADirectoryWithoutSubdirectoriesAsksNoMore) {
  cursor_on(1, 1);  // C:\OTHER
  for (char c : std::string("needle")) platform::input_pipe().write({static_cast<uint16_t>(c), 0, 0});
  type_enter();
  push_box_answer(0);  // no replace
  type_enter();        // the filespec
  push_box_answer(0);  // the branch
  EXPECT_EQ(run(mb::grep_mode), LOOP_CONTINUE);
  EXPECT_FALSE(asked_about("GREP current Directory ONLY"));
  // OTHER has nothing below it, so the choice is made without asking.
  EXPECT_EQ(grep_dir_only, 1);
  EXPECT_EQ(grep_files_searched, 1);
  // Hits are matching lines: both lines of c.txt hold the word.
  EXPECT_EQ(grep_hit_count, 2);
  ASSERT_EQ(grep_edits.size(), 1u);
  EXPECT_EQ(grep_edits[0], "C:\\FOLDRIX.GRP");
  const std::string out = test_files::slurp(c_ / "FOLDRIX.GRP");
  EXPECT_NE(out.find("(001) C:\\OTHER\\C.TXT\n  (00001) needle twice\n  (00002) needle\n"), std::string::npos);

  // A following GREP ALL over all disks walks every directory.
  for (char c : std::string("needle")) platform::input_pipe().write({static_cast<uint16_t>(c), 0, 0});
  // The text typed above is still waiting in the pipe, so clearing the old search string does not
  // lose it.
  grep_string.clear();
  type_enter();
  push_box_answer(0);  // no replace
  type_enter();
  push_box_answer(1);  // all disks
  push_box_answer(0);  // a new output
  EXPECT_EQ(run(mb::grep_mode), LOOP_CONTINUE);
  // The four are c.txt, a.txt, b.txt and d.txt; b.txt holds only "hay", which leaves three with
  // hits. The directory-only choice of the first run must not limit this one, and the counts start
  // again.
  EXPECT_EQ(grep_files_searched, 4);
  EXPECT_EQ(grep_files_with_hits, 3);
}

TEST_F(ShowAllTest, GrepAllReadsFilesOnly) {
  // *.* also fits SUB and the ".." entry, which are directories and cannot be searched.
  grep_filespec = "*.*";
  cursor_on(1, 2);  // C:\WORK with its subdirectory and the ".." entry
  for (char c : std::string("needle")) platform::input_pipe().write({static_cast<uint16_t>(c), 0, 0});
  type_enter();
  push_box_answer(0);  // no replace
  type_enter();        // the filespec
  push_box_answer(0);  // the branch
  // WORK has a subdirectory, so this question does come up here, unlike for OTHER.
  push_box_answer(1);  // this directory only
  push_box_answer(1);  // *.* is correct
  EXPECT_EQ(run(mb::grep_mode), LOOP_CONTINUE);
  EXPECT_TRUE(shown("ask: The FILESPEC for GREP ALL Dirs is *.*!  Is this correct"));
  EXPECT_FALSE(asked_about("Can't open input file"));
  EXPECT_EQ(grep_files_searched, 2);  // a.txt and z.doc
  EXPECT_EQ(grep_hit_count, 2);
}

TEST_F(ShowAllTest, EntireSystemRunsItsFunctionInEveryDirectoryWalked) {
  // TAG over every file of every directory walked (B: is excluded).
  entire_function_number = 8;
  // The tagged names are read from this history, so older entries must go first or they could
  // satisfy the checks.
  q_free(*history_queue('T'));
  type_enter();
  EXPECT_EQ(run(mb::entire_mode), LOOP_CONTINUE);
  std::vector<std::string> tagged;
  for (QueueNode* n = *history_queue('T') ? (*history_queue('T'))->head : nullptr; n; n = n->next)
    tagged.push_back(q_text(n));
  auto has = [&](const std::string& name) { return std::find(tagged.begin(), tagged.end(), name) != tagged.end(); };
  EXPECT_TRUE(has("C:\\WORK\\a.txt"));
  EXPECT_TRUE(has("C:\\WORK\\SUB\\b.txt"));
  EXPECT_TRUE(has("C:\\OTHER\\c.txt"));
  EXPECT_TRUE(has("D:\\DATA\\d.txt"));
  // rfind with position 0 matches only at the start, so this tests for the drive prefix.
  for (const std::string& t : tagged) EXPECT_EQ(t.rfind("B:", 0), std::string::npos) << t;
  EXPECT_TRUE(list_calls.empty());
  EXPECT_FALSE(mode_on(mb::entire_mode));
  q_free(*history_queue('T'));
}

TEST_F(ShowAllTest, ACopyFromTheTreeDrawsTheTreeAgainAfterItsDestination) {
  cur_dir = 2;  // C:\WORK
  enter("C:\\WORK");
  ASSERT_EQ(get_files_list(1, 0, 1, 1, tree_mode, 0), 0);
  for (FileListEntry& e : file_list)
    if (entry_file_name(e) == "a.txt") e.mark = 1;
  // What the destination chooser leaves where the tree was.
  for (int row = 0; row < num_rows.load(); ++row) put_screen(0, row, 0, std::string(80, '#'), 7, 0);
  FileFunctionRequest r;
  r.window_type = tree_mode;
  r.function_number = 37;
  r.ask_flag = 0;
  // With the destination given and ask_flag at 0, the copy runs without waiting for input.
  r.destination = "D:\\DATA";
  r.space_check = 0;
  EXPECT_EQ(window_cmd(r), 0);
  EXPECT_EQ(test_files::slurp(d_ / "DATA" / "a.txt"), "needle\n");
  const std::vector<std::string> rows = test_files::split_lines(list_test::screen_text());
  ASSERT_GT(rows.size(), 3u);
  EXPECT_NE(rows[3].find("C:"), std::string::npos) << rows[3];
  // The roots line and the directories are back.
  for (int row = 3; row < 8; ++row) EXPECT_EQ(rows[static_cast<size_t>(row)].find("####"), std::string::npos) << row << rows[static_cast<size_t>(row)];
  EXPECT_NE(list_test::screen_text().find("WORK"), std::string::npos);
}

}  // namespace
