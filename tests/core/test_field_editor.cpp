/*
 * Feeds prepared keys to the field editor and checks the text, cursor, result, screen and beeps
 * that follow. Keys are queued before the call, and the editor takes them until one ends the
 * field. The tests climb three layers: edit_field_line works on a descriptor, get_screen_e on a
 * plain string with colours and a place, and get_screen_queue adds a prompt and a history.
 * Settings such as insert_mode, current_popup_code and message_row are global and act on later
 * fields until they are changed.
 */
#include "core/field_editor.h"

#include "tests/core/test_field_editor_fixture.h"

namespace {

using FieldEditor = FieldTest;

// Runs edit_field_line on text (its width is the field width) with the
// keys, which must end the field.
struct Edited {
  int result;
  std::string text;
  // Counted in screen columns, not bytes or characters: one step right over a wide character gives
  // 2.
  int cursor;
};
// Adds its keys behind those already waiting, so a caller can queue a sequence first and pass only
// the closing Enter. The default set accepts X and Y as the only capitals, which is why Q is
// refused.
Edited edit(const std::string& text, int cursor, std::initializer_list<int> codes,
            const std::string& accepted = "abcdefghijklmnopqrstuvwxyzXY ") {
  FieldTest::keys(codes);
  FieldDescriptor d;
  d.field.row = 5;
  d.field.column = 10;
  d.field.fore = 14;
  d.field.back = 4;
  d.field.text = text;
  d.cursor = static_cast<int16_t>(cursor);
  d.accepted = accepted;
  int r = edit_field_line(d, 0, 0);
  return {r, d.field.text, d.cursor};
}

// Each case runs its keys on a field as wide as its text. An insert pushes the rest right only
// while a blank at the end can be given up: "abcde" is full, so X is refused with a beep. With the
// cursor beyond the text nothing has to move, and X lands where the cursor stands.
TEST_F(FieldEditor, EditingPrimitives) {
  using namespace key;
  struct Case {
    const char* what;
    const char* text;
    int cursor;
    int insert;
    std::vector<int> keys;
    const char* want;
    int want_cursor;
    int want_beeps;
  } cases[] = {
      {"End goes after the text", "abc       ", 0, 0, {end}, "abc       ", 3, 0},
      {"Ctrl-E at 1 keeps the first character", "abc       ", 1, 0, {5}, "a         ", 1, 0},
      {"Ctrl-Backspace empties the line", "abc def   ", 4, 0, {c_bs}, "          ", 0, 0},
      {"Home", "abc       ", 5, 0, {home}, "abc       ", 0, 0},
      {"Left at 0 stays", "abc  ", 0, 0, {left}, "abc  ", 0, 0},
      {"Right stops at the width", "abc", 2, 0, {right, right, right}, "abc", 3, 0},
      {"a cursor past the width starts at the text end", "ab   ", 9, 0, {}, "ab   ", 2, 0},
      {"Ctrl-Right to the next word", "abc def  ghi   ", 0, 0, {c_right}, "abc def  ghi   ", 4, 0},
      {"Ctrl-Right over several blanks", "abc def  ghi   ", 4, 0, {c_right}, "abc def  ghi   ", 9, 0},
      {"Ctrl-Right from the last word ends the text", "abc def  ghi   ", 9, 0, {c_right}, "abc def  ghi   ", 12,
       0},
      {"Ctrl-Right past the text end", "abc   ", 5, 0, {c_right}, "abc   ", 3, 0},
      {"Ctrl-Left from the end", "abc def  ghi   ", 14, 0, {c_left}, "abc def  ghi   ", 9, 0},
      {"Ctrl-Left inside a word", "abc def  ghi   ", 5, 0, {c_left}, "abc def  ghi   ", 4, 0},
      {"Ctrl-Left from a word start", "abc def  ghi   ", 4, 0, {c_left}, "abc def  ghi   ", 0, 0},
      {"Ctrl-Left at 0 on a blank goes to the first word", "  abc ", 0, 0, {c_left}, "  abc ", 2, 0},
      {"insert moves the rest right", "abc  ", 1, 1, {'X'}, "aXbc ", 2, 0},
      {"insert at the text end stores in place", "ab   ", 4, 1, {'X'}, "ab  X", 5, 0},
      {"insert into a full field beeps", "abcde", 2, 1, {'X'}, "abcde", 2, 1},
      {"overtype at the last cell, then a beep", "abc ", 3, 0, {'X', 'Y'}, "abcX", 4, 1},
      {"overtype inside the text", "abc  ", 1, 0, {'X'}, "aXc  ", 2, 0},
      {"Del closes the gap", "abc  ", 1, 0, {del}, "ac   ", 1, 0},
      {"Del past the end beeps", "abc  ", 3, 0, {del}, "abc  ", 3, 1},
      {"Backspace at 0 beeps", "abc  ", 0, 0, {backspace}, "abc  ", 0, 1},
      {"Backspace deletes to the left", "abc  ", 2, 0, {backspace}, "ac   ", 1, 0},
      {"Backspace beyond the text moves and beeps", "abc   ", 5, 0, {backspace}, "abc   ", 4, 1},
      {"a character not accepted beeps", "abc  ", 0, 0, {'Q'}, "abc  ", 0, 1},
      {"an extended key without meaning beeps", "abc  ", 0, 0, {f5, page_up}, "abc  ", 0, 2},
      {"a wide character moves as one", "日本  ", 0, 0, {right}, "日本  ", 2, 0},
      {"Del takes a whole wide character", "日本  ", 2, 0, {del}, "日    ", 2, 0},
      {"Backspace takes a whole wide character", "日本  ", 4, 0, {backspace}, "日    ", 2, 0},
      {"overtype on a wide character leaves a blank", "日本  ", 0, 0, {'X'}, "X 本  ", 1, 0},
      {"End counts columns", "äbc  ", 0, 0, {end}, "äbc  ", 3, 0},
      {"a combining mark stays with its letter", "éb   ", 0, 0, {del}, "b    ", 0, 0},
      {"insert before a wide character", "日本  ", 0, 1, {'X'}, "X日本 ", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(beep_log().c_str());
    // The mode is global and would carry over from the case before, so each case sets its own.
    insert_mode = static_cast<int16_t>(c.insert);
    for (int k : c.keys) keys({k});
    // The case's keys are already queued, so this Enter comes after them and ends the field.
    Edited e = edit(c.text, c.cursor, {enter});
    EXPECT_EQ(e.result, EDIT_ENTER);
    EXPECT_EQ(e.text, c.want);
    EXPECT_EQ(e.cursor, c.want_cursor);
    // The log is deleted at the top of the loop, so only this case's beeps are counted.
    EXPECT_EQ(beeps(), c.want_beeps);
    // Editing must keep the width in columns. X typed over the first of two wide characters takes
    // one column and leaves a blank in the other, so six columns stay six.
    EXPECT_EQ(platform::display_width(e.text), platform::display_width(c.text));
  }
}

// Ordinary characters and extended keys have separate sets. An extended key is matched by its scan
// code written as a character: Up is 72, 'H', and F3 is 61, '='.
TEST_F(FieldEditor, TerminatorsEndTheField) {
  FieldDescriptor d;
  d.field.text = "abc  ";
  d.accepted = "abc";
  d.terminators = "yn";
  d.terminator_keys = "=H";
  keys({'n'});
  // 'n' is not among the accepted characters, so it can act as a terminator. The descriptor also
  // tells which key ended the field.
  EXPECT_EQ(edit_field_line(d, 0, 0), EDIT_TERMINATOR);
  EXPECT_EQ(d.ending_key, 'n');
  keys({key::up});
  EXPECT_EQ(edit_field_line(d, 0, 0), EDIT_TERMINATOR_KEY);
  EXPECT_EQ(d.ending_key, 'H');
  keys({key::f3});
  EXPECT_EQ(edit_field_line(d, 0, 0), EDIT_TERMINATOR_KEY);
  EXPECT_EQ(d.ending_key, '=');
  // An accepted character is typed even when it is also a terminator.
  d.terminators = "a";
  // Puts the cursor behind "abc", so that the typed 'a' fills the first blank and the cursor ends
  // at 4.
  d.cursor = 3;
  keys({'a', key::enter});
  EXPECT_EQ(edit_field_line(d, 0, 0), EDIT_ENTER);
  EXPECT_EQ(d.cursor, 4);
  EXPECT_EQ(d.field.text, "abca ");
}

TEST_F(FieldEditor, InsertAndOvertypeCursorShapesLastFromFieldToField) {
  platform::VioModeInfo mi;
  ASSERT_EQ(platform::VioGetMode(mi), 0);
  // The height of a character cell in scan lines. With 400 lines and 25 rows it is 16: the insert
  // cursor then runs from 7 to 15, the overtype cursor from 14 to 15.
  const int h = mi.vres / mi.rows;
  platform::VioCursorInfo c;

  edit("abc", 0, {key::ins, key::enter});
  EXPECT_EQ(insert_mode, 1);
  platform::VioGetCurType(c);
  EXPECT_EQ(c.start, (h - 1) / 2);
  EXPECT_EQ(c.end, h - 1);
  EXPECT_EQ(c.attr, -1);  // hidden once the field ends

  // The next field starts in insert mode.
  Edited e = edit("abc ", 0, {'X', key::enter});
  // Insert mode moved "abc" into the blank at the end. Overtyping would have given "Xbc ".
  EXPECT_EQ(e.text, "Xabc");

  // The same key switches back, since the mode is still on from the first field.
  edit("abc", 0, {key::ins, key::enter});
  EXPECT_EQ(insert_mode, 0);
  platform::VioGetCurType(c);
  EXPECT_EQ(c.start, h - 2);
  EXPECT_EQ(c.end, h - 1);
}

// A blanked field still paints its cells, as blanks in its own colours. A hidden field leaves the
// screen untouched but takes typing all the same.
TEST_F(FieldEditor, DisplayModes) {
  FieldDescriptor d;
  d.field.row = 3;
  d.field.column = 4;
  d.field.fore = 15;
  d.field.back = 1;
  d.field.text = "secret";
  d.display_mode = FIELD_BLANKED;
  keys({key::enter});
  edit_field_line(d, 0, 0);
  EXPECT_EQ(columns(screen_row(3), 4, 6), "      ");
  EXPECT_EQ(attribute_at(3, 4), 0x1F);

  // Clears what the blanked field painted, so that the comparison below sees only the hidden one.
  platform::video_reset(25);
  const std::string before = platform::screen_dump_text();
  d.display_mode = FIELD_HIDDEN;
  keys({'a', key::enter});
  d.accepted = "a";
  edit_field_line(d, 0, 0);
  EXPECT_EQ(platform::screen_dump_text(), before);
  EXPECT_EQ(d.field.text, "aecret");
}

TEST_F(FieldEditor, AltXTypesAnyCharacter) {
  using namespace key;
  // Escape and Enter go into the field; an extended key is refused with a
  // second notice; F3 cancels.
  keys({a_x, esc, a_x, f5, enter, a_x, f3, enter});
  std::string buffer;
  // The accepted set is empty, so these characters can get in only through Alt-X. The last Enter
  // comes outside an Alt-X prompt and ends the field with 13.
  EXPECT_EQ(get_screen_e(buffer, 5, 0, 7, 0, "", "", "", 1, 1), 13);
  EXPECT_EQ(buffer, "\x1b\r");
  EXPECT_TRUE(shown("**** Type any SPECIAL ASCII character, or 'F3' button to cancel!"));
  EXPECT_TRUE(shown("That is not an ASCII character. Please type a character, or F3 to cancel."));
}

TEST_F(FieldEditor, HelpTextsByKind) {
  const std::string grep = field_help_text(4);
  // Two codes share one help text, as 83 and 0 do for the general text below.
  EXPECT_EQ(grep, field_help_text(43));
  // A position of 0 means that the text begins with this heading, not merely that it contains it.
  EXPECT_EQ(grep.find("            ******* HELP for GREP USER INPUT LINE *******           \n\nEnter a pattern in the "
                      "form of regular expression where:\n\nA normal character"),
            0u);
  EXPECT_NE(grep.find("\nIf a character is preceded by a '', override any special meaning.  \n"), std::string::npos);

  const std::string filespec = field_help_text(149);
  EXPECT_NE(filespec.find("\n                     \" (),;:-\"  \n"), std::string::npos);
  EXPECT_NE(filespec.find("\n    using the following characters to separate DATE: \" /(),;:-\"  \n\n  Examples:  \n\n"),
            std::string::npos);

  const std::string batch = field_help_text(227);
  EXPECT_NE(batch.find("\n   %1 = \"C:\\OS2\\SYSTEM\\TEST.EXE\"\n"), std::string::npos);
  const std::string last = "\n   %6 = \"TEST.EXE\"     %% = \"%\"\n";
  // Compares the tail, so that nothing may follow the last line.
  EXPECT_EQ(batch.substr(batch.size() - last.size()), last);

  const std::string generic = field_help_text(83);
  EXPECT_EQ(generic, field_help_text(0));
  EXPECT_NE(generic.find("\n       A_X: SPECIAL CHAR, ESC = {\x1b}.       C_W: LIST Previous Entries.\n"),
            std::string::npos);
  EXPECT_EQ(generic.substr(generic.size() - 2), "\n\n");

  // F1 shows the help of the current popup code and editing goes on.
  current_popup_code = 227;
  // Queued before the field starts, because the call below does not return until the help box has
  // been answered.
  push_box_answer(13);  // the help box waits for a key
  keys({key::f1, 'a', key::enter});
  std::string buffer;
  EXPECT_EQ(get_screen_e(buffer, 3, 0, 7, 0, "", "", "a", 1, 1), 13);
  EXPECT_EQ(buffer, "a");
  EXPECT_TRUE(shown(batch));
}

// A terminator character is returned as its own code and written into the buffer. An extended key
// is returned as 256 plus its scan code, so F3 gives 256 + 61 = 317 and Up 256 + 72 = 328, and the
// buffer stays as it was.
TEST_F(FieldEditor, GetScreenEResults) {
  using namespace key;
  struct Case {
    std::vector<int> keys;
    int result;
    const char* buffer;
  } cases[] = {
      {{enter}, 13, "N"},
      {{'y'}, 'y', "y"},
      {{'N'}, 'N', "N"},
      {{esc}, 27, "\x1b"},
      {{f3}, 317, "N"},
      {{up}, 328, "N"},
      {{a_f3}, 362, "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    for (int k : c.keys) keys({k});
    std::string buffer = "N";
    // Escape answers 27 here because it is one of the terminators. Without that it can be typed as
    // a character, as the test of absent sets shows.
    EXPECT_EQ(get_screen_e(buffer, 1, 0, 14, 1, "yYnN\x1b", "=Hj", "", 5, 5), c.result);
    EXPECT_EQ(buffer, c.buffer);
  }
}

TEST_F(FieldEditor, GetScreenEBuffer) {
  using namespace key;
  // Trailing blanks go; the terminator replaces the first character of a
  // longer text too.
  std::string buffer = "abc";
  keys({enter});
  EXPECT_EQ(get_screen_e(buffer, 10, 0, 7, 0, nullptr, nullptr, nullptr, 2, 0), 13);
  // The field is ten columns wide, but the blanks that fill it up do not come back.
  EXPECT_EQ(buffer, "abc");
  buffer = "abc";
  keys({'!'});
  EXPECT_EQ(get_screen_e(buffer, 10, 3, 7, 0, "!", nullptr, nullptr, 2, 0), '!');
  EXPECT_EQ(buffer, "!bc");
  // Without marking, the text stays as edited.
  buffer = "abc";
  keys({'!'});
  // The extra 0 at the end switches the marking off, so the terminator shows only in the result.
  EXPECT_EQ(get_screen_e(buffer, 10, 3, 7, 0, "!", nullptr, nullptr, 2, 0, 0), '!');
  EXPECT_EQ(buffer, "abc");
  // A text longer than the width is cut at the width.
  buffer = "abcdef";
  keys({enter});
  get_screen_e(buffer, 3, 0, 7, 0, "", "", nullptr, 2, 0);
  EXPECT_EQ(buffer, "abc");
  // Non-ASCII text is cut by whole characters.
  buffer = "日本語";
  keys({enter});
  get_screen_e(buffer, 5, 0, 7, 0, "", "", nullptr, 2, 0);
  // Three wide characters need six columns and the field has five. The third does not fit, and
  // half of it must not be left behind.
  EXPECT_EQ(buffer, "日本");
  // Both mode bits must be off again once the field has returned.
  EXPECT_FALSE(mode_on(mb::field_input_active));
  EXPECT_FALSE(mode_on(mb::pipe_mode));
}

// A null set and an empty one mean opposite things: null accepts the printable range and Escape,
// while an empty string accepts nothing.
TEST_F(FieldEditor, AbsentAndEmptyAcceptedSets) {
  using namespace key;
  // Absent: every character 27..126 that is no terminator.
  std::string buffer;
  keys({'~', ' ', '!', 'x'});
  EXPECT_EQ(get_screen_e(buffer, 10, 0, 7, 0, "x", "", nullptr, 2, 0), 'x');
  // The field held "~ !" when x ended it, and the terminator then replaced the first character.
  EXPECT_EQ(buffer, "x !");
  EXPECT_EQ(beeps(), 0);
  buffer.clear();
  keys({esc, '~', enter});
  EXPECT_EQ(get_screen_e(buffer, 10, 0, 7, 0, "", "", nullptr, 2, 0), 13);
  // Escape is 27, the lowest accepted code, and with no terminators given it is typed like a
  // letter.
  EXPECT_EQ(buffer, "\x1b~");
  // Empty: nothing can be typed.
  buffer.clear();
  keys({'a', '1', enter});
  EXPECT_EQ(get_screen_e(buffer, 10, 0, 7, 0, "", "", "", 2, 0), 13);
  EXPECT_EQ(buffer, "");
  // One beep for each refused character; Enter still ends the field.
  EXPECT_EQ(beeps(), 2);
}

TEST_F(FieldEditor, ColoursAndPlace) {
  std::string buffer = "abc";
  keys({key::enter});
  get_screen_e(buffer, 4, 0, 3, 5, "", "", nullptr, 7, 10);
  // The fourth cell belongs to the field and is painted as a blank.
  EXPECT_EQ(columns(screen_row(7), 10, 4), "abc ");
  // Foreground 3 and background 5 make 0x53.
  EXPECT_EQ(attribute_at(7, 10), 0x53);
  // With a message line the field is yellow (white in mono) on blue.
  message_row = 23;
  keys({key::enter});
  get_screen_e(buffer, 4, 0, 3, 5, "", "", nullptr, 7, 10);
  // The colours passed in are set aside while message_row is set: foreground 14 on background 1 is
  // 0x1E, and mono_flag changes the foreground to 15.
  EXPECT_EQ(attribute_at(7, 10), 0x1E);
  mono_flag = 1;
  keys({key::enter});
  get_screen_e(buffer, 4, 0, 3, 5, "", "", nullptr, 7, 10);
  EXPECT_EQ(attribute_at(7, 10), 0x1F);
}

// From column 70 only ten of the twenty characters fit on the row. The rest must neither wrap to
// row 8 nor be lost from the buffer.
TEST_F(FieldEditor, AFieldNeverWritesPastTheRow) {
  const std::string next_row = screen_row(8);
  std::string buffer = std::string(20, 'x');
  keys({key::enter});
  get_screen_e(buffer, 20, 0, 7, 1, "", "", nullptr, 7, 70);
  EXPECT_EQ(columns(screen_row(7), 70, 10), std::string(10, 'x'));
  EXPECT_EQ(screen_row(8), next_row);
  EXPECT_EQ(buffer, std::string(20, 'x'));
}

// Kept outside the test because the hook is a plain function and cannot capture a local counter.
int rows_redrawn = 0;
void count_rows_redrawn(int, int, int, int, int) { ++rows_redrawn; }

// Under popup code 132 the text typed so far is looked up in the open list before each key. A
// match redraws the rows, a miss shows a message.
TEST_F(FieldEditor, FindAsYouType) {
  show_popup({"ALPHA", "BETA"});
  auto* const list_rows = show_rows_hook;
  // Set only after the popup is up, so that drawing it the first time is not counted.
  show_rows_hook = count_rows_redrawn;
  rows_redrawn = 0;
  current_popup_code = 132;
  keys({'B', 'Z', key::enter});
  std::string buffer;
  get_screen_e(buffer, 10, 0, 7, 0, "", "", nullptr, 2, 0);
  EXPECT_EQ(buffer, "BZ");
  // Before each key: "" and "B" are found, "BZ" is not.
  EXPECT_EQ(rows_redrawn, 2);
  EXPECT_TRUE(shown("NO MATCH FOUND!"));
  show_rows_hook = list_rows;

  current_popup_code = 83;
  // Under code 83 the call answers 0 and beeps, although ALPHA is in the list.
  EXPECT_EQ(edlin_function_call("ALPHA"), 0);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(FieldEditor, HistoryFieldStoresEnterAndEscape) {
  using namespace key;
  // Starts as a null queue. The first stored text creates it, and the test has to free it.
  Queue q = nullptr;
  std::string buffer;
  type("abc");
  keys({enter});
  // Enter answers 0 here, not the 13 that get_screen_e gives.
  EXPECT_EQ(get_screen_queue(q, 10, buffer, "P: ", 20, 0, 7, 0, nullptr, 3, 0, 0, 83), 0);
  EXPECT_EQ(buffer, "abc");
  EXPECT_EQ(queue_texts(q), (std::vector<std::string>{"abc"}));

  // Escape, F3 and Alt-F3 answer 27 and store only with keep_on_escape.
  for (int k : {int(esc), int(f3), int(a_f3)}) {
    buffer = "x";
    keys({k});
    // The 0 before the popup code is keep_on_escape, so the text stays in the buffer but does not
    // enter the history.
    EXPECT_EQ(get_screen_queue(q, 10, buffer, "P: ", 20, 0, 7, 0, nullptr, 3, 0, 0, 83), 27);
    EXPECT_EQ(buffer, "x");
  }
  EXPECT_EQ(q_count(q), 1);
  buffer = "kept";
  keys({esc});
  EXPECT_EQ(get_screen_queue(q, 10, buffer, "P: ", 20, 0, 7, 0, nullptr, 3, 0, 1, 83), 27);
  EXPECT_EQ(queue_texts(q), (std::vector<std::string>{"abc", "kept"}));

  // An empty field after three moves right is three blanks.
  buffer.clear();
  keys({right, right, right, enter});
  EXPECT_EQ(get_screen_queue(q, 10, buffer, "P: ", 20, 0, 7, 0, nullptr, 3, 0, 0, 83), 0);
  // Blanks the cursor has passed over count as text, both in the buffer and in the history.
  EXPECT_EQ(buffer, "   ");
  EXPECT_EQ(q_text(q->tail), "   ");
  q_free(q);
}

// Browsing starts from the newest entry, C, although the field shows other text. The first Up
// therefore gives B and not C, and the first Down wraps round to A.
TEST_F(FieldEditor, HistoryBrowseWrapsBothWays) {
  using namespace key;
  struct Case {
    std::vector<int> keys;
    const char* want;
  } cases[] = {
      {{up}, "B"},
      {{up, up}, "A"},
      {{up, up, up}, "C"},      // past the oldest: the newest
      {{up, up, up, down}, "A"},  // and back past the newest: the oldest
      {{down}, "A"},
      {{down, up}, "C"},
  };
  for (const Case& c : cases) {
    Queue q = nullptr;
    // A fresh queue for each case, because Enter stores the result and could change the order for
    // the next one.
    for (const char* t : {"A", "B", "C"}) add_q_unique(q, 10, t);
    for (int k : c.keys) keys({k});
    keys({enter});
    std::string buffer = "typed";
    EXPECT_EQ(get_screen_queue(q, 10, buffer, "", 10, 0, 7, 0, nullptr, 3, 0, 0, 83), 0);
    EXPECT_EQ(buffer, c.want);
    q_free(q);
  }
  // An empty history leaves the field alone.
  Queue empty = nullptr;
  std::string buffer = "typed";
  keys({up, down, enter});
  get_screen_queue(empty, 10, buffer, "", 10, 0, 7, 0, nullptr, 3, 0, 0, 83);
  EXPECT_EQ(buffer, "typed");
  q_free(empty);
}

// With code 81 the key ends the field and goes back to the caller, who can open the list. With
// code 132 it is refused with a beep and editing goes on.
TEST_F(FieldEditor, CtrlWOnlyForHistoryCodes) {
  Queue q = nullptr;
  std::string buffer = "abc";
  keys({history_popup_key});
  EXPECT_EQ(get_screen_queue(q, 10, buffer, "", 10, 0, 7, 0, nullptr, 3, 0, 0, 81), history_popup_key);
  EXPECT_EQ(buffer, "abc");
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(q, nullptr);  // nothing stored

  keys({history_popup_key, key::enter});
  EXPECT_EQ(get_screen_queue(q, 10, buffer, "", 10, 0, 7, 0, nullptr, 3, 0, 0, 132), 0);
  EXPECT_EQ(beeps(), 1);
  q_free(q);
}

TEST_F(FieldEditor, HistoryFieldLayout) {
  Queue q = nullptr;
  std::string buffer = "C:\\";
  // Moves behind the text already there, so that WORK is added to it.
  keys({key::end});
  type("WORK");
  keys({history_popup_key});
  get_screen_queue(q, 10, buffer, "Dir: ", 12, 0, 7, 0, nullptr, 4, 2, 0, 83);
  // The prompt starts at column 2 and takes five columns, so the field begins at column 7, and its
  // twelve columns end at 18.
  EXPECT_EQ(columns(screen_row(4), 0, 20), "  Dir: C:\\WORK      ");
  EXPECT_EQ(buffer, "C:\\WORK");
  q_free(q);
}

}  // namespace
