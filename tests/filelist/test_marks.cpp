// Tag and backup marks: the queues, the entry marks, the TAG and BACKUP
// lists an item leaves, the floppy refusal and the mark-all commands.
#include "filelist/marks.h"

#include <algorithm>

#include "core/prompts.h"
#include "include/command_numbers.h"
#include "filelist/file_functions.h"
#include "filelist/list_rows.h"
#include "filelist/rename_delete.h"
#include "state/popup_items.h"
#include "tests/filelist/list_fixture.h"

namespace list_test {
namespace {

// Copies the texts from head to tail, so comparisons check the order as well as the contents. A
// queue that does not exist yet counts as empty.
std::vector<std::string> items(Queue q) {
  std::vector<std::string> v;
  for (QueueNode* n = q ? q->head : nullptr; n; n = n->next) v.push_back(q_text(n));
  return v;
}

// The three queues are shared by all tests, so they are emptied before and after each one. The
// file sizes 10, 20, 40 and 30 make the byte totals telling: 70 is everything in WORK, 60 is
// a.txt, b.txt and c.txt. The pair a.txt and A.TXT needs a file system that keeps names apart by
// case.
class Marks : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    for (Queue* q : {&tag_queue(), &dynamic_backup_queue(), &permanent_backup_queue()}) q_free(*q);
    fs::create_directories(c_ / "WORK" / "SUB");
    make_file(c_ / "WORK" / "a.txt", 10);
    make_file(c_ / "WORK" / "b.txt", 20);
    make_file(c_ / "WORK" / "A.TXT", 40);
    fs::create_directories(c_ / "OTHER");
    make_file(c_ / "OTHER" / "c.txt", 30);
    full_screen_record();
  }
  void TearDown() override {
    for (Queue* q : {&tag_queue(), &dynamic_backup_queue(), &permanent_backup_queue()}) q_free(*q);
    popup_items = nullptr;
    current_popup_code = 0;
    ListTest::TearDown();
  }

  // A todo popup over the list of C:\WORK: rows naming a file of the
  // list's directory, a file elsewhere, and no file.
  void todo_popup(int code = 194) {
    load_work();
    todo_file_directory.set("C:\\WORK");
    todo_rows_.clear();
    for (const char* path : {"a.txt", "b.txt", "", "C:\\OTHER\\c.txt"}) {
      PopupItem item;
      item.text = std::string(" ") + path;
      item.path = path;
      todo_rows_.push_back(item);
    }
    popup_items = &todo_rows_;
    current_popup_code = static_cast<int16_t>(code);
    mode = special_edit_mode;
  }
  std::vector<PopupItem> todo_rows_;

  // The plain list of C:\WORK.
  void load_work() {
    enter("C:\\WORK");
    ASSERT_EQ(get_files_list(1, 0, 1, 1, pc_mode, 0), 0);
  }
  // A list over many directories, as the TAG and BACKUP commands open it.
  void load_multi(mb::Flag kind) {
    // The mode bits come before the load because they decide where the list comes from: the queue
    // of that kind instead of the current directory.
    mode_set(kind);
    mode_set(mb::show_all_mode);
    mode = window_pc_mode;
    ASSERT_EQ(get_files_list(1, 0, 1, 1, window_pc_mode, 0), 0);
  }
  // Finds the entry by its exact name, case included, so the tests do not depend on where the sort
  // puts it. A missing name fails the test but does not stop it.
  int index_of(const std::string& name) {
    for (size_t i = 0; i < file_list.size(); ++i) {
      if (entry_file_name(file_list[i]) == name) return static_cast<int>(i);
    }
    ADD_FAILURE() << name << " not in the list";
    return -1;
  }
  std::string row_text(int n) {
    ListRow row;
    build_main_line(n, row, 46, 0, mode.load());
    return list_row_text(row);
  }
};

// Commands 8 and 54 both tag and 9 removes a tag. Queue entries are full paths compared with case,
// so untagging A.TXT must leave the entry of a.txt in place.
TEST_F(Marks, TagAndBackupInAPlainList) {
  load_work();
  const int a = index_of("a.txt");
  const int upper = index_of("A.TXT");
  tag_proc(8, a, pc_mode);
  tag_proc(54, a, pc_mode);  // twice: one entry
  EXPECT_EQ(items(tag_queue()), std::vector<std::string>{"C:\\WORK\\a.txt"});
  EXPECT_EQ(file_list[a].tag, 1);
  // Names that differ in case are two files.
  EXPECT_EQ(check_tag(upper), 0);
  tag_proc(9, upper, pc_mode);
  EXPECT_EQ(q_count(tag_queue()), 1);
  tag_proc(9, a, pc_mode);
  EXPECT_EQ(q_count(tag_queue()), 0);
  EXPECT_EQ(file_list[a].tag, 0);

  // The steps build on each other. The mark is derived from the two queues: D for dynamic only, P
  // for permanent only, B for both. Adding dynamic gives D, adding permanent B, removing dynamic
  // P, adding it again B, removing permanent D, and removing dynamic leaves no mark.
  struct Step {
    int command;
    int want_mark;
    size_t want_dynamic, want_permanent;
  } steps[] = {
      {10, 'D', 1, 0}, {11, 'B', 1, 1}, {12, 'P', 0, 1}, {56, 'B', 1, 1}, {59, 'D', 1, 0}, {57, 0, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.command);
    EXPECT_EQ(backup_proc(s.command, a, pc_mode), 0);
    EXPECT_EQ(file_list[a].backup, s.want_mark);
    EXPECT_EQ(items(dynamic_backup_queue()).size(), s.want_dynamic);
    EXPECT_EQ(items(permanent_backup_queue()).size(), s.want_permanent);
    // check_backup works the mark out from the queues, so it must agree with the mark that
    // backup_proc stored in the entry.
    EXPECT_EQ(check_backup(a), s.want_mark);
  }
  // These flags report that an item left a TAG or BACKUP list on the screen. Changes made from a
  // plain directory list must not set them.
  EXPECT_FALSE(mode_on(mb::tag_list_changed));
  EXPECT_FALSE(mode_on(mb::backup_list_changed));
}

TEST_F(Marks, AnItemLeavesItsTagOrBackupList) {
  struct Case {
    const char* what;
    mb::Flag kind;
    int queue_command, leave_command;
    const char* banner;
    mb::Flag changed;
  } cases[] = {
      {"TAG", mb::tag_list_mode, 8, 9, "*** FILE UNTAGGED ***", mb::tag_list_changed},
      {"DYNAMIC", mb::dynamic_backup_list_mode, 10, 12, "** FILE UNBACKUPED **", mb::backup_list_changed},
      {"PERMANENT", mb::permanent_backup_list_mode, 11, 13, "*** FILE REMOVED ****", mb::backup_list_changed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case left its list mode and its changed flag on. Both must be off, or the plain
    // list would be read from a queue and the check of the changed flag would prove nothing.
    mode_bits_reset();
    mode = pc_mode;
    load_work();
    const bool tag = c.queue_command == 8;
    for (const char* n : {"a.txt", "b.txt"}) {
      tag ? tag_proc(8, index_of(n), pc_mode) : backup_proc(c.queue_command, index_of(n), pc_mode);
    }
    enter("C:\\OTHER");
    ASSERT_EQ(get_files_list(1, 0, 1, 1, pc_mode, 0), 0);
    const int c_txt = index_of("c.txt");
    tag ? tag_proc(8, c_txt, pc_mode) : backup_proc(c.queue_command, c_txt, pc_mode);
    clear_memory();
    load_multi(c.kind);
    ASSERT_EQ(list_names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    const int a = index_of("a.txt");
    file_list[a].mark = 1;
    // The mark was written straight into the entry, so the totals in the window record have to be
    // counted again. They start at one marked item and 10 + 20 + 30 = 60 bytes.
    set_dir_marked_proc();
    ASSERT_EQ(record_.marked_count, 1);
    ASSERT_EQ(record_.total_bytes, 60.0);
    tag ? tag_proc(c.leave_command, a, window_pc_mode) : backup_proc(c.leave_command, a, window_pc_mode);
    // The entry stays in the list under a placeholder name, so the other items keep their indexes
    // and a still refers to the same row. Its mark and its 10 bytes leave the totals at once,
    // which gives 50.
    EXPECT_EQ(file_list[a].name, "*REMOVED");
    EXPECT_NE(row_text(a).find(c.banner), std::string::npos) << row_text(a);
    EXPECT_EQ(record_.marked_count, 0);
    EXPECT_EQ(record_.marked_bytes, 0.0);  // exactly
    EXPECT_EQ(record_.total_bytes, 50.0);
    EXPECT_TRUE(mode_on(c.changed));
    Queue q = tag ? tag_queue() : c.kind == mb::permanent_backup_list_mode ? permanent_backup_queue()
                                                                            : dynamic_backup_queue();
    EXPECT_EQ(items(q), (std::vector<std::string>{"C:\\WORK\\b.txt", "C:\\OTHER\\c.txt"}));
    // A gone item is left alone.
    tag ? tag_proc(c.queue_command, a, window_pc_mode) : backup_proc(c.queue_command, a, window_pc_mode);
    EXPECT_EQ(q_count(q), 2);
    clear_memory();
    for (Queue* each : {&tag_queue(), &dynamic_backup_queue(), &permanent_backup_queue()}) q_free(*each);
  }
}

TEST_F(Marks, FloppyFilesAreNotBackedUp) {
  load_work();
  // Naming C: as a floppy drive makes the test directory count as one. set_backup_queue reports
  // the refusal with 1, while backup_proc returns 0 all the same, so a caller learns of it only
  // through the message and the unchanged queues.
  floppy_drives_list.set("C:");
  const int a = index_of("a.txt");
  EXPECT_EQ(set_backup_queue(10, a), 1);
  EXPECT_EQ(backup_proc(11, a, pc_mode), 0);
  EXPECT_EQ(shown_messages().back(), "confirm:      You can not backup FLOPPY FILES!     ");
  EXPECT_EQ(q_count(dynamic_backup_queue()), 0);
  EXPECT_EQ(q_count(permanent_backup_queue()), 0);
  EXPECT_EQ(file_list[a].backup, 0);
}

TEST_F(Marks, TheMarksOfAListAreRecomputed) {
  add_q_unique(tag_queue(), mark_queue_limit, "C:\\WORK\\b.txt");
  add_q_unique(permanent_backup_queue(), mark_queue_limit, "C:\\WORK\\a.txt");
  load_work();
  check_tag_all(cmd_tree_list);
  check_backup_all(cmd_tree_list);
  EXPECT_EQ(file_list[index_of("b.txt")].tag, 1);
  EXPECT_EQ(file_list[index_of("a.txt")].tag, 0);
  // Only permanent backups: the marks are left as they are.
  EXPECT_EQ(file_list[index_of("a.txt")].backup, 0);
  // The queues now cover all three results: a.txt is in both and gets B, A.TXT is only in the
  // dynamic queue and gets D, b.txt is only in the permanent one and gets P. Once a dynamic entry
  // exists, the permanent-only files are marked too.
  add_q_unique(dynamic_backup_queue(), mark_queue_limit, "C:\\WORK\\a.txt");
  add_q_unique(dynamic_backup_queue(), mark_queue_limit, "C:\\WORK\\A.TXT");
  add_q_unique(permanent_backup_queue(), mark_queue_limit, "C:\\WORK\\b.txt");
  check_backup_all(cmd_tree_list);
  EXPECT_EQ(file_list[index_of("a.txt")].backup, 'B');
  EXPECT_EQ(file_list[index_of("A.TXT")].backup, 'D');
  EXPECT_EQ(file_list[index_of("b.txt")].backup, 'P');
  // Queued names of another directory only: the quick test leaves the list.
  file_list[index_of("b.txt")].tag = 7;
  q_free(tag_queue());
  add_q_unique(tag_queue(), mark_queue_limit, "C:\\OTHER\\c.txt");
  check_tag_all(cmd_tree_list);
  EXPECT_EQ(file_list[index_of("b.txt")].tag, 7);
  // The TAG list holds many directories: every mark is recomputed.
  clear_memory();
  add_q_unique(tag_queue(), mark_queue_limit, "C:\\WORK\\b.txt");
  load_multi(mb::tag_list_mode);
  // The marks are cleared by hand so that the ones found below can only come from check_tag_all,
  // not from loading the list.
  for (FileListEntry& e : file_list) e.tag = 0;
  check_tag_all(cmd_tree_list);
  for (const char* n : {"b.txt", "c.txt"}) EXPECT_EQ(file_list[index_of(n)].tag, 1) << n;
}

// The list holds three files, the directory SUB and an entry for a renamed item. The mark-all and
// invert commands must act on the files alone, since a directory or a gone item has no file to put
// in a queue.
TEST_F(Marks, MarkAllCommandsSkipDirectoriesAndGoneItems) {
  load_work();
  FileListEntry renamed;
  renamed.name = "*RENAMED";
  file_list.push_back(renamed);
  // The entry was appended behind the list's back, so both counts are updated with it; otherwise
  // the commands might never reach the row they are meant to skip.
  record_.item_count = file_list_count = static_cast<int32_t>(file_list.size());
  const int sub = index_of("SUB");
  const int gone = static_cast<int>(file_list.size()) - 1;
  // a.txt and A.TXT meet in the sort; the smaller comes first.
  std::vector<std::string> files = {"C:\\WORK\\a.txt", "C:\\WORK\\A.TXT", "C:\\WORK\\b.txt"};

  EXPECT_EQ(toggle_mark_all_proc(127, pc_mode), LOOP_CONTINUE);
  EXPECT_EQ(toggle_tag_all_state, 1);
  EXPECT_EQ(items(tag_queue()), files);
  EXPECT_EQ(file_list[sub].tag, 0);
  EXPECT_EQ(file_list[gone].tag, 0);
  toggle_mark_all_proc(127, pc_mode);
  EXPECT_EQ(q_count(tag_queue()), 0);
  for (const FileListEntry& e : file_list) EXPECT_EQ(e.tag, 0) << e.name;

  // Marks need no queue, only the entries and the totals: 10 + 20 + 40 = 70 bytes. After a.txt is
  // unmarked, the inversion leaves it as the only marked file, with 10 bytes.
  toggle_mark_all_proc(125, pc_mode);
  EXPECT_EQ(record_.marked_count, 3);
  EXPECT_EQ(record_.marked_bytes, 70.0);
  EXPECT_EQ(file_list[sub].mark, 0);
  file_list[index_of("a.txt")].mark = 0;
  invert_mark_all_proc(126, pc_mode);
  EXPECT_EQ(record_.marked_count, 1);
  EXPECT_EQ(record_.marked_bytes, 10.0);
  EXPECT_EQ(file_list[index_of("a.txt")].mark, 1);

  // The permanent-backup toggle fills the permanent queue.
  toggle_mark_all_proc(130, pc_mode);
  EXPECT_EQ(items(permanent_backup_queue()), files);
  EXPECT_EQ(q_count(dynamic_backup_queue()), 0);
  // The permanent and the dynamic toggle share this state, and command 130 left it on. Without the
  // reset, command 129 would remove backups instead of adding them. The permanent queue is still
  // full, so adding the dynamic ones gives B.
  toggle_backup_all_state = 0;
  toggle_mark_all_proc(129, pc_mode);
  EXPECT_EQ(items(dynamic_backup_queue()), files);
  EXPECT_EQ(file_list[index_of("a.txt")].backup, 'B');
  toggle_mark_all_proc(129, pc_mode);
  EXPECT_EQ(q_count(dynamic_backup_queue()), 0);

  tag_proc(8, index_of("b.txt"), pc_mode);
  invert_mark_all_proc(128, pc_mode);
  EXPECT_EQ(items(tag_queue()), (std::vector<std::string>{"C:\\WORK\\a.txt", "C:\\WORK\\A.TXT"}));
  EXPECT_EQ(file_list[index_of("b.txt")].tag, 0);
  // A permanent backup's mark inverts to none: no dynamic backup.
  invert_mark_all_proc(131, pc_mode);
  EXPECT_EQ(q_count(dynamic_backup_queue()), 0);
  // Emptying a queue does not touch the marks in the entries, and the inversion goes by those
  // marks. Both have to be cleared before command 131 can treat the files as not backed up and
  // give each a D.
  q_free(permanent_backup_queue());
  for (FileListEntry& e : file_list) e.backup = 0;
  invert_mark_all_proc(131, pc_mode);
  EXPECT_EQ(items(dynamic_backup_queue()), files);
  EXPECT_EQ(file_list[index_of("b.txt")].backup, 'D');
  for (const std::string& m : shown_messages()) EXPECT_EQ(m.find("FLOPPY"), std::string::npos) << m;
}

// The todo popups keep their marks in the popup's item records; the list
// under the popup keeps its own.
TEST_F(Marks, TheMarksOfATodoPopupLiveInItsItems) {
  todo_popup();
  // The value 7 shows whether anything writes to the list under the popup. A row number is valid
  // in both the popup and the list, so a mix-up would silently mark a different file.
  for (FileListEntry& e : file_list) e.tag = 7;
  add_q_unique(tag_queue(), mark_queue_limit, "C:\\WORK\\b.txt");
  add_q_unique(tag_queue(), mark_queue_limit, "C:\\OTHER\\c.txt");
  add_q_unique(dynamic_backup_queue(), mark_queue_limit, "C:\\WORK\\a.txt");
  add_q_unique(permanent_backup_queue(), mark_queue_limit, "C:\\WORK\\a.txt");
  add_q_unique(permanent_backup_queue(), mark_queue_limit, "C:\\OTHER\\c.txt");
  todo_rows_[2].tag = 5;  // a row without a file is never tagged
  check_tag_all(194);
  check_backup_all(194);
  EXPECT_EQ(todo_rows_[0].tag, 0);
  EXPECT_EQ(todo_rows_[1].tag, 1);
  EXPECT_EQ(todo_rows_[2].tag, 0);
  EXPECT_EQ(todo_rows_[3].tag, 1);
  EXPECT_EQ(todo_rows_[0].backup, 'B');
  EXPECT_EQ(todo_rows_[3].backup, 'P');
  for (const FileListEntry& e : file_list) EXPECT_EQ(e.tag, 7) << e.name;

  // One row tagged, untagged, backed up and unbacked.
  q_free(tag_queue());
  tag_proc(8, 0, special_edit_mode);
  tag_proc(8, 0, special_edit_mode);
  EXPECT_EQ(items(tag_queue()), (std::vector<std::string>{"C:\\WORK\\a.txt"}));
  EXPECT_EQ(todo_rows_[0].tag, 1);
  // Row 2 names no file, so the queue keeps its single entry and the row gets no mark.
  tag_proc(8, 2, special_edit_mode);
  EXPECT_EQ(q_count(tag_queue()), 1);
  EXPECT_EQ(todo_rows_[2].tag, 0);
  tag_proc(9, 0, special_edit_mode);
  EXPECT_EQ(q_count(tag_queue()), 0);
  EXPECT_EQ(todo_rows_[0].tag, 0);
  // Emptying the dynamic queue leaves the B in row 0 as it was. Command 13 then removes the
  // permanent entry and works the mark out anew, and since neither queue holds the file any
  // longer, the result is 0 and not D.
  q_free(dynamic_backup_queue());
  EXPECT_EQ(backup_proc(10, 1, special_edit_mode), 0);
  EXPECT_EQ(todo_rows_[1].backup, 'D');
  EXPECT_EQ(backup_proc(13, 0, special_edit_mode), 0);
  EXPECT_EQ(todo_rows_[0].backup, 0);
  EXPECT_EQ(backup_proc(12, 1, special_edit_mode), 0);
  EXPECT_EQ(todo_rows_[1].backup, 0);
  EXPECT_EQ(q_count(dynamic_backup_queue()), 0);
  for (const FileListEntry& e : file_list) EXPECT_EQ(e.tag, 7) << e.name;
}

TEST_F(Marks, MarkAllCommandsInATodoPopup) {
  todo_popup();
  const std::vector<std::string> files = {"C:\\WORK\\a.txt", "C:\\WORK\\b.txt", "C:\\OTHER\\c.txt"};
  toggle_mark_all_proc(125, special_edit_mode);
  for (const PopupItem& it : todo_rows_) EXPECT_EQ(it.mark, 1) << it.path;
  // Marking takes all four rows, even the one without a file, whereas tagging and backing up skip
  // it. Popup rows add nothing to the byte total, so it stays at 0.
  EXPECT_EQ(record_.marked_count, 4);
  EXPECT_EQ(record_.marked_bytes, 0.0);
  for (const FileListEntry& e : file_list) EXPECT_EQ(e.mark, 0) << e.name;
  todo_rows_[1].mark = 0;
  invert_mark_all_proc(126, special_edit_mode);
  EXPECT_EQ(record_.marked_count, 1);
  EXPECT_EQ(todo_rows_[1].mark, 1);
  EXPECT_EQ(todo_rows_[0].mark, 0);

  toggle_mark_all_proc(127, special_edit_mode);
  EXPECT_EQ(items(tag_queue()), files);
  EXPECT_EQ(todo_rows_[2].tag, 0);
  toggle_mark_all_proc(127, special_edit_mode);
  EXPECT_EQ(q_count(tag_queue()), 0);
  for (const PopupItem& it : todo_rows_) EXPECT_EQ(it.tag, 0) << it.path;
  tag_proc(8, 1, special_edit_mode);
  invert_mark_all_proc(128, special_edit_mode);
  EXPECT_EQ(items(tag_queue()), (std::vector<std::string>{"C:\\WORK\\a.txt", "C:\\OTHER\\c.txt"}));
  EXPECT_EQ(todo_rows_[1].tag, 0);

  toggle_mark_all_proc(130, special_edit_mode);
  EXPECT_EQ(items(permanent_backup_queue()), files);
  EXPECT_EQ(todo_rows_[0].backup, 'P');
  // As in a plain list, the toggle state has to go back to 0 here, or command 129 would take the
  // permanent toggle's state as its own and remove.
  toggle_backup_all_state = 0;
  toggle_mark_all_proc(129, special_edit_mode);
  EXPECT_EQ(items(dynamic_backup_queue()), files);
  EXPECT_EQ(todo_rows_[0].backup, 'B');
  // All three files are in both queues. The inversion takes away only the dynamic half, so B
  // becomes P and the permanent queue stays as it is.
  invert_mark_all_proc(131, special_edit_mode);
  EXPECT_EQ(q_count(dynamic_backup_queue()), 0);
  EXPECT_EQ(todo_rows_[0].backup, 'P');
}

// A marked run in a todo popup takes the rows the popup's records mark,
// not the entries of the list under it.
TEST_F(Marks, AMarkedRunInATodoPopupTakesItsMarkedRows) {
  todo_popup();
  // Every entry of the list below is marked as a decoy. If the run took its marks from there, it
  // would tag the wrong files; only rows 0 and 3 of the popup are to be used.
  for (FileListEntry& e : file_list) e.mark = 1;
  todo_rows_[0].mark = 1;
  todo_rows_[3].mark = 1;
  EXPECT_EQ(file_marked_proc(0, special_edit_mode), 1);
  EXPECT_EQ(file_marked_proc(1, special_edit_mode), 0);
  // An index past the last row counts as not marked.
  EXPECT_EQ(file_marked_proc(9, special_edit_mode), 0);
  FileFunctionRequest r;
  r.window_type = special_edit_mode;
  r.function_number = 54;
  r.ask_flag = 0;
  r.list_window = current_window;
  r.space_check = 0;
  EXPECT_EQ(window_cmd(r), 0);
  EXPECT_EQ(items(tag_queue()), (std::vector<std::string>{"C:\\WORK\\a.txt", "C:\\OTHER\\c.txt"}));
  EXPECT_EQ(todo_rows_[3].tag, 1);
  for (const FileListEntry& e : file_list) EXPECT_EQ(e.tag, 0) << e.name;

  // The current row alone: its single-item mark is taken back afterwards.
  q_free(tag_queue());
  file_no = 1;
  // Now file_no picks the item, and the marks on rows 0 and 3 are ignored but must survive. Row 1
  // is marked only while the command runs.
  r.current_item_only = 1;
  r.function_number = 8;
  EXPECT_EQ(window_cmd(r), 0);
  EXPECT_EQ(items(tag_queue()), (std::vector<std::string>{"C:\\WORK\\b.txt"}));
  EXPECT_EQ(todo_rows_[1].mark, 0);
  EXPECT_EQ(todo_rows_[0].mark, 1);

  for (PopupItem& it : todo_rows_) it.mark = 0;
  r.current_item_only = 0;
  r.function_number = 54;
  // With nothing marked, the run returns 27 and shows a timed message, so a caller can tell it
  // from a finished run, which returns 0.
  EXPECT_EQ(window_cmd(r), 27);
  const std::vector<std::string> shown = shown_messages();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "timed: NO MARKED FILES.  PLEASE MARK DESIRED FILES FIRST!!!!!"),
            shown.end());
}

// The rows of another list popup name no file: nothing of the list under
// it is tagged in their place.
TEST_F(Marks, OtherPopupsTagNothing) {
  todo_popup(191);
  tag_proc(8, 0, special_edit_mode);
  backup_proc(10, 0, special_edit_mode);
  toggle_mark_all_proc(127, special_edit_mode);
  EXPECT_EQ(q_count(tag_queue()), 0);
  EXPECT_EQ(q_count(dynamic_backup_queue()), 0);
  for (const FileListEntry& e : file_list) EXPECT_EQ(e.tag + e.backup, 0) << e.name;
  for (const PopupItem& it : todo_rows_) EXPECT_EQ(it.tag, 0) << it.path;
}

TEST_F(Marks, ADeletedFileLeavesEveryQueue) {
  load_work();
  const std::vector<std::string> others = {"C:\\WORK\\A.TXT", "C:\\OTHER\\c.txt"};
  for (Queue* q : {&tag_queue(), &dynamic_backup_queue(), &permanent_backup_queue()}) {
    // The file to be deleted sits between two others in each queue, so the test also shows that
    // the neighbours keep their order when it is taken out.
    add_q_unique(*q, mark_queue_limit, "C:\\WORK\\A.TXT");
    add_q_unique(*q, mark_queue_limit, "C:\\WORK\\a.txt");
    add_q_unique(*q, mark_queue_limit, "C:\\OTHER\\c.txt");
  }
  EXPECT_EQ(delete_proc(38, index_of("a.txt"), "", 0, 1, pc_mode, 0), 0);
  EXPECT_FALSE(fs::exists(c_ / "WORK" / "a.txt"));
  // Only that file: the name in other case is another file.
  EXPECT_EQ(items(tag_queue()), others);
  EXPECT_EQ(items(dynamic_backup_queue()), others);
  EXPECT_EQ(items(permanent_backup_queue()), others);
}

// The new name goes only into the queues that belong to the list on the screen. From the TAG list
// that is the tag queue, and both backup queues keep the old path. From the dynamic backup list
// both backup queues follow the rename, and the tag queue keeps the old path.
TEST_F(Marks, ARenamedFileKeepsItsPlaceInTheShownList) {
  struct Case {
    mb::Flag list;
    std::vector<std::string> tag, dynamic, permanent;
  } cases[] = {
      {mb::tag_list_mode, {"C:\\WORK\\b.BAK"}, {"C:\\WORK\\b.txt"}, {"C:\\WORK\\b.txt"}},
      {mb::dynamic_backup_list_mode, {"C:\\WORK\\b.txt"}, {"C:\\WORK\\b.BAK"}, {"C:\\WORK\\b.BAK"}},
  };
  for (const Case& c : cases) {
    clear_memory();
    mode_clear(mb::tag_list_mode);
    mode_clear(mb::dynamic_backup_list_mode);
    for (Queue* q : {&tag_queue(), &dynamic_backup_queue(), &permanent_backup_queue()}) {
      q_free(*q);
      add_q_unique(*q, mark_queue_limit, "C:\\WORK\\b.txt");
    }
    // The first case really renamed the file on disk, so it gets its old name back before the
    // second case loads its list. The queues are filled before load_multi because the list is read
    // from them.
    if (fs::exists(c_ / "WORK" / "b.BAK")) fs::rename(c_ / "WORK" / "b.BAK", c_ / "WORK" / "b.txt");
    enter("C:\\WORK");
    load_multi(c.list);
    // The pattern *.BAK keeps the name and replaces the extension, so b.txt becomes b.BAK.
    EXPECT_EQ(re_name(index_of("b.txt"), 1, "", "*.BAK"), 0);
    EXPECT_TRUE(fs::exists(c_ / "WORK" / "b.BAK"));
    EXPECT_EQ(items(tag_queue()), c.tag);
    EXPECT_EQ(items(dynamic_backup_queue()), c.dynamic);
    EXPECT_EQ(items(permanent_backup_queue()), c.permanent);
  }
}

}  // namespace
}  // namespace list_test
