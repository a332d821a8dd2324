/*
 * Runs the profile writer on files in a scratch directory and, for many checks, passes its output
 * to the profile compiler. store_vx_def takes the settings in memory to FOLDRIX.DEF: it writes the
 * new text under another name, swaps it in, keeps the earlier file as FOLXOLD.DEF and then has
 * FOLDRIX.PRO compiled. The tests follow that path by comparing bytes, by replaying the compiled
 * startup statement and by failing single file steps. Boxes take their keys from queued answers,
 * so an answer must be pushed before the call that shows an error.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>

#include "include/key_codes.h"
#include "language/profile_loader.h"
#include "platform/faulty_file_system.h"
#include "tests/language/test_profile_writer_support.h"

using namespace test_options;

namespace {

std::string folxpro_binary() {
  // The environment variable wins, so the tests can run against a compiler outside the build
  // directory.
  if (const char* env = std::getenv("FOLXPRO_BIN")) return env;
  return std::string(FOLDRIX_BINARY_DIR) + "/folxpro";
}

// Looks for a part of a message, because the recorded text also carries the kind of box in front,
// as in "confirm: ".
bool any_message_contains(const std::string& part) {
  for (const std::string& m : shown_messages())
    if (m.find(part) != std::string::npos) return true;
  return false;
}

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  // The search resumes one character after each hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The key code of a key as the default key text writes it.
int key_code_of(const std::string& key) {
  // A quoted key such as 'A' is its own code, 65, and keeps its case. The cast keeps characters
  // above 127 from turning negative.
  if (key.size() == 3 && key[0] == '\'') return static_cast<unsigned char>(key[1]);
  // Named keys are written in capitals in the key text, while the comparison below needs the
  // spelling of key_name_list, so only a lowered copy is compared.
  std::string lower = key;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const KeyName& k : key_name_list)
    if (lower == k.name) return k.code;
  // No key has this code; callers must check for it before they index key_table.
  return -1;
}

// Points the profile, the compiled profile and the compiler at known paths, so a store works in
// the scratch directory. The base SetUp must come first, and the names must be set before a test
// calls store_vx_def, which reads them from the settings. In the tests, store_vx_def(1, 0)
// installs, (0, 0) updates the settings part, and (0, 1) also appends the default keys.
class ProfileWriter : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    fill_builtin_lists();
    set_text_setting(sid::def_file_name, path("FOLDRIX.DEF"));
    set_text_setting(sid::pro_file_name, path("FOLDRIX.PRO"));
    set_text_setting(sid::pro_exe_file_name, folxpro_binary());
    auto_setup_done = 1;  // the dialogue has its own tests
  }
  std::string def() const { return slurp(dir_ / "FOLDRIX.DEF"); }
  bool has(const char* name) const { return fs::exists(dir_ / name); }
  // Installs the default profile and answers its result.
  int install() { return store_vx_def(1, 0); }
};

TEST_F(ProfileWriter, InstallWritesTheDefaultProfile) {
  ASSERT_EQ(install(), 0);
  std::string text = def();
  // The scratch directory and the compiler stand for themselves in the golden.
  for (const auto& [from, to] : {std::pair{folxpro_binary(), "@FOLXPRO@"}, {dir_.string(), "@DIR@"}})
    for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
  const fs::path golden = fs::path(FOLDRIX_SOURCE_DIR) / "tests/golden/foldrix_def_install.txt";
  // With this variable set, the golden file is overwritten before it is read back, so the
  // comparison then passes whatever the writer produced. The change in the golden file has to be
  // read by eye.
  if (std::getenv("FOLDRIX_UPDATE_GOLDEN")) spit(golden, text);
  EXPECT_EQ(text, slurp(golden));
  // The new text has been renamed into place, and with no earlier profile there is nothing to keep
  // as FOLXOLD.DEF.
  EXPECT_FALSE(has("FOLXNEW.DEF"));
  EXPECT_FALSE(has("FOLXOLD.DEF"));
}

TEST_F(ProfileWriter, InstalledProfileCompilesWithEveryDefaultKeyBound) {
  ASSERT_EQ(install(), 0);
  const auto c = test_folxpro::compile(def());
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.messages, "");
  EXPECT_NE(c.profile.key_table[0], 0);
  const std::vector<std::string> keys = default_key_names();
  // Pins the number of default keys, so a key that vanishes from the list is noticed even though
  // the loop below would simply skip it.
  EXPECT_EQ(keys.size(), 123u);
  for (const std::string& k : keys) {
    const int code = key_code_of(k);
    // Has to stop the test, not just note a failure: -1 for an unknown name would index before the
    // start of key_table.
    ASSERT_GE(code, 0) << k;
    EXPECT_NE(c.profile.key_table[code], 0) << k << " is not bound";
  }
  // Every option line reaches a setting, none a user variable.
  Restored r = run_startup(c.profile);
  // A misspelt name in an option line would still compile, as an assignment to a user variable.
  // Checking the kind of each assigned id brings that to light.
  for (const auto& [id, v] : r.texts) EXPECT_NE(setting_kind(id), SettingKind::user_variable) << id;
  for (const auto& [id, v] : r.numbers) EXPECT_NE(setting_kind(id), SettingKind::user_variable) << id;
}

// The default definitions as statements on one line each: the laid-out key
// text must compile to exactly the same code.
const char* const one_line_keys = R"(startup : trans_ext "EXE" "EXEBIN"  1    , trans_ext "OBJ" "OBJBIN"  1    , trans_ext "PMP" "PMPBIN"  1    , trans_ext "SCR" "SCRIPT"  0    , trans_ext "PAC" "PACKAGE" 0    ;
A_F1: display_help_list 14 3 78 3 ;
A_F2: display_mode_list 8 6 66 6 ;
A_F3: quit ;
A_F4: dos_session_switch ;
A_F5: attribute_system ;
A_F6: demo ;
A_F9: color_window 5 3 40 3 ;
A_F12: iftreepc iftreemf beep , iftree ifpc ifmf new_tree_harddisks_nolan ;
C_F1: help ;
C_F2: display_copy_options_list 9 3 70 3 ;
C_F3: music "E5 E5 C5 C5 D5 D5 G4 G4 G4 G4 D5 D5 E5 E5 C5 C5" ;
C_F4: ifpc ifmf iftree iftreepc iftreemf os2_cmd , ifspecialedit save_options_and_keys , ifspecialedit os2_cmd ;
C_F5: mode_ 50 ;
C_F6: mode_ 25 ;
C_F7: attribute_archive_mark  ;
C_F8: attribute_hidden_mark   ;
C_F9: attribute_readonly_mark ;
C_F10: attribute_system_mark   ;
C_F12: iftreepc iftreemf beep , iftree ifpc ifmf new_tree_current ;
F1: mouse_pulldown_8 ;
F2: display_list_options_list 3 3 42 3 ;
F3: question = "Are you sure you want to QUIT" , rc = 0 , iftreeedit ifspecialedit iftreepc iftreemf quit , ifpc ifmf ask 0 question YES , iftree ask 2 question YES , if rc == 1 then quit ; ;
F4: ifpc ifmf iftree iftreepc iftreemf os2_call , ifspecialedit save_options , ifspecialedit os2_call ;
F5: save_screen , @"lockitup" "/B" , restore_screen ;
F6: save_screen , save_mode = mode , mode      = external_mode , say special_file_name | " is being loaded.  Please stand by!" , save_clock , set_clock 1 (num_rows - 3) 61 YES , @T2 special_file_name , restore_clock , restore_screen , mode = save_mode ;
F7: default_page_up;
F8: default_page_down;
F9: color_window 5 3 35 3 ;
F10: refresh ;
F11: iftreepc iftreemf beep, iftree ifpc ifmf new_tree_harddisks;
F12: iftreepc iftreemf beep, iftree ifpc ifmf new_tree_harddisks_a;
SPACE: ifpc ifmf iftreepc iftreemf toggle_mark , ifpc ifmf iftreepc iftreemf move_down 1 , iftree beep , ifspecialedit select_item , iftreeedit edit_select ;
UP: move_down -1 ;
DOWN: move_down 1  ;
PAGE_UP: default_page_up;
PAGE_DOWN: default_page_down;
A_PAGE_UP: viewbox_page_up;
A_PAGE_DOWN: viewbox_page_down;
A_UP: viewbox_up;
A_DOWN: viewbox_down;
A_HOME: viewbox_home;
A_END: viewbox_end;
C_HOME: move_down -32000 ;
C_END: move_down 32000  ;
C_PAGE_UP: ifpc ifmf move_down (0 - (page_size/2)) , iftreepc iftreemf iftreeedit ifspecialedit move_down (0 - (page_size/2)) ;
C_PAGE_DOWN: ifpc ifmf move_down (page_size/2) , iftreepc iftreemf iftreeedit ifspecialedit move_down (page_size/2) ;
HOME: move_down -32000 ;
LEFT: MOVE_RIGHT -1 ;
RIGHT: MOVE_RIGHT 1 ;
END: move_down 32000 ;
ESC: iftreepc iftreemf quit, ifpc ifmf iftree redraw , iftreeedit ifspecialedit quit ;
ENTER: ifpc ifmf iftreepc iftreemf iftree switchmode 0, ifspecialedit select_item , iftreeedit edit_select ;
TAB: ifpc ifmf iftreepc iftreemf ifspecialedit toggle_tag , ifpc ifmf iftreepc iftreemf ifspecialedit move_down 1 , iftree iftreeedit beep ;
C_TAB: ifpc ifmf iftreepc iftreemf ifspecialedit toggle_backup , ifpc ifmf iftreepc iftreemf ifspecialedit move_down 1 , iftree iftreeedit beep ;
DEL: ifpc ifmf iftreepc iftreemf iftree iftreeedit delete_dir , ifspecialedit delete_item ;
C_DEL: delete_tree_dirs ;
INS: ifpc ifmf iftreepc iftreemf iftree iftreeedit insert_dir , ifspecialedit insert_item ;
A_INS: insert_after_disk ;
C_INS: insert_tree_dirs ;
'?': mouse_pulldown_7;
'A': tree_display YES 1 0 61 YES 99 99;
'B': ifpc toggle_binary , iftree iftreepc iftreemf iftreeedit before , ifspecialedit todo_backup ;
'C': ifpc ifmf iftreepc iftreemf ifspecialedit copy , iftree copy_mark , iftreeedit edit_copy ;
'D': ifpc ifmf iftreepc iftreemf delete , iftree delete_mark , ifspecialedit delete_item ;
'E': if mode == TREE_MODE then tree_list ; else edit YES NO YES 1 (num_rows - 3) 61 YES BLUE WHITE; ;
'F': new_filespec ;
'G': get_mf_file ;
'H': switchmode 1 ;
'I': iftree iftreeedit foldrix_stat , iftreepc iftreemf window_stat;
'L': tree_list ;
'M': ifpc ifmf iftreepc iftreemf ifspecialedit move , iftree move_mark ;
'N': ifpc ifmf iftree iftreepc iftreemf new_directory  , iftreeedit edit_new ;
'O': ifpc ifmf iftreepc iftreemf ifspecialedit operate_on , iftree operate_on_mark , iftreeedit edit_old ;
'P': ifpc ifmf iftreepc iftreemf ifspecialedit print  , iftree prune_dir , iftreeedit edit_path ;
'R': ifpc ifmf iftreepc iftreemf rename , iftree iftreeedit rename_dir, ifspecialedit todo_rename ;
'S': ifmf iftreemf send , ifpc iftree iftreepc secure ;
'T': if mode == TREE_MODE then tree_list ; else tiny NO NO YES 1 (num_rows - 3) 61 YES 99 99; ;
'U': if mode == TREE_MODE then beep ; else ifpc iftreepc upload , ifmf iftreemf download ; ;
'V': view ;
'X': iftree execute , ifpc ifmf iftreepc iftreemf execute ;
'Z': switchmode 2 ;
'/': find ;
A_A: ifpc ifmf iftreepc iftreemf ifspecialedit toggle_mark_all , iftree attribute_archive ;
A_B: ifpc ifmf toggle_binary_mark , iftree iftreepc iftreemf after ;
A_C: ifpc iftreepc iftree ifspecialedit copy_mark   , ifmf iftreemf download_mark , iftreeedit edit_copy ;
A_D: delete_mark ;
A_E: edit_mark YES YES YES 1 (num_rows - 3) 61 YES BLUE WHITE;
A_F: mouse_pulldown_4 ;
A_G: iftree grep_all , ifpc iftreepc ifspecialedit grep_mark   ;
A_H: host_session_switch ;
A_I: mouse_pulldown_3 ;
A_J: join_mark   ;
A_L: mouse_pulldown_1 ;
A_M: iftree missing_directory , ifpc iftreepc ifmf iftreemf move_mark ;
A_O: mouse_pulldown_6 ;
A_P: print_mark ;
A_Q: ifpc ifmf iftreepc iftreemf ifspecialedit toggle_tag_all ;
A_R: rename_mark ;
A_U: ifpc iftreepc iftree upload_mark , ifmf iftreemf download_mark ;
A_S: if mode == TREE_MODE then sort_order ; else if num_marked > 0 then ifmf send_mark , ifpc sort_order ; else sort_order ; ; ;
A_T: tiny_mark NO YES YES 1 (num_rows - 3) 61 YES 99 99;
A_V: iftree ifpc ifmf save_screen , if ( show_file_contents_flag == NO ) then show_file_contents_flag = YES , iftree ifpc ifmf say "show_file_contents_flag is ON" ; else show_file_contents_flag = NO , iftree ifpc ifmf say "show_file_contents_flag is OFF" ; iftreepc ifspecialedit refresh , iftree ifpc ifmf sleep 10 , iftree ifpc ifmf restore_screen , ;
A_X: iftree show_all, iftreepc ifpc ifspecialedit execute_mark , iftreemf ifmf save_screen , iftreemf ifmf say "File is being scripted.  Please stand by!" , iftreemf ifmf @commun_cmd_prog "/noent" "@C" , iftreemf ifmf @commun_cmd_prog "scripter" mf_file "(PMP" , iftreemf ifmf @"dos" "/s3270" , iftreemf ifmf restore_screen ;
A_Y: ifpc unbinary_all_mark , iftree iftreepc set_date_mark , ifmf iftreemf beep ;
A_W: window 27 2 78 2 ;
A_SL: alt_find ;
C_A: iftree attribute_archive_mark  , iftreepc ifpc attribute_archive ;
C_B: iftree iftreeedit box , ifpc ifmf iftreepc iftreemf beep;
C_D: mouse_pulldown_2 ;
C_E: edit_name ;
C_F: find_next ;
C_G: display_generic_list 28 4 76 4 YES ;
C_H: iftree attribute_hidden_mark  , iftreepc ifpc attribute_hidden ;
C_I: if ( tree_percent == YES ) then tree_percent = NO ; else tree_percent = YES ; iftree redraw , ;
C_L: display_printer_list 7 5 51 5 ;
C_O: display_options_list 5 4 73 4 ;
C_R: iftree rename_dir , iftreepc ifpc attribute_readonly ;
C_S: iftreepc ifpc attribute_system ;
C_T: display_task_list 5 3 60 3 YES;
C_V: mf_popup;
C_W: window 27 2 78 2 ;
C_X: display_todo_list 3 4 50 4 YES;
C_Z: display_task_req_list 7 4 71 20 YES ;
)";

TEST_F(ProfileWriter, DefaultKeyTextCompilesLikeTheOneLineDefinitions) {
  // The key text opens with the commands of the startup statement but not its heading, so the
  // heading is supplied here. one_line_keys contains its own.
  std::string laid_out = "startup :\n";
  write_vxdef_keys(laid_out, 0);
  const auto a = test_folxpro::compile(laid_out);
  const auto b = test_folxpro::compile(one_line_keys);
  EXPECT_EQ(a.messages, "");
  EXPECT_EQ(b.messages, "");
  EXPECT_EQ(a.profile.key_table, b.profile.key_table);
  // The code is compared as a whole, so a different order of statements fails as well as a
  // different command. Both dumps are printed to show where they part.
  EXPECT_EQ(a.profile.code, b.profile.code) << a.dump() << b.dump();
}

TEST_F(ProfileWriter, ColourLines) {
  // Colour 0 has a name and is written as BLACK. Colour 20 in the next call has none, so the line
  // must carry the number instead.
  set_color_field(0, 0);
  set_color_field(5, 20);  // outside the sixteen names
  const std::string part = profile_settings_part(0);
  EXPECT_EQ(part.substr(0, part.find('\n')),
            std::string(20, ' ') + "reset_all_to_default_color             " + " =  " + "BLACK       ,");
  // Names and numbers fill the same column of 12 characters: BLACK with 7 blanks, 20 with 10.
  EXPECT_NE(part.find("blanker_back_color                      =  20          ,"), std::string::npos);
}

TEST_F(ProfileWriter, InstallRunsTheCompiler) {
  ASSERT_EQ(install(), 0);
  pro::CompiledProfile p;
  // Reading the file back proves that the compiler produced a usable profile, which the messages
  // alone would not.
  EXPECT_EQ(pro::read_compiled_profile((dir_ / "FOLDRIX.PRO").string(), p), pro::profile_ok);
  EXPECT_TRUE(any_message_contains("say_box: FOLXPRO is executing..."));
  EXPECT_FALSE(any_message_contains("FOLXPRO reported"));
  EXPECT_TRUE(any_message_contains("confirm: A new " + path("FOLDRIX.PRO") + " has been created."));
}

TEST_F(ProfileWriter, CompilerMessagesAreShown) {
  ASSERT_EQ(install(), 0);
  // The bad line goes after the installed text, so the rest of the profile is still valid and the
  // one report comes from this line.
  spit(dir_ / "FOLDRIX.DEF", def() + "F2: no_such_command ;\n");
  clear_shown_messages();
  push_box_answer(13);  // the compiler's report waits for a key
  // The result is 0 although the compiler complained: its report reaches the user through the box,
  // not through the return value.
  EXPECT_EQ(vx_run_vxpro_proc(), 0);
  EXPECT_TRUE(any_message_contains("FOLXPRO reported:\nUnrecognized command, line"));
}

// A compiler named with its ".EXE" is named once with it in the closing
// message.
TEST_F(ProfileWriter, ClosingMessageNamesTheCompilerOnce) {
  ASSERT_EQ(install(), 0);
  fs::create_directories(dir_ / "bin");
  fs::copy_file(folxpro_binary(), dir_ / "bin" / "folxpro");
  // The setting names FOLXPRO.EXE while the file on disk is folxpro. The compiler is found all the
  // same, and the message keeps the name from the setting.
  set_text_setting(sid::pro_exe_file_name, path("bin/FOLXPRO.EXE"));
  clear_shown_messages();
  EXPECT_EQ(vx_run_vxpro_proc(), 0);
  EXPECT_TRUE(any_message_contains("FOLXPRO.EXE!"));
  EXPECT_FALSE(any_message_contains(".EXE.EXE"));
}

TEST_F(ProfileWriter, MissingCompilerIsReported) {
  set_text_setting(sid::pro_exe_file_name, "no_such_folxpro_program.exe");
  push_box_answer(13);  // the missing-program box waits for a key
  // The profile itself has been written by then, so the install still answers 0. Only the compile
  // step is left out, and with it the message that a new compiled profile was created.
  EXPECT_EQ(install(), 0);
  EXPECT_TRUE(any_message_contains("missing: The Profile Compiler Program: no_such_folxpro_program.exe is missing!"));
  EXPECT_FALSE(any_message_contains("has been created"));
}

TEST_F(ProfileWriter, CompilerIsFoundWithoutItsExtension) {
  fs::create_directories(dir_ / "bin");
  fs::copy_file(folxpro_binary(), dir_ / "bin" / "folxpro");
  // Answers the path of the file that exists, in its own spelling, not the name it was asked for.
  // An empty name gives an empty answer.
  EXPECT_EQ(find_profile_compiler(path("bin/FOLXPRO.EXE")), path("bin/folxpro"));
  EXPECT_EQ(find_profile_compiler(""), "");
}

TEST_F(ProfileWriter, UnchangedStoresGiveTheSameBytes) {
  ASSERT_EQ(install(), 0);
  // One update first, so that the comparison is between two updates and not between an
  // installation and an update, which need not give the same bytes.
  ASSERT_EQ(store_vx_def(0, 0), 0);
  const std::string first = def();
  ASSERT_EQ(store_vx_def(0, 0), 0);
  EXPECT_EQ(def(), first);
  // The second update kept the text it replaced, and that text was the same.
  EXPECT_EQ(slurp(dir_ / "FOLXOLD.DEF"), first);
  EXPECT_FALSE(has("FOLXNEW.DEF"));
  EXPECT_FALSE(has("FOLXNAME.DEF"));
  EXPECT_EQ(count_of(first, "startup"), 1);
}

TEST_F(ProfileWriter, UpdateKeepsTheKeyPartAndDropsHandEdits) {
  ASSERT_EQ(install(), 0);
  std::string text = def();
  const size_t keys = text.find("#KEYS#");
  ASSERT_NE(keys, std::string::npos);
  // Goes back from the marker to the start of its line, so the kept part begins with the whole
  // #KEYS# line. The additions mix line endings, a tab, and the word startup inside a string, all
  // of which must come through byte for byte.
  const std::string user_keys = text.substr(text.rfind('\n', keys) + 1) +
                                "# my own keys\r\nF2:  beep ;\r\n\tC_Z: say \"startup\" ;";  // no final line feed
  const std::string hand_edit = "                    # a note of mine\n";
  // Places the note directly above the #KEYS# line, the last spot that still belongs to the
  // settings part and is therefore rewritten.
  const std::string before = text.substr(0, text.rfind('\n', keys) + 1) + hand_edit;
  spit(dir_ / "FOLDRIX.DEF", before + user_keys);
  const std::string previous = def();

  ASSERT_EQ(store_vx_def(0, 0), 0);
  const std::string after = def();
  // Comparing the end of the file shows that nothing was changed within the key part and nothing,
  // not even a line feed, was added after it.
  EXPECT_EQ(after.substr(after.size() - user_keys.size()), user_keys);
  EXPECT_EQ(after.find("a note of mine"), std::string::npos);
  // The hand edit is gone from the new profile but can still be found in the kept one.
  EXPECT_EQ(slurp(dir_ / "FOLXOLD.DEF"), previous);
}

TEST_F(ProfileWriter, KeysOnlyAppendsTheDefaultDefinitions) {
  ASSERT_EQ(install(), 0);
  std::string text = def();
  spit(dir_ / "FOLDRIX.DEF", text + "F2: beep ;");  // no final line feed
  ASSERT_EQ(store_vx_def(0, 1), 0);
  const std::string after = def();
  // The banner the installation wrote stands before "#KEYS#" and goes with
  // the settings part; the appended one follows the kept key part.
  EXPECT_EQ(count_of(after, "# DEFAULT FOLDRIX KEY ASSIGNMENTS"), 1);
  EXPECT_EQ(count_of(after, "#KEYS#"), 1);
  // The writer has to end the user's last line before it appends. Without that line feed the
  // banner would run on behind "beep ;".
  EXPECT_NE(after.find("F2: beep ;\n                    #"), std::string::npos);
  const auto c = test_folxpro::compile(after);
  EXPECT_EQ(c.messages, "");
  // The later, default definition of F2 is the one in force.
  pro::StatementNode s;
  // key_table holds the place of the statement bound to a key, so following the entry for F2 shows
  // which of the two definitions won.
  ASSERT_TRUE(pro::read_statement(c.profile, c.profile.key_table[key::f2], s));
  EXPECT_EQ(s.number, 199);  // display_list_options_list
}

TEST_F(ProfileWriter, AValueHoldingStartupDoesNotDoubleTheSettings) {
  // The value puts the word startup inside the settings part as well. If the writer took it for
  // the statement heading, it would keep the lines before it and write the settings a second time,
  // which the count of alarm_str would show.
  set_text_setting(sid::alarm_str, "startup");
  ASSERT_EQ(install(), 0);
  ASSERT_EQ(store_vx_def(0, 0), 0);
  const std::string once = def();
  ASSERT_EQ(store_vx_def(0, 0), 0);
  EXPECT_EQ(def(), once);
  EXPECT_EQ(count_of(once, "alarm_str"), 1);
}

TEST_F(ProfileWriter, EverySettingSurvivesAStoreAndACompile) {
  // A changed value of every kind of line.
  set_numeric_setting(sid::hidden_enabled, 1);
  set_numeric_setting(sid::readonly_enabled, 0);
  set_numeric_setting(sid::n_queue, 17);
  set_numeric_setting(sid::blanker_securewait_time, -5);
  set_numeric_setting(sid::commun_protocol, 9);
  set_numeric_setting(sid::thread_sleep, 40);
  // Backslash and apostrophe need an escape inside a character constant, and 0 and 219 below are
  // not plain text. The semicolon would end the statement if it were not quoted.
  set_numeric_setting(sid::mark_character, '\\');
  set_numeric_setting(sid::stat_separator, '\'');
  set_numeric_setting(sid::hpfs_character, 0);
  set_numeric_setting(sid::thermom_character, 219);
  set_numeric_setting(sid::todo_separator, ';');
  set_numeric_setting(sid::mouse_list_button1, 'Q');
  set_numeric_setting(sid::mouse_key3_ch, 400);
  set_numeric_setting(sid::custom_user_a, key::a_z);
  // One colour without a name and one within the named range, so both ways of writing a colour are
  // read back.
  set_color_field(3, 20);
  set_color_field(7, 9);
  set_text_setting(sid::dates_list_title1, "say \"hi\" \\ there");
  set_text_setting(sid::backup_destination, "C:\\BACK\\");
  set_text_setting(sid::mini_help_str, "\\");
  // Far longer than an ordinary line, and ending in a quote, "end" and a backslash. If that last
  // backslash were not escaped, it would swallow the closing quote.
  set_text_setting(sid::chime_notes_str, std::string(2000, 'x') + "\"end\\");
  set_text_setting(sid::help17, "help seventeen");
  set_text_setting(sid::printer_code2, "\x1b(s1Q");
  set_text_setting(sid::todo3, "TITLE; PROGRAM");
  set_text_setting(sid::password, "$6$abc$hash");

  ASSERT_EQ(install(), 0);
  // The second store goes through the update path, so the values must survive being written over
  // an existing profile and not only a fresh installation.
  ASSERT_EQ(store_vx_def(0, 0), 0);
  const auto c = test_folxpro::compile(def());
  ASSERT_EQ(c.messages, "");
  // Replays the compiled startup statement and collects its assignments by setting id, so they can
  // be compared with the settings in memory.
  const Restored r = run_startup(c.profile);

  // Every option line's setting, as the settings hold it after the store.
  for (int line = 0; line < option_line_count; ++line) {
    const OptionPointer& ptr = option_pointer_table[line];
    // These two lines are clock commands, not assignments, so they have no entry in numbers or
    // texts. They are checked at the end of the test.
    if (ptr.id == clock_option_text || ptr.id == tree_clock_option_text) continue;
    if (setting_kind(ptr.id) == SettingKind::numeric) {
      // Stops here when the id is absent, because at() on the next line would throw.
      ASSERT_TRUE(r.numbers.count(ptr.id)) << "line " << line;
      EXPECT_EQ(r.numbers.at(ptr.id), get_numeric_setting(ptr.id)) << "line " << line;
    } else if (ptr.id != sid::help_file_name) {
      ASSERT_TRUE(r.texts.count(ptr.id)) << "line " << line;
      EXPECT_EQ(r.texts.at(ptr.id), text_of(ptr.id)) << "line " << line;
    }
  }
  // Colour k has the setting id 118 + k, so the hundred colours cover the ids 118 to 217.
  for (int k = 0; k < 100; ++k) EXPECT_EQ(r.numbers.at(118 + k), get_color_field(k)) << "colour " << k;
  EXPECT_EQ(r.texts.at(sid::help_file_name), "FOLDRIX.HLP");  // the 25-row help file
  // The same compiled profile picks another help file when it is started with 43 rows, which is
  // why the loop above leaves this setting out.
  EXPECT_EQ(run_startup(c.profile, 43).texts.at(sid::help_file_name), "FOLDRIX4.HLP");
  // The store pads the title: "TITLE;" takes 6 characters and 34 blanks bring it to 40, before the
  // blank and the program name that were there already.
  EXPECT_EQ(r.texts.at(sid::todo3), "TITLE;" + std::string(34, ' ') + " PROGRAM");
  // The clock commands with the clock places.
  const std::vector<std::pair<int, std::vector<int>>> clocks = {{165, {0, 1, 37, 1}}, {166, {0, 21, 40, 1}}};
  std::vector<std::pair<int, std::vector<int>>> found;
  // The commands are collected in the order they ran, so a swapped or repeated clock command fails
  // the comparison too.
  for (const auto& cmd : r.commands)
    if (cmd.first == 165 || cmd.first == 166) found.push_back(cmd);
  EXPECT_EQ(found, clocks);
}

TEST_F(ProfileWriter, EscapesReadBackTheSameText) {
  // Covers a quote and a backslash alone, a backslash right before the closing quote, runs of
  // both, apostrophes, which need no escape in a string, and bytes outside plain text.
  for (const char* text : {"\"", "\\", "ends with \\", "\\\"\\\\", "it's", "'\"'", "\xDB\x10"}) {
    set_text_setting(sid::alarm_str, text);
    // The settings part is only the list between the heading and the end of the statement, so both
    // are added here to make it compile on its own.
    const auto c = test_folxpro::compile("startup : " + profile_settings_part(0) + ";");
    ASSERT_EQ(c.messages, "") << text;
    EXPECT_EQ(run_startup(c.profile).texts.at(sid::alarm_str), text);
  }
  // The braces turn each character into an int, so that the list has a single type and a failure
  // prints the number.
  for (int ch : {int{'\\'}, int{'\''}, 0, 219, int{' '}, int{'"'}, int{'a'}}) {
    set_numeric_setting(sid::mark_character, static_cast<int16_t>(ch));
    const auto c = test_folxpro::compile("startup : " + profile_settings_part(0) + ";");
    ASSERT_EQ(c.messages, "") << ch;
    EXPECT_EQ(run_startup(c.profile).numbers.at(sid::mark_character), ch);
  }
}

TEST_F(ProfileWriter, NoKeysLineLeavesTheProfileAlone) {
  // Valid as a profile, but it has no #KEYS# line, so the writer cannot tell where the user's key
  // part starts. It must refuse rather than rewrite the file.
  const std::string old = "startup :\n beep ;\n";
  spit(dir_ / "FOLDRIX.DEF", old);
  push_box_answer(13);  // every error box waits for a key
  EXPECT_EQ(store_vx_def(0, 0), store_no_keys_line);
  EXPECT_EQ(def(), old);
  EXPECT_FALSE(has("FOLXNEW.DEF"));
  // The store stops before the compile step, so no compiled profile appears either.
  EXPECT_FALSE(has("FOLDRIX.PRO"));
  EXPECT_TRUE(any_message_contains("KEY WORD: KEYS not found in " + path("FOLDRIX.DEF") + " file!"));
  // The box must be taken down again after its key, or the message mode would stay on for whatever
  // runs next.
  EXPECT_FALSE(mode_on(mb::message_box_up));
}

TEST_F(ProfileWriter, BadNameAndMissingProfile) {
  // The name itself is refused here. VX.DEF below passes that check and fails only because there
  // is no such file, which gives a different result code.
  set_text_setting(sid::def_file_name, path("MY.PROFILE"));
  push_box_answer(13);  // every error box waits for a key
  EXPECT_EQ(store_vx_def(0, 0), store_cancelled);
  EXPECT_TRUE(any_message_contains("Error in FOLDRIX.DEF: Bad DEF PROFILE NAME: " + path("MY.PROFILE") + " ."));
  set_text_setting(sid::def_file_name, path("VX.DEF"));
  push_box_answer(13);
  EXPECT_EQ(store_vx_def(0, 0), store_no_old_profile);
  EXPECT_TRUE(any_message_contains("Can't open " + path("VX.DEF") + "!  File in use or doesn't exist!"));
  fs::create_directories(dir_ / "FOLDRIX.DEF");  // there, but not readable as a file
  set_text_setting(sid::def_file_name, path("FOLDRIX.DEF"));
  push_box_answer(13);
  EXPECT_EQ(store_vx_def(0, 0), store_no_old_profile);
  EXPECT_TRUE(any_message_contains("popup: Can't open " + path("FOLDRIX.DEF") + "!"));
  // In contrast to a failed rename, which is followed by a pause of 2000 ms.
  EXPECT_EQ(clock_.slept_ms(), 0);  // these end the store at once
}

TEST_F(ProfileWriter, NameIsCheckedWithoutCaseAndKeepsItsCase) {
  fs::create_directories(dir_ / "lower");
  set_text_setting(sid::def_file_name, path("lower/foldrix.def"));
  set_text_setting(sid::pro_file_name, path("lower/foldrix.pro"));
  ASSERT_EQ(install(), 0);
  ASSERT_EQ(store_vx_def(0, 0), 0);
  // The check ignores case, but the setting must not be rewritten in capitals: on a file system
  // that tells case apart, that would name another file.
  EXPECT_EQ(text_of(sid::def_file_name), path("lower/foldrix.def"));
  EXPECT_TRUE(fs::exists(dir_ / "lower/foldrix.def"));
  EXPECT_TRUE(fs::exists(dir_ / "lower/FOLXOLD.DEF"));
}

TEST_F(ProfileWriter, NewFileThatCannotBeWrittenLeavesTheOldOne) {
  ASSERT_EQ(install(), 0);
  const std::string old = def();
  // A file cannot be renamed over a directory, so the write fails at its last step, when the
  // temporary file already exists and has to be cleaned up.
  fs::create_directories(dir_ / "FOLXNEW.DEF");  // nothing can be renamed over it
  push_box_answer(13);  // the error box waits for a key
  EXPECT_EQ(store_vx_def(0, 0), store_cannot_create);
  EXPECT_EQ(def(), old);
  EXPECT_TRUE(any_message_contains("Can't create " + path("FOLXNEW.DEF") + " !"));
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().rfind(".foldrix", 0), std::string::npos) << "temporary file left";
}

// A store under the fault layer, failing the n-th check of one call kind
// (renames, links, writes and the rest): whatever fails, FOLDRIX.DEF is
// there at every moment with the old text or the new, and a store that
// reports success has the new text in it.
TEST_F(ProfileWriter, AFailureAtEveryStepLeavesTheProfileOldOrNew) {
  ASSERT_EQ(install(), 0);
  // Taken before the setting changes, so the word CHANGED tells the new text from the old one.
  const std::string old = def();
  set_text_setting(sid::alarm_str, "CHANGED");
  // Brings the directory back to its starting point before each run, since an earlier fault may
  // have left any of these files behind. The changed setting stays in memory, so each run tries to
  // write the same new text.
  auto fresh = [&] {
    spit(dir_ / "FOLDRIX.DEF", old);
    for (const char* name : {"FOLXNAME.DEF", "FOLXOLD.DEF", "FOLXNEW.DEF", "FOLDRIX.PRO"}) fs::remove(dir_ / name);
    clear_shown_messages();
    push_box_answer(13);  // an error box waits for a key
  };

  // The steps of a store that goes through, on the profile's directory.
  platform::FaultyFileSystem faults;
  fresh();
  {
    platform::ScopedFileSystem in_use(faults);
    // A run without faults records the calls, and their number per kind sets how many runs the
    // loops below make.
    ASSERT_EQ(store_vx_def(0, 0), store_done);
  }
  ASSERT_NE(def().find("CHANGED"), std::string::npos);
  std::map<platform::FsOp, int> steps;
  // Calls outside the scratch directory are not part of the store, and stat calls are left out of
  // the steps to fail.
  for (const auto& c : faults.calls())
    if (c.path.rfind(dir_.string(), 0) == 0 && c.op != platform::FsOp::stat) ++steps[c.op];
  // Indexing the map creates a zero entry for an absent kind, so without these checks a store that
  // made no such calls would leave the loops with nothing to fail and the test would still pass.
  ASSERT_GT(steps[platform::FsOp::rename], 0);
  ASSERT_GT(steps[platform::FsOp::link], 0);
  ASSERT_GT(steps[platform::FsOp::write], 0);

  int failed_runs = 0;
  for (const auto& [op, count] : steps) {
    for (int n = 0; n < count; ++n) {
      const std::string step = std::string(platform::fs_op_name(op)) + " " + std::to_string(n + 1);
      fresh();
      faults.clear();
      // Lets n matching calls pass and fails the next one only. With three renames recorded, n
      // runs through 0, 1 and 2 and hits the first, second and third; the label in step counts
      // from 1.
      faults.fail(op, dir_.string(), EIO, n, 1);
      int result;
      {
        platform::ScopedFileSystem in_use(faults);
        result = store_vx_def(0, 0);
      }
      ASSERT_TRUE(has("FOLDRIX.DEF")) << step;
      const std::string now = def();
      // Either text is accepted at this point, because a fault late in the store comes after the
      // swap.
      EXPECT_TRUE(now == old || now.find("CHANGED") != std::string::npos) << step;
      if (result == store_done) {
        EXPECT_NE(now.find("CHANGED"), std::string::npos) << step;
      } else {
        // A fault may also be absorbed, with the store still succeeding. The count makes sure that
        // at least some faults were reported, so the injection did take effect.
        ++failed_runs;
      }
      EXPECT_FALSE(has("FOLXNEW.DEF")) << step;
      for (const auto& e : fs::directory_iterator(dir_)) {
        EXPECT_EQ(e.path().filename().string().rfind(".foldrix", 0), std::string::npos) << step << ": temporary file left";
      }
    }
  }
  EXPECT_GT(failed_runs, 0);
}

// Each rename of the swap that fails is reported and leaves the profile as
// it was before that rename: the old text until the new one has replaced
// it, then the new text with the old one under FOLXNAME.DEF.
TEST_F(ProfileWriter, RenameFailuresAreReportedAndKeepTheProfile) {
  ASSERT_EQ(install(), 0);
  const std::string old = def();
  struct Case {
    platform::FsOp op;
    const char* path_part;  // the target of the failing step
    int result;
    bool def_is_new, keep_is_old;
  };
  // The cases follow the order of the swap: the old profile is linked to FOLXNAME.DEF, the new
  // text is renamed over FOLDRIX.DEF, and FOLXNAME.DEF becomes FOLXOLD.DEF. Only in the last case
  // has the new text already taken its place.
  const Case cases[] = {
      {platform::FsOp::link, "FOLXNAME.DEF", store_rename_old_failed, false, false},
      {platform::FsOp::rename, "FOLDRIX.DEF", store_rename_new_failed, false, false},
      {platform::FsOp::rename, "FOLXOLD.DEF", store_rename_keep_failed, true, true},
  };
  set_text_setting(sid::alarm_str, "CHANGED");
  platform::FaultyFileSystem faults;
  for (const Case& c : cases) {
    spit(dir_ / "FOLDRIX.DEF", old);
    // FOLXNAME.DEF is left behind by the third case on purpose, and a leftover from an earlier run
    // would spoil the check of the kept text.
    for (const char* name : {"FOLXNAME.DEF", "FOLXOLD.DEF", "FOLDRIX.PRO"}) fs::remove(dir_ / name);
    clear_shown_messages();
    faults.clear();
    faults.fail(c.op, c.path_part, EACCES);
    push_box_answer(13);  // the error box waits for a key
    {
      platform::ScopedFileSystem in_use(faults);
      EXPECT_EQ(store_vx_def(0, 0), c.result) << c.path_part;
    }
    ASSERT_TRUE(has("FOLDRIX.DEF")) << c.path_part;
    EXPECT_EQ(def() == old, !c.def_is_new) << c.path_part;
    EXPECT_EQ(def().find("CHANGED") != std::string::npos, c.def_is_new) << c.path_part;
    // False both when the file is absent and when it holds some other text; only the third case
    // expects the old profile here.
    EXPECT_EQ(has("FOLXNAME.DEF") && slurp(dir_ / "FOLXNAME.DEF") == old, c.keep_is_old) << c.path_part;
    EXPECT_FALSE(has("FOLXOLD.DEF")) << c.path_part;
    EXPECT_FALSE(has("FOLXNEW.DEF")) << c.path_part;
    // Even in the third case, where the new text is in place, the failed rename ends the store
    // before the compile.
    EXPECT_FALSE(has("FOLDRIX.PRO")) << "the compiler ran after " << c.path_part;
    EXPECT_TRUE(any_message_contains("Error Renaming ")) << c.path_part;
  }
  // Three failing cases at 2000 ms each, 6000 ms in all, added up over the loop.
  EXPECT_EQ(clock_.slept_ms(), 3 * 2000);  // the pause after each error
}

TEST_F(ProfileWriter, InstallKeepsAnExistingProfileAsTheOldOne) {
  // A small profile with its own key part. Unlike an update, an installation does not carry that
  // part over; it survives only in FOLXOLD.DEF.
  const std::string mine = "startup :\n beep ;\n#KEYS#\nF2: beep ;\n";
  spit(dir_ / "FOLDRIX.DEF", mine);
  ASSERT_EQ(install(), 0);
  EXPECT_EQ(slurp(dir_ / "FOLXOLD.DEF"), mine);
  EXPECT_NE(def().find("# DEFAULT FOLDRIX KEY ASSIGNMENTS"), std::string::npos);
  // The in-between name must be gone once the swap has finished.
  EXPECT_FALSE(has("FOLXNAME.DEF"));
}

TEST_F(ProfileWriter, InstallTakesTheNewCompiledProfileName) {
  // A name set here takes the place of the compiled profile name that SetUp gave. The install
  // stores it in the setting and the compiler writes to it.
  new_pro_file_name.set(path("NEW.PRO"));
  ASSERT_EQ(install(), 0);
  EXPECT_EQ(text_of(sid::pro_file_name), path("NEW.PRO"));
  EXPECT_TRUE(has("NEW.PRO"));
}

}  // namespace
