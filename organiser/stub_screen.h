#pragma once
// Stand-in for the screen primitives and screen modes until they exist: the
// single save slot, the colour resets, the cursor and the row switch. Nothing
// is drawn; every call is recorded for tests.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

extern std::atomic<int16_t> num_rows;

void save();
void restore();
void clear_screen(int flag);
void reset_screen_color_default(int flag);
void reset_screen_color(int clear_flag, int window_type);
void hide_cursor();
int reset_mode(int rows);

// Test view of the stand-in.
bool stub_screen_slot_full();
std::vector<std::string> stub_screen_calls();
void stub_screen_reset();
