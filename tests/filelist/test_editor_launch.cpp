/*
 * Gives the file list's edit, view, print and operate-on commands to the launcher and checks which
 * programs started, with which arguments, and what the user was told. The fixture builds a
 * three-file list in C:\WORK, and tests queue key strokes and box answers before the call that
 * consumes them. FakePrograms then hands back one argument list per start, while snapshots of the
 * shared globals show whether a run restored them. Much of this state is global, so several tests
 * put modes, hooks and queues back by hand.
 */
#include "filelist/editor_launch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/launch.h"
#include "core/interpreter.h"
#include "core/prompts.h"
#include "platform/process.h"
#include "state/popup_items.h"
#include "tests/filelist/list_fixture.h"
#include "tests/platform/fake_programs.h"

namespace {

using namespace list_test;

const std::string missing_tail = " is missing!  Please check your PATH statement in your config.sys file.";

// What a run lends and must give back.
struct Lent {
  int16_t mode_value, clock_mode, row, column, seconds, fore, back, launch;
  bool kbd, editor;
  std::string screen;
  bool operator==(const Lent&) const = default;
};
// Each global is read separately, so a snapshot makes sense only between commands: tests take one
// before the call and one after. Because the screen text is included, a box left standing makes
// the two unequal.
Lent lent_state() {
  return {mode.load(),          clock_display.load(),     clock_row.load(),
          clock_column.load(),  clock_seconds_shown.load(), clock_colors.fore.load(),
          clock_colors.back.load(), editor_launch_code.load(), kbd_sem.is_set(),
          mode_on(mb::editor_running), screen_text()};
}

class EditorLaunch : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    mouseenabled = 9999;  // no mouse to switch off for a child
    // The developer's own VISUAL or EDITOR could otherwise supply the program when a test names a
    // missing editor. The order of the names must match the one in TearDown, which pairs them with
    // the saved values by index.
    for (const char* v : {"VISUAL", "EDITOR"}) {
      const char* old = std::getenv(v);
      // nullopt records a variable that was not set, as distinct from one set to an empty value,
      // so TearDown knows whether to set it or remove it.
      saved_env_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
      ::unsetenv(v);
    }
    programs.nul_recorder("myedit");
    editor_file_name.set("myedit");
    tiny_editor_file_name.set("T2.EXE");
    pager_file_name.set("FOLDRIX_VIEWER");
    auto_e_editor_name.set("E");
    auto_backup_edit_flag = 0;
    clock_display = 1;
    clock_row = 3;
    clock_column = 40;
    // Each file holds its own name as its content, which lets the print test recognise the file by
    // what reached the printer.
    for (const char* f : {"one.txt", "Two File.TXT", "three.c"}) test_files::spit(c_ / "WORK" / f, f);
    file_list = {pc_entry("one.txt"), pc_entry("Two File.TXT"), pc_entry("three.c")};
    // The global count and the record's item count have to agree with the size of file_list; a
    // test that replaces the list sets the count again.
    file_list_count = 3;
    full_screen_record();
    record_.item_count = 3;
    record_.first_shown = 0;
    record_.rows_shown = 20;
  }
  void TearDown() override {
    const char* vars[] = {"VISUAL", "EDITOR"};
    for (size_t i = 0; i < 2; ++i) {
      if (saved_env_[i]) {
        ::setenv(vars[i], saved_env_[i]->c_str(), 1);
      } else {
        ::unsetenv(vars[i]);
      }
    }
    platform::take_back_terminal();
    ListTest::TearDown();
  }

  // Splits at the first dot, so "three.c" becomes "three" and "c". Without a dot, find gives npos,
  // the whole text becomes the name and the extension stays empty. real_name keeps the spelling
  // used on disk.
  static FileListEntry pc_entry(const std::string& real_name) {
    FileListEntry e;
    const size_t dot = real_name.find('.');
    e.name = real_name.substr(0, dot);
    e.ext = dot == std::string::npos ? std::string() : real_name.substr(dot + 1);
    e.real_name = real_name;
    return e;
  }
  // Compares whole messages, so the expected line must include the kind in front, such as "timed:
  // " or "confirm: ".
  bool shown(const std::string& line) const {
    std::vector<std::string> m = shown_messages();
    return std::find(m.begin(), m.end(), line) != m.end();
  }
  // The mode is read at the time of the call, so a test that assigns mode first gets its own value
  // passed on. The item is a zero-based index into file_list.
  int run(int command, int item = 0) { return case_window_edit_editors(command, no_statement, item, mode.load()); }

  FakePrograms programs;
  std::vector<std::optional<std::string>> saved_env_;
};

TEST_F(EditorLaunch, EditMarkIsOneRunOfTheMarkedNamesInListOrder) {
  file_list[0].mark = 1;
  file_list[2].mark = 1;
  file_list[1].mark = 1;
  const Lent before = lent_state();
  EXPECT_EQ(run(67), LOOP_CONTINUE);
  // One inner list means one start of the program. "Two File.TXT" stays a single argument despite
  // its blank.
  EXPECT_EQ(programs.runs("myedit"),
            (std::vector<std::vector<std::string>>{{"one.txt", "Two File.TXT", "three.c"}}));
  EXPECT_EQ(lent_state(), before);
  EXPECT_FALSE(platform::terminal_lent());

  // Nothing marked: the current file.
  for (FileListEntry& e : file_list) e.mark = 0;
  file_no = 1;
  EXPECT_EQ(run(67, 1), LOOP_CONTINUE);
  EXPECT_EQ(programs.runs("myedit").back(), std::vector<std::string>{"Two File.TXT"});
}

// In a todo popup the marked rows are those its records mark, whatever the
// list under it marks.
TEST_F(EditorLaunch, EditMarkInATodoPopupTakesTheMarkedRows) {
  std::vector<PopupItem> rows(3);
  rows[0].path = "one.txt";
  rows[1].path = "Two File.TXT";
  rows[2].path = "three.c";
  rows[0].mark = rows[2].mark = 1;
  // A decoy: if the marks came from the list under the popup, the run would get "Two File.TXT"
  // instead of rows 0 and 2.
  file_list[1].mark = 1;
  popup_items = &rows;
  current_popup_code = 194;
  todo_file_directory.set("C:\\WORK");
  mode = special_edit_mode;
  EXPECT_EQ(run(67, 1), LOOP_CONTINUE);
  // Must come before the ASSERTs. A failing ASSERT returns at once and would leave the global
  // pointing at the local rows after they are destroyed.
  popup_items = nullptr;
  current_popup_code = 0;
  ASSERT_EQ(programs.runs("myedit").size(), 1u);
  const std::vector<std::string> args = programs.runs("myedit")[0];
  ASSERT_EQ(args.size(), 2u);
  EXPECT_NE(args[0].find("one.txt"), std::string::npos);
  EXPECT_NE(args[1].find("three.c"), std::string::npos);
}

TEST_F(EditorLaunch, ANameArrivesUnchangedAndNothingElseRuns) {
  const fs::path pwned = base_ / "pwned";
  // Quotes, a command substitution, backquotes and a semicolon in one name. If a shell ever
  // interpreted it, touch would create the pwned file; passed directly as an argument, the name
  // arrives character for character.
  const std::string name = "a 'q' \"d\" $(touch " + pwned.string() + ") `touch " + pwned.string() + "`;.txt";
  test_files::spit(c_ / "WORK" / name, "x");
  file_list = {pc_entry(name)};
  file_list_count = 1;
  EXPECT_EQ(run(26), LOOP_CONTINUE);
  EXPECT_EQ(programs.runs("myedit"), std::vector<std::vector<std::string>>{{name}});
  EXPECT_FALSE(fs::exists(pwned));
}

TEST_F(EditorLaunch, AMissingEditorGivesWayToVisual) {
  programs.nul_recorder("visual-editor");
  ::setenv("VISUAL", "visual-editor -n", 1);
  // No program of this name has been set up, so the launcher turns to VISUAL. Its value is split
  // at the blank: "visual-editor" is started with "-n", and the file name follows.
  editor_file_name.set("EPM.EXE");
  EXPECT_EQ(run(26, 2), LOOP_CONTINUE);
  EXPECT_EQ(programs.runs("visual-editor"), (std::vector<std::vector<std::string>>{{"-n", "three.c"}}));
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(EditorLaunch, AMissingTypedProgramIsReportedAsRequested) {
  editor_file_name.set("");
  operate_on_text.clear();
  type("foldrix-no-such-program");
  keys({key::enter});
  push_box_answer(13);
  const Lent before = lent_state();
  run(25);
  EXPECT_TRUE(shown("missing: The Requested Program: foldrix-no-such-program" + missing_tail));
  // The failed start has to restore the same state as a successful one.
  EXPECT_EQ(lent_state(), before);
}

TEST_F(EditorLaunch, OperateOnEachRunsTheProgramOncePerMarkedFile) {
  programs.nul_recorder("wc-like");
  editor_file_name.set("wc-like");  // an editor's name: no key-press pause
  file_list[0].mark = 1;
  file_list[2].mark = 1;
  operate_on_text.clear();
  type("wc-like -l");
  keys({key::enter});
  EXPECT_EQ(run(65), LOOP_CONTINUE);
  EXPECT_EQ(programs.runs("wc-like"), (std::vector<std::vector<std::string>>{{"-l", "one.txt"}, {"-l", "three.c"}}));
  EXPECT_EQ(operate_on_text, "wc-like -l");

  // 66 passes them all at once.
  type("");
  // Nothing new is typed, so Enter accepts the remembered "wc-like -l"; the "-l" in the recorded
  // arguments shows that it was reused.
  keys({key::enter});
  EXPECT_EQ(run(66), LOOP_CONTINUE);
  EXPECT_EQ(programs.runs("wc-like").back(), (std::vector<std::string>{"-l", "one.txt", "three.c"}));
}

TEST_F(EditorLaunch, OperateOnTheTreeScreenBeepsAndEscapeRunsNothing) {
  mode = tree_mode;
  EXPECT_EQ(case_window_edit_editors(25, no_statement, 0, tree_mode), LOOP_CONTINUE);
  mode = pc_mode;
  const Lent before = lent_state();
  keys({key::esc});
  // Escape at the program prompt returns its own code, 27, to the caller instead of LOOP_CONTINUE.
  EXPECT_EQ(run(66), 27);
  EXPECT_EQ(lent_state(), before);
  EXPECT_TRUE(programs.runs("myedit").empty());
}

TEST_F(EditorLaunch, EditOnADirectoryEntersIt) {
  fs::create_directories(c_ / "WORK" / "SUB");
  file_list.push_back(pc_entry("SUB"));
  // 0x10 is the DOS directory attribute. It makes the edit command leave a jump to the directory
  // pending and close the list, instead of starting the editor.
  file_list.back().attrib = 0x10;
  EXPECT_EQ(run(26, 3), LOOP_CLOSE);
  EXPECT_TRUE(mode_on(mb::jump_pending));
  EXPECT_EQ(jump_path, "C:\\WORK\\SUB");
  EXPECT_EQ(jump_cur_dir.load(), -99);
  EXPECT_TRUE(programs.runs("myedit").empty());
  // Leaves no pending jump behind for a later test.
  mode_clear(mb::jump_pending);
}

TEST_F(EditorLaunch, TheHostListAllowsOnlyEditWithTheTransferProgramsThatCan) {
  FileListEntry e;
  e.fn = "PROFILE";
  e.ft = "EXEC";
  e.fm = "A1";
  file_list = {e};
  file_list_count = 1;
  mode = mf_mode;
  mode_set(mb::host_mode);
  host_session_name.set("Hb");
  struct Case {
    int command, protocol;
    bool runs;
  };
  // Command 26 runs under protocols 4 and 0 but is refused under 2 and 3. Command 27 is refused
  // even under protocol 4, so both the command and the protocol decide.
  for (const Case& c : {Case{27, 4, false}, Case{26, 2, false}, Case{26, 3, false}, Case{66, 4, false},
                        Case{26, 4, true}, Case{26, 0, true}}) {
    clear_shown_messages();
    commun_protocol = static_cast<int16_t>(c.protocol);
    const size_t before = programs.runs("myedit").size();
    // Command 66 asks for a program first, so it needs a key to end the prompt; that is also why
    // no refusal message is expected for it below.
    if (c.command == 66) keys({key::esc});
    run(c.command);
    EXPECT_EQ(programs.runs("myedit").size(), before + (c.runs ? 1 : 0)) << c.command << " " << c.protocol;
    if (c.runs) {
      // Session name and the three host name parts travel as one argument, blanks included.
      EXPECT_EQ(programs.runs("myedit").back(), std::vector<std::string>{"Hb: PROFILE EXEC A1"});
    } else if (c.command != 66) {
      EXPECT_TRUE(shown("timed: You cannot EDIT a Main Frame file")) << c.command << " " << c.protocol;
    }
  }
  mode_clear(mb::host_mode);
}

TEST_F(EditorLaunch, GoneEntriesAreRefused) {
  // Only the displayed name changes. The file itself still exists and real_name still names it, so
  // the refusal must come from this text.
  file_list[1].name = "*DELETED";
  EXPECT_EQ(run(26, 1), LOOP_CONTINUE);
  EXPECT_TRUE(programs.runs("myedit").empty());
  EXPECT_TRUE(shown("confirm: This file has been DELETED and you can't EDIT it!"));
}

TEST_F(EditorLaunch, ViewMarkWithTheInternalViewerOpensIt) {
  std::vector<std::string> viewed;
  // The hook is a plain function pointer, which accepts only a lambda without captures. A static
  // pointer can be used without capturing it, and it is aimed at this run's vector.
  static std::vector<std::string>* record = nullptr;
  record = &viewed;
  int (*saved)(const std::string&) = foldrix_viewer_hook;
  foldrix_viewer_hook = [](const std::string& name) {
    record->push_back(name);
    return 0;
  };
  EXPECT_EQ(run(69, 2), LOOP_CONTINUE);
  EXPECT_EQ(run(28, 0), LOOP_CONTINUE);
  // On the tree screen the name is asked for; Escape shows nothing.
  mode = tree_mode;
  keys({key::esc});
  EXPECT_EQ(case_window_edit_editors(28, no_statement, 0, tree_mode), LOOP_CONTINUE);
  type("Two File.TXT");
  keys({key::enter});
  EXPECT_EQ(case_window_edit_editors(28, no_statement, 0, tree_mode), LOOP_CONTINUE);
  // Restored before the result is checked, since the static pointer refers to a vector that dies
  // with this test.
  foldrix_viewer_hook = saved;
  EXPECT_EQ(viewed,
            (std::vector<std::string>{"C:\\WORK\\three.c", "C:\\WORK\\one.txt", "C:\\WORK\\Two File.TXT"}));
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(EditorLaunch, PrintCopiesTheItemToThePrinter) {
  const fs::path out = base_ / "printer.out";
  ::setenv("FOLDRIX_LPT1", out.c_str(), 1);
  print_device.set("LPT1");
  EXPECT_EQ(do_print_oper_exe_on(19, 0, "", "", pc_mode), 0);
  ::unsetenv("FOLDRIX_LPT1");
  EXPECT_EQ(test_files::slurp(out), "one.txt");
}

TEST_F(EditorLaunch, AnEditBacksUpItsFilesUnlessTheListIsOnAFloppy) {
  auto_backup_edit_flag = 1;
  file_list[2].mark = 1;
  EXPECT_EQ(run(26, 0), LOOP_CONTINUE);
  EXPECT_EQ(run(67, 0), LOOP_CONTINUE);
  // Both edited files are on the dynamic backup list, the other is not.
  auto backed_up = [] {
    std::vector<int> out;
    for (size_t i = 0; i < file_list.size(); ++i)
      if (file_list[i].backup) out.push_back(static_cast<int>(i));
    return out;
  };
  // Item 0 comes from the single edit and item 2 from the marked edit, so index 1 must be absent.
  EXPECT_EQ(backed_up(), (std::vector<int>{0, 2}));
  EXPECT_EQ(q_count(*history_queue('O')), 2);
  // The parameters' blank name starts the editor without a file.
  q_free(*history_queue('O'));
  // Flags and queue are both emptied, so a backup found from here on can only come from the calls
  // below.
  for (FileListEntry& e : file_list) e.backup = 0;
  file_list[2].mark = 0;
  parm[1] = 1;
  EXPECT_EQ(case_edit_prep(26, no_statement, 0, pc_mode, *std::make_unique<std::string>()), 0);
  parm[1] = 0;
  EXPECT_TRUE(backed_up().empty());
  // A list on a floppy drive makes no backup.
  floppy_drives_list.set("A");
  // The drive letter of the current path is what matches the floppy list; the entries themselves
  // are unchanged and were backed up earlier.
  current_path.set("A:\\");
  EXPECT_EQ(case_edit_prep(26, no_statement, 0, pc_mode, *std::make_unique<std::string>()), 0);
  EXPECT_TRUE(backed_up().empty());
  q_free(*history_queue('O'));
}

}  // namespace
