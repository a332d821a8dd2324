// The file-list loader: the filespec grammar over a fixture directory, the
// entry texts, the duplicates, the list limit, the TAG list from its queue
// and the host list from canned host list files.
#include "filelist/file_list.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/prompts.h"
#include "core/queue.h"
#include "core/timer_threads.h"
#include "filelist/host_transfer.h"
#include "filelist/item_paths.h"
#include "filelist/sort_find.h"
#include "include/key_codes.h"
#include "platform/files.h"
#include "tests/filelist/list_fixture.h"
#include "tests/platform/fake_programs.h"

namespace {

using namespace list_test;

class Loader : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    // Keeps ".." and subdirectories out of the lists unless a test asks for them.
    directories_enabled = 0;
  }

  // C:\LOAD: sources, a program, texts around 16 May 1993, two names that
  // differ in case only, a read-only file, a hidden file and a directory.
  void load_directory() {
    // The files around 16 May 1993 sit on the edges of the date filters: g.txt is two seconds
    // before 10:00:00, f.txt exactly on it, and e.txt at the first moment of the next day. Files
    // made without a date count as recent ones, later than 2005. Report.txt and report.txt need a
    // file system that tells case apart.
    const fs::path d = c_ / "LOAD";
    fs::create_directories(d / "DIRX");
    make_file(d / "a.c", 1);
    make_file(d / "b.h", 2);
    make_file(d / "c.exe", 3);
    make_file(d / "d.txt", 4, 1993, 5, 16, 12, 0, 0);
    make_file(d / "e.txt", 5, 1993, 5, 17, 0, 0, 0);
    make_file(d / "f.txt", 6, 1993, 5, 16, 10, 0, 0);
    make_file(d / "g.txt", 7, 1993, 5, 16, 9, 59, 58);
    make_file(d / "Report.txt", 8);
    make_file(d / "report.txt", 9);
    make_file(d / "ro.txt", 10);
    // Read-only means that no write bit is left, for owner, group or others.
    fs::permissions(d / "ro.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    make_file(d / ".hidden", 11);
    enter("C:\\LOAD");
  }
};

TEST_F(Loader, FilespecsOverADirectory) {
  load_directory();
  // The five numbers in a row are copied in this order to the global switches before the load.
  // want is the loader's result: 0 for a list with entries, -2 for an empty one. Entries admitted
  // by a switch still have to match the patterns: with directories shown, "*.H" lists neither ".."
  // nor DIRX, and with hidden files shown, "*.T*" does not list .hidden.
  struct Case {
    const char* what;
    const char* filespec;
    int directories, hidden, readonly_only, hidden_only, directories_only;
    int want;
    std::vector<std::string> names;
  } cases[] = {
      {"every file", "*.*", 0, 0, 0, 0, 0, 0,
       {"a.c", "b.h", "c.exe", "d.txt", "e.txt", "f.txt", "g.txt", "Report.txt", "report.txt", "ro.txt"}},
      {"two patterns", "*.C *.H", 0, 0, 0, 0, 0, 0, {"a.c", "b.h"}},
      {"separators", "*.c;*.h,(c.exe)", 0, 0, 0, 0, 0, 0, {"a.c", "b.h", "c.exe"}},
      {"an exclusion", "*.* {*.EXE}", 0, 0, 0, 0, 0, 0,
       {"a.c", "b.h", "d.txt", "e.txt", "f.txt", "g.txt", "Report.txt", "report.txt", "ro.txt"}},
      {"the pattern list ends at the first {", "*.H {*.EXE} *.C", 0, 0, 0, 0, 0, 0, {"b.h"}},
      {"two exclusions", "*.TXT {R*.TXT}{?.TXT}", 0, 0, 0, 0, 0, -2, {}},
      {"a date: files written from the next day on", "*.TXT [05/16/93]", 0, 0, 0, 0, 0, 0,
       {"e.txt", "Report.txt", "report.txt", "ro.txt"}},
      {"a date and time: from that second on", "*.TXT [05/16/93 10:00:00]", 0, 0, 0, 0, 0, 0,
       {"d.txt", "e.txt", "f.txt", "Report.txt", "report.txt", "ro.txt"}},
      {"a year 00-79 is 2000-2079", "*.* [01/01/05]", 0, 0, 0, 0, 0, 0,
       {"a.c", "b.h", "c.exe", "Report.txt", "report.txt", "ro.txt"}},
      {"a four-digit year drops every file", "*.* [01/01/2005]", 0, 0, 0, 0, 0, -2, {}},
      {"a date filter before the patterns", "[05/17/93] *.TXT", 0, 0, 0, 0, 0, -2, {}},
      {"read-only only", "*.*", 0, 0, 1, 0, 0, 0, {"ro.txt"}},
      {"hidden only", "*.*", 0, 0, 0, 1, 0, 0, {".hidden"}},
      {"hidden shown", "*.T*", 0, 1, 0, 0, 0, 0,
       {"d.txt", "e.txt", "f.txt", "g.txt", "Report.txt", "report.txt", "ro.txt"}},
      {"directories only: .. and the directory, never .", "*.*", 0, 0, 0, 0, 1, 0, {"..", "DIRX"}},
      {"directories shown", "*.H", 1, 0, 0, 0, 0, 0, {"b.h"}},
      {"a pattern three times lists each file once", "*.TXT *.TXT *.TXT", 0, 0, 0, 0, 0, 0,
       {"d.txt", "e.txt", "f.txt", "g.txt", "Report.txt", "report.txt", "ro.txt"}},
      {"one name", "report.txt", 0, 0, 0, 0, 0, 0, {"report.txt"}},
      {"an empty filespec lists nothing", "", 0, 0, 0, 0, 0, -2, {}},
      {"nothing matches", "*.none", 0, 0, 0, 0, 0, -2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pc_filespec = c.filespec;
    directories_enabled = static_cast<int16_t>(c.directories);
    hidden_enabled = static_cast<int16_t>(c.hidden);
    readonly_exclusive = static_cast<int16_t>(c.readonly_only);
    hidden_exclusive = static_cast<int16_t>(c.hidden_only);
    directories_exclusive = static_cast<int16_t>(c.directories_only);
    // The first argument asks for a sorted list and the third for a fresh one; other tests pass 0
    // to keep the file order or to append.
    EXPECT_EQ(get_files_list(1, 0, 1, 1, pc_mode, 0), c.want);
    EXPECT_EQ(list_names(), c.names);
    EXPECT_EQ(record_.item_count, static_cast<int32_t>(c.names.size()));
    EXPECT_EQ(file_list_count, static_cast<int32_t>(c.names.size()));
    clear_memory();
  }
}

TEST_F(Loader, TheFilespecGrammar) {
  // The first brace ends the pattern list, so the later "*.C" is dropped, while bracketed and
  // braced parts are still collected after it. The unclosed "{x" runs to the end of the text and
  // counts as an exclusion.
  FilespecParts p = parse_filespec("*.*,{*.EXE},*.C [05/16/93 00:00:00] {x", false);
  EXPECT_EQ(p.patterns, std::vector<std::string>{"*.*"});
  EXPECT_EQ(p.exclusions, (std::vector<std::string>{"*.EXE", "x"}));
  EXPECT_EQ(p.date_filters, std::vector<std::string>{"05/16/93 00:00:00"});
  // A brace ends the pattern directly, with no separator needed before it.
  p = parse_filespec("a*.c{old*}", false);
  EXPECT_EQ(p.patterns, std::vector<std::string>{"a*.c"});
  EXPECT_EQ(p.exclusions, std::vector<std::string>{"old*"});
  // The host list: blanks inside a pattern.
  p = parse_filespec("p* * A1,d* * A1 {x* *}", true);
  EXPECT_EQ(p.patterns, (std::vector<std::string>{"p* * A1", "d* * A1"}));
  EXPECT_EQ(p.exclusions, std::vector<std::string>{"x* *"});
}

TEST_F(Loader, PatternMatching) {
  // split compares name and extension apart, exact asks for whole parts instead of substrings, and
  // host sets the mode in which three-part host names are compared. For example, "*.EXE" fails on
  // "prog.exec" when exact but matches as a substring, because "EXE" occurs in "exec".
  struct Case {
    const char* pattern;
    const char* subject;
    int split, exact, host;
    bool want;
  } cases[] = {
      {"*.EXE", "C:\\BIN\\prog.exe", 1, 1, 0, true},
      {"*.EXE", "prog.exec", 1, 1, 0, false},
      {"*.EXE", "prog.exec", 1, 0, 0, true},   // substring mode
      {"PRO?.*", "prog.c", 1, 1, 0, true},
      {".TXT", "notes.txt", 1, 1, 0, true},  // an empty name part: the extension alone
      {"", "notes.txt", 1, 1, 0, false},     // an empty pattern matches nothing
      {"NOTES", "notes.", 1, 1, 0, true},
      {"*.TXT", "Makefile.", 1, 1, 0, false},
      {"OTE", "notes.txt", 1, 0, 0, true},
      {"p* * A1", "PROFILE EXEC B2", 0, 1, 1, true},  // the mode is not compared
      {"d* * *", "PROFILE EXEC A1", 0, 1, 1, false},
      {"* EX* *", "PROFILE EXEC A1", 0, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.subject);
    mode_put(mb::host_mode, c.host != 0);
    const std::string subject = c.subject;
    // A match returns the index that was passed in, a mismatch -1. The arbitrary 7 shows that the
    // function hands the index back and does not compute it.
    EXPECT_EQ(find_name_pos(c.pattern, 7, c.split, c.exact, &subject), c.want ? 7 : -1);
  }
  mode_clear(mb::host_mode);
  EXPECT_EQ(find_match("abc", "A?C", 1), 0);
  EXPECT_EQ(find_match("xabcx", "ABC", 1), -1);
  // The result is a flag and not an offset: "abc" begins at position 1 of "xabcx", yet a match is
  // reported as 0.
  EXPECT_EQ(find_match("xabcx", "ABC", 0), 0);
}

TEST_F(Loader, TheEntryTexts) {
  const fs::path d = c_ / "ONE";
  make_file(d / "old.txt", 77, 1994, 5, 9, 8, 5, 6);
  make_file(d / "new.doc", 0, 2005, 12, 31, 23, 59, 59);
  // Growing the empty file gives it a large size without writing that much data. It also changes
  // the modification time, which is why the time is set again on the next line.
  fs::resize_file(d / "new.doc", 123456789);
  set_mtime(d / "new.doc", 2005, 12, 31, 23, 59, 59);
  make_file(d / "foo.", 1);
  make_file(d / "archive.tar.gz", 2);
  make_file(d / "README", 3);
  enter("C:\\ONE");
  ASSERT_EQ(get_files_list(1, 0, 1, 1, pc_mode, 0), 0);
  // The order disregards case: README comes last, after old.txt, where a plain byte comparison
  // would put it first.
  ASSERT_EQ(list_names(), (std::vector<std::string>{"archive.tar.gz", "foo.", "new.doc", "old.txt", "README"}));
  const FileListEntry& old = file_list[3];
  // The date and time texts are read with an explicit length, as fixed-width fields. Month and
  // hour are padded with a blank, the day with a zero.
  EXPECT_EQ(std::string(old.month_text, 2), " 5");
  EXPECT_EQ(std::string(old.day_text, 2), "09");
  EXPECT_EQ(std::string(old.year_text, 2), "94");
  EXPECT_EQ(std::string(old.time_text, 8), " 8:05:06");
  // The size is right-aligned in eight columns, so 77 gets six blanks in front. Nine digits, as in
  // 123456789 below, widen the text and are not cut.
  EXPECT_EQ(old.size_text, "      77");
  EXPECT_EQ(old.fn, "old");
  EXPECT_EQ(old.ft, "txt");
  EXPECT_EQ(old.fm, "A1");
  const FileListEntry& fresh = file_list[2];
  // 2005 is 105 years after 1900. Taking 105 / 10 = 10 as a tens digit would give ':', the
  // character after '9'.
  EXPECT_EQ(std::string(fresh.year_text, 2), "05");  // not ":5"
  EXPECT_EQ(std::string(fresh.month_text, 2), "12");
  EXPECT_EQ(std::string(fresh.time_text, 8), "23:59:58");  // two-second steps
  EXPECT_EQ(fresh.size_text, "123456789");
  // Split at the first '.'; "foo." keeps its dot for every access.
  EXPECT_EQ(file_list[0].name, "archive");
  EXPECT_EQ(file_list[0].ext, "tar.gz");
  EXPECT_EQ(file_list[1].name, "foo");
  EXPECT_EQ(file_list[1].ext, "");
  std::string full;
  // The split texts alone can't tell "foo." from "foo", as both give an empty extension. The full
  // path has to come out with its dot.
  setup_filename(1, full, 1);
  EXPECT_EQ(full, "C:\\ONE\\foo.");
  EXPECT_EQ(file_list[4].ft, "X");  // no extension
  // The entries of one plain list share their location: the tree directory.
  for (const FileListEntry& e : file_list) EXPECT_EQ(e.location, file_list[0].location);
  EXPECT_EQ(record_.total_bytes, 77.0 + 123456789 + 1 + 2 + 3);
}

TEST_F(Loader, AppendingKeepsTheListAndDuplicatesGoOnlyWhenByteEqual) {
  load_directory();
  pc_filespec = "a.c";
  // Unsorted on purpose: duplicates are removed by the sort, so a sorted load would hide what
  // appending does.
  ASSERT_EQ(get_files_list(0, 0, 1, 1, pc_mode, 0), 0);
  pc_filespec = "*.C Report.txt";
  // The third argument, 0, keeps the entry already listed. "*.C" finds a.c a second time, and
  // Report.txt, having no wildcard, names that one file and not report.txt.
  ASSERT_EQ(get_files_list(0, 0, 0, 1, pc_mode, 0), 0);
  EXPECT_EQ(list_names(), (std::vector<std::string>{"a.c", "a.c", "Report.txt"}));
  do_sort(static_cast<int>(file_list.size()));
  EXPECT_EQ(list_names(), (std::vector<std::string>{"a.c", "Report.txt"}));
  EXPECT_EQ(record_.item_count, 2);
  // Names equal without regard to case are two files.
  file_list.clear();
  // The two spellings alternate, and without regard to case all five compare equal. Comparing only
  // neighbours in this order would find no byte-equal pair, so the expected two entries show that
  // duplicates are found across the whole group of equal names.
  for (const char* n : {"a.txt", "A.TXT", "a.txt", "A.TXT", "a.txt"}) {
    FileListEntry e;
    e.name = std::string(n).substr(0, 1);
    e.ext = std::string(n).substr(2);
    e.real_name = n;
    file_list.push_back(e);
  }
  // These entries were put in by hand, so both counts must be set to match before the sort, which
  // lowers them to 2.
  record_.item_count = 5;
  file_list_count = 5;
  do_sort(5);
  EXPECT_EQ(list_names(), (std::vector<std::string>{"a.txt", "A.TXT"}));
  EXPECT_EQ(record_.item_count, 2);
  EXPECT_EQ(file_list_count, 2);
}

// What the loader showed besides the sort's please-wait box.
std::vector<std::string> messages_besides_sort_box() {
  std::vector<std::string> shown;
  for (const std::string& m : shown_messages()) {
    // The sort box is matched by its beginning only, so whatever text follows does not matter.
    if (!m.starts_with("middle: Files are being sorted.")) shown.push_back(m);
  }
  return shown;
}

// One directory of 100,000 files, made once for the limit tests.
class FullList : public Loader {
 protected:
  // Runs once for the suite, because creating this many files for each test would be slow. The
  // tests only read the directory, so they can share it.
  static void SetUpTestSuite() {
    big_ = std::make_unique<Sandbox>("full");
    // Each temporary stream creates an empty file and closes it at the end of the statement, so
    // the loop does not pile up open files. The names run from f0 to one below the limit.
    for (int i = 0; i < file_list_limit; ++i) std::ofstream(big_->dir("BIG") / ("f" + std::to_string(i)));
  }
  static void TearDownTestSuite() { big_.reset(); }
  void SetUp() override {
    Loader::SetUp();
    // Must follow Loader::SetUp: it points C: at the shared directory tree for this test, and the
    // enter call below depends on that.
    drives_.drives("C=" + big_->base.string());
    enter("C:\\BIG");
  }
  static std::unique_ptr<Sandbox> big_;
  Sandbox drives_{"full-drives"};
};
std::unique_ptr<Sandbox> FullList::big_;

TEST_F(FullList, AFullListIsNoError) {
  // Without "..", the directory holds exactly as many entries as the list can take. Reaching the
  // limit must pass quietly; only an entry beyond it brings up the message.
  directories_enabled = 0;
  EXPECT_EQ(get_files_list(1, 1, 1, 1, pc_mode, 0), 0);
  EXPECT_EQ(file_list.size(), static_cast<size_t>(file_list_limit));
  EXPECT_TRUE(messages_besides_sort_box().empty());
}

TEST_F(FullList, OneMoreShowsTheMessageAndKeepsTheFullSortedList) {
  directories_enabled = 1;  // ".." is the 100,001st entry
  clock_thread_run = 1;
  push_box_answer(key::enter);
  EXPECT_EQ(get_files_list(1, 1, 1, 1, pc_mode, 0), 0);
  // Switched off before the ASSERT, which returns on failure and would leave the flag on for the
  // tests that follow.
  clock_thread_run = 0;
  ASSERT_EQ(messages_besides_sort_box().size(), 1u);
  EXPECT_EQ(messages_besides_sort_box()[0],
            "confirm: File List too LARGE.  Can't display all the files!\n\n\n"
            "Memory (64K segments) size limitation 100000 items!\n\n\n"
            "     Change filespec to minimize list size!     \n");
  ASSERT_EQ(file_list.size(), static_cast<size_t>(file_list_limit));
  EXPECT_EQ(record_.item_count, file_list_limit);
  // ".." is among the kept entries, so one of the files had to be left out to stay at the limit.
  // The list is still sorted, and as text: f10 comes directly after f1, ahead of f2.
  EXPECT_EQ(entry_file_name(file_list[0]), "..");
  EXPECT_EQ(entry_file_name(file_list[1]), "f0");
  EXPECT_EQ(entry_file_name(file_list[2]), "f1");
  EXPECT_EQ(entry_file_name(file_list[3]), "f10");
}

TEST_F(FullList, EscapeOnTheMessageCancelsTheLoad) {
  directories_enabled = 1;
  clock_thread_run = 1;
  push_box_answer(key::esc);
  // Enter on the same message accepts the shortened list with 0. Escape returns -3 and discards
  // the entries already loaded, counts included.
  EXPECT_EQ(get_files_list(1, 1, 1, 1, pc_mode, 0), -3);
  clock_thread_run = 0;
  EXPECT_TRUE(file_list.empty());
  EXPECT_EQ(record_.item_count, 0);
}

TEST_F(Loader, TheTagListFromItsQueue) {
  load_directory();
  make_file(d_ / "x" / "y.txt", 12);
  Queue& tags = *history_queue('T');
  // Starts from an empty queue, so tags from elsewhere can't add entries.
  q_free(tags);
  for (const char* n : {"C:\\LOAD\\a.c", "C:\\LOAD\\gone.txt", "D:\\x\\y.txt", "C:\\LOAD\\.hidden", "C:\\LOAD\\DIRX"})
    add_q_unique(tags, 20000, n);
  mode_set(mb::tag_list_mode);
  struct Case {
    const char* filespec;
    std::vector<std::string> names;
    std::vector<std::string> locations;
  } cases[] = {
      // The deleted file, the hidden file and the directory make no entry.
      {"*.*", {"a.c", "y.txt"}, {"C:\\LOAD", "D:\\x"}},
      {"*.TXT", {"y.txt"}, {"D:\\x"}},
      {"*.* {Y*}", {"a.c"}, {"C:\\LOAD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filespec);
    tag_filespec = c.filespec;
    ASSERT_EQ(get_files_list(1, 0, 1, 1, window_pc_mode, 0), 0);
    EXPECT_EQ(list_names(), c.names);
    std::vector<std::string> locations;
    // Tagged files can come from different drives and directories, so each entry carries its own
    // location, unlike the entries of a plain directory list.
    for (const FileListEntry& e : file_list) {
      locations.push_back(e.location);
      EXPECT_EQ(e.tag, 1);
    }
    EXPECT_EQ(locations, c.locations);
    EXPECT_EQ(list_added_count, static_cast<int32_t>(c.names.size()));
    clear_memory();
  }
  // An empty result names the queue.
  tag_filespec = "*.none";
  // The queue still holds its five names here; the result is empty because the filespec matches
  // none of them.
  EXPECT_EQ(get_files_list(1, 1, 1, 1, window_pc_mode, 0), -2);
  EXPECT_EQ(shown_messages().back(), "confirm: No Files exist in TAG FILE QUEUE for file spec: *.none!");
  mode_clear(mb::tag_list_mode);
  q_free(tags);
  tag_filespec = "*.*";
}

// A host list file line in its columns.
std::string host_line(const std::string& fn, const std::string& ft, const std::string& fm, const std::string& size,
                      const std::string& date = "05/09/94", const std::string& time = "08:05:06") {
  // Columns count from 0: name at 7, type at 16, mode at 25, size at 55 to 62, month at 63, day at
  // 66, year at 69 and time at 72 to 79. The slashes of the date are not copied, so columns 65, 68
  // and 71 stay blank.
  std::string line(80, ' ');
  line.replace(7, fn.size(), fn);
  line.replace(16, ft.size(), ft);
  line.replace(25, fm.size(), fm);
  // Eight characters are replaced whatever the length of size, so the caller must pass exactly
  // eight; another length would shift the date and time out of their columns.
  line.replace(55, 8, size);
  line.replace(63, 2, date.substr(0, 2));
  line.replace(66, 2, date.substr(3, 2));
  line.replace(69, 2, date.substr(6, 2));
  line.replace(72, 8, time);
  return line;
}

// The command texts of a protocol as start-up leaves them.
void use_protocol(int protocol) {
  commun_protocol = static_cast<int16_t>(protocol);
  // The command texts are cleared after the protocol is set and before the defaults are filled in,
  // so that a second call can't keep the commands of the protocol used before.
  for (TextSetting* t : {&commun_cmd_prog, &commun_cmd_clear, &commun_cmd_enter}) t->set_none();
  commun_defaults();
}

TEST_F(Loader, TheHostListFromItsFile) {
  lst_file_name.set("C:\\FOLDRIX.LST");
  host_filespec = "* * *";
  std::string text;
  // Lines marked "##" hold an earlier filespec and make no entry. With the blank line at the end
  // also skipped, the four file lines give four entries.
  text += " ##    an earlier filespec\n";
  text += host_line("PROFILE", "EXEC", "A1", "    1234") + "\r\n";
  text += host_line("DATA", "BIN", "A1", "        ", "01/02/03", "14:00:00") + "\n";
  text += host_line("NOTES", "SCRIPT", "B2", "      10") + "\n";
  // SHORT starts in column 7 and X in column 16, so name and type are found. The line ends before
  // the size column, which leads to a size of 0.
  text += std::string("       SHORT    X") + "\n";  // read only as far as it goes
  text += "\n";
  test_files::spit(c_ / "FOLDRIX.LST", text);
  mode_set(mb::host_mode);
  // With no refresh pending and the file present, the load reads it without a question or a fetch.
  host_refresh_pending = 0;
  ASSERT_EQ(get_files_list(0, 0, 1, 1, mf_mode, 0), 0);  // in the file's order
  ASSERT_EQ(file_list.size(), 4u);
  const FileListEntry& p = file_list[0];
  EXPECT_EQ(p.fn, "PROFILE");
  EXPECT_EQ(p.name, "PROFILE");
  EXPECT_EQ(p.ft, "EXEC");
  // The extension takes the first three characters of the host type, while ft keeps the full text.
  EXPECT_EQ(p.ext, "EXE");
  EXPECT_EQ(p.fm, "A1");
  EXPECT_EQ(p.size_text, "    1234");
  EXPECT_EQ(std::string(p.time_text, 8), "08:05:06");
  EXPECT_EQ(std::string(p.month_text, 2) + std::string(p.day_text, 2) + std::string(p.year_text, 2), "050994");
  EXPECT_EQ(p.location, "");
  EXPECT_EQ(file_list[1].fn, "DATA");
  EXPECT_EQ(file_list[1].size_text, "       0");  // a blank size
  EXPECT_EQ(file_list[1].ext, "");                // "BIN" alone
  EXPECT_EQ(file_list[1].binary, 1);
  EXPECT_EQ(file_list[3].fn, "SHORT");
  EXPECT_EQ(file_list[3].ft, "X");
  EXPECT_EQ(file_list[3].size_text, "       0");
  // The filespec comment line is appended after the load.
  const std::vector<std::string> lines = lines_of(test_files::slurp(c_ / "FOLDRIX.LST"));
  EXPECT_EQ(lines.back(), " ##    * * *                   ");
  EXPECT_FALSE(fs::exists(c_ / "#HOST.CMD"));  // the file was there: nothing fetched, nothing logged
  clear_memory();

  // Patterns, exclusions and a date filter on the host parts and the line.
  struct Case {
    const char* filespec;
    std::vector<std::string> names;
  } cases[] = {
      {"p* * *", {"PROFILE"}},
      {"* * * {NOTES *}", {"PROFILE", "DATA", "SHORT"}},
      {"* * * [01/01/00]", {"DATA"}},
      {"* * * [12/31/93 23:59:59]", {"PROFILE", "DATA", "NOTES"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filespec);
    // Written anew for each case, because every load appends its own filespec line to the file.
    test_files::spit(c_ / "FOLDRIX.LST", text);
    host_filespec = c.filespec;
    get_files_list(0, 0, 1, 1, mf_mode, 0);
    std::vector<std::string> names;
    for (const FileListEntry& e : file_list) names.push_back(e.fn);
    EXPECT_EQ(names, c.names);
    clear_memory();
  }
  mode_clear(mb::host_mode);
  host_filespec = "* * A1";
}

TEST_F(Loader, AHostListLongerThanTheLimitListsTheFirstEntries) {
  lst_file_name.set("C:\\FOLDRIX.LST");
  host_filespec = "* * *";
  std::string text;
  const std::string line = host_line("F", "T", "A1", "       1") + "\n";
  text.reserve(line.size() * (file_list_limit + 2));
  // Two lines more than the list can hold. Unlike a directory over the limit, a host list is cut
  // off without a message and still returns 0.
  for (int i = 0; i < file_list_limit + 2; ++i) text += line;
  test_files::spit(c_ / "FOLDRIX.LST", text);
  mode_set(mb::host_mode);
  host_refresh_pending = 0;
  EXPECT_EQ(get_files_list(1, 1, 1, 1, mf_mode, 0), 0);
  EXPECT_EQ(file_list.size(), static_cast<size_t>(file_list_limit));
  EXPECT_TRUE(messages_besides_sort_box().empty());  // silently
  mode_clear(mb::host_mode);
  host_filespec = "* * A1";
}

TEST_F(Loader, AFetchOfTheHostListAsksTheTransferProgram) {
  FakePrograms programs;
  mouseenabled = 9999;  // no mouse to switch off for a child
  for (const char* p : {"cp78cmd", "cp78copy", "mytecmd", "mytecopy"}) programs.nul_recorder(p);
  lst_file_name.set("C:\\FOLDRIX.LST");
  host_session_list.set("LISTFILE");
  host_session_name.set("Ha");
  host_session_file_name_out.set("C:\\#HOST.CMD");
  auto transfer_log = [&] { return lines_of(test_files::slurp(c_ / "#HOST.CMD")); };
  use_protocol(0);
  mode_set(mb::host_mode);
  host_refresh_pending = 0;
  // No host list file: it is fetched, kinds 9, 6 and 4.
  EXPECT_EQ(get_files_list(1, 1, 1, 1, mf_mode, 0), -2);
  const std::string lst = (c_ / "FOLDRIX.LST").string();
  EXPECT_EQ(programs.runs("cp78cmd"), (std::vector<std::vector<std::string>>{
                                          {"/a", "LISTFILE", "*", "*", "A1", "(date", "exec", "[ENTER]"}, {"[CLEAR]"}}));
  EXPECT_EQ(programs.runs("cp78copy"),
            (std::vector<std::vector<std::string>>{{"Ha:cms", "exec", "a", lst, "/t", "/q"}}));
  EXPECT_EQ(shown_messages().front(), "timed: Can't open a NEW MF FILE list file: C:\\FOLDRIX.LST");
  // The next fetch asks first; No reads the file as it is, without a fetch.
  EXPECT_EQ(host_refresh_pending.load(), 1);
  const size_t logged = transfer_log().size();
  // One log line for each program started: two runs of cp78cmd and one of cp78copy.
  EXPECT_EQ(logged, 3u);
  test_files::spit(c_ / "FOLDRIX.LST", host_line("PROFILE", "EXEC", "A1", "       1") + "\n");
  host_filespec = "* * *";
  // Answers the question that the earlier fetch left pending. The log must not grow, and the
  // pending flag drops back to 0.
  push_box_answer(0);
  EXPECT_EQ(get_files_list(1, 1, 1, 1, mf_mode, 0), 0);
  EXPECT_EQ(transfer_log().size(), logged);
  EXPECT_EQ(host_refresh_pending.load(), 0);
  // MYTE needs no clearing: two requests only.
  use_protocol(3);
  // The flag is 0 again, so it takes the missing file to cause a fetch under the new protocol.
  fs::remove(c_ / "FOLDRIX.LST");
  get_files_list(1, 1, 1, 1, mf_mode, 0);
  EXPECT_EQ(programs.runs("mytecmd"),
            (std::vector<std::vector<std::string>>{{"/a", "LISTFILE", "*", "*", "A1", "(date", "exec"}}));
  EXPECT_EQ(programs.runs("mytecopy"), (std::vector<std::vector<std::string>>{{"Ha:cms", "exec", "a", lst}}));
  EXPECT_EQ(transfer_log().size(), logged + 2);
  // Escape on the question cancels and keeps it pending.
  push_box_answer(27);
  EXPECT_EQ(get_files_list(1, 1, 1, 1, mf_mode, 0), -3);
  EXPECT_EQ(transfer_log().size(), logged + 2);
  // The flag was 1 on entry because the fetch just before set it. Cancelling keeps it, so the next
  // load asks again.
  EXPECT_EQ(host_refresh_pending.load(), 1);
  mode_clear(mb::host_mode);
  host_refresh_pending = 0;
  host_filespec = "* * A1";
}

TEST_F(Loader, TheFilespecsAtStartAndTheirHistories) {
  host_fname.set("PRO*");
  host_ftype.set("EXEC");
  host_fmode.set("A1");
  set_list_filespecs("*.C");
  EXPECT_EQ(pc_filespec, "*.C");
  // One call sets the filespec of each PC list kind alike; the host filespec is built instead from
  // the three host settings, joined with blanks.
  for (const std::string* s : {&tag_filespec, &backup_filespec, &show_all_filespec, &grep_filespec, &entire_filespec})
    EXPECT_EQ(*s, "*.C");
  EXPECT_EQ(host_filespec, "PRO* EXEC A1");
  // The counts and last entries checked below hold only if the histories start out empty.
  for (char k : {'D', 'F', 'V', 'X'}) q_free(*history_queue(k));
  store_current_dir_filespec();
  EXPECT_STREQ(q_last(*history_queue('D')), "C:\\WORK");
  EXPECT_STREQ(q_last(*history_queue('F')), "*.C");
  EXPECT_STREQ(q_last(*history_queue('V')), "PRO* EXEC A1");
  // The five filespecs are all "*.C" at this point, so storing each text once leaves a single
  // entry.
  EXPECT_EQ(q_count(*history_queue('X')), 1);  // the five others, each once
  for (char k : {'D', 'F', 'V', 'X'}) q_free(*history_queue(k));
  // The filespecs are global, so the usual values are put back for the tests that follow.
  set_list_filespecs("*.*");
  host_filespec = "* * A1";
}

}  // namespace
