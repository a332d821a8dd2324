// The word table: its order, its words and the shared numberings.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "command_numbers.h"
#include "key_codes.h"
#include "profile_constants.h"
#include "profile_vocabulary.h"
#include "setting_ids.h"
#include "statement_filters.h"

namespace {

// The loop stops before the closing entry at keyword_count, so the 211 constants leave that entry
// out even though its kind is tk_constant too.
TEST(Vocabulary, WordsPerKind) {
  std::map<int, int> per_kind;
  for (size_t i = 0; i < keyword_count; ++i) ++per_kind[keyword_table()[i].kind];
  EXPECT_EQ(per_kind[tk_constant], 211);
  EXPECT_EQ(per_kind[tk_assign], 1);
  EXPECT_EQ(per_kind[tk_setting], 544 + 10 + 1) << "with printer_code1..10 and thread_sleep";
  EXPECT_EQ(per_kind[tk_operator], 11);
  EXPECT_EQ(per_kind[tk_prefix], 8);
  EXPECT_EQ(per_kind[tk_command], 233);
  for (int k : {tk_open_paren, tk_close_paren, tk_comma, tk_semicolon, tk_colon, tk_if, tk_then, tk_else, tk_while, tk_do})
    EXPECT_EQ(per_kind[k], 1) << "kind " << k;
  // These three kinds come from the text itself and have no words here. count() is used because
  // operator[] would add the missing kind to the map.
  EXPECT_EQ(per_kind.count(tk_string) + per_kind.count(tk_identifier) + per_kind.count(tk_end), 0u);
  // One entry past the last word must be readable. Its 0xFF name sorts after the other bytes, so
  // an index equal to keyword_count still leads to a real entry.
  const Keyword& last = keyword_table()[keyword_count];
  EXPECT_EQ(std::string(last.name), "\xff");
  EXPECT_EQ(last.value, 0);
  EXPECT_EQ(last.kind, tk_constant);
}

// Only first bytes have to ascend. Among words with the same first byte, a longer word must
// precede its own beginning, as mode_25, mode_, mode do, so that a lookup taking the first fit
// prefers the longer one.
TEST(Vocabulary, OrderedUniqueAndLowerCase) {
  std::set<std::string> names;
  const auto table = keyword_table();
  for (size_t i = 0; i < keyword_count; ++i) {
    const std::string name = table[i].name;
    EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    for (char ch : name) EXPECT_FALSE(ch >= 'A' && ch <= 'Z') << name;
    if (i > 0) {
      // The casts matter where char is signed: a byte above 0x7F would otherwise compare as
      // negative and seem to sort before the letters.
      EXPECT_LE(static_cast<unsigned char>(table[i - 1].name[0]), static_cast<unsigned char>(name[0]));
    }
  }
  // A word that begins a longer word of the same first character comes after it.
  for (size_t i = 0; i < keyword_count; ++i)
    for (size_t j = i + 1; j < keyword_count && table[j].name[0] == table[i].name[0]; ++j) {
      const std::string_view a = table[i].name, b = table[j].name;
      EXPECT_FALSE(a.size() < b.size() && b.substr(0, a.size()) == a) << a << " before " << b;
    }
  // The index finds the first word at or after each byte.
  const KeywordIndex& idx = keyword_index();
  // Byte 0xFF is left out because it belongs to the closing entry. For a byte above every word's
  // first byte the index is keyword_count, and the closing entry satisfies the comparison below.
  for (unsigned c = 0; c < 255; ++c) {
    const size_t at = idx[c];
    ASSERT_LE(at, keyword_count);
    EXPECT_GE(static_cast<unsigned char>(table[at].name[0]), c) << c;
    if (at > 0) {
      // Together with the check above, this pins the index to the first possible position: the
      // entry before it must start with a lower byte.
      EXPECT_LT(static_cast<unsigned char>(table[at - 1].name[0]), c) << c;
    }
  }
}

// Groups the command words by number. Several words may share a number, as the two for 138 do, so
// the test counts numbers and not words.
TEST(Vocabulary, EveryCommandNumberButTheUnnamedHasAWord) {
  std::map<int, std::set<std::string>> words;
  for (size_t i = 0; i < keyword_count; ++i)
    if (keyword_table()[i].kind == tk_command) words[keyword_table()[i].value].insert(keyword_table()[i].name);
  const std::set<int> unnamed(std::begin(commands_without_word), std::end(commands_without_word));
  const std::set<int> want_unnamed = {0, 17, 40, 65, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 93, 94, 95, 96, 122, 148, 211, 247};
  EXPECT_EQ(unnamed, want_unnamed);
  for (int n = 0; n < command_count; ++n) EXPECT_EQ(words.count(n), unnamed.count(n) ? 0u : 1u) << n;
  // The loop above looks only at numbers below command_count. The largest key shows that no word
  // carries a number beyond that range.
  EXPECT_EQ(words.rbegin()->first, command_count - 1);
  EXPECT_EQ(words[138], (std::set<std::string>{"refresh", "refresh_screen"}));
  EXPECT_EQ(words[99], (std::set<std::string>{"@"}));
  EXPECT_EQ(cmd_prog_call, 99);
  EXPECT_EQ(cmd_quit, 229);
  EXPECT_EQ(cmd_refresh_screen, cmd_refresh);
  EXPECT_EQ(cmd_mouse_pulldown_8, 187);
}

// Turns the name list round into id to names, then checks which ids are taken. Ids 61 and 280 are
// holes, and 228 to 255 must stay empty.
TEST(Vocabulary, SettingIds) {
  std::map<int, std::set<std::string>> names;
  for (const SettingName& s : setting_name_list) {
    names[s.id].insert(s.name);
    EXPECT_NE(setting_kind(s.id), SettingKind::none) << s.name;
    EXPECT_NE(setting_kind(s.id), SettingKind::user_variable) << s.name;
  }
  for (int id = 1; id <= 227; ++id) EXPECT_EQ(names.count(id), id == 61 ? 0u : 1u) << id;
  for (int id = 228; id < 256; ++id) EXPECT_EQ(names.count(id), 0u) << id;
  for (int id = 256; id <= 564; ++id) EXPECT_EQ(names.count(id), id == 280 ? 0u : 1u) << id;
  for (int id = 768; id <= 774; ++id) EXPECT_EQ(names.count(id), 1u) << id;
  EXPECT_EQ(names[65], (std::set<std::string>{"spcopy_date_enabled", "spcopy_size_enabled"}));
  EXPECT_EQ(names[118], (std::set<std::string>{"reset_color", "reset_all_to_default_color"}));
  // Id 564 has two spellings, and the matching string setting sits just below it at 563.
  EXPECT_EQ(names[564], (std::set<std::string>{"printer_port10", "printer_code10"}));
  EXPECT_EQ(names[563], (std::set<std::string>{"printer_string10"}));
  EXPECT_EQ(setting_id::thread_sleep, 86);
  EXPECT_EQ(setting_id::rc, 117);
  EXPECT_EQ(setting_id::window2_marked_fore_color, 217);
  EXPECT_EQ(setting_id::help49, 544);
  EXPECT_EQ(setting_id::foldrix_mf_file, 774);
  // User variables lie clear of every setting.
  EXPECT_EQ(setting_kind(user_variable_id(0)), SettingKind::user_variable);
  EXPECT_EQ(setting_kind(user_variable_id(199)), SettingKind::user_variable);
  // There are 200 user variables, numbered 0 to 199, so 200 is the first number without a kind.
  EXPECT_EQ(setting_kind(user_variable_id(200)), SettingKind::none);
  EXPECT_EQ(setting_kind(setting_id::printer_port1), SettingKind::text);
  // Every setting word of the table is a listed name with its id.
  std::map<std::string, int> listed;
  for (const SettingName& s : setting_name_list) listed[s.name] = s.id;
  int settings = 0;
  for (size_t i = 0; i < keyword_count; ++i) {
    const Keyword& k = keyword_table()[i];
    if (k.kind != tk_setting) continue;
    ++settings;
    // at() throws for a word that is not listed, which fails the test instead of adding an empty
    // entry as operator[] would.
    EXPECT_EQ(listed.at(k.name), k.value) << k.name;
  }
  // Each setting word was found in the list, and words are unique in the table, so equal totals
  // mean that no listed name lacks a word.
  EXPECT_EQ(settings, static_cast<int>(listed.size()));
}

TEST(Vocabulary, ConstantsAndFilters) {
  std::map<std::string, int> constants;
  for (size_t i = 0; i < keyword_count; ++i)
    if (keyword_table()[i].kind == tk_constant) constants[keyword_table()[i].name] = keyword_table()[i].value;
  for (const KeyName& k : key_name_list) EXPECT_EQ(constants.at(k.name), k.code) << k.name;
  EXPECT_EQ(constants.at("communication_manager"), protocol::communication_manager);
  EXPECT_EQ(constants.at("commun_manager"), 1);
  EXPECT_EQ(constants.at("lt_magenta"), color::lt_magenta);
  EXPECT_EQ(constants.at("external_mode"), external_mode);
  EXPECT_EQ(constants.at("line_length"), 80);
  EXPECT_EQ(constants.at("true"), 1);
  EXPECT_EQ(std::size(color_word_list), 16u);

  // A filter of 0 admits the mode, and so does filter_confirm alone, since it names no mode. Where
  // several mode bits are set, one that fits is enough: filter_pc with filter_mf admits mf_mode.
  EXPECT_TRUE(filter_admits(0, tree_mode));
  EXPECT_TRUE(filter_admits(filter_confirm, pc_mode));
  EXPECT_TRUE(filter_admits(filter_tree | filter_confirm, tree_mode));
  EXPECT_FALSE(filter_admits(filter_tree, window_pc_mode));
  EXPECT_TRUE(filter_admits(filter_pc | filter_mf, mf_mode));
  EXPECT_FALSE(filter_admits(filter_special_edit, external_mode));
  for (const StatementPrefix& p : statement_prefix_list) {
    const int at = lookup_keyword(reinterpret_cast<const unsigned char*>(p.word), std::strlen(p.word));
    // Stops the test on a failed lookup, because the negative result would be used as a subscript
    // next.
    ASSERT_GE(at, 0) << p.word;
    EXPECT_EQ(keyword_table()[at].kind, tk_prefix);
    EXPECT_EQ(keyword_table()[at].value, p.bit);
  }
}

// The longest word at the start of the text wins, but a word made of letters must end there: "if("
// gives "if" while "iffy" gives nothing. The sign "@" needs no such end, so "@commun" still gives
// "@".
TEST(Vocabulary, LookupRule) {
  auto find = [](const std::string& s) -> std::string {
    const int at = lookup_keyword(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    return at < 0 ? "-" : keyword_table()[at].name;
  };
  EXPECT_EQ(find("<=x"), "<=");
  EXPECT_EQ(find("< ="), "<");
  EXPECT_EQ(find("=="), "==");
  EXPECT_EQ(find("=1"), "=");
  EXPECT_EQ(find("!"), "-");
  EXPECT_EQ(find("iffy"), "-");
  EXPECT_EQ(find("if("), "if");
  EXPECT_EQ(find("mode_25;"), "mode_25");
  EXPECT_EQ(find("mode_ 1"), "mode_");
  EXPECT_EQ(find("mode="), "mode");
  EXPECT_EQ(find("@commun"), "@");
  // The closing entry has this very byte as its name, and a lookup must not return it as a word.
  EXPECT_EQ(find("\xff"), "-");
  EXPECT_EQ(find(""), "-");
  EXPECT_EQ(find("Beep"), "-") << "the table holds lower case only";
}

}  // namespace
