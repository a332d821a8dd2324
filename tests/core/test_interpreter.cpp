// The interpreter over programs compiled by the profile compiler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input.h"
#include "core/interpreter.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "filelist/file_list.h"
#include "include/key_codes.h"
#include "include/loop_results.h"
#include "state/current_path.h"
#include "state/key_table.h"
#include "state/list_state.h"
#include "state/settings_store.h"
#include "tests/compiler/compile_helpers.h"
#include "tests/support/drive_test.h"
#include "tests/support/stand_ins.h"
#include "tests/tree/tree_fixture.h"
#include "tree/drives.h"
#include "tree/tree_edit.h"

namespace {

// Indexes into command_table, and also the numbers a handler receives as its first argument. The
// profile words beep, redraw and quit compile to them, so calls can be compared with the words of
// the program text.
constexpr int cmd_beep = 111;
constexpr int cmd_redraw = 112;
constexpr int cmd_quit = 229;

// The recording handlers are plain functions with no object behind them, so what they see is kept
// at namespace level. begin() empties calls and seen_parm; a test that runs several programs
// clears calls itself in between.
std::vector<int> calls;
int answer_of_redraw = LOOP_CONTINUE;
std::vector<int16_t> seen_parm;
int seen_set_parm = 0;

int record(int command, StatementRef, int, int) {
  calls.push_back(command);
  return LOOP_CONTINUE;
}
int record_quit(int command, StatementRef, int, int) {
  calls.push_back(command);
  return LOOP_QUIT;
}
int record_redraw(int command, StatementRef, int, int) {
  calls.push_back(command);
  return answer_of_redraw;
}
// Calls set_parm from inside a running command, then copies the global parm array so that a later
// command cannot change what the test compares. The first argument acts as the highest index to
// fill: with 9 the Parameters test gets ten values, parm[0] to parm[9].
int record_parm(int command, StatementRef statement, int, int) {
  calls.push_back(command);
  seen_set_parm = set_parm(command == cmd_beep ? 4 : 9, statement);
  seen_parm.assign(parm, parm + 10);
  return LOOP_CONTINUE;
}

// The interpreter's surroundings for one test: recording handlers, a tree
// screen with one list item, no user variables.
class InterpreterState {
 public:
  // The order in the table matters: each slot gets record first, and only then do quit and redraw
  // get handlers of their own. With no slot left on a real handler, a command a test did not
  // single out still shows up in calls, as move_down does with 108 in PendingDirectory.
  void begin() {
    saved_table_ = command_table;
    for (auto& h : command_table) h = record;
    command_table[cmd_quit] = record_quit;
    command_table[cmd_redraw] = record_redraw;
    calls.clear();
    seen_parm.clear();
    answer_of_redraw = LOOP_CONTINUE;
    mode = tree_mode;
    display_mode = display_tree;
    mode_bits_reset();
    rc = 0;
    rs.set_none();
    temp_disk.set("C:\\");
    // The one item carries both name forms, so the same list serves host and PC programs:
    // foldrix_mf_file reads PROFILE EXEC A1 from it and pc_file reads REPORT.TXT.
    file_list = {{"PROFILE", "EXEC", "A1", "REPORT", "TXT", "", 0, 0}};
    file_no = 0;
    for (TextSetting& v : user_variable_table) v.set_none();
    tree_dir_change_pending = 0;
    check_floppy_disks_flag = 0;
    current_path.set("C:\\");
    clear_shown_messages();
  }
  // Puts the real handlers back, since the table is global and later tests in the process would
  // otherwise find the recorders. The password is set here because PasswordFromTheProfileIsHashed
  // changes it and begin() leaves it alone.
  void end() {
    command_table = saved_table_;
    file_list.clear();
    mode_bits_reset();
    clear_shown_messages();
    temp_disk.set("C:\\");
    set_password("");
    tree_dir_change_pending = 0;
  }

  // Compiles and loads a profile; it must compile without a message.
  static void load(const std::string& text) {
    // A failed ASSERT returns from load() only, not from the test that called it, so after a bad
    // profile the test goes on with whatever code was installed before. ASSERT also needs a
    // function that returns void.
    const test_folxpro::Compiled c = test_folxpro::compile(text);
    ASSERT_EQ(c.messages, "") << text;
    ASSERT_EQ(install_compiled_profile(c.profile), pro::profile_ok) << text;
  }
  // Runs a key's program from the window loop.
  static int press(int key = key::enter) { return do_it(key_table[key], mode.load(), 1); }
  // Differs from press() in three ways: the program is the one stored under key 0, the filters are
  // tested against display_mode instead of mode, and the last argument 0 tells do_it that it is
  // not called from the window loop.
  static int startup() { return do_it(key_table[0], display_mode.load(), 0); }

 private:
  std::array<CommandHandler, command_table_size> saved_table_{};
};

class Interpreter : public ::testing::Test, protected InterpreterState {
 protected:
  void SetUp() override { begin(); }
  void TearDown() override { end(); }
};

TEST_F(Interpreter, FilterThatAdmitsNothingRunsNothing) {
  // begin() left mode at tree_mode, which none of these filters admits. The third statement is an
  // assignment, so rc staying 0 shows that filters guard assignments as well as commands.
  load("enter : ifpc beep , ifmf iftreepc beep , iftreeedit ifspecialedit rc = 5 ;");
  EXPECT_EQ(press(), LOOP_CONTINUE);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(rc.load(), 0);
  mode = window_mf_mode;
  load("enter : ifpc beep , ifmf iftreemf redraw ;");
  press();
  EXPECT_EQ(calls, std::vector<int>{cmd_redraw});
}

TEST_F(Interpreter, StopsAtTheFirstLoopEndingResult) {
  load("enter : beep , quit , beep ;");
  EXPECT_EQ(press(), LOOP_QUIT);
  EXPECT_EQ(calls, (std::vector<int>{cmd_beep, cmd_quit}));

  // Other results go on; the last statement's result is the answer.
  calls.clear();
  // 7 is an ordinary result and is handed back because redraw is the last statement. With
  // LOOP_REFRESH the order is turned round: had the program gone on to beep, the answer would be
  // beep's LOOP_CONTINUE, so getting LOOP_REFRESH shows that it ended at redraw.
  answer_of_redraw = 7;
  load("enter : beep , redraw ;");
  EXPECT_EQ(press(), 7);
  answer_of_redraw = LOOP_REFRESH;
  load("enter : redraw , beep ;");
  EXPECT_EQ(press(), LOOP_REFRESH);
}

TEST_F(Interpreter, NoProgramAndNoStatement) {
  load("f1 : beep ;");
  EXPECT_EQ(startup(), LOOP_CONTINUE);  // key 0 unbound: the empty list at offset 0
  EXPECT_EQ(do_it(LOOP_CONTINUE, tree_mode, 1), LOOP_CONTINUE);
  // Each slot of the table holds a recorder, so the empty calls list below proves that command 0
  // without a statement reaches no handler at all.
  EXPECT_EQ(do_cmd(0, tree_mode, 1, no_statement), LOOP_CONTINUE);
  EXPECT_TRUE(calls.empty());
}

// Each expression is compiled into a start-up program that assigns it to rc. Arithmetic runs
// strictly left to right in 16 bits: 300 * 300 is 90000, and 90000 - 65536 leaves 24464. In "5 -3"
// the minus belongs to the constant, so there are two values and the second is ignored. A text is
// read up to its first character that is not part of a number, so "  -12abc" gives -12.
TEST_F(Interpreter, NumbersAsTheWindowLoopComputesThem) {
  struct Case {
    const char* expression;
    int value;
  } cases[] = {
      {"rc + 1", 42},                // rc = rc + 1 adds to the last result
      {"7 - 2 * 3", 15},             // no precedence: (7 - 2) * 3
      {"7 - ( 2 * 3 )", 1},
      {"32767 + 1", -32768},         // 16-bit wrap
      {"300 * 300", 24464},
      {"-7 / 2", -3},                // toward zero
      {"5 / 0", 0},
      {"-32768 / -1", -32768},
      {"5 -3", 5},                   // only the first value expression counts
      {"-1 < 1", 1},                 // signed comparisons
      {"5 <= 4", 0},
      {"2 != 2", 0},
      {"4 >= 4", 1},
      {"3 > 2", 1},
      {"2 == 2", 1},
      {"temp_disk == -12", 1},       // a string setting read as a number
      {"temp_disk + 1", -11},
      {"trailer0 + 1", 1},           // no text reads 0
      {"\"12\" + 1", 13},
      {"\"12\" | \"3\"", 123},
      {"pc_name", 0},                // item fields read 0
      {"misspelled_word + 2", 2},    // a word outside the vocabulary is a text
      {"y + 1", 1},                  // an unassigned user variable
      {"mode", tree_mode},
  };
  for (const Case& c : cases) {
    // The inputs are set anew for each case because the program under test overwrites rc. The item
    // name is made of digits on purpose: pc_name must still read 0, which a name without digits
    // could not tell apart from a text that failed to convert.
    rc = 41;
    temp_disk.set("  -12abc");
    file_list[0].name = "123";
    // The f1 program is compiled but not run. It makes y a user variable in the compiler's eyes
    // while leaving it unassigned, unlike misspelled_word, which is assigned nowhere and so
    // becomes a text.
    load(std::string("f1 : y = 5 ; startup : rc = ") + c.expression + " ;");
    EXPECT_EQ(startup(), LOOP_CONTINUE) << c.expression;
    EXPECT_EQ(rc.load(), c.value) << c.expression;
  }
}

// The same kinds of expression, now assigned to rs and so evaluated as texts. Numbers are written
// in decimal, so -5 - 3 becomes "-8". pc_file joins name and extension with a dot, while
// foldrix_mf_file joins its three parts with nothing between them.
TEST_F(Interpreter, TextsAsTheWindowLoopComputesThem) {
  struct Case {
    const char* expression;
    const char* text;
  } cases[] = {
      {"\"ab\" | 5 | \"c\"", "ab5c"},
      {"temp_disk", "  -12abc"},
      {"temp_disk == -12", ""},  // a comparison gives no text
      {"rc", "41"},
      {"-5 - 3", "-8"},
      {"pc_file", "REPORT.TXT"},
      {"foldrix_mf_file | \"!\"", "PROFILEEXECA1!"},
      {"trailer0", ""},
      {"y", ""},
      {"just_a_word", "just_a_word"},
  };
  for (const Case& c : cases) {
    rc = 41;
    temp_disk.set("  -12abc");
    load(std::string("f1 : y = 5 ; startup : rs = ") + c.expression + " ;");
    startup();
    // Checked apart from the text because a setting can also be none. An expression without a
    // text, such as a comparison or the unassigned y, must still leave rs assigned.
    EXPECT_FALSE(rs.is_none()) << c.expression;
    EXPECT_EQ(rs.get(), c.text) << c.expression;
  }
}

TEST_F(Interpreter, AssignmentTargets) {
  // The statements depend on their order: rs reads the x set just before it. x is the first user
  // variable of the profile and so takes slot 0 of the table. The refused write to pc_name does
  // not end the program, as sort_dir after it still gets 70000 - 65536 = 4464.
  load("enter : x = \"abc\" , rs = x | \"d\" , pc_name = \"NEW\" , sort_dir = 70000 ;");
  EXPECT_EQ(press(), LOOP_CONTINUE);
  EXPECT_EQ(user_variable_table[0].get(), "abc");
  EXPECT_EQ(rs.get(), "abcd");
  EXPECT_EQ(file_list[0].name, "REPORT");  // the item fields are read only
  EXPECT_EQ(sort_dir.load(), static_cast<int16_t>(70000 - 65536));
  // Neither begin() nor end() touches sort_dir, so the test puts it back itself.
  sort_dir = 0;
}

TEST_F(Interpreter, PasswordFromTheProfileIsHashed) {
  load("startup : password = \"letmein\" ;");
  startup();
  // "$6$" is the prefix of a SHA-512 crypt hash, and rfind with position 0 tests for it at the
  // start only. An assignment to password therefore takes another path than the other text
  // settings, which keep the text as given.
  EXPECT_EQ(password.get().rfind("$6$", 0), 0u);
  EXPECT_TRUE(password_matches("letmein"));
}

TEST_F(Interpreter, IfWithAndWithoutElse) {
  // The first semicolon closes the THEN list and the second one the key's program; an ELSE list
  // adds one more. rc is 0 from begin(), so the first press finds the condition false and, with no
  // ELSE, answers LOOP_CONTINUE.
  load("enter : if rc == 1 then beep ; ;");
  EXPECT_EQ(press(), LOOP_CONTINUE);
  EXPECT_TRUE(calls.empty());
  rc = 1;
  press();
  EXPECT_EQ(calls, std::vector<int>{cmd_beep});

  calls.clear();
  rc = 0;
  load("enter : if rc then beep ; else redraw ; ;");
  press();
  EXPECT_EQ(calls, std::vector<int>{cmd_redraw});
}

TEST_F(Interpreter, While) {
  // The condition is tested before each turn. From 0, rc goes to 1, 2, 3, 4 and 5 with a beep each
  // time, and the sixth test fails. Starting from 9 the first test already fails, so the body does
  // not run.
  load("enter : rc = 0 , while rc < 5 do rc = rc + 1 , beep ; ;");
  EXPECT_EQ(press(), LOOP_CONTINUE);
  EXPECT_EQ(rc.load(), 5);
  EXPECT_EQ(calls.size(), 5u);

  calls.clear();
  load("enter : rc = 9 , while rc < 5 do beep ; ;");
  EXPECT_EQ(press(), LOOP_CONTINUE);
  EXPECT_TRUE(calls.empty());

  // A loop-ending result in the body ends the loop and the key program.
  load("enter : rc = 0 , while 1 do rc = rc + 1 , if rc == 3 then quit ; ; beep ;");
  EXPECT_EQ(press(), LOOP_QUIT);
  // In turns one and two rc is 1 and 2 and the IF does nothing. In turn three quit answers
  // LOOP_QUIT, which must pass up through the IF and the WHILE, both of which hold lists of their
  // own, before it can stop the beep that follows.
  EXPECT_EQ(rc.load(), 3);
  EXPECT_EQ(calls, std::vector<int>{cmd_quit});
}

// Break while a program runs that never reads a key: the question is asked
// between statements and at each turn of a loop; yes ends the program, no
// lets it run on.
int break_answer = 0;
int breaks_asked = 0;
// Stands in for the question to the user. On yes it sets mb::break_requested itself as well as
// returning true; on no it leaves the mode bits as they are.
bool answer_break(int) {
  ++breaks_asked;
  if (break_answer == 1) mode_set(mb::break_requested);
  return break_answer == 1;
}
int beep_then_break(int command, StatementRef, int, int) {
  calls.push_back(command);
  // Raised at exactly the third call. With >= the Break would be raised again at calls four and
  // five, and the run that answers no would be asked more than the single time it expects.
  if (calls.size() == 3) break_pending = break_request_key;
  return LOOP_CONTINUE;
}

// Both programs in the first loop would run for ever, so the test ends only if the Break is
// noticed. The second one calls no handler, which shows that the check is made by the loop itself
// and not by the commands in it.
TEST_F(Interpreter, BreakIsTakenBetweenStatementsAndAtEachTurn) {
  set_break_handler(answer_break);
  command_table[cmd_beep] = beep_then_break;
  for (const char* program : {"enter : while 1 do beep ; ;", "enter : while 1 do rc = 1 ; ;"}) {
    calls.clear();
    breaks_asked = 0;
    break_answer = 1;
    load(program);
    // The second program only assigns: the Break is raised before it runs.
    if (std::string(program).find("beep") == std::string::npos) break_pending = break_request_key;
    EXPECT_EQ(press(), LOOP_QUIT) << program;
    EXPECT_EQ(breaks_asked, 1) << program;
    EXPECT_TRUE(mode_on(mb::break_requested)) << program;
    // The bit stays set after a yes, so it is cleared here; otherwise the next program's check of
    // it would pass on the old value.
    mode_clear(mb::break_requested);
  }
  // Answered no, the program goes on to its own end.
  calls.clear();
  breaks_asked = 0;
  break_answer = 0;
  load("enter : rc = 0 , while rc < 5 do rc = rc + 1 , beep ; ;");
  EXPECT_EQ(press(), LOOP_CONTINUE);
  EXPECT_EQ(breaks_asked, 1);
  EXPECT_EQ(calls.size(), 5u);
  // end() restores neither the handler nor break_pending, so both are reset here. A handler left
  // in place would answer for later tests.
  set_break_handler(nullptr);
  break_pending = break_request_none;
}

TEST_F(Interpreter, Parameters) {
  command_table[cmd_beep] = record_parm;
  command_table[cmd_redraw] = record_parm;
  // The bracketed sum counts as one argument, giving 1, 2 and 7. The result of set_parm is one
  // more than the number of values stored: 4 for three values, 11 for the ten kept out of twelve,
  // and 1 when there is no statement.
  load("enter : beep 1 2 ( 3 + 4 ) ;");
  press();
  EXPECT_EQ(seen_set_parm, 4);
  EXPECT_EQ(seen_parm, (std::vector<int16_t>{1, 2, 7, 0, 0, 0, 0, 0, 0, 0}));

  load("enter : redraw 1 2 3 4 5 6 7 8 9 10 11 12 ;");
  press();
  EXPECT_EQ(seen_set_parm, 11);
  EXPECT_EQ(seen_parm, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  // A value left over from an earlier command must not be taken for an argument, so parm[0] starts
  // at 5 and has to come back as 0 although no statement supplies anything.
  parm[0] = 5;
  EXPECT_EQ(set_parm(2, no_statement), 1);
  EXPECT_EQ(parm[0], 0);
}

TEST_F(Interpreter, StartupRunsHandlersDirectly) {
  // A directory change is left pending on purpose. From the window loop beep would try to carry it
  // out first, as the PendingDirectory tests show, so the flag still being 1 proves that start-up
  // skips that step.
  tree_dir_change_pending = 1;
  load("startup : beep , select_item , beep ;");
  EXPECT_EQ(startup(), LOOP_CONTINUE);
  EXPECT_EQ(calls, (std::vector<int>{cmd_beep, cmd_beep}));  // select_item is not run there
  EXPECT_EQ(tree_dir_change_pending.load(), 1) << "no directory step at start-up";
  load("startup : select_item ;");
  EXPECT_EQ(startup(), 0);
}

// Real directories behind the drives; the tree cursor on the stand-in tree.
class PendingDirectory : public DriveTest, protected InterpreterState {
 protected:
  // The drives must exist before begin() sets the current path, and TearDown undoes the two in
  // reverse. Only WORK gets a real directory; GONE exists in the tree alone, so moving the cursor
  // to it gives a directory that cannot be entered.
  void SetUp() override {
    DriveTest::SetUp();
    begin();
    std::filesystem::create_directories(c_ / "WORK");
    tree_test::make_tree({{"C:\\", {}}, {"A:\\", {}}});
    gone_ = VXTreeInsertDir("GONE", 0, 0, 0, 0, 0, 0);  // sorted: GONE before WORK
    work_ = VXTreeInsertDir("WORK", 0, 0, 0, 0, 0, 0);
    cur_disk = 0;
    cur_dir = work_;
    // One key runs a command that works without a current directory, the other a command that
    // needs one. The tests tell the two apart by which key they press.
    load("enter : move_down ; f1 : beep ;");
  }
  void TearDown() override {
    end();
    DriveTest::TearDown();
  }
  int work_ = 0, gone_ = 0;
};

TEST_F(PendingDirectory, EnteredBeforeACommandThatNeedsIt) {
  ASSERT_EQ(tree_entry_path(0, work_), "C:\\WORK");
  tree_dir_change_pending = 1;
  press();
  EXPECT_EQ(current_path.get(), "C:\\") << "move_down needs no directory";
  EXPECT_EQ(tree_dir_change_pending.load(), 1);

  // The pending change is carried out before the handler runs and moves both the current_path
  // setting and the path that get_path reports. 108 in calls is move_down from the first press,
  // which ran without any directory step.
  press(key::f1);
  EXPECT_EQ(current_path.get(), "C:\\WORK");
  std::string now;
  get_path(now);
  EXPECT_EQ(now, "C:\\WORK");
  EXPECT_EQ(tree_dir_change_pending.load(), 0);
  EXPECT_EQ(calls, (std::vector<int>{108, cmd_beep}));
}

TEST_F(PendingDirectory, CommandSkippedWhenTheDirectoryCannotBeEntered) {
  tree_dir_change_pending = 1;
  cur_dir = gone_;
  EXPECT_EQ(press(key::f1), LOOP_CONTINUE);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(current_path.get(), "C:\\");
  // The flag stays set after the failure, so the change is still waiting when the next command
  // needs it.
  EXPECT_EQ(tree_dir_change_pending.load(), 1);
}

TEST_F(PendingDirectory, FloppyOnlyWhenAskedForAndTheListPathOffTheTree) {
  // check_floppy_disks_flag is 0 from begin(), so a cursor on A: leaves the drive untouched.
  // Unlike the missing directory, this does not hold the command back: beep runs and the change
  // stays pending.
  tree_dir_change_pending = 1;
  cur_disk = 1;
  cur_dir = 0;  // A:, a floppy drive
  press(key::f1);
  EXPECT_EQ(calls, std::vector<int>{cmd_beep});
  EXPECT_EQ(current_path.get(), "C:\\");
  EXPECT_EQ(tree_dir_change_pending.load(), 1);

  // With a list on display the directory comes from current_path, not from the tree cursor, which
  // still stands on A:. The step succeeds this time and clears the flag.
  display_mode = display_pc_list;
  current_path.set("D:\\");
  press(key::f1);
  EXPECT_EQ(tree_dir_change_pending.load(), 0);
  std::string now;
  get_path(now);
  EXPECT_EQ(now, "D:\\");
}

// Only the answer 1 lets the confirmed command run; 0 and 27 both skip it, and rc keeps the raw
// answer in each case. The confirmation covers just the command it is written on, so redraw runs
// either way. host_mode selects which of the entry's two names the question shows.
TEST_F(Interpreter, ConfirmationAsksAboutTheCurrentItem) {
  struct Case {
    bool host;
    FileListEntry entry;
    int answer;
    const char* question;
    bool runs;
  } cases[] = {
      {false, {"", "", "", "REPORT", "TXT", "", 0, 0}, 1, "ask: Delete REPORT.TXT? ", true},
      {false, {"", "", "", "README", "", "", 0, 0}, 0, "ask: Delete README? ", false},
      {true, {"PROFILE", "EXEC", "A1", "", "", "", 0, 0}, 27, "ask: Delete PROFILE EXEC A1? ", false},
      {true, {"PROFILE", "EXEC", "A1", "", "", "", 0, 0}, 1, "ask: Delete PROFILE EXEC A1? ", true},
  };
  load("enter : confirm \"delete\" beep , redraw ;");
  for (const Case& c : cases) {
    calls.clear();
    clear_shown_messages();
    mode_put(mb::host_mode, c.host);
    file_list = {c.entry};
    push_box_answer(c.answer);
    press();
    EXPECT_EQ(shown_messages(), std::vector<std::string>{c.question});
    EXPECT_EQ(rc.load(), c.answer);
    EXPECT_EQ(calls, c.runs ? (std::vector<int>{cmd_beep, cmd_redraw}) : std::vector<int>{cmd_redraw});
  }
}

// Hand-made code areas that the checker would refuse: they still run to an
// end without crashing.
class DamagedCode : public Interpreter {
 protected:
  // Writes straight into code_buffer and so goes round the check that install_compiled_profile
  // makes, with 16 zero bytes added as padding.
  void code(std::vector<uint8_t> bytes) {
    bytes.resize(bytes.size() + 16, 0);
    code_buffer = std::move(bytes);
  }
  // Grows the area as needed and fills gaps with zeros, so nodes can be written in any order and
  // at any offset. The test uses this when it writes @500 before @420.
  static void put(std::vector<uint8_t>& b, size_t at, std::initializer_list<uint16_t> words) {
    if (b.size() < at + 2 * words.size()) b.resize(at + 2 * words.size(), 0);
    for (uint16_t w : words) {
      pro::put_u16(b.data() + at, w);
      at += 2;
    }
  }
  // A statement node: kind and filter, first, confirm, next, number, else.
  static void statement(std::vector<uint8_t>& b, size_t at, uint8_t kind, uint16_t first, uint16_t next,
                        uint16_t number, uint16_t else_list = 0) {
    // Six 16-bit words make a node 12 bytes long, which is why the first three nodes sit at 1, 13
    // and 25. The filter part of the first word is 0, and such a statement runs in tree_mode.
    put(b, at, {kind, first, 0, next, number, else_list});
  }
};

TEST_F(DamagedCode, RefusedByTheCheckAndStillHarmless) {
  const test_folxpro::Compiled good = test_folxpro::compile("enter : if rc then beep ; ;");
  pro::CompiledProfile self_if = good.profile;
  // The program's first statement lies at offset 1, because offset 0 stands for the empty list.
  // Storing 1 in the IF's number field, which holds the offset of its THEN list, makes the node
  // contain itself.
  pro::put_u16(self_if.code.data() + 1 + pro::st_number, 1);  // THEN is the IF itself
  EXPECT_EQ(install_compiled_profile(self_if), pro::profile_inconsistent);
  pro::CompiledProfile past = good.profile;
  past.key_table[key::f1] = static_cast<uint16_t>(past.code.size() + 10);
  EXPECT_EQ(install_compiled_profile(past), pro::profile_inconsistent);

  std::vector<uint8_t> b(1, 0);
  put(b, 40, {pro::expr_constant, 0, 1});                      // @40 constant 1
  statement(b, 1, pro::stmt_if, 40, 0, 1);                     // @1 IF 1 THEN itself
  statement(b, 13, pro::stmt_while, 40, 0, 13);                // @13 WHILE 1 DO itself
  statement(b, 25, pro::stmt_command, 50000, 60000, cmd_beep); // @25 arguments and next past the code
  statement(b, 60, pro::stmt_command, 40, 60, cmd_beep);       // @60 a list that leads back into itself
  statement(b, 72, pro::stmt_if, 65535, 0, 1);                 // @72 condition past the code
  // @100.. 40 operators whose operands are all the one before: 2^40 paths.
  put(b, 100, {pro::expr_constant, 0, 1});
  // Each operator takes 8 bytes and names its predecessor twice, so plain recursion would double
  // the work at each level. The loop writes 39 of them up to offset 412, and the put below adds
  // the fortieth at 420.
  for (uint16_t i = 1; i <= 39; ++i) put(b, 100 + 8 * i, {op_plus, 0, uint16_t(100 + 8 * (i - 1)), uint16_t(100 + 8 * (i - 1))});
  statement(b, 500, pro::stmt_assign, 420, 0, setting_id::rc);  // @500 rc = the last operator
  put(b, 420, {op_plus, 0, 100 + 8 * 39, 100 + 8 * 39});
  code(b);
  for (int start : {1, 13, 25, 72, 500}) EXPECT_EQ(do_it(start, tree_mode, 1), LOOP_CONTINUE) << start;
  // Of the five starts only @25 reaches a command. Its argument and next offsets lie past the
  // code, so it runs once and its list ends there.
  EXPECT_EQ(calls, std::vector<int>{cmd_beep});
  do_it(60, tree_mode, 1);
  // calls still holds the beep from @25, so the bound allows one run per byte of code on top of
  // it. The exact count is left open; what matters is that the circular list comes to an end.
  EXPECT_LE(calls.size(), code_buffer.size() + 1);
  EXPECT_EQ(eval(65000), 0);
  EXPECT_EQ(eval_string(65000, 0), "");
}

}  // namespace
