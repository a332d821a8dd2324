#include "core/prompts.h"

#include <filesystem>

#include "core/screen_modes.h"
#include "filelist/list_rows.h"
#include "include/loop_results.h"
#include "tests/core/test_field_editor_fixture.h"
#include "tests/support/stand_ins.h"
#include "tree/drives.h"

namespace {

// The history popups answer as scripted.
class Prompts : public FieldTest {
  stand_ins::ScriptedPopups popups_;
};
using namespace key;

TEST_F(Prompts, PopupProcessing) {
  struct Case {
    const char* what;
    int code;
    int status;
    const char* buffer;
    int popup_result;  // 0: no popup answer scripted
    const char* popup_text;
    int want;
    const char* want_buffer;
    bool popup_opened;
  } cases[] = {
      {"Enter with text is taken", 83, 0, "abc", 0, "", 1, "abc", false},
      {"Enter on an empty field cancels", 83, 0, "", 0, "", 27, "", false},
      {"Escape cancels and empties", 83, 27, "abc", 0, "", 27, "", false},
      {"an entry chosen in the history is taken", 81, history_popup_key, "", LOOP_SELECTED, "C:\\OLD", 1, "C:\\OLD",
       true},
      {"Escape in the history cancels", 83, history_popup_key, "abc", 27, "", 27, "", true},
      {"any other end edits again", 82, history_popup_key, "abc", LOOP_CLOSE, "C:\\ROW", 0, "C:\\ROW", true},
      {"a selection of no history edits again", 132, history_popup_key, "abc", LOOP_SELECTED, "x", 0, "x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stand_ins::clear();
    if (c.popup_result) stand_ins::answer_next("general_popup_proc", c.popup_result, c.popup_text);
    Queue q = nullptr;
    add_q_unique(q, 10, "C:\\OLD");
    std::string buffer = c.buffer;
    int status = c.status;
    EXPECT_EQ(process_gen_popup_proc(c.code, buffer, q, status), c.want);
    EXPECT_EQ(status, c.want);
    EXPECT_EQ(buffer, c.want_buffer);
    ASSERT_EQ(stand_ins::popup_calls().size(), c.popup_opened ? 1u : 0u);
    if (c.popup_opened) {
      EXPECT_EQ(stand_ins::popup_calls()[0].code, c.code);
      EXPECT_EQ(stand_ins::popup_calls()[0].queue, &q);
    }
    q_free(q);
  }
}

int messages_cleared = 0;
void count_messages_cleared() {
  ++messages_cleared;
  vx_clear_messages();
}

// Counts the clearings of the message line for one test.
class CountedClearing {
 public:
  CountedClearing() : saved_(vx_clear_messages_hook) {
    messages_cleared = 0;
    vx_clear_messages_hook = count_messages_cleared;
  }
  ~CountedClearing() { vx_clear_messages_hook = saved_; }

 private:
  void (*saved_)();
};

TEST_F(Prompts, DestinationOnTheMessageLine) {
  CountedClearing counted;
  mode_set(mb::main_view_hidden);  // clearing the messages then blanks the message line
  message_row = 23;
  message_column = 1;
  Queue q = nullptr;
  std::string buffer = "C:\\OLD";
  keys({end, backspace, backspace, backspace});
  type("NEW/SUB");
  keys({history_popup_key});  // the history popup sees the screen as it is
  stand_ins::answer_next("general_popup_proc", LOOP_CLOSE, "C:\\NEW/SUB");
  keys({enter});
  EXPECT_EQ(get_destination_req("Copy to: ", buffer, q, 0, 0, 2, 0), 1);
  EXPECT_EQ(buffer, "C:\\NEW/SUB");
  // The text offered was stored first; Enter stored the new one.
  EXPECT_EQ(queue_texts(q), (std::vector<std::string>{"C:\\OLD", "C:\\NEW/SUB"}));

  ASSERT_EQ(stand_ins::popup_calls().size(), 1u);
  EXPECT_EQ(stand_ins::popup_calls()[0].code, 83);
  const std::string seen = stand_ins::popup_calls()[0].screen;
  EXPECT_EQ(row_of(seen, 23), " Copy to: C:\\NEW/SUB" + std::string(60, ' '));
  for (int r = 0; r < 25; ++r) {
    if (r == 23) continue;
    EXPECT_EQ(row_of(seen, r), std::string(80, ' ')) << r;
  }
  // The messages are cleared afterwards.
  EXPECT_EQ(messages_cleared, 1);
  EXPECT_EQ(screen_row(23), std::string(80, ' '));
  q_free(q);
}

TEST_F(Prompts, DestinationInABox) {
  CountedClearing counted;
  // No message line: a box across the whole width, centred by rows / 2 - 4.
  put_screen(0, 10, 0, std::string(80, '#'), 7, 0);
  const std::string before = platform::screen_dump_text();
  middle_box_offset = 1;
  Queue q = nullptr;
  std::string buffer = "A:\\";
  keys({end});
  type("X");
  keys({history_popup_key});
  EXPECT_EQ(get_destination_req("Path: ", buffer, q, 1, 0, 2, 0), 27);
  ASSERT_EQ(stand_ins::popup_calls().size(), 1u);
  const std::string seen = stand_ins::popup_calls()[0].screen;
  // Rows 9..13 (num_rows / 2 + offset - 4 and 4 below) hold the box.
  for (int r : {9, 13}) EXPECT_EQ(columns(row_of(seen, r), 1, 78).find(' '), std::string::npos) << r;
  EXPECT_EQ(columns(row_of(seen, 11), 1, 77), " Path: A:\\X" + std::string(66, ' '));
  EXPECT_EQ(columns(row_of(seen, 10), 1, 78), std::string(78, ' '));
  EXPECT_EQ(row_of(seen, 8), std::string(80, ' '));
  // Cancelled: the first text comes back, and the screen as it was.
  EXPECT_EQ(buffer, "A:\\");
  EXPECT_EQ(platform::screen_dump_text(), before);
  EXPECT_EQ(messages_cleared, 0);
  q_free(q);
}

TEST_F(Prompts, EmptyEntries) {
  message_row = 23;
  Queue q = nullptr;
  // Without allow_empty an empty entry cancels and the first text returns.
  std::string buffer = "first";
  keys({c_bs, enter});
  EXPECT_EQ(get_destination_req("M: ", buffer, q, 0, 0, 2, 0), 27);
  EXPECT_EQ(buffer, "first");
  // With allow_empty it is taken.
  keys({c_bs, enter});
  EXPECT_EQ(get_destination_req("M: ", buffer, q, 0, 1, 2, 0), 1);
  EXPECT_EQ(buffer, "");
  // Escape with a text stores it (the history keeps what was typed).
  buffer = "first";
  keys({c_bs});
  type("typed");
  keys({esc});
  EXPECT_EQ(get_destination_req("M: ", buffer, q, 0, 0, 2, 0), 27);
  EXPECT_EQ(buffer, "first");
  EXPECT_EQ(q_text(q->tail), "typed");
  q_free(q);
}

TEST_F(Prompts, DestinationCharacterSets) {
  message_row = 23;
  Queue q = nullptr;
  std::string buffer;
  // Slash as well as backslash; comma only with the wide set.
  type("a/b\\c,d");
  keys({enter});
  EXPECT_EQ(get_destination_req("M: ", buffer, q, 0, 0, 2, 0), 1);
  EXPECT_EQ(buffer, "a/b\\cd");
  EXPECT_EQ(beeps(), 1);
  buffer.clear();
  type("a/b,c");
  keys({enter});
  EXPECT_EQ(get_destination_req("M: ", buffer, q, 1, 0, 2, 0), 1);
  EXPECT_EQ(buffer, "a/b,c");

  // A name field refuses "/" and a bare "..".
  ::unlink(beep_log().c_str());
  buffer.clear();
  type("../x");
  keys({c_bs});
  type("..");
  keys({enter, end});
  type("x");
  keys({enter});
  EXPECT_EQ(get_destination_req("Name: ", buffer, q, 1, 0, 2, 0, 1), 1);
  EXPECT_EQ(buffer, "..x");
  EXPECT_EQ(beeps(), 2);
  q_free(q);
}

TEST_F(Prompts, HistorySelectionIsTakenAtOnce) {
  message_row = 23;
  Queue q = nullptr;
  add_q_unique(q, 10, "D:\\KEPT");
  std::string buffer = "typed";
  stand_ins::answer_next("general_popup_proc", LOOP_SELECTED, "D:\\KEPT");
  keys({history_popup_key});
  EXPECT_EQ(get_destination_req("M: ", buffer, q, 0, 0, 2, 0), 1);
  EXPECT_EQ(buffer, "D:\\KEPT");
  EXPECT_EQ(stand_ins::popup_calls()[0].buffer, "typed");
  q_free(q);
}

TEST_F(Prompts, EchoWritesPromptAndAnswer) {
  message_row = 7;
  message_column = 3;
  Queue q = nullptr;
  std::string buffer = "C:\\FOLDRIX";
  keys({enter});
  EXPECT_EQ(get_destination_req("Enter INSTALLATION PATH: ", buffer, q, 0, 1, 0, 1), 1);
  EXPECT_TRUE(shown("Enter INSTALLATION PATH: "));
  EXPECT_TRUE(shown("C:\\FOLDRIX"));
  q_free(q);
}

TEST_F(Prompts, ChangeDirResults) {
  // C:\WORK is current; the tree's current disk is E:. What set_path was
  // given shows in the directory made current and in the failures it reports.
  namespace fs = std::filesystem;
  const fs::path e = drives_.base / "e";
  for (const fs::path& dir : {drives_.c / "WORK", drives_.d / "DATA", drives_.d / "data" / "x", e / "PROJ"})
    fs::create_directories(dir);
  const std::string bad_dir = "flash: Requested Directory is invalid: ";
  struct Case {
    const char* what;
    int window_type;
    const char* typed;
    int want;
    const char* want_path;
    const char* now_current;
    std::vector<std::string> reported;
  } cases[] = {
      {"the drive of the current path", tree_mode, "c:", 1, "C:\\WORK", "C:\\WORK", {}},
      // Made current, "c:\work" would fail: the directory is WORK.
      {"the current path itself", tree_mode, "c:\\work", 1, "C:\\WORK", "C:\\WORK", {}},
      {"the current path in a PC list window", window_pc_mode, "C:\\WORK", 0, "C:\\WORK", "C:\\WORK", {}},
      {"the host disk name", pc_mode, "mf:", 8, "C:\\WORK", "C:\\WORK", {}},
      {"a new directory", pc_mode, "D:\\DATA", 1, "D:\\DATA", "D:\\DATA", {}},
      {"slashes become backslashes", pc_mode, "d:/data/x", 1, "D:\\data\\x", "D:\\data\\x", {}},
      // Not tried again under the tree's disk: it names a drive.
      {"a failed drive path", pc_mode, "Q:\\NONE", 0, "C:\\WORK", "C:\\WORK",
       {"flash: Requested Disk is invalid or Unavailable: Q"}},
      {"a name under the tree's disk", pc_mode, "PROJ", 1, "E:\\PROJ", "E:\\PROJ", {bad_dir + "PROJ"}},
      {"a path from the tree's root", pc_mode, "\\PROJ", 1, "E:\\PROJ", "E:\\PROJ", {bad_dir + "\\PROJ"}},
      {"nowhere", pc_mode, "GONE", 0, "C:\\WORK", "C:\\WORK", {bad_dir + "GONE", bad_dir + "E:\\GONE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drives_.use(";E=" + e.string());
    std::string work = "C:\\WORK";
    ASSERT_EQ(set_path(work, 1), 0);
    stub_tree_reset({"C:\\", "E:\\"});
    cur_disk = 1;
    clear_shown_messages();
    mode = c.window_type;
    missing_dir_entry.clear();
    new_dir_entry.clear();
    type(c.typed);
    keys({enter});
    std::string path;
    EXPECT_EQ(change_dir(path), c.want);
    EXPECT_EQ(path, c.want_path);
    std::string now;
    EXPECT_EQ(get_path(now), 0);
    EXPECT_EQ(now, c.now_current);
    EXPECT_EQ(shown_messages(), c.reported);
  }
  // The entry buffer keeps what was typed for the next attempt.
  EXPECT_EQ(new_dir_entry, "GONE");
}

TEST_F(Prompts, ChangeDirPromptsAndCancel) {
  message_row = 23;
  message_column = 1;
  upcase = 1;
  // On the tree: the missing-directory prompt with its own history.
  mode = tree_mode;
  keys({history_popup_key});
  std::string path;
  EXPECT_EQ(change_dir(path), 0);
  ASSERT_EQ(stand_ins::popup_calls().size(), 1u);
  EXPECT_EQ(stand_ins::popup_calls()[0].code, missing_dir_popup_code);
  EXPECT_EQ(stand_ins::popup_calls()[0].queue, &missing_dir_queue);
  EXPECT_EQ(columns(row_of(stand_ins::popup_calls()[0].screen, 23), 0, 34), " Desired Missing Tree Directory:  ");
  EXPECT_EQ(upcase.load(), 1);

  // Lower case stays as typed while the prompt is up.
  mode = pc_mode;
  type("d:\\lower");
  keys({history_popup_key});
  EXPECT_EQ(change_dir(path), 0);
  EXPECT_EQ(stand_ins::popup_calls()[1].code, new_dir_popup_code);
  EXPECT_EQ(columns(row_of(stand_ins::popup_calls()[1].screen, 23), 0, 24), " New Directory: d:\\lower");
  EXPECT_EQ(upcase.load(), 1);

  // A current directory that cannot be read: there is no drive at all.
  drives_.drives("");
  EXPECT_EQ(change_dir(path), -4);
}

TEST_F(Prompts, ChangeDirEndToEnd) {
  // Typing into the new-directory prompt: the field shows the edited text,
  // the entry goes into the prompt's history and becomes current.
  message_row = 23;
  message_column = 1;
  mode = pc_mode;
  std::filesystem::create_directories(drives_.d / "PROJCTS");
  type("D:\\PROJEKT");
  keys({backspace, backspace});
  type("CTS");
  keys({left, left, left, left, del, home, history_popup_key});
  stand_ins::answer_next("general_popup_proc", LOOP_CLOSE, "D:\\PROJCTS");
  keys({enter});
  std::string path;
  EXPECT_EQ(change_dir(path), 1);
  EXPECT_EQ(path, "D:\\PROJCTS");
  std::string now;
  EXPECT_EQ(get_path(now), 0);
  EXPECT_EQ(now, "D:\\PROJCTS");
  EXPECT_EQ(queue_texts(new_dir_queue), (std::vector<std::string>{"D:\\PROJCTS"}));
  EXPECT_EQ(row_of(stand_ins::popup_calls()[0].screen, 23), " New Directory: D:\\PROJCTS" + std::string(54, ' '));

  // Next time the field offers the last entry, and Up brings the history.
  stand_ins::clear();
  keys({c_bs, up, history_popup_key});
  stand_ins::answer_next("general_popup_proc", LOOP_SELECTED, "D:\\PROJCTS");
  EXPECT_EQ(change_dir(path), 1);
  EXPECT_EQ(row_of(stand_ins::popup_calls()[0].screen, 23), " New Directory: D:\\PROJCTS" + std::string(54, ' '));
  EXPECT_EQ(q_count(new_dir_queue), 1);
}

TEST_F(Prompts, ChangeDirInABox) {
  mode = pc_mode;
  const std::string before = platform::screen_dump_text();
  type("X");
  keys({history_popup_key});
  std::string path;
  EXPECT_EQ(change_dir(path), 0);
  // Rows 8..12; the field ends at column 77.
  const std::string seen = stand_ins::popup_calls()[0].screen;
  EXPECT_EQ(columns(row_of(seen, 10), 1, 78), " New Directory: X" + std::string(61, ' '));
  EXPECT_EQ(platform::screen_dump_text(), before);
}

TEST_F(Prompts, PcNameSplits) {
  struct Case {
    const char* typed;
    int want;
    const char* name;
    const char* ext;
  } cases[] = {
      {"a.b.c", 0, "a", "b.c"}, {".bashrc", 0, "", "bashrc"}, {"README", 0, "README", ""},
      {"x.", 0, "x", ""},       {"", -1, "OLD", "TXT"},
  };
  mode = pc_mode;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    file_list.assign(1, FileListEntry{});
    file_list[0].name = "OLD";
    file_list[0].ext = "TXT";
    keys({c_bs});
    type(c.typed);
    keys({enter});
    EXPECT_EQ(edit_pc_name(4, 0), c.want);
    EXPECT_EQ(file_list[0].name, c.name);
    EXPECT_EQ(file_list[0].ext, c.ext);
  }
  // Escape leaves the entry as it was.
  keys({c_bs, 'Z', esc});
  EXPECT_EQ(edit_pc_name(4, 0), 27);
  EXPECT_EQ(file_list[0].name, "OLD");
  EXPECT_EQ(edit_pc_name(4, 5), -1);  // no such entry
}

TEST_F(Prompts, PcNameRefusesSlashAndParent) {
  mode = pc_mode;
  file_list.assign(1, FileListEntry{});
  file_list[0].name = "OLD";
  keys({c_bs});
  type("../x");
  keys({c_bs});
  type("..");
  keys({enter, c_bs});
  type("new");
  keys({enter});
  EXPECT_EQ(edit_pc_name(4, 0), 0);
  EXPECT_EQ(file_list[0].name, "new");
  EXPECT_EQ(beeps(), 2);  // the slash, and Enter on ".."
}

TEST_F(Prompts, PcNameFieldPlaceAndWidth) {
  struct Case {
    int window_type;
    const char* path;
    int column;
    int width;
  } cases[] = {
      {pc_mode, "C:\\", 28, 51},
      {pc_mode, "A:\\", 28, 12},
      {mf_mode, "C:\\", 27, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column + c.width);
    mode = c.window_type;
    current_path.set(c.path);
    file_list.assign(1, FileListEntry{});
    ::unlink(beep_log().c_str());
    keys({c_bs});
    type(std::string(60, 'n'));
    keys({home, enter});
    EXPECT_EQ(edit_pc_name(6, 0), 0);
    EXPECT_EQ(file_list[0].name, std::string(static_cast<size_t>(c.width), 'n'));
    EXPECT_EQ(beeps(), 60 - c.width);
    int row = 0, column = 0;
    platform::VioGetCurPos(row, column);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(column, c.column);
  }
}

TEST_F(Prompts, HostNameParts) {
  struct Case {
    const char* typed;
    int want;
    const char* fn;
    const char* ft;
    const char* fm;
  } cases[] = {
      {"NEWNAME DATA B2", 0, "NEWNAME", "DATA", "B2"},
      {"ABCDEFGHIJ X Y1Z", 0, "ABCDEFGH", "X", "Y1"},
      {"ONLY TWO", 0, "ONLY", "TWO", ""},
      {"", -1, "PROFILE", "EXEC", "A1"},
  };
  mode = mf_mode;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    file_list.assign(1, FileListEntry{});
    file_list[0].fn = "PROFILE";
    file_list[0].ft = "EXEC";
    file_list[0].fm = "A1";
    keys({c_bs});
    type(c.typed);
    keys({enter});
    EXPECT_EQ(edit_mf_name(3, 0), c.want);
    EXPECT_EQ(file_list[0].fn, c.fn);
    EXPECT_EQ(file_list[0].ft, c.ft);
    EXPECT_EQ(file_list[0].fm, c.fm);
  }
}

TEST_F(Prompts, TimerValue) {
  std::string text;
  keys({esc});
  EXPECT_EQ(edit_timer(5, 10, text), 27);
  EXPECT_EQ(text, "");  // the untouched start text is dropped

  keys({enter});
  EXPECT_EQ(edit_timer(5, 10, text), 0);
  EXPECT_EQ(text, "(0000 MINS 00 SECS)");

  text.clear();
  keys({right, right, right, right});
  type("5");
  keys({esc});
  EXPECT_EQ(edit_timer(5, 10, text), 27);
  EXPECT_EQ(text, "(0005 MINS 00 SECS)");

  keys({c_bs, enter});
  EXPECT_EQ(edit_timer(5, 10, text), -1);
  // The strip under the field is put back.
  EXPECT_EQ(screen_row(5), std::string(80, ' '));
}

TEST_F(Prompts, LineMode) {
  type("7");
  keys({enter});
  EXPECT_EQ(edit_mode(4, 20), 0);
  EXPECT_EQ(wanted_rows.load(), 7);

  type("A");
  keys({enter, del});
  type("43");
  keys({enter});
  EXPECT_EQ(edit_mode(4, 20), 0);
  EXPECT_EQ(wanted_rows.load(), 43);
  EXPECT_EQ(beeps(), 1);

  for (int k : {int(esc), int(f3)}) {
    keys({k});
    EXPECT_EQ(edit_mode(4, 20), 27);
  }
  EXPECT_EQ(wanted_rows.load(), 43);
}

TEST_F(Prompts, TimeAndDate) {
  const std::vector<std::string>& rows = show_popup({"COPY only if TIME/DATE is after: xx/xx/xx xx:xx:xx xxx",
                                                     "COPY only if TIME/DATE is a NEWER DATE             xxx"});
  spcopy_timestamp.set("01/02/93 00:00:00");
  // Overtyping keeps the blank between date and time.
  type("12/31/99");
  keys({right});
  type("23:59:59");
  keys({enter});
  EXPECT_EQ(edit_time_date(7, 40), 0);
  EXPECT_EQ(spcopy_timestamp.get(), "12/31/99 23:59:59");
  EXPECT_EQ(rows[0], "COPY only if TIME/DATE is after: 12/31/99 23:59:59 xxx");
  EXPECT_EQ(rows[1], "COPY only if TIME/DATE is a NEWER DATE             xxx");

  // A wrong text is edited again without a beep; a short one is padded.
  keys({c_bs});
  type("12-31-99");
  keys({enter, c_bs});
  type("1/2/93");
  keys({enter, c_bs});
  type("01/02/93");
  keys({right});
  type("10:30:");
  keys({enter});
  EXPECT_EQ(edit_time_date(7, 40), 0);
  EXPECT_EQ(spcopy_timestamp.get(), "01/02/93 10:30:  ");
  EXPECT_EQ(beeps(), 0);

  keys({c_bs, esc});
  EXPECT_EQ(edit_time_date(7, 40), 27);
  EXPECT_EQ(spcopy_timestamp.get(), "01/02/93 10:30:  ");
}

}  // namespace
