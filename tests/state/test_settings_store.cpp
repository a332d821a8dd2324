#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "filelist/file_list.h"
#include "include/setting_ids.h"
#include "platform/name_case.h"
#include "state/list_state.h"
#include "state/setting_defaults.h"
#include "state/settings.h"
#include "state/settings_store.h"

namespace {

// Where a setting's value lives, whatever its kind.
const void* variable_of(int id) {
  // An item field has no variable of its own, as its text comes from an entry of file_list. It
  // therefore gives null here, just as an id without a setting does.
  switch (setting_kind(id)) {
    case SettingKind::numeric: {
      // A slot points either to a word variable or to a wide one. With neither pointer set the
      // result is null, which the first test rejects for a named id.
      const NumericSlot& slot = numeric_setting_table[static_cast<size_t>(id)];
      return slot.word ? static_cast<const void*>(slot.word) : static_cast<const void*>(slot.wide);
    }
    case SettingKind::text:
      return text_variable(id);
    default:
      return nullptr;
  }
}

TEST(SettingTables, EveryNameReachesOneVariableOfItsKind) {
  // A set keeps each address once, so the sizes checked below count distinct variables and not
  // names.
  std::set<const void*> numeric, text;
  for (const SettingName& s : setting_name_list) {
    const SettingKind kind = setting_kind(s.id);
    ASSERT_NE(kind, SettingKind::none) << s.name;
    if (kind == SettingKind::item_field) continue;
    const void* v = variable_of(s.id);
    ASSERT_NE(v, nullptr) << s.name;
    (kind == SettingKind::numeric ? numeric : text).insert(v);
  }
  // Ids 1..227 less 61, which has no name; ids 256..564 less 280.
  EXPECT_EQ(numeric.size(), 226u);
  // 256 to 564 are 309 ids, and leaving out 280 gives 308. If two ids led to the same variable by
  // mistake, the set would be smaller.
  EXPECT_EQ(text.size(), 308u);
  // Ids without a variable keep an empty slot, so that the position in the table stays equal to
  // the id.
  for (int id : {0, 61}) EXPECT_FALSE(numeric_setting_table[static_cast<size_t>(id)]) << id;
  EXPECT_EQ(numeric_setting_table[setting_id::thread_sleep].wide, &thread_sleep);
  EXPECT_EQ(numeric_setting_table[setting_id::cur_dir].wide, &cur_dir);
  // The text table starts at id 256, so the gap at id 280 is index 24. The lookup by id must give
  // null for it as well, not the variable of a neighbour.
  EXPECT_EQ(string_setting_table[280 - 256], nullptr);
  EXPECT_EQ(text_variable(280), nullptr);
}

TEST(SettingTables, AliasesAndNamesShareTheVariable) {
  // Addresses are compared because two different variables may hold equal values. In the first
  // three lines the id and its variable differ in name: spcopy_size_enabled, for example, reaches
  // spcopy_date_enabled.
  EXPECT_EQ(variable_of(setting_id::spcopy_size_enabled), &spcopy_date_enabled);
  EXPECT_EQ(variable_of(setting_id::reset_all_to_default_color), &color_table[0]);
  EXPECT_EQ(variable_of(setting_id::printer_code3), &printer_port3);
  EXPECT_EQ(variable_of(setting_id::rs), &rs);
  EXPECT_EQ(variable_of(setting_id::file_no), &file_no);
  EXPECT_EQ(variable_of(setting_id::password), &password);
  // A colour setting is its colour field.
  EXPECT_EQ(&tree_back_color, &color_table[color_field::tree_back_color]);
  // The position is checked as a plain number too, so a field inserted ahead of it is noticed.
  EXPECT_EQ(color_field::tree_back_color, 46);
  EXPECT_EQ(variable_of(setting_id::window2_marked_fore_color), &color_table[99]);
}

TEST(SettingTables, AccessById) {
  set_numeric_setting(setting_id::n_queue, 12);
  EXPECT_EQ(n_queue.load(), 12);
  EXPECT_EQ(get_numeric_setting(setting_id::n_queue), 12);
  // 10 is the built-in value of n_queue, as SettingsAfterTheDefaults checks.
  set_numeric_setting(setting_id::n_queue, 10);

  // A 32-bit variable reads cut to 16 bits and takes a sign-extended word.
  const int32_t sleep_before = thread_sleep.load();
  set_numeric_setting(setting_id::thread_sleep, 40);
  EXPECT_EQ(thread_sleep.load(), 40);
  cur_dir = 70000;
  // The low 16 bits of 70000 are 70000 - 65536 = 4464, which still fits a signed word.
  EXPECT_EQ(get_numeric_setting(setting_id::cur_dir), static_cast<int16_t>(70000 - 65536));
  // Without the sign extension the wide variable would end up as 65534 here.
  set_numeric_setting(setting_id::cur_dir, -2);
  EXPECT_EQ(cur_dir.load(), -2);
  cur_dir = 0;
  thread_sleep = sleep_before;

  set_numeric_setting(61, 5);  // no variable: ignored
  EXPECT_EQ(get_numeric_setting(61), 0);
  // 250 lies between the last numeric id, 227, and the first text id, 256. Reading it gives 0, so
  // a caller cannot tell a missing variable from one that holds 0.
  EXPECT_EQ(get_numeric_setting(250), 0);

  // Texts by id tell none from empty; the password goes in hashed.
  std::string text = "x";
  set_text_setting_none(setting_id::trailer1);
  // The return value makes the difference: false after set_text_setting_none, true with an empty
  // text after an empty text was set.
  EXPECT_FALSE(get_text_setting(setting_id::trailer1, text));
  set_text_setting(setting_id::trailer1, "");
  EXPECT_TRUE(get_text_setting(setting_id::trailer1, text));
  EXPECT_EQ(text, "");
  trailer1.set_none();
  set_text_setting(setting_id::password, "abc");
  EXPECT_TRUE(password_matches("abc"));
  EXPECT_NE(password.get(), "abc");
  // An empty password counts as no password, so nothing set here stays in force.
  set_password("");
  // Writing by field number changes the named variable, because the variable is the table entry
  // itself and not a copy.
  set_color_field(color_field::hilite_color, 9);
  EXPECT_EQ(hilite_color.load(), 9);
  EXPECT_EQ(get_color_field(color_field::hilite_color), 9);
  // Loads the normal colours again, which puts hilite_color back from 9 to 1.
  set_mono_normal_colors(0);

  EXPECT_EQ(text_variable(user_variable_id(0)), &user_variable_table[0]);
  EXPECT_EQ(text_variable(user_variable_id(199)), &user_variable_table[199]);
  // User variables run from 0 to 199. The id after the last one gives null, so a caller must check
  // the pointer before using it.
  EXPECT_EQ(text_variable(user_variable_id(200)), nullptr);
  EXPECT_EQ(text_variable(setting_id::help49), &help49);
  EXPECT_EQ(text_variable(setting_id::pc_name), nullptr);

  EXPECT_EQ(setting_id_of("todo_separator"), 90);
  EXPECT_STREQ(setting_name(118), "reset_color");
}

TEST(SettingTables, ItemFieldsOfTheCurrentEntry) {
  // The first entry has all its name parts, the second only a PC name, so pc_file can be seen with
  // and without a type.
  file_list = {{"PROFILE", "EXEC", "A1", "REPORT", "TXT", "", 0, 0}, {"", "", "", "README", "", "", 0, 0}};
  struct Case {
    int id;
    int item;
    const char* text;
  } cases[] = {
      {setting_id::pc_name, 0, "REPORT"},          {setting_id::pc_type, 0, "TXT"},
      {setting_id::pc_file, 0, "REPORT.TXT"},      {setting_id::pc_file, 1, "README"},
      {setting_id::foldrix_mf_name, 0, "PROFILE"}, {setting_id::foldrix_mf_type, 0, "EXEC"},
      {setting_id::foldrix_mf_mode, 0, "A1"},      {setting_id::foldrix_mf_file, 0, "PROFILEEXECA1"},
      {setting_id::pc_name, 2, ""},                {setting_id::pc_name, -1, ""},
      {setting_id::rs, 0, ""},
  };
  // pc_file puts a dot between name and type only when there is a type, so README gets no trailing
  // dot. foldrix_mf_file joins its three parts with nothing between them. Items 2 and -1 lie
  // outside the two entries and give an empty text, and so does rs, which is a text setting and no
  // item field.
  for (const Case& c : cases) EXPECT_EQ(item_field_text(c.id, c.item), c.text) << c.id << " item " << c.item;
  // The settings snapshot holds only settings and user variables, so the list has to be emptied by
  // hand.
  file_list.clear();
}

TEST(BuiltinValues, EveryTableNameIsASettingOfItsKind) {
  auto check = [](const char* name, SettingKind kind) {
    const int id = setting_id_of(name);
    EXPECT_NE(id, -1) << name << " names no setting";
    // An unknown name gives -1, which is no id to look up a kind for. The failure above already
    // names the table entry.
    if (id != -1) {
      EXPECT_EQ(setting_kind(id), kind) << name;
    }
  };
  for (int i = 0; i < initial_numeric_value_count; ++i) check(initial_numeric_values[i].name, SettingKind::numeric);
  for (int i = 0; i < builtin_numeric_default_count; ++i)
    check(builtin_numeric_defaults[i].name, SettingKind::numeric);
  for (int i = 0; i < builtin_text_default_count; ++i) check(builtin_text_defaults[i].name, SettingKind::text);
  // Colour fields: the setting name, without _color and upper-cased.
  for (int k = 3; k < color_field_count; ++k) {
    // The colour ids must run in the order of the fields, since the id is computed from the field
    // number. For tree_back_color, field 46, cutting the last six characters leaves tree_back, and
    // the table must say TREE_BACK.
    std::string name = setting_name(first_color_setting_id + k);
    // Stops the test at a name with another ending, since the cut below would then remove the
    // wrong characters.
    ASSERT_EQ(name.substr(name.size() - 6), "_color");
    EXPECT_EQ(builtin_color_table[k].field, platform::upper(name.substr(0, name.size() - 6))) << k;
    EXPECT_STREQ(color_field_name(k), builtin_color_table[k].field);
  }
  // Field 0 is not reached by the loop above, so its name is checked here.
  EXPECT_STREQ(color_field_name(0), "RESET_ALL_TO_DEFAULT");
  EXPECT_STREQ(color_field_name(55), "TREE_EDIT_BORDER_FORE");
}

TEST(BuiltinValues, SettingsAfterTheDefaults) {
  set_builtin_defaults();
  const std::string line72(72, '\xC4');
  // Holds a reference to the global setting, so the loop below reads its current value. In
  // format_special_reset1 the literal is split after \x1b because E is a hex digit and would
  // otherwise become part of the escape.
  struct Text {
    const TextSetting& setting;
    std::string text;
  } texts[] = {
      {temp_disk, "C:\\"},
      {setup_directory, "C:\\FOLDRIX"},
      {default_path, "C:\\OS2BIN"},
      {backup_destination, "C:\\BACKUP"},
      {todo_backup_dest, "A:\\"},
      {help_file_name, "FOLDRIX.HLP"},
      {tree_lst_file_oldname, "FOLDRIXO.DAT"},
      {def_file_name, "FOLDRIX.DEF"},
      {pro_file_name, "FOLDRIX.PRO"},
      {pro_exe_file_name, "FOLXPRO.EXE"},
      {torvane_file_name, "TORVANE.$$$"},
      {auto_execute_file_name_out, "C:\\#AUTO.ERR"},
      {pager_file_name, "FOLDRIX_VIEWER"},
      {keyboard_lock_name, "LOCKITUP /B"},
      {host_session_name, "Ha"},
      {legal_drives_list, "C:,D:,E:,F:,G:,H:,I:,J:,K:,L:,M:,N:,O:,P:,Q:,R:,S:,T:,U:,V:,W:,X:,Y:,Z:"},
      {floppy_drives_list, "A:,B:"},
      {grep_exclusion_list, "[OBJ],[EXE],[BIN],[ICO],[COM],[DLL]"},
      {showall_disk_exclusion_list, "[VM],[A:],[B:]"},
      {chime_notes_str, "E5 E5 C5 C5 D5 D5 G4 G4 G4 G4 D5 D5 E5 E5 C5 C5"},
      {special_msg_str, "WELCOME TO THE NEW FOLDRIX!!"},
      {dates_list_title1, "                     IMPORTANT DATES LIST: "},
      {dates_list_title3, "      " + line72},
      {special_list_title3, line72},
      {queue_list_trailer, "'ENTER'=Select 'DEL'=Delete 'ESC/F3'=Return & Edit"},
      {format_header2, "%DATE%             Filename: %FILENAME%                           Page %PAGE%"},
      {format_dheader3, " "},
      {format_special_clear1, "\x1b&l0O\x1b(s10H\x1b(10U\x1b&l6D"},
      {format_special_reset1, "\x1b" "E\x1b(10U"},
      {printer_string6, "PROPRINTER COMPRESSED MODE"},
      {printer_port2, "\x1b&k2S"},
      {printer_port7, "\x12"},
      {mouse_key7_str, "OS/2"},
      {mouse_key5_str, "DEL"},
      {profile_doc_file_name, "FOLXDEF.DOC"},
  };
  for (const Text& t : texts) EXPECT_EQ(t.setting.get(), t.text);
  // Empty texts are texts; settings without a built-in text have none.
  for (const TextSetting* t : {&grep_file_directory, &format_dtrailer2, &printer_port10, &password}) {
    EXPECT_FALSE(t->is_none());
    EXPECT_EQ(t->get(), "");
  }
  for (const TextSetting* t : {&trailer0, &pulldown4, &commun_cmd_prog, &rs}) EXPECT_TRUE(t->is_none());

  struct Number {
    const NumSetting& setting;
    int value;
  } numbers[] = {
      {readonly_enabled, 1}, {format_center_flag, 1},  {hidden_enabled, 0},       {mouse_delay, 200},
      {n_queue, 10},         {commun_protocol, 4},      {blanker_securewait_time, -1}, {blanker_interval, 300},
      {custom_user_a, 301},  {mark_character, 16},      {todo_separator, 44},      {window_border_horizontal_t, 223},
      {mouse_key7_ch, 318},  {mouse_tree_button2, 402}, {mouse_tree_buttond1, 76}, {mouse_list_buttond2, 360},
  };
  for (const Number& n : numbers) EXPECT_EQ(n.setting.load(), n.value);
  // thread_sleep is reached through the wide pointer of its slot, so it is read apart from the
  // table of NumSetting values.
  EXPECT_EQ(thread_sleep.load(), 15);
}

TEST(BuiltinValues, ColourColumns) {
  set_mono_normal_colors(1);
  for (int k = 0; k < color_field_count; ++k) {
    const std::string field = color_field_name(k);
    const bool back = field.find("BACK") != std::string::npos;
    // The condition groups as (k < 3 || back) ? 0 : 15. The first three fields are 0 whatever
    // their names, and after them only the names with BACK are. So field 46, TREE_BACK, must be 0
    // and field 55, TREE_EDIT_BORDER_FORE, must be 15.
    const int want = k < 3 || back ? 0 : 15;
    EXPECT_EQ(color_table[k].load(), want) << field;
  }
  set_mono_normal_colors(0);
  struct Case {
    int field;
    int colour;
  } normal[] = {
      {color_field::reset_color, 0},         {color_field::binary_marked_color, 13},
      {color_field::clock_back_color, 4},    {color_field::header_fore_color, 7},
      {color_field::hilite_color, 1},        {color_field::prompt_back_color, 6},
      {color_field::tree_back_color, 11},    {color_field::tree_fore_color, 12},
      {color_field::tree_name_fore_color, 0}, {color_field::tree_stats_keyfore_color, 5},
      {color_field::window_fore_t_color, 8}, {color_field::window2_border_color, 3},
  };
  for (const Case& c : normal) EXPECT_EQ(color_table[c.field].load(), c.colour) << color_field_name(c.field);
  // The colour numbers above are indexes into this table, so the column loaded with 1 means white
  // on black.
  EXPECT_STREQ(color_names[0], "BLACK");
  EXPECT_STREQ(color_names[15], "WHITE");
}

// Empties the lists before and after each test, because setup_help(0) and setup_todo decide by
// what the lists already hold.
class Lists : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    for (auto* list : {&help_line_table, &personal_todo_list, &work_todo_list})
      for (TextSetting* t : *list) t->set_none();
    for (TextSetting* t : program_starter_list) t->set_none();
    // The counts are variables of their own, so emptying the texts alone would leave them at the
    // old numbers.
    help_line_count = personal_todo_count = work_todo_count = program_starter_count = 0;
  }
};

TEST_F(Lists, HelpLinesFillOnlyAnEmptyTableUnlessReloaded) {
  // The 48 lines go to help0 to help47, so help48 must stay without a text.
  setup_help(0);
  EXPECT_EQ(help_line_count.load(), 48);
  EXPECT_EQ(help0.get(), "****** DEFAULT KEY DEFINITIONS HELP POPUP ********");
  EXPECT_EQ(help2.get(), "    USE \"CURSOR KEYS\" to MOVE UP/DOWN/LEFT/RIGHT");
  EXPECT_EQ(help47.get(), "  A_F12 = REFRESH TREE (HARDDISKS but NO LAN DISKS)");
  EXPECT_TRUE(help48.is_none());

  clear();
  // A single line anywhere in the table keeps all the built-in lines out, even from the entries
  // that are still free.
  help30.set("MY OWN LINE");
  setup_help(0);
  EXPECT_EQ(help_line_count.load(), 0);
  EXPECT_TRUE(help0.is_none());
  EXPECT_EQ(help30.get(), "MY OWN LINE");

  // With 1 the built-in lines replace whatever is there. Entries past the last built-in line are
  // emptied too, so no old line such as help49 is left behind them.
  help49.set("ANOTHER");
  setup_help(1);
  EXPECT_EQ(help_line_count.load(), 48);
  EXPECT_EQ(help30.get(), builtin_help_lines[30]);
  EXPECT_TRUE(help49.is_none());
}

TEST_F(Lists, TodoListsFillWhenEmpty) {
  // Each list is judged by itself: the text in generic3 keeps the work list from being filled,
  // while the personal list and the program starters still get their entries.
  generic3.set("KEEP,   #KEEP.TXT");
  setup_todo();
  EXPECT_EQ(work_todo_count.load(), 0);
  EXPECT_TRUE(generic0.is_none());
  EXPECT_EQ(personal_todo_count.load(), 6);
  EXPECT_EQ(todo5.get(), "PERSONAL FINANCES,         #TODO.FIN");
  EXPECT_EQ(program_starter_count.load(), 4);
  EXPECT_EQ(task_req0.get(), "LOTUS 123,     123.cmd");
  EXPECT_TRUE(task_req4.is_none());

  // With its only text gone the work list counts as empty, and the next call fills generic0 to
  // generic3.
  generic3.set_none();
  setup_todo();
  EXPECT_EQ(work_todo_count.load(), 4);
  EXPECT_EQ(generic3.get(), "PERSONAL TELEPHONE,   #TODO.TEL");
}

TEST(Password, KeptAsASaltedHash) {
  set_password("Secret1");
  const std::string stored = password.get();
  // $6$ is the usual crypt mark of a SHA-512 hash. rfind from position 0 can match only at the
  // start, so this is a test of the prefix.
  EXPECT_EQ(stored.rfind("$6$", 0), 0u);
  EXPECT_EQ(stored.find("Secret1"), std::string::npos);
  EXPECT_TRUE(password_is_set());
  EXPECT_TRUE(password_matches("Secret1"));
  EXPECT_FALSE(password_matches("secret1"));
  EXPECT_FALSE(password_matches(""));
  set_password("Secret1");
  EXPECT_NE(password.get(), stored) << "a new salt each time";

  // A hash is kept as it is.
  set_password(stored);
  // If the hash were hashed once more, Secret1 would no longer match.
  EXPECT_EQ(password.get(), stored);
  EXPECT_TRUE(password_matches("Secret1"));

  // A clear value from an older profile is hashed before the comparison.
  password.set("OLDPASS");
  EXPECT_TRUE(password_matches("OLDPASS"));
  // password_matches is more than a read: it has replaced the clear value in the setting with its
  // hash.
  EXPECT_EQ(password.get().rfind("$6$", 0), 0u);

  set_password("");
  EXPECT_FALSE(password_is_set());
  // An empty entry matches only while no password is set; with Secret1 in force it was refused
  // above.
  EXPECT_TRUE(password_matches(""));
}

}  // namespace
