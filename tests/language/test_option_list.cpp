/*
 * Checks the text lines of the option list against the settings they are built from, and the table
 * that ties each line to its setting. Most tests change a few settings, build the whole list and
 * compare single lines by index, so the position of a line matters as much as its wording. The
 * option texts must be refreshed before the lines are built, and build() keeps that order. Other
 * tests rewrite parts of a finished list, or turn it into the lines meant for the stored profile,
 * where the password appears as a hash instead of asterisks.
 */
#include <cstdlib>

#include "tests/language/test_profile_writer_support.h"

using namespace test_options;

namespace {

class OptionList : public OptionsTest {
 protected:
  // Returns a fresh list made from the settings as they stand, so a test changes its settings
  // first. The indent applies to the YES/NO lines, and a non-zero reset_clock puts both clocks
  // back to their defaults.
  OptionLines build(int indent = 10, int reset_clock = 0) {
    OptionLines lines;
    set_options_special();
    set_up_options_array_onoff(lines, indent, all_option_flags);
    set_up_options_array(lines, "", reset_clock);
    return lines;
  }
};

std::string joined(const OptionLines& lines) {
  std::string out;
  // One option per row keeps a golden file comparable line by line.
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Compares with a golden file; FOLDRIX_UPDATE_GOLDEN=1 writes it instead.
void expect_golden(const std::string& actual, const std::string& name) {
  const fs::path golden = fs::path(FOLDRIX_SOURCE_DIR) / "tests/golden" / name;
  // Only the presence of the variable counts, whatever its value. The file is read back straight
  // after, so an updating run compares the text with itself.
  if (std::getenv("FOLDRIX_UPDATE_GOLDEN")) spit(golden, actual);
  const std::string expected = slurp(golden);
  // An absent or blank golden file stops here with its path instead of showing up as a long text
  // difference.
  ASSERT_FALSE(expected.empty()) << golden;
  EXPECT_EQ(actual, expected) << "differs from " << golden;
}

TEST_F(OptionList, OneLinePerGroup) {
  fill_builtin_lists();
  set_numeric_setting(sid::commun_protocol, 3);
  set_text_setting(sid::printer_string10, "DUMMY5");
  const OptionLines lines = build();
  struct Case {
    int line;
    const char* text;
  };
  // The samples pin down the format of each group: flags are indented with YES or NO, texts stand
  // in double quotes, printable characters in single quotes, and named keys such as F4 are bare.
  // Quotes inside a text are not escaped, as help2 shows, and one-digit names get a leading blank
  // to line up with the two-digit ones.
  const Case cases[] = {
      {0, "          main_frame_tree_enabled        = NO "},
      {1, "          readonly_enabled               = YES"},
      {58, "          default_help_flag              = YES"},
      {59, "auto_e_editor_name     = \"E\""},
      {62, "special_popup_file_name= \"C:\\#CHECKS\""},
      {64, "auto_execute_file_name_out = \"C:\\#AUTO.ERR\""},
      {80, "generic_file_directory = \"C:\\\""},
      {84, "format_page_size1  = \"80\""},
      {89, "format_dualpage_center_char = '\xB3'"},
      {92, "format_dheader3    = \" \""},
      {97, "format_header2  = \"%DATE%             Filename: %FILENAME%                           Page %PAGE%\""},
      {109, "format_special_char2   = \"\x0F\""},
      {118, "printer_port    = \"LPT1\""},
      {138, "printer_code10  = \"\""},
      {137, "printer_string10= \"DUMMY5\""},
      {144, "setup_directory       = \"C:\\FOLDRIX\""},
      {165, "commun_protocol       = MYTE"},
      {166, "n_queue                     = 10"},
      {172, "hpfs_character              = '+'"},
      {176, "blanker_securewait_time     = -1"},
      {178, "clock 0 1 37 YES"},
      {179, "tree_clock 0 21 40 YES"},
      {180, "main_frame_name     = \"MF:\""},
      {186, "showall_disk_exclusion_list = \"[VM],[A:],[B:]\""},
      {188, "max_maketree_line_width     = 514"},
      {191, "alarm_str           = \"OFF\""},
      {196, "window_border_horizontal_t = '\xDF'"},
      {211, "password     = \"\""},
      {212, "mouse_delay  = 200"},
      {213, "thread_sleep = 15"},
      {219, "floppy_drives_list  = \"A:,B:\""},
      {220, "custom_user_a  = A_X"},
      {221, "custom_user_b  = A_G"},
      {222, "mouse_key1_ch  = 'V'"},
      {223, "mouse_key1_str = \"VIEW\""},
      {234, "mouse_key7_ch  = F4"},
      {236, "mouse_key8_ch  = F3"},
      {238, "mouse_tree_button1  = SPACE"},
      {239, "mouse_tree_buttonD1 = 'L'"},
      {240, "mouse_tree_button2  = C_INS"},
      {245, "mouse_list_buttonD2 = A_F1"},
      {246, "task_req0 = \"LOTUS 123,                            123.cmd\""},
      {250, "task_req4 = \"\""},
      {256, " todo0 = \"PERSONAL TODO LIST,                      #TODO.LST\""},
      {266, "todo10 = \"\""},
      {306, " generic0 = \"BUSINESS EXPENSES,                       #GEN.EXP\""},
      {355, "generic49 = \"\""},
      {358, " help2 = \"    USE \"CURSOR KEYS\" to MOVE UP/DOWN/LEFT/RIGHT\""},
      {405, "help49 = \"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(lines[c.line], c.text) << "line " << c.line;
}

TEST_F(OptionList, AllDefaultLines) {
  fill_builtin_lists();
  expect_golden(joined(build()), "option_lines_default.txt");
}

TEST_F(OptionList, BuildingTwiceGivesTheSameLines) {
  fill_builtin_lists();
  // An entry without a separator is the harder case, since building adds one along with the
  // padding.
  set_text_setting(sid::task_req5, "NO SEPARATOR");
  const OptionLines first = build();
  EXPECT_EQ(text_of(sid::task_req0), "LOTUS 123,                            123.cmd");
  EXPECT_EQ(first[251], "task_req5 = \"NO SEPARATOR,                         \"");
  // A second build must not pad or separate the entries again, even though the first one has
  // already gone through them.
  EXPECT_EQ(build(), first);
}

TEST_F(OptionList, EntriesAreCutAtTheLastSeparator) {
  // The separator is itself a setting, so ';' replaces the comma here.
  set_numeric_setting(sid::todo_separator, ';');
  set_text_setting(sid::todo0, "A;B;  C.TXT");
  set_text_setting(sid::generic12, "W");
  const OptionLines lines = build();
  // The cut comes at the last ';', leaving "A;B;" as the title, padded by 36 blanks to 40 columns.
  // The blanks before C.TXT shrink to one.
  EXPECT_EQ(lines[256], " todo0 = \"A;B;" + std::string(36, ' ') + " C.TXT\"");
  // Without a separator the whole text is the title: "W;" plus 38 blanks makes the same 40
  // columns, followed by an empty file part.
  EXPECT_EQ(lines[318], "generic12 = \"W;" + std::string(38, ' ') + " \"");
}

TEST_F(OptionList, ClockLines) {
  list_clock_seconds_shown = 0;
  tree_clock_row = 3;
  tree_clock_column = 9;
  OptionLines lines = build();
  // NO is padded to three places like YES, hence the two blanks before it.
  EXPECT_EQ(lines[178], "clock 0 1 37  NO");
  EXPECT_EQ(lines[179], "tree_clock 0 3 9 YES");
  // The reset overrides the values set above: the seconds come back on and the tree clock goes to
  // row 0, column 61.
  lines = build(10, 1);
  EXPECT_EQ(lines[178], "clock 0 1 37 YES");
  EXPECT_EQ(lines[179], "tree_clock 0 0 61 YES");
  // The reset has to reach the option text as well as the line, since the editor's pointer table
  // refers to that text.
  EXPECT_EQ(option_text(clock_option_text), "clock 0 1 37 YES");
}

TEST_F(OptionList, DirectoriesWithoutTextShowNoValue) {
  // A setting with no text at all is not the same as an empty one. The two directories then show
  // nothing after the equals sign, while alarm_str still shows a pair of quotes.
  set_text_setting_none(sid::grep_file_directory);
  set_text_setting_none(sid::setup_directory);
  set_text_setting_none(sid::alarm_str);
  const OptionLines lines = build();
  EXPECT_EQ(lines[81], "grep_file_directory    = ");
  EXPECT_EQ(lines[144], "setup_directory       = ");
  EXPECT_EQ(lines[191], "alarm_str           = \"\"");
}

TEST_F(OptionList, PasswordShowsOnlyAsterisks) {
  set_text_setting(sid::password, "sesame");
  OptionLines lines = build();
  // Six letters give eight asterisks, so the mask has a fixed width.
  EXPECT_EQ(lines[password_option_line], "password     = \"********\"");
  // This turns the displayed list into the lines to be stored, replacing the mask with a hash of
  // the plain text.
  set_up_options_profile_lines(lines, 0);
  const std::string& written = lines[password_option_line];
  EXPECT_EQ(written.find("sesame"), std::string::npos);
  EXPECT_EQ(written.rfind("password     = \"$6$", 0), 0u) << written;
  // A stored hash is written as it is.
  set_text_setting(sid::password, "$6$salt$abc");
  set_up_options_profile_lines(lines, 0);
  // The "$6$" prefix marks the text as already hashed. Hashing it again would make the password
  // stop matching after a store.
  EXPECT_EQ(lines[password_option_line], "password     = \"$6$salt$abc\"");
}

TEST_F(OptionList, SingleFlagLineAndHelpLines) {
  // The list is built before the settings change, so new text can only come from the partial
  // rebuilds below.
  OptionLines lines = build();
  set_numeric_setting(sid::hidden_enabled, 1);
  set_text_setting(sid::help0, "NEW HELP");
  set_up_options_array_onoff(lines, 3, 2);
  EXPECT_EQ(lines[2], "   hidden_enabled                 = YES");
  EXPECT_EQ(lines[3], "          system_enabled                 = NO ");
  // setup_help_def takes no list and writes through this pointer, which is cleared again because
  // lines is local to the test.
  option_popup_lines = &lines;
  setup_help_def("");
  option_popup_lines = nullptr;
  EXPECT_EQ(lines[356], " help0 = \"NEW HELP\"");
}

TEST_F(OptionList, PointerTableNamesWhatEachLineChanges) {
  struct Case {
    int line;
    OptionTarget kind;
    int16_t id;
  };
  // The kind tells how a line is edited: flag_word for YES/NO, text_setting for quoted texts,
  // option_text for numbers, characters, keys and the clocks. The clock lines carry ids of their
  // own, as each one covers several settings.
  const Case cases[] = {
      {0, OptionTarget::flag_word, sid::main_frame_tree_enabled},
      {36, OptionTarget::flag_word, sid::mono_flag},
      {59, OptionTarget::text_setting, sid::auto_e_editor_name},
      {166, OptionTarget::option_text, sid::n_queue},
      {178, OptionTarget::option_text, clock_option_text},
      {179, OptionTarget::option_text, tree_clock_option_text},
      {211, OptionTarget::text_setting, sid::password},
      {213, OptionTarget::option_text, sid::thread_sleep},
      {237, OptionTarget::text_setting, sid::mouse_key8_str},
      {245, OptionTarget::option_text, sid::mouse_list_buttond2},
      {246, OptionTarget::text_setting, sid::task_req0},
      {305, OptionTarget::text_setting, sid::todo49},
      {405, OptionTarget::text_setting, sid::help49},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(option_pointer_table[c.line].kind, c.kind) << "line " << c.line;
    EXPECT_EQ(option_pointer_table[c.line].id, c.id) << "line " << c.line;
  }
  // The samples above cover few lines, so this loop makes sure that no line at all is left without
  // an id.
  for (int line = 0; line < option_line_count; ++line)
    EXPECT_NE(option_pointer_table[line].id, 0) << "line " << line;
}

TEST_F(OptionList, OptionTextsFollowTheSettings) {
  set_numeric_setting(sid::commun_protocol, 1);
  // 300 is 256 + 44, and 44 is the comma, which is the text expected below.
  set_numeric_setting(sid::stat_separator, 300);  // the low byte is the character
  set_options_special();
  EXPECT_EQ(option_text(sid::commun_protocol), "COMMUNICATION_MANAGER");
  EXPECT_EQ(option_text(sid::stat_separator), ",");
  // A protocol number with no name of its own must still give a valid one, here the same as for 1.
  set_numeric_setting(sid::commun_protocol, 9);
  set_options_special();
  EXPECT_EQ(option_text(sid::commun_protocol), "COMMUNICATION_MANAGER");
}

}  // namespace
