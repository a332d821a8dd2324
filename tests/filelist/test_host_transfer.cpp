/*
 * Checks how the list's host commands are built, run and logged. The protocol number and three
 * text settings are globals; from them communicate_command makes an argument vector, and
 * communicate runs it and adds a line to the log file. Programs planted on the PATH record the
 * arguments they get, and the tests compare these with whole vectors. Sending, renaming and
 * deleting a host entry are then tested on top of the same settings. A protocol has to be chosen
 * before its default texts are filled in, since the defaults depend on it.
 */
#include "filelist/host_transfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/mode_bits.h"
#include "filelist/rename_delete.h"
#include "filelist/item_paths.h"
#include "include/window_types.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "tests/platform/fake_programs.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"
#include "tests/support/stand_ins.h"

namespace {

namespace fs = std::filesystem;

// Follows directly after the program name in the report, hence the leading blank.
const std::string missing_tail = " is missing!  Please check your PATH statement in your config.sys file.";

// Makes a vector readable as one line. The borders between arguments are lost, so a test that
// cares about blanks inside an argument has to compare the vectors.
std::string blank_joined(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& a : argv) line += (line.empty() ? "" : " ") + a;
  return line;
}

// The command texts of a protocol as start-up leaves them.
void use_protocol(int protocol) {
  commun_protocol = static_cast<int16_t>(protocol);
  // The defaults fill in just the texts that are unset, so without these three lines the texts of
  // the protocol used before would stay.
  commun_cmd_prog.set_none();
  commun_cmd_clear.set_none();
  commun_cmd_enter.set_none();
  commun_defaults();
}

// Gives each test its own drives and planted programs, an empty list, protocol 4 and a log on
// drive C. Tests that need another protocol switch with use_protocol, which also renews the three
// texts.
class HostTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, as the C: names set and used later have to lead to the temporary drives.
    drives.use();
    mouseenabled = 9999;  // no mouse to switch off for a child
    clear_shown_messages();
    file_list.clear();
    host_session_name.set("Hc");
    host_session_file_name_out.set("C:\\#HOST.CMD");
    use_protocol(4);
  }
  void TearDown() override {
    file_list.clear();
    // Takes the terminal back even when a test has failed while it was lent to a child, so the
    // next test starts from the same state.
    platform::take_back_terminal();
  }

  fs::path log_file() const { return drives.c / "#HOST.CMD"; }
  std::vector<std::string> log_lines() const { return test_files::split_lines(test_files::slurp(log_file())); }
  // The questions the boxes asked.
  static std::vector<std::string> asked() {
    std::vector<std::string> out;
    for (const std::string& m : shown_messages())
      if (m.rfind("ask: ", 0) == 0) out.push_back(m);
    return out;
  }
  bool shown(const std::string& line) const {
    std::vector<std::string> m = shown_messages();
    return std::find(m.begin(), m.end(), line) != m.end();
  }

  TempDrives drives;
  FakePrograms programs;
};

TEST(CommunicateCommand, EveryProtocolAndKind) {
  host_session_name.set("Hc");
  // pc, fn, ft and fm are P, F, T and M; an empty entry is a kind that runs nothing.
  const std::vector<std::string> cp78 = {
      "",
      "cp78copy P Hc:F T M /t /q",
      "cp78copy P Hc:F T M /t/b /q",
      "",
      "cp78copy Hc:F T M P /t /q",
      "cp78copy Hc:F T M P /t/b /q",
      "cp78cmd [CLEAR]",
      "cp78cmd [ENTER]",
      "cp78cmd /c P F T M [ENTER]",
      "cp78cmd /c P F T M (date exec [ENTER]"};
  // The first index is the protocol, the second the kind. Kinds 1 and 2 send as text and as
  // binary, 4 and 5 receive likewise, and 8 and 9 run a host command.
  std::vector<std::vector<std::string>> table(6);
  table[0] = cp78;
  table[1] = {"",
              "send P F T M (CRLF ASCII RECFM V LRECL 255",
              "send P F T M",
              "",
              "receive P F T M (CRLF ASCII",
              "receive P F T M",
              "os2cmd /noent @E",
              "os2cmd @E",
              "os2cmd /c P F T M @E",
              "os2cmd /c P F T M (date exec @E"};
  for (const std::string& row : cp78) {
    std::string e78 = row;
    for (const char* from : {"cp78copy", "cp78cmd"}) {
      size_t at = e78.find(from);
      // Protocol 2 differs from protocol 0 in the program names alone. Four letters are exchanged,
      // so cp78copy becomes e78copy and cp78cmd becomes e78cmd, with the arguments left as they
      // are.
      if (at != std::string::npos) e78.replace(at, 4, "e78");
    }
    table[2].push_back(e78);
  }
  // This protocol has empty clear and Enter texts. Kinds 6 and 7 therefore run nothing, and the
  // host commands end without an Enter text.
  table[3] = {"",
              "mytecopy P Hc:F T M",
              "mytecopy P Hc:F T M /b",
              "",
              "mytecopy Hc:F T M P",
              "mytecopy Hc:F T M P /b",
              "",
              "",
              "mytecmd /c P F T M",
              "mytecmd /c P F T M (date exec"};
  // Kinds 0 and 3 hand over a file that lists the transfers. Kind 7 is the bare command program,
  // as this protocol has no Enter text, and kind 6 stays empty although a clear text is set.
  table[4] = {"almcopy P /FILEL /CL",
              "almcopy P Hc:F T M /ASCII /CL",
              "almcopy P Hc:F T M /b /CL",
              "almcopy P /FILEL /CL",
              "almcopy Hc:F T M P /ASCII /CL",
              "almcopy Hc:F T M P /b /CL",
              "",
              "os2cmd",
              "os2cmd /c P F T M",
              "os2cmd /c P F T M (date exec"};
  table[5] = table[4];
  for (int protocol = 0; protocol < 6; ++protocol) {
    use_protocol(protocol);
    for (int kind = 0; kind < 10; ++kind) {
      std::vector<std::string> argv = communicate_command(kind, "P", "F", "T", "M");
      EXPECT_EQ(blank_joined(argv), table[static_cast<size_t>(protocol)][static_cast<size_t>(kind)])
          << "protocol " << protocol << " kind " << kind;
      // An empty argument would show in the joined line as no more than an extra blank, so it is
      // looked for on its own. Unset or empty texts must vanish from the vector.
      EXPECT_EQ(std::count(argv.begin(), argv.end(), ""), 0) << "protocol " << protocol << " kind " << kind;
    }
  }
}

TEST(CommunicateCommand, TextsAreNeverSplitAndEmptyOnesAreNoArguments) {
  host_session_name.set("Ha");
  use_protocol(4);
  // The blank in MY FILE stays inside one argument, and the empty type leaves no gap between the
  // name and the A.
  EXPECT_EQ(communicate_command(1, "P", "MY FILE", "", "A"),
            (std::vector<std::string>{"almcopy", "P", "Ha:MY FILE", "A", "/ASCII", "/CL"}));
  // Without a host file name there is no session name.
  EXPECT_EQ(communicate_command(4, "P", "", "T", "M"),
            (std::vector<std::string>{"almcopy", "T", "M", "P", "/ASCII", "/CL"}));
  // The session name holds at most 81 characters.
  std::vector<std::string> argv = communicate_command(1, "P", std::string(100, 'N'), "T", "M");
  // The limit counts the prefix: three characters of "Ha:" and 78 of the name make 81, and the
  // other 22 are cut off.
  EXPECT_EQ(argv[2], "Ha:" + std::string(78, 'N'));

  // Absent clear and Enter texts end the command.
  use_protocol(0);
  commun_cmd_clear.set_none();
  EXPECT_EQ(communicate_command(6, "", "", "", ""), std::vector<std::string>{"cp78cmd"});
  use_protocol(1);
  // Under this protocol kind 6 ends with the Enter text and not with the clear text, so that is
  // the one to unset here.
  commun_cmd_enter.set_none();
  EXPECT_EQ(communicate_command(6, "", "", "", ""), (std::vector<std::string>{"os2cmd", "/noent"}));
  // The missing Enter text changes the switch as well: the usual "/c ... @E" turns into "/a ..."
  // with nothing at the end.
  EXPECT_EQ(communicate_command(8, "erase", "A", "B", "A1"),
            (std::vector<std::string>{"os2cmd", "/a", "erase", "A", "B", "A1"}));

  // Unknown protocols and kinds run nothing.
  for (int protocol : {-1, 6, 100}) {
    // Assigned directly, so the three texts of the protocol before remain. The empty result is
    // then due to the number alone; -1 and 6 lie just outside 0 to 5.
    commun_protocol = static_cast<int16_t>(protocol);
    EXPECT_TRUE(communicate_command(1, "P", "F", "T", "M").empty()) << protocol;
  }
  use_protocol(4);
  EXPECT_TRUE(communicate_command(10, "P", "F", "T", "M").empty());
  EXPECT_TRUE(communicate_command(-1, "P", "F", "T", "M").empty());
}

TEST_F(HostTransfer, APcFileGoesAsItsLinuxPathAndHostCommandWordsAsTheyAre) {
  // Index 4 is the last argument of a receive, behind the program and the three parts of the host
  // name. The PC name is translated because a Linux program has to open it.
  EXPECT_EQ(communicate_command(4, "C:\\DIR\\A.TXT", "A", "TXT", "A1")[4], (drives.c / "DIR" / "A.TXT").string());
  EXPECT_EQ(communicate_command(0, "C:\\VLIST", "", "", "")[1], (drives.c / "VLIST").string());
  // Kind 8 passes its first text to the host as a command word, so even one that looks like a PC
  // path must not be translated.
  EXPECT_EQ(communicate_command(8, "C:\\X", "A", "B", "C")[2], "C:\\X");
}

TEST_F(HostTransfer, AlmcopySendRunsTheProgramAndLogsItsLine) {
  programs.nul_recorder("almcopy");
  host_session_name.set("Ha");
  EXPECT_EQ(communicate(1, "C:\\A.TXT", "PROFILE", "EXEC", "A"), 0);
  const std::string pc = (drives.c / "A.TXT").string();
  // The recorded runs hold the arguments without the program name, while the log line below starts
  // with it.
  ASSERT_EQ(programs.runs("almcopy"),
            (std::vector<std::vector<std::string>>{{pc, "Ha:PROFILE", "EXEC", "A", "/ASCII", "/CL"}}));
  EXPECT_EQ(log_lines(), std::vector<std::string>{"almcopy " + pc + " Ha:PROFILE EXEC A /ASCII /CL"});
  struct stat st {};
  ASSERT_EQ(::stat(log_file().c_str(), &st), 0);
  // The log can be read and written by its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // After the child has ended, the terminal must be back and the keyboard semaphore clear, or the
  // program could not go on reading keys.
  EXPECT_FALSE(platform::terminal_lent());
  EXPECT_FALSE(kbd_sem.is_set());

  // Each call appends one line; the program's status comes back as it is.
  programs.nul_recorder("almcopy", 3);
  EXPECT_EQ(communicate(3, "C:\\VLIST"), 3);
  EXPECT_EQ(log_lines().size(), 2u);
  EXPECT_EQ(log_lines()[1], "almcopy " + (drives.c / "VLIST").string() + " /FILEL /CL");

  // A log line holds at most 255 characters; the program gets the whole name.
  programs.nul_recorder("almcopy");
  const std::string long_name = std::string(300, 'N');
  EXPECT_EQ(communicate(0, "C:\\" + long_name), 0);
  // The limit applies to the whole line, program name and path included, and to the log alone.
  EXPECT_EQ(log_lines()[2], ("almcopy " + (drives.c / long_name).string()).substr(0, 255));
  // Index 2 is the third run, counted across the three plantings of the same program.
  EXPECT_EQ(programs.runs("almcopy")[2][0], (drives.c / long_name).string());
}

TEST_F(HostTransfer, TheHostListFetchRunsItsThreeRequests) {
  use_protocol(0);
  programs.nul_recorder("cp78cmd");
  programs.nul_recorder("cp78copy");
  // Fetching a host list takes three calls: run the list command, clear the screen, then receive
  // the file that the command wrote. The order is checked by the log, as the two programs record
  // their runs separately.
  EXPECT_EQ(communicate(9, "listfile", "*", "*", "A1"), 0);
  EXPECT_EQ(communicate(6), 0);
  EXPECT_EQ(communicate(4, "C:\\FOLDRIX.LST", "cms", "exec", "a"), 0);
  // Kinds 9 and 6 use the same program, so both runs stand in one record. "(date" and "exec"
  // arrive as two arguments.
  EXPECT_EQ(programs.runs("cp78cmd"), (std::vector<std::vector<std::string>>{
                                          {"/c", "listfile", "*", "*", "A1", "(date", "exec", "[ENTER]"}, {"[CLEAR]"}}));
  const std::string lst = (drives.c / "FOLDRIX.LST").string();
  EXPECT_EQ(programs.runs("cp78copy"),
            (std::vector<std::vector<std::string>>{{"Hc:cms", "exec", "a", lst, "/t", "/q"}}));
  EXPECT_EQ(log_lines(), (std::vector<std::string>{"cp78cmd /c listfile * * A1 (date exec [ENTER]",
                                                   "cp78cmd [CLEAR]", "cp78copy Hc:cms exec a " + lst + " /t /q"}));
}

TEST_F(HostTransfer, KindsThatRunNothingLogAnEmptyLine) {
  use_protocol(3);
  programs.nul_recorder("mytecmd");
  EXPECT_EQ(communicate(6), 0);
  EXPECT_EQ(communicate(7), 0);
  EXPECT_TRUE(programs.runs("mytecmd").empty());
  // A call that runs nothing still writes its line end, so the log has one line for each call.
  EXPECT_EQ(log_lines(), (std::vector<std::string>{"", ""}));

  // ALMCOPY presses Enter with the command program alone.
  use_protocol(4);
  programs.nul_recorder("os2cmd");
  EXPECT_EQ(communicate(7), 0);
  // The nested braces mean one run without arguments, which differs from no run at all.
  EXPECT_EQ(programs.runs("os2cmd"), std::vector<std::vector<std::string>>{{}});
  EXPECT_EQ(log_lines().back(), "os2cmd");
}

TEST_F(HostTransfer, ProgramsAreFoundByTheirConfiguredNamesWithOrWithoutExe) {
  programs.nul_recorder("os2cmd");
  // The planted program is os2cmd in small letters without an extension. The search has to get
  // there from the configured spelling, while the log keeps that spelling.
  commun_cmd_prog.set("OS2CMD.EXE");
  EXPECT_EQ(communicate(7), 0);
  EXPECT_EQ(programs.runs("os2cmd").size(), 1u);
  EXPECT_EQ(log_lines(), std::vector<std::string>{"OS2CMD.EXE"});
}

TEST_F(HostTransfer, ANameArrivesUnchangedAndNothingElseRuns) {
  programs.nul_recorder("almcopy");
  const fs::path pwned = drives.base / "pwned";
  // Blanks, both kinds of quotes, $( ), backquotes and a semicolon would each mean something to a
  // shell, and two of them would create the file pwned.
  const std::string name = "my file 'q' \"d\" $(touch " + pwned.string() + ") `touch " + pwned.string() + "`;.txt";
  const std::string pc = "C:\\" + name;
  EXPECT_EQ(communicate(2, pc, "MY $(ID)", "T'X", "A \"1\""), 0);
  ASSERT_EQ(programs.runs("almcopy").size(), 1u);
  // The whole name comes back as a single argument, which is possible only if the vector goes to
  // the program without a shell between.
  EXPECT_EQ(programs.runs("almcopy")[0],
            (std::vector<std::string>{platform::host_path(pc), "Hc:MY $(ID)", "T'X", "A \"1\"", "/b", "/CL"}));
  EXPECT_FALSE(fs::exists(pwned));
}

TEST_F(HostTransfer, AMissingProgramIsReportedAndItsAnswerIsTheResult) {
  // The box answers 27 for Escape, else 0.
  use_protocol(0);  // no cp78copy, cp78cmd on PATH
  push_box_answer(13);
  // The box answers 13, which is not Escape, so the result is 0 although nothing was transferred.
  // A caller cannot tell this 0 from a successful run.
  EXPECT_EQ(communicate(1, "C:\\A.TXT", "A", "TXT", "A1"), 0);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"missing: The Communication Program: cp78copy" + missing_tail});

  // The host commands name the command program.
  clear_shown_messages();
  // Kind 7 runs the command program and not the copy program, so the report has to name this
  // setting.
  commun_cmd_prog.set("foldrix-no-such-cmd");
  push_box_answer(27);
  EXPECT_EQ(communicate(7), 27);
  EXPECT_EQ(shown_messages(),
            std::vector<std::string>{"missing: The Communication Program: foldrix-no-such-cmd" + missing_tail});
  // The terminal must be back also when no child could be started.
  EXPECT_FALSE(platform::terminal_lent());
  EXPECT_FALSE(kbd_sem.is_set());
}

TEST_F(HostTransfer, AProgramThatCannotStartAnswersMinusOne) {
  // Its interpreter may not run: access denied, not missing.
  const std::string interpreter = programs.write("not-runnable", "", false);
  // The script itself is found on the PATH, but its first line names an interpreter that may not
  // be executed, so the start fails after the search has succeeded. This gives -1 and no box,
  // unlike a missing program.
  programs.write("almcopy", "#!" + interpreter + "\n");
  EXPECT_EQ(communicate(1, "C:\\A.TXT", "A", "TXT", "A1"), -1);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(HostTransfer, AnUnknownProtocolRunsNothing) {
  programs.nul_recorder("almcopy");
  programs.nul_recorder("os2cmd");
  // Only the number changes. The command program of protocol 4 stays set, yet even kind 7, which
  // needs nothing else, must not run it.
  commun_protocol = 6;
  EXPECT_EQ(communicate(1, "C:\\A.TXT", "A", "TXT", "A1"), 0);
  EXPECT_EQ(communicate(7), 0);
  EXPECT_TRUE(programs.runs("almcopy").empty());
  EXPECT_TRUE(programs.runs("os2cmd").empty());
  EXPECT_TRUE(shown("confirm: Unknown communication protocol!"));
  EXPECT_EQ(log_lines(), (std::vector<std::string>{"", ""}));
}

TEST_F(HostTransfer, AnEmptyLogSettingTouchesNoFile) {
  programs.nul_recorder("almcopy");
  // None and the empty text are two states of the setting, and both have to mean that no log is
  // kept.
  for (bool none : {false, true}) {
    if (none) {
      host_session_file_name_out.set_none();
    } else {
      host_session_file_name_out.set("");
    }
    EXPECT_EQ(communicate(1, "C:\\A.TXT", "A", "TXT", "A1"), 0);
  }
  EXPECT_EQ(programs.runs("almcopy").size(), 2u);
  // Both drives are looked at, so a log written under some other name would be noticed as well.
  EXPECT_TRUE(fs::is_empty(drives.c));
  EXPECT_TRUE(fs::is_empty(drives.d));
}

TEST_F(HostTransfer, TheLogIsNeverWrittenThroughALink) {
  programs.nul_recorder("almcopy");
  const fs::path target = drives.base / "elsewhere";
  test_files::spit(target, "kept\n");
  fs::create_symlink(target, log_file());
  // A log that cannot be written does not hold up the transfer: the program runs, and its status
  // is the result.
  EXPECT_EQ(communicate(1, "C:\\A.TXT", "A", "TXT", "A1"), 0);
  EXPECT_EQ(programs.runs("almcopy").size(), 1u);
  EXPECT_EQ(test_files::slurp(target), "kept\n");
  EXPECT_TRUE(fs::is_symlink(log_file()));
}

TEST(CommunDefaults, EachProtocolFillsOnlyUnsetTexts) {
  // An empty string here means a text that is set but empty, which is not the same as nullptr.
  // Protocol 3 has two of the first kind, protocols 4 and 5 one of the second.
  struct Case {
    int protocol;
    const char *cmd, *clr, *ent;  // nullptr: none
  } cases[] = {{0, "cp78cmd", "[CLEAR]", "[ENTER]"}, {1, "os2cmd", "@C", "@E"}, {2, "e78cmd", "[CLEAR]", "[ENTER]"},
               {3, "mytecmd", "", ""},               {4, "os2cmd", "@C", nullptr}, {5, "os2cmd", "@C", nullptr}};
  // Checks is_none before the text, so that an unset setting cannot pass for an empty one.
  auto expect_text = [](const TextSetting& t, const char* want, const std::string& what) {
    if (want) {
      EXPECT_FALSE(t.is_none()) << what;
      EXPECT_EQ(t.get(), want) << what;
    } else {
      EXPECT_TRUE(t.is_none()) << what;
    }
  };
  for (const Case& c : cases) {
    const std::string what = "protocol " + std::to_string(c.protocol);
    use_protocol(c.protocol);
    expect_text(commun_cmd_prog, c.cmd, what);
    expect_text(commun_cmd_clear, c.clr, what);
    expect_text(commun_cmd_enter, c.ent, what);

    // A profile's "(null)" is unset too; any other text, also an empty one, stays.
    commun_cmd_prog.set("(null)");
    // The empty text stays while the two "(null)" around it are filled in again. This shows that
    // the test for unset does not go by emptiness.
    commun_cmd_clear.set("");
    commun_cmd_enter.set("(null)");
    commun_defaults();
    expect_text(commun_cmd_prog, c.cmd, what);
    expect_text(commun_cmd_clear, "", what);
    expect_text(commun_cmd_enter, c.ent, what);
    commun_cmd_prog.set("mine");
    commun_defaults();
    expect_text(commun_cmd_prog, "mine", what);
  }

  // An unknown protocol leaves all three none.
  commun_protocol = 6;
  commun_cmd_prog.set("mine");
  commun_cmd_clear.set("x");
  commun_cmd_enter.set("");
  commun_defaults();
  // Even "mine", which a known protocol would have kept, is gone, so no command program remains to
  // be run.
  EXPECT_TRUE(commun_cmd_prog.is_none());
  EXPECT_TRUE(commun_cmd_clear.is_none());
  EXPECT_TRUE(commun_cmd_enter.is_none());
}

// Adds one host entry to a list in host form and switches to protocol 1, which has both a clear
// and an Enter text.
class DoSend : public HostTransfer {
 protected:
  void SetUp() override {
    HostTransfer::SetUp();
    use_protocol(1);
    mode = mf_mode;
    FileListEntry e;
    e.name = "PROFILE";
    // The PC extension differs from the host type EXEC below, so a command built from the wrong
    // pair of fields would show.
    e.ext = "EXE";
    e.fn = "PROFILE";
    e.ft = "EXEC";
    e.fm = "A1";
    file_list.push_back(e);
  }
};

TEST_F(DoSend, ConfirmsAndRunsTheCommandProgramWithoutALogLine) {
  programs.nul_recorder("os2cmd", 4);
  push_box_answer(1);
  // The status 4 of the planted program comes back as the result of the send.
  EXPECT_EQ(do_send(20, 0, "BOB AT HOST", "send"), 4);
  EXPECT_EQ(asked(), std::vector<std::string>{"ask: SEND PROFILE EXEC A1 TO BOB AT HOST ON " + host_disk_display_name()});
  // The clear text goes in front and the Enter text at the end. The receiver with its blanks
  // remains one argument.
  EXPECT_EQ(programs.runs("os2cmd"), (std::vector<std::vector<std::string>>{
                                         {"@C", "sendf", "PROFILE", "EXEC", "A1", "BOB AT HOST", "@E"}}));
  // Unlike communicate, a send leaves no line in the log, although the log setting is filled in.
  EXPECT_FALSE(fs::exists(log_file()));

  // Without a verb nothing is asked; an empty type is no argument.
  clear_shown_messages();
  file_list[0].ft = "";
  EXPECT_EQ(do_send(60, 0, "BOB", ""), 4);
  EXPECT_TRUE(asked().empty());
  EXPECT_EQ(programs.runs("os2cmd").back(), (std::vector<std::string>{"@C", "sendf", "PROFILE", "A1", "BOB", "@E"}));
}

TEST_F(DoSend, ARefusedConfirmationOrGoneItemRunsNothing) {
  programs.nul_recorder("os2cmd");
  push_box_answer(27);
  // Escape is handed on as 27, while a plain No gives 1, so a caller can stop for the one and go
  // on after the other.
  EXPECT_EQ(do_send(20, 0, "BOB", "send"), 27);
  push_box_answer(0);
  EXPECT_EQ(do_send(20, 0, "BOB", "send"), 1);

  file_list[0].name = "*DELETED";
  // The mark in the name is looked at before the question is put, so the count of questions below
  // stays at the two asked earlier.
  EXPECT_EQ(do_send(20, 0, "BOB", "send"), -1);
  EXPECT_TRUE(shown("confirm: This file has been DELETED and you can't SEND it!"));
  EXPECT_EQ(asked().size(), 2u);
  EXPECT_TRUE(programs.runs("os2cmd").empty());
}

TEST_F(DoSend, AMissingCommandProgramAnswersEscapeOrZero) {
  commun_cmd_prog.set("foldrix-no-such-cmd");
  // Answers are used in the order they are pushed: the first goes to the confirmation, the second
  // to the box about the missing program.
  push_box_answer(1);  // the confirmation
  push_box_answer(27);
  EXPECT_EQ(do_send(20, 0, "BOB", "send"), 27);
  EXPECT_EQ(shown_messages().back(), "missing: The Communication Program: foldrix-no-such-cmd" + missing_tail);
  push_box_answer(1);
  push_box_answer(13);
  // As with communicate, any answer but Escape to that box gives 0, even though nothing was sent.
  EXPECT_EQ(do_send(20, 0, "BOB", "send"), 0);
  EXPECT_FALSE(fs::exists(log_file()));
}

TEST_F(DoSend, AHostRenameRunsTheRenameCommandAndMarksTheEntry) {
  programs.nul_recorder("os2cmd");
  mode_set(mb::host_mode);
  // Set to 0 so that the rename can be seen to ask for a new host list.
  ask_new_mf_list = 0;
  std::string text;
  // The same name runs nothing.
  EXPECT_EQ(re_name_proc(0, 0, "PROFILE EXEC A1", "PROFILE EXEC A1", text), -5);
  // The stars take over the parts of the old name, so this too comes out as the same name and is
  // turned away.
  EXPECT_EQ(re_name_proc(0, 0, "PROFILE EXEC A1", "* *", text), -5);
  EXPECT_TRUE(programs.runs("os2cmd").empty());

  EXPECT_EQ(re_name_proc(0, 0, "PROFILE EXEC A1", "OLDPROF EXEC A1", text), 0);
  EXPECT_EQ(programs.runs("os2cmd"), (std::vector<std::vector<std::string>>{
                                         {"@C", "rename", "PROFILE", "EXEC", "A1", "OLDPROF", "EXEC", "A1", "@E"}}));
  // The entry is marked instead of being given its new name, and its extension is emptied.
  EXPECT_EQ(file_list[0].name, "*RENAMED");
  EXPECT_EQ(file_list[0].ext, "");
  EXPECT_EQ(ask_new_mf_list, 1);

  // A missing command program: the report's answer, the entry as it was.
  file_list[0].name = "PROFILE";
  file_list[0].ext = "EXE";
  ask_new_mf_list = 0;
  commun_cmd_prog.set("foldrix-no-such-cmd");
  push_box_answer(27);
  EXPECT_EQ(re_name_proc(0, 0, "PROFILE EXEC A1", "OLDPROF EXEC A1", text), 27);
  EXPECT_EQ(shown_messages().back(), "missing: The Communication Program: foldrix-no-such-cmd" + missing_tail);
  // The entry is marked after the command has run. A failure must leave both the name and the
  // request for a new list untouched.
  EXPECT_EQ(file_list[0].name, "PROFILE");
  EXPECT_EQ(ask_new_mf_list, 0);
  // The mode bits are global, so the bit has to be cleared again for the tests that follow.
  mode_clear(mb::host_mode);
}

TEST_F(DoSend, AHostDeleteRunsTheDeleteCommand) {
  programs.nul_recorder("os2cmd");
  mode_set(mb::host_mode);
  EXPECT_EQ(delete_proc(38, 0, "", 0, 1, mf_mode, 0), 0);
  // The delete goes out in the "/c ... @E" form, without the clear text that a send and a rename
  // put in front.
  EXPECT_EQ(programs.runs("os2cmd"),
            (std::vector<std::vector<std::string>>{{"/c", "erase", "PROFILE", "EXEC", "A1", "@E"}}));
  EXPECT_EQ(file_list[0].name, "*DELETED");
  mode_clear(mb::host_mode);
}

}  // namespace
