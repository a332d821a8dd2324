#pragma once
// The clock display's organiser side: the once-a-second checks with the
// alarm, the note player with its pitch table and tunes, the big clock of
// the blanked screen and its status lines, the elapsed counter's placement
// and the clock colours.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/beep.h"

// The checks the clock thread runs once a second, in this order, for the
// second of checked_second() (core/clock_thread.h).
void check_alarm_proc();
void check_backup_proc();
void check_chime_proc();
void check_auto_proc();
// Whether a timed list (times hh:mm:ss and the words HOURLY, HALFHOURLY,
// NOON and MIDNIGHT, in any case) fires at the time hh:mm:ss.
bool timed_list_fires(const std::string& list, const std::string& time);

// The alarm while it rings: its tone and the length of the next beep.
extern std::atomic<int16_t> alarm_frequency;
extern std::atomic<int16_t> alarm_beep_length;

// Frequencies by octave row (0 silence, r = octave r - 1) and note column
// A, B, C, D, E, F, G.
extern const std::array<std::array<int16_t, 7>, 10> pitch_table;
// The built-in tunes.
extern const char* const default_chime_tune;
extern const char* const notify_tune;
extern const char* const alarm_tune;
// The tones a note text stands for: tokens between " ()[],;:-", each a
// letter A..G and an octave 0..8 (more characters ignored), or the rest
// "@0"; any other token is skipped. Every tone lasts 100 ms.
std::vector<platform::Tone> note_tones(const std::string& notes);
// Plays a note text; returns when the last note has ended.
void play_notes_proc(const std::string& notes);
void play_default_chime_tune();
// The tune notify plays until a key comes.
void play_notify_tune();
void play_alarm_tune();

// The big digits: 0 when drawn, 1 when the character has no glyph (nothing
// drawn). DrawBigLine draws only the characters that differ from the ones
// last drawn (big_clock_digits) and answers the OR of the answers.
int DrawBigChar(int character, int row, int column, int fore, int back);
int DrawBigLine(const std::string& text, int row, int column, int fore, int back);
// The big clock of the blanked screen, centred.
void vx_display_big_clock();
// The password banner and the active alarms, chimes, backups and
// automatic executes on the blanked screen.
void display_alarm_chimes_proc();

// Places and starts the elapsed counter.
void set_vx_counter_proc(int row, int column);
// Clock colours of the list screens and of the tree screen; 99 stands for
// the colour setting.
void update_vx_clock_colors(int back, int fore);
void update_vx_tree_clock_colors(int back, int fore);
