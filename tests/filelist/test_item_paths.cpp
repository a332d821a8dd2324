// Item paths and host names: the directory and full name of an item in
// every kind of list, the prompt texts, the host name rules of the
// extension translation table, entering a directory item, the host session
// prompt and the checks before a per-file operation.
#include "filelist/item_paths.h"

#include <gtest/gtest.h>

#include "core/clock_thread.h"
#include "core/launch.h"
#include "core/timer_threads.h"
#include "include/key_codes.h"
#include "state/ext_translation.h"
#include "tests/filelist/list_fixture.h"
#include "tests/tree/tree_fixture.h"
#include "tree/destination.h"

namespace {

using namespace list_test;

// The translation table, the suppression switch and the popup hook are globals that outlive a
// test, so they are reset around each one. The tests fill file_list by hand through pc_entry and
// queue key strokes in the input pipe before the call that reads them.
class ItemPaths : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    clear_ext_translations();
    item_path_suppressed = 0;
  }
  void TearDown() override {
    clear_ext_translations();
    popup_item_file_name_hook = saved_popup_item_;
    ListTest::TearDown();
  }
  static void keys(std::initializer_list<int> codes) {
    for (int c : codes) platform::input_pipe().write({static_cast<uint16_t>(c), 0, 0});
  }
  static void type(const std::string& text) {
    // The loop variable is unsigned so that a character above 127 keeps its positive code when it
    // widens to the pipe's 16 bits.
    for (unsigned char c : text) platform::input_pipe().write({c, 0, 0});
  }
  // Entries as the loader makes them.
  static FileListEntry pc_entry(const std::string& real_name, const std::string& location = "") {
    FileListEntry e;
    // The split is at the first dot: "a.b.c" gives the name "a" and the extension "b.c", and
    // ".profile" gives an empty name. Without a dot, npos as the length takes the whole text as
    // the name.
    const size_t dot = real_name.find('.');
    e.name = real_name.substr(0, dot);
    e.ext = dot == std::string::npos ? std::string() : real_name.substr(dot + 1);
    e.real_name = real_name;
    e.location = location;
    return e;
  }
  // Taken when the fixture is constructed, before a test body can replace the hook, so TearDown
  // puts back the value from before the test.
  std::string (*saved_popup_item_)(int) = popup_item_file_name_hook;
};

std::string todo_item_name(int item) { return item == 0 ? "C:\\TODO\\list.txt" : "plain.txt"; }

TEST_F(ItemPaths, TheDirectoryAndFullNameOfAnItem) {
  file_list = {pc_entry("report.txt", "D:\\A"), pc_entry("Report.TXT", "D:\\B"), pc_entry("*DELETED", "D:\\C")};
  file_list[2].name = "*DELETED";
  // One disk with a single directory below its root, so cur_dir 0 is the root and cur_dir 1 is
  // C:\TREEDIR.
  tree_test::make_tree({{"C:\\", {{1, "TREEDIR"}}}});
  popup_item_file_name_hook = todo_item_name;
  todo_file_directory.set("C:\\TODOS\\");
  struct Case {
    const char* what;
    int n, with_path;
    std::function<void()> set;
    const char* want_path;
    const char* want_name;
  } cases[] = {
      {"a plain list: the current path, the real name", 0, 1, [] {}, "C:\\WORK", "C:\\WORK\\report.txt"},
      {"the other name of another case", 1, 1, [] {}, "C:\\WORK", "C:\\WORK\\Report.TXT"},
      {"without the path", 1, 0, [] {}, "C:\\WORK", "Report.TXT"},
      {"over the tree: the tree's directory", 0, 1,
       [] {
         display_mode = display_tree;
         cur_dir = 1;
       },
       "C:\\TREEDIR", "C:\\TREEDIR\\report.txt"},
      {"a missing directory: the path being handled", 0, 1,
       [] {
         display_mode = display_tree;
         mode_set(mb::missing_dir_mode);
       },
       "C:\\WORK", "C:\\WORK\\report.txt"},
      {"a list over many directories: the item's own", 1, 1, [] { mode_set(mb::show_all_mode); }, "D:\\B",
       "D:\\B\\Report.TXT"},
      {"suppressed: the name alone", 0, 1, [] { item_path_suppressed = 1; }, "", "report.txt"},
      {"a root loses no more than its backslash", 0, 1, [] { current_path.set("C:\\"); }, "C:", "C:\\report.txt"},
      {"a todo item names its own directory", 0, 1,
       [] {
         mode = special_edit_mode;
         current_popup_code = 194;
       },
       "C:\\TODO", "C:\\TODO\\list.txt"},
      {"a todo item without one: the popup's", 1, 1,
       [] {
         mode = special_edit_mode;
         current_popup_code = 194;
       },
       "C:\\TODOS", "C:\\TODOS\\plain.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The set functions change globals, so each case starts again from a plain PC list in C:\WORK.
    // Without this the tree display or the SHOW ALL bit of one case would decide the path of the
    // next.
    mode_bits_reset();
    mode = pc_mode;
    display_mode = display_pc_list;
    current_popup_code = 0;
    current_path.set("C:\\WORK");
    item_path_suppressed = 0;
    cur_dir = 0;
    c.set();
    std::string path, name;
    EXPECT_EQ(setup_path(c.n, path), 0);
    EXPECT_EQ(path, c.want_path);
    EXPECT_EQ(setup_filename(c.n, name, c.with_path), 0);
    EXPECT_EQ(name, c.want_name);
  }
  // The last case leaves popup code 194 and the special edit mode behind, so they are put back for
  // whatever runs next.
  item_path_suppressed = 0;
  current_popup_code = 0;
  mode = pc_mode;
}

TEST_F(ItemPaths, AGoneItemOfAListOverManyDirectoriesHasNoPath) {
  // The item does have a location of its own, D:\A, yet the "*DELETED" in its name is enough to
  // refuse it.
  file_list = {pc_entry("a.txt", "D:\\A")};
  file_list[0].name = "*DELETED";
  mode_set(mb::show_all_mode);
  clock_thread_run = 1;
  // Each refusal shows a box that has to be answered, so one Enter is queued for each of the two
  // calls.
  push_box_answer(key::enter);
  // Both texts start as "x" to prove that a refusal empties them instead of leaving the old value
  // for the caller to use.
  std::string path = "x", name = "x";
  EXPECT_EQ(setup_path(0, path), -1);
  EXPECT_EQ(path, "");
  push_box_answer(key::enter);
  EXPECT_EQ(setup_filename(0, name, 1), -1);
  EXPECT_EQ(name, "");  // never the current directory instead
  clock_thread_run = 0;
  EXPECT_EQ(shown_messages().front(), "confirm: ERROR:  File Deleted, can't use it's path.");
}

TEST_F(ItemPaths, ThePromptTextIsUpperCaseAndTheFullNameIsNot) {
  file_list = {pc_entry("report.txt")};
  file_list[0].fn = "report";
  file_list[0].ft = "txt";
  file_list[0].fm = "A1";
  std::string buffer;
  set_buffer_edit(26, buffer, 0, pc_mode);
  EXPECT_EQ(buffer, "REPORT.TXT");
  set_buffer_edit(26, buffer, 0, tree_mode);
  EXPECT_EQ(buffer, "");  // the editors in the tree
  // While a file function runs the prompt holds the whole path; before that, the same call gave
  // only the name.
  mode_set(mb::file_function_running);
  set_buffer_edit(26, buffer, 0, pc_mode);
  EXPECT_EQ(buffer, "C:\\WORK\\REPORT.TXT");
  mode_clear(mb::file_function_running);
  mode_set(mb::host_mode);
  // The session name is put into upper case as well, so "Ha" becomes the prefix "HA: " in front of
  // the host name, type and mode.
  host_session_name.set("Ha");
  set_buffer_edit(67, buffer, 0, mf_mode);
  EXPECT_EQ(buffer, "HA: REPORT TXT A1");
  // The same host item with another function number gets an empty prompt, so the text depends on
  // the number and not only on the list.
  set_buffer_edit(5, buffer, 0, mf_mode);
  EXPECT_EQ(buffer, "");
  mode_clear(mb::host_mode);
  // The checks before an operation end with the real full name.
  clear_shown_messages();
  // The queued 27 is the answer to the overwrite question and comes back unchanged as the result.
  // The buffer is filled in all the same, so a caller must test the result and not the buffer.
  push_box_answer(27);
  std::string path = "C:\\WORK";
  EXPECT_EQ(general_setup_proc(15, 0, 1, buffer, path, pc_mode), 27);
  EXPECT_EQ(buffer, "C:\\WORK\\report.txt");
  const std::vector<std::string> question{"ask: File Exists: DELETE REPORT.TXT over C:\\WORK"};
  EXPECT_EQ(shown_messages(), question);
  // A special copy asks nothing here.
  EXPECT_EQ(general_setup_proc(18, 0, 1, buffer, path, pc_mode), 0);
  // No answer is queued for this call, and the unchanged message list shows that no question was
  // put.
  EXPECT_EQ(shown_messages(), question);
  // A gone item is refused.
  file_list[0].name = "*DELETED";
  // The -1 of a refusal differs from the 27 above, which lets a caller tell a gone item from the
  // user's own answer.
  EXPECT_EQ(general_setup_proc(15, 0, 1, buffer, path, pc_mode), -1);
  EXPECT_EQ(shown_messages().front(), question.front());
}

TEST_F(ItemPaths, HostNamesFromTheExtensionTable) {
  // One text and one binary extension, entered in different case, so that the lookups below have
  // to match "txt" with "TXT" and "ZIP" with "zip".
  add_ext_translation("TXT", "TEXT", 0);
  add_ext_translation("zip", "ZIPFILE", 1);
  struct Case {
    const char* real_name;
    const char* fn;
    const char* ft;
    int binary;
  } cases[] = {
      {"notes.txt", "notes", "TEXT", 0},
      {"Archive.ZIP", "Archive", "ZIPFILE", 1},  // the table ignores case
      {"Makefile", "Makefile", "X", 0},
      {"averylongname.c", "averylon", "c", 0},
      {"x.verylongext", "x", "verylong", 0},
      {".profile", "X", "profile", 0},
  };
  // An extension in the table is replaced by its host type; any other is kept in its own case and
  // cut to eight characters, as "verylongext" becomes "verylong". An empty name or type becomes
  // "X", because a host name needs both parts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.real_name);
    file_list = {pc_entry(c.real_name)};
    set_MF_name(0);
    EXPECT_EQ(file_list[0].fn, c.fn);
    EXPECT_EQ(file_list[0].ft, c.ft);
    EXPECT_EQ(file_list[0].fm, "A1");
    EXPECT_EQ(file_list[0].binary, c.binary);
  }
  struct Type {
    const char* type;
    const char* ext;
    int binary;
  } types[] = {{"TEXT", "TXT", 0}, {"zipfile", "zip", 1}, {"X", "", 0},     {"EXECBIN", "EXE", 1},
               {"ABCDBIN", "ABC", 1}, {"BIN", "", 1},       {"SCRIPT", "SCR", 0}};
  // The way back from host type to extension. A type outside the table gives its first three
  // letters; a type ending in BIN is binary and loses that ending first, so "ABCDBIN" becomes
  // "ABCD" and then "ABC", while "BIN" alone leaves nothing. "X" stands for no extension.
  for (const Type& t : types) {
    SCOPED_TRACE(t.type);
    // The "?" shows that the extension is written even when the result is empty.
    std::string ext = "?";
    EXPECT_EQ(set_type(t.type, ext, 0), t.binary);
    EXPECT_EQ(ext, t.ext);
  }
  struct Convert {
    const char* text;
    const char* pc;
    int binary;
  } converts[] = {{"PROFILE TEXT", "PROFILE.TXT", 0}, {"DATA EXECBIN", "DATA.EXE", 1},
                  {"NOTE X", "NOTE.", 0},            {"LIST SCRIPT", "LIST.SCR", 0}};
  for (const Convert& c : converts) {
    SCOPED_TRACE(c.text);
    // The PC name comes back in the global rs and the binary flag both as the result and in rc.
    // The 99 proves that rc is really set, also when the flag is 0.
    rc = 99;
    EXPECT_EQ(convert_mf_to_pc_name(c.text), c.binary);
    EXPECT_EQ(rs.get(), c.pc);
    EXPECT_EQ(rc.load(), c.binary);
  }
  file_list = {pc_entry("a.b")};
  file_list[0].fn = "PROFILE";
  file_list[0].ft = "EXEC";
  file_list[0].fm = "A1";
  std::string host;
  format_mf_item_name(0, host);
  EXPECT_EQ(host, "PROFILE EXEC A1");
  // An empty type takes its blank with it, so mode follows name after a single space.
  file_list[0].ft = "";
  format_mf_item_name(0, host);
  EXPECT_EQ(host, "PROFILE A1");
}

TEST_F(ItemPaths, TransferTexts) {
  tree_test::make_tree({{"C:\\", {}}});
  file_list = {pc_entry("data.bin")};
  file_list[0].fn = "DATA";
  file_list[0].ft = "BIN";
  file_list[0].fm = "A1";
  std::string pc, host;
  seup_path_proc(0, pc, host);
  EXPECT_EQ(pc, "C:\\WORK\\data.bin");
  EXPECT_EQ(host, "DATA BIN A1");
  // With the tree cursor on the host disk the chosen destination is the PC side.
  main_frame_name.set("MF:");
  tree_test::make_tree({{"MF:\\", {}}, {"C:\\", {}}});
  cur_disk = 0;
  cur_dir = 0;
  destination_dir_path = "D:\\IN";
  seup_path_proc(0, pc, host);
  EXPECT_EQ(pc, "D:\\IN\\data.bin");
  destination_dir_path.clear();
}

TEST_F(ItemPaths, EnteringADirectoryItem) {
  file_list = {pc_entry("SUB"), pc_entry("..", ""), pc_entry("dir.ext")};
  // The parent item is an empty name with a lone dot as extension, which is what splitting ".." at
  // its first dot gives.
  file_list[1].name = "";
  file_list[1].ext = ".";
  struct Case {
    int n;
    const char* path;
    const char* want_path;
    const char* want_name;
  } cases[] = {
      {0, "C:\\WORK", "C:\\WORK\\SUB", "SUB"},         {2, "C:\\WORK", "C:\\WORK\\dir.ext", "dir.ext"},
      {0, "C:\\", "C:\\SUB", "SUB"},                   {1, "C:\\WORK\\INNER", "C:\\WORK", "WORK"},
      {1, "C:\\WORK", "C:\\", "C:\\"},                 {1, "NOSLASH", "NOSLASH", "NOSLASH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.n));
    // The results arrive in the globals jump_path and jump_name. Going down from the root adds no
    // second backslash, going up from C:\WORK keeps the root's backslash, and a path without any
    // backslash stays as it is.
    vx_test_list_dir_proc(c.n, c.path);
    EXPECT_EQ(jump_path, c.want_path);
    EXPECT_EQ(jump_name, c.want_name);
  }
  jump_path.clear();
  jump_name.clear();
}

TEST_F(ItemPaths, TheHostSessionMustBeHAndALowerCaseLetter) {
  // Only the first two characters are edited; the rest, "-session", must survive the change.
  host_session_name.set("Ha-session");
  // "HA" and "ha" are refused, "Hb" is taken.
  for (const char* typed : {"HA", "ha", "Hb"}) {
    // End and two backspaces empty the two-character field before the next try is typed. All three
    // tries are queued ahead because a single call keeps asking until one is accepted.
    keys({key::end, key::backspace, key::backspace});
    type(typed);
    keys({13});
  }
  EXPECT_EQ(get_mainframe_session(), 1);
  EXPECT_EQ(host_session_name.get(), "Hb-session");
  // An empty pipe shows that the call read every try and stopped at the third.
  EXPECT_EQ(platform::input_pipe().size(), 0u);
  int refusals = 0;
  for (const std::string& m : shown_messages()) {
    if (m == "confirm: ERROR: must be in the FORM \"Hx\" where x= lowercase a,b,c,d,e,f..") ++refusals;
  }
  EXPECT_EQ(refusals, 2);
  // Escape returns 27 and leaves the stored name alone.
  keys({key::esc});
  EXPECT_EQ(get_mainframe_session(), 27);
  EXPECT_EQ(host_session_name.get(), "Hb-session");
  host_session_name.set("H");
  EXPECT_EQ(get_mainframe_session(), 1);  // a name of one character asks nothing
}

TEST_F(ItemPaths, CopiesUpToABlank) {
  struct Case {
    const char* src;
    int n;
    const char* want;
    int answer;
  } cases[] = {{"PROFILE  EXEC", 9, "PROFILE", 1}, {"ABCDEFGHIJK", 9, "ABCDEFGHI", -1}, {"", 9, "", 8}, {" X", 9, "", 8}};
  // The result tells how the copy ended: 1 at a blank, -1 when n characters were taken without
  // meeting one, and 8 when there was nothing to copy. "ABCDEFGHIJK" with a limit of 9 gives
  // "ABCDEFGHI" and -1. In each case the old text is replaced.
  for (const Case& c : cases) {
    std::string out = "old";
    EXPECT_EQ(nstrncpy(out, c.src, c.n), c.answer) << c.src;
    EXPECT_EQ(out, c.want) << c.src;
  }
}

TEST_F(ItemPaths, TheFilespecLineOfTheHostListFile) {
  host_filespec = "PRO* * A1";
  // Called twice on the same file to show that the line is appended and the first one is kept.
  mf_store_filespec("C:\\HOST.LST");
  mf_store_filespec("C:\\HOST.LST");
  EXPECT_EQ(test_files::slurp(c_ / "HOST.LST"), " ##    PRO* * A1               \n ##    PRO* * A1               \n");
  // A directory of that name cannot be opened as a file, which brings out the error message.
  fs::create_directories(c_ / "ADIR");
  mf_store_filespec("C:\\ADIR");
  EXPECT_EQ(shown_messages().back(), "timed: Can't open MF File LIST file: C:\\ADIR");
}

}  // namespace
