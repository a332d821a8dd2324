#pragma once
// The clock display's organiser side: the once-a-second checks, the big
// clock, the notification tune, the note player, the elapsed counter's
// placement and the clock colours.
#include <string>

// The checks the clock thread runs once a second, in this order.
void check_alarm_proc();
void check_backup_proc();
void check_chime_proc();
void check_auto_proc();
// The big clock of the blanked screen.
void vx_display_big_clock();
// The tune notify plays until a key comes.
void play_notify_tune();
// Plays a note text; returns when the last note has ended.
void play_notes_proc(const std::string& notes);
// Places and starts the elapsed counter.
void set_vx_counter_proc(int row, int column);
// Clock colours of the list screens and of the tree screen; 99 stands for
// the colour setting.
void update_vx_clock_colors(int back, int fore);
void update_vx_tree_clock_colors(int back, int fore);
