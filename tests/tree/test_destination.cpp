// The destination choice: the chooser's answers, the edit line with its
// history and its cut-off head, the split destination, and the answers of
// the destination commands in the chooser.
#include <cstdlib>

#include "core/prompts.h"
#include "core/queue.h"
#include "include/command_numbers.h"
#include "include/key_codes.h"
#include "include/loop_results.h"
#include "state/list_state.h"
#include "tests/tree/tree_commands_fixture.h"
#include "tree/tree_cursor.h"
#include "tree/tree_edit.h"

namespace {

using namespace tree_test;

class Destination : public TreeCommandsTest {
 protected:
  void SetUp() override {
    TreeCommandsTest::SetUp();
    fs::create_directories(dir_ / "floppy");
    sandbox_.drives("T=" + dir_.string() + ";A=" + (dir_ / "floppy").string() + ":removable");
    auto_cursor_flag = 1;
    show_file_contents_flag = 0;
    q_free(history());
    file_list.clear();
    destination_dir_name.clear();
    destination_dir_path.clear();
  }
  void TearDown() override {
    q_free(history());
    file_list.clear();
    TreeCommandsTest::TearDown();
  }
  static Queue& history() { return *history_queue('Z'); }
  stand_ins::ScriptedPopups popups_;  // the prompts' history popups answer as scripted

  // T: with DATA and OLD, and A: (shown bare, as an empty floppy root).
  void two_disks(int disk, int line) {
    fs::create_directories(dir_ / "DATA");
    fs::create_directories(dir_ / "OLD");
    make_tree({{"T:\\", {{1, "DATA"}, {1, "OLD"}}}, {"A:", {}}});
    cur_disk = disk;
    cur_dir = line;
  }
  int choose(std::string& destination, int item = no_destination_item, int command = cmd_copy_mark,
             int window_type = tree_mode) {
    return get_tree_destination("COPY FILES TO: ", destination, item, command, window_type, 0, nullptr);
  }
};

TEST_F(Destination, ChooserAnswerTable) {
  struct Case {
    const char* what;
    int disk, line;
    int answer;
    int item;
    const char* history;  // one entry, or none
    const char* typed;    // on the edit line; none: no edit line
    int result;
    const char* destination;
  };
  const Case cases[] = {
      {"select a floppy root", 1, 0, cmd_edit_select, no_destination_item, nullptr, nullptr, 1, "A:\\"},
      {"select a directory", 0, 1, cmd_edit_select, no_destination_item, nullptr, nullptr, 1, "T:\\DATA"},
      {"path to edit", 0, 1, cmd_edit_path, no_destination_item, nullptr, "\r", 1, "T:\\DATA"},
      {"path with the item's name", 0, 1, cmd_edit_copy, 0, nullptr, "\r", 1, "T:\\DATA\\REPORT.TXT"},
      {"path without an item", 0, 1, cmd_edit_copy, no_destination_item, nullptr, "\r", 1, "T:\\DATA\\"},
      {"old entry, none kept", 0, 1, cmd_edit_old, no_destination_item, nullptr, "\r", 27, ""},
      {"old entry", 0, 1, cmd_edit_old, no_destination_item, "T:\\OLD", "\r", 1, "T:\\OLD"},
      {"new entry", 0, 1, cmd_edit_new, no_destination_item, nullptr, "T:\\OLD\r", 1, "T:\\OLD"},
      {"escape", 0, 1, LOOP_QUIT, no_destination_item, nullptr, nullptr, 27, ""},
      {"edit_bad", 0, 1, cmd_edit_bad, no_destination_item, nullptr, nullptr, 27, ""},
  };
  for (const Case& c : cases) {
    two_disks(c.disk, c.line);
    q_free(history());
    if (c.history) add_q_unique(history(), n_queue, c.history);
    file_list = {FileListEntry{"", "", "", "REPORT", "TXT", "", 0, 0}};
    end_window_loops_with({c.answer});
    if (c.typed) type(c.typed);
    std::string destination = "left over";
    EXPECT_EQ(choose(destination, c.item), c.result) << c.what;
    EXPECT_EQ(destination, c.destination) << c.what;
    EXPECT_EQ(frame_test::keys_left(), 0) << c.what;
    EXPECT_EQ(destination_chosen.load(), 1) << c.what;
    EXPECT_EQ(destination_disk, c.answer == cmd_edit_select ? c.disk : -1) << c.what;
    EXPECT_EQ(mode.load(), tree_mode) << c.what;
    EXPECT_FALSE(mode_on(mb::pipe_mode)) << c.what;
    // What was picked or typed is in the history.
    if (c.result == 1) {
      EXPECT_STREQ(q_last(history()), c.destination) << c.what;
    }
  }
}

TEST_F(Destination, TheCursorIsUsedOnlyWhereItCanBe) {
  two_disks(0, 1);
  // Asked, and No: only the edit line.
  auto_cursor_flag = 0;
  push_box_answer(0);
  type("T:\\OLD\r");
  std::string destination;
  EXPECT_EQ(choose(destination), 1);
  EXPECT_EQ(destination, "T:\\OLD");
  EXPECT_EQ(frame_test::key_programs_run(), 0);
  EXPECT_TRUE(shown("ask: Do you wish to pick the Destination using the CURSOR"));

  // Escape at the question still opens the chooser; Escape there cancels.
  push_box_answer(27);
  end_window_loops_with({LOOP_QUIT});
  EXPECT_EQ(choose(destination), 27);
  EXPECT_EQ(frame_test::key_programs_run(), 1);

  // GLOBAL RENAME and the full-screen lists go to the edit line at once.
  auto_cursor_flag = 1;
  for (int window_type : {static_cast<int>(pc_mode), static_cast<int>(mf_mode), -1}) {
    frame_test::key_programs_run() = 0;
    type("*.BAK\r");
    const int command = window_type == -1 ? cmd_rename_mark : cmd_copy_mark;
    EXPECT_EQ(choose(destination, no_destination_item, command, window_type == -1 ? tree_mode : window_type), 1);
    EXPECT_EQ(destination, "*.BAK");
    EXPECT_EQ(frame_test::key_programs_run(), 0);
  }
  // Nothing is edited after edit_select.
  end_window_loops_with({cmd_edit_select});
  EXPECT_EQ(choose(destination), 1);
  EXPECT_EQ(frame_test::keys_left(), 0);
}

TEST_F(Destination, ALongDestinationShowsItsHeadAndEditsTheRest) {
  const std::string first(30, 'A'), second(36, 'B');
  fs::create_directories(dir_ / first / second);
  make_tree({{"T:\\", {{1, first}, {2, second}}}});
  cur_dir = 2;
  const std::string path = "T:\\" + first + "\\" + second;
  ASSERT_EQ(path.size(), 70u);
  const std::string prompt = "MOVE MARKED TO PATH:";
  ASSERT_EQ(prompt.size(), 20u);

  end_window_loops_with({cmd_edit_path});
  // Ctrl-W shows the field's text to the history popup, which hands it back.
  keys({history_popup_key});
  stand_ins::answer_next("general_popup_proc", LOOP_CONTINUE, path.substr(43));
  type("\r");
  std::string destination;
  EXPECT_EQ(get_tree_destination(prompt, destination, no_destination_item, cmd_move_mark, tree_mode, 0, nullptr), 1);
  EXPECT_EQ(destination, path);
  EXPECT_TRUE(shown("say: " + path.substr(0, 43)));
  const std::vector<stand_ins::PopupCall> popups = stand_ins::popup_calls();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].code, 83);
  EXPECT_EQ(popups[0].buffer, path.substr(43));
  // The screen as the field was edited: the head in the say box, the prompt
  // and the rest in the edit box.
  const std::vector<std::string> rows = dump_lines(popups[0].screen);
  std::string box;
  for (int r = 0; r <= 12; ++r) box += rows.at(static_cast<size_t>(r)) + "\n";
  const fs::path golden = fs::path(FOLDRIX_SOURCE_DIR) / "tests/golden/tree/destination_edit_line.txt";
  if (std::getenv("FOLDRIX_UPDATE_GOLDEN")) spit(golden, box);
  EXPECT_EQ(slurp(golden), box);
  EXPECT_EQ(destination_dir_name, second);
  EXPECT_EQ(destination_dir_path, path);
}

TEST_F(Destination, SplitTable) {
  fs::create_directories(dir_ / "DOS");
  spit(dir_ / "DOS/NEW.TXT", "x");
  spit(dir_ / "TOP.TXT", "x");
  struct Case {
    const char* text;
    int result;
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"T:\\", 0, "", "T:\\"},
      {"T:\\DOS\\NEW.TXT", 0, "DOS", "T:\\DOS"},
      {"T:\\DOS", 0, "DOS", "T:\\DOS"},
      {"T:\\DOS\\", 0, "DOS", "T:\\DOS"},
      {"T:\\TOP.TXT", 0, "", "T:\\"},
      {"PLAIN", 0, "PLAIN", ""},
      {"B:\\NOWHERE", 27, "before", "before"},
  };
  for (const Case& c : cases) {
    destination_dir_name = "before";
    destination_dir_path = "before";
    EXPECT_EQ(save_before(c.text), c.result) << c.text;
    EXPECT_EQ(destination_dir_name, c.name) << c.text;
    EXPECT_EQ(destination_dir_path, c.path) << c.text;
  }
}

TEST_F(Destination, SplitOfTheCursorDirectory) {
  two_disks(0, 1);
  EXPECT_EQ(save_before(), 0);
  EXPECT_EQ(destination_dir_name, "DATA");
  EXPECT_EQ(destination_dir_path, "T:\\DATA");
  save_list_before();
  EXPECT_EQ(list_origin_name, "DATA");
  EXPECT_EQ(list_origin_path, "T:\\DATA");

  // A bare drive is its own name.
  cur_disk = 1;
  cur_dir = 0;
  EXPECT_EQ(save_before(), 0);
  EXPECT_EQ(destination_dir_name, "A:");
  EXPECT_EQ(destination_dir_path, "A:");
  save_list_before();
  EXPECT_EQ(list_origin_name, "A:");

  // Away from the tree screen nothing is split.
  display_mode = display_pc_list;
  EXPECT_EQ(save_before(), 0);
  save_list_before();
  EXPECT_EQ(destination_dir_name, "A:");
  EXPECT_EQ(list_origin_path, "A:");
}

TEST_F(Destination, ChooserAnswersOfTheDestinationCommands) {
  make_tree({{"MF:", {}}, {"T:\\", {{1, "DATA"}}}});
  struct Case {
    int disk, line;
    int command;
    int window_type;
    bool missing_dir;
    int result;
  };
  const Case cases[] = {
      {1, 1, cmd_edit_select, tree_edit_mode, false, cmd_edit_select},
      {1, 1, cmd_edit_copy, tree_edit_mode, false, cmd_edit_copy},
      {1, 1, cmd_edit_bad, tree_edit_mode, false, cmd_edit_bad},
      {1, 1, 122, tree_edit_mode, false, cmd_edit_bad},
      {0, 0, cmd_edit_select, tree_edit_mode, false, cmd_edit_bad},  // the host disk
      {0, 0, cmd_edit_select, tree_edit_mode, true, cmd_edit_select},
      {1, 1, cmd_edit_select, tree_mode, false, cmd_edit_bad},
      {1, 1, cmd_edit_path, window_pc_mode, false, cmd_edit_bad},
  };
  for (const Case& c : cases) {
    cur_disk = c.disk;
    cur_dir = c.line;
    mode_put(mb::missing_dir_mode, c.missing_dir);
    EXPECT_EQ(case_edit_tree(c.command, no_statement, 0, c.window_type), c.result) << c.command << " " << c.window_type;
  }
  mode_clear(mb::missing_dir_mode);
}

// Key programs of the chooser that do what a tree command there does.
int move_down_then_select(int, int, int) {
  tree_move(1, 1, key::down, 1, 0);
  return cmd_edit_select;
}
int insert_above_then_select(int, int, int) {
  // A directory made above the origin shifts its line; the command asks
  // for the origin to be found again.
  VXTreeInsertDir("AAA", 0, 0, 0, 0, 0, 1);
  mode_set(mb::destination_find_first);
  tree_edited = 1;
  return cmd_edit_select;
}

TEST_F(Destination, TheViewComesBackAfterTheChooser) {
  two_disks(0, 1);
  fs::create_directories(dir_ / "AAA");
  key_table[frame_test::bound_key] = 100;
  set_key_program_runner(move_down_then_select);
  platform::input_pipe().write({static_cast<uint16_t>(frame_test::bound_key), 0, 0}, true);
  std::string destination;
  EXPECT_EQ(choose(destination), 1);
  EXPECT_EQ(destination, "T:\\OLD");
  EXPECT_EQ(cur_dir.load(), 1);
  EXPECT_FALSE(mode_on(mb::header_sizes_forced));
  EXPECT_FALSE(mode_on(mb::destination_choice_active));

  // Lines shifted in the chooser: the origin is found by its path.
  set_key_program_runner(insert_above_then_select);
  platform::input_pipe().write({static_cast<uint16_t>(frame_test::bound_key), 0, 0}, true);
  EXPECT_EQ(choose(destination), 1);
  EXPECT_EQ(destination, "T:\\AAA");
  EXPECT_EQ(tree_current_entry_path(), "T:\\DATA");
  EXPECT_EQ(cur_dir.load(), 2);
  EXPECT_EQ(current_path.get(), "T:\\DATA");
  EXPECT_FALSE(mode_on(mb::destination_find_first));

  // Drawn as a chooser over a view box: the panel takes its place while the
  // choice runs, and the switch is back afterwards.
  show_file_contents_flag = 1;
  set_key_program_runner(move_down_then_select);
  platform::input_pipe().write({static_cast<uint16_t>(frame_test::bound_key), 0, 0}, true);
  EXPECT_EQ(get_tree_destination("COPY FILES TO: ", destination, no_destination_item, cmd_copy_mark, tree_mode, 1,
                                 nullptr),
            1);
  EXPECT_EQ(show_file_contents_flag.load(), 1);
  EXPECT_EQ(screen_at(num_rows - tree_panel_rows + 3, 62, 6), " Free ");
  EXPECT_EQ(screen_at(tree_window_top + 1, 2, 4), "DATA");
}

}  // namespace
