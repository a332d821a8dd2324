/*
 * Runs the installation steps against scratch drives and checks the messages, settings and files
 * they leave. Answers to boxes and keys for prompts go into two separate queues, and both must be
 * filled before the call that uses them, in the order the questions come. The set-up works once
 * per run, so a test that needs it twice clears auto_setup_done in between. The copying is also
 * called directly, with a missing file, with source and target the same, and with file system
 * faults.
 */
#include <sys/stat.h>

#include <cstdlib>

#include "include/key_codes.h"
#include "language/install_files.h"
#include "platform/drives.h"
#include "platform/faulty_file_system.h"
#include "platform/result_codes.h"
#include "tests/language/test_profile_writer_support.h"
#include "tree/drives.h"

using namespace test_options;

namespace {

// Keeps the messages that start with the given kind and drops the prefix; the 2 stands for the
// colon and the blank. For "ask", "ask: Is this a MONO DISPLAY" becomes "Is this a MONO DISPLAY".
std::vector<std::string> messages_of(const std::string& kind) {
  std::vector<std::string> out;
  for (const std::string& m : shown_messages())
    if (m.rfind(kind + ": ", 0) == 0) out.push_back(m.substr(kind.size() + 2));
  return out;
}

// The prompts asked, as they echo on the message line.
std::vector<std::string> prompts_asked() {
  std::vector<std::string> out;
  for (const std::string& m : messages_of("say_position"))
    if (m.rfind("Enter ", 0) == 0) out.push_back(m);
  return out;
}

// Types the answer of the next prompt: its offered text wiped, text, Enter.
void answer_prompt(const std::string& text) {
  // Without this key the typed text would meet the default already in the field.
  platform::input_pipe().write({static_cast<uint16_t>(key::c_bs), 0, 0});
  // Taken as unsigned char so that a byte above 127 stays between 128 and 255 and does not turn
  // negative on the way to a key code.
  for (unsigned char c : text) platform::input_pipe().write({c, 0, 0});
  platform::input_pipe().write({static_cast<uint16_t>(key::enter), 0, 0});
}
// Takes what the next prompts offer.
void accept_prompts(int count) {
  for (int i = 0; i < count; ++i) platform::input_pipe().write({static_cast<uint16_t>(key::enter), 0, 0});
}
void escape_prompt() { platform::input_pipe().write({static_cast<uint16_t>(key::esc), 0, 0}); }

// An empty string stands for a failed query, so a comparison with a real path fails instead of
// reading a half-filled value.
std::string current_path() {
  std::string p;
  return get_path(p) == 0 ? p : std::string();
}

bool shown(const std::string& part) {
  for (const std::string& m : shown_messages())
    if (m.find(part) != std::string::npos) return true;
  return false;
}

// SetUp gives each file its own name as part of its contents, so a copy that landed under the
// wrong name would be noticed.
const char* const product_files[] = {"foldrix",      "folxpro",      "FOLDRIX.HLP", "FOLDRIX4.HLP",
                                     "FOLDRIX5.HLP", "FOLDRIX6.HLP", "FOLXDEF.DOC", "FOLXDEF.INS"};

// Drive C: is the scratch directory; the product files lie in its "dist".
class Install : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    // D: is a directory inside C:, so everything written to either drive stays within the scratch
    // directory.
    sandbox_.drives("C=" + dir_.string() + ";D=" + (dir_ / "d").string());
    ::setenv("VISUAL", "myvisual", 1);
    fs::create_directories(dir_ / "dist");
    fs::create_directories(dir_ / "d");
    for (const char* f : product_files) spit(dir_ / "dist" / f, std::string("contents of ") + f);
    // Gives the compiler its execute permission, which the quick install test expects to find on
    // the copy as well.
    fs::permissions(dir_ / "dist" / "folxpro", fs::perms::owner_all);
    install_source_directory = (dir_ / "dist").string();
    mode_set(mb::install_mode);
  }
  void TearDown() override {
    ::unsetenv("VISUAL");
    quick_install = 0;  // no setting: the snapshot does not put it back
    OptionsTest::TearDown();
  }
};

// Only trailing blanks are cut; leading ones stay and their number is returned. "  abc  " becomes
// "  abc" with 2, so the caller can skip to the text. A string of blanks becomes empty with 0, and
// a leading tab is not counted as a blank.
TEST_F(Install, TrimBlanksBeginEnd) {
  struct Case {
    const char* in;
    const char* cut;
    size_t at;
  };
  const Case cases[] = {{"  abc  ", "  abc", 2}, {"", "", 0}, {"   ", "", 0}, {"x", "x", 0}, {"\tx ", "\tx", 0}};
  for (const Case& c : cases) {
    std::string t = c.in;
    EXPECT_EQ(trim_blanks_begin_end(t), c.at) << c.in;
    EXPECT_EQ(t, c.cut) << c.in;
  }
}

// A bare file name gets the set-up directory in front, with the backslash added when the directory
// lacks it. A name that already has a drive and path stays as it is.
TEST_F(Install, NormalSetupCompletesBareNames) {
  set_text_setting(sid::setup_directory, "C:\\FOLDRIX");
  set_text_setting(sid::prm_file_name, "D:\\ELSEWHERE.PRM");
  install_doc_file_name.set("FOLXDEF.INS");
  EXPECT_EQ(normal_setup_proc(), 0);
  EXPECT_EQ(text_of(sid::tree_lst_file_name), "C:\\FOLDRIX\\FOLDRIX.DAT");
  EXPECT_EQ(text_of(sid::pro_exe_file_name), "C:\\FOLDRIX\\FOLXPRO.EXE");
  EXPECT_EQ(text_of(sid::prm_file_name), "D:\\ELSEWHERE.PRM");
  EXPECT_EQ(install_doc_file_name.get(), "C:\\FOLDRIX\\FOLXDEF.INS");
  EXPECT_EQ(text_of(sid::editor_file_name), "EPM.EXE");  // not a file name of the set-up
  // With no set-up directory there is nothing to put in front, so the bare name must come through
  // unchanged.
  set_text_setting(sid::setup_directory, "");
  set_text_setting(sid::lst_file_name, "FOLDRIX.LST");
  normal_setup_proc();
  EXPECT_EQ(text_of(sid::lst_file_name), "FOLDRIX.LST");
  // Leaves both document names bare again, since they would otherwise carry this test's directory
  // into the next one.
  profile_doc_file_name.set("FOLXDEF.DOC");
  install_doc_file_name.set("FOLXDEF.INS");
}

TEST_F(Install, QuickInstallAsksOneQuestion) {
  // A single yes is queued, because quick install must ask nothing further.
  push_box_answer(1);
  EXPECT_EQ(auto_setup_proc(), 0);
  EXPECT_EQ(messages_of("ask"), std::vector<std::string>{"Do you want QUICK INSTALL (NO USER INPUT)"});
  EXPECT_TRUE(prompts_asked().empty());
  EXPECT_EQ(quick_install.load(), 1);
  EXPECT_EQ(text_of(sid::setup_directory), "C:\\FOLDRIX\\");
  EXPECT_EQ(text_of(sid::default_path), "C:\\FOLDRIX\\");
  EXPECT_EQ(text_of(sid::def_file_name), "C:\\FOLDRIX\\FOLDRIX.DEF");
  EXPECT_EQ(text_of(sid::pro_exe_file_name), "C:\\FOLDRIX\\FOLXPRO.EXE");
  EXPECT_EQ(new_pro_file_name.get(), "C:\\FOLDRIX\\FOLDRIX.PRO");
  // Both editors come from VISUAL, which SetUp has set to myvisual.
  EXPECT_EQ(text_of(sid::editor_file_name), "myvisual");
  EXPECT_EQ(text_of(sid::tiny_editor_file_name), "myvisual");
  EXPECT_EQ(text_of(sid::pager_file_name), "FOLDRIX_VIEWER");
  EXPECT_TRUE(shown("Dir: C:\\FOLDRIX doesn't exist.  Creation successful!"));
  EXPECT_TRUE(shown("confirm: CREATING C:\\FOLDRIX\\FOLDRIX.DEF for FIRST TIME USER!"));
  // The product files are in the new directory, the program still runnable.
  for (const char* f : product_files) EXPECT_EQ(slurp(dir_ / "FOLDRIX" / f), std::string("contents of ") + f) << f;
  EXPECT_EQ(::access((dir_ / "FOLDRIX" / "folxpro").c_str(), X_OK), 0);
  EXPECT_TRUE(shown("  COPYING FOLDRIX Files was SUCCESSFUL.  "));
  EXPECT_EQ(current_path(), "C:\\FOLDRIX");
  // At most once per run.
  clear_shown_messages();
  EXPECT_EQ(auto_setup_proc(), 0);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(Install, QuestionsAndPromptsWithoutQuickInstall) {
  // Boxes take 1 as yes and 0 as no. Declining the quick install brings the display question and
  // then the four prompts, whose keys wait in the input pipe.
  push_box_answer(0);  // no quick install
  push_box_answer(1);  // a mono display
  answer_prompt("D:");
  // The blanks on both sides must be gone from the stored setting.
  answer_prompt("  myedit  ");
  answer_prompt("tiny");
  answer_prompt("view");
  EXPECT_EQ(auto_setup_proc(), 0);
  EXPECT_EQ(messages_of("ask"),
            (std::vector<std::string>{"Do you want QUICK INSTALL (NO USER INPUT)", "Is this a MONO DISPLAY"}));
  EXPECT_EQ(prompts_asked(),
            (std::vector<std::string>{"Enter INSTALLATION PATH: ", "Enter Editor to assign to 'E' Key: ",
                                      "Enter Editor to assign to 'T' Key: ", "Enter Viewer to assign to 'V' Key: "}));
  EXPECT_EQ(get_numeric_setting(sid::mono_flag), 1);
  EXPECT_EQ(get_numeric_setting(sid::default_mono_colors_flag), 1);
  // The bare drive gets a backslash and becomes its root, so file names follow it directly, as in
  // D:\FOLDRIX.HLP. The root exists already, hence no message about a creation.
  EXPECT_EQ(text_of(sid::setup_directory), "D:\\");
  EXPECT_EQ(text_of(sid::help_file_name), "D:\\FOLDRIX.HLP");
  EXPECT_EQ(text_of(sid::editor_file_name), "myedit");
  EXPECT_EQ(text_of(sid::tiny_editor_file_name), "tiny");
  EXPECT_EQ(text_of(sid::pager_file_name), "view");
  EXPECT_FALSE(shown("Creation successful"));
  EXPECT_TRUE(fs::exists(dir_ / "d" / "FOLDRIX.HLP"));
}

TEST_F(Install, PathNamingAFileIsAskedAgain) {
  spit(dir_ / "AFILE", "x");
  push_box_answer(0);
  push_box_answer(0);
  answer_prompt("C:\\AFILE");
  // The answer to the repeated prompt. Neither NEWDIR nor SUB exists, so both levels have to be
  // created.
  answer_prompt("C:\\NEWDIR\\SUB");
  // The three left are the two editors and the viewer; their offered texts are taken.
  accept_prompts(3);
  EXPECT_EQ(auto_setup_proc(), 0);
  EXPECT_TRUE(shown("*** ERROR: Directory Creation FAILED!  File exists with same name. ***"));
  EXPECT_TRUE(shown("Requested Directory doesn't exist!  Creation successful!"));
  EXPECT_TRUE(fs::is_directory(dir_ / "NEWDIR" / "SUB"));
  EXPECT_EQ(text_of(sid::setup_directory), "C:\\NEWDIR\\SUB\\");
  EXPECT_EQ(clock_.slept_ms(), 100 + 2000);  // the beep, then the error stays
}

// An empty answer names no directory: the file names stay bare, no new profile name is formed, and
// the copy step sees source and target as the same place.
TEST_F(Install, EmptyPathLeavesTheFileNames) {
  push_box_answer(0);
  push_box_answer(0);
  answer_prompt("");
  accept_prompts(3);
  EXPECT_EQ(auto_setup_proc(), 0);
  EXPECT_EQ(text_of(sid::def_file_name), "FOLDRIX.DEF");
  EXPECT_EQ(new_pro_file_name.get(), "");
  EXPECT_TRUE(shown("CAN'T COPY FILES OVER THEMSELVES.  FOLDRIX ASSUMES THIS IS A DEMO!!!"));
  EXPECT_FALSE(shown("COPYING FOLDRIX Files was"));
}

TEST_F(Install, EscapeCancelsAndNothingIsWritten) {
  // Points the profile into the scratch directory, so that a file written in spite of the cancel
  // would be found by the check below.
  set_text_setting(sid::def_file_name, path("FOLDRIX.DEF"));
  // 27 is the code of Escape, here given to the very first question.
  push_box_answer(27);
  push_box_answer(13);  // the closing any-key prompt
  EXPECT_EQ(store_vx_def(1, 0), store_cancelled);
  EXPECT_TRUE(shown("USER has ABORTED FOLDRIX installation!"));
  EXPECT_FALSE(fs::exists(dir_ / "FOLDRIX.DEF"));
  // Escape at a later prompt cancels too.
  auto_setup_done = 0;
  clear_shown_messages();
  push_box_answer(0);
  push_box_answer(0);
  answer_prompt("C:\\X");
  escape_prompt();
  push_box_answer(13);
  // Called directly, the set-up returns the Escape code itself, whereas store_vx_def above turns
  // it into store_cancelled.
  EXPECT_EQ(auto_setup_proc(), 27);
  EXPECT_TRUE(shown("USER has ABORTED FOLDRIX installation!"));
}

TEST_F(Install, SetupSwitchAsksForConfirmationAndWritesTheProfile) {
  // SetUp switched install mode on; this test covers the set-up started without it.
  mode_clear(mb::install_mode);
  set_text_setting(sid::pro_exe_file_name, "no_such_compiler_here");
  push_box_answer(1);  // quick install: the confirmation is taken as given
  push_box_answer(13);  // the missing-compiler box
  EXPECT_EQ(auto_setup_and_store(), 0);
  EXPECT_TRUE(fs::exists(dir_ / "FOLDRIX" / "FOLDRIX.DEF"));
  EXPECT_EQ(text_of(sid::pro_file_name), "C:\\FOLDRIX\\FOLDRIX.PRO");

  auto_setup_done = 0;
  // The first half left this at 1, so it is cleared along with the once-per-run flag before the
  // questions are asked afresh.
  quick_install = 0;
  clear_shown_messages();
  // Removes the file of the first half. Otherwise its presence would say nothing about whether the
  // refused confirmation was respected.
  fs::remove(dir_ / "FOLDRIX" / "FOLDRIX.DEF");
  push_box_answer(0);
  push_box_answer(0);
  // Four this time, as the installation path is accepted along with the two editors and the
  // viewer.
  accept_prompts(4);
  push_box_answer(0);  // "Please CONFIRM CREATION of ...": no
  push_box_answer(13);  // the closing any-key prompt
  EXPECT_EQ(auto_setup_and_store(), store_cancelled);
  EXPECT_TRUE(shown("ask: Please CONFIRM CREATION of C:\\FOLDRIX\\FOLDRIX.DEF"));
  EXPECT_FALSE(fs::exists(dir_ / "FOLDRIX" / "FOLDRIX.DEF"));
}

TEST_F(Install, CopyReportsMissingFilesAndCopiesOntoThemselves) {
  fs::remove(dir_ / "dist" / "FOLDRIX5.HLP");
  fs::create_directories(dir_ / "T");
  EXPECT_EQ(copy_foldrix_files("C:\\T"), 0);  // the answer of the closing message
  EXPECT_TRUE(shown("REQUIRED FOLDRIX FILES are MISSING!  INSTALL may FAIL!"));
  EXPECT_TRUE(shown("  COPYING FOLDRIX Files was only PARTIALLY SUCCESSFUL.  "));
  EXPECT_TRUE(fs::exists(dir_ / "T" / "FOLDRIX4.HLP"));
  EXPECT_FALSE(fs::exists(dir_ / "T" / "FOLXDEF.DOC"));  // the copying stopped

  clear_shown_messages();
  // Puts the missing file back so that the second call gets past the check for required files and
  // meets the identical directories instead.
  spit(dir_ / "dist" / "FOLDRIX5.HLP", "x");
  EXPECT_EQ(copy_foldrix_files("C:\\dist"), 10);
  EXPECT_TRUE(shown("CAN'T COPY FILES OVER THEMSELVES."));
  // Copying a file onto itself could empty it, so the contents are compared as well as the return
  // value.
  EXPECT_EQ(slurp(dir_ / "dist" / "foldrix"), "contents of foldrix");
  for (const auto& e : fs::directory_iterator(dir_ / "dist"))
    EXPECT_EQ(e.path().filename().string().rfind(".foldrix", 0), std::string::npos);
}

// A copy goes through the one safe writer: a disk that fills up, or a
// failing rename, leaves the old target whole and no temporary file.
TEST_F(Install, AFailedCopyLeavesTheOldTarget) {
  spit(dir_ / "d" / "FOLDRIX.HLP", "the old help");
  platform::FaultyFileSystem faults;
  // Step 0 runs out of space while writing; step 1 fails at the rename that would put the finished
  // copy in place. The two must return different codes.
  for (int step = 0; step < 2; ++step) {
    // Drops the fault of the step before, so each step meets one fault only.
    faults.clear();
    if (step == 0) faults.no_space_after(4);
    else faults.fail(platform::FsOp::rename, "FOLDRIX.HLP", EACCES);
    {
      // The faults apply only inside this block. The checks after it read the directory through
      // the ordinary file system.
      platform::ScopedFileSystem in_use(faults);
      EXPECT_EQ(install_copy_file((dir_ / "dist" / "FOLDRIX.HLP").string(), (dir_ / "d" / "FOLDRIX.HLP").string()),
                step == 0 ? rc_os::DISK_FULL : rc_os::ACCESS_DENIED);
    }
    EXPECT_EQ(slurp(dir_ / "d" / "FOLDRIX.HLP"), "the old help") << step;
    for (const auto& e : fs::directory_iterator(dir_ / "d")) {
      EXPECT_EQ(e.path().filename().string().rfind(".foldrix", 0), std::string::npos) << step;
    }
  }
  // The same copy without a fault succeeds, which shows that the failures above came from the
  // faults and not from the paths.
  EXPECT_EQ(install_copy_file((dir_ / "dist" / "FOLDRIX.HLP").string(), (dir_ / "d" / "FOLDRIX.HLP").string()), 0);
  EXPECT_EQ(slurp(dir_ / "d" / "FOLDRIX.HLP"), "contents of FOLDRIX.HLP");
}

TEST_F(Install, QuickInstallCopyMessagesAreTimed) {
  // Set by hand because the questions are skipped here; TearDown clears it. No box answer is
  // queued, so the messages must not wait for a key.
  quick_install = 1;
  fs::create_directories(dir_ / "Q");
  // The target already ends in a backslash, and the path shown must not get a second one.
  EXPECT_EQ(copy_foldrix_files("C:\\Q\\"), 0);
  EXPECT_TRUE(shown("confirm: PREPARING to COPY FOLDRIX Files to SETUP DIRECTORY!"));
  EXPECT_TRUE(shown("COPYING: C:\\Q\\FOLDRIX.HLP"));
}

}  // namespace
