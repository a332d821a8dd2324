/*
 * Tests word wrapping, blocking popups, yes/no questions, timed messages, say boxes, format
 * helpers and background notices by comparing text dumps of the emulated screen. Many cases paint
 * a screen, keep its dump as before, run a box and check that closing it brings the same dump
 * back. A blocking popup occupies the test thread, so a Typist created beforehand supplies the key
 * and records the screen; other cases write to the input pipe, deliver keys through the keyboard
 * code or set key_slot. The notice tests turn this round: notify runs on a worker thread while the
 * test thread polls the screen. Modes, counters, the key slot and the message position are
 * globals, so they have to be set before the call they affect.
 */
#include "core/message_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "include/key_codes.h"
#include "tests/core/test_message_boxes_helpers.h"
#include "tests/support/stand_ins.h"

namespace {

using box_test::BoxTest;
using box_test::cols;
using box_test::row_of;
using box_test::text_at;
using box_test::Typist;

class Boxes : public BoxTest {
 protected:
  // Shows a message box that waits for a key; the typist answers with key.
  // Returns the box's answer and the screen while it waited.
  int box_with_key(int kind, const std::string& text, int key, std::string& shown, int warning = 0,
                   int error = 0) {
    // The typist has to exist before message_popup is called, because the popup keeps this thread
    // until its key has come.
    Typist typist({key});
    std::unique_ptr<AreaBlock> area;
    int r = message_popup(0, 0, 0, 0, text, 0, 0, 0, kind, warning, error, area, 1);
    auto screens = typist.screens();
    // Without a recorded screen the text stays empty, so the callers' comparisons fail instead of
    // an index running out of range.
    shown = screens.empty() ? std::string() : screens[0];
    // With 1 as its last argument the popup waits, puts the screen back itself and leaves area
    // null. The progress boxes pass 0 and get the saved area to restore later.
    EXPECT_EQ(area, nullptr);
    return r;
  }
};

// --- word wrap ---

TEST(WrapMessageText, BreaksAtNewlinesBlanksAndBackslashesAndHardInsideLongWords) {
  // A blank at the break is dropped, while a backslash or comma moves to the next line. At width
  // 12 the path fills up to C:\DIR\SUBDI, so the break falls before the second backslash and
  // leaves C:\DIR. At width 4 "one," would fit, yet the comma still opens the next line. An empty
  // line in the middle is kept, but a final newline adds none.
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"first line\nsecond", 20, {"first line", "second"}},
      {"a\n\nb\n", 20, {"a", "", "b"}},
      {"aaaa bbbb cccc", 10, {"aaaa bbbb", "cccc"}},
      {"   indented text", 40, {"   indented text"}},
      {"C:\\DIR\\SUBDIR\\DEEPER", 12, {"C:\\DIR", "\\SUBDIR", "\\DEEPER"}},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 10, {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ"}},
      // A break character that begins the line does not count.
      {"\\ABCDEFGHIJKLMNOP", 8, {"\\ABCDEFG", "HIJKLMNO", "P"}},
      {"one,two", 4, {"one", ",two"}},
      // Wide characters count two columns.
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x86", 5,
       {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE8\xAA\x9E\xE3\x83\x86"}},
      {"", 10, {}},
  };
  // The source text is attached to the check, so a failure tells which row of the table it came
  // from.
  for (const Case& c : cases) EXPECT_EQ(wrap_message_text(c.text, c.width), c.lines) << c.text;
}

// The 100 short lines need no wrapping at width 20, so the count shows the limit alone: 56 lines
// are kept and the other 44 are dropped.
TEST(WrapMessageText, NeverMoreThanFiftySixLines) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line\n";
  EXPECT_EQ(wrap_message_text(text, 20).size(), 56u);
}

// --- message_popup geometry ---

TEST_F(Boxes, TwoButtonBoxOverTheTreeScreen) {
  paint_tree_screen();
  const std::string before = platform::screen_dump_text();
  std::string shown;
  EXPECT_EQ(box_with_key(MSG_TWO_BUTTONS, "Requested File: C:\\NOTHING.TXT was not found!", 'x', shown), 0);
  box_test::expect_golden("box_two_buttons_tree_25.txt", shown);
  // Rows 5 to 9, columns 14 to 64; text on row 7, buttons on row 8.
  std::string top_line = "\u2588";
  // The top edge is 1 + 49 + 1 = 51 columns, which is 14 to 64 inclusive.
  for (int i = 0; i < 49; ++i) top_line += "\u2580";
  top_line += "\u2588";
  EXPECT_EQ(cols(row_of(shown, 5), 14, 64), top_line);
  // The columns on both sides of the box have to match the earlier screen, which shows that the
  // box draws nothing outside its own width.
  EXPECT_EQ(cols(row_of(shown, 5), 0, 13), cols(row_of(before, 5), 0, 13));
  EXPECT_EQ(cols(row_of(shown, 5), 65, 79), cols(row_of(before, 5), 65, 79));
  // The text has 45 characters and begins two columns in from the left edge, so it fills columns
  // 16 to 60. With the edge and one blank in front that makes the 47 columns compared here.
  EXPECT_EQ(cols(row_of(shown, 7), 14, 60), "\u2588 Requested File: C:\\NOTHING.TXT was not found!");
  EXPECT_EQ(cols(row_of(shown, 8), 19, 33), "ESC/F3 to ABORT");
  EXPECT_EQ(cols(row_of(shown, 8), 40, 58), "ANY KEY to CONTINUE");
  EXPECT_EQ(cols(row_of(shown, 9), 14, 14), "\u2588");
  EXPECT_EQ(cols(row_of(shown, 9), 64, 64), "\u2588");
  EXPECT_EQ(row_of(before, 4), row_of(shown, 4));
  EXPECT_EQ(row_of(before, 10), row_of(shown, 10));
  EXPECT_EQ(platform::screen_dump_text(), before);
  // Both mode flags have to be off again after the box, since other code reads them to learn
  // whether a box is up.
  EXPECT_FALSE(mode_on(mb::message_box_up));
  EXPECT_FALSE(mode_on(mb::message_box_buttons));
}

TEST_F(Boxes, TwoButtonBoxOverAFullScreenListIsOneRowLower) {
  paint_list_screen();
  const std::string before = platform::screen_dump_text();
  std::string shown;
  EXPECT_EQ(box_with_key(MSG_TWO_BUTTONS, "Requested File: C:\\NOTHING.TXT was not found!", 'x', shown), 0);
  box_test::expect_golden("box_two_buttons_list_25.txt", shown);
  // Row 5 carried the top edge over the tree screen. Here it is untouched, and text and buttons
  // stand on rows 8 and 9 instead of 7 and 8.
  EXPECT_EQ(row_of(shown, 5), row_of(before, 5));
  EXPECT_NE(row_of(shown, 8).find("Requested File"), std::string::npos);
  EXPECT_NE(row_of(shown, 9).find("ANY KEY to CONTINUE"), std::string::npos);
  EXPECT_EQ(platform::screen_dump_text(), before);
}

TEST_F(Boxes, ButtonBarBoxAndItsSpans) {
  paint_tree_screen();
  const std::string before = platform::screen_dump_text();
  int16_t span_row = 0, esc_first = 0, esc_last = 0, cont_first = 0, cont_last = 0;
  // The callback copies the spans on the typist's side, so the checks below do not depend on what
  // the globals hold once the popup has returned.
  Typist typist({'x'}, [&] {
    span_row = message_button_spans.row;
    esc_first = message_button_spans.escape_first;
    esc_last = message_button_spans.escape_last;
    cont_first = message_button_spans.continue_first;
    cont_last = message_button_spans.continue_last;
  });
  std::unique_ptr<AreaBlock> area;
  EXPECT_EQ(message_popup(0, 0, 0, 0, "Nothing to do here.", 0, 0, 0, MSG_BUTTON_BAR, 0, 0, area, 1), 0);
  std::string shown = typist.screens().at(0);
  box_test::expect_golden("box_button_bar_25.txt", shown);
  // Rows 4 to 9; the bar on row 8 from column 18 (centred in 14..64).
  EXPECT_EQ(row_of(shown, 3), row_of(before, 3));
  EXPECT_NE(row_of(shown, 4), row_of(before, 4));
  // The bar is 43 characters long, so in the 51 columns from 14 it starts at 14 + (51 - 43) / 2 =
  // 18.
  EXPECT_NE(row_of(shown, 8).find(" HIT ANY KEY to CONTINUE   ESC/F3 to ABORT "), std::string::npos);
  EXPECT_EQ(span_row, 8);
  // Spans are inclusive and leave out the blanks around the words. In the bar text CONTINUE's part
  // lies at offsets 1 to 23 and the ESC part at 27 to 41, which gives screen columns 19 to 41 and
  // 45 to 59.
  EXPECT_EQ(esc_first, 18 + 27);
  EXPECT_EQ(esc_last, 18 + 41);
  EXPECT_EQ(cont_first, 18 + 1);
  EXPECT_EQ(cont_last, 18 + 23);
  EXPECT_EQ(platform::screen_dump_text(), before);
}

TEST_F(Boxes, EscapeAndF3AbortAnyOtherKeyContinues) {
  paint_tree_screen();
  // The answer is 27 for both abort keys and 0 for the rest, not the key itself. Even 'n'
  // continues, as these boxes ask no yes/no question.
  struct Case {
    int key;
    int result;
  } cases[] = {{key::esc, 27}, {key::f3, 27}, {key::enter, 0}, {'n', 0}, {key::f1, 0}};
  for (const Case& c : cases) {
    std::string shown;
    EXPECT_EQ(box_with_key(MSG_TWO_BUTTONS, "question", c.key, shown), c.result) << c.key;
    EXPECT_EQ(box_with_key(MSG_BUTTON_BAR, "question", c.key, shown), c.result) << c.key;
  }
}

TEST_F(Boxes, PendingKeysAreDiscardedBeforeTheWait) {
  // If this waiting escape were taken as the answer, the box would return 27. A result of 0 shows
  // that the later 'x' decided.
  platform::input_pipe().write({key::esc, 0, 0});
  std::string shown;
  EXPECT_EQ(box_with_key(MSG_BUTTON_BAR, "old keys do not answer", 'x', shown), 0);
  EXPECT_EQ(platform::input_pipe().size(), 0u);
}

TEST_F(Boxes, TitledWarningBoxOfAnErrorMessageWaitsForAKey) {
  paint_tree_screen();
  const std::string before = platform::screen_dump_text();
  clock_thread_run = 1;  // messages are shown only while the clock thread runs
  Typist typist({'x'});
  say_time_cleanup("Can't EXECUTE a non_executable File!!", 2000);
  std::string shown = typist.screens().at(0);
  box_test::expect_golden("box_warning_25.txt", shown);
  // Rows 4 to 10: title on 5, text on 7, bar on 9.
  EXPECT_NE(row_of(shown, 5).find("WARNING"), std::string::npos);
  EXPECT_NE(row_of(shown, 7).find("Can't EXECUTE a non_executable File!!"), std::string::npos);
  EXPECT_NE(row_of(shown, 9).find("HIT ANY KEY to CONTINUE"), std::string::npos);
  EXPECT_EQ(row_of(shown, 11), row_of(before, 11));
  EXPECT_EQ(platform::screen_dump_text(), before);
  // The 2000 milliseconds passed to say_time_cleanup are not slept here, because the box ends by
  // the typist's key and not by time.
  EXPECT_EQ(clock.slept_ms(), 0);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"timed: Can't EXECUTE a non_executable File!!"});
}

TEST_F(Boxes, ErrorMessagesAreTimedWithoutTheConfirmSettingOrBeforeTheMainView) {
  paint_tree_screen();
  const std::string before = platform::screen_dump_text();
  clock_thread_run = 1;
  // Variant 0 turns the confirm setting off with the main view shown; variant 1 turns it on but
  // hides the main view. Either condition alone has to give the timed form.
  for (int variant = 0; variant < 2; ++variant) {
    confirm_error_msgs_flag = variant == 0 ? 0 : 1;
    mode_put(mb::main_view_hidden, variant == 1);
    const int64_t slept = clock.slept_ms();
    say_time_cleanup("Flash message", 1500);
    EXPECT_EQ(clock.slept_ms() - slept, 1500) << variant;
    EXPECT_EQ(platform::screen_dump_text(), before) << variant;
    EXPECT_EQ(platform::input_pipe().size(), 0u);
  }
}

TEST_F(Boxes, TimedMessagesAreSilentWhileTheClockThreadDoesNotRun) {
  paint_tree_screen();
  const std::string before = platform::screen_dump_text();
  say_time_cleanup("not shown", 2000);
  EXPECT_EQ(Say_time_confirm_cleanup("not shown either", 2, 0), 0);
  EXPECT_EQ(clock.slept_ms(), 0);
  EXPECT_EQ(platform::screen_dump_text(), before);
  // The log takes a message even when nothing is drawn, with a prefix naming the kind of call, so
  // callers can be tested without a screen.
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{"timed: not shown", "confirm: not shown either"}));
}

TEST_F(Boxes, TimedBoxClosesAfterMoreThanItsSecondsOrAtAKeyInTheSlot) {
  paint_tree_screen();
  const std::string before = platform::screen_dump_text();
  clock_thread_run = 1;
  EXPECT_EQ(Say_time_confirm_cleanup("Two seconds", 2, 1), 0);
  // The box runs past its two seconds rather than stopping exactly on them, but by no more than
  // one further second.
  EXPECT_GT(clock.slept_ms(), 2000);
  EXPECT_LE(clock.slept_ms(), 3000);
  EXPECT_EQ(platform::screen_dump_text(), before);

  // A key already in the slot ends it at once; the key stays there.
  const int64_t slept = clock.slept_ms();
  key_slot = 'q';
  // A timed box returns 27 for a key found in the slot, whatever the key is, and 0 when its time
  // has run out.
  EXPECT_EQ(Say_time_confirm_cleanup("Two seconds", 2, 1), 27);
  EXPECT_EQ(clock.slept_ms(), slept);
  EXPECT_EQ(key_slot.load(), 'q');
  // The value -1 marks the slot as empty. If 'q' stayed there, the next timed box would end at
  // once.
  key_slot = -1;

  // how 2: timed without the confirm setting, a key wait with it.
  confirm_error_msgs_flag = 0;
  EXPECT_EQ(Say_time_confirm_cleanup("timed", 1, 2), 0);
  // The box ended by 'q' added no sleep, so slept is still the right starting point for this one
  // second box.
  EXPECT_GT(clock.slept_ms(), slept + 1000);
  confirm_error_msgs_flag = 1;
  Typist typist({key::esc});
  EXPECT_EQ(Say_time_confirm_cleanup("waits", 1, 2), 27);
  // One recorded screen shows that the last call really waited for the typist and did not run on
  // the clock.
  EXPECT_EQ(typist.screens().size(), 1u);
  EXPECT_EQ(Say_time_confirm_cleanup("", 1, 0), 0);
}

TEST_F(Boxes, AKeyTypedAheadWaitsForTheNextReaderAndNeverEndsATimedBox) {
  clock_thread_run = 1;
  // Typed while the program works and nothing reads: a timed message that
  // follows runs its time, and the key answers the next reader.
  kbd_deliver_key('y');
  // An ordinary key does not go into the slot on delivery, which is why the two timed boxes below
  // run their full time.
  EXPECT_EQ(key_slot.load(), -1);
  EXPECT_EQ(Say_time_confirm_cleanup("  COPYING FOLDRIX Files was SUCCESSFUL.  ", 2, 1), 0);
  EXPECT_GT(clock.slept_ms(), 2000);
  EXPECT_EQ(Say_time_confirm_cleanup("CREATING C:\\FOLDRIX\\FOLDRIX.DEF for FIRST TIME USER!", 1, 1), 0);
  // The key outlives both boxes, and KbdIn hands the typed 'y' out in upper case.
  EXPECT_EQ(KbdIn(), 'Y');
  // Escape typed meanwhile is a stop for the work: it ends the timed box.
  kbd_deliver_key(key::esc);
  EXPECT_EQ(Say_time_confirm_cleanup("stopped", 2, 1), 27);
  key_slot = -1;
}

TEST_F(Boxes, ProgressBoxStaysAndRecordsItsPlaces) {
  paint_tree_screen();
  const std::string before = platform::screen_dump_text();
  mode_set(mb::file_function_running);
  // This flag is a request for one box: message_popup fills progress_box_position and clears the
  // flag, so a later box does not overwrite the places unless it is set again.
  mode_set(mb::record_progress_box);
  std::unique_ptr<AreaBlock> area;
  EXPECT_EQ(message_popup(0, 0, 0, 0, "COPYING FILES:\nCurrent Dir: C:\\TMP", 0, 0, 0, MSG_PROGRESS, 0, 0, area, 0),
            0);
  ASSERT_NE(area, nullptr);
  EXPECT_FALSE(mode_on(mb::record_progress_box));
  const ProgressBoxPosition p = progress_box_position;
  // after_first_line is the column just behind the first line. "COPYING FILES:" has 14 characters
  // from left + 2, so the value is left + 16, and the inclusive end of the comparison is one less.
  EXPECT_EQ(text_at(p.first_text_row, p.left + 2, p.after_first_line - 1), "COPYING FILES:");
  // current_dir_column is where the path itself begins; the 13 characters of "Current Dir: " stand
  // directly before it.
  EXPECT_EQ(text_at(p.current_dir_row, p.current_dir_column - 13, p.current_dir_column - 1), "Current Dir: ");
  EXPECT_NE(platform::screen_dump_text(), before);
  // The popup left its box on the screen, so the caller has to restore the area. The unique_ptr
  // keeps ownership and the call only borrows the pointer.
  VXRestoreScreenArea(area.get());
  EXPECT_EQ(platform::screen_dump_text(), before);
  EXPECT_EQ(platform::input_pipe().size(), 0u);
}

// The tree build's box: its text, then the percent field on a row of its
// own, and the places the builder writes the percent and the drive into.
TEST_F(Boxes, TreeBuildProgressBoxKeepsItsFieldOffTheText) {
  paint_tree_screen();
  mode_set(mb::tree_build_running);
  for (const char* text : {"Reading Roots and Root Directory structures Only!",
                           "\n\n*** Tree Building for LOCAL Drives Only. \n\n   Available disks: C,D  \n"}) {
    std::unique_ptr<AreaBlock> area;
    message_popup(0, 0, 0, 0, text, 0, 0, 0, MSG_PROGRESS, 0, 0, area, 0);
    const std::string screen = platform::screen_dump_text();
    // The first text is looked up by its opening words, which stay together even if the rest
    // wraps. The second is looked up by its last visible line, as a blank line may follow it.
    const std::string last = std::string(text).find("disks") != std::string::npos ? "   Available disks: C,D"
                                                                                   : "Reading Roots and Root";
    int text_row = -1, field_row = -1;
    for (int r = 0; r < 25; ++r) {
      if (row_of(screen, r).find(last) != std::string::npos) text_row = r;
      if (row_of(screen, r).find("Current Disk:[ ] Percent Complete:   0%") != std::string::npos) field_row = r;
    }
    ASSERT_GE(text_row, 0) << screen;
    EXPECT_GT(field_row, text_row) << screen;
    EXPECT_EQ(tree_build_percent_row.load(), field_row);
    // The field is 39 columns wide. tree_build_percent_column is offset 35 in it, the first of
    // three digit places, so 0 stands at offset 37 and the percent sign at +3. A value of 100
    // fills the places without moving the sign.
    EXPECT_EQ(text_at(field_row, tree_build_percent_column - 35, tree_build_percent_column + 3),
              "Current Disk:[ ] Percent Complete:   0%");
    VXRestoreScreenArea(area.get());
  }
  mode_clear(mb::tree_build_running);
}

TEST_F(Boxes, ABoxGrowsToItsLinesAndStopsAtTheScreenEdges) {
  std::string text;
  // Forty lines cannot fit into the 23 rows the box may use, so the surplus is cut while the bar
  // keeps its place near the bottom.
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\n";
  std::string shown;
  EXPECT_EQ(box_with_key(MSG_BUTTON_BAR, text, 'x', shown), 0);
  // Rows 1 to 23: top at 1, bottom at num_rows - 2.
  EXPECT_EQ(row_of(shown, 0), std::string(80, ' '));
  EXPECT_NE(row_of(shown, 3).find("line 0"), std::string::npos);
  EXPECT_NE(row_of(shown, 22).find("HIT ANY KEY"), std::string::npos);
  EXPECT_EQ(row_of(shown, 24), std::string(80, ' '));
}

TEST_F(Boxes, MissingProgramNotice) {
  std::string shown;
  Typist typist({key::esc});
  // The escape answer comes back as 27, as from the other key boxes, so a caller can tell abort
  // from continue.
  EXPECT_EQ(message_128("Executing", "NOSUCH.EXE"), 27);
  shown = typist.screens().at(0);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{
                                  "missing: The Executing Program: NOSUCH.EXE is missing!  Please check your PATH "
                                  "statement in your config.sys file."});
  EXPECT_NE(shown.find("ERROR"), std::string::npos);
  // The screen holds more than the log entry: the ERROR title and this advice appear only in the
  // box.
  EXPECT_NE(shown.find("Please shorten your PATH statement"), std::string::npos);
}

TEST_F(Boxes, QueuedTestAnswersTakeThePlaceOfKeys) {
  platform::input_pipe().write({'k', 0, 0});
  // Queued answers are used up in the order they were pushed: the popup takes 27 and the question
  // after it takes 1. They have to be in the queue before the calls.
  push_box_answer(key::esc);
  push_box_answer(1);
  std::unique_ptr<AreaBlock> area;
  EXPECT_EQ(message_popup(0, 0, 0, 0, "box", 0, 0, 0, MSG_BUTTON_BAR, 0, 0, area, 1), 27);
  EXPECT_EQ(ask_popup(0, "Proceed", 1, 0), 1);
  EXPECT_EQ(platform::input_pipe().size(), 1u);  // no key was read or dropped
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{"popup: box", "ask: Proceed"}));
}

// --- questions ---

TEST_F(Boxes, QuestionsOnTheMessageLine) {
  message_row = 20;
  message_column = 2;
  // The two leading blanks in line come from message_column = 2. A text without a question mark
  // gets " ? Y/N " added, while "Really?" is left as it is and the answer letter follows directly.
  // Enter counts as no. When escape is not allowed it beeps and the question goes on to the next
  // key.
  struct Case {
    const char* text;
    int escape_allowed;
    std::vector<int> keys;
    int answer;
    const char* line;
    size_t beeps;
  } cases[] = {
      {"Delete it", 1, {'y'}, 1, "  Delete it ? Y/N Y", 0},
      {"Delete it", 1, {'n'}, 0, "  Delete it ? Y/N N", 0},
      {"Delete it", 1, {key::enter}, 0, "  Delete it ? Y/N N", 0},
      {"Really?", 1, {'Y'}, 1, "  Really?Y", 0},
      {"Delete it", 1, {key::esc}, 27, "  Delete it ? Y/N  ", 0},
      {"Delete it", 0, {key::esc, 'n'}, 0, "  Delete it ? Y/N N", 1},
  };
  for (const Case& c : cases) {
    // The beep log is a file that grows, so it is removed before each case to count only the beeps
    // of that case.
    std::remove(box_test::beep_log().c_str());
    // The keys are written before the question is asked: on the message line, unlike in the key
    // boxes, keys already waiting do answer.
    for (int k : c.keys) platform::input_pipe().write({static_cast<uint16_t>(k), 0, 0});
    EXPECT_EQ(ask(20, c.text, c.escape_allowed), c.answer) << c.text << " " << c.keys[0];
    // The answer is also left in the global rc, where it has to agree with the return value.
    EXPECT_EQ(rc.load(), c.answer);
    EXPECT_EQ(row_of(platform::screen_dump_text(), 20).substr(0, std::string(c.line).size()), c.line)
        << c.keys[0];
    EXPECT_EQ(box_test::beeps().size(), c.beeps) << c.keys[0];
    if (c.beeps) {
      EXPECT_EQ(box_test::beeps()[0], "BEEP 1000 100");
    }
    EXPECT_FALSE(mode_on(mb::ask_popup_up));
  }
  // The Y of " ? Y/N ".
  EXPECT_EQ(yes_no_row.load(), 20);
  // These globals keep the place from the last question asked: "Delete it" fills columns 2 to 10
  // and " ? " columns 11 to 13, so the Y stands in column 14.
  EXPECT_EQ(text_at(20, yes_no_column.load(), yes_no_column.load() + 2), "Y/N");
}

TEST_F(Boxes, AQuestionWithoutAMessageLineIsABox) {
  paint_tree_screen();
  const std::string before = platform::screen_dump_text();
  Typist typist({'y'});
  EXPECT_EQ(ask(0, "Overwrite the file", 0), 1);
  const std::string shown = typist.screens().at(0);
  // Rows 8 to 12, the question on row 10 from column left + 2.
  const std::string question = "Overwrite the file ? Y/N ";
  // The question has 25 characters, so left is 38 - 12 = 26 and the text fills columns 28 to 52.
  const int left = 38 - static_cast<int>(question.size()) / 2;
  EXPECT_EQ(cols(row_of(shown, 10), left + 2, left + 1 + static_cast<int>(question.size())), question);
  EXPECT_EQ(row_of(shown, 7), row_of(before, 7));
  EXPECT_NE(row_of(shown, 8), row_of(before, 8));
  EXPECT_EQ(row_of(shown, 13), row_of(before, 13));
  EXPECT_EQ(platform::screen_dump_text(), before);
  EXPECT_EQ(rc.load(), 1);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"ask: Overwrite the file"});
}

TEST_F(Boxes, QuestionBoxCutsALongTextToSixtyNine) {
  paint_tree_screen();
  const std::string before = platform::screen_dump_text();
  const std::string text =
      "Copy C:\\PROJECTS\\ALPHA\\REPORTS\\QUARTERLY\\SUMMARY.TXT over D:\\BACKUP\\PROJECTS\\ALPHA\\SUMMARY.TXT";
  Typist typist({'n'});
  EXPECT_EQ(ask_popup(0, text, 1, 0), 0);
  const std::string shown = typist.screens().at(0);
  box_test::expect_golden("box_question_cut_25.txt", shown);
  const std::string row = row_of(shown, 10);
  // 69 characters plus the 7 of " ? Y/N " make 76, which fills columns 2 to 77 and leaves the
  // edges on 0 and 79. A longer cut would not fit on 80 columns.
  EXPECT_NE(row.find(text.substr(0, 69) + " ? Y/N "), std::string::npos);
  EXPECT_EQ(row.find(text.substr(0, 70)), std::string::npos);
  // The box spans the whole width.
  EXPECT_EQ(cols(row_of(shown, 8), 0, 0), "\u2588");
  EXPECT_EQ(cols(row_of(shown, 8), 79, 79), "\u2588");
  EXPECT_EQ(platform::screen_dump_text(), before);
}

TEST_F(Boxes, AnEchoedQuestionIsAlsoWrittenOnTheMessageLine) {
  mode_set(mb::main_view_hidden);
  message_column = 3;
  platform::input_pipe().write({'y', 0, 0});
  const std::string text = "Do you want QUICK INSTALL (NO USER INPUT)";
  // The last argument asks for the echo. The line then holds the question together with its answer
  // letter, starting at message_column on the given row.
  EXPECT_EQ(ask_popup(6, text, 1, 1), 1);
  const std::string line = text + " ? Y/N Y";
  EXPECT_EQ(text_at(6, 3, 2 + static_cast<int>(line.size())), line);
}

// --- messages ---

TEST_F(Boxes, SayGoesToTheMessageLineOrTheSayBox) {
  paint_tree_screen();
  const std::string before = platform::screen_dump_text();
  say("In the say box");
  // The 14 characters are centred on row 2: (80 - 14) / 2 = 33, so they end in column 46.
  EXPECT_EQ(text_at(2, 33, 46), "In the say box");
  say("A second text");
  EXPECT_EQ(text_at(2, 0, 79).find("In the say box"), std::string::npos);
  // An empty text closes the say box. The second say reused the open box, so one closing call is
  // enough.
  say_box("");
  // Taking the box down puts back the screen from before the first text.
  EXPECT_EQ(platform::screen_dump_text(), before);

  // A message row other than 0 sends say to that row, starting at message_column, and the say box
  // on row 2 is no longer used.
  message_row = 20;
  message_column = 1;
  say("On the line");
  EXPECT_EQ(text_at(20, 1, 11), "On the line");
  EXPECT_EQ(row_of(platform::screen_dump_text(), 2), row_of(before, 2));
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{"say: In the say box", "say: A second text", "say_box: ",
                                                        "say: On the line"}));
}

TEST_F(Boxes, SayBoxBesideARunningCounterTakesFiftyNine) {
  counter_on = 1;
  counter_shown = 1;
  counter_column = 61;
  const std::string text(70, 'x');
  say_box(text);
  const std::string row = row_of(platform::screen_dump_text(), 2);
  // With the counter in column 61, 11 of the 70 characters are cut so that text and counter share
  // the row. The counter is moved to row 2 along with it.
  EXPECT_EQ(std::count(row.begin(), row.end(), 'x'), 59);
  EXPECT_EQ(counter_row.load(), 2);
  say_box("");
}

TEST_F(Boxes, PleaseWaitBoxCutsSeventySevenToSeventySixAndSpansTheWidth) {
  paint_tree_screen();
  const std::string before = platform::screen_dump_text();
  std::unique_ptr<AreaBlock> area;
  const std::string text(77, 'w');
  // The value 3 opens the box and hands the saved area to the caller; 4 with the same pointer
  // restores the screen and resets the pointer to null.
  say_middle(area, text, 3, 1);
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(mode_on(mb::please_wait_box_up));
  EXPECT_EQ(text_at(8, 0, 0), "\u2588");
  EXPECT_EQ(text_at(12, 79, 79), "\u2588");
  // 76 characters fill columns 2 to 77, so column 78 stays blank before the edge on 79.
  EXPECT_EQ(text_at(10, 2, 77), std::string(76, 'w'));
  EXPECT_EQ(text_at(10, 78, 78), " ");
  say_middle(area, text, 4, 1);
  EXPECT_EQ(area, nullptr);
  EXPECT_FALSE(mode_on(mb::please_wait_box_up));
  EXPECT_EQ(platform::screen_dump_text(), before);
}

TEST_F(Boxes, PleaseWaitBoxStartsOrMovesTheCounter) {
  std::unique_ptr<AreaBlock> area;
  const std::string text = message_table[MSG_AUTO_EXECUTE_RUNNING];
  say_middle(area, text, 3, 0);
  EXPECT_EQ(counter_on.load(), 1);
  EXPECT_EQ(counter_row.load(), 10);
  // The column grows by half the text length, as the box is centred: a text of 40 characters gives
  // 41, and one of 42 gives 42.
  EXPECT_EQ(counter_column.load(), static_cast<int>(text.size()) / 2 + 21);
  // Closing with 2 as the last argument also turns the counter off. It adds nothing to the log,
  // which keeps just the opening entry.
  say_middle(area, text, 4, 2);
  EXPECT_EQ(counter_on.load(), 0);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"middle: " + text});
}

TEST_F(Boxes, SpecialBoxShowsTheFirstLineOnly) {
  paint_tree_screen();
  const std::string before = platform::screen_dump_text();
  say_special(1, "File: C:\\A.TXT is being Printed.  Please stand by!\nsecond line");
  EXPECT_NE(text_at(10, 0, 79).find("is being Printed.  Please stand by!"), std::string::npos);
  EXPECT_EQ(platform::screen_dump_text().find("second line"), std::string::npos);
  // A second text may follow without closing the first. The single call with 0 then has to bring
  // back the screen from before both.
  say_special(1, "Another");
  say_special(0, "");
  EXPECT_EQ(platform::screen_dump_text(), before);
}

TEST_F(Boxes, FormatsNeverReadTheirArgumentsAsFormats) {
  std::string buffer;
  // The percent signs inside the argument come out unchanged, because inserted text is not scanned
  // again. File names and user text can therefore be passed as arguments, but not as the format.
  EXPECT_EQ(special_sprintf(buffer, "COPYING: %s", 0, 1, "50%s %d %n done"), 0);
  EXPECT_EQ(buffer, "COPYING: 50%s %d %n done");
  // The number before the arguments sets how many are used. With 1, "b" is ignored and the second
  // %s becomes empty.
  special_sprintf(buffer, "%s-%s", 0, 1, "a", "b");
  EXPECT_EQ(buffer, "a-");
  special_sprintf(buffer, "%s %s %s %s %s", 0, 7, "1", "2", "3", "4", "5");
  EXPECT_EQ(buffer, "1 2 3 4 5");
  special_sprintf(buffer, "%s", 0, 1, std::string(100, 'z'));
  EXPECT_EQ(buffer, std::string(76, 'z'));
  message_row = 20;
  special_sprintf(buffer, "GREPPING %s%s%s", 1, 3, "A.C", " to ", "B");
  // With 1 as the third argument the result is also said on the message line. The text takes 17
  // columns, and the two after it have to be blank.
  EXPECT_EQ(text_at(20, 0, 18), "GREPPING A.C to B  ");
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"say: GREPPING A.C to B"});

  EXPECT_EQ(message_format(message_table[MSG_MONITOR_ROWS_FAILED], {7}),
            "Error trying to set MONITOR to 7 ROWS.  Process ABORTED!");
  // Width, left alignment, zero fill and precision work as in printf, and the number 65 prints as
  // the character A. An unknown conversion such as %q is copied as it stands.
  EXPECT_EQ(message_format("[%-5s][%5s][%03d][%c][%%][%.2s][%q]", {"ab", "cd", 7, 65, "xyz"}),
            "[ab   ][   cd][007][A][%][xy][%q]");
  EXPECT_EQ(message_format(message_table[MSG_FILE_EXISTS], {"COPY", "A.TXT", " over ", "D:\\A.TXT"}),
            "File Exists: COPY A.TXT over D:\\A.TXT");
}

// --- any-key prompts ---

TEST_F(Boxes, AnyKeyPromptsAnswerTheKeyAndBlankThemselves) {
  // The column which selects the call below. Values 1 and 2 use the same function and differ only
  // in its last argument, which changes the wording from CONTINUE to END.
  struct Case {
    int which;
    int row;
    int column;
    const char* text;
  } cases[] = {
      {0, 22, 24, " ** HIT ANY KEY TO CONTINUE ** "},
      {1, 22, 3, " ** HIT ANY KEY TO CONTINUE!  TO PRINT THE SCREEN USE PRINT_SCREEN KEY ** "},
      {2, 22, 3, " ** HIT ANY KEY TO END!       TO PRINT THE SCREEN USE PRINT_SCREEN KEY ** "},
      {3, 23, 3, " ** HIT ANY KEY TO CONTINUE!  TO PRINT THE SCREEN USE PRINT_SCREEN KEY ** "},
  };
  for (const Case& c : cases) {
    Typist typist({key::f5});
    int key = c.which == 0   ? wait_key_entry_stop_exact_line(message_back, 22)
              : c.which == 1 ? wait_key_entry_exact_line(message_back, 22, 0)
              : c.which == 2 ? wait_key_entry_exact_line(message_back, 22, 1)
                             : wait_key_entry(message_back);
    // These prompts return the key itself, function keys included, unlike the message boxes with
    // their 0 or 27.
    EXPECT_EQ(key, key::f5);
    const std::string shown = row_of(typist.screens().at(0), c.row);
    EXPECT_EQ(shown.substr(static_cast<size_t>(c.column), std::string(c.text).size()), c.text) << c.which;
    // The prompt has to wipe its own text after the key, as no screen area is handed back to the
    // caller.
    EXPECT_EQ(text_at(c.row, c.column, c.column + 5), "      ");
    EXPECT_FALSE(mode_on(mb::raw_key_mode));
  }
  // With a message line on 43 rows the prompt stands on num_rows - 3.
  platform::video_reset(43);
  // The screen size and num_rows are set separately and have to agree. The prompt row is then 43 -
  // 3 = 40.
  num_rows = 43;
  message_row = 5;
  Typist typist({'a'});
  EXPECT_EQ(wait_key_entry(message_back), 'a');
  EXPECT_NE(row_of(typist.screens().at(0), 40).find("HIT ANY KEY"), std::string::npos);
}

// --- notify ---

class Notify : public BoxTest {
 protected:
  // Runs notify on a thread of its own; returns its answer and the pop-up
  // screen it showed.
  int notify_with_key(const std::string& text, int key, std::string& popup) {
    // The value -1 means that notify has not answered yet. It is atomic because the worker writes
    // it while this thread polls.
    std::atomic<int> result{-1};
    std::thread worker([&] { result = notify(text); });
    // Waiting for the prompt text keeps the key from arriving before the popup is up. The deadline
    // ends the polling if the prompt does not appear.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (platform::screen_dump_text().find("Press a key") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    popup = platform::screen_dump_text();
    while (result.load() == -1 && std::chrono::steady_clock::now() < deadline) {
      // The key is stored again on each pass until an answer is seen, so the test does not depend
      // on one store falling at the right moment.
      key_slot = static_cast<int16_t>(key);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The worker refers to the local result and to text, so it has to be finished before this
    // function returns.
    worker.join();
    // The loop may have stored the key once more after notify took it, so the slot is emptied for
    // whatever reads it next.
    key_slot = -1;
    return result.load();
  }
};

TEST_F(Notify, ShowsAFullScreenPopupUntilAKeyComes) {
  paint_tree_screen();
  const std::string before = platform::screen_dump_text();
  clock_display = 1;
  std::string popup;
  EXPECT_EQ(notify_with_key("The background tree build has finished.", 'k', popup), 'k');
  EXPECT_NE(row_of(popup, 11).find("The background tree build has finished."), std::string::npos);
  EXPECT_NE(row_of(popup, 12).find("Press a key to continue."), std::string::npos);
  EXPECT_EQ(row_of(popup, 2), std::string(80, ' '));  // its own screen
  // Column (80 - (w + 4)) / 2 with w the longer text.
  const int w = 39;
  // With w = 39 the box is 43 wide and starts in column (80 - 43) / 2 = 18. find counts bytes,
  // which equals the column here because only single byte blanks stand before the corner.
  EXPECT_EQ(row_of(popup, 10).find("\u2554"), static_cast<size_t>((80 - (w + 4)) / 2));
  EXPECT_EQ(platform::screen_dump_text(), before);
  EXPECT_FALSE(mode_on(mb::thread_popup_active));
  EXPECT_EQ(clock_display.load(), 1);
}

TEST_F(Notify, ABeepingTimerGetsTheStopHint) {
  std::string popup;
  // The timer ending is joined to the text itself, and the prompt line then carries the extra
  // words about ESC. The helper still finds it, as it looks only for "Press a key".
  const std::string text = std::string("  MEETING TIMER") + message_table[MSG_TIMER_BEEPING];
  EXPECT_EQ(notify_with_key(text, key::esc, popup), key::esc);
  EXPECT_NE(popup.find("Press a key to continue.   Press 'ESC' to STOP TIMER!"), std::string::npos);
}

TEST_F(Notify, WaitsWhileBackgroundDrawingIsHeldBack) {
  // While a file function runs nothing is shown; a message box alone does
  // not hold it back.
  mode_set(mb::file_function_running);
  std::atomic<int> result{-1};
  std::thread worker([&] { result = notify("later"); });
  // The pause gives the worker time to reach its wait, so the two checks below look at a notify
  // that is being held back and not at one that has yet to start.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(mode_on(mb::thread_popup_active));
  EXPECT_EQ(platform::screen_dump_text().find("later"), std::string::npos);
  mode_clear(mb::file_function_running);
  mode_set(mb::message_box_up);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (result.load() == -1 && std::chrono::steady_clock::now() < deadline) {
    // The key is offered only while the popup is active, so the answer 'x' also proves that the
    // notice came up with message_box_up set.
    if (mode_on(mb::thread_popup_active)) key_slot = 'x';
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.join();
  EXPECT_EQ(result.load(), 'x');
  key_slot = -1;
}

}  // namespace
