// The general profile commands, run from compiled key programs.
#include "language/general_commands.h"

#include <filesystem>
#include <fstream>

#include "core/clock_thread.h"
#include "core/queue.h"
#include "core/screen.h"
#include "frame/startup.h"
#include "language/parm_file.h"
#include "organiser/clock_display.h"
#include "tests/language/test_general_commands_fixture.h"

namespace {

namespace fs = std::filesystem;
using General = CommandTest;

// A statement and the rc and rs it leaves.
struct TextResult {
  const char* what;
  const char* statement;
  int want_rc;
  std::string want_rs;
};

TEST_F(General, ConcatStrings) {
  // The two long cases turn on the limit of 259 bytes. x has 70, so three of them make 210; the
  // fourth is cut to 49 and "tail" is lost. In the last case 210 + 48 = 258 leaves one byte, too
  // few for the two-byte character, so it is dropped whole and the result stays at 258.
  const TextResult cases[] = {
      {"three texts are joined, rc stays", "concat_strings \"A\" \"B\" \"C\"", 7, "ABC"},
      {"one text: rc -1, rs kept", "concat_strings \"A\"", -1, "KEEP"},
      {"no text: rc -1, rs kept", "concat_strings", -1, "KEEP"},
      {"numbers and settings are joined as texts", "concat_strings 12 \"-\" num_rows", 7, "12-25"},
      {"at most ten texts", "concat_strings 1 2 3 4 5 6 7 8 9 \"X\" \"Y\" \"Z\"", 7, "123456789X"},
      {"the join keeps 259 bytes",
       "x = \"0123456789012345678901234567890123456789012345678901234567890123456789\" ,"
       " concat_strings x x x x \"tail\"",
       7, std::string("0123456789012345678901234567890123456789012345678901234567890123456789").append(
              "0123456789012345678901234567890123456789012345678901234567890123456789").append(
              "0123456789012345678901234567890123456789012345678901234567890123456789").append(
              "0123456789012345678901234567890123456789012345678")},
      {"a cut never splits a character",
       "x = \"0123456789012345678901234567890123456789012345678901234567890123456789\" ,"
       " concat_strings x x x \"012345678901234567890123456789012345678901234567\" \"\xC3\xA9\"",
       7, std::string("0123456789012345678901234567890123456789012345678901234567890123456789").append(
              "0123456789012345678901234567890123456789012345678901234567890123456789").append(
              "0123456789012345678901234567890123456789012345678901234567890123456789").append(
              "012345678901234567890123456789012345678901234567")},
  };
  for (const TextResult& c : cases) {
    SCOPED_TRACE(c.what);
    // Both results are preset in each round, so an expected 7 or "KEEP" means that the command
    // left that value alone.
    rc = 7;
    rs.set("KEEP");
    EXPECT_EQ(run(c.statement), LOOP_CONTINUE);
    EXPECT_EQ(rc.load(), c.want_rc);
    EXPECT_EQ(rs.get(), c.want_rs);
    EXPECT_LE(rs.get().size(), concat_buffer_size - 1);
  }
}

TEST_F(General, PromptAnswerEscapeAndEmptyEnter) {
  Queue* history = history_queue('S');
  ASSERT_NE(history, nullptr);
  // The history is emptied first, so that the comparison below sees only the answer typed here.
  q_free(*history);
  prompt_buffer.clear();
  rs.set("EARLIER");

  // An answer of three words separated by one or more blanks.
  type("one  two   three");
  // Keys are queued before the program runs, because the prompt reads them while it runs. The
  // words are counted into rc, but rs and the history keep the blanks between them as typed.
  keys({key::enter});
  EXPECT_EQ(run("prompt 5 \"Your words: \""), LOOP_CONTINUE);
  EXPECT_EQ(parm[0], 5);
  EXPECT_EQ(rc.load(), 3);
  EXPECT_EQ(rs.get(), "one  two   three");
  EXPECT_EQ(queue_texts(*history), std::vector<std::string>{"one  two   three"});

  // Escape: rc -33 and rs keeps the answer; rs is a text of its own, so
  // the prompt's buffer being emptied does not change it.
  keys({key::esc});
  // Without a new statement, press runs the program that the last run loaded, so the same prompt
  // comes up again.
  press();
  EXPECT_EQ(rc.load(), -33);
  EXPECT_EQ(rs.get(), "one  two   three");
  EXPECT_EQ(prompt_buffer, "");

  // Enter on an empty field counts as Escape.
  rs.set("EARLIER");
  keys({key::enter});
  press();
  EXPECT_EQ(rc.load(), -33);
  EXPECT_EQ(rs.get(), "EARLIER");

  // The next prompt offers the last answer again.
  prompt_buffer = "again";
  // Enter alone takes the text already in the prompt's buffer, here one word, so rc is 1.
  keys({key::enter});
  press();
  EXPECT_EQ(rc.load(), 1);
  EXPECT_EQ(rs.get(), "again");
  q_free(*history);
}

TEST_F(General, SwitchMode) {
  // A wanted value of 7 in want_refresh or want_ask means untouched, as the loop presets both
  // flags to 7. This tells a flag set to 0 from one never written: argument 1 on the PC list
  // clears only the refresh flag, while 2 sets it to 1 and clears the question.
  struct Case {
    const char* what;
    bool show_all, host;
    const char* argument;
    int window_type, display;
    int want, want_pending, want_refresh, want_ask, want_beeps;
  } cases[] = {
      {"refused while a SHOW ALL list is gathered", true, false, " 0", pc_mode, display_pc_list, LOOP_CONTINUE, 0, 7,
       7, 1},
      {"host list: no number toggles and queues the host popup", false, true, "", mf_mode, display_host_list,
       LOOP_TOGGLE_VIEW, cmd_mf_popup, 0, 0, 0},
      {"host list window over the tree: no popup queued", false, true, " 0", window_mf_mode, display_tree,
       LOOP_TOGGLE_VIEW, 0, 0, 0, 0},
      {"host list: 1 goes to the PC list", false, true, " 1", mf_mode, display_host_list, LOOP_HOST_TO_PC_LIST, 0, 7,
       7, 0},
      {"host list: 2 goes to the PC list", false, true, " 2", mf_mode, display_host_list, LOOP_HOST_TO_PC_LIST, 0, 7,
       7, 0},
      {"host list: another number beeps", false, true, " 3", mf_mode, display_host_list, LOOP_CONTINUE, 0, 7, 7, 1},
      {"PC list: toggle queues the tree list", false, false, "", pc_mode, display_pc_list, LOOP_TOGGLE_VIEW,
       cmd_tree_list, 7, 7, 0},
      {"tree: toggle queues nothing", false, false, " 0", tree_mode, display_tree, LOOP_TOGGLE_VIEW, 0, 7, 7, 0},
      {"1 uses the host list file that is there", false, false, " 1", pc_mode, display_pc_list, LOOP_TO_HOST_LIST, 0,
       0, 7, 0},
      {"2 fetches a new host list without asking", false, false, " 2", pc_mode, display_pc_list, LOOP_TO_HOST_LIST_2,
       0, 1, 0, 0},
      {"another number beeps", false, false, " 9", tree_mode, display_tree, LOOP_CONTINUE, 0, 7, 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(beep_log().c_str());
    // Bits and a pending command from the case before would carry over, so they are reset before
    // the two modes of this case are put in.
    mode_bits_reset();
    mode_put(mb::show_all_mode, c.show_all);
    mode_put(mb::host_mode, c.host);
    mode = static_cast<int16_t>(c.window_type);
    display_mode = static_cast<int16_t>(c.display);
    mf_refresh_flag = 7;
    ask_new_mf_list = 7;
    current_window->first_data_row = 5;
    EXPECT_EQ(run(std::string("switchmode") + c.argument), c.want);
    EXPECT_EQ(mode_bits->pending_command.load(), c.want_pending);
    EXPECT_EQ(mf_refresh_flag.load(), c.want_refresh);
    EXPECT_EQ(ask_new_mf_list.load(), c.want_ask);
    EXPECT_EQ(beeps(), c.want_beeps);
    // The first data row goes back to 0 when the view really changes. A refused command, which
    // answers LOOP_CONTINUE, must leave the 5 in place.
    EXPECT_EQ(current_window->first_data_row, c.want == LOOP_CONTINUE ? 5 : 0);
  }
}

TEST_F(General, SaveClockAndRestoreClockRoundTrip) {
  clock_display = 1;
  clock_row = 0;
  clock_column = 37;
  clock_seconds_shown = 1;
  clock_colors.fore = 14;
  clock_colors.back = 4;
  current_window->flags = win_redraw_header | win_redraw_trailer | win_list_items;

  // The commands run in order, so save_clock takes row 0 and column 37 before set_clock moves the
  // clock. On 25 rows, num_rows - 3 gives row 22.
  run("save_clock , set_clock 1 (num_rows - 3) 61 YES");
  EXPECT_EQ(int16_t(clock_row), 22);
  EXPECT_EQ(int16_t(clock_column), 61);
  EXPECT_EQ(clock_seconds_shown.load(), 1);
  // set_clock clears the two redraw flags and leaves the other window flags alone.
  EXPECT_EQ(current_window->flags, win_list_items);

  run("set_clock 0 2 40 NO");
  EXPECT_EQ(clock_seconds_shown.load(), 0);
  // Position and seconds were changed by the command above; display and colours are changed by
  // hand here. Each saved value now differs from the current one, so a restore that forgets one
  // fails the checks below.
  clock_display = 0;
  clock_colors.fore = 1;
  clock_colors.back = 2;
  run("restore_clock");
  EXPECT_EQ(clock_display.load(), 1);
  EXPECT_EQ(int16_t(clock_row), 0);
  EXPECT_EQ(int16_t(clock_column), 37);
  EXPECT_EQ(clock_seconds_shown.load(), 1);
  EXPECT_EQ(clock_colors.fore.load(), 14);
  EXPECT_EQ(clock_colors.back.load(), 4);

  // The screens' own places: the leading number is ignored.
  run("clock 9 24 50 NO");
  EXPECT_EQ(list_clock_row.load(), 24);
  EXPECT_EQ(list_clock_column.load(), 50);
  EXPECT_EQ(list_clock_seconds_shown.load(), 0);
  run("tree_clock 9 1 59 YES");
  EXPECT_EQ(int16_t(tree_clock_row), 1);
  EXPECT_EQ(int16_t(tree_clock_column), 59);
  EXPECT_EQ(int16_t(tree_clock_seconds_shown), 1);
  // Unlike set_clock, these commands end with both redraw flags raised.
  EXPECT_EQ(current_window->flags, win_list_items | win_redraw_header | win_redraw_trailer);
  // Only the places kept for the list and tree screens changed; the running clock stays on row 0.
  EXPECT_EQ(int16_t(clock_row), 0);
}

TEST_F(General, TransExtRows) {
  run("trans_ext \"EXE\" \"EXEBIN\"  1 , trans_ext \"OBJ\" \"OBJBIN\" 1 , trans_ext \"PMP\" \"PMPBIN\" 1 ,"
      " trans_ext \"SCR\" \"SCRIPT\" 0 , trans_ext \"PAC\" \"PACKAGE\" 0");
  // An ASSERT, because the rows read below mean something only if all five were added.
  ASSERT_EQ(ext_translation_count, 5);
  EXPECT_EQ(ext_translation_table[0].pc_extension, "EXE");
  EXPECT_EQ(ext_translation_table[0].host_type, "EXEBIN");
  EXPECT_EQ(ext_translation_table[0].binary, 1);
  EXPECT_EQ(ext_translation_table[4].host_type, "PACKAGE");
  EXPECT_EQ(ext_translation_table[4].binary, 0);

  // The sixth lands in row 5; without a number the row keeps its flag.
  ext_translation_table[5].binary = 1;
  run("trans_ext \"DOC\" \"DOCUMENT\"");
  // The count grows by one, but the new row's flag still holds the 1 put there beforehand, since
  // the statement gave no number.
  ASSERT_EQ(ext_translation_count, 6);
  EXPECT_EQ(ext_translation_table[5].pc_extension, "DOC");
  EXPECT_EQ(ext_translation_table[5].binary, 1);

  // The table holds 100 rows; a further one is refused.
  while (ext_translation_count < ext_translation_capacity) add_ext_translation("X", "Y", 0);
  run("trans_ext \"ZZZ\" \"ZTYPE\" 1");
  EXPECT_EQ(ext_translation_count, ext_translation_capacity);
  // The last row still holds the filler, so the refused entry did not overwrite it, and the one
  // beep comes from that refusal.
  EXPECT_EQ(ext_translation_table[ext_translation_capacity - 1].pc_extension, "X");
  EXPECT_EQ(beeps(), 1);
}

TEST_F(General, SearchPathOverDirectories) {
  const fs::path a = drives_.base / "pa", b = drives_.base / "pb";
  fs::create_directories(a);
  fs::create_directories(b);
  // The unnamed streams close at the end of their statements, so the files are complete before the
  // search starts.
  std::ofstream(b / "found.txt") << "x";
  std::ofstream(a / "DPATH.TXT") << "x";
  // One directory name of 200 characters takes the whole path past the limit. The file in it does
  // exist, so the expected miss comes from the length alone; a path that was cut would point
  // somewhere else.
  std::string deep = (drives_.base / std::string(200, 'd')).string();
  fs::create_directories(deep);
  std::ofstream(fs::path(deep) / "long.txt") << "x";
  ::setenv("FOLDRIX_TEST_SEARCH", (a.string() + ":" + b.string() + ";" + deep).c_str(), 1);
  ::setenv("DPATH", a.string().c_str(), 1);

  const TextResult cases[] = {
      {"found in the second directory", "searchpath \"found.txt\" \"FOLDRIX_TEST_SEARCH\"", 0,
       (b / "found.txt").string()},
      {"DPATH without a variable name", "searchpath \"DPATH.TXT\"", 0, (a / "DPATH.TXT").string()},
      {"not found: rs empty", "searchpath \"nothing.txt\" \"FOLDRIX_TEST_SEARCH\"", -1, ""},
      {"an unset variable finds nothing", "searchpath \"found.txt\" \"FOLDRIX_NO_SUCH_VARIABLE\"", -1, ""},
      {"a path of 200 characters or more is not cut", "searchpath \"long.txt\" \"FOLDRIX_TEST_SEARCH\"", -1, ""},
  };
  for (const TextResult& c : cases) {
    SCOPED_TRACE(c.what);
    // The preset text shows that a miss empties rs, where concat_strings keeps the old value on
    // failure.
    rs.set("EARLIER");
    run(c.statement);
    EXPECT_EQ(rc.load(), c.want_rc);
    EXPECT_EQ(rs.get(), c.want_rs);
  }
  ::unsetenv("FOLDRIX_TEST_SEARCH");
  ::unsetenv("DPATH");
}

TEST_F(General, AskLeavesTheAnswerInRc) {
  load("f2 : ask 0 \"PROCEED WITH THIS\" , if rc == 1 then say \"ANSWER WAS YES\" ; ; f3 : quit ;");
  // Yes, no and Escape (27). rc takes the answer as it is, and only 1 passes the test in the
  // program, so Escape is not mistaken for yes.
  for (int answer : {1, 0, 27}) {
    SCOPED_TRACE(answer);
    clear_shown_messages();
    // The answer has to be waiting before the key is pressed, because the box takes it as soon as
    // it opens.
    push_box_answer(answer);
    EXPECT_EQ(press(key::f2), LOOP_CONTINUE);
    EXPECT_EQ(rc.load(), answer);
    const std::vector<std::string> want =
        answer == 1 ? std::vector<std::string>{"ask: PROCEED WITH THIS", "middle: ANSWER WAS YES"}
                    : std::vector<std::string>{"ask: PROCEED WITH THIS"};
    EXPECT_EQ(shown_messages(), want);
  }
  // The f3 program answers on its own, so it was not swallowed by the if at the end of the f2
  // program.
  EXPECT_EQ(press(key::f3), LOOP_QUIT);
}

TEST_F(General, SayTwoWritesOnRowTwo) {
  run("say_2 \"ON ROW TWO\"");
  EXPECT_TRUE(shown("ON ROW TWO"));
}

TEST_F(General, SavedScreenIsPutBackOnce) {
  put_screen(0, 5, 0, "BEFORE", 7, 0);
  run("save_screen");
  // The trailing blank makes this text as long as "BEFORE", so it covers all six columns and
  // nothing of the old text is left to pass the check by chance.
  put_screen(0, 5, 0, "AFTER ", 7, 0);
  run("restore_screen");
  EXPECT_EQ(columns(screen_row(5), 0, 6), "BEFORE");
  // Nothing saved any more: a second restore leaves the screen alone.
  put_screen(0, 5, 0, "LATER ", 7, 0);
  run("restore_screen");
  EXPECT_EQ(columns(screen_row(5), 0, 6), "LATER ");
  // The area runs from row 5, column 0 to row 5, column 2, both ends included: three columns turn
  // blank and "LATER " becomes "   ER ".
  run("clear_area_screen 5 0 5 2");
  EXPECT_EQ(columns(screen_row(5), 0, 6), "   ER ");
}

TEST_F(General, WindowStatRedrawsTheListRows) {
  // Twelve items written on 9 May 1994 at 8:05:06; the page shows items 2 to 11.
  file_list.clear();
  // Item i is named F(10 + i), so a row on the screen tells its index. Indexes count from 0: a
  // page from 2 to 11 has ten rows, F12 to F21.
  for (int i = 0; i < 12; ++i) {
    FileListEntry e;
    e.name = e.real_name = "F" + std::to_string(10 + i);
    e.size_text = "      10";
    std::copy_n(" 5", 2, e.month_text);
    std::copy_n("09", 2, e.day_text);
    std::copy_n("94", 2, e.year_text);
    std::copy_n(" 8:05:06", 8, e.time_text);
    file_list.push_back(e);
  }
  struct Case {
    const char* what;
    int window_type;
    uint16_t flags;
    int first_row;  // -1 when it beeps
    int name_column;
    const char* date_field;  // at the date column after the toggle
    int blank_row;           // a row below the last item that is cleared, or -1
  } cases[] = {
      {"a list window: its own rows, the date in place of the time", window_pc_mode, win_list_items, 5, 1,
       " 5-09-94", -1},
      {"a full-screen list: rows 3 to above the trailer, date and time", pc_mode, win_list_items, 3, 1,
       " 5-09-94   8:05:06", 22},
      {"no list: beep", tree_mode, 0, -1, 0, "", -1},
  };
  trailer_line_count = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(beep_log().c_str());
    platform::video_reset(25);
    // Row 22 is the last one above a trailer of two lines on 25 rows. It is filled with marks, so
    // the test can tell whether the command cleared the rows below the last item or left them
    // alone.
    put_screen(0, 22, 0, std::string(80, '#'), 7, 0);
    mode = static_cast<int16_t>(c.window_type);
    set_display_variables(c.window_type);
    // The command toggles this flag, so each case has to start from 0 to end with the date shown.
    window_date_shown = 0;
    *current_window = WindowRecord{};
    current_window->flags = c.flags;
    current_window->first_data_row = 5;
    current_window->first_text_column = 3;
    current_window->last_text_column = 41;
    current_window->rows_shown = 10;
    current_window->first_shown = 2;
    current_window->last_shown = 11;
    current_window->item_count = 12;
    file_no = 2;
    run("window_stat");
    // The flag is toggled even in the case without a list, where the command beeps and draws
    // nothing.
    EXPECT_EQ(window_date_shown.load(), 1);
    if (c.first_row >= 0) {
      // Columns in a list window count from its first text column, 3, and in a full-screen list
      // from 0. The name is compared from one column earlier, so the blank before it is checked
      // too: screen column 1 + 3 - 1 = 3 in the window and 0 on the full screen.
      const int text = c.window_type == pc_mode ? 0 : 3;
      EXPECT_EQ(columns(screen_row(c.first_row), c.name_column + text - 1, 4), " F12");
      EXPECT_EQ(columns(screen_row(c.first_row + 9), c.name_column + text - 1, 4), " F21");
      EXPECT_EQ(columns(screen_row(c.first_row), date_col.load() + text, static_cast<int>(std::string(c.date_field).size())),
                c.date_field);
      if (c.blank_row >= 0) {
        EXPECT_EQ(screen_row(c.blank_row), std::string(80, ' '));
      }
      // The header and the cursor bar were drawn with the rows.
      EXPECT_FALSE(current_window->has(win_redraw_header));
      EXPECT_FALSE(current_window->has(win_redraw_rows));
      EXPECT_EQ(beeps(), 0);
    } else {
      EXPECT_EQ(screen_row(22), std::string(80, '#'));
      EXPECT_EQ(beeps(), 1);
    }
  }
  // The flag and the list are global and are reset for the tests that follow.
  window_date_shown = 0;
  file_list.clear();
}

TEST_F(General, TreeDisplayAndDisplaySwitchTheView) {
  // tree_display is refused on the tree screen.
  current_window->flags = win_redraw_header | win_redraw_trailer;
  EXPECT_EQ(run("tree_display 1 0 1 59 1 99 99"), LOOP_CONTINUE);
  // Even a refused command clears the redraw flags.
  EXPECT_EQ(current_window->flags, 0);
  EXPECT_EQ(beeps(), 1);
  // From a list it places the tree screen's clock and goes to the tree.
  mode = pc_mode;
  // The third and fourth numbers are the row and column of the clock, here 2 and 50.
  EXPECT_EQ(run("tree_display 1 0 2 50 0 99 99"), LOOP_TO_TREE);
  EXPECT_EQ(int16_t(clock_row), 2);
  EXPECT_EQ(int16_t(clock_column), 50);
  // display is refused away from the tree.
  EXPECT_EQ(run("display 1 0 3 40 1 99 99"), LOOP_CONTINUE);
  // The beeps add up over the test: one from the refused tree_display and one from the refused
  // display.
  EXPECT_EQ(beeps(), 2);
  mode = tree_mode;
  EXPECT_EQ(run("display 1 0 3 40 1 14 4"), LOOP_TO_PC_LIST);
  EXPECT_EQ(int16_t(clock_row), 3);
  EXPECT_EQ(clock_colors.fore.load(), 14);
  // With the host mode on, the same command leaves the tree for the host list and not the PC list.
  mode_set(mb::host_mode);
  EXPECT_EQ(run("display 0 0 0 0 0 0 0"), LOOP_TO_HOST_LIST);
  EXPECT_EQ(int16_t(clock_row), list_clock_row.load());
}

TEST_F(General, SpeedCursorAndTorvaneClearTheRedrawFlags) {
  current_window->flags = win_redraw_header | win_redraw_trailer | win_list_items;
  run("speed_cursor 7");
  EXPECT_EQ(parm[0], 7);
  EXPECT_EQ(current_window->flags, win_list_items);
  auto_torvane = 1;
  commun_protocol = 99;  // no mode word: nothing is started
  // speed_cursor has cleared the flag, so it is raised again to show that torvane clears it too.
  current_window->flags |= win_redraw_header;
  run("torvane");
  // The automatic start is switched off even though the unknown protocol keeps anything from being
  // started.
  EXPECT_EQ(auto_torvane.load(), 0);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"timed: Unknown communication protocol!"});
  EXPECT_EQ(current_window->flags, win_list_items);
  // The conversion uses the extension table: with TEXT entered as the host type of TXT, the two
  // words "PROFILE TEXT" become "PROFILE.TXT".
  add_ext_translation("TXT", "TEXT", 0);
  run("convert_mf_to_pc_name \"PROFILE TEXT\"");
  EXPECT_EQ(rs.get(), "PROFILE.TXT");
}

int mode_change_answer = LOOP_CONTINUE;
// Takes the place of the mode command in the command table, so no real screen mode is changed. The
// test chooses its answer through the global above.
int fake_mode_xx(int, StatementRef, int, int) { return mode_change_answer; }

TEST_F(General, SetModeKeepsTheTreeCursorVisible) {
  // The real handler is put back at the end of the test. The checks in between are EXPECTs, which
  // go on after a failure, so that line is still reached.
  const CommandHandler saved = command_table[cmd_mode_xx];
  command_table[cmd_mode_xx] = fake_mode_xx;
  tree_panel_rows = 5;
  num_rows = 25;
  v_off = 1;

  mode_change_answer = LOOP_CONTINUE;  // refused
  // Entry 30 is out of view from offset 1, yet a refused mode change must not scroll the tree.
  cur_dir = 30;
  EXPECT_EQ(SetMode(no_statement, 0, tree_mode), LOOP_CONTINUE);
  EXPECT_EQ(v_off.load(), 1);

  mode_change_answer = LOOP_REDRAW;
  // The tree scrolls only as far as it must. With 25 rows and a panel of 5, sixteen entries fit:
  // offset 1 shows 1 to 16, so 10 and 16 change nothing. 17 needs offset 2 and 30 needs 30 - 15 =
  // 15, each landing on the last visible row.
  struct Case {
    int cur_dir, want_v_off;
  } cases[] = {{10, 1}, {16, 1}, {17, 2}, {30, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cur_dir);
    v_off = 1;
    cur_dir = c.cur_dir;
    // The handler's LOOP_REDRAW comes back as LOOP_CLOSE_REDRAW, while a refusal is passed on
    // unchanged.
    EXPECT_EQ(SetMode(no_statement, 0, tree_mode), LOOP_CLOSE_REDRAW);
    EXPECT_EQ(v_off.load(), c.want_v_off);
  }
  // On a list screen the tree is left alone.
  display_mode = display_pc_list;
  v_off = 1;
  // cur_dir is still 30 from the last case, which would scroll the tree; the display mode of a
  // list keeps the offset at 1.
  EXPECT_EQ(SetMode(no_statement, 0, pc_mode), LOOP_CLOSE_REDRAW);
  EXPECT_EQ(v_off.load(), 1);
  command_table[cmd_mode_xx] = saved;
  cur_dir = 0;
  tree_panel_rows = 0;
}

TEST_F(General, ClearQueueKeepsOnlyTheKeptHistories) {
  // Each history gets one item, so an empty queue afterwards was cleared by the command and a
  // count of 1 was kept.
  for (char k : std::string("adfSNt9")) add_q(*history_queue(k), 10, std::string("item ") + k);
  for (Queue* q : {&show_all_queue, &circular_queue_1, &circular_queue_2}) add_q(*q, 10, "x");
  EXPECT_EQ(process_clear_queue_proc(), LOOP_CONTINUE);
  for (char k : std::string("aSNt")) EXPECT_EQ(*history_queue(k), nullptr) << k;
  for (char k : std::string("df9")) EXPECT_EQ(q_count(*history_queue(k)), 1) << k;
  for (Queue* q : {&show_all_queue, &circular_queue_1, &circular_queue_2}) EXPECT_EQ(*q, nullptr);
  // The kept histories are global and would still hold their items in later tests, so they are
  // freed here.
  for (char k : std::string("df9")) q_free(*history_queue(k));
}

TEST_F(General, PopupPositionsAreKeptOnlyForTheSameRows) {
  num_rows = 25;
  file_no = 6;
  current_window->cursor_row = 3;
  current_window->first_shown = 4;
  current_window->last_shown = 20;
  // Starting at -1 tells a field that was set to 0 from one that was never written.
  int16_t item = -1, a = -1, b = -1, c = -1;
  // The rows passed in match num_rows, so the item and all three positions are taken from the
  // window: 6, 3, 4, 20. With 43 rows below, the old positions would not fit the screen, so they
  // become 0 and only the item 6 is kept.
  reset_general_popup_fields(item, a, 25, b, c);
  EXPECT_EQ(std::vector<int>({item, a, b, c}), std::vector<int>({6, 3, 4, 20}));
  reset_general_popup_fields(item, a, 43, b, c);
  EXPECT_EQ(std::vector<int>({item, a, b, c}), std::vector<int>({6, 0, 0, 0}));
  file_no = 0;
}

}  // namespace
