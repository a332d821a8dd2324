// Stand-in for the clock display's organiser side until it exists: the
// checks and the big clock do nothing, the notification tune only lasts
// its time, a note text is only reported; the counter placement and the
// clock colours do what the clock line needs.
#include "organiser/clock_display.h"

#include "core/clock_thread.h"
#include "core/stand_in.h"
#include "platform/clock.h"
#include "state/settings.h"

void check_alarm_proc() {}
void check_backup_proc() {}
void check_chime_proc() {}
void check_auto_proc() {}
void vx_display_big_clock() {}

// Seven notes of 100 ms.
void play_notify_tune() { platform::DosSleep(700); }

void play_notes_proc(const std::string& notes) { stand_in("play_notes_proc " + notes); }

void set_vx_counter_proc(int row, int column) {
  counter_on = 1;
  counter_shown = 1;
  counter_row = static_cast<int16_t>(row);
  counter_column = static_cast<int16_t>(column);
}

void update_vx_clock_colors(int back, int fore) {
  clock_colors.back = static_cast<int16_t>(back == 99 ? clock_back_color.load() : back);
  clock_colors.fore = static_cast<int16_t>(fore == 99 ? clock_fore_color.load() : fore);
}

void update_vx_tree_clock_colors(int back, int fore) {
  clock_colors.back = static_cast<int16_t>(back == 99 ? tree_clock_back_color.load() : back);
  clock_colors.fore = static_cast<int16_t>(fore == 99 ? tree_clock_fore_color.load() : fore);
}
