// Tree build requests: the questions of each kind with scripted answers,
// the rebuild commands, the argument vector each build gets, cancelling,
// the background worker, the safety copy of the old tree file, the mk_tree
// command and the start-up build.
#include "core/input.h"
#include "include/loop_results.h"
#include "language/list_window_commands.h"
#include "platform/paths.h"
#include "tests/support/stand_ins.h"
#include "tests/support/wait.h"
#include "tests/tree/screen_fixture.h"
#include "tree/build_requests.h"
#include "tree/disk_stats.h"
#include "tree/tree_builder.h"
#include "tree/tree_workers.h"

namespace {

using namespace tree_test;
using Args = std::vector<std::string>;

const std::string bg_q = "ask: Do you wish to MAKE the new tree in the BACKGROUND";
const std::string lan_q = "ask: Do you wish to Ignore LAN DRIVES";
const std::string dup_q = "ask: Do you want DUPLICATE DISKS TREE BUILD OPTION";
const std::string roots_q = "ask: Do you want ROOTS (NO) or the ROOTS with 1ST LEVEL DIRECTORIES (YES)";

// What the fake builder saw, and what it answers.
struct Seen {
  std::vector<Args> builds;
  int roots_only = -1;
  int first_level = -1;
  int answer = 0;
  std::string write;  // written over the tree file before answering
};
Seen seen;

int fake_builder(const Args& args) {
  seen.builds.push_back(args);
  seen.roots_only = display_tree_roots_only;
  seen.first_level = roots_first_level_flag;
  if (!seen.write.empty()) spit(platform::host_path(args.back()), seen.write);
  platform::VioWrtCharStr("BUILT", 0, 0);
  display_tree_roots_only = 0;
  roots_first_level_flag = 0;
  return seen.answer;
}

// The questions asked, in order.
std::vector<std::string> questions() {
  std::vector<std::string> q;
  for (const std::string& m : shown_messages())
    if (m.rfind("ask: ", 0) == 0) q.push_back(m);
  return q;
}

class BuildRequests : public TreeScreenTest {
 protected:
  void SetUp() override {
    TreeScreenTest::SetUp();
    // No LAN drive candidates unless a test adds one.
    sandbox_.drives("T=" + dir_.string());
    seen = Seen{};
    set_tree_builder(fake_builder);
    lan_disks_exist_flag = 0;
    background_tree_make_flag = 0;
    auto_a_tree = auto_b_tree = auto_c_tree = 0;
    mktree_drive_option.clear();
    tree_build_include_lan = 1;
    make_tree({{"T:\\", {}}});
  }
  void TearDown() override {
    set_tree_builder(nullptr);
    lan_disks_exist_flag = 0;
    TreeScreenTest::TearDown();
  }
  const std::string out = "T:\\FOLDRIX.DAT";
};

TEST_F(BuildRequests, EachKindAsksItsQuestionsAndBuildsItsArguments) {
  struct Case {
    int kind;
    bool lan_drives;
    std::vector<int> answers;
    std::vector<std::string> asked;
    Args args;  // the output file follows
    int roots_only, first_level;
  };
  const std::vector<Case> cases = {
      {build_full, false, {0}, {bg_q}, {"MKTREE"}, 0, 0},
      {build_full_nolan, false, {0}, {bg_q}, {"MKTREE", "-L"}, 0, 0},
      {build_full_noopts, false, {}, {}, {"MKTREE"}, 0, 0},
      {build_with_a, true, {0, 1}, {bg_q, lan_q}, {"MKTREE", "-A", "-L"}, 0, 0},
      {build_with_b, false, {0}, {bg_q}, {"MKTREE", "-B"}, 0, 0},
      {build_full_menu, true, {0, 0}, {bg_q, lan_q}, {"MKTREE"}, 0, 0},
      {build_roots, false, {0, 1, 0}, {bg_q, dup_q, roots_q}, {"MKTREE"}, 2, 0},
      {build_roots, true, {0, 1, 0, 1}, {bg_q, lan_q, dup_q, roots_q}, {"MKTREE", "-L"}, 1, 1},
      {build_roots_noopts, false, {}, {}, {"MKTREE"}, 1, 1},
      {build_current, false, {}, {}, {"MKTREE", "-C", "-L"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    clear_shown_messages();
    seen = Seen{};
    lan_disks_exist_flag = c.lan_drives ? 1 : 0;
    for (int a : c.answers) push_box_answer(a);
    EXPECT_EQ(case_make_proc(c.kind), LOOP_CLOSE_REFRESH);
    EXPECT_EQ(questions(), c.asked);
    Args want = c.args;
    want.push_back(out);
    ASSERT_EQ(seen.builds.size(), 1u);
    EXPECT_EQ(seen.builds[0], want);
    EXPECT_EQ(seen.roots_only, c.roots_only);
    EXPECT_EQ(seen.first_level, c.first_level);
  }
  // The current-disk build says first that it runs in the foreground.
  EXPECT_EQ(shown_messages().front(), "confirm: Please Note: Can only MAKE A CURRENT TREE in the FOREGROUND!");
  // With the host disk in the tree the builder adds its root.
  main_frame_tree_enabled = 1;
  EXPECT_EQ(case_make_proc(build_full_noopts), LOOP_CLOSE_REFRESH);
  EXPECT_EQ(seen.builds.back(), (Args{"MKTREE", "/V", out}));
}

TEST_F(BuildRequests, TheRebuildCommandsAskForTheirKinds) {
  // Each command answers as its kind does, with the questions answered No.
  struct Case {
    int command;
    int questions;
    Args args;  // the output file follows
  };
  const std::vector<Case> cases = {
      {212, 3, {"MKTREE"}},       {213, 0, {"MKTREE"}},      {214, 0, {"MKTREE", "-C", "-L"}},
      {215, 1, {"MKTREE"}},       {216, 0, {"MKTREE"}},      {217, 1, {"MKTREE", "-A"}},
      {218, 1, {"MKTREE", "-B"}}, {219, 1, {"MKTREE", "-L"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("command " + std::to_string(c.command));
    clear_shown_messages();
    seen = Seen{};
    for (int k = 0; k < c.questions; ++k) push_box_answer(0);
    EXPECT_EQ(tcase_new_tree(c.command, no_statement, 0, tree_mode), LOOP_CLOSE_REFRESH);
    EXPECT_EQ(static_cast<int>(questions().size()), c.questions);
    Args want = c.args;
    want.push_back(out);
    ASSERT_EQ(seen.builds.size(), 1u);
    EXPECT_EQ(seen.builds[0], want);
  }
  EXPECT_EQ(tcase_new_tree(220, no_statement, 0, tree_mode), 0);
}

TEST_F(BuildRequests, EscapeCancelsTheWholeRequest) {
  const std::vector<std::vector<int>> scripts = {{27}, {0, 27}, {0, 1, 27}};
  for (const auto& answers : scripts) {
    for (int a : answers) push_box_answer(a);
    EXPECT_EQ(case_make_proc(build_roots), LOOP_CONTINUE);
  }
  lan_disks_exist_flag = 1;
  push_box_answer(0);
  push_box_answer(27);
  EXPECT_EQ(case_make_proc(build_with_b), LOOP_CONTINUE);
  push_box_answer(27);
  EXPECT_EQ(case_make_proc(build_full), LOOP_CONTINUE);
  EXPECT_TRUE(seen.builds.empty());
}

TEST_F(BuildRequests, ABackgroundRequestGoesToTheWorker) {
  push_box_answer(1);
  EXPECT_EQ(case_make_proc(build_full), LOOP_CONTINUE);
  // The worker's completion notice waits for a key.
  ASSERT_TRUE(eventually([] {
    if (mode_on(mb::thread_popup_active)) key_slot.store(13);
    return !tree_make_sem.is_set();
  }));
  ASSERT_EQ(seen.builds.size(), 1u);
  EXPECT_EQ(seen.builds[0].back(), "T:\\FOLDRIXO.DAT");
  // A foreground request while a background build runs is refused.
  background_tree_make_flag = 1;
  clear_shown_messages();
  EXPECT_EQ(case_make_proc(build_full_noopts), LOOP_CLOSE_REFRESH);
  EXPECT_EQ(seen.builds.size(), 1u);
  EXPECT_EQ(shown_messages().back(),
            "confirm: **  Unable to Rebuild the TREE STRUCTURE!  Background Tree Rebuild in Progress!");
  background_tree_make_flag = 0;
  // The background build itself writes the old tree file, never a current-disk tree.
  EXPECT_EQ(make_tree_background(), 0);
  EXPECT_EQ(seen.builds.back(), (Args{"MKTREE", "T:\\FOLDRIXO.DAT"}));
  mktree_drive_option = "-c";
  EXPECT_EQ(make_tree_background(), 1);
  EXPECT_EQ(seen.builds.size(), 2u);
  EXPECT_EQ(shown_messages().back(), "timed: Can't Build a CURRENT DISK ONLY TREE in background!");
}

TEST_F(BuildRequests, AFailedBuildLeavesThePreviousTreeAndTheScreen) {
  spit(file("FOLDRIX.DAT"), "the previous tree\n");
  platform::VioWrtNCell(platform::VioCell{U'X', 0x07}, 80 * 25, 0, 0);
  seen.write = "half a tree";
  seen.answer = -1;
  EXPECT_EQ(case_make_proc(build_full_noopts), LOOP_CLOSE_REFRESH);
  EXPECT_EQ(slurp(file("FOLDRIX.DAT")), "the previous tree\n");
  EXPECT_EQ(slurp(file("FOLDRIXO.DAT")), "the previous tree\n");
  EXPECT_EQ(shown_messages().back(),
            "confirm: An error occurred trying to create FOLDRIX structure.  \n\n         Process ABORTED!");
  EXPECT_EQ(screen_at(0, 0, 5), "XXXXX");  // the screen came back
  EXPECT_EQ(message_row, 2);

  // A good build keeps the new file; the old one is the safety copy.
  seen.answer = 0;
  seen.write = "the new tree\n";
  EXPECT_EQ(case_make_proc(build_full_noopts), LOOP_CLOSE_REFRESH);
  EXPECT_EQ(slurp(file("FOLDRIX.DAT")), "the new tree\n");
  EXPECT_EQ(slurp(file("FOLDRIXO.DAT")), "the previous tree\n");

  // During the installation the failure goes to the message line.
  mode_set(mb::install_mode);
  seen.answer = 1;
  seen.write.clear();
  clear_shown_messages();
  make_tree(0);
  EXPECT_EQ(shown_messages().back(),
            "timed: An error occurred trying to create FOLDRIX structure.  \n\n         Process ABORTED!");
  mode_clear(mb::install_mode);

  // A roots-only build at start-up leaves the start-up screen as it is.
  mode_set(mb::starting_up);
  seen.answer = 0;
  display_tree_roots_only = 1;
  platform::VioWrtNCell(platform::VioCell{U'X', 0x07}, 80, 0, 0);
  make_tree(0);
  EXPECT_EQ(screen_at(0, 0, 5), "BUILT");
  mode_clear(mb::starting_up);
}

TEST_F(BuildRequests, MkTreeCommandPassesOneOrTwoValues) {
  EXPECT_EQ(mk_tree_proc({"-A", "T:\\X.DAT", "extra"}), 0);
  EXPECT_EQ(seen.builds.back(), (Args{"MKTREE", "-A", "T:\\X.DAT"}));
  EXPECT_EQ(mk_tree_proc({"-?"}), 0);
  EXPECT_EQ(seen.builds.back(), (Args{"MKTREE", "-?"}));
  EXPECT_EQ(mk_tree_proc({}), 0);
  EXPECT_EQ(seen.builds.back(), (Args{"MKTREE"}));
  seen.answer = 1;
  EXPECT_EQ(mk_tree_proc({"T:\\FOLDRIX.DAT"}), 1);
  EXPECT_EQ(shown_messages().back(),
            "confirm: An error occurred trying to create FOLDRIX structure.  \n\n         Process ABORTED!");
  EXPECT_FALSE(mode_on(mb::mouse_pointer_suppressed));
}

TEST_F(BuildRequests, StartUpBuildTakesTheAutomaticDriveOptionAndStartsTheViewOver) {
  mode = pc_mode;
  previous_window_type = mf_mode;
  cur_disk = 2;
  cur_dir = 7;
  v_off = 5;
  h_off = 40;
  left_disk = 2;
  auto_b_tree = 1;
  auto_c_tree = 1;
  const int16_t column = message_column;
  EXPECT_EQ(update_tree(0), 0);
  EXPECT_EQ(seen.builds.back(), (Args{"MKTREE", "-B", out}));
  EXPECT_EQ(cur_disk.load(), 0);
  EXPECT_EQ(cur_dir.load(), 0);
  EXPECT_EQ(v_off.load(), 1);
  EXPECT_EQ(h_off.load(), 0);
  EXPECT_EQ(left_disk.load(), 0);
  EXPECT_EQ(mode.load(), pc_mode);
  EXPECT_EQ(previous_window_type.load(), tree_mode);
  EXPECT_EQ(message_column, column);
}

TEST_F(BuildRequests, StartUpBuildOfAMissingTreeFileIsShownByTheNextPass) {
  // The real builder: roots with their first level, as at a first start.
  set_tree_builder(nullptr);
  set_tree_console([](int, const std::string&) {});
  fs::create_directories(dir_ / "ALPHA");
  fs::create_directories(dir_ / "BETA");
  maketree_exclusion_list.set("[]");
  display_tree_roots_only = 1;
  roots_first_level_flag = 1;
  ASSERT_FALSE(fs::exists(file("FOLDRIX.DAT")));
  EXPECT_EQ(update_tree(0), 0);
  ASSERT_TRUE(fs::exists(file("FOLDRIX.DAT")));
  mode = tree_mode;
  end_window_loops_with({LOOP_QUIT});
  EXPECT_EQ(vxtree_display("T:\\FOLDRIX.DAT"), LOOP_QUIT);
  EXPECT_EQ(screen_at(3, 0, 3), "T:\\");
  EXPECT_EQ(screen_at(4, 0, 7), "\u251C\u2500ALPHA");
  EXPECT_EQ(screen_at(5, 0, 6), "\u2514\u2500BETA");
  set_tree_console(nullptr);
}

}  // namespace
