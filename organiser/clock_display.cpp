// The once-a-second checks, the alarm, the note player, the big clock of
// the blanked screen and the clock colours.
#include "organiser/clock_display.h"

#include <cstdint>
#include <mutex>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/timer_threads.h"
#include "include/command_numbers.h"
#include "organiser/auto_workers.h"
#include "organiser/dates.h"
#include "platform/cp437.h"
#include "platform/name_case.h"
#include "state/settings.h"
#include "state/settings_store.h"
#include "state/trace.h"

// Compares the current second with the user's alarm, chime, backup and execute lists and starts
// what is due, and draws the blanked screen's clock and status lines. The check procedures take
// their time from checked_second, and the last three match it through timed_list_fires. Tunes are
// written as note names, which note_tones turns into pitches for the player. The big clock
// remembers its last digits under a mutex and redraws only those that changed.
std::atomic<int16_t> alarm_frequency{1000};
std::atomic<int16_t> alarm_beep_length{100};

// clang-format off
const std::array<std::array<int16_t, 7>, 10> pitch_table = {{
    {0, 0, 0, 0, 0, 0, 0},
    {28, 31, 16, 18, 21, 22, 25},
    {55, 62, 33, 37, 41, 44, 49},
    {110, 123, 65, 73, 82, 87, 98},
    {220, 247, 131, 146, 165, 175, 196},
    {440, 494, 261, 294, 330, 349, 392},
    {880, 988, 523, 587, 659, 698, 784},
    {1760, 1975, 1047, 1174, 1319, 1397, 1568},
    {3520, 3951, 2093, 2349, 2637, 2794, 3136},
    {7040, 7902, 4186, 4699, 5274, 5588, 6272},
}};
// clang-format on

const char* const default_chime_tune = "E5 E5 C5 C5 D5 D5 G4 G4 G4 G4 D5 D5 E5 E5 C5 C5";
// The @0 entries are rests, so three equal notes sound with gaps of two note lengths between them.
const char* const notify_tune = "B6 @0 @0 B6 @0 @0 B6";
const char* const alarm_tune = "C4 E4 G4 C5 C5 C5 C5 C5";

namespace {

constexpr int note_ms = 100;

// An entry with code 0 ends the glyph table; DrawBigChar's search depends on it.
struct BigGlyph {
  int16_t code;
  uint8_t rows[9];
};
// Bit j of a row byte fills column j, counted from the left.
constexpr BigGlyph big_digit_glyphs[] = {
    {'0', {0x1C, 0x22, 0x41, 0x41, 0x41, 0x41, 0x41, 0x22, 0x1C}},
    {'1', {0x0C, 0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x3E}},
    {'2', {0x1C, 0x22, 0x41, 0x40, 0x30, 0x08, 0x04, 0x42, 0x7F}},
    {'3', {0x1E, 0x21, 0x40, 0x40, 0x3C, 0x40, 0x40, 0x21, 0x1E}},
    {'4', {0x20, 0x30, 0x28, 0x24, 0x22, 0x7F, 0x20, 0x20, 0x20}},
    {'5', {0x7F, 0x01, 0x01, 0x1F, 0x20, 0x40, 0x41, 0x22, 0x1C}},
    {'6', {0x1C, 0x22, 0x01, 0x01, 0x3F, 0x41, 0x41, 0x22, 0x1C}},
    {'7', {0x7F, 0x41, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
    {'8', {0x1C, 0x22, 0x41, 0x41, 0x3E, 0x41, 0x41, 0x22, 0x1C}},
    {'9', {0x1C, 0x22, 0x41, 0x42, 0x7C, 0x40, 0x40, 0x22, 0x1C}},
    {':', {0x00, 0x18, 0x18, 0x00, 0x00, 0x00, 0x18, 0x18, 0x00}},
    {0, {}},
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The time of a clock text: its characters 11 to 18 (fewer when it ends early).
std::string time_of(const std::string& clock) { return clock.size() > 11 ? clock.substr(11, 8) : std::string(); }

}  // namespace

// A list fires only in the exact second: a time must stand in it as HH:MM:SS, and the words stand
// for fixed times. Case does not matter for the words.
bool timed_list_fires(const std::string& list, const std::string& time) {
  // An empty string is found in every text, so without this test a missing time would fire every
  // list.
  if (time.empty()) return false;
  const std::string words = platform::upper(list);
  // Characters 3 to 7 are the minutes and seconds: 14:30:00 gives 30:00.
  const std::string minutes_seconds = time.size() > 3 ? time.substr(3, 5) : std::string();
  // HALFHOURLY contains HOURLY, so a half-hourly list fires here on the hour and in the next test
  // at half past.
  if (contains(words, "HOURLY") && minutes_seconds == "00:00") return true;
  if (contains(words, "HALFHOURLY") && minutes_seconds == "30:00") return true;
  if (contains(words, "NOON") && time == "12:00:00") return true;
  if (contains(words, "MIDNIGHT") && time == "00:00:00") return true;
  return contains(words, time);
}

void check_alarm_proc() {
  const std::string time = checked_second();
  // While the alarm rings the list is not looked at, so an alarm time that falls in this period
  // starts nothing new.
  if (alarm_beeping.load()) {
    alarm_beep_length += 25;
    // The beep grows by 25 on each call: 100, 125, 150, 175; the next step reaches 200, goes back
    // to 100 and plays the tune again. The tune thus returns on every fourth call.
    if (alarm_beep_length.load() >= 200) {
      alarm_beep_length = 100;
      play_alarm_tune();
    }
  } else if (!time.empty() && contains(alarm_str.get(), time)) {
    alarm_beeping = 1;
    alarm_frequency = 1000;
    alarm_beep_length = 100;
    play_alarm_tune();
  }
  // Tests the flag afresh, so the call that starts the alarm also sounds its first beep after the
  // tune.
  if (alarm_beeping.load()) platform::play_tune({{alarm_frequency.load(), alarm_beep_length.load()}});
}

void check_backup_proc() {
  // The auto_execute_flag setting switches the timed backups as well as the timed executes.
  if (auto_execute_flag.load() && timed_list_fires(backup_str.get(), checked_second())) tree_auto_backup_thread();
}

void check_chime_proc() {
  if (!chime_flag.load() || !timed_list_fires(chime_str.get(), checked_second())) return;
  play_notes_proc(chime_notes_str.get());
  // The dates popup comes only with a chime that is due, and not over a blanked screen; the notes
  // play either way.
  if (!screen_blanked.load()) check_dates_popup(cmd_dates, no_statement, file_no.load(), mode.load());
}

void check_auto_proc() {
  if (auto_execute_flag.load() && timed_list_fires(auto_execute_str.get(), checked_second()))
    tree_auto_execute_thread();
}

// Only the first two characters of a token count, a letter A to G or @ and an octave digit. Tokens
// that are shorter or do not fit are passed over without a tone, so a mistyped note shortens the
// tune.
std::vector<platform::Tone> note_tones(const std::string& notes) {
  std::vector<platform::Tone> tones;
  size_t pos = 0;
  while ((pos = notes.find_first_not_of(" ()[],;:-", pos)) != std::string::npos) {
    size_t end = notes.find_first_of(" ()[],;:-", pos);
    if (end == std::string::npos) end = notes.size();
    const std::string token = notes.substr(pos, end - pos);
    pos = end;
    if (token.size() < 2) continue;
    const char letter = token[0];
    const char octave = token[1];
    if (letter == '@' && octave == '0') {
      // A frequency of 0 stands for a rest of one note length.
      tones.push_back({0, note_ms});
    } else if (letter >= 'A' && letter <= 'G' && octave >= '0' && octave <= '8') {
      // Octave n is in row n + 1 and the columns run from A to G: E5 reads row 6, column 4, which
      // is 659, and A4 reads row 5, column 0, which is 440. The range test above keeps the row
      // between 1 and 9.
      tones.push_back({pitch_table[static_cast<size_t>(octave - '0' + 1)][static_cast<size_t>(letter - 'A')], note_ms});
    }
  }
  return tones;
}

void play_notes_proc(const std::string& notes) {
  TRACE_FUNC();
  platform::play_tune(note_tones(notes));
}

void play_default_chime_tune() { play_notes_proc(default_chime_tune); }
void play_notify_tune() { play_notes_proc(notify_tune); }
void play_alarm_tune() { play_notes_proc(alarm_tune); }

// Answers 1 and draws nothing for a character without a glyph. Otherwise it writes all eight
// columns of nine rows, blanks included, so the previous digit is fully covered.
int DrawBigChar(int character, int row, int column, int fore, int back) {
  const BigGlyph* glyph = big_digit_glyphs;
  while (glyph->code != 0 && glyph->code != character) ++glyph;
  if (glyph->code == 0) return 1;
  const std::string block = platform::cp437_char_text(219);
  for (int k = 0; k < 9; ++k) {
    std::string line;
    for (int j = 0; j < 8; ++j) line += (glyph->rows[k] >> j) & 1 ? block : std::string(" ");
    put_screen(0, row + k, column, line, fore, back);
  }
  return 0;
}

// Answers 1 when a character it tried to draw has no glyph, else 0.
int DrawBigLine(const std::string& text, int row, int column, int fore, int back) {
  std::lock_guard<std::mutex> lock(big_clock_mutex);
  int answer = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // From 12:34:56 to 12:34:57 only the last digit is drawn, at column + 56. Whoever clears the
    // screen must also empty big_clock_digits, or unchanged digits stay missing.
    if (i < big_clock_digits.size() && big_clock_digits[i] == text[i]) continue;
    answer |= DrawBigChar(static_cast<unsigned char>(text[i]), row, column + 8 * static_cast<int>(i), fore, back);
  }
  big_clock_digits = text.substr(0, 8);
  return answer;
}

void vx_display_big_clock() {
  // Centres eight glyphs of 8 columns and 9 rows: on 25 rows and 80 columns the clock starts at
  // row 8, column 8.
  DrawBigLine(time_of(clock_text()), (num_rows.load() - 9) / 2, (screen_columns.load() - 64) / 2,
              blanker_fore_color.load(), blanker_back_color.load());
}

void display_alarm_chimes_proc() {
  TRACE_FUNC();
  if (password_is_set()) {
    const std::string banner = "************* PASSWORD PROTECTION ENABLED *************";
    put_screen(0, 3, (80 - static_cast<int>(banner.size())) / 2, banner, blanker_fore_color.load(),
               blanker_back_color.load());
    DosHoldSignal(1);
  }
  struct StatusLine {
    const TextSetting& list;
    const char* format;
    int rows_from_bottom;
  };
  const StatusLine lines[] = {{alarm_str, "Current ACTIVE Alarms: %s", 4},
                              {chime_str, "Current ACTIVE Chimes: %s", 3},
                              {backup_str, "Current ACTIVE Backup Times: %s", 2},
                              {auto_execute_str, "Current ACTIVE Auto Executes: %s", 1}};
  for (const StatusLine& l : lines) {
    // An empty list leaves its row unused and the others do not move up. On 25 rows the alarms are
    // on row 21 and the auto executes on row 24.
    const std::string list = l.list.get();
    if (list.empty()) continue;
    std::string line;
    special_sprintf(line, l.format, 0, 1, list);
    put_screen(0, num_rows.load() - l.rows_from_bottom, 0, line, msg_fore_color.load(), blanker_back_color.load());
  }
}

void set_vx_counter_proc(int row, int column) {
  counter_on = 1;
  counter_shown = 1;
  counter_row = static_cast<int16_t>(row);
  counter_column = static_cast<int16_t>(column);
}

// The value 99 stands for the colour from the settings. Both colour functions write the same
// clock_colors, so the last call decides for whichever clock is drawn.
void update_vx_clock_colors(int back, int fore) {
  clock_colors.back = static_cast<int16_t>(back == 99 ? clock_back_color.load() : back);
  clock_colors.fore = static_cast<int16_t>(fore == 99 ? clock_fore_color.load() : fore);
}

void update_vx_tree_clock_colors(int back, int fore) {
  clock_colors.back = static_cast<int16_t>(back == 99 ? tree_clock_back_color.load() : back);
  clock_colors.fore = static_cast<int16_t>(fore == 99 ? tree_clock_fore_color.load() : fore);
}
