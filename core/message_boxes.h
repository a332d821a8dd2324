#pragma once
// Message and question boxes: every failure the user sees is shown here.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct AreaBlock;  // a saved screen rectangle (screen primitives)

// Box kinds of message_popup; any other value gives the two-button box.
inline constexpr int MSG_PROGRESS = 5;
inline constexpr int MSG_BUTTON_BAR = 6;
inline constexpr int MSG_TIMED = 7;
inline constexpr int MSG_TWO_BUTTONS = 0;

int message_popup(int top, int left, int bottom, int right, const std::string& text, int seconds, int counter,
                  int sound, int kind, int warning, int error, AreaBlock** saved_area, int free_area);

void say(const std::string& text);
void say_position(const std::string& text, int row, int column);
void say_box(const std::string& text);
void say_flash_popup(const std::string& text, int ms);
// Timed message, shown for ms milliseconds.
void say_time_cleanup(const std::string& text, int ms);
// Message that waits for a key (how 0), is timed (how 1), or either by setting (how 2).
int Say_time_confirm_cleanup(const std::string& text, int seconds, int how);
// Rows added to the top of the centred boxes; callers set it around one call.
extern std::atomic<int16_t> middle_box_offset;
// The centred please-wait box: action 3 shows, 4 removes.
void say_middle(AreaBlock*& saved_area, const std::string& text, int action, int counter_off);
void say_special(int show, const std::string& text);
// Formats `format` with the first `count` texts into buffer; shows it with show set.
int special_sprintf(std::string& buffer, const char* format, int show, int count, const std::string& a1 = {},
                    const std::string& a2 = {}, const std::string& a3 = {}, const std::string& a4 = {},
                    const std::string& a5 = {});

// Y/N questions: 1 yes, 0 no, 27 Escape (also stored in rc).
int ask(int row, const std::string& text, int escape_allowed);
int ask_popup(int row, const std::string& text, int escape_allowed, int echo);

// The missing-program notice.
int message_128(const std::string& kind, const std::string& program);
// Full-screen notification from a thread that does not own the screen.
int notify(const std::string& text);

// Every text handed to the operations above, in order, for tests and the
// trace ("say: ...", "ask: ...", "timed: ..." and so on).
std::vector<std::string> shown_messages();
void clear_shown_messages();
