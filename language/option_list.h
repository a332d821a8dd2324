#pragma once
// The option list: every setting a user may adjust without editing the
// profile, as 406 lines in the profile language's own syntax, always in the
// same order. The option popup shows them, the option editor changes the
// setting behind a picked line, and the profile writer puts them into the
// startup definition, where the compiler reads them back as assignments.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int option_line_count = 406;
inline constexpr int option_flag_count = 59;       // lines 0..58: YES/NO
inline constexpr int first_text_option_line = 59;  // lines 59..405: name = value
inline constexpr int all_option_flags = -1009;     // set_up_options_array_onoff: every YES/NO line
inline constexpr int clock_option_line = 178;
inline constexpr int tree_clock_option_line = 179;
inline constexpr int password_option_line = 211;
inline constexpr int first_help_option_line = 356;

// One option line array; the popup and the writer each fill their own.
using OptionLines = std::array<std::string, option_line_count>;

// The YES/NO options: a numeric setting that is 0 or 1, and its name.
struct OptionFlag {
  int16_t id;
  const char* name;
};
extern const OptionFlag option_flag_table[option_flag_count];

// What a line changes: its flag word (lines 0..58), the text setting it
// shows (a string setting or a list entry), or an option text.
enum class OptionTarget : uint8_t { flag_word, text_setting, option_text };
struct OptionPointer {
  OptionTarget kind;
  int16_t id;  // a setting id, or one of the clock option texts below
};
extern const std::array<OptionPointer, option_line_count> option_pointer_table;

// Option texts: text copies of numeric and character settings (keyed by the
// setting's id), and the two clock lines.
inline constexpr int16_t clock_option_text = -1;
inline constexpr int16_t tree_clock_option_text = -2;
std::string option_text(int16_t id);
void set_option_text(int16_t id, const std::string& text);

// Blanks in front of the YES/NO lines in the option popup.
extern int16_t option_flag_indent;

// The option popup's line array while the popup is open (null otherwise).
extern OptionLines* option_popup_lines;

// Refreshes the option texts from the settings.
void set_options_special();
// Formats YES/NO line `line` (0..58), or all of them for all_option_flags.
void set_up_options_array_onoff(OptionLines& lines, int indent, int line);
// Formats lines 59..405. reset_clock non-zero first puts the clock texts at
// the built-in clock places.
void set_up_options_array(OptionLines& lines, const std::string& prefix, int reset_clock);
// Reformats the help lines 356..405 of the option popup's array.
void setup_help_def(const std::string& prefix);
void free_options_special();
void free_options_special_temp();

// The lines as the text profile holds them: like set_up_options_array_onoff
// with indent 0 and set_up_options_array with the empty prefix, but every
// value written so that the compiler reads back exactly the setting: texts
// with their backslashes and double quotes escaped, a character that is not
// printable ASCII (or is a quote or backslash) as its code, a number that
// names no word as the number, and the password only as its hash.
void set_up_options_profile_lines(OptionLines& lines, int reset_clock);

// The option popup's rows: the lines refreshed from the settings, with
// option_popup_lines pointing at them until free_option_popup_rows.
void set_up_option_popup_rows(std::vector<std::string>& rows);
void free_option_popup_rows();

// The texts written for a value in the profile, shared with the colour lines.
std::string profile_quoted_text(const std::string& text);
// The password as the profile keeps it: a salted hash, made now from a clear
// text that an older profile left in the setting.
std::string password_for_profile(const std::string& stored);
