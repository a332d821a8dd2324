// The formatter's options popup: the sixteen ready layouts, the dialog
// scripted through its questions and prompts (the header and trailer lines
// from the settings or a file, the page variables, Escape anywhere), and the
// single-file run when no list is loaded.
#include "organiser/format_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "core/clock_thread.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "filelist/batch_print.h"
#include "include/loop_results.h"
#include "organiser/formatter.h"
#include "platform/paths.h"
#include "platform/video.h"
#include "state/settings.h"
#include "tests/core/test_field_editor_fixture.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

class FormatOptions : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    file_list.clear();
    message_row = 23;
    message_column = 0;
    temp_disk.set("C:\\");
    format_destination.clear();
    format_output_name.clear();
    format_dheader1.set("%DEFAULT%");
    format_dheader2.set("%UNDERLINE%");
    format_dheader3.set("");
    format_dtrailer1.set("%PAGE#%");
    format_dtrailer2.set("");
    format_dtrailer3.set("");
    format_dpage_size.set("66");
    format_c_filename.set("C:\\COVER.TXT");
    const char* headers[] = {"H1", "H2", "H3", "H4", "H5", "H6"};
    TextSetting* header_settings[] = {&format_header1, &format_header2, &format_header3,
                                      &format_header4, &format_header5, &format_header6};
    TextSetting* trailer_settings[] = {&format_trailer1, &format_trailer2, &format_trailer3,
                                       &format_trailer4, &format_trailer5, &format_trailer6};
    for (int i = 0; i < 6; ++i) {
      header_settings[i]->set(headers[i]);
      trailer_settings[i]->set(std::string("T") + std::to_string(i + 1));
    }
    format_left_margin.set("2");
    format_page_number.set("5");
    format_page_length_text1.set("66");
    format_page_length_text2.set("72");
    format_printer_two = 0;
    clock_display = 1;
  }

  static void enter() { keys({key::enter}); }
  static void type_line(const std::string& text) {
    type(text);
    enter();
  }
  static std::vector<std::string> header_lines() {
    std::vector<std::string> v;
    for (const TextSetting& t : format_header_lines) v.push_back(t.get());
    return v;
  }
  static std::vector<std::string> trailer_lines() {
    std::vector<std::string> v;
    for (const TextSetting& t : format_trailer_lines) v.push_back(t.get());
    return v;
  }
  // Compares a screen with tests/golden/format/<name>; FOLDRIX_UPDATE_GOLDEN=1
  // writes it.
  static void expect_golden(const std::string& name, const std::string& screen) {
    const fs::path path = fs::path(FOLDRIX_SOURCE_DIR) / "tests" / "golden" / "format" / name;
    if (const char* u = std::getenv("FOLDRIX_UPDATE_GOLDEN"); u && *u == '1') {
      std::ofstream(path, std::ios::binary) << screen;
      return;
    }
    EXPECT_EQ(screen, test_files::slurp(path)) << "golden " << name;
  }
};

TEST_F(FormatOptions, ReadyLayouts) {
  file_list.resize(1);  // a list is loaded: only the destination is asked
  struct Case {
    int item;
    int landscape, dual, landscape_dual, border;
    bool with_lines;
    const char* page_length;
  } cases[] = {
      {0, 0, 0, 0, 0, false, "66"}, {1, 0, 0, 0, 0, true, "66"},  {2, 0, 0, 0, 1, false, "66"},
      {3, 0, 0, 0, 1, true, "66"},  {4, 1, 0, 0, 0, false, "66"}, {5, 1, 0, 0, 0, true, "66"},
      {6, 1, 0, 0, 1, false, "66"}, {7, 1, 0, 0, 1, true, "66"},  {8, 0, 1, 0, 0, false, "60"},
      {9, 0, 1, 0, 0, true, "60"},  {10, 0, 1, 0, 1, false, "60"}, {11, 0, 1, 0, 1, true, "60"},
      {12, 0, 1, 1, 0, false, "66"}, {13, 0, 1, 1, 0, true, "66"}, {14, 0, 1, 1, 1, false, "66"},
      {15, 0, 1, 1, 1, true, "66"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    format_line_numbers = format_special_mode = format_cover_header = format_truncate = 1;
    format_no_first_header = 1;
    format_center_flag = 0;
    format_printer_two = 1;
    format_margin_text.set("9");
    format_destination = "C:\\OUT" + std::to_string(c.item) + ".PRN";
    enter();
    EXPECT_EQ(process_format_proc(c.item, 0), LOOP_CLOSE);
    EXPECT_EQ(format_landscape.load(), c.landscape);
    EXPECT_EQ(format_dual_page.load(), c.dual);
    EXPECT_EQ(format_landscape_dual.load(), c.landscape_dual);
    EXPECT_EQ(format_border.load(), c.border);
    const std::vector<std::string> h = c.with_lines ? std::vector<std::string>{"%DEFAULT%", "%UNDERLINE%", "", "", "", ""}
                                                    : std::vector<std::string>(6, "");
    const std::vector<std::string> t =
        c.with_lines ? std::vector<std::string>{"%PAGE#%", "", "", "", "", ""} : std::vector<std::string>(6, "");
    EXPECT_EQ(header_lines(), h);
    EXPECT_EQ(trailer_lines(), t);
    EXPECT_EQ(format_page_length_text1.get(), c.page_length);
    EXPECT_EQ(format_page_length_text2.get(), "72");  // the second printer's stays
    EXPECT_EQ(format_printer_two.load(), 1);
    EXPECT_EQ(format_margin_text.get(), "0");
    EXPECT_EQ(format_start_page_text.get(), "1");
    EXPECT_EQ(format_line_numbers.load() + format_special_mode.load() + format_cover_header.load() +
                  format_truncate.load() + format_no_first_header.load(),
              0);
    EXPECT_EQ(format_center_flag.load(), 1);
    EXPECT_EQ(format_page, 1);
    EXPECT_EQ(format_margin, 0);
    EXPECT_EQ(format_output_name, format_destination);
    EXPECT_EQ(format_cover_name.get(), "C:\\COVER.TXT");
    EXPECT_TRUE(mode_on(mb::format_running));
  }
  // Escape at the destination: nothing changes but the answer.
  format_border = 0;
  keys({key::esc});
  EXPECT_EQ(process_format_proc(3, 0), LOOP_CONTINUE);
  EXPECT_EQ(format_border.load(), 0);
  EXPECT_FALSE(mode_on(mb::format_running));
  file_list.clear();
}

TEST_F(FormatOptions, DialogWithoutCustomParametersKeepsTheSettingsLines) {
  const std::string before = platform::screen_dump_text();
  std::string destination = "C:\\OUT.PRN";
  upcase = 1;
  enter();              // destination as it is
  push_box_answer(0);   // no custom parameters
  push_box_answer(0);   // printer one
  push_box_answer(1);   // dual page
  push_box_answer(0);   // portrait
  enter();              // page length as offered
  push_box_answer(1);   // border
  push_box_answer(27);  // Escape at the centring question
  format_center_flag = 0;
  EXPECT_EQ(setup_format_proc(destination), 27);
  EXPECT_EQ(format_center_flag.load(), 0);  // an Escape answer is no yes
  EXPECT_EQ(format_page_length_text1.get(), "80");
  EXPECT_EQ(header_lines(), (std::vector<std::string>{"H1", "H2", "H3", "H4", "H5", "H6"}));
  EXPECT_EQ(trailer_lines(), (std::vector<std::string>{"T1", "T2", "T3", "T4", "T5", "T6"}));
  EXPECT_EQ(platform::screen_dump_text(), before);
  EXPECT_EQ(upcase.load(), 1);
  EXPECT_EQ(message_row.load(), 23);
  EXPECT_EQ(clock_display.load(), 1);
  EXPECT_FALSE(mode_on(mb::format_setup_active));
  EXPECT_FALSE(mode_on(mb::screen_framed));

  // All the way through: the answers are the options.
  enter();
  push_box_answer(0);
  push_box_answer(0);
  push_box_answer(0);  // single page
  enter();             // "60"
  push_box_answer(0);
  push_box_answer(1);
  push_box_answer(1);  // truncate
  push_box_answer(0);
  EXPECT_EQ(setup_format_proc(destination), 1);
  EXPECT_EQ(format_dual_page.load(), 0);
  EXPECT_EQ(format_page_length_text1.get(), "60");
  EXPECT_EQ(format_truncate.load(), 1);
  EXPECT_EQ(format_page, 5);
  EXPECT_EQ(format_margin_text.get(), "2");
  EXPECT_TRUE(std::find(shown_messages().begin(), shown_messages().end(),
                        "ask: Truncate lines greater then 78 chars") != shown_messages().end());
}

TEST_F(FormatOptions, DialogWithAHeaderFileOfTwoLines) {
  test_files::spit(drives_.c / "HEAD.TXT", "First heading\r\n" + std::string(100, 'x') + "\n");
  std::string destination = "C:\\OUT.PRN";
  enter();              // destination
  push_box_answer(1);   // custom
  push_box_answer(1);   // a header file
  type_line("C:\\HEAD.TXT");
  for (int i = 0; i < 6; ++i) enter();
  push_box_answer(0);   // no trailer file
  for (int i = 0; i < 6; ++i) enter();
  push_box_answer(0);   // not stored as defaults
  enter();              // start page
  enter();              // margin
  push_box_answer(1);   // line numbers
  push_box_answer(1);   // printer two
  push_box_answer(0);   // single page
  enter();              // page length
  push_box_answer(0);   // border
  push_box_answer(1);   // centring
  push_box_answer(0);   // truncate
  push_box_answer(0);   // first header
  push_box_answer(1);   // special mode
  push_box_answer(1);   // cover page headers
  EXPECT_EQ(setup_format_proc(destination), 1);
  const std::vector<std::string> h = header_lines();
  EXPECT_EQ(h[0], "First heading");
  // The second line was cut on reading, and to its field on editing.
  EXPECT_EQ(h[1], std::string(h[1].size(), 'x'));
  EXPECT_GE(h[1].size(), 70u);
  EXPECT_LE(h[1].size(), 80u);
  EXPECT_EQ(std::vector<std::string>(h.begin() + 2, h.end()), (std::vector<std::string>{"H3", "H4", "H5", "H6"}));
  EXPECT_EQ(trailer_lines(), (std::vector<std::string>{"T1", "T2", "T3", "T4", "T5", "T6"}));
  EXPECT_EQ(format_header1.get(), "H1");  // not stored
  EXPECT_EQ(format_line_numbers.load(), 1);
  EXPECT_EQ(format_printer_two.load(), 1);
  EXPECT_EQ(format_page_length_text2.get(), "60");
  EXPECT_EQ(format_special_mode.load(), 1);
  EXPECT_EQ(format_cover_header.load(), 1);
  EXPECT_TRUE(std::find(shown_messages().begin(), shown_messages().end(),
                        "ask: Is special printer \"" + format_special_char2.get() + "\" mode Desired") !=
              shown_messages().end());
  EXPECT_TRUE(std::find(shown_messages().begin(), shown_messages().end(),
                        "ask: Truncate lines greater then 72 chars") != shown_messages().end());
}

TEST_F(FormatOptions, DialogScreenAndEscapeInItsPrompts) {
  std::string destination = "C:\\OUT.PRN";
  const std::string before = platform::screen_dump_text();
  enter();
  push_box_answer(1);  // custom
  push_box_answer(0);  // no header file
  enter();
  enter();
  keys({key::esc});    // Escape in the third header line
  EXPECT_EQ(setup_format_proc(destination), 27);
  EXPECT_EQ(platform::screen_dump_text(), before);

  // Through both kinds of lines, stored as the defaults; Escape after.
  enter();
  push_box_answer(1);
  push_box_answer(0);
  for (int i = 0; i < 6; ++i) enter();
  push_box_answer(0);
  for (int i = 0; i < 6; ++i) enter();
  push_box_answer(1);  // stored as the new defaults
  keys({key::esc});    // Escape at the start page
  EXPECT_EQ(setup_format_proc(destination), 27);
  EXPECT_EQ(format_header4.get(), "H4");
  EXPECT_EQ(platform::screen_dump_text(), before);
}

TEST_F(FormatOptions, TheDialogScreen) {
  std::string destination = "C:\\OUT.PRN";
  enter();
  push_box_answer(0);  // no custom parameters
  push_box_answer(0);  // printer one
  push_box_answer(1);  // dual page
  push_box_answer(0);  // portrait
  // The screen once the page length prompt shows; then Escape there.
  std::string screen;
  std::thread watcher = answer_when_shown("Page Length: 80", screen, key::esc);
  EXPECT_EQ(setup_format_proc(destination), 27);
  watcher.join();
  expect_golden("dialog_page_length_25.txt", screen);
}

TEST_F(FormatOptions, TheDialogScreenAfterTheLinesOnTwentyFiveRows) {
  std::string destination = "C:\\OUT.PRN";
  enter();
  push_box_answer(1);  // custom
  push_box_answer(0);  // no header file
  for (int i = 0; i < 6; ++i) enter();
  push_box_answer(0);  // no trailer file
  for (int i = 0; i < 6; ++i) enter();
  push_box_answer(0);  // not stored
  enter();             // start page
  enter();             // margin
  push_box_answer(0);  // no line numbers
  push_box_answer(0);  // printer one
  push_box_answer(0);  // single page
  std::string screen;
  std::thread watcher = answer_when_shown("Page Length: 60", screen, key::esc);
  EXPECT_EQ(setup_format_proc(destination), 27);
  watcher.join();
  expect_golden("dialog_after_lines_25.txt", screen);
}

TEST_F(FormatOptions, OneFileFormattedWithoutAList) {
  test_files::spit(drives_.c / "NOTE.TXT", "alpha\nbeta\n");
  format_page_length_text1.set("12");
  type_line("C:\\NOTE.PRN");
  type_line("C:\\NOTE.TXT");
  EXPECT_EQ(process_format_proc(0, 0), LOOP_CLOSE);
  EXPECT_EQ(format_destination, "C:\\NOTE.PRN");
  const std::string out = test_files::slurp(drives_.c / "NOTE.PRN");
  EXPECT_NE(out.find("alpha\nbeta\n"), std::string::npos);
  EXPECT_EQ(format_status_text, std::string(4, ' ') + "FORMATTED file stored in C:\\NOTE.PRN" + std::string(4, ' '));
  EXPECT_EQ(counter_on.load(), 0);
  EXPECT_FALSE(mode_on(mb::format_running));

  // The dialog's destination is where the file goes.
  test_files::spit(drives_.c / "NOTE.TXT", "gamma\n");
  enter();                 // the destination kept
  type_line("C:\\NOTE.TXT");
  keys({key::end});
  type("X");
  enter();                 // the dialog's destination: C:\NOTE.PRNX
  push_box_answer(0);
  push_box_answer(0);
  push_box_answer(0);
  type_line("12");
  for (int i = 0; i < 4; ++i) push_box_answer(0);
  EXPECT_EQ(process_format_proc(format_dialog_item, 0), LOOP_CLOSE);
  EXPECT_EQ(format_output_name, "C:\\NOTE.PRNX");
  EXPECT_NE(test_files::slurp(drives_.c / "NOTE.PRNX").find("gamma"), std::string::npos);
  EXPECT_EQ(test_files::slurp(drives_.c / "NOTE.PRN"), out);

  // Escape at the file name: nothing formatted.
  enter();
  keys({key::esc});
  EXPECT_EQ(process_format_proc(0, 0), LOOP_CONTINUE);
}

}  // namespace
