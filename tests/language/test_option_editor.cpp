// The option editor: YES/NO lines with their side effects, value lines
// carried into their settings (numbers, characters, the clocks, the lists'
// counts, the mouse keys), the transfer program, the password, Escape, and
// a changed profile stored and compiled.
#include "language/option_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <thread>

#include "core/clock_thread.h"
#include "core/prompts.h"
#include "include/command_numbers.h"
#include "include/loop_results.h"
#include "include/setting_ids.h"
#include "language/install.h"
#include "language/option_list.h"
#include "language/profile_writer.h"
#include "organiser/format_options.h"
#include "state/program_state.h"
#include "state/setting_access.h"
#include "state/settings_store.h"
#include "tests/compiler/compile_helpers.h"
#include "core/interpreter.h"
#include "frame/window_loop.h"
#include "organiser/popups.h"
#include "state/key_table.h"
#include "tests/core/test_field_editor_fixture.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"

namespace {

namespace sid = setting_id;

// These numbers index lines_ and option_pointer_table alike, and pick() takes them unchanged, so a
// line inserted into the option list shifts every constant after it.
constexpr int hidden_line = 2;
constexpr int tree_box_line = 22;
constexpr int tree_percent_line = 24;
constexpr int mono_line = 36;
constexpr int mode1_line = 55, mode2_line = 56, mode3_line = 57;
constexpr int default_help_line = 58;
constexpr int protocol_line = 165;
constexpr int n_queue_line = 166;
constexpr int stat_separator_line = 168;
constexpr int hpfs_character_line = 172;
constexpr int main_frame_line = 180;
constexpr int pulldown0_line = 206;
constexpr int mouse_delay_line = 212;
constexpr int thread_sleep_line = 213;
constexpr int mouse_key3_str_line = 227;
// Entry n of the list sits at this line plus n, so 257 is personal_todo_list[1].
constexpr int first_todo_line = 256;

// Builds a full option list from the current settings and publishes it as the popup's lines, so
// that a pick can be checked twice: in the setting it changes and in the text of lines_.
class OptionEditor : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    message_row = 23;
    // The option texts are refreshed from the settings before the two calls that fill the lines.
    set_options_special();
    set_up_options_array_onoff(lines_, option_flag_indent, all_option_flags);
    set_up_options_array(lines_, std::string(), 0);
    // The editor rewrites lines through this global pointer, which is how the tests see the new
    // text in lines_.
    option_popup_lines = &lines_;
    option_popup_main_frame_name = main_frame_name.get();
    // Entries left in this history by an earlier test would otherwise still be there when the
    // password test searches it.
    if (Queue* r = history_queue('R')) q_free(*r);
  }
  void TearDown() override {
    // lines_ dies with the fixture, so the global pointer must not outlive it.
    option_popup_lines = nullptr;
    FieldTest::TearDown();
  }
  // Runs one selection to its end and returns the loop result. A line that opens an entry field
  // reads its keys during this call, so they have to be queued beforehand.
  static int pick(int line) { return case_switch_options(cmd_select_item, no_statement, line, tree_mode); }
  // Replaces the entry field's text and accepts it.
  static void answer(const std::string& text) {
    // The keys are only queued here and the next pick() consumes them. With an empty text the
    // field is accepted blank, which differs from leaving it with Escape.
    keys({key::c_bs});
    type(text);
    keys({key::enter});
  }
  OptionLines lines_;
};

TEST_F(OptionEditor, YesNoLinesAndTheirResults) {
  hidden_enabled = 0;
  // The line is kept as text so that two toggles can be shown to restore it exactly.
  const std::string before = lines_[hidden_line];
  EXPECT_EQ(pick(hidden_line), LOOP_CONTINUE);
  EXPECT_EQ(hidden_enabled.load(), 1);
  EXPECT_NE(lines_[hidden_line], before);
  EXPECT_EQ(pick(hidden_line), LOOP_CONTINUE);
  EXPECT_EQ(hidden_enabled.load(), 0);
  EXPECT_EQ(lines_[hidden_line], before);
  // Any non-zero value counts as on.
  hidden_enabled = 5;
  // The toggle gives 0 or 1 and does not flip bits: 5 becomes 0.
  EXPECT_EQ(pick(hidden_line), LOOP_CONTINUE);
  EXPECT_EQ(hidden_enabled.load(), 0);

  // The same kind of toggle asks for different follow-ups: the first two lines close the popup for
  // a redraw, while the percent line leaves it open.
  struct Case {
    int line;
    int want;
  } cases[] = {{mono_line, LOOP_CLOSE_REDRAW}, {tree_box_line, LOOP_CLOSE_REDRAW}, {tree_percent_line, LOOP_CONTINUE}};
  for (const Case& c : cases) EXPECT_EQ(pick(c.line), c.want) << c.line;
}

TEST_F(OptionEditor, PulldownModesAreOneChoice) {
  // Two modes are on at once here, so choosing mode 2 has to clear both of the others and not just
  // one.
  pulldown_mode1_flag = 1;
  pulldown_mode2_flag = 0;
  pulldown_mode3_flag = 1;
  // A clock position unlike the expected one shows that the mode change moves the clock from 1,10
  // to 21,40 while leaving it displayed.
  clock_row = 1;
  clock_column = 10;
  clock_display = 1;
  EXPECT_EQ(pick(mode2_line), LOOP_CLOSE_REDRAW);
  EXPECT_EQ(pulldown_mode1_flag.load(), 0);
  EXPECT_EQ(pulldown_mode2_flag.load(), 1);
  EXPECT_EQ(pulldown_mode3_flag.load(), 0);
  EXPECT_EQ(mini_string.get(), "FOLDRIX VERSION 1.94 ");
  EXPECT_EQ(clock_row.load(), 21);
  EXPECT_EQ(clock_column.load(), 40);
  EXPECT_EQ(clock_display.load(), 1);
  // The lines of the modes that were cleared are rewritten too, not just the picked one.
  EXPECT_NE(lines_[mode1_line].find("NO"), std::string::npos);
  // Turning a mode off leaves the others.
  pulldown_mode1_flag = 1;
  // Mode 2 is on by now, so this pick turns it off, and the mode 1 flag set by hand just before
  // survives.
  EXPECT_EQ(pick(mode2_line), LOOP_CLOSE_REDRAW);
  EXPECT_EQ(pulldown_mode1_flag.load(), 1);
  EXPECT_EQ(pulldown_mode2_flag.load(), 0);
  // Mode 1 brings the help text back.
  mini_help_str.set("F1 HELP");
  pulldown_mode1_flag = 0;
  EXPECT_EQ(pick(mode1_line), LOOP_CLOSE_REDRAW);
  EXPECT_EQ(mini_string.get(), "F1 HELP");
  // Mode 3 was cleared by the first pick, so this turns it on and takes mode 1 down with it.
  EXPECT_EQ(pick(mode3_line), LOOP_CLOSE_REDRAW);
  EXPECT_EQ(pulldown_mode1_flag.load(), 0);
}

TEST_F(OptionEditor, DefaultHelpLines) {
  // With every help text blank and the flag on, the first pick can only switch it off, and a count
  // still at 0 proves that nothing was filled in.
  for (TextSetting* t : help_line_table) t->set("");
  help_line_count = 0;
  default_help_flag = 1;
  EXPECT_EQ(pick(default_help_line), LOOP_CONTINUE);  // off: the lines stay
  EXPECT_EQ(help_line_count.load(), 0);
  EXPECT_EQ(pick(default_help_line), LOOP_CONTINUE);  // on: the built-in lines
  EXPECT_EQ(help_line_count.load(), 48);
  EXPECT_FALSE(help_line_table[0]->is_empty());
  // The visible help line must follow the refilled table, not only the setting behind it.
  EXPECT_NE(lines_[first_help_option_line], "help0 = \"\"");
}

TEST_F(OptionEditor, NumbersAndCharacters) {
  answer("12abc");
  EXPECT_EQ(pick(n_queue_line), LOOP_CONTINUE);
  // The leading digits make the number, so "12abc" stores 12, while the line goes on showing the
  // text as typed.
  EXPECT_EQ(n_queue.load(), 12);
  EXPECT_NE(lines_[n_queue_line].find("12abc"), std::string::npos);
  // Sizes and paces stay at least 1.
  struct Case {
    int line;
    const char* text;
    // "abc" has no digits and "0" and "-5" are too low, so all three end at 1. The value 100000 is
    // beyond 16 bits and must arrive whole.
    int want;
  } cases[] = {{n_queue_line, "abc", 1}, {mouse_delay_line, "0", 1}, {thread_sleep_line, "-5", 1},
               {thread_sleep_line, "100000", 100000}, {mouse_delay_line, "250", 250}};
  for (const Case& c : cases) {
    answer(c.text);
    EXPECT_EQ(pick(c.line), LOOP_CONTINUE);
    // thread_sleep is read from its own variable, the other two through the setting id that the
    // pointer table holds for their line.
    const int got = c.line == thread_sleep_line ? thread_sleep.load() : get_numeric_setting(option_pointer_table[c.line].id);
    EXPECT_EQ(got, c.want) << c.line << " " << c.text;
  }
  // A blank answer means different things by line: the separator becomes a space, the HPFS
  // character becomes 0.
  answer("");
  EXPECT_EQ(pick(stat_separator_line), LOOP_CONTINUE);
  EXPECT_EQ(stat_separator.load(), ' ');
  answer("");
  EXPECT_EQ(pick(hpfs_character_line), LOOP_CONTINUE);
  EXPECT_EQ(hpfs_character.load(), 0);
  answer("Copy");
  EXPECT_EQ(pick(mouse_key3_str_line), LOOP_CONTINUE);
  // Changing the key's text also sets its character to the first letter, so "Copy" gives 'C'.
  EXPECT_EQ(mouse_key3_ch.load(), 'C');
  EXPECT_EQ(mouse_key3_str.get(), "Copy");
}

TEST_F(OptionEditor, ClockLines) {
  list_clock_row = 1;
  list_clock_column = 37;
  list_clock_seconds_shown = 1;
  // The cases run in order and each starts from what the one before left. "clock 0 7" gives a row
  // only, so column 10 and the hidden seconds stay. The tree_clock text does not belong on this
  // line and changes nothing, leaving 7, 10, 0.
  struct Case {
    const char* text;
    int row, column, shown;
  } cases[] = {
      {"clock 0 5 10 NO", 5, 10, 0},
      {"clock 0 7", 7, 10, 0},
      {"tree_clock 0 9 9 YES", 7, 10, 0},
      {"clock 0 3 20 YES", 3, 20, 1},
  };
  for (const Case& c : cases) {
    answer(c.text);
    EXPECT_EQ(pick(clock_option_line), LOOP_CONTINUE);
    EXPECT_EQ(list_clock_row.load(), c.row) << c.text;
    EXPECT_EQ(list_clock_column.load(), c.column) << c.text;
    EXPECT_EQ(list_clock_seconds_shown.load(), c.shown) << c.text;
  }
  // Row 0 differs from the 2 typed below, so the row check can only pass through the edit.
  tree_clock_row = 0;
  answer("tree_clock 0 2 50 NO");
  EXPECT_EQ(pick(tree_clock_option_line), LOOP_CONTINUE);
  EXPECT_EQ(tree_clock_row.load(), 2);
  EXPECT_EQ(tree_clock_column.load(), 50);
  EXPECT_EQ(tree_clock_seconds_shown.load(), 0);
}

TEST_F(OptionEditor, ListEntriesAndTheirCounts) {
  for (TextSetting* t : personal_todo_list) t->set("");
  personal_todo_list[0]->set("first | C:\\A.TXT");
  personal_todo_list[1]->set("second | C:\\B.TXT");
  personal_todo_count = 2;
  // SetUp built the lines before these entries were set, so they are built again.
  set_up_options_array(lines_, std::string(), 0);
  // Blanking the second of two entries must lower the count from 2 to 1 as well as empty the text.
  answer("");
  EXPECT_EQ(pick(first_todo_line + 1), LOOP_CONTINUE);
  EXPECT_EQ(personal_todo_count.load(), 1);
  EXPECT_TRUE(personal_todo_list[1]->is_empty());
}

TEST_F(OptionEditor, TransferProgramEscapeAndPulldownLines) {
  commun_protocol = 4;
  commun_cmd_prog.set("old");
  {
    // The transfer program popup runs on the keys of the default profile:
    // Enter takes the row it opens on, the first.
    static const test_folxpro::Compiled profile =
        test_folxpro::compile(test_files::slurp(test_folxpro::source_file("tests/compiler/data/foldrix_written.def")));
    ASSERT_EQ(profile.messages, "");
    // Installing the profile overwrites the global key table, which later tests share, so it is
    // copied here and put back after the pick.
    std::array<uint16_t, key_table_size> saved_keys{};
    std::copy(std::begin(key_table), std::end(key_table), saved_keys.begin());
    ASSERT_EQ(install_compiled_profile(profile.profile), pro::profile_ok);
    set_key_program_runner(nullptr);
    // No popup is open or remembers a place from an earlier test.
    for (auto& w : open_popup_set) w = 0;
    popup_depth = 0;
    for (auto& b : popup_position_blocks) b.fill(0);
    popup_cursor_words.fill(0);
    keys({key::enter});
    EXPECT_EQ(pick(protocol_line), LOOP_REDRAW);
    std::copy(saved_keys.begin(), saved_keys.end(), std::begin(key_table));
  }
  EXPECT_EQ(option_text(sid::commun_protocol), "CP78");
  EXPECT_NE(commun_cmd_prog.get(), "old");
  // An empty pipe shows that the single Enter was used up and none is left for the picks below.
  EXPECT_EQ(platform::input_pipe().size(), 0u);

  // Escape changes nothing.
  n_queue = 10;
  // The field already holds 99 when Escape comes, so the test shows that typed text is dropped and
  // n_queue stays 10.
  keys({key::c_bs});
  type("99");
  keys({key::esc});
  EXPECT_EQ(pick(n_queue_line), LOOP_CONTINUE);
  EXPECT_EQ(n_queue.load(), 10);
  keys({key::esc});
  // Escape on a pulldown line still asks for a close and redraw, unlike the number line above.
  EXPECT_EQ(pick(pulldown0_line), LOOP_CLOSE_REDRAW);
  upcase = 1;
  keys({key::esc});
  EXPECT_EQ(pick(main_frame_line), LOOP_CONTINUE);
  // Leaving the field by Escape must hand back upcase as it was on entry.
  EXPECT_EQ(upcase.load(), 1);
}

TEST_F(OptionEditor, PasswordIsTypedUnseenAndStoredHashed) {
  password.set("");
  set_up_options_array(lines_, std::string(), 0);
  // No Enter is queued: the watcher sends it once seven asterisks, one per letter of "Secret1",
  // are on the screen.
  type("Secret1");
  // The field shows asterisks only.
  std::string screen;
  // The watcher has to run before pick(), which waits in the field for its Enter.
  std::thread watcher = answer_when_shown("*******", screen, key::enter);
  EXPECT_EQ(pick(password_option_line), LOOP_CONTINUE);
  // The thread fills screen, so it must have ended before the text is searched.
  watcher.join();
  EXPECT_EQ(screen.find("Secret1"), std::string::npos);
  // A result of 0 from rfind at position 0 means the stored text begins with "$6$", the mark of a
  // SHA-512 crypt hash.
  EXPECT_EQ(password.get().rfind("$6$", 0), 0u);
  EXPECT_TRUE(password_matches("Secret1"));
  // The line shows eight asterisks for a password of seven letters, so it does not give away the
  // length.
  EXPECT_NE(lines_[password_option_line].find("********"), std::string::npos);
  for (const std::string& t : queue_texts(*history_queue('R'))) EXPECT_EQ(t.find("Secret1"), std::string::npos);
}

// A YES/NO line and a number line changed, the profile stored: it holds both
// and compiles cleanly.
TEST_F(OptionEditor, ChangesReachTheStoredProfile) {
  Sandbox sandbox("option-editor");
  const std::string def = (sandbox.base / "FOLDRIX.DEF").string();
  // FOLXPRO_BIN overrides the profile compiler's path; otherwise the one in the build directory is
  // used.
  const std::string folxpro =
      std::getenv("FOLXPRO_BIN") ? std::getenv("FOLXPRO_BIN") : std::string(FOLDRIX_BINARY_DIR) + "/folxpro";
  set_text_setting(sid::def_file_name, def);
  set_text_setting(sid::pro_file_name, (sandbox.base / "FOLDRIX.PRO").string());
  set_text_setting(sid::pro_exe_file_name, folxpro);
  auto_setup_done = 1;
  // A first profile is stored before the edits, so the second store has to carry the changes into
  // an existing file.
  ASSERT_EQ(store_vx_def(1, 0), 0);
  hidden_enabled = 0;
  EXPECT_EQ(pick(hidden_line), LOOP_CONTINUE);
  answer("37");
  EXPECT_EQ(pick(n_queue_line), LOOP_CONTINUE);
  ASSERT_EQ(store_vx_def(0, 0), 0);
  const std::string text = test_files::slurp(def);
  // The padding before the equals sign is part of the search text, so a change in column width
  // fails here too.
  EXPECT_NE(text.find("hidden_enabled                 = YES"), std::string::npos);
  EXPECT_NE(text.find("n_queue                     = 37"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(sandbox.base / "FOLDRIX.PRO"));
  EXPECT_EQ(test_folxpro::compile(text).messages, "");
}

}  // namespace
