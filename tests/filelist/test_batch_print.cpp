// Batch files, print lists and the per-file FORMAT and JOIN work: the line
// mask's placeholders and quoting, the batch command on lists, todo popups
// and the tree, the print list's layout and sizes, output files that
// cannot be written, and the status text of a FORMAT or JOIN run.
#include "filelist/batch_print.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/clock_thread.h"
#include "core/prompts.h"
#include "include/command_numbers.h"
#include "include/key_codes.h"
#include "organiser/formatter.h"
#include "platform/clock.h"
#include "platform/faulty_file_system.h"
#include "tests/filelist/list_fixture.h"
#include "tests/tree/tree_fixture.h"

namespace {

using namespace list_test;

constexpr std::time_t the_moment = 1709814645;  // Thu Mar  7 12:30:45 2024 UTC

// Each test runs with the clock held at the_moment and TZ set to UTC0, because the REM line of a
// batch file and the OUTPUT DATE line of a print list are compared character by character. The
// hooks and the time zone are process-wide, so TearDown puts them back for the tests that follow.
class BatchPrint : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    const char* tz = std::getenv("TZ");
    // The text is copied because setenv below may invalidate the pointer that getenv gave. had_tz_
    // keeps an unset TZ apart from an empty one, since both leave saved_tz_ empty.
    saved_tz_ = tz ? tz : "";
    had_tz_ = tz != nullptr;
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    platform::set_clock(&clock_);
    // Both texts outlive a run and are offered again by the next prompts, so a test must start
    // with them empty.
    batch_file_name.clear();
    line_mask.clear();
    message_row = 23;
    // Print lists go to the temp disk, so the tests find them as FOLDRIX.PRT in d_.
    temp_disk.set("D:\\");
    // Entries typed by an earlier test would otherwise stay in these queues. history_queue can
    // answer null, and then there is nothing to free.
    for (char k : {'B', 'E'})
      if (Queue* q = history_queue(k)) q_free(*q);
    // No popup item counts as marked unless a test installs its own hook.
    popup_item_mark_hook = [](int) { return 0; };
  }
  void TearDown() override {
    popup_item_mark_hook = saved_mark_hook_;
    // The clock belongs to this fixture and is destroyed with it, so the platform has to let go of
    // it first.
    platform::set_clock(nullptr);
    if (had_tz_) ::setenv("TZ", saved_tz_.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    ListTest::TearDown();
  }

  static void keys(std::initializer_list<int> codes) {
    for (int c : codes) platform::input_pipe().write({static_cast<uint16_t>(c), 0, 0});
  }
  // Answers one prompt: the text, then Enter. The loop variable is unsigned so that a byte above
  // 127 stays between 128 and 255 instead of turning into a negative key code.
  static void type_line(const std::string& text) {
    for (unsigned char c : text) platform::input_pipe().write({c, 0, 0});
    keys({key::enter});
  }
  // Loads C:\WORK with the files given (name, size) and marks the ones named.
  void load_work(const std::vector<std::pair<std::string, size_t>>& files, const std::vector<std::string>& marked) {
    // The files must be on disk before get_files_list reads the directory. A failed ASSERT here
    // leaves only this helper, and the calling test goes on.
    for (const auto& [name, size] : files) make_file(c_ / "WORK" / name, size);
    full_screen_record();
    ASSERT_EQ(get_files_list(1, 0, 1, 1, pc_mode, 0), 0);
    for (FileListEntry& e : file_list)
      for (const std::string& m : marked)
        if (entry_file_name(e) == m) e.mark = 1;
    // The marks were written straight into the entries, so this call has to follow before a
    // command runs. The tests below do the same whenever they change marks by hand.
    set_dir_marked_proc();
  }
  std::string file_on(const fs::path& p) const { return test_files::slurp(p); }
  // Whether a box showed a text holding these words.
  static bool said(const std::string& words) {
    // Looks for part of a text, because recorded messages can carry a prefix for the kind of box,
    // such as "timed: ".
    for (const std::string& m : shown_messages())
      if (m.find(words) != std::string::npos) return true;
    return false;
  }

  platform::VirtualClock clock_{the_moment};
  std::string saved_tz_;
  bool had_tz_ = false;
  // Taken when the fixture is constructed, which is before SetUp replaces the hook.
  int (*saved_mark_hook_)(int) = popup_item_mark_hook;
};

TEST(LineMask, Placeholders) {
  // The four texts are the full name, the directory without its drive, the name and the extension.
  // There is none for the drive or for name plus extension: %2 gives the C of the full name, and
  // %6 joins the last two, without a dot when the extension is empty, so README stays README.
  const BatchItemTexts note{"C:\\DOC\\NOTE.TXT", "\\DOC", "NOTE", "TXT"};
  const BatchItemTexts bare{"C:\\DOC\\README", "\\DOC", "README", ""};
  const BatchItemTexts sub{"C:\\DOC\\SUB\\X.TXT", "\\DOC\\SUB", "X", "TXT"};
  const BatchItemTexts root{"C:\\X.TXT", "\\", "X", "TXT"};
  const BatchItemTexts spaced{"C:\\MY DOCS\\A B.TXT", "\\MY DOCS", "A B", "TXT"};
  const BatchItemTexts quote{"C:\\DOC\\it's.txt", "\\DOC", "it's", "txt"};
  struct Case {
    const char* what;
    const char* mask;
    // A reference, so the items above must stay alive as long as the table does.
    const BatchItemTexts& item;
    bool double_quotes;
    const char* want;
  } cases[] = {
      {"full name and name with extension", "COPY %1 A:\\%6", note, false, "COPY C:\\DOC\\NOTE.TXT A:\\NOTE.TXT"},
      {"no extension: the name alone", "COPY %1 A:\\%6", bare, false, "COPY C:\\DOC\\README A:\\README"},
      {"drive letter and directory", "%2: %3", sub, false, "C: \\DOC\\SUB"},
      {"the root directory", "%2: %3", root, false, "C: \\"},
      {"name and extension apart", "%4-%5", note, false, "NOTE-TXT"},
      {"a trailing %", "ECHO %1 100%", note, false, "ECHO C:\\DOC\\NOTE.TXT 100%"},
      {"%7 and %x drop both characters", "A%7B%xC", note, false, "ABC"},
      {"%% is one %", "%%%1", note, false, "%C:\\DOC\\NOTE.TXT"},
      {"a blank: double quotes in a .BAT", "COPY %1 A:\\%6", spaced, true,
       "COPY \"C:\\MY DOCS\\A B.TXT\" A:\\\"A B.TXT\""},
      {"a blank: single quotes otherwise", "cp %1 /tmp", spaced, false, "cp 'C:\\MY DOCS\\A B.TXT' /tmp"},
      {"a quote inside single quotes", "cat %6", quote, false, "cat 'it'\\''s.txt'"},
      {"the mask quotes it already", "COPY \"%1\" '%4'", spaced, true, "COPY \"C:\\MY DOCS\\A B.TXT\" 'A B'"},
      {"plain names stay as they are", "X %1 %3 %4", note, true, "X C:\\DOC\\NOTE.TXT \\DOC NOTE"},
  };
  // Quoting is decided for each placeholder by itself. With A B.TXT the mask A:\%6 becomes A:\"A
  // B.TXT", the quotes opening in the middle of the word. Inside single quotes an apostrophe
  // closes them, stands escaped, and opens them again: it's.txt becomes 'it'\''s.txt'. Where the
  // mask has its own quotes around a placeholder, none are added.
  for (const Case& c : cases) EXPECT_EQ(expand_line_mask(c.mask, c.item, c.double_quotes), c.want) << c.what;
}

TEST(PrintListSizes, ByteKilobyteAndMegabyteTexts) {
  struct Case {
    double bytes;
    const char* want;
  } cases[] = {
      {0, "     0 B "}, {10239, " 10239 B "}, {10240, "  10.00 KB"}, {1048575, "1024.00 KB"}, {1048576, "  1.00 MB"},
  };
  for (const Case& c : cases) EXPECT_EQ(print_list_size_text(c.bytes), c.want) << c.bytes;
}

// Functions 3 and 42 say FORMATTED, 1 and 44 say JOINED. LPT followed by 1 to 9 is a printer in
// either case and with or without a colon, while LPT0 is taken as a file name. Both sides get half
// of the free columns, rounded down: the lpt2 text has 31 characters, 44 - 31 = 13, so 6 blanks on
// each side and 43 in all. A text longer than 44 is neither padded nor cut.
TEST(FormatStatusText, PrinterOrFileCentredIn44) {
  struct Case {
    int function;
    const char* destination;
    std::string want;
  } cases[] = {
      {3, "lpt2", std::string(6, ' ') + "FORMATTED file printing at lpt2" + std::string(6, ' ')},
      {42, "LPT9:", std::string(6, ' ') + "FORMATTED file printing at LPT9:" + std::string(6, ' ')},
      {3, "LPT0", std::string(7, ' ') + "FORMATTED file stored in LPT0" + std::string(7, ' ')},
      {1, "C:\\ALL.TXT", std::string(6, ' ') + "JOINED file stored in C:\\ALL.TXT" + std::string(6, ' ')},
      {44, "C:\\A\\VERY\\LONG\\PATH\\TO\\THE\\JOINED\\FILE.TXT",
       "JOINED file stored in C:\\A\\VERY\\LONG\\PATH\\TO\\THE\\JOINED\\FILE.TXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_run_status_text(c.function, c.destination), c.want) << c.destination;
}

TEST_F(BatchPrint, BatchFileOfTheMarkedItems) {
  // b.txt stays unmarked and must not appear in the output. c has no extension, so %6 gives the
  // name alone.
  load_work({{"a.txt", 1}, {"b.txt", 2}, {"c", 3}}, {"a.txt", "c"});
  // Even with upcase on, the mask and the file names are written in their own case, and the
  // setting must still be 1 after the run.
  upcase = 1;
  // The answers are queued before the command starts, in the order of its prompts: file name, then
  // mask. A prompt that finds no key aborts the test.
  type_line("C:\\RUN.CMD");
  type_line("copy %1 D:\\%6");
  EXPECT_EQ(tcase_batch(cmd_batch_mark, no_statement, 0, pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(file_on(c_ / "RUN.CMD"),
            "REM - BATCH FILE CREATION DATE: Thu Mar  7 12:30:45 2024\n"
            "copy C:\\WORK\\a.txt D:\\a.txt\n"
            "copy C:\\WORK\\c D:\\c\n");
  EXPECT_TRUE(said("BATCH FILE successful completed."));
  EXPECT_EQ(batch_file_name, "C:\\RUN.CMD");
  EXPECT_EQ(line_mask, "copy %1 D:\\%6");
  EXPECT_EQ(upcase.load(), 1);
  EXPECT_EQ(current_popup_code.load(), 0);

  // Again into another file: no REM line; concatenated after an empty line.
  batch_file_name.clear();
  // The checks above show that the name and the mask survive a run, so both are cleared before new
  // ones are typed.
  line_mask.clear();
  type_line("C:\\RUN.LST");
  type_line("%4");
  EXPECT_EQ(tcase_batch(cmd_batch_mark, no_statement, 0, pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(file_on(c_ / "RUN.LST"), "a\nc\n");
  push_box_answer(1);
  // The two Enters accept the name and the mask kept from the run before. Box answers wait in a
  // queue of their own, so only the order within each queue matters.
  keys({key::enter, key::enter});
  EXPECT_EQ(tcase_batch(cmd_batch_mark, no_statement, 0, pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(file_on(c_ / "RUN.LST"), "a\nc\n\na\nc\n");
  // No replaces it; Escape at the question keeps it.
  push_box_answer(0);
  // The answer No takes effect although Escape then ends the mask prompt, which is why the file is
  // found empty.
  keys({key::enter, key::esc});
  EXPECT_EQ(tcase_batch(cmd_batch_mark, no_statement, 0, pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(file_on(c_ / "RUN.LST"), "");
  write_file(c_ / "RUN.LST", "kept\n");
  push_box_answer(27);
  // One Enter is enough, for the name: Escape at the question ends the command before it asks for
  // the mask.
  keys({key::enter});
  EXPECT_EQ(tcase_batch(cmd_batch_mark, no_statement, 0, pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(file_on(c_ / "RUN.LST"), "kept\n");
}

TEST_F(BatchPrint, BatchRefusalsAndFailures) {
  // No keys are queued for the first call, so the refusal has to come before the first prompt.
  load_work({{"a.txt", 1}}, {});
  // Nothing marked.
  EXPECT_EQ(tcase_batch(cmd_batch_mark, no_statement, 0, pc_mode), LOOP_CONTINUE);
  EXPECT_TRUE(said("NO MARKED FILES.  PLEASE MARK DESIRED FILES FIRST!!!!!"));
  // Escape at the name writes nothing.
  file_list[0].mark = 1;
  // From here on one item is marked, and the command gets as far as its prompts.
  set_dir_marked_proc();
  keys({key::esc});
  EXPECT_EQ(tcase_batch(cmd_batch_mark, no_statement, 0, pc_mode), LOOP_CONTINUE);
  // A file in a directory that does not exist cannot be opened.
  clear_shown_messages();
  type_line("C:\\NO\\SUCH\\RUN.BAT");
  // Closes the error box. No mask is queued, because the file is opened before the mask is asked
  // for.
  push_box_answer(key::enter);
  EXPECT_EQ(tcase_batch(cmd_batch_mark, no_statement, 0, pc_mode), LOOP_CONTINUE);
  EXPECT_TRUE(said("Can't open output file: C:\\NO\\SUCH\\RUN.BAT"));
  // The missing directories are not created on the way.
  EXPECT_FALSE(fs::exists(c_ / "NO"));
  // The write of the new text fails: the old file stays.
  write_file(c_ / "OLD.BAT", "old text\n");
  batch_file_name.clear();
  type_line("C:\\OLD.BAT");
  // Answers No to the question about the existing file, which chooses to replace it. The Enter
  // pushed further down closes the error box.
  push_box_answer(0);
  type_line("del %1");
  push_box_answer(key::enter);
  {
    platform::FaultyFileSystem faults;
    // Not even the first byte can be written. The block ends the fault before the file is read
    // back.
    faults.no_space_after(0);
    platform::ScopedFileSystem use(faults);
    EXPECT_EQ(tcase_batch(cmd_batch_mark, no_statement, 0, pc_mode), LOOP_CONTINUE);
  }
  // Choosing to replace the file must not cost its old text until the new text has been written.
  EXPECT_EQ(file_on(c_ / "OLD.BAT"), "old text\n");
  // Another window type beeps.
  EXPECT_EQ(tcase_batch(cmd_batch_mark, no_statement, 0, special_edit_mode), LOOP_CONTINUE);
}

TEST_F(BatchPrint, BatchOfATodoPopupNamesItsOwnFiles) {
  // TearDown restores the mark hook but not this one, so the test has to reach its last lines.
  // That is why it uses EXPECT, which goes on after a failure, and not ASSERT.
  const auto saved_name_hook = popup_item_file_name_hook;
  const auto saved_mark_hook = popup_item_mark_hook;
  popup_item_file_name_hook = [](int item) {
    return std::string(item == 0 ? "C:\\NOTES\\plan.doc" : item == 1 ? "C:\\x.y" : "C:\\NOTES\\todo list.txt");
  };
  // Item 1 is unmarked, so C:\x.y must be missing from the output.
  popup_item_mark_hook = [](int item) { return item == 1 ? 0 : 1; };
  file_list.clear();  // the list's entries are nobody's here
  current_popup_code = 194;
  mode = special_edit_mode;
  // The counts in the window record have to agree with the hooks: three items, two of them marked.
  record_.item_count = 3;
  record_.marked_count = 2;
  type_line("C:\\TODO.TXT");
  // The output is a .TXT, so a text with a blank gets single quotes. For the third item that
  // applies to %1, %4 and %6, while \NOTES and txt stay plain.
  type_line("%1 %3 %4 %5 %6");
  EXPECT_EQ(tcase_batch(cmd_batch_mark, no_statement, 0, special_edit_mode), LOOP_CONTINUE);
  EXPECT_EQ(file_on(c_ / "TODO.TXT"),
            "C:\\NOTES\\plan.doc \\NOTES plan doc plan.doc\n"
            "'C:\\NOTES\\todo list.txt' \\NOTES 'todo list' txt 'todo list.txt'\n");
  EXPECT_EQ(current_popup_code.load(), 194);
  popup_item_file_name_hook = saved_name_hook;
  popup_item_mark_hook = saved_mark_hook;
}

TEST_F(BatchPrint, BatchOnTheTreeUsesTheCursorDirectorysFiles) {
  tree_test::make_tree({{"C:\\", {{1, "WORK"}}}});
  make_file(c_ / "WORK" / "one.txt", 5);
  // A subdirectory beside the file, which must not get a line of its own.
  fs::create_directories(c_ / "WORK" / "DIR");
  // Disk 0 and directory 1 put the tree cursor on C:\WORK. Nothing is marked there: on the tree
  // the command takes the files of that directory as they are.
  cur_disk = 0;
  cur_dir = 1;
  mode = tree_mode;
  display_mode = display_tree;
  type_line("C:\\T.BAT");
  type_line("type %1");
  EXPECT_EQ(tcase_batch(cmd_batch_mark, no_statement, 0, tree_mode), LOOP_CONTINUE);
  const std::vector<std::string> lines = lines_of(file_on(c_ / "T.BAT"));
  // The REM line and one.txt, nothing for DIR. The ASSERT protects the index below.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "type C:\\WORK\\one.txt");
  // The list was empty before the command and has to be empty again, so no entries of its run are
  // left to the tree.
  EXPECT_TRUE(file_list.empty());
}

TEST_F(BatchPrint, PrintListGoldenWithItsSizeTexts) {
  load_work({{"small.txt", 10239}, {"kilo.txt", 10240}, {"mega.bin", 1048576}, {"skip.txt", 1}},
            {"small.txt", "kilo.txt", "mega.bin"});
  push_box_answer(0);  // no directories (the ".." entry is one)
  push_box_answer(0);  // not printed: a timed notice names the file
  EXPECT_EQ(tcase_print_file_list(cmd_print_file_list, no_statement, 0, pc_mode), LOOP_CONTINUE);
  const std::string out = file_on(d_ / "FOLDRIX.PRT");
  const std::vector<std::string> lines = lines_of(out);
  ASSERT_GE(lines.size(), 7u) << out;
  EXPECT_EQ(lines[0], " OUTPUT DATE: Thu Mar  7 12:30:45 2024");
  EXPECT_EQ(lines[1], "        PATH: C:\\WORK");
  // 10239 + 10240 + 1048576 = 1069055 bytes, and divided by 1048576 that is 1.02 MB. skip.txt is
  // in neither the count nor the sum.
  EXPECT_EQ(lines[2], " MARKED FILES: 3 SIZE:  1.02 MB");
  // The comparison holds on any day because the files carry the fixed date of make_file and the
  // clock stands still.
  expect_golden("print_list.txt", out);
  // Concatenated: an empty line and the listing again; the sizes alone.
  push_box_answer(0);
  // FOLDRIX.PRT exists by now, so a question about it comes between the other two. Yes appends.
  push_box_answer(1);
  push_box_answer(0);
  EXPECT_EQ(tcase_print_file_list(cmd_print_file_list, no_statement, 0, pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(file_on(d_ / "FOLDRIX.PRT"), out + "\n" + out);
  struct Case {
    size_t bytes;
    const char* want;
  } cases[] = {{10239, " MARKED FILES: 1 SIZE: 10239 B "}, {10240, " MARKED FILES: 1 SIZE:  10.00 KB"}};
  for (const Case& c : cases) {
    for (FileListEntry& e : file_list) e.mark = 0;
    // Picks the one file of the wanted size by the number in its size text. Whole numbers this
    // small are exact as doubles, so == is good enough.
    for (FileListEntry& e : file_list)
      if (std::atof(e.size_text.c_str()) == static_cast<double>(c.bytes)) e.mark = 1;
    set_dir_marked_proc();
    push_box_answer(0);
    // No replaces the old listing. Had it been appended, the third line would still show the sizes
    // of the earlier run.
    push_box_answer(0);
    push_box_answer(0);
    EXPECT_EQ(tcase_print_file_list(cmd_print_file_list, no_statement, 0, pc_mode), LOOP_CONTINUE);
    EXPECT_EQ(lines_of(file_on(d_ / "FOLDRIX.PRT"))[2], c.want);
  }
}

TEST_F(BatchPrint, PrintListDirectoriesAndFailures) {
  fs::create_directories(c_ / "WORK" / "SUB");
  load_work({{"a.txt", 3}}, {});
  // Escape at the directories question ends it; No without marks refuses.
  push_box_answer(27);
  EXPECT_EQ(tcase_print_file_list(cmd_print_file_list, no_statement, 0, pc_mode), LOOP_CONTINUE);
  EXPECT_FALSE(fs::exists(d_ / "FOLDRIX.PRT"));
  // A single answer suffices here: without marks and without directories the command ends before
  // it writes or asks more.
  push_box_answer(0);
  EXPECT_EQ(tcase_print_file_list(cmd_print_file_list, no_statement, 0, pc_mode), LOOP_CONTINUE);
  EXPECT_FALSE(fs::exists(d_ / "FOLDRIX.PRT"));
  // Yes prints the directories for this run only.
  push_box_answer(1);
  // Two answers, not three, since the runs before left no file to ask about.
  push_box_answer(0);
  EXPECT_EQ(tcase_print_file_list(cmd_print_file_list, no_statement, 0, pc_mode), LOOP_CONTINUE);
  const std::string out = file_on(d_ / "FOLDRIX.PRT");
  EXPECT_NE(out.find("SUB"), std::string::npos);
  EXPECT_EQ(out.find("a.txt"), std::string::npos);
  // The directories were included without leaving marks behind, so a later command does not pick
  // them up.
  for (const FileListEntry& e : file_list) EXPECT_EQ(e.mark, 0) << e.name;
  // A temp disk that cannot take the file.
  temp_disk.set("C:\\NO\\SUCH");
  clear_shown_messages();
  push_box_answer(1);
  push_box_answer(key::enter);
  EXPECT_EQ(tcase_print_file_list(cmd_print_file_list, no_statement, 0, pc_mode), LOOP_CONTINUE);
  EXPECT_TRUE(said("Can't open output file: C:\\NO\\SUCH\\FOLDRIX.PRT"));
  EXPECT_TRUE(said("Most likely Insufficient space on Default FOLDRIX Temp Disk!!"));
}

TEST_F(BatchPrint, FormatAndJoinOfNamedFiles) {
  write_file(c_ / "IN.TXT", "one\ntwo\n");
  format_page_length_text1.set("12");
  format_page_length_text2.set("12");
  format_printer_two = 0;
  // With all extras off, no headers or trailers and a margin of 0, the text of the file reaches
  // the output unchanged and can be searched for as a whole.
  format_dual_page = format_border = format_landscape = format_special_mode = 0;
  for (size_t i = 0; i < 6; ++i) {
    format_header_lines[i].set("");
    format_trailer_lines[i].set("");
  }
  format_margin_text.set("0");
  format_cover_name.set("");
  // At 0 the next call opens the output it is given. It is set again before each new output file
  // below.
  format_output_open = 0;
  format_file_count = 0;
  std::string out = "C:\\OUT.PRN";
  EXPECT_EQ(tdo_format(format_named_file_item, out, 0, 0, 0, 1, 3, pc_mode, "C:\\IN.TXT"), 0);
  // The sixth argument is 1 while a run goes on and 2 on its last call. The output is read back
  // after that last call.
  EXPECT_EQ(tdo_format(format_named_file_item, out, 0, 0, 0, 2, 3, pc_mode, "C:\\IN.TXT"), 0);
  EXPECT_NE(file_on(c_ / "OUT.PRN").find("one\ntwo\n"), std::string::npos);
  // The text has 35 characters, 44 - 35 = 9, so 4 blanks on each side.
  EXPECT_EQ(format_status_text, std::string(4, ' ') + "FORMATTED file stored in C:\\OUT.PRN" + std::string(4, ' '));

  std::string joined = "C:\\ALL.TXT";
  format_output_open = 0;
  EXPECT_EQ(tdo_format(format_named_file_item, joined, 0, 0, 0, 1, 44, pc_mode, "C:\\IN.TXT"), 0);
  EXPECT_EQ(tdo_format(format_named_file_item, joined, 0, 0, 0, 1, 44, pc_mode, "C:\\IN.TXT"), 0);
  // The last call names no file and adds no text: the two copies in ALL.TXT come from the two
  // calls before it.
  EXPECT_EQ(tdo_format(format_named_file_item, joined, 0, 0, 0, 2, 44, pc_mode, ""), 0);
  EXPECT_EQ(file_on(c_ / "ALL.TXT"), "one\ntwo\none\ntwo\n");
  EXPECT_EQ(format_status_text, std::string(6, ' ') + "JOINED file stored in C:\\ALL.TXT" + std::string(6, ' '));
}

TEST_F(BatchPrint, FormatOfAListItemGoesThroughItsChecks) {
  load_work({{"doc.txt", 4}}, {});
  // make_file fills files with x, so readable text is written once the list is loaded.
  write_file(c_ / "WORK" / "doc.txt", "text\n");
  format_page_length_text1.set("12");
  format_printer_two = 0;
  format_output_open = 0;
  format_file_count = 0;
  int doc = 0;
  // The list also holds entries such as "..", so the position of doc.txt has to be searched for.
  while (doc < static_cast<int>(file_list.size()) && entry_file_name(file_list[static_cast<size_t>(doc)]) != "doc.txt")
    ++doc;
  ASSERT_LT(doc, static_cast<int>(file_list.size()));
  std::string out = "C:\\LIST.PRN";
  EXPECT_EQ(tdo_format(doc, out, 0, 0, 0, 1, 42, pc_mode, ""), 0);
  EXPECT_EQ(tdo_format(doc, out, 0, 0, 0, 2, 42, pc_mode, ""), 0);
  EXPECT_NE(file_on(c_ / "LIST.PRN").find("text\n"), std::string::npos);
  // A gone item is refused before the formatter sees it.
  file_list[static_cast<size_t>(doc)].name = "*DELETED";
  // A new output would have to be opened now, which gives the check for a missing GONE.PRN its
  // meaning.
  format_output_open = 0;
  std::string other = "C:\\GONE.PRN";
  EXPECT_NE(tdo_format(doc, other, 0, 0, 0, 1, 42, pc_mode, ""), 0);
  EXPECT_FALSE(fs::exists(c_ / "GONE.PRN"));
}

}  // namespace

namespace {

TEST_F(BatchPrint, PrintedThroughThePrinterMapAndShowAllPaths) {
  load_work({{"a.txt", 3}, {"b.txt", 4}}, {"a.txt"});
  // With FOLDRIX_LPT1 unset below, output for LPT1 lands in LPT1.PRN on the temp disk. A value
  // from the environment could send it elsewhere.
  print_device.set("LPT1");
  ::unsetenv("FOLDRIX_LPT1");
  push_box_answer(0);  // no directories
  push_box_answer(1);  // printed
  EXPECT_EQ(tcase_print_file_list(cmd_print_file_list, no_statement, 0, pc_mode), LOOP_CONTINUE);
  const std::string listing = file_on(d_ / "FOLDRIX.PRT");
  // What reaches the printer is the listing byte for byte.
  EXPECT_EQ(file_on(d_ / "LPT1.PRN"), listing);

  // In SHOW ALL each item has its directory before it, and no path heads it.
  mode_set(mb::show_all_mode);
  // The list was loaded from one directory, so the location of each entry is filled in by hand for
  // the SHOW ALL layout.
  for (FileListEntry& e : file_list) e.location = "C:\\WORK";
  push_box_answer(0);
  push_box_answer(0);  // replaced
  push_box_answer(0);
  EXPECT_EQ(tcase_print_file_list(cmd_print_file_list, no_statement, 0, pc_mode), LOOP_CONTINUE);
  const std::vector<std::string> lines = lines_of(file_on(d_ / "FOLDRIX.PRT"));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], " OUTPUT DATE: Thu Mar  7 12:30:45 2024");
  // The line that otherwise holds the path stays empty, so the totals keep their place as the
  // third line.
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], " MARKED FILES: 1 SIZE:     3 B ");
  EXPECT_EQ(lines[4], " PATH: C:\\WORK");
  EXPECT_NE(lines[5].find("a.txt"), std::string::npos);
  mode_clear(mb::show_all_mode);
}

}  // namespace
