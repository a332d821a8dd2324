// The file functions over a directory tree on temporary drives T: (the
// source), U: (the destination) and L: (the temp disk of the error log),
// with a scripted file-function engine that copies, moves or deletes the
// marked files of each directory through the file system seam.
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <sstream>

#include "core/input.h"
#include "core/mode_bits.h"
#include "core/probe.h"
#include "filelist/error_log.h"
#include "filelist/file_functions.h"
#include "filelist/grep.h"
#include "filelist/subtree_functions.h"
#include "include/key_codes.h"
#include "include/loop_results.h"
#include "platform/file_ops.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "state/list_state.h"
#include "state/tree_totals.h"
#include "tree/drives.h"
#include "tests/tree/tree_commands_fixture.h"

namespace {

using namespace tree_test;

// One call of the engine as the walk made it, with the cursor directory.
struct EngineCall {
  int code = 0;
  std::string verb;
  int marked = 0;
  std::string destination;
  std::string directory;
};

// The engine: each call is recorded and answered by the script (default:
// the function done on every marked file), then reported to the recorder.
// The walk's request as a probe call (function, ask flag, confirmation,
// marked items, destination), which the fake engine below answers.
int reported_request(FileFunctionRequest& request) {
  int marked = 0;
  for (const FileListEntry& e : file_list)
    if (e.mark == 1) ++marked;
  std::string call = "window_cmd " + std::to_string(request.function_number) + " " +
                     std::to_string(request.ask_flag) + " " +
                     (request.confirm_verb.empty() ? std::string("-") : request.confirm_verb) + " " +
                     std::to_string(marked) + " " + (request.destination.empty() ? "-" : request.destination);
  return stand_in(call, marked > 0 ? 0 : -1);
}

class FakeEngine : public Probe {
 public:
  Probe* inner = nullptr;
  std::vector<EngineCall> calls;
  std::function<int(const EngineCall&)> script;

  bool stand_in(const std::string& call, int& answer, std::string* text) override {
    if (call.rfind("window_cmd ", 0) != 0) return inner->stand_in(call, answer, text);
    std::istringstream in(call.substr(11));
    EngineCall c;
    int ask = 0;
    in >> c.code >> ask >> c.verb >> c.marked >> std::ws;
    std::getline(in, c.destination);
    c.directory = tree_current_entry_path();
    calls.push_back(c);
    int ignored = 0;
    inner->stand_in(call, ignored, text);
    answer = script ? script(c) : run(c);
    return true;
  }
  void shown(const std::string& line) override { inner->shown(line); }
  bool box_answer(int& answer) override { return inner->box_answer(answer); }
  bool has_box_answer() override { return inner->has_box_answer(); }

  // The function done on every marked file: COPY and MOVE through the
  // seam's whole-file copy, a MOVE's source removed only after its copy,
  // DELETE removing. A copy that fails goes to the error log (-1).
  static int run(const EngineCall& c, const std::string& only_name = {}) {
    int result = 0;
    for (const FileListEntry& e : file_list) {
      if (e.mark != 1) continue;
      const std::string name = entry_file_name(e);
      if (!only_name.empty() && name != only_name) continue;
      const std::string source = platform::host_path(c.directory + "\\" + name);
      if (c.code == 38) {
        platform::remove_file(source);
        continue;
      }
      const std::string target = platform::host_path(c.destination + "\\" + name);
      if (platform::copy_file_atomically(source, target) != 0) {
        if (mode_on(mb::error_log_active) && elog_proc("Can't copy " + name) == 27) return 27;
        result = -1;
        continue;
      }
      if (c.code == 53) platform::remove_file(source);
    }
    return result;
  }
};

class Subtree : public TreeCommandsTest {
 protected:
  void SetUp() override {
    TreeCommandsTest::SetUp();
    for (const char* d : {"t", "u", "l"}) fs::create_directories(dir_ / d);
    sandbox_.drives("T=" + (dir_ / "t").string() + ";U=" + (dir_ / "u").string() + ";L=" + (dir_ / "l").string());
    temp_disk.set("L:\\");
    custom_group_function_flag = 0;
    ask_tree_speed_function_flag = 0;
    auto_cursor_flag = 0;
    show_file_contents_flag = 0;
    secure_delete_enabled = 0;
    pc_filespec = "*.*";
    key_slot = -1;
    jump_cur_disk = -1;
    jump_cur_dir = -1;
    engine_.inner = probe.load();
    probe.store(&engine_);
    saved_engine_ = subtree_window_cmd;
    subtree_window_cmd = reported_request;
  }
  void TearDown() override {
    subtree_window_cmd = saved_engine_;
    probe.store(engine_.inner);
    key_slot = -1;
    TreeCommandsTest::TearDown();
  }

  fs::path host(const std::string& drive_path) const {
    std::string rest = drive_path.substr(3);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    const char d = drive_path[0];
    return dir_ / (d == 'T' ? "t" : d == 'U' ? "u" : "l") / rest;
  }
  // Disk T: with A (two files), A\B (one), A\B\C (none) and AB beside A;
  // disk U: with X. The cursor on T:\A.
  void source_and_destination() {
    for (const char* d : {"A/B/C", "AB"}) fs::create_directories(dir_ / "t" / d);
    fs::create_directories(dir_ / "u/X");
    spit(dir_ / "t/A/ONE.TXT", std::string(10, '1'));
    spit(dir_ / "t/A/TWO.TXT", std::string(20, '2'));
    spit(dir_ / "t/A/B/B.TXT", std::string(5, 'b'));
    spit(dir_ / "t/AB/OUT.TXT", "out");
    make_tree({{"T:\\", {{1, "A"}, {2, "B"}, {3, "C"}, {1, "AB"}}}, {"U:\\", {{1, "X"}}}});
    cur_disk = 0;
    cur_dir = 1;
    v_off = 1;
  }
  // The destination typed on the edit line (the cursor is not used).
  static void destination(const std::string& text) {
    push_box_answer(0);
    type("\x05" + text + "\r");
  }
  std::vector<std::string> log_lines() const { return split_lines(slurp(dir_ / "l/FOLDRIX.ERR")); }
  bool log_exists() const { return fs::exists(dir_ / "l/FOLDRIX.ERR"); }

  FakeEngine engine_;
  int (*saved_engine_)(FileFunctionRequest&) = nullptr;
};


// The current directory as the window loop reads it.
std::string getcwd_path() {
  std::string path;
  get_path(path);
  return path;
}

std::vector<std::string> directories_of(const std::vector<EngineCall>& calls) {
  std::vector<std::string> out;
  for (const EngineCall& c : calls) out.push_back(c.directory);
  return out;
}

TEST_F(Subtree, CopyMirrorsTheSubtreeOnDiskAndInTheTree) {
  source_and_destination();
  destination("U:\\X");
  EXPECT_EQ(tree_function_tree_all(37, tree_mode), LOOP_REFRESH);

  EXPECT_EQ(slurp(dir_ / "u/X/A/ONE.TXT"), std::string(10, '1'));
  EXPECT_EQ(slurp(dir_ / "u/X/A/TWO.TXT"), std::string(20, '2'));
  EXPECT_EQ(slurp(dir_ / "u/X/A/B/B.TXT"), std::string(5, 'b'));
  EXPECT_TRUE(fs::is_directory(dir_ / "u/X/A/B/C"));
  EXPECT_FALSE(fs::exists(dir_ / "u/X/AB"));
  EXPECT_EQ(paths_of(1), (std::vector<std::string>{"U:\\", "U:\\X", "U:\\X\\A", "U:\\X\\A\\B", "U:\\X\\A\\B\\C"}));
  // The sources stay, and only the subtree was walked: C holds no files.
  EXPECT_TRUE(fs::exists(dir_ / "t/A/ONE.TXT"));
  EXPECT_EQ(directories_of(engine_.calls), (std::vector<std::string>{"T:\\A", "T:\\A\\B"}));
  ASSERT_EQ(engine_.calls.size(), 2u);
  EXPECT_EQ(engine_.calls[0].destination, "U:\\X\\A");
  EXPECT_EQ(engine_.calls[0].marked, 2);
  EXPECT_EQ(engine_.calls[0].verb, "-");
  EXPECT_EQ(engine_.calls[1].destination, "U:\\X\\A\\B");
  // The free space was enough for all files and 1024 for each directory.
  for (const std::string& m : shown_messages()) EXPECT_EQ(m.find("INSUFFICIENT DISK SPACE"), std::string::npos) << m;
  // The first directory made is the jump position; the cursor is back on
  // the source; a clean run leaves no log.
  EXPECT_EQ(jump_cur_disk.load(), 1);
  EXPECT_EQ(jump_cur_dir.load(), 2);
  EXPECT_EQ(tree_current_entry_path(), "T:\\A");
  EXPECT_EQ(getcwd_path(), "T:\\A");
  EXPECT_FALSE(log_exists());
  EXPECT_FALSE(mode_on(mb::error_log_active));
  EXPECT_FALSE(mode_on(mb::subtree_function_running));
  EXPECT_EQ(destination_position.disk, -1);
  EXPECT_EQ(tree_totals.tt_files, 0);
}

TEST_F(Subtree, GraftPutsTheTopFilesIntoTheDestination) {
  source_and_destination();
  custom_group_function_flag = 1;
  destination("U:\\X");
  push_box_answer(1);  // graft
  push_box_answer(0);  // confirm each directory
  push_box_answer(1);  // confirm each file
  EXPECT_EQ(tree_function_tree_all(37, tree_mode), LOOP_REFRESH);
  EXPECT_TRUE(shown("ask: Do you want to GRAFT TREE - (IGNORE PARENT DIR, PROCESS SUBDIRS)"));
  EXPECT_TRUE(shown("ask: COPY Directory Structure Files.  Confirm each COPY"));
  EXPECT_TRUE(fs::exists(dir_ / "u/X/ONE.TXT"));
  EXPECT_TRUE(fs::exists(dir_ / "u/X/B/B.TXT"));
  EXPECT_TRUE(fs::is_directory(dir_ / "u/X/B/C"));
  EXPECT_FALSE(fs::exists(dir_ / "u/X/A"));
  EXPECT_EQ(paths_of(1), (std::vector<std::string>{"U:\\", "U:\\X", "U:\\X\\B", "U:\\X\\B\\C"}));
  ASSERT_EQ(engine_.calls.size(), 2u);
  EXPECT_EQ(engine_.calls[0].destination, "U:\\X");
  EXPECT_EQ(engine_.calls[0].verb, "COPY");
}

TEST_F(Subtree, FromARootItAlwaysGrafts) {
  source_and_destination();
  spit(dir_ / "t/ROOT.TXT", "r");
  cur_dir = 0;
  destination("U:\\X");
  EXPECT_EQ(tree_function_tree_all(37, tree_mode), LOOP_REFRESH);
  EXPECT_EQ(slurp(dir_ / "u/X/ROOT.TXT"), "r");
  EXPECT_TRUE(fs::exists(dir_ / "u/X/A/B/B.TXT"));
  EXPECT_TRUE(fs::exists(dir_ / "u/X/AB/OUT.TXT"));
  EXPECT_EQ(paths_of(1), (std::vector<std::string>{"U:\\", "U:\\X", "U:\\X\\A", "U:\\X\\A\\B", "U:\\X\\A\\B\\C",
                                                   "U:\\X\\AB"}));
}

TEST_F(Subtree, ACopyOnTheSameDiskNeverWalksWhatItMade) {
  // T:\AB sorts after T:\A: the mirror T:\AB\A lies below the source's
  // lines and must not be walked again.
  source_and_destination();
  destination("T:\\AB");
  EXPECT_EQ(tree_function_tree_all(37, tree_mode), LOOP_REFRESH);
  EXPECT_EQ(directories_of(engine_.calls), (std::vector<std::string>{"T:\\A", "T:\\A\\B"}));
  EXPECT_TRUE(fs::exists(dir_ / "t/AB/A/B/B.TXT"));
  EXPECT_FALSE(fs::exists(dir_ / "t/AB/A/AB"));
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\A", "T:\\A\\B", "T:\\A\\B\\C", "T:\\AB", "T:\\AB\\A",
                                                   "T:\\AB\\A\\B", "T:\\AB\\A\\B\\C"}));
}

TEST_F(Subtree, ACopyToAnEarlierColumnComesBackToTheSource) {
  source_and_destination();
  fs::create_directories(dir_ / "u/X/K");
  make_tree({{"T:\\", {{1, "A"}, {2, "B"}, {3, "C"}, {1, "AB"}}}, {"U:\\", {{1, "X"}, {2, "K"}}}});
  cur_disk = 1;
  cur_dir = 1;
  destination("T:\\AB");
  EXPECT_EQ(tree_function_tree_all(37, tree_mode), LOOP_REFRESH);
  EXPECT_TRUE(fs::is_directory(dir_ / "t/AB/X/K"));
  EXPECT_EQ(paths_of(0).back(), "T:\\AB\\X\\K");
  EXPECT_EQ(tree_current_entry_path(), "U:\\X");
  EXPECT_EQ(getcwd_path(), "U:\\X");
}

TEST_F(Subtree, SameOrInsideDestinationsAreRefusedBeforeAnythingIsMade) {
  struct Case {
    const char* destination;
    const char* message;
  };
  const Case cases[] = {
      {"T:\\A", "SEVERE ERROR: SOURCE and DESTINATION PATHS are the SAME!!"},
      {"t:\\a\\", "SEVERE ERROR: SOURCE and DESTINATION PATHS are the SAME!!"},
      {"T:\\", "SEVERE ERROR: SOURCE and DESTINATION PATHS are the SAME!!"},
      {"T:\\A\\B", "SEVERE ERROR: SOURCE and DESTINATION PATHS are the SAME!!"},
      {"T:\\A\\B\\C", "SEVERE ERROR: SOURCE and DESTINATION PATHS are the SAME!!"},
      {"U:\\NOPE", "SEVERE ERROR: Can't find U:\\NOPE!"},
  };
  for (const Case& c : cases) {
    source_and_destination();
    clear_shown_messages();
    engine_.calls.clear();
    destination(c.destination);
    EXPECT_EQ(tree_function_tree_all(53, tree_mode), 27) << c.destination;
    EXPECT_TRUE(shown(std::string("timed: ") + c.message)) << c.destination;
    EXPECT_TRUE(engine_.calls.empty()) << c.destination;
    EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\A", "T:\\A\\B", "T:\\A\\B\\C", "T:\\AB"}))
        << c.destination;
    EXPECT_FALSE(fs::exists(dir_ / "t/A/B/A")) << c.destination;
    EXPECT_FALSE(fs::exists(dir_ / "t/A/B/C/A")) << c.destination;
    EXPECT_TRUE(fs::exists(dir_ / "t/A/ONE.TXT")) << c.destination;
    EXPECT_FALSE(log_exists()) << c.destination;
    EXPECT_FALSE(mode_on(mb::error_log_active));
  }
}

TEST_F(Subtree, TheParentInAnotherColumnMovesTheSubtreeInTheTreeOnly) {
  // The drive shown twice: the source in the second column, its parent
  // found in the first.
  fs::create_directories(dir_ / "t/A/B");
  spit(dir_ / "t/A/B/B.TXT", "b");
  make_tree({{"T:\\", {}}, {"T:\\", {{1, "A"}, {2, "B"}}}});
  cur_disk = 1;
  cur_dir = 1;
  engine_.script = [](const EngineCall&) { return 0; };
  destination("T:\\");
  EXPECT_EQ(tree_function_tree_all(53, tree_mode), LOOP_REFRESH);
  EXPECT_TRUE(mode_on(mb::jump_offer_pending));
  // No totals pass, no move question, no free-space check.
  EXPECT_EQ(stand_ins::count("test_move_rename"), 0);
  EXPECT_EQ(stand_ins::count("vx_required_space_proc"), 0);
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\A", "T:\\A\\B"}));
  EXPECT_EQ(paths_of(1), (std::vector<std::string>{"T:\\"}));
  EXPECT_EQ(slurp(dir_ / "t/A/B/B.TXT"), "b");
  ASSERT_EQ(engine_.calls.size(), 1u);
  EXPECT_EQ(engine_.calls[0].directory, "T:\\A\\B");
  EXPECT_EQ(engine_.calls[0].destination, "T:\\A\\B");
}

TEST_F(Subtree, MoveRemovesTheEmptiedSourceBottomUpAfterEveryFileMoved) {
  source_and_destination();
  // Every directory of the source is still there while the files move.
  engine_.script = [this](const EngineCall& c) {
    for (const char* d : {"t/A", "t/A/B", "t/A/B/C"}) EXPECT_TRUE(fs::is_directory(dir_ / d)) << c.directory;
    return FakeEngine::run(c);
  };
  destination("U:\\X");
  EXPECT_EQ(tree_function_tree_all(53, tree_mode), LOOP_REFRESH);
  // Across drives a move never offers the rename.
  for (const std::string& m : shown_messages()) EXPECT_EQ(m.find("use RENAME"), std::string::npos) << m;
  EXPECT_EQ(slurp(dir_ / "u/X/A/TWO.TXT"), std::string(20, '2'));
  EXPECT_EQ(slurp(dir_ / "u/X/A/B/B.TXT"), std::string(5, 'b'));
  EXPECT_TRUE(fs::is_directory(dir_ / "u/X/A/B/C"));
  EXPECT_FALSE(fs::exists(dir_ / "t/A"));
  EXPECT_TRUE(fs::exists(dir_ / "t/AB/OUT.TXT"));
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\AB"}));
  EXPECT_EQ(paths_of(1), (std::vector<std::string>{"U:\\", "U:\\X", "U:\\X\\A", "U:\\X\\A\\B", "U:\\X\\A\\B\\C"}));
  EXPECT_FALSE(log_exists());
}

TEST_F(Subtree, AFailedCopyInTheLogKeepsItsSourceAndItsDirectories) {
  source_and_destination();
  // B.TXT cannot be read: its copy fails.
  faults_.read_error_after("t/A/B/B.TXT", 0);
  platform::set_file_system(&faults_);
  destination("U:\\X");
  keys({key::esc});  // leaves the viewer that shows the log
  EXPECT_EQ(tree_function_tree_all(53, tree_mode), LOOP_REFRESH);
  platform::set_file_system(nullptr);

  EXPECT_EQ(slurp(dir_ / "u/X/A/ONE.TXT"), std::string(10, '1'));
  EXPECT_FALSE(fs::exists(dir_ / "t/A/ONE.TXT"));
  EXPECT_EQ(slurp(dir_ / "t/A/B/B.TXT"), std::string(5, 'b'));
  EXPECT_FALSE(fs::exists(dir_ / "u/X/A/B/B.TXT"));
  // C was emptied and goes; B holds its file and A holds B: both stay.
  EXPECT_FALSE(fs::exists(dir_ / "t/A/B/C"));
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\A", "T:\\A\\B", "T:\\AB"}));
  EXPECT_TRUE(shown("confirm: ERROR: Directory Deletion FAILED! \n\n  File(s) exist in the directory!"));
  EXPECT_EQ(log_lines(), (std::vector<std::string>{"FUNCTION: MOVE        OUTPUT DATE: Wed Jan  1 12:00:00 2025", "",
                                                   "Error in PATH: T:\\A\\B", "  Can't copy B.TXT"}));
  struct stat st{};
  ASSERT_EQ(::stat((dir_ / "l/FOLDRIX.ERR").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(mode_on(mb::jump_offer_pending));
  EXPECT_FALSE(mode_on(mb::error_log_active));
}

TEST_F(Subtree, EscapeStopsTheWalkAndNothingUnmovedIsRemoved) {
  source_and_destination();
  engine_.script = [](const EngineCall& c) { return c.directory == "T:\\A\\B" ? 27 : FakeEngine::run(c); };
  destination("U:\\X");
  EXPECT_EQ(tree_function_tree_all(53, tree_mode), 27);
  EXPECT_EQ(directories_of(engine_.calls), (std::vector<std::string>{"T:\\A", "T:\\A\\B"}));
  EXPECT_TRUE(fs::exists(dir_ / "u/X/A/ONE.TXT"));
  EXPECT_TRUE(fs::exists(dir_ / "t/A/B/B.TXT"));
  // C was never walked: neither made nor removed.
  EXPECT_FALSE(fs::exists(dir_ / "u/X/A/B/C"));
  EXPECT_TRUE(fs::is_directory(dir_ / "t/A/B/C"));
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\A", "T:\\A\\B", "T:\\A\\B\\C", "T:\\AB"}));
  EXPECT_EQ(jump_cur_disk.load(), -1);
  EXPECT_FALSE(log_exists());
}

TEST_F(Subtree, DeleteKeepsTheParentWhenAskedAndNeverARoot) {
  source_and_destination();
  custom_group_function_flag = 1;
  push_box_answer(1);  // only the subdirectories
  push_box_answer(0);  // confirm each directory
  push_box_answer(0);  // confirm each file
  push_box_answer(0);  // no speed delete
  mode_clear(mb::tree_modified);
  EXPECT_EQ(tree_function_tree_all(38, tree_mode), LOOP_REFRESH);
  // The window loop reads the tree file again: the removals must be stored.
  EXPECT_TRUE(mode_on(mb::tree_modified));
  EXPECT_TRUE(shown("ask: Do you want \"SPEED DELETE OPTION (NO SCREEN UPDATES for SPEED)\""));
  // The top's own files are not touched; below it everything went.
  EXPECT_EQ(directories_of(engine_.calls), (std::vector<std::string>{"T:\\A\\B"}));
  EXPECT_TRUE(fs::exists(dir_ / "t/A/ONE.TXT"));
  EXPECT_FALSE(fs::exists(dir_ / "t/A/B"));
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\A", "T:\\AB"}));

  // From the root: everything below goes, the root stays.
  source_and_destination();
  cur_dir = 0;
  engine_.calls.clear();
  push_box_answer(0);
  push_box_answer(0);
  push_box_answer(0);
  push_box_answer(0);
  EXPECT_EQ(tree_function_tree_all(38, tree_mode), LOOP_REFRESH);
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\"}));
  EXPECT_TRUE(fs::is_directory(dir_ / "t"));
  EXPECT_TRUE(fs::is_empty(dir_ / "t"));
}

TEST_F(Subtree, ADirectoryAnsweredNoIsNeitherProcessedNorRemoved) {
  source_and_destination();
  custom_group_function_flag = 1;
  push_box_answer(0);  // the parent goes too
  push_box_answer(1);  // confirm each directory
  push_box_answer(0);  // no confirmation per file
  push_box_answer(0);  // no speed delete
  push_box_answer(1);  // T:\A
  push_box_answer(0);  // T:\A\B
  push_box_answer(1);  // T:\A\B\C
  EXPECT_EQ(tree_function_tree_all(38, tree_mode), LOOP_REFRESH);
  EXPECT_TRUE(shown("ask: Confirm each Directory before DELETE"));
  EXPECT_TRUE(shown("ask: Do you want to DELETE Directory: T:\\A\\B"));
  EXPECT_EQ(directories_of(engine_.calls), (std::vector<std::string>{"T:\\A"}));
  EXPECT_FALSE(fs::exists(dir_ / "t/A/ONE.TXT"));
  EXPECT_EQ(slurp(dir_ / "t/A/B/B.TXT"), std::string(5, 'b'));
  EXPECT_FALSE(fs::exists(dir_ / "t/A/B/C"));
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\A", "T:\\A\\B", "T:\\AB"}));
}

TEST_F(Subtree, SpeedDeleteRunsQuietlyWithoutTheTotals) {
  source_and_destination();
  push_box_answer(1);  // speed delete
  EXPECT_EQ(tree_function_tree_all(38, tree_mode), LOOP_REFRESH);
  EXPECT_TRUE(shown("say: SPECIAL (QUIET) DELETE: T:\\A"));
  EXPECT_TRUE(shown("say: SPECIAL (QUIET) DELETE: T:\\A\\B\\C"));
  EXPECT_FALSE(shown("middle: Please wait...  Calculating DELETED/FREED DISK SPACE.                    "));
  EXPECT_FALSE(fs::exists(dir_ / "t/A"));
  EXPECT_EQ(speed_delete_flag.load(), 0);

  // Another list filespec than all files: no speed delete is offered and
  // the totals pass runs.
  source_and_destination();
  clear_shown_messages();
  pc_filespec = "*.TXT";
  EXPECT_EQ(tree_function_tree_all(38, tree_mode), LOOP_REFRESH);
  EXPECT_FALSE(shown("ask: Do you want \"SPEED DELETE OPTION (NO SCREEN UPDATES for SPEED)\""));
  EXPECT_TRUE(shown("middle: Please wait...  Calculating DELETED/FREED DISK SPACE.                    "));
}

TEST_F(Subtree, FiftyOneLoggedErrorsStopTheRun) {
  fs::create_directories(dir_ / "t/A");
  fs::create_directories(dir_ / "u/X");
  for (int k = 0; k < 60; ++k) spit(dir_ / ("t/A/F" + std::to_string(k)), "x");
  make_tree({{"T:\\", {{1, "A"}}}, {"U:\\", {{1, "X"}}}});
  cur_dir = 1;
  int logged = 0;
  engine_.script = [&logged](const EngineCall&) {
    for (;;) {
      ++logged;
      if (elog_proc("Can't copy F" + std::to_string(logged)) == 27) return 27;
    }
  };
  destination("U:\\X");
  keys({key::esc});
  EXPECT_EQ(tree_function_tree_all(37, tree_mode), 27);
  EXPECT_EQ(logged, 51);
  const std::vector<std::string> lines = log_lines();
  ASSERT_EQ(lines.size(), 2u + 51 * 2);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Error in PATH: T:\\A");
  EXPECT_EQ(lines[103], "  Can't copy F51");
}

TEST_F(Subtree, AMirrorThatCannotBeMadeIsLoggedAndStopsTheRun) {
  struct Case {
    int error;  // of the directory's creation; 0: a file has its name
    const char* logged;
  };
  const Case cases[] = {
      {0, "  MKDIR failed trying to create directory: U:\\X\\A "},
      {ENOENT, "  Path not found!! Could not create directory: U:\\X\\A "},
      {EROFS, "  Drive locked!! Could not create directory: U:\\X\\A "},
      {EBUSY, "  Drive locked!! Could not create directory: U:\\X\\A "},
      {EIO, "  MKDIR failed trying to create directory: U:\\X\\A "},
  };
  for (const Case& c : cases) {
    source_and_destination();
    fs::remove_all(dir_ / "u/X/A");
    engine_.calls.clear();
    if (c.error == 0) {
      spit(dir_ / "u/X/A", "a file where the directory goes");
    } else {
      faults_.clear();
      faults_.fail(platform::FsOp::mkdir, "X/A", c.error);
      platform::set_file_system(&faults_);
    }
    destination("U:\\X");
    keys({key::esc});
    EXPECT_EQ(tree_function_tree_all(53, tree_mode), 27) << c.logged;
    platform::set_file_system(nullptr);
    EXPECT_TRUE(engine_.calls.empty()) << c.logged;
    EXPECT_TRUE(fs::exists(dir_ / "t/A/ONE.TXT")) << c.logged;
    EXPECT_TRUE(fs::exists(dir_ / "t/A/B/B.TXT")) << c.logged;
    EXPECT_EQ(paths_of(1), (std::vector<std::string>{"U:\\", "U:\\X"})) << c.logged;
    EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\A", "T:\\A\\B", "T:\\A\\B\\C", "T:\\AB"}))
        << c.logged;
    EXPECT_EQ(tree_current_entry_path(), "T:\\A") << c.logged;
    const std::vector<std::string> lines = log_lines();
    ASSERT_EQ(lines.size(), 4u) << c.logged;
    EXPECT_EQ(lines[3], c.logged);
    if (c.error == 0) {
      EXPECT_EQ(slurp(dir_ / "u/X/A"), "a file where the directory goes");
    }
  }
}

TEST_F(Subtree, TheTotalsCountTheSubtreeOnly) {
  source_and_destination();
  EXPECT_EQ(tree_function_tree_all_total(37, "T:\\A\\"), 0);
  EXPECT_EQ(tree_totals.tt_dirs, 3);
  EXPECT_EQ(tree_totals.tt_files, 3);
  EXPECT_EQ(tree_totals.tt_total_bytes, 35 + 3 * 1024);
  EXPECT_TRUE(shown("middle: Please wait...  Calculating TOTAL SIZE of all FILES.                    "));
  // The cursor is back where it was.
  EXPECT_EQ(tree_current_entry_path(), "T:\\A");

  clear_shown_messages();
  EXPECT_EQ(tree_function_tree_all_total(92, "T:\\A\\"), 0);
  EXPECT_TRUE(messages().empty());

  key_slot = key::esc;
  EXPECT_EQ(tree_function_tree_all_total(38, "T:\\A\\"), 27);
  EXPECT_EQ(tree_totals.tt_dirs, 1);
  EXPECT_TRUE(shown("middle: Please wait...  Calculating DELETED/FREED DISK SPACE.                    "));
}

TEST_F(Subtree, TheLogIsNeverWrittenThroughALink) {
  spit(dir_ / "elsewhere", "keep");
  fs::create_symlink(dir_ / "elsewhere", dir_ / "l/FOLDRIX.ERR");
  make_tree({{"T:\\", {}}});
  ASSERT_EQ(elog_init_proc(37), 0);
  EXPECT_EQ(elog_proc("one"), 0);
  EXPECT_EQ(slurp(dir_ / "elsewhere"), "keep");
  EXPECT_FALSE(fs::is_symlink(dir_ / "l/FOLDRIX.ERR"));
  EXPECT_EQ(log_lines().size(), 4u);
  struct stat st{};
  ASSERT_EQ(::lstat((dir_ / "l/FOLDRIX.ERR").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(elog_close_proc());
  EXPECT_FALSE(mode_on(mb::error_log_active));
}

TEST_F(Subtree, ALogTheTempDiskCannotHoldStopsTheRun) {
  make_tree({{"T:\\", {}}});
  // Not even the header fits: nothing is left behind.
  faults_.fail(platform::FsOp::write, "FOLDRIX.ERR", ENOSPC);
  platform::set_file_system(&faults_);
  EXPECT_EQ(elog_init_proc(37), 27);
  EXPECT_TRUE(shown("timed: Can't open output file: L:\\FOLDRIX.ERR\nMost likely Insufficient space on Default "
                    "FOLDRIX Temp Disk!!"));
  platform::set_file_system(nullptr);
  EXPECT_FALSE(log_exists());
  EXPECT_FALSE(elog_close_proc());

  // The header fits, the first error does not: the run stops rather than
  // lose it.
  faults_.clear();
  faults_.fail(platform::FsOp::write, "FOLDRIX.ERR", ENOSPC, 1);
  platform::set_file_system(&faults_);
  ASSERT_EQ(elog_init_proc(37), 0);
  EXPECT_EQ(elog_proc(std::string(80, 'e')), 27);
  platform::set_file_system(nullptr);
  EXPECT_TRUE(elog_close_proc());

  // A run whose log cannot be opened makes nothing.
  source_and_destination();
  temp_disk.set("L:\\MISSING\\");
  engine_.calls.clear();
  destination("U:\\X");
  EXPECT_EQ(tree_function_tree_all(37, tree_mode), 27);
  EXPECT_TRUE(engine_.calls.empty());
  EXPECT_FALSE(fs::exists(dir_ / "u/X/A"));
  EXPECT_FALSE(mode_on(mb::error_log_active));
}

TEST_F(Subtree, TheErrorLogBoxShowsTheLatestError) {
  make_tree({{"T:\\", {{1, "DATA"}}}});
  fs::create_directories(dir_ / "t/DATA");
  cur_dir = 1;
  draw_all();
  const std::string before = platform::screen_dump_text();
  ASSERT_EQ(elog_init_proc(53), 0);
  EXPECT_EQ(elog_proc("first"), 0);
  EXPECT_EQ(elog_proc(std::string(100, 'x')), 0);
  std::string box;
  for (int r = general_box_top(); r <= general_box_top() + 4; ++r) box += screen_row(r) + "\n";
  const fs::path golden = fs::path(FOLDRIX_SOURCE_DIR) / "tests/golden/filelist/error_log_box.txt";
  if (std::getenv("FOLDRIX_UPDATE_GOLDEN")) spit(golden, box);
  EXPECT_EQ(slurp(golden), box);
  EXPECT_TRUE(elog_close_proc());
  EXPECT_EQ(platform::screen_dump_text(), before);
  EXPECT_EQ(log_lines().size(), 6u);
}

}  // namespace
