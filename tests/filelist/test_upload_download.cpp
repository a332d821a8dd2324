/*
 * Runs uploads, downloads and package transfers against a shell script that takes the place of
 * almcopy. The script records its arguments and writes or copies files, so a test can check both
 * the command it was given and what ends up under WORK. Typed keys and box answers are queued
 * before the call that consumes them, and the messages are searched afterwards. Several tests end
 * by checking that no .foldrix entry stayed beside the target, whether the transfer worked or
 * failed.
 */
#include "filelist/upload_download.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input.h"
#include "filelist/host_transfer.h"
#include "platform/process.h"
#include "state/ext_translation.h"
#include "tests/filelist/list_fixture.h"
#include "tests/platform/fake_programs.h"
#include "tests/tree/tree_fixture.h"

namespace {

using namespace list_test;

const std::string missing_tail = " is missing!  Please check your PATH statement in your config.sys file.";

// The transfer program of the tests: it records its argument vectors, and
// for a receive writes "data of FN FT" into the PC file (a host file named
// in packages gets the package text), for a list receive every file the list
// names; an upload copies what it was given to sent.<n>. status is its exit.
std::string almcopy_script(const FakePrograms& p, int status, const std::string& package = {}) {
  const std::string dir = p.dir();
  // Each run appends its argument count and then the arguments, all ended by NUL, so arguments
  // with blanks stay whole. n starts at the number of sent files already there: the first upload
  // makes sent.0 and a later run does not overwrite it. The package text is the format of a
  // printf, which turns a written \r\n into CR LF. The exit comes last, so even a failing run has
  // written its files.
  return "#!/bin/sh\n"
         "printf '%s\\0' \"$#\" \"$@\" >> '" + dir + "/almcopy.nul'\n"
         "n=$(ls '" + dir + "' | grep -c '^sent')\n"
         "if [ \"$2\" = /FILEL ]; then\n"
         "  cp \"$1\" '" + dir + "/list.copy'; stat -c %a \"$1\" > '" + dir + "/list.mode'\n"
         "  tr -d '\\r' < \"$1\" | while read -r first rest; do\n"
         "    case \"$first\" in\n"
         "      Hc:*) last=; for w in $rest; do [ \"$w\" != /b ] && last=$w; done; printf 'listed %s' \"$last\" > \"$last\" ;;\n"
         "      *) cp \"$first\" '" + dir + "/sent.'$n; n=$((n+1)) ;;\n"
         "    esac\n"
         "  done\n"
         "else\n"
         "  case \"$1\" in\n"
         "    Hc:*) if [ \"$2\" = PACKAGE ]; then printf '" + package + "' > \"$4\";\n"
         "          else printf 'data of %s %s' \"${1#Hc:}\" \"$2\" > \"$4\"; fi ;;\n"
         "    *) cp \"$1\" '" + dir + "/sent.'$n ;;\n"
         "  esac\n"
         "fi\n"
         "exit " + std::to_string(status) + "\n";
}

class UploadDownload : public ListTest {
 protected:
  // Starts each test from the same settings; the file list state is global, so a test installs its
  // own entries.
  void SetUp() override {
    ListTest::SetUp();
    mouseenabled = 9999;  // no mouse to switch off for a child
    // This name becomes the Hc: prefix of host files. The script's case patterns spell it out too,
    // so both have to change together.
    host_session_name.set("Hc");
    host_session_file_name_out.set("");
    // The transfer list is created here, away from the download directory, which lets tests check
    // that TMP is empty again.
    temp_disk.set("C:\\TMP");
    fs::create_directories(c_ / "TMP");
    // The long-name upload and the failed download override this with 4.
    commun_protocol = 5;
    commun_cmd_prog.set_none();
    commun_cmd_clear.set_none();
    commun_cmd_enter.set_none();
    commun_defaults();
    // Recording os2cmd lets a test prove that a refused name did not reach that program either.
    programs.nul_recorder("os2cmd");
    clear_ext_translations();
    // The tree cursor is on no host disk: downloads go to the current directory.
    tree_test::make_tree({{"C:\\", {}}});
    cur_disk = 0;
    cur_dir = 0;
  }
  void TearDown() override {
    platform::take_back_terminal();
    // The translations are global; the one added by the upload_prep test would otherwise outlive
    // it.
    clear_ext_translations();
    ListTest::TearDown();
  }

  // Builds a host item whose PC extension is the first three characters of the file type: SCRIPT
  // gives SCR, EXEC gives EXE.
  static FileListEntry host_entry(const std::string& fn, const std::string& ft, const std::string& fm = "A1") {
    FileListEntry e;
    e.fn = fn;
    e.ft = ft;
    e.fm = fm;
    e.name = fn;
    e.ext = ft.substr(0, 3);
    return e;
  }
  // Installs the entries as a host file list. The count is kept apart from the vector, and the two
  // modes and the host_mode bit are set along with it so that they agree.
  static void host_list(std::vector<FileListEntry> entries) {
    file_list = std::move(entries);
    file_list_count = static_cast<int32_t>(file_list.size());
    mode = mf_mode;
    display_mode = display_host_list;
    mode_set(mb::host_mode);
  }
  // Compares whole messages, so trailing blanks in the expected text count.
  bool shown(const std::string& line) const {
    std::vector<std::string> m = shown_messages();
    return std::find(m.begin(), m.end(), line) != m.end();
  }
  // Nothing of a transfer is left beside the files.
  std::vector<std::string> leftovers(const fs::path& dir) const {
    // Looks at the names directly in dir only, without descending into subdirectories.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind(".foldrix", 0) == 0) out.push_back(e.path().filename().string());
    return out;
  }
  // One vector per run, without the recorded count: index 0 is the script's $1.
  std::vector<std::vector<std::string>> runs() const { return programs.runs("almcopy"); }

  FakePrograms programs;
};

TEST_F(UploadDownload, GetMfFileDownloadsIntoTheCurrentDirectory) {
  programs.write("almcopy", almcopy_script(programs, 0));
  mf_file_entry.clear();
  // Only the name is typed; the file type and mode are left to be filled in as * and A.
  type("PROFILE");
  keys({key::enter});
  push_box_answer(1);
  EXPECT_EQ(get_mf_file_proc(), 0);
  // The star is an ordinary character here: the missing file type goes into the PC name as it is,
  // and nothing expands it.
  const fs::path target = c_ / "WORK" / "PROFILE.*";
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0][0], "Hc:PROFILE");
  const std::vector<std::string> argv = runs()[0];
  EXPECT_EQ(std::vector<std::string>(argv.begin() + 1, argv.begin() + 3), (std::vector<std::string>{"*", "A"}));
  // The program receives beside the target; the file is then put in place.
  EXPECT_EQ(fs::path(runs()[0][3]).parent_path().parent_path(), c_ / "WORK");
  EXPECT_EQ(test_files::slurp(target), "data of PROFILE *");
  EXPECT_TRUE(leftovers(c_ / "WORK").empty());
  EXPECT_TRUE(shown("ask: Download PROFILE * A C:\\WORK\\PROFILE.* ? "));
}

TEST_F(UploadDownload, BadHostNamesAreRefusedAndNothingRuns) {
  programs.write("almcopy", almcopy_script(programs, 0));
  // A leading dash, a leading slash, and a slash or backslash inside a name are each refused.
  for (const std::string text : {"-rf X A", "/etc PASSWD A", "A/B C D", "A\\B C D"}) {
    // Without this, the message of the round before would satisfy the check.
    clear_shown_messages();
    mf_file_entry.clear();
    type(text);
    keys({key::enter});
    EXPECT_EQ(get_mf_file_proc(), 0) << text;
    EXPECT_TRUE(shown("confirm: A Bad MF file name was entered.  Please try again!")) << text;
  }
  // A host list item with such a part is refused the same way.
  host_list({host_entry("-X", "EXEC"), host_entry("OK", "EX\x01")});
  std::string line;
  for (int item : {0, 1}) {
    clear_shown_messages();
    // Here the refusal answers -1, while get_mf_file_proc answers 0 for it. The second item fails
    // on the control character in its file type.
    EXPECT_EQ(download(item, 0, "", transfer_mode_download, line), -1);
    EXPECT_TRUE(shown("confirm: A Bad MF file name was entered.  Please try again!"));
  }
  EXPECT_TRUE(runs().empty());
  EXPECT_TRUE(programs.runs("os2cmd").empty());
}

TEST_F(UploadDownload, SuperAlmcopyDownloadOfMarkedItemsIsOneListTransfer) {
  // The answer goes to the lowercase question: 1 keeps notes in the transfer, 0 drops it and
  // leaves the other two.
  for (int answer : {1, 0}) {
    SCOPED_TRACE(answer);
    programs.write("almcopy", almcopy_script(programs, 0));
    // The script appends to its record, so the earlier pass has to go for the count of one run to
    // hold.
    fs::remove(programs.path("almcopy.nul"));
    for (const char* f : {"PROFILE.EXE", "notes.SCR", "DATA.BIN"}) fs::remove(c_ / "WORK" / f);
    host_list({host_entry("PROFILE", "EXEC"), host_entry("notes", "SCRIPT"), host_entry("DATA", "BIN")});
    file_list[1].name = "notes";
    // DATA is the last item in both passes, which is why the /b mark is looked for in the last
    // line.
    file_list[2].binary = 1;
    for (FileListEntry& e : file_list) e.mark = 1;
    clear_shown_messages();
    push_box_answer(answer);
    std::string work, question;
    // 27 also comes back when nothing was listed and when the program failed, so rc and the files
    // have to tell the outcomes apart.
    EXPECT_EQ(upload_download_proc("", 0, "C:\\WORK", work, question), 27);
    EXPECT_EQ(rc.load(), 0);
    EXPECT_TRUE(shown("ask: notes SCRIPT A1 has lowercase chars. Are you sure you want to download it"));

    ASSERT_EQ(runs().size(), 1u);
    ASSERT_EQ(runs()[0].size(), 3u);
    EXPECT_EQ(runs()[0][1], "/FILEL");
    const std::vector<std::string> lines = test_files::split_lines(FakePrograms::read(programs.path("list.copy")));
    ASSERT_EQ(lines.size(), answer ? 3u : 2u);
    // The blanks after the colon make Hc: a word of its own, which the script's read loop relies
    // on to tell a download line.
    const std::string first = "Hc:" + std::string(10, ' ') + "PROFILE EXEC A1    ";
    EXPECT_EQ(lines[0].substr(0, first.size()), first);
    EXPECT_NE(lines.back().find(" /b \r"), std::string::npos);
    // The script notes the mode while it runs, because the list no longer exists once the call
    // returns.
    EXPECT_EQ(FakePrograms::read(programs.path("list.mode")), "600\n");
    // Every listed file is in place, under its own name; the list is gone.
    EXPECT_EQ(test_files::slurp(c_ / "WORK" / "PROFILE.EXE").substr(0, 7), "listed ");
    EXPECT_EQ(fs::exists(c_ / "WORK" / "notes.SCR"), answer == 1);
    EXPECT_TRUE(fs::exists(c_ / "WORK" / "DATA.BIN"));
    EXPECT_FALSE(fs::exists(runs()[0][0]));
    EXPECT_TRUE(fs::is_empty(c_ / "TMP"));
    EXPECT_TRUE(leftovers(c_ / "WORK").empty());
  }
}

TEST_F(UploadDownload, NothingListedRunsNoTransfer) {
  programs.write("almcopy", almcopy_script(programs, 0));
  host_list({host_entry("lower", "EXEC")});
  file_list[0].mark = 1;
  // Refusing the one marked item leaves the list empty, so the program is not started and the
  // temporary list is removed.
  push_box_answer(0);
  std::string work, question;
  EXPECT_EQ(upload_download_proc("", 0, "C:\\WORK", work, question), 27);
  EXPECT_TRUE(shown("timed: No files were selected to DOWNLOAD!!"));
  EXPECT_TRUE(runs().empty());
  EXPECT_TRUE(fs::is_empty(c_ / "TMP"));
  EXPECT_TRUE(leftovers(c_ / "WORK").empty());
}

TEST_F(UploadDownload, AFailedListTransferKeepsTheOldFiles) {
  // The script still writes the received file before it exits with 1, so the old text surviving
  // shows that the new file was not put in place.
  programs.write("almcopy", almcopy_script(programs, 1));
  test_files::spit(c_ / "WORK" / "PROFILE.EXE", "old profile");
  host_list({host_entry("PROFILE", "EXEC")});
  file_list[0].mark = 1;
  std::string work, question;
  EXPECT_EQ(upload_download_proc("", 0, "C:\\WORK", work, question), 27);
  EXPECT_EQ(rc.load(), 1);
  EXPECT_EQ(runs().size(), 1u);
  EXPECT_EQ(test_files::slurp(c_ / "WORK" / "PROFILE.EXE"), "old profile");
  EXPECT_TRUE(leftovers(c_ / "WORK").empty());
}

TEST_F(UploadDownload, AlmcopyUploadOfALongNameGoesFromAPrivateShortCopy) {
  commun_protocol = 4;
  test_files::spit(c_ / "WORK" / "LONGFILENAME.TEXT", "the long file");
  // The shortened name, 8 and 3 characters, is already taken by a neighbour. A short copy made
  // directly in WORK would overwrite it.
  test_files::spit(c_ / "WORK" / "LONGFILE.TEX", "a file of its own");
  programs.write("almcopy", almcopy_script(programs, 0));
  FileListEntry e;
  e.name = "LONGFILENAME";
  e.ext = "TEXT";
  e.fn = "LONGFILE";
  e.ft = "TEXT";
  e.fm = "A1";
  file_list = {e};
  file_list_count = 1;
  std::string line;
  EXPECT_EQ(upload(0, "", transfer_mode_upload, line), 0);
  ASSERT_EQ(runs().size(), 1u);
  const fs::path sent = runs()[0][0];
  // The copy carries the short name but sits one directory below WORK, so it cannot meet the
  // neighbour.
  EXPECT_EQ(sent.filename(), "LONGFILE.TEX");
  EXPECT_EQ(sent.parent_path().parent_path(), c_ / "WORK");
  EXPECT_NE(sent.parent_path(), c_ / "WORK");
  const std::vector<std::string> argv = runs()[0];
  EXPECT_EQ(std::vector<std::string>(argv.begin() + 1, argv.end()),
            (std::vector<std::string>{"Hc:LONGFILE", "TEXT", "A1", "/ASCII", "/CL"}));
  EXPECT_EQ(FakePrograms::read(programs.path("sent.0")), "the long file");
  EXPECT_EQ(test_files::slurp(c_ / "WORK" / "LONGFILE.TEX"), "a file of its own");
  EXPECT_EQ(test_files::slurp(c_ / "WORK" / "LONGFILENAME.TEXT"), "the long file");
  EXPECT_TRUE(leftovers(c_ / "WORK").empty());
}

TEST_F(UploadDownload, AFailedDownloadLeavesTheOldFile) {
  commun_protocol = 4;
  // The program empties the file it was given and fails.
  programs.write("almcopy", "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> '" + programs.path("almcopy.nul") +
                                "'\n: > \"$4\"\nexit 1\n");
  // The length is given because the text holds a NUL; built from a plain C string it would stop
  // after 13 characters.
  const std::string old = std::string("old\r\ncontents\0with a NUL", 23);
  test_files::spit(c_ / "WORK" / "PROFILE.EXE", old);
  host_list({host_entry("PROFILE", "EXEC")});
  std::string line;
  // A failing program still gives 0 here, so the file contents are what shows the failure was
  // handled.
  EXPECT_EQ(download(0, 0, "", transfer_mode_download, line), 0);
  EXPECT_EQ(runs().size(), 1u);
  EXPECT_EQ(test_files::slurp(c_ / "WORK" / "PROFILE.EXE"), old);
  EXPECT_TRUE(leftovers(c_ / "WORK").empty());

  // A program answering 0 replaces it.
  programs.write("almcopy", almcopy_script(programs, 0));
  EXPECT_EQ(download(0, 0, "", transfer_mode_download, line), 0);
  EXPECT_EQ(test_files::slurp(c_ / "WORK" / "PROFILE.EXE"), "data of PROFILE EXEC");
  EXPECT_TRUE(leftovers(c_ / "WORK").empty());
}

TEST_F(UploadDownload, AMissingTransferProgramIsReported) {
  test_files::spit(c_ / "WORK" / "PROFILE.EXE", "old profile");
  host_list({host_entry("PROFILE", "EXEC")});
  // No almcopy script is written in this test, so starting the program fails and the box takes
  // this answer.
  push_box_answer(13);
  std::string line;
  EXPECT_EQ(download(0, 0, "", transfer_mode_download, line), 0);
  EXPECT_TRUE(shown("missing: The Communication Program: almcopy" + missing_tail));
  EXPECT_EQ(test_files::slurp(c_ / "WORK" / "PROFILE.EXE"), "old profile");
  EXPECT_TRUE(leftovers(c_ / "WORK").empty());
  // The failure path has to leave the semaphore clear as well.
  EXPECT_FALSE(kbd_sem.is_set());
}

TEST_F(UploadDownload, APackageBringsItsMembersAndAPackageListingItselfEnds) {
  programs.write("almcopy", almcopy_script(programs, 0,
                                           "* a comment\\r\\n\\r\\n  &1 PROFILE EXEC\\r\\nNOTES SCRIPT\\r\\n"
                                           "SELF PACKAGE\\r\\n../UP EXEC\\r\\n.. EXEC\\r\\nA:B EXEC\\r\\n"));
  host_list({host_entry("SELF", "PACKAGE", "B2")});
  push_box_answer(0);  // the delete question
  HostParts host{"SELF", "PACKAGE", "B2", 0};
  PcParts pc;
  pc.name = "SELF";
  pc.ext = "PAC";
  // The comment and the blank line are skipped, &1 is dropped, and the last three names start no
  // run. Members take the package's mode B2. SELF is fetched again as a member but not expanded a
  // second time, which gives four runs in all.
  EXPECT_EQ(send_receive(host, pc, "C:\\WORK\\SELF.PAC", 0, 1, 0, transfer_download), 0);
  std::vector<std::string> hosts;
  for (const auto& r : runs()) hosts.push_back(r[0] + " " + r[1] + " " + r[2]);
  EXPECT_EQ(hosts, (std::vector<std::string>{"Hc:SELF PACKAGE B2", "Hc:PROFILE EXEC B2", "Hc:NOTES SCRIPT B2",
                                             "Hc:SELF PACKAGE B2"}));
  EXPECT_EQ(test_files::slurp(c_ / "WORK" / "PROFILE.EXE"), "data of PROFILE EXEC");
  EXPECT_EQ(test_files::slurp(c_ / "WORK" / "NOTES.SCR"), "data of NOTES SCRIPT");
  EXPECT_TRUE(shown("ask: Do you want to DELETE the DOWNLOADED Main Frame FILES in this PACKAGE"));
  EXPECT_TRUE(leftovers(c_ / "WORK").empty());
}

TEST_F(UploadDownload, ThePackageDeleteQuestionOffersOnlyReceivedMembers) {
  // Every member fails: nothing came over, so nothing is offered.
  programs.write("almcopy", "#!/bin/sh\n[ \"$2\" = PACKAGE ] && printf 'A EXEC\\r\\nB EXEC\\r\\n' > \"$4\" && exit 0\n"
                            "exit 3\n");
  HostParts host{"P", "PACKAGE", "A1", 0};
  PcParts pc;
  pc.name = "P";
  pc.ext = "PAC";
  // The package itself arrives with exit 0 and both members exit with 3, yet the call answers 0.
  EXPECT_EQ(send_receive(host, pc, "C:\\WORK\\P.PAC", 0, 1, 0, transfer_download), 0);
  // Searches for the bare word instead of the full question, so a differently worded offer is
  // caught too.
  for (const std::string& m : shown_messages()) EXPECT_EQ(m.find("DELETE"), std::string::npos) << m;
}

TEST_F(UploadDownload, TheTransferListIsPrivateAndItsErrorsAreShown) {
  platform::HFile h = -1;
  // The first argument picks the step: 0 creates the list and sets the handle, 2 appends a line, 1
  // closes it. Another number, such as 7 below, answers 0.
  ASSERT_EQ(get_almcopy_file(0, h, ""), 0);
  const std::string name = transfer_list_name;
  EXPECT_EQ(fs::path(name).parent_path(), c_ / "TMP");
  EXPECT_EQ(fs::path(name).filename().string().size(), 7u);
  EXPECT_EQ(get_almcopy_file(2, h, "one \r\n"), 0);
  EXPECT_EQ(get_almcopy_file(2, h, "two \r\n"), 0);
  EXPECT_EQ(transfer_list_lines, 2);
  EXPECT_EQ(get_almcopy_file(1, h, ""), 0);
  EXPECT_EQ(test_files::slurp(name), "one \r\ntwo \r\n");
  struct stat st {};
  ASSERT_EQ(::stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(get_almcopy_file(7, h, ""), 0);
  // Closing leaves the list on disk, so the test deletes it.
  fs::remove(name);

  // A temporary directory that is not there.
  temp_disk.set("C:\\NOWHERE");
  EXPECT_EQ(get_almcopy_file(0, h, ""), -1);
  EXPECT_NE(rc.load(), 0);
  EXPECT_EQ(shown_messages().size(), 1u);
}

TEST_F(UploadDownload, UploadPrepTakesTheHostModeFromTheFilespec) {
  // The entry is in upper case and still matches the extension txt; its last argument is what
  // makes binary come out as 1.
  add_ext_translation("TXT", "TEXTFILE", 1);
  FileListEntry e;
  e.name = "readme";
  e.ext = "txt";
  e.real_name = "readme.txt";
  file_list = {e, e};
  file_list[1].name = "";
  file_list[1].ext = "";
  file_list[1].real_name = "";
  file_list_count = 2;
  mode = tree_mode;
  struct Case {
    std::string spec, fm;
  };
  // The third word of the filespec gives the file mode: A B B1 yields B1, while an empty spec or
  // one with two words falls back to A1.
  for (const Case& c : {Case{"A B B1", "B1"}, Case{"", "A1"}, Case{"* *", "A1"}}) {
    host_filespec = c.spec;
    PcParts pc;
    HostParts host;
    int binary = 0;
    std::string host_name, full;
    ASSERT_EQ(upload_prep(0, pc, host, binary, host_name, full), 0);
    EXPECT_EQ(host_name, "readme TEXTFILE " + c.fm) << c.spec;
    EXPECT_EQ(binary, 1);
    EXPECT_EQ(full, "C:\\WORK\\readme.txt");
  }
  PcParts pc;
  HostParts host;
  int binary = 0;
  std::string host_name, full;
  ASSERT_EQ(upload_prep(1, pc, host, binary, host_name, full), 0);
  // An empty name and extension each become X. The mode is A1 because host_filespec still holds
  // the two stars of the last round.
  EXPECT_EQ(host_name, "X X A1");
}

}  // namespace
