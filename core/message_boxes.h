#pragma once
// Message and question boxes: every failure the user sees is shown here.
// None of these operations reports an error to its caller; each puts back
// what it covered, except the message line.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/screen.h"
#include "platform/threads.h"

// Box kinds of message_popup; any other value gives the two-button box.
inline constexpr int MSG_PROGRESS = 5;
inline constexpr int MSG_BUTTON_BAR = 6;
inline constexpr int MSG_TIMED = 7;
inline constexpr int MSG_TWO_BUTTONS = 0;

// The shared message texts, addressed by fixed position.
inline constexpr int message_table_size = 327;
extern const std::array<const char*, message_table_size> message_table;
// Named positions of the texts shown so far.
enum MessagePosition : int {
  MSG_FILE_EXISTS = 7,
  MSG_PROGRAM_MISSING = 300,
  MSG_TIMER_BEEPING,
  MSG_MONITOR_ROWS_FAILED,
  MSG_DISABLE_FIRST_TIME,
  MSG_DEMO_WANTED,
  MSG_AUTO_EXECUTE_RUNNING,
  MSG_AUTO_BACKUP_RUNNING,
};

// The two message-line colours (white on blue); in colour mode the
// message-line question and the any-key prompts use yellow instead of white.
inline constexpr int message_fore = 15;
inline constexpr int message_back = 1;
int question_color();

// Where the message line of the current layout starts; a row of 2 or less
// means the layout has none (messages then go to the say box).
extern std::atomic<int16_t> message_row;
extern std::atomic<int16_t> message_column;
// Added to the top row of the centred boxes around one call.
extern std::atomic<int16_t> middle_box_offset;
// Set by every MessageSetup.
extern std::atomic<int16_t> message_setup_done;

// The button line of the message box shown now, for the mouse mapping.
struct MessageButtonSpans {
  std::atomic<int16_t> row{0};
  std::atomic<int16_t> escape_first{0};
  std::atomic<int16_t> escape_last{0};
  std::atomic<int16_t> continue_first{0};
  std::atomic<int16_t> continue_last{0};
};
extern MessageButtonSpans message_button_spans;
// The letter Y of the " ? Y/N " of the question being asked.
extern std::atomic<int16_t> yes_no_row;
extern std::atomic<int16_t> yes_no_column;

// What the next message box of a running file function records for its
// progress updates, and where the tree build's percent digits are.
struct ProgressBoxPosition {
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  int16_t left = 0;
  int16_t after_first_line = 0;
  int16_t first_text_row = 0;
  int16_t current_dir_row = 0;
  int16_t current_dir_column = 0;
};
extern ProgressBoxPosition progress_box_position;
extern std::atomic<int16_t> tree_build_percent_column;
extern std::atomic<int16_t> tree_build_percent_row;

// The common frame of the small boxes. plain draws a double-line frame with
// no saved area; otherwise the rectangle goes into saved_area first.
void MessageSetup(std::unique_ptr<AreaBlock>& saved_area, int top, int left, int bottom, int right, int plain,
                  int clear_inside, int show_pointer);

// The general message box: 27 (Escape or F3, or a key ending a timed box)
// or 0. top = bottom = 0 places it automatically. MSG_PROGRESS leaves the
// box on the screen and hands its area to the caller; free_area releases
// the area at the end.
int message_popup(int top, int left, int bottom, int right, const std::string& text, int seconds, int counter,
                  int sound, int kind, int warning, int error, std::unique_ptr<AreaBlock>& saved_area,
                  int free_area);
// The same when the caller keeps no saved area.
inline int message_popup(int top, int left, int bottom, int right, const std::string& text, int seconds, int counter,
                         int sound, int kind, int warning, int error, std::nullptr_t, int free_area) {
  std::unique_ptr<AreaBlock> area;
  return message_popup(top, left, bottom, right, text, seconds, counter, sound, kind, warning, error, area, free_area);
}
// The lines message_popup shows for text in a room of width columns.
std::vector<std::string> wrap_message_text(const std::string& text, int width);

void say(const std::string& text);
void say_position(const std::string& text, int row, int column);
void say_box(const std::string& text);
void say_flash_popup(const std::string& text, int64_t ms);
// Timed message, shown for ms milliseconds (an error box that waits for a
// key with confirm_error_msgs_flag).
void say_time_cleanup(const std::string& text, int64_t ms);
// Message that waits for a key (how 0), is timed (how 1), or either by setting (how 2).
int Say_time_confirm_cleanup(const std::string& text, int seconds, int how);
// The centred please-wait box: action 3 shows, 4 removes; the area belongs
// to the caller in between.
void say_middle(std::unique_ptr<AreaBlock>& saved_area, const std::string& text, int action, int counter_off);
void say_special(int show, const std::string& text);

// One argument of message_format: a text or a number.
struct MessageArg {
  MessageArg(const std::string& s) : text(s) {}
  MessageArg(const char* s) : text(s ? s : "") {}
  MessageArg(int n) : text(std::to_string(n)), number(n), is_number(true) {}
  std::string text;
  int number = 0;
  bool is_number = false;
};
// Fills the placeholders of a program format (%s, %d, %c, %%, with an
// optional "-", width and precision) from args, in order. The arguments are
// never read as formats; a missing argument is empty.
std::string message_format(const std::string& format, const std::vector<MessageArg>& args);
// Formats format with the first count texts (1..4; any other count uses all
// five) into buffer; shown with show set, otherwise cut to 76 columns.
int special_sprintf(std::string& buffer, const char* format, int show, int count, const std::string& a1 = {},
                    const std::string& a2 = {}, const std::string& a3 = {}, const std::string& a4 = {},
                    const std::string& a5 = {});

// Y/N questions: 1 yes, 0 no, 27 Escape (also stored in rc).
int ask(int row, const std::string& text, int escape_allowed);
int ask_popup(int row, const std::string& text, int escape_allowed, int echo);
int ask_processing(int row, int column, int fore, int back, const std::string& text, int escape_allowed);

// The any-key prompts: each answers the key code.
int wait_key_entry_stop_exact_line(int back, int row);
int wait_key_entry_exact_line(int back, int row, int end);
int wait_key_entry(int back);

// The missing-program notice.
int message_128(const std::string& kind, const std::string& program);
// Full-screen notification from a thread that does not own the screen;
// answers the key that ended it, 0 when no pop-up screen could be had.
int notify(const std::string& text);

// Set while a dates reminder popup is shown; every box waits for it.
extern platform::RamSem dates_popup_sem;
// What the boxes reach of the organiser's clock display, set by the frame
// at start-up: the tune a notification plays until a key comes
// (play_notify_tune; until then a pause) and the placing and start of the
// elapsed counter beside a box (set_vx_counter_proc; until then none).
extern void (*play_notify_tune_hook)();
extern void (*set_vx_counter_proc_hook)(int row, int column);
