/*
 * Checks the fixed data behind the organiser's popups: the command menu records and the catalogue
 * entry that each popup code leads to. Small helpers turn record numbers into titles and back, so
 * expectations can name a record by its title. Single codes are looked up with popup_entry, while
 * rules that span entries, such as bits and memory slots that must not be shared, are tested by
 * walking popup_catalogue(). One test writes to the shared command table, setting the two custom
 * user commands, and puts zeros back before it ends. The rest read without changing anything.
 */
#include "organiser/popup_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Copies the title into a std::string so that comparisons go by content and not by pointer. The
// record number isn't checked, so it must lie from 0 to command_menu_size - 1.
std::string title_of(int16_t record) { return command_menu_table[record].title; }

// Keeps the order in which command_menu_records gives the records, which is what lets the callers
// test front(), back() and whole lists.
std::vector<std::string> titles_listed(int code) {
  std::vector<std::string> titles;
  for (int16_t r : command_menu_records(code)) titles.push_back(title_of(r));
  return titles;
}

// Searches from record 0 and returns the first exact match, so a repeated title gives its lowest
// record. The result is -1 when nothing matches, and callers must test for that before indexing
// the table.
int record_named(std::string_view title) {
  for (int i = 0; i < command_menu_size; ++i)
    if (title == command_menu_table[i].title) return i;
  return -1;
}

// Ten codes from 81 to 90 plus 145 and 149 make twelve, the number of owners the shared history
// bit is expected to have further down.
bool is_history(int code) { return (code >= 81 && code <= 90) || code == 145 || code == 149; }

TEST(CommandMenu, EachPulldownAndTheCommandListHoldTheirRecords) {
  // 184 is a valid pulldown with no records, so a count of 0 is right for it. Adding a record to
  // the table means raising the count of each code its categories place it under.
  const std::pair<int, size_t> counts[] = {{180, 23}, {181, 11}, {182, 7},  {183, 76}, {184, 0},
                                           {185, 18}, {186, 146}, {187, 5}, {188, 33}};
  for (auto [code, count] : counts) EXPECT_EQ(command_menu_records(code).size(), count) << code;
  // 171 takes its rows from fixed_rows and 189 comes just after the last code listed above, so
  // neither may pick up command records.
  EXPECT_TRUE(command_menu_records(171).empty());
  EXPECT_TRUE(command_menu_records(189).empty());

  EXPECT_EQ(titles_listed(180).back(), "EXIT {Close Window/Program}");
  EXPECT_EQ(titles_listed(183).back(), "ZIP FILES");
  EXPECT_EQ(titles_listed(180).front(), "CHANGE/NEW FILE SPEC");
  EXPECT_EQ(titles_listed(187), (std::vector<std::string>{"ABOUT WINDOW", "HELP DOC FOR FOLDRIX PROFILER",
                                                          "HELP \"GENERAL\" POPUP",
                                                          "HELP \"USER CUSTOM HELP\" POPUP",
                                                          "HELP \"USER DEFINABLE\" FILES"}));
}

TEST(CommandMenu, CommandListAndEntireSystemRecords) {
  std::set<std::string> not_in_command_list;
  for (int i = 0; i < command_menu_size; ++i) {
    const CommandMenuRecord& r = command_menu_table[i];
    if (!(r.categories & menu_command)) not_in_command_list.insert(r.title);
    // A record of the entire system list must also carry the files and command categories. The
    // reverse isn't required.
    if (r.categories & menu_entire_system) {
      EXPECT_TRUE(r.categories & menu_files) << r.title;
      EXPECT_TRUE(r.categories & menu_command) << r.title;
    }
    // 0x01FF allows nine category bits, as many as there are codes from 180 to 188. A bit above
    // them would belong to no list.
    EXPECT_EQ(r.categories & ~0x01FF, 0) << r.title;
  }
  // The set is filled by title, so two records with one title would count once. A new record
  // without menu_command has to be added here.
  EXPECT_EQ(not_in_command_list, (std::set<std::string>{"ABOUT WINDOW", "DOCUMENT FORMATTING"}));
}

TEST(CommandMenu, RecordsKeepTheirTitlesAndCommands) {
  // Titles are matched character by character, double blanks and brackets included. Changing one
  // in the table makes record_named return -1, and the ASSERT below then ends the test.
  const std::pair<std::string_view, int> records[] = {
      {"ABOUT WINDOW", cmd_help_about_window},
      {"BACKUP CLOCK SETTINGS", 247},
      {"FILE ENTIRE SYSTEM UTILITY", 211},
      {"SHOW_ALL - FILE SEARCH UTILITY", 207},
      {"GREP_ALL - GREP SEARCH UTILITY", 244},
      {"TODO LIST #2 (Work}", cmd_display_generic_list},
      {"FIND NEXT OCCURANCE/REPEAT FIND", 133},
      {"TOGGLE TAG  STATUS OF A FILE", 114},
      {"SECURE/WIPE FILES", 40},
      {"ZIP FILES", 228},
      {"EXIT {Close Window/Program}", 229},
  };
  for (auto [title, command] : records) {
    int r = record_named(title);
    // This has to be an ASSERT, since an index of -1 would read before the start of the table.
    ASSERT_GE(r, 0) << title;
    EXPECT_EQ(command_menu_table[r].command, command) << title;
  }
  EXPECT_EQ(record_named("ABOUT WINDOW"), 0);
  EXPECT_EQ(record_named("EXIT {Close Window/Program}"), command_menu_size - 1);
  // Every command but the two custom ones is one the command table has.
  for (int i = 0; i < command_menu_size; ++i) {
    // Both custom records hold command 0 until the settings fill them in, so they would fail the
    // lower bound that applies to the other records.
    if (i == custom_user_a_record || i == custom_user_b_record) continue;
    EXPECT_GT(command_menu_table[i].command, 0) << i;
    // Valid commands run from 1 to command_count - 1, which makes command_count itself already one
    // too many.
    EXPECT_LT(command_menu_table[i].command, command_count) << i;
  }
}

TEST(CommandMenu, CustomUserRecordsTakeTheSettingsWhenWritten) {
  EXPECT_EQ(title_of(custom_user_a_record), "CUSTOM USER FUNCTION A");
  EXPECT_EQ(title_of(custom_user_b_record), "CUSTOM USER FUNCTION B");
  // Holds if no earlier test has left a command behind, which is why the last step of this test
  // matters to the others.
  EXPECT_EQ(command_menu_table[custom_user_a_record].command, 0);
  set_custom_user_commands(cmd_grep, cmd_join);
  EXPECT_EQ(command_menu_table[custom_user_a_record].command, cmd_grep);
  EXPECT_EQ(command_menu_table[custom_user_b_record].command, cmd_join);
  // The table is shared by the whole test program. The checks above are EXPECTs and not ASSERTs,
  // so this reset is reached even when one of them fails.
  set_custom_user_commands(0, 0);
}

TEST(PopupCatalogue, EveryDisplayCommandHasAnEntryAndOtherCodesNone) {
  for (int code : {150, 151, 152, 171, 245})
    ASSERT_NE(popup_entry(code), nullptr) << code;
  for (int code = 180; code <= 202; ++code) {
    const PopupEntry* e = popup_entry(code);
    ASSERT_NE(e, nullptr) << code;
    EXPECT_EQ(e->command, code);
  }
  // Most of these lie right beside a valid code: 80 and 91 enclose the histories 81 to 90, 244 and
  // 246 enclose 245, and 499 and 502 enclose 500 and 501.
  for (int code : {0, 80, 91, 146, 153, 203, 244, 246, 499, 502}) EXPECT_EQ(popup_entry(code), nullptr) << code;
  // Histories and the two codes from 500 have an entry although no display command opens them, so
  // their command must be no_display_command and not their own code.
  for (int code : {81, 90, 145, 149, 500, 501}) {
    ASSERT_NE(popup_entry(code), nullptr) << code;
    EXPECT_EQ(popup_entry(code)->command, no_display_command) << code;
  }
  // 202 has an entry but no place on the screen. The tests below likewise expect it to have no bit
  // and no row source.
  EXPECT_EQ(popup_entry(202)->placement, PopupPlacement::none);
}

// Packs word and mask into one map key. The masks must stay within 16 bits or they would run into
// the word number: {1, 0x8000} becomes 0x18000, while {0, 0x0002} stays 2.
int bit_key(PopupBit b) { return b.word << 16 | b.mask; }

TEST(PopupCatalogue, EveryCodeOwnsOneBitButTheHistoriesShareOne) {
  std::map<int, std::vector<int>> owners;
  for (const PopupEntry& e : popup_catalogue()) {
    if (e.code == 202) {
      EXPECT_EQ(e.bit.mask, 0);
      continue;
    }
    ASSERT_NE(e.bit.mask, 0) << e.code;
    // Clearing the lowest set bit must leave nothing: 0x0100 & 0x00FF is 0, but 0x0300 & 0x02FF
    // leaves 0x0200. A mask of 0 would pass too, hence the ASSERT before it.
    EXPECT_EQ(e.bit.mask & (e.bit.mask - 1), 0) << e.code;
    EXPECT_LT(e.bit.word, open_popup_set_words) << e.code;
    owners[bit_key(e.bit)].push_back(e.code);
    // Comparing the two conditions tests both directions: a history must use the shared bit, and
    // any other popup must not.
    EXPECT_EQ(is_history(e.code), e.bit == history_popup_bit) << e.code;
  }
  // The tree list window has a bit of its own in the same set, so a catalogue entry using it would
  // be confused with that window.
  EXPECT_FALSE(owners.contains(bit_key(tree_list_window_bit)));
  for (const auto& [bit, codes] : owners) {
    if (bit != bit_key(history_popup_bit)) {
      EXPECT_EQ(codes.size(), 1u) << codes[0];
    }
  }
  EXPECT_EQ(owners[bit_key(history_popup_bit)].size(), 12u);
  EXPECT_EQ(popup_entry(501)->bit, (PopupBit{0, 0x0002}));
  EXPECT_EQ(popup_entry(188)->bit, (PopupBit{1, 0x8000}));
}

TEST(PopupCatalogue, PositionMemoryKindsSlotsAndModeChangeResets) {
  std::set<int> blocks, words, resets;
  std::set<int> block_slots, word_slots;
  for (const PopupEntry& e : popup_catalogue()) {
    if (e.memory == PositionMemory::block) {
      blocks.insert(e.code);
      // insert().second is false when the slot is already there, so two popups that would
      // overwrite each other's remembered place are reported by code.
      EXPECT_TRUE(block_slots.insert(e.memory_slot).second) << e.code;
    } else if (e.memory == PositionMemory::cursor_word) {
      words.insert(e.code);
      EXPECT_TRUE(word_slots.insert(e.memory_slot).second) << e.code;
    } else {
      EXPECT_EQ(e.memory_slot, -1) << e.code;
    }
    if (e.mode_change_resets) {
      // A reset on mode change is allowed for block memory alone, so the codes gathered here must
      // be a part of the blocks set.
      resets.insert(e.code);
      EXPECT_EQ(e.memory, PositionMemory::block) << e.code;
    }
  }
  EXPECT_EQ(blocks, (std::set<int>{151, 171, 180, 181, 182, 183, 184, 185, 186, 187, 188, 191, 194, 195, 198, 200,
                                   245}));
  EXPECT_EQ(words, (std::set<int>{150, 152, 189, 190, 196, 197, 199, 500, 501}));
  EXPECT_EQ(resets, (std::set<int>{151, 171, 183, 186, 191, 194, 195, 198, 200}));
  // Seventeen distinct slots, counted from 0, whose highest is 16 leave no gap, so the array has
  // neither an unused nor a missing element. The ASSERT also keeps rbegin() from being read on an
  // empty set.
  ASSERT_EQ(block_slots.size(), size_t(position_block_count));
  EXPECT_EQ(*block_slots.rbegin(), position_block_count - 1);
  ASSERT_EQ(word_slots.size(), size_t(cursor_word_count));
  EXPECT_EQ(*word_slots.rbegin(), cursor_word_count - 1);
}

TEST(PopupCatalogue, InitialRectangles) {
  // The numbers are left, top, right and a fourth that equals the top. A right edge may lie past
  // column 79, as with 187 at 105; the popup is moved left when it opens.
  const std::pair<int, PopupRect> rects[] = {
      {180, {1, 2, 31, 2}},  {185, {53, 2, 83, 2}}, {187, {75, 2, 105, 2}}, {188, {20, 3, 60, 3}},
      {150, {5, 9, 55, 9}},  {151, {5, 3, 40, 3}},  {171, {29, 3, 78, 3}},  {194, {3, 4, 50, 4}},
      {200, {28, 4, 76, 4}}, {245, {0, 3, 79, 3}},  {500, {15, 5, 65, 5}},  {501, {15, 5, 55, 5}},
      {196, {7, 5, 51, 5}},  {192, {5, 3, 60, 3}},
  };
  for (auto [code, rect] : rects) EXPECT_EQ(popup_entry(code)->rect, rect) << code;
  for (int code = first_pulldown_code; code <= command_list_code; ++code)
    EXPECT_EQ(popup_entry(code)->placement, PopupPlacement::pulldown) << code;
  for (int code : {81, 145, 149}) EXPECT_EQ(popup_entry(code)->placement, PopupPlacement::history) << code;
  EXPECT_EQ(popup_entry(152)->placement, PopupPlacement::color_choice);
  EXPECT_EQ(popup_entry(199)->placement, PopupPlacement::rectangle);
}

TEST(PopupCatalogue, ColorChoiceSitsBelowTheColorFieldsByRowCount) {
  const PopupRect fields = popup_entry(151)->rect;
  EXPECT_EQ(color_choice_rectangle(fields, 25), (PopupRect{30, 5, 65, 5}));
  // The offset depends on the row count being exactly 25: 25 rows move the top from 3 to 5, and
  // the other counts, 24 among them, move it from 3 to 9. The columns move by 25 in both cases.
  for (int rows : {43, 50, 60, 24}) EXPECT_EQ(color_choice_rectangle(fields, rows), (PopupRect{30, 9, 65, 9})) << rows;
  // A display command's numbers replace both offset sets.
  const ColorChoiceOffsets given{{1, 1, 1, 1}, {1, 1, 1, 1}};
  // Both offset sets hold the same numbers here, so 25 and 50 rows must give one result: each edge
  // of {10, 4, 50, 4} moves by 1.
  EXPECT_EQ(color_choice_rectangle({10, 4, 50, 4}, 25, given), (PopupRect{11, 5, 51, 5}));
  EXPECT_EQ(color_choice_rectangle({10, 4, 50, 4}, 50, given), (PopupRect{11, 5, 51, 5}));
}

// The last member is a filler. expect_text compares just the member that belongs to the kind.
PopupText fixed_text(const char* text) { return {PopupTextKind::fixed, text, 0}; }
PopupText setting_text(int16_t id) { return {PopupTextKind::setting, nullptr, id}; }
const PopupText default_trailer{PopupTextKind::window_default, nullptr, 0};

// Compares the kind first and then the member that this kind uses. EXPECT_STREQ compares
// characters and accepts a null pointer, so a text of the wrong kind is reported and doesn't crash
// the test.
void expect_text(const PopupText& got, const PopupText& want, int code, const char* what) {
  EXPECT_EQ(got.kind, want.kind) << code << " " << what;
  if (want.kind == PopupTextKind::fixed) {
    EXPECT_STREQ(got.text, want.text) << code << " " << what;
  } else if (want.kind == PopupTextKind::setting) {
    EXPECT_EQ(got.setting, want.setting) << code << " " << what;
  }
}

TEST(PopupCatalogue, HeadersAndTrailersAsShown) {
  struct Case {
    int code;
    PopupText header;
    // Counts the header lines in use. 184 has none, so its header must equal a default PopupText,
    // while 198 fills three, of which the table compares the first.
    int header_lines;
    PopupText trailer;
  };
  const Case cases[] = {
      {85, setting_text(setting_id::queue_list_title), 1, setting_text(setting_id::queue_list_trailer)},
      {150, fixed_text("      SET/VIEW TIMER VARIABLES:"), 1, fixed_text("'ENTER' to Select  'ESC/F3' to Exit")},
      {151, fixed_text("   FOLDRIX COLOR FIELDS:"), 1, default_trailer},
      {152, fixed_text("      SELECT COLOR:"), 1, default_trailer},
      {180, fixed_text("             FILE"), 1, fixed_text("       'ESC/F3' to Return       ")},
      {182, fixed_text("          DIRECTORY"), 1, fixed_text("      'ESC/F3' to Return      ")},
      {184, PopupText{}, 0, fixed_text("       'ESC/F3' to Return       ")},
      {185, fixed_text("           OPTION"), 1, fixed_text("    'ESC/F3' to Return    ")},
      {188, fixed_text(" \"ENTIRE SYSTEM\" COMMAND LIST: "), 1, fixed_text("       'ESC/F3' to Return       ")},
      {190, fixed_text("                 MONITOR MODE CHOICES:"), 1,
       fixed_text(" 'ENTER'=Select Mode    'E'=enter ##    'ESC/F3'=Exit ")},
      {192, fixed_text("              OS/2 TASKS LIST: "), 1,
       fixed_text("'ESC/F3'=Exit 'ENTER'=SELECT 'DEL/INS'=KILL/PRIORITY")},
      {194, setting_text(setting_id::todo_list_title), 2, setting_text(setting_id::todo_list_trailer)},
      {195, fixed_text("                    OPTION WINDOW:"), 1,
       fixed_text("'ESC'=Exit 'Enter'=EDIT 'F4'=SAVE 'C_F4'=SAVE WITH DEFAULT KEYS")},
      {198, setting_text(setting_id::dates_list_title1), 3, setting_text(setting_id::dates_list_trailer)},
      {199, fixed_text("     TREE LIST OPTIONS:"), 1, fixed_text(" 'ESC/F3'=Exit  'ENTER'=Toggle State")},
      {200, setting_text(setting_id::generic_list_title), 2, setting_text(setting_id::generic_list_trailer)},
      {201, fixed_text("             USER CUSTOM HELP POPUP WINDOW:"), 1,
       fixed_text("       'ESC/F3' to Exit  Use CURSOR KEYS to scroll")},
      {501, fixed_text("  COMMUNICATION PROTOCOL CHOICES:"), 1, fixed_text("'ENTER' to Select  'ESC/F3' to Exit")},
  };
  for (const Case& c : cases) {
    const PopupEntry* e = popup_entry(c.code);
    ASSERT_NE(e, nullptr) << c.code;
    expect_text(e->header[0], c.header, c.code, "header");
    EXPECT_EQ(e->header_lines, c.header_lines) << c.code;
    expect_text(e->trailer, c.trailer, c.code, "trailer");
  }
  const PopupEntry* special = popup_entry(245);
  expect_text(special->header[1], setting_text(setting_id::special_list_title2), 245, "header 2");
  expect_text(special->header[2], setting_text(setting_id::special_list_title3), 245, "header 3");
  expect_text(popup_entry(198)->header[2], setting_text(setting_id::dates_list_title3), 198, "header 3");
  // Every header or trailer named as a setting is a text setting.
  for (const PopupEntry& e : popup_catalogue()) {
    // The three header places and the trailer are looked at whether in use or not; those of
    // another kind are passed over.
    for (const PopupText& t : {e.header[0], e.header[1], e.header[2], e.trailer}) {
      if (t.kind == PopupTextKind::setting) {
        EXPECT_EQ(setting_kind(t.setting), SettingKind::text) << e.code;
      }
    }
  }
}

TEST(PopupCatalogue, FixedRowsOfSetMainWindow) {
  // The catalogue's row count and the fixed row table are kept apart, so a row added to one needs
  // the same change in the other.
  for (int code : {150, 171, 189, 190, 191, 501})
    EXPECT_EQ(fixed_rows(code).size(), size_t(popup_entry(code)->rows)) << code;
  for (int code : {151, 152, 180, 194, 197, 199, 500, 85}) EXPECT_TRUE(fixed_rows(code).empty()) << code;

  auto menu = fixed_rows(171);
  // Guards the indexes below, which go up to 49.
  ASSERT_EQ(menu.size(), 50u);
  EXPECT_STREQ(menu[0], "OS/2 Custom TASK LIST");
  EXPECT_STREQ(menu[17], "FOLDRIX File \"SEARCH\" Function (SHOWALL)");
  EXPECT_STREQ(menu[44], "CLEAR FOLDRIX Dynamic   Backup Files List");
  // The titles end here, and the two host session rows at 48 and 49 come after them.
  EXPECT_STREQ(menu[window_menu_title_count - 1], "Access and View OS/2 System LEVEL INFO");
  EXPECT_STREQ(menu[48], "Maintain HOST Session");
  EXPECT_STREQ(menu[49], "KILL HOST Session Maintenance");

  EXPECT_STREQ(fixed_rows(150)[3], " BUZZER at TIME:  ");
  EXPECT_STREQ(fixed_rows(191)[16], "Custom Formatting Options");
  EXPECT_STREQ(fixed_rows(501)[5], "           COMMUNICATION MANAGER");

  // Maps a number of screen lines to its row in popup 190. A count without a row, such as 30,
  // gives -1, which mustn't be used as an index.
  EXPECT_EQ(line_mode_row(50), 2);
  EXPECT_STREQ(fixed_rows(190)[line_mode_row(50)], "                    50 LINE MODE");
  EXPECT_EQ(line_mode_row(60), 3);
  EXPECT_EQ(line_mode_row(30), -1);
}

TEST(PopupCatalogue, ValueColumnsFitTheirRows) {
  for (const char* row : copy_option_rows) {
    // The row must end right after its three-character state. It is an ASSERT because substr
    // throws when the column lies beyond the end of the text.
    ASSERT_EQ(std::string_view(row).size(), size_t(copy_option_state_column + 3)) << row;
    EXPECT_EQ(std::string_view(row).substr(copy_option_state_column), "xxx") << row;
  }
  // The placeholder is 17 characters long, eight for the date, one blank and eight for the time,
  // and a real timestamp must fit in the same space.
  EXPECT_EQ(std::string_view(copy_option_rows[0]).substr(copy_option_timestamp_column, copy_option_timestamp_length),
            "xx/xx/xx xx:xx:xx");
  for (const char* label : list_option_labels)
    EXPECT_LT(std::string_view(label).size(), size_t(list_option_state_column)) << label;
  EXPECT_EQ(list_option_state_column + 3, list_option_row_length);
}

TEST(PopupCatalogue, RowSourcesAndLimits) {
  struct Case {
    int code;
    RowSource source;
    // A row count of 0 goes with popups that have no fixed number of rows, like the task list. For
    // 183 it is the size of the whole command table, an upper limit, though 76 records are listed.
    int rows;
    bool list_built;
  };
  const Case cases[] = {
      {149, RowSource::prompt_history, 0, false}, {151, RowSource::color_fields, 100, false},
      {152, RowSource::color_names, 16, false},   {183, RowSource::command_menu, command_menu_size, true},
      {192, RowSource::task_list, 0, true},       {193, RowSource::text_settings, 10, true},
      {194, RowSource::text_settings, 50, true},  {195, RowSource::option_lines, 406, false},
      {196, RowSource::text_settings, 10, false}, {197, RowSource::copy_options, 4, false},
      {198, RowSource::dates_list, 200, true},    {199, RowSource::list_options, 8, false},
      {201, RowSource::text_settings, 50, false}, {245, RowSource::special_list, 200, true},
      {500, RowSource::priority, 6, false},       {202, RowSource::none, 0, false},
  };
  for (const Case& c : cases) {
    const PopupEntry* e = popup_entry(c.code);
    EXPECT_EQ(e->source, c.source) << c.code;
    EXPECT_EQ(e->rows, c.rows) << c.code;
    EXPECT_EQ(e->list_built, c.list_built) << c.code;
  }
  // A run of text settings ends on the list's last setting.
  const std::pair<int, int16_t> last_settings[] = {{193, setting_id::task_req9},
                                                   {194, setting_id::todo49},
                                                   {196, setting_id::printer_string10},
                                                   {200, setting_id::generic49},
                                                   {201, setting_id::help49}};
  for (auto [code, last] : last_settings) {
    const PopupEntry* e = popup_entry(code);
    // Catches a wrong start, count or step in one go: the ten rows of 193 must reach task_req9
    // nine steps after first_setting.
    EXPECT_EQ(e->first_setting + (e->rows - 1) * e->setting_step, last) << code;
  }
  std::set<int> sortable;
  for (const PopupEntry& e : popup_catalogue())
    if (e.sortable) sortable.insert(e.code);
  EXPECT_EQ(sortable, (std::set<int>{192, 193, 194, 198, 200, 245}));
  EXPECT_EQ(popup_entry(245)->left_margin, 1);
  EXPECT_EQ(popup_entry(198)->left_margin, -1);
  // The blank at the end belongs to the name, which is put in front of another word in the message
  // for an empty list.
  EXPECT_STREQ(popup_entry(194)->empty_list_name, "TODO ");
  EXPECT_STREQ(popup_entry(195)->empty_list_name, "");
  EXPECT_FALSE(popup_entry(196)->skips_empty);
  EXPECT_TRUE(popup_entry(201)->skips_empty);
}

}  // namespace
