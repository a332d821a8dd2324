#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "include/key_codes.h"
#include "platform/key_decoder.h"

namespace {

using platform::DecodedInput;
using platform::KeyDecoder;

// Every key code the bytes give, the input taken as ended after them.
std::vector<int> keys_of(const std::string& bytes, bool ctrl_h_is_backspace = false) {
  KeyDecoder d(ctrl_h_is_backspace);
  d.feed(bytes);
  std::vector<int> out;
  DecodedInput in;
  while (d.next(in, true)) {
    if (in.kind == DecodedInput::key) out.push_back(in.code);
  }
  return out;
}

struct Sequence {
  std::string bytes;
  bool ctrl_h_is_backspace = false;  // the terminal's erase key is Ctrl-H
};

// A sequence a common terminal sends for each named key (xterm unless
// noted). Keypad keys need the application keypad (smkx) with NumLock off.
const std::map<std::string, Sequence>& named_key_sequences() {
  static const std::map<std::string, Sequence> table = [] {
    std::map<std::string, Sequence> t = {
        {"enter", {"\r"}}, {"esc", {"\x1b"}}, {"tab", {"\t"}}, {"space", {" "}},
        {"back_tab", {"\x1b[Z"}}, {"s_tab", {"\x1b[Z"}},
        {"up", {"\x1b[A"}}, {"down", {"\x1b[B"}}, {"left", {"\x1b[D"}}, {"right", {"\x1b[C"}},
        {"home", {"\x1b[H"}}, {"end", {"\x1b[F"}}, {"page_up", {"\x1b[5~"}}, {"page_down", {"\x1b[6~"}},
        {"ins", {"\x1b[2~"}}, {"del", {"\x1b[3~"}}, {"pad_5", {"\x1b[E"}},
        {"c_2", {std::string(1, '\0')}}, {"c_6", {"\x1e"}}, {"c_bsl", {"\x1c"}}, {"c_bs", {"\x08"}},
        {"c_hyphen", {"\x1f"}}, {"c_pad_enter", {"\x1bO5M"}},
        {"c_up", {"\x1b[1;5A"}}, {"c_down", {"\x1b[1;5B"}}, {"c_left", {"\x1b[1;5D"}}, {"c_right", {"\x1b[1;5C"}},
        {"c_home", {"\x1b[1;5H"}}, {"c_end", {"\x1b[1;5F"}}, {"c_page_up", {"\x1b[5;5~"}},
        {"c_page_down", {"\x1b[6;5~"}}, {"c_ins", {"\x1b[2;5~"}}, {"c_del", {"\x1b[3;5~"}},
        {"c_tab", {"\x1b[27;5;9~"}},  // only with xterm's modifyOtherKeys
        {"c_pad_5", {"\x1b[1;5E"}}, {"c_pad_hyphen", {"\x1bO5m"}}, {"c_pad_plus", {"\x1bO5k"}},
        {"c_pad_sl", {"\x1bO5o"}}, {"c_pad_star", {"\x1bO5j"}},
        {"a_hyphen", {"\x1b-"}}, {"a_eq", {"\x1b="}}, {"a_bs", {"\x1b\x7f"}}, {"a_tab", {"\x1b\t"}},
        {"a_bsl", {"\x1b\\"}}, {"a_comma", {"\x1b,"}}, {"a_dot", {"\x1b."}}, {"a_sl", {"\x1b/"}},
        {"a_tilde", {"\x1b`"}},
        {"a_up", {"\x1b[1;3A"}}, {"a_down", {"\x1b[1;3B"}}, {"a_left", {"\x1b[1;3D"}}, {"a_right", {"\x1b[1;3C"}},
        {"a_home", {"\x1b[1;3H"}}, {"a_end", {"\x1b[1;3F"}}, {"a_page_up", {"\x1b[5;3~"}},
        {"a_page_down", {"\x1b[6;3~"}}, {"a_ins", {"\x1b[2;3~"}}, {"a_del", {"\x1b[3;3~"}},
        {"a_pad_enter", {"\x1b\x1bOM"}}, {"a_pad_hyphen", {"\x1b\x1bOm"}}, {"a_pad_plus", {"\x1b\x1bOk"}},
        {"a_pad_sl", {"\x1b\x1bOo"}}, {"a_pad_star", {"\x1b\x1bOj"}},
    };
    const char* f1_4 = "PQRS";
    const int tilde[] = {15, 17, 18, 19, 20, 21, 23, 24};
    const char* prefixes[] = {"", "s_", "c_", "a_"};
    const char* mods[] = {"", "2", "5", "3"};
    for (int m = 0; m < 4; ++m) {
      for (int n = 1; n <= 12; ++n) {
        std::string name = std::string(prefixes[m]) + "f" + std::to_string(n);
        std::string seq;
        if (n <= 4) {
          seq = m == 0 ? std::string("\x1bO") + f1_4[n - 1] : std::string("\x1b[1;") + mods[m] + f1_4[n - 1];
        } else {
          seq = "\x1b[" + std::to_string(tilde[n - 5]) + (m == 0 ? "" : std::string(";") + mods[m]) + "~";
        }
        t[name] = {seq};
      }
    }
    for (char c = 'a'; c <= 'z'; ++c) {
      t[std::string("c_") + c] = {std::string(1, static_cast<char>(c - 'a' + 1)), c == 'h'};
      t[std::string("a_") + c] = {std::string("\x1b") + c};
    }
    for (char c = '0'; c <= '9'; ++c) t[std::string("a_") + c] = {std::string("\x1b") + c};
    return t;
  }();
  return table;
}

TEST(KeyDecoder, EveryNamedKeyComesFromItsTerminalSequence) {
  const auto& table = named_key_sequences();
  for (const KeyName& k : key_name_list) {
    auto it = table.find(k.name);
    ASSERT_NE(it, table.end()) << "no terminal sequence for " << k.name;
    EXPECT_EQ(keys_of(it->second.bytes, it->second.ctrl_h_is_backspace), std::vector<int>{k.code})
        << k.name;
  }
}

TEST(KeyDecoder, VariantsOfTheSameKey) {
  struct Case {
    const char* bytes;
    int code;
  } cases[] = {
      {"\x1b[A", 328},    {"\x1bOA", 328},       // Up, normal and application cursor keys
      {"\x1bOP", 315},    {"\x1b[11~", 315},     {"\x1b[[A", 315},  // F1: xterm, VT220/rxvt, Linux console
      {"\x1b[[E", 319},   {"\x1b[1~", 327},      {"\x1b[7~", 327},  {"\x1bOH", 327},  // F5, Home
      {"\x1b[4~", 335},   {"\x1b[8~", 335},      {"\x1bOF", 335},   // End
      {"\x1b[G", 332},    {"\x1bOE", 332},       {"\x1bOu", 332},   // keypad 5
      {"\x1b[7^", 375},   {"\x1b[11^", 350},     {"\x1b[23$", 391}, {"\x1b[2$", 338},  // rxvt Ctrl/Shift
      {"\x1b[11@", 350},  {"\x1b[25~", 342},     {"\x1b[34~", 349},  // rxvt/Linux Shift-F3, Shift-F10
      {"\x1bOa", 397},    {"\x1b[a", 328},       // rxvt Ctrl-Up, Shift-Up
      {"\x1bO5P", 350},   {"\x1bO1;5P", 350},    // old xterm modifier forms
      {"\x1b[1;9A", 408}, {"\x1b\x1b[A", 408},   {"\x1b\x1b[5~", 409},  // Meta, Escape prefix
      {"\x1b[1;7A", 408}, {"\x1b[1;6A", 397},    // Ctrl-Alt gives Alt, Ctrl-Shift gives Ctrl
      {"\x1b[97;5u", 1},  {"\x1b[9;5u", 404},    {"\x1b[97;3u", 286}, {"\x1b[97;2u", 65},  // CSI u
      {"\x1b" "A", 286},  {"\x1b!", 376},        {"\x1b\r", 284},   // Alt-Shift-a, Alt-Shift-1, Alt-Enter
      {"\x1bOM", 13},     {"\x1bOm", '-'},       {"\x1bOp", '0'},   // keypad Enter, minus, 0
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), std::vector<int>{c.code}) << c.bytes + 1;
}

TEST(KeyDecoder, SingleBytes) {
  EXPECT_EQ(keys_of("\x7f"), std::vector<int>{8});   // Backspace
  EXPECT_EQ(keys_of("\x08"), std::vector<int>{127});  // Ctrl-Backspace
  EXPECT_EQ(keys_of("\x08", true), std::vector<int>{8});
  EXPECT_EQ(keys_of("\x03"), std::vector<int>{key::break_key});
  EXPECT_EQ(keys_of("aZ1~"), (std::vector<int>{'a', 'Z', '1', '~'}));
  EXPECT_EQ(keys_of(std::string(1, '\0')), std::vector<int>{259});
}

TEST(KeyDecoder, Utf8CharacterArrivesAsItsBytes) {
  // A field takes them in one by one, so the text stays byte-exact.
  EXPECT_EQ(keys_of("\xc3\xa9"), (std::vector<int>{0xC3, 0xA9}));
  EXPECT_EQ(keys_of("\xe2\x82\xac"), (std::vector<int>{0xE2, 0x82, 0xAC}));
  EXPECT_EQ(keys_of("\x1b\xc3\xa9"), (std::vector<int>{27, 0xC3, 0xA9}));
}

TEST(KeyDecoder, EscapeStandsAloneOnlyAfterTheQuietTime) {
  KeyDecoder d;
  DecodedInput in;
  d.feed("\x1b");
  EXPECT_FALSE(d.next(in, false));
  ASSERT_TRUE(d.next(in, true));
  EXPECT_EQ(in.code, 27);
  EXPECT_TRUE(d.empty());

  // A sequence split across reads waits for its end.
  d.feed("\x1b[1;5");
  EXPECT_FALSE(d.next(in, false));
  d.feed("H");
  ASSERT_TRUE(d.next(in, false));
  EXPECT_EQ(in.code, 375);

  // Alt with a letter needs no quiet time.
  d.feed("\x1b" "a");
  ASSERT_TRUE(d.next(in, false));
  EXPECT_EQ(in.code, 286);

  // Cut short by the quiet time, the start of a sequence is Alt and a character.
  EXPECT_EQ(keys_of("\x1b["), std::vector<int>{282});
  EXPECT_EQ(keys_of("\x1bO"), std::vector<int>{280});
  EXPECT_EQ(keys_of("\x1b\x1b"), (std::vector<int>{27, 27}));
  EXPECT_EQ(keys_of("\x1b\x01"), (std::vector<int>{27, 1}));
}

TEST(KeyDecoder, SequencesThatMeanNothingAreDropped) {
  // Bracketed-paste markers, focus reports, an unknown function number.
  EXPECT_EQ(keys_of("\x1b[200~x\x1b[201~"), std::vector<int>{'x'});
  EXPECT_EQ(keys_of("\x1b[I\x1b[Oy"), std::vector<int>{'y'});
  EXPECT_EQ(keys_of("\x1b[99~z\x1b[?1;2c"), std::vector<int>{'z'});
}

TEST(KeyDecoder, MouseReports) {
  KeyDecoder d;
  d.feed("\x1b[<0;11;6Mq\x1b[<32;12;7M\x1b[<0;12;7m\x1b[<2;1;1M\x1b[<64;1;1M\x1b[M !!");
  std::vector<DecodedInput> got;
  DecodedInput in;
  while (d.next(in, true)) got.push_back(in);
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[0].kind, DecodedInput::mouse);
  EXPECT_EQ(got[0].report.button, 0);
  EXPECT_TRUE(got[0].report.press);
  EXPECT_FALSE(got[0].report.motion);
  EXPECT_EQ(got[0].report.row, 5);
  EXPECT_EQ(got[0].report.column, 10);
  EXPECT_EQ(got[1].kind, DecodedInput::key);
  EXPECT_EQ(got[1].code, 'q');
  EXPECT_TRUE(got[2].report.motion);
  EXPECT_EQ(got[2].report.row, 6);
  EXPECT_EQ(got[2].report.column, 11);
  EXPECT_FALSE(got[3].report.press);
  EXPECT_EQ(got[4].report.button, 2);
  EXPECT_TRUE(got[5].report.wheel);
  EXPECT_EQ(got[6].report.button, 0);  // the older form
  EXPECT_EQ(got[6].report.row, 0);
  EXPECT_EQ(got[6].report.column, 0);
}

// A malformed report naming a cell before the first (0 in the SGR form, a
// byte below 33 in the older one) gives the first cell, never a negative one.
TEST(KeyDecoder, AReportBeforeTheFirstCellGivesTheFirst) {
  KeyDecoder d;
  d.feed("\x1b[<0;0;0M\x1b[M  ~");
  DecodedInput in;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(d.next(in, true)) << i;
    EXPECT_EQ(in.kind, DecodedInput::mouse) << i;
    EXPECT_GE(in.report.row, 0) << i;
    EXPECT_EQ(in.report.column, 0) << i;
  }
  EXPECT_TRUE(d.empty());
}

}  // namespace
