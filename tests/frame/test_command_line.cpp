// Both passes over the command line, as a table of argument lists and what
// they leave behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frame/command_line.h"
#include "tests/frame/frame_fixture.h"
#include "tests/support/sandbox.h"
#include "tree/build_requests.h"
#include "tree/drives.h"

namespace {

using frame_test::Frame;

// Starts each test from values a switch has to move away from: first_time_in_flag, lan_check_flag,
// ask_new_mf_list and tree_build_include_lan begin at 1 because switches clear them, while flags
// such as trace_flag begin at 0 because switches set them. A new switch flag needs its starting
// value in SetUp, or one table case would leak into the next.
class CommandLine : public Frame {
 protected:
  void SetUp() override {
    Frame::SetUp();
    for (NumSetting* s : {&trace_flag, &trace_thread_flag, &auto_update_tree, &auto_a_tree, &auto_b_tree,
                          &auto_c_tree, &display_tree_roots_only, &roots_first_level_flag, &display_structure,
                          &query})
      s->store(0);
    for (std::atomic<int16_t>* g : {&trace_switch, &thread_trace_switch, &rows_switch_given,
                                    &tree_build_switch_given, &auto_setup, &auto_torvane, &new_pc_list,
                                    &mf_refresh_flag, &skip_dates_reminder, &update_keys_def})
      g->store(0);
    ask_new_mf_list = 1;
    first_time_in_flag = 1;
    lan_check_flag = 1;
    display_tree_structure = 1;
    last_directory = 1;
    screen_columns = 80;
    tree_build_include_lan = 1;
    host_fname.set("*");
    host_ftype.set("*");
    host_fmode.set("A1");
    current_path.set("");
    // Must come after Frame::SetUp, which sets tree_mode with pc_mode as the previous type.
    // Turning that pair round lets the /T case see both values change.
    mode = pc_mode;
    previous_window_type = mf_mode;
  }
  // These globals outlive the test object, so a trace flag left at 1 or a width left at 72 would
  // carry over into tests of other fixtures.
  void TearDown() override {
    trace_flag = 0;
    trace_thread_flag = 0;
    screen_columns = 80;
    Frame::TearDown();
  }
};

// A dash followed by anything counts as a switch, even an unknown one such as -x. A slash may also
// begin a path, so the whole argument has to match a known form: /w80 does, while /w8, /73 and
// /tmp do not.
TEST_F(CommandLine, OnlyAWholeSwitchFormAfterASlashIsASwitch) {
  for (const char* s : {"-T", "-t", "-", "-x", "-43", "/T", "/t", "/?", "/43", "/w80", "/+", "/~"})
    EXPECT_EQ(is_switch_argument(s), std::string(s) != "-") << s;
  for (const char* p : {"/home/x", "/", "//", "/tmp", "/w8", "/73", "/wx0", "C:\\DIR", "?", "name"})
    EXPECT_FALSE(is_switch_argument(p)) << p;
}

// One row of the table: the arguments go through both passes, then check reads the globals they
// left. The name only labels a failure.
struct PassCase {
  const char* name;
  std::vector<std::string> arguments;
  std::function<void()> check;
};

// Built once, on the first call. The lambdas capture nothing and read the globals when they are
// run, so building the table early does no harm.
const std::vector<PassCase>& pass_cases() {
  static const std::vector<PassCase> cases = {
      {"TraceSwitch", {"-+"}, [] {
         EXPECT_EQ(trace_flag.load(), 1);
         EXPECT_EQ(trace_switch.load(), 1);
         EXPECT_EQ(trace_thread_flag.load(), 0);
       }},
      {"ThreadTraceSwitch", {"/="}, [] {
         EXPECT_EQ(trace_flag.load(), 1);
         EXPECT_EQ(trace_thread_flag.load(), 1);
         EXPECT_EQ(thread_trace_switch.load(), 1);
       }},
      {"RowsSwitchIsTakenByTheFirstPass", {"-43", "-50"}, [] { EXPECT_EQ(rows_switch_given.load(), 1); }},
      {"SlashTStartsOnTheTree", {"/T"}, [] {
         EXPECT_EQ(mode.load(), tree_mode);
         EXPECT_EQ(previous_window_type.load(), pc_mode);
         EXPECT_EQ(display_tree_structure.load(), 1);
       }},
      {"LowerTStartsOnTheTreeToo", {"-t"}, [] { EXPECT_EQ(mode.load(), tree_mode); }},
      {"DStartsOnThePcList", {"-T", "-d"}, [] {
         // The later switch wins: -d undoes the mode, the previous type and the
         // display_tree_structure that -T chose just before it.
         EXPECT_EQ(mode.load(), pc_mode);
         EXPECT_EQ(previous_window_type.load(), mf_mode);
         EXPECT_EQ(display_tree_structure.load(), 0);
         EXPECT_EQ(display_structure.load(), 1);
       }},
      {"VStartsOnTheHostList", {"-V"}, [] {
         EXPECT_EQ(mode.load(), mf_mode);
         EXPECT_TRUE(mode_on(mb::host_mode));
         EXPECT_EQ(display_tree_structure.load(), 0);
       }},
      {"LowerRBuildsRootsOnly", {"-r"}, [] {
         EXPECT_EQ(auto_update_tree.load(), 1);
         EXPECT_EQ(display_tree_roots_only.load(), 1);
         // This flag is what separates -r from -R; both ask for roots only.
         EXPECT_EQ(roots_first_level_flag.load(), 0);
         EXPECT_EQ(tree_build_switch_given.load(), 1);
       }},
      {"UpperRBuildsRootsWithTheFirstLevel", {"-R"}, [] {
         EXPECT_EQ(display_tree_roots_only.load(), 1);
         EXPECT_EQ(roots_first_level_flag.load(), 1);
       }},
      {"UnknownSwitchIsIgnored", {"-x", "-P"}, [] {
         EXPECT_EQ(auto_update_tree.load(), 0);
         EXPECT_EQ(mode.load(), pc_mode);
       }},
      {"TreeBuildSwitches", {"-a", "-B"}, [] {
         EXPECT_EQ(auto_a_tree.load(), 1);
         EXPECT_EQ(auto_b_tree.load(), 1);
         EXPECT_EQ(tree_build_include_lan, 1);
         EXPECT_EQ(tree_build_switch_given.load(), 1);
       }},
      {"CurrentDriveBuildLeavesTheLan", {"-A", "-c"}, [] {
         // Case matters here: -A leaves auto_a_tree at 0, where -a set it to 1 in the case above.
         EXPECT_EQ(auto_a_tree.load(), 0);
         EXPECT_EQ(auto_c_tree.load(), 1);
         EXPECT_EQ(tree_build_include_lan, 0);
       }},
      {"StarBuildLeavesTheLan", {"-*"}, [] {
         EXPECT_EQ(auto_update_tree.load(), 1);
         EXPECT_EQ(tree_build_include_lan, 0);
       }},
      {"FlagSwitches", {"-~", "-i", "-M", "-n", "-q", "-s", "-u"}, [] {
         // Seven switches account for ten values, so some switch writes more than one. Three of
         // the values fall from 1 to 0 and the other seven rise from 0 to 1.
         EXPECT_EQ(first_time_in_flag.load(), 0);
         EXPECT_EQ(lan_check_flag.load(), 0);
         EXPECT_EQ(auto_setup.load(), 1);
         EXPECT_EQ(auto_torvane.load(), 1);
         EXPECT_EQ(new_pc_list.load(), 1);
         EXPECT_EQ(mf_refresh_flag.load(), 1);
         EXPECT_EQ(ask_new_mf_list.load(), 0);
         EXPECT_EQ(query.load(), 1);
         EXPECT_EQ(skip_dates_reminder.load(), 1);
         EXPECT_EQ(update_keys_def.load(), 1);
       }},
      {"ColumnsSwitch", {"-w80"}, [] { EXPECT_EQ(screen_columns.load(), 80); }},
      {"ColumnsSwitchSetsTheColumns", {"/w72"}, [] { EXPECT_EQ(screen_columns.load(), 72); }},
      {"UpperWIsNoColumnsSwitch", {"-W72"}, [] { EXPECT_EQ(screen_columns.load(), 80); }},
      {"LastDirectorySwitchThenPath", {"-L", "C:\\"}, [] {
         EXPECT_EQ(last_directory.load(), 0);
         EXPECT_EQ(current_path.get(), "C:\\");
       }},
      {"PathThenLastDirectorySwitch", {"C:\\", "-L"}, [] {
         // Order matters: -L before the path ends with last_directory at 0, but the same two
         // arguments the other way round end with it at 1.
         EXPECT_EQ(last_directory.load(), 1);
         EXPECT_EQ(current_path.get(), "C:\\");
       }},
      {"HostFileIdCutTo8", {"C:\\", "VERYLONGNAME", "EXECUTABLE", "B1"}, [] {
         // Name and type are cut to eight characters without a message: the 12 letters of
         // VERYLONGNAME become VERYLONG.
         EXPECT_EQ(host_fname.get(), "VERYLONG");
         EXPECT_EQ(host_ftype.get(), "EXECUTAB");
         EXPECT_EQ(host_fmode.get(), "B1");
         EXPECT_TRUE(shown_messages().empty());
       }},
      {"FifthPositionalIsReported", {"C:\\", "F", "T", "M", "EXTRA", "MORE"}, [] {
         // Path, name, type and mode use up the four positional places. Each further argument gets
         // its own message, in order, and the values already taken stay as they are.
         EXPECT_EQ(host_fname.get(), "F");
         EXPECT_EQ(shown_messages(), (std::vector<std::string>{"timed: Extraneous program parameter: EXTRA",
                                                               "timed: Extraneous program parameter: MORE"}));
       }},
  };
  return cases;
}

TEST_F(CommandLine, BothPasses) {
  for (const PassCase& c : pass_cases()) {
    SCOPED_TRACE(c.name);
    // gtest runs SetUp once per test, but all the rows share this one test, so it is called again
    // here to reset the globals and the shown messages for each row.
    SetUp();
    command_line_first_pass(c.arguments);
    // 0 lets start-up go on; the help arguments give 1 instead.
    EXPECT_EQ(command_line_second_pass(c.arguments), 0);
    c.check();
  }
}

TEST_F(CommandLine, FirstPassTakesOnlyTraceAndRowSwitches) {
  // The trace switch stands last, behind a path, so the pass has to step over the arguments it
  // does not take rather than stop at them.
  command_line_first_pass({"-T", "-r", "-~", "/home/x", "-+"});
  EXPECT_EQ(mode.load(), pc_mode);
  EXPECT_EQ(auto_update_tree.load(), 0);
  EXPECT_EQ(first_time_in_flag.load(), 1);
  EXPECT_EQ(current_path.get(), "");
  EXPECT_EQ(trace_flag.load(), 1);
  EXPECT_EQ(rows_switch_given.load(), 0);
}

TEST_F(CommandLine, AnAbsolutePathIsThePathArgument) {
  Sandbox box("cl");
  const std::string dir = box.base.string();
  box.drives("C=" + dir);
  EXPECT_EQ(command_line_second_pass({"-L", dir}), 0);
  EXPECT_EQ(current_path.get(), dir);
  EXPECT_EQ(last_directory.load(), 0);
  std::string now;
  // C: is mapped to this very directory, so get_path names it as the drive's root while
  // current_path keeps the argument as it was typed.
  get_path(now);
  EXPECT_EQ(now, "C:\\");
}

TEST_F(CommandLine, ARelativePathIsTheWorkingDirectorysWhateverTheDrives) {
  Sandbox box("cl");
  const std::filesystem::path here = box.dir("here");
  std::filesystem::create_directories(here / "sub");
  // C: is current; D: holds the working directory.
  box.drives("C=" + box.dir("c").string() + ";D=" + box.base.string());
  // The working directory belongs to the whole process, so it is saved here and put back straight
  // after the call.
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(here);
  EXPECT_EQ(command_line_second_pass({"sub"}), 0);
  std::filesystem::current_path(was);
  EXPECT_EQ(current_path.get(), (here / "sub").string());
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(CommandLine, HelpEndsTheSecondPass) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"?"}, {"-?"}, {"/?"}, {"-T", "?anything", "-r"}}) {
    SetUp();
    // Queued before the call, because the help screen waits for a key inside the second pass.
    push_box_answer(' ');  // the key that closes the help screen
    EXPECT_EQ(command_line_second_pass(args), 1) << args[0];
    // In the last list -r follows the help argument, so a 0 here shows that the pass stopped at
    // the help and did not read on.
    EXPECT_EQ(auto_update_tree.load(), 0);
  }
}

}  // namespace
