// Tag and backup marks: the queues, the entry marks, the TAG and BACKUP
// lists an item leaves, the floppy refusal and the mark-all commands.
#include "filelist/marks.h"

#include "core/prompts.h"
#include "include/command_numbers.h"
#include "filelist/list_rows.h"
#include "filelist/rename_delete.h"
#include "tests/filelist/list_fixture.h"

namespace list_test {
namespace {

std::vector<std::string> items(Queue q) {
  std::vector<std::string> v;
  for (QueueNode* n = q ? q->head : nullptr; n; n = n->next) v.push_back(q_text(n));
  return v;
}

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
    ListTest::TearDown();
  }

  // The plain list of C:\WORK.
  void load_work() {
    enter("C:\\WORK");
    ASSERT_EQ(get_files_list(1, 0, 1, 1, pc_mode, 0), 0);
  }
  // A list over many directories, as the TAG and BACKUP commands open it.
  void load_multi(mb::Flag kind) {
    mode_set(kind);
    mode_set(mb::show_all_mode);
    mode = window_pc_mode;
    ASSERT_EQ(get_files_list(1, 0, 1, 1, window_pc_mode, 0), 0);
  }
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
    EXPECT_EQ(check_backup(a), s.want_mark);
  }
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
    set_dir_marked_proc();
    ASSERT_EQ(record_.marked_count, 1);
    ASSERT_EQ(record_.total_bytes, 60.0);
    tag ? tag_proc(c.leave_command, a, window_pc_mode) : backup_proc(c.leave_command, a, window_pc_mode);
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
  for (FileListEntry& e : file_list) e.tag = 0;
  check_tag_all(cmd_tree_list);
  for (const char* n : {"b.txt", "c.txt"}) EXPECT_EQ(file_list[index_of(n)].tag, 1) << n;
}

TEST_F(Marks, MarkAllCommandsSkipDirectoriesAndGoneItems) {
  load_work();
  FileListEntry renamed;
  renamed.name = "*RENAMED";
  file_list.push_back(renamed);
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
  q_free(permanent_backup_queue());
  for (FileListEntry& e : file_list) e.backup = 0;
  invert_mark_all_proc(131, pc_mode);
  EXPECT_EQ(items(dynamic_backup_queue()), files);
  EXPECT_EQ(file_list[index_of("b.txt")].backup, 'D');
  for (const std::string& m : shown_messages()) EXPECT_EQ(m.find("FLOPPY"), std::string::npos) << m;
}

TEST_F(Marks, ADeletedFileLeavesEveryQueue) {
  load_work();
  const std::vector<std::string> others = {"C:\\WORK\\A.TXT", "C:\\OTHER\\c.txt"};
  for (Queue* q : {&tag_queue(), &dynamic_backup_queue(), &permanent_backup_queue()}) {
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
    if (fs::exists(c_ / "WORK" / "b.BAK")) fs::rename(c_ / "WORK" / "b.BAK", c_ / "WORK" / "b.txt");
    enter("C:\\WORK");
    load_multi(c.list);
    EXPECT_EQ(re_name(index_of("b.txt"), 1, "", "*.BAK"), 0);
    EXPECT_TRUE(fs::exists(c_ / "WORK" / "b.BAK"));
    EXPECT_EQ(items(tag_queue()), c.tag);
    EXPECT_EQ(items(dynamic_backup_queue()), c.dynamic);
    EXPECT_EQ(items(permanent_backup_queue()), c.permanent);
  }
}

}  // namespace
}  // namespace list_test
