// Message and question boxes.
#include "core/message_boxes.h"

#include <algorithm>

#include "core/clock_thread.h"
#include "core/field_editor.h"
#include "core/input.h"
#include "core/interpreter.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/probe.h"
#include "core/timer_threads.h"
#include "include/key_codes.h"
#include "include/window_types.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/mouse.h"
#include "platform/text_width.h"
#include "platform/video.h"
#include "state/settings.h"
#include "state/trace.h"

// Draws boxes, questions and prompts in text mode and reads their answers. The framed boxes save
// the screen area they cover, draw, and put it back when they are taken down; most of them do this
// through MessageSetup, while message_popup sizes and saves its own box and notify opens a system
// popup. Short notices go through say, which picks the message line or a box by the state of the
// screen. Questions end in ask_processing, key prompts in read_box_key, and both take a queued
// test answer before the keyboard. Positions, clock and counter flags are atomics shared with
// other code.
platform::RamSem dates_popup_sem;

namespace {
// Stands in for the tune until a real player is hooked in. notify calls the hook over and over
// while it waits for a key, so the sleep also keeps that loop from spinning.
void pause_for_a_tune() { platform::DosSleep(700); }
// Default counter hook that does nothing, so the box code can call the hook without testing it for
// null.
void no_counter(int, int) {}
}  // namespace
void (*play_notify_tune_hook)() = pause_for_a_tune;
void (*set_vx_counter_proc_hook)(int row, int column) = no_counter;

// Row of the message line. A value of 2 or less, such as the initial 0, means there is no such
// line, and say then uses a box.
std::atomic<int16_t> message_row{0};
std::atomic<int16_t> message_column{0};
// Rows added to the usual place of the centred boxes; a negative value moves them up.
std::atomic<int16_t> middle_box_offset{0};
std::atomic<int16_t> message_setup_done{0};
// Row and inclusive first and last columns of the two buttons of message_popup. Each popup zeroes
// them first, so a progress or timed box, which draws no buttons, leaves them at 0.
MessageButtonSpans message_button_spans;
// Where the Y of the latest question's "Y/N" stands, set by ask_processing before it reads the
// answer.
std::atomic<int16_t> yes_no_row{0};
std::atomic<int16_t> yes_no_column{0};
// Written by message_popup only while a file function runs and record_progress_box is set; that
// flag is cleared after one box.
ProgressBoxPosition progress_box_position;
// Start of the three columns before the percent sign in the tree build box.
std::atomic<int16_t> tree_build_percent_column{0};
std::atomic<int16_t> tree_build_percent_row{0};

namespace {

// Texts of the boxes themselves.
const std::string yes_no = " ? Y/N ";
// 15 columns wide; message_popup's span from left + 5 to left + 19 counts on it.
const std::string escape_button = "ESC/F3 to ABORT";
const std::string continue_button = "ANY KEY to CONTINUE";
// 43 columns wide. The button spans in message_popup are offsets into this text (1 to 23 and 27 to
// 41), so a change of wording must change them too.
const std::string button_bar = " HIT ANY KEY to CONTINUE   ESC/F3 to ABORT ";
// 39 columns wide with the percent sign at offset 38. message_popup publishes offset 35 as the
// number's place, which leaves room for three digits.
const std::string tree_build_percent = "Current Disk:[ ] Percent Complete:   0%";
const std::string hit_any_key = " ** HIT ANY KEY TO CONTINUE ** ";
const std::string hit_any_key_print = " ** HIT ANY KEY TO CONTINUE!  TO PRINT THE SCREEN USE PRINT_SCREEN KEY ** ";
const std::string hit_any_key_end_print = " ** HIT ANY KEY TO END!       TO PRINT THE SCREEN USE PRINT_SCREEN KEY ** ";
const std::string path_limit_note =
    "The program search at run time supports PATH statements of at most 128 characters.";
const std::string shorten_path =
    "Please shorten your PATH statement in your config.sys file or move the executable to a new PATH!";
const std::string press_a_key = "Press a key to continue.";
const std::string press_a_key_timer = "Press a key to continue.   Press 'ESC' to STOP TIMER!";

// The 80 columns less a frame column and a blank on each side.
constexpr int box_text_room = 76;      // most boxes cut their text here
// The Y/N hint takes 7 columns, so 69 of text plus the hint make the 76 that fit a full-width box.
constexpr int question_text_room = 69;  // the Y/N box
// The full 76 columns less the 17 of counter_width.
constexpr int say_box_counter_room = 59;
// wrap_message_text clamps its width to this, and max_wrapped_lines ends its loop; text beyond
// that many lines is dropped.
constexpr int max_wrapped_line = 81;
constexpr int max_wrapped_lines = 56;
// The 43 columns of button_bar plus 4. message_popup widens boxes with buttons to this.
constexpr int button_bar_width = 47;  // the bar and a margin of two on each side
constexpr int counter_width = 17;

// The say box and the one-line special box keep their areas until removed.
std::unique_ptr<AreaBlock> say_box_area;
// At most one special box stands at a time: a new one first puts back the area held here.
std::unique_ptr<AreaBlock> special_box_area;

// Nested box calls (say inside say_time_cleanup and so on) are reported
// once, by the outermost operation, to the probe of the tests.
thread_local int box_depth = 0;

// Scope guard for the nesting count. The depth rises even when kind is null, so a call that wants
// no report also silences the box calls made inside it. Copying is deleted because a copy's
// destructor would lower the depth a second time.
struct Shown {
  Shown(const char* kind, const std::string& text) {
    if (box_depth++ == 0 && kind) {
      if (Probe* p = probe.load()) p->shown(std::string(kind) + ": " + text);
    }
  }
  ~Shown() { --box_depth; }
  Shown(const Shown&) = delete;
  Shown& operator=(const Shown&) = delete;
};

// Answers false when no probe is installed, so callers fall through to the keyboard.
bool next_test_answer(int& answer) {
  Probe* p = probe.load();
  return p && p->box_answer(answer);
}

// Asked by message_popup before it draws: with a scripted answer waiting, the typed keys are not
// discarded. The answer itself is fetched later by read_box_key.
bool has_test_answer() {
  Probe* p = probe.load();
  return p && p->has_box_answer();
}

// Widths are counted in display columns, not bytes, so centring holds for multi-byte and
// double-width characters. The two helpers below treat a negative count as 0, which lets callers
// pass a computed remainder unchecked.
int width_of(const std::string& s) { return platform::display_width(s); }
std::string blanks(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), ' '); }
std::string cut(const std::string& s, int n) { return platform::cut_to_width(s, std::max(n, 0)); }

bool clock_thread_runs() { return clock_thread_run.load() != 0; }
bool main_view_hidden() { return mode_on(mb::main_view_hidden); }
bool has_message_line() { return message_row.load() > 2; }
// The counter takes room in the say box only when it both runs and is shown; during a flash popup
// it runs but is hidden.
bool counter_beside() { return counter_on.load() && counter_shown.load(); }

void window_frame(int top, int left, int bottom, int right, int fore, int back, int clear) {
  window_border(top, left, bottom, right, fore, back, window_border_horizontal_t.load(),
                window_border_horizontal_b.load(), window_border_vertical.load(), window_border_vertical.load(),
                window_border_top_left.load(), window_border_top_right.load(), window_border_bot_left.load(),
                window_border_bot_right.load(), clear);
}

// Does nothing for a null area, so it may be called when no box is up. The reset after the restore
// keeps an old screen from being put back twice.
void put_back(std::unique_ptr<AreaBlock>& area) {
  if (!area) return;
  VXRestoreScreenArea(area.get());
  area.reset();
}

// Reads one key for a box: a queued test answer, else `command` in raw
// key mode; discard_first drops the keys typed before (never scripted ones).
int read_box_key(bool discard_first) {
  int key = 0;
  if (next_test_answer(key)) return key;
  const bool raw_was = mode_on(mb::raw_key_mode);
  mode_set(mb::raw_key_mode);
  if (discard_first) platform::input_pipe().discard_typed();
  key = command();
  mode_put(mb::raw_key_mode, raw_was);
  return key;
}

// The first state that matches wins, so the order of the tests matters: an explicit request for
// message colours beats grep and error log modes, which beat a running counter. In grep and error
// log modes the row decides, with rows above 2 in message colours and the top rows in tree
// colours.
void say_position_colors(int row, int& fore, int& back) {
  if (mode_on(mb::status_in_message_colours)) {
    fore = message_fore_color.load();
    back = message_back_color.load();
  } else if (mode_on(mb::grep_mode) || mode_on(mb::error_log_active)) {
    fore = row > 2 ? message_fore_color.load() : tree_fore_color.load();
    back = row > 2 ? message_back_color.load() : tree_back_color.load();
  } else if (counter_on.load()) {
    fore = message_fore_color.load();
    back = message_back_color.load();
  } else if (has_message_line() || main_view_hidden()) {
    fore = message_fore;
    back = message_back;
  } else {
    const int16_t d = display_mode.load();
    fore = error_fore_color.load();
    back = d == display_pc_list || d == display_host_list ? list_screen_back_color.load() : tree_back_color.load();
  }
}

// A question mark anywhere in the text counts as the caller's own prompt, and nothing is added
// then.
std::string with_yes_no(const std::string& text) {
  return text.find('?') == std::string::npos ? text + yes_no : text;
}

// The question and its answer letter on the message line.
void write_question_line(int row, const std::string& question, int answer, bool blank_first) {
  int column = message_column.load();
  std::string line = question + (answer == 1 ? "Y" : answer == 0 ? "N" : " ");
  framed_message_line(row, column, line);
  if (blank_first) put_screen(0, row, column, blanks(79 - column), question_color(), message_back);
  put_screen(0, row, column, line, question_color(), message_back);
}

// The centred one-row boxes: rows and columns for a text of length columns.
struct MiddleBox {
  int top, left, bottom, right;
};
// Five rows with the text on the middle one, starting at left + 2. With 25 rows, offset 0, length
// 20 and extra 3 the box spans rows 8 to 12 and columns 28 to 51, and the text fills 30 to 49. The
// extra of 3 is a frame and a blank on each side less one; a question passes 4 to gain a column
// for the answer. Long texts can give a right edge past 79, which callers must correct.
MiddleBox middle_box(int length, int extra) {
  MiddleBox b;
  b.top = num_rows.load() / 2 + middle_box_offset.load() - 4;
  b.bottom = b.top + 4;
  b.left = 38 - length / 2;
  b.right = b.left + length + extra;
  return b;
}

void say_box_impl(const std::string& text);
void say_special_impl(int show, const std::string& text);

}  // namespace

int question_color() { return mono_flag.load() ? 15 : 14; }

// Common opening of the framed boxes. It waits without a time limit for dates_popup_sem before it
// draws, so whoever holds that semaphore must clear it. The mouse pointer stays off unless
// show_pointer is given. With plain set nothing is saved and saved_area is left as it was, so the
// caller has no area to put back.
void MessageSetup(std::unique_ptr<AreaBlock>& saved_area, int top, int left, int bottom, int right, int plain,
                  int clear_inside, int show_pointer) {
  TRACE_FUNC();
  message_setup_done = 1;
  VXClearClock();
  platform::DosSemWait(dates_popup_sem, platform::SEM_INDEFINITE_WAIT);
  DisableMousePtr();
  if (plain) {
    mode_set(mb::message_box_up);
    const int fore = tree_edit_border_fore_color.load();
    const int back = tree_back_color.load();
    window_border(top, left, bottom, right, fore, back, 205, 205, 186, 186, 201, 187, 200, 188, clear_inside);
    if (mode_on(mb::show_all_mode) && mode.load() != tree_edit_mode) put_screen(0, top, 28, blanks(21), fore, back);
  } else {
    // The save must come before the frame is drawn, or the restore would bring the frame back.
    saved_area = VXSaveScreenArea(top, left, bottom, right);
    mode_set(mb::message_box_up);
    window_frame(top, left, bottom, right, message_border_color.load(), message_back_color.load(), clear_inside);
  }
  mode_clear(mb::message_box_up);
  if (show_pointer) EnableMousePtr();
}

// Splits text into lines of at most width columns, keeping the caller's newlines, so "\n\n" gives
// an empty line. With width 10, "hello world foo" overflows at the d of "world", goes back to the
// blank and gives "hello" and "world foo". Empty text gives no lines at all.
std::vector<std::string> wrap_message_text(const std::string& text, int width) {
  width = std::clamp(width, 1, max_wrapped_line);
  std::vector<std::string> lines;
  const size_t n = text.size();
  size_t pos = 0;
  while (pos < n && static_cast<int>(lines.size()) < max_wrapped_lines) {
    std::vector<size_t> starts;  // byte offset of each character of the line
    int columns = 0;
    size_t p = pos;
    bool full = false;
    bool newline = false;
    while (p < n) {
      // Tested before the width, so a line that fills the room exactly and then ends in a newline
      // does not produce an extra empty line.
      if (text[p] == '\n') {
        newline = true;
        break;
      }
      platform::DisplayChar d = platform::next_display_char(text, p);
      starts.push_back(p);
      columns += d.width;
      p += d.bytes;
      if (columns > width) {
        full = true;
        break;
      }
    }
    if (newline) {
      lines.push_back(text.substr(pos, p - pos));
      pos = p + 1;
      continue;
    }
    if (!full) {
      lines.push_back(text.substr(pos));
      break;
    }
    // Back to the nearest break character; one that begins the line does
    // not count, or the line would never grow.
    size_t k = starts.size() - 1;
    while (k > 0 && std::string_view(" .,-;\\").find(text[starts[k]]) == std::string_view::npos) --k;
    // A blank at the break is swallowed, while the other break characters open the next line. With
    // width 5, "abc-defgh" gives "abc", then "-defg" because the leading dash does not count as a
    // break, then "h".
    if (k > 0) {
      lines.push_back(text.substr(pos, starts[k] - pos));
      pos = text[starts[k]] == ' ' ? starts[k] + 1 : starts[k];
    } else if (starts.size() > 1) {
      // No break at all: cut inside the word at the room's width.
      lines.push_back(text.substr(pos, starts.back() - pos));
      // The last entry of starts is the character that overflowed, so it begins the next line:
      // "abcdef" at width 4 gives "abcd" and "ef".
      pos = starts.back();
    } else {
      // A single character wider than the whole room still gets a line of its own; otherwise pos
      // would not advance and the loop would never end.
      lines.push_back(text.substr(pos, p - pos));
      pos = p;
    }
  }
  return lines;
}

// Fits a box round the wrapped text, draws it and, except for MSG_PROGRESS, waits and takes it
// down again. Answers 27 for Escape or F3, or for any key that ends a timed box, else 0. A
// progress box stays on screen, so its caller must pass free_area 0 and restore saved_area itself
// when done.
int message_popup(int top, int left, int bottom, int right, const std::string& text, int seconds, int counter,
                  int sound, int kind, int warning, int error, std::unique_ptr<AreaBlock>& saved_area,
                  int free_area) {
  TRACE_FUNC();
  Shown shown("popup", text);
  const bool box_was_up = mode_on(mb::message_box_up);
  const int16_t clock_was = clock_display.load();
  message_button_spans.row = 0;
  message_button_spans.escape_first = 0;
  message_button_spans.escape_last = 0;
  message_button_spans.continue_first = 0;
  message_button_spans.continue_last = 0;
  clock_display = 0;
  counter_on = 0;
  mode_set(mb::message_box_buttons);
  mode_set(mb::message_box_up);
  VXClearClock();
  // Keys typed before the box shows are dropped now, not once it is drawn:
  // a key typed at the sight of the box answers it.
  if (kind != MSG_PROGRESS && kind != MSG_TIMED && !has_test_answer()) platform::input_pipe().discard_typed();

  const int rows = num_rows.load();
  // Top and bottom both 0 ask for the default place: 69 text columns near the middle of the
  // screen, one row lower over a file list.
  if (top == 0 && bottom == 0) {
    top = rows / 2 - 6 + (is_file_list_type(mode.load()) ? 1 : 0);
    bottom = top + 2;
    left = 3;
    right = 76;
  }
  const bool titled = warning || error;
  // Rows needed besides the text, the frame and the fixed spacing: a title and a blank, or the
  // button bar and three for a counter. A progress box during a tree build adds two for the
  // percent line.
  int extra = titled ? 2 : (kind == MSG_BUTTON_BAR ? 1 : 0) + (counter ? 3 : 0);
  if (kind == MSG_PROGRESS && mode_on(mb::tree_build_running)) extra += 2;
  auto room_rows = [&] { return bottom - top - extra - 3; };
  const int room = right - left - 4;

  std::vector<std::string> lines = wrap_message_text(text, room);
  const int count = static_cast<int>(lines.size());
  // The box grows by one row upwards, then one downwards if still short, until the text fits or
  // the screen ends. With 25 rows a titled default box starts at rows 6 to 8; one line of text
  // needs 4 to 10, with the title on 5, the text on 7 and the buttons on 9.
  if (count != room_rows()) {
    for (;;) {
      bool moved = false;
      if (top >= 2) {
        --top;
        moved = true;
      }
      if (count > room_rows() && bottom + 1 <= rows - 2) {
        ++bottom;
        moved = true;
      }
      if (!moved || count <= room_rows()) break;
    }
  }
  // Lines the screen cannot hold are left out.
  if (count > room_rows()) lines.resize(static_cast<size_t>(std::max(room_rows(), 0)));

  int widest = 0;
  for (const std::string& l : lines) widest = std::max(widest, width_of(l));
  if (kind == MSG_BUTTON_BAR && widest < button_bar_width) widest = button_bar_width;
  if (kind != MSG_PROGRESS && kind != MSG_TIMED && widest < button_bar_width) widest = button_bar_width;
  // The box shrinks about its centre to the widest line. A default box with only the 47 columns of
  // the button bar goes from columns 3 to 76 to columns 14 to 64.
  if (widest < room) {
    left += (room - widest) / 2;
    right = left + widest + 3;
  }

  saved_area = VXSaveScreenArea(top, left, bottom, right);
  window_frame(top, left, bottom, right, message_border_color.load(), message_back_color.load(), 1);

  if (counter) set_vx_counter_proc_hook(kind == MSG_PROGRESS ? bottom - 2 : bottom - 3, left + (right - left - 18) / 2);

  const int first_row = top + (titled ? 3 : 2);
  const bool record = mode_on(mb::file_function_running) && mode_on(mb::record_progress_box);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int row = first_row + static_cast<int>(i);
    put_screen(0, row, left + 2, lines[i], message_fore_color.load(), message_back_color.load());
    if (!record) continue;
    // The first line records the box and the end of its text; the Current Dir position is carried
    // over until a later line sets it.
    if (i == 0) {
      progress_box_position = {static_cast<int16_t>(top),
                               static_cast<int16_t>(right),
                               static_cast<int16_t>(bottom),
                               static_cast<int16_t>(left),
                               static_cast<int16_t>(left + 2 + width_of(lines[0])),
                               static_cast<int16_t>(top + 2),
                               progress_box_position.current_dir_row,
                               progress_box_position.current_dir_column};
    } else if (size_t at = lines[i].find("Current Dir:"); at != std::string::npos) {
      progress_box_position.current_dir_row = static_cast<int16_t>(row);
      // The label "Current Dir:" has 12 columns and one blank follows it, hence 13. Text before
      // the label is measured in columns, not bytes.
      progress_box_position.current_dir_column =
          static_cast<int16_t>(left + 2 + width_of(lines[i].substr(0, at)) + 13);
    }
  }
  if (record) mode_clear(mb::record_progress_box);

  if (kind == MSG_PROGRESS && mode_on(mb::tree_build_running)) {
    const int column = left + (right - left + 1 - width_of(tree_build_percent)) / 2;
    // The first of the two rows kept for it, below the last text line.
    put_screen(0, bottom - 3, column, tree_build_percent, message_fore_color.load(), message_back_color.load());
    tree_build_percent_row = static_cast<int16_t>(bottom - 3);
    tree_build_percent_column = static_cast<int16_t>(column + 35);
  }

  if (titled) {
    const std::string title = warning ? "WARNING" : "ERROR";
    put_screen(0, top + 1, left + (right - left - width_of(title)) / 2, title, message_title_color.load(),
               message_back_color.load());
  }

  // The clock may run again at once if its row lies outside the box; otherwise it stays off until
  // the box is gone, or it would write over it.
  if (clock_row.load() < top || clock_row.load() > bottom) clock_display = clock_was;

  int result = 0;
  if (kind != MSG_PROGRESS) {
    // Paired with the call after the restore below; both are skipped for a progress box, which
    // reads no key.
    pipe_mode_under_kbd_sem(true);
    const int trailer = message_trailer_color.load();
    const int back = message_back_color.load();
    if (kind == MSG_TIMED) {
      DisableMousePtr();
      if (sound) command_table[240](240, no_statement, file_no.load(), mode.load());
      const int64_t start = static_cast<int64_t>(platform::clock().wall_time());
      for (;;) {
        // The key is only looked at, not taken, so it stays in key_slot for whoever reads next.
        if (key_slot.load() != -1) {
          result = 27;
          break;
        }
        // Both times are whole seconds and the test is "greater than", so 3 seconds end when the
        // clock has moved on by 4.
        if (static_cast<int64_t>(platform::clock().wall_time()) - start > seconds) break;
        VXSleep(100);
      }
    } else {
      const int row = bottom - 1;
      message_button_spans.row = static_cast<int16_t>(row);
      if (kind == MSG_BUTTON_BAR) {
        // In a box at columns 14 to 64 the bar starts at 18, which puts the continue button at 19
        // to 41 and the Escape button at 45 to 59.
        const int c = left + (right - left + 1 - width_of(button_bar)) / 2;
        put_screen(0, row, c, button_bar, trailer, back);
        message_button_spans.escape_first = static_cast<int16_t>(c + 27);
        message_button_spans.escape_last = static_cast<int16_t>(c + 41);
        message_button_spans.continue_first = static_cast<int16_t>(c + 1);
        message_button_spans.continue_last = static_cast<int16_t>(c + 23);
      } else {
        put_screen(0, row, left + 5, escape_button, trailer, back);
        put_screen(0, row, right - 24, continue_button, trailer, back);
        message_button_spans.escape_first = static_cast<int16_t>(left + 5);
        message_button_spans.escape_last = static_cast<int16_t>(left + 19);
        message_button_spans.continue_first = static_cast<int16_t>(right - 24);
        message_button_spans.continue_last = static_cast<int16_t>(right - 5);
      }
      if (mouseenabled.load() == 1 && mouseasciimode.load()) {
        platform::MouSetPtrPos({static_cast<int16_t>(row), 39});
        platform::MouDrawPtr();
      }
      const int key = read_box_key(false);
      result = key == key::esc || key == key::f3 ? 27 : 0;
    }
    if (counter) counter_on = 0;
    VXRestoreScreenArea(saved_area.get());
    pipe_mode_under_kbd_sem(false);
  }

  // Drops only the saved copy; the screen itself was restored above, and only for boxes that wait.
  if (free_area) saved_area.reset();
  mode_clear(mb::message_box_buttons);
  // Put back rather than cleared, so a popup raised over another box leaves that box's flag
  // standing.
  mode_put(mb::message_box_up, box_was_up);
  clock_display = clock_was;
  VXClearClock();
  return result;
}

// With the main view visible the text goes to one place: the message line if there is one, else
// the say box. With the view hidden it goes to both.
void say(const std::string& text) {
  TRACE_FUNC();
  Shown shown("say", text);
  const bool line = has_message_line();
  const bool hidden = main_view_hidden();
  if (line || hidden) {
    // On the framed screen the line is written whole: nothing of an earlier
    // one stays beside it.
    if (mode_on(mb::screen_framed)) say_position(blanks(79), message_row.load(), 0);
    say_position(text, message_row.load(), message_column.load());
  }
  if (!line || hidden) say_box_impl(text);
}

// Writes in the colours of the current screen state and clears nothing beside the text; a caller
// replacing a longer line must blank it first, as say does.
void say_position(const std::string& text, int row, int column) {
  TRACE_FUNC();
  Shown shown("say_position", text);
  int fore = 0, back = 0;
  say_position_colors(row, fore, back);
  std::string line = text;
  framed_message_line(row, column, line);
  put_screen(0, row, column, line, fore, back);
}

void say_box(const std::string& text) {
  TRACE_FUNC();
  Shown shown("say_box", text);
  say_box_impl(text);
}

namespace {

// Shows text in a three-row box across the screen, or with empty text takes it down. The box's row
// depends on the mode, and counter_row is set to its text row even when the text is empty.
void say_box_impl(const std::string& text) {
  int top = 1;
  if (is_file_list_type(mode.load()) && !main_view_hidden()) {
    top = 2;
  } else if (mode.load() == tree_mode && mode_on(mb::grep_mode)) {
    top = num_rows.load() / 2 + middle_box_offset.load() - 4;
  }
  counter_row = static_cast<int16_t>(top + 1);

  if (text.empty()) {
    if (say_box_area) {
      put_back(say_box_area);
    } else {
      // With no box up, an empty text blanks the message row instead. On a framed screen columns 0
      // and 79 are left alone, as they hold the frame.
      const bool framed = mode_on(mb::screen_framed);
      int fore = 0, back = 0;
      say_position_colors(message_row.load(), fore, back);
      put_screen(0, message_row.load(), framed ? 1 : 0, blanks(framed ? 78 : 80), fore, back);
    }
    return;
  }

  const bool beside = counter_beside();
  const int room = beside ? say_box_counter_room : box_text_room;
  const std::string shown = cut(text, room);
  const int length = width_of(shown);
  // Centres the text in the room: for 10 columns of text in a room of 76, s is 34, the text fills
  // 35 to 44 and blanks fill 1 to 34 and 45 to 78. The row is filled piece by piece because the
  // frame was drawn without clearing its inside, which leaves a counter beside the text untouched.
  const int s = (room + 2) / 2 - length / 2;
  // A box still up is taken down first, so that its area, which holds the
  // screen from before the first box, is what the new box saves.
  put_back(say_box_area);
  mode_set(mb::say_box_up);
  MessageSetup(say_box_area, top, 0, top + 2, 79, 0, 0, 0);
  const int fore = message_fore_color.load();
  const int back = message_back_color.load();
  const int row = top + 1;
  if (s > 0) put_screen(0, row, s, " ", fore, back);
  put_screen(0, row, s + 1, shown, fore, back);
  if (s > 1) put_screen(0, row, 1, blanks(s - 1), fore, back);
  const int end = s + 1 + length;
  if (end <= room + 2) put_screen(0, row, end, blanks(room + 2 - end + 1), fore, back);
  // Blanks from behind the counter up to the right frame; the counter's own 17 columns are
  // skipped.
  if (beside && counter_column.load() + counter_width < 79) {
    const int from = counter_column.load() + counter_width;
    put_screen(0, row, from, blanks(78 - from + 1), fore, back);
  }
  mode_clear(mb::say_box_up);
}

// Shows only the text before the first newline. An empty first line returns early and leaves a
// standing box up; show 0 is what takes it down.
void say_special_impl(int show, const std::string& text) {
  if (!show) {
    put_back(special_box_area);
    return;
  }
  std::string line = text.substr(0, text.find('\n'));
  if (line.empty()) return;
  MiddleBox b = middle_box(width_of(line), 3);
  // Reached from 77 columns on: left is then 0 and right would be 80. The box takes the full width
  // and the text is cut to 76.
  if (b.right > 79) {
    b.left = 0;
    b.right = 79;
    line = cut(line, box_text_room);
  }
  put_back(special_box_area);
  mode_set(mb::say_box_up);
  MessageSetup(special_box_area, b.top, b.left, b.bottom, b.right, 0, 1, 0);
  put_screen(0, b.top + 2, b.left + 2, line, message_border_color.load(), message_back_color.load());
  mode_clear(mb::say_box_up);
}

}  // namespace

// Blocks the caller for ms. The counter is hidden meanwhile so that it does not write into the
// box, and is shown again only if it was shown before.
void say_flash_popup(const std::string& text, int64_t ms) {
  TRACE_FUNC();
  Shown shown("flash", text);
  const bool counter_was_shown = counter_shown.load() != 0;
  if (counter_was_shown) counter_shown = 0;
  say_special_impl(1, text);
  VXSleep(ms);
  say_special_impl(0, "");
  if (counter_was_shown) counter_shown = 1;
}

// Shows nothing when the clock thread is not running or the text is empty. With error confirmation
// on and the main view visible it waits for a key as a warning box and ms is not used; otherwise
// the text flashes for ms.
void say_time_cleanup(const std::string& text, int64_t ms) {
  TRACE_FUNC();
  Shown shown("timed", text);
  const std::string copy = text;
  if (!clock_thread_runs() || copy.empty()) return;
  if (confirm_error_msgs_flag.load() && !main_view_hidden()) {
    std::unique_ptr<AreaBlock> area;
    message_popup(0, 0, 0, 0, copy, 0, 0, 0, MSG_BUTTON_BAR, 1, 0, area, 1);
  } else {
    say_flash_popup(copy, ms);
  }
}

// how 0 waits for a key, 1 is timed, and 2 waits only if error confirmation is on and the main
// view is visible. Answers 0 without showing anything when the clock thread is not running or the
// text is empty, which callers cannot tell from a plain "continue".
int Say_time_confirm_cleanup(const std::string& text, int seconds, int how) {
  TRACE_FUNC();
  Shown shown("confirm", text);
  if (!clock_thread_runs() || text.empty()) return 0;
  bool wait = how == 0 || (how == 2 && confirm_error_msgs_flag.load() && !main_view_hidden());
  if (how != 0 && how != 1 && how != 2) wait = false;
  std::unique_ptr<AreaBlock> area;
  return message_popup(0, 0, 0, 0, text, seconds, 0, 0, wait ? MSG_BUTTON_BAR : MSG_TIMED, 0, 0, area, 1);
}

// Action 3 puts the box up and action 4 takes it down; other values do nothing. The caller owns
// saved_area and must pass the same one to both calls.
void say_middle(std::unique_ptr<AreaBlock>& saved_area, const std::string& text, int action, int counter_off) {
  TRACE_FUNC();
  Shown shown(action == 3 ? "middle" : nullptr, text);
  if (action == 3) {
    if (text.empty()) return;
    mode_set(mb::say_box_up);
    std::string line = text;
    MiddleBox b = middle_box(width_of(line), 3);
    if (width_of(line) > box_text_room) {
      line = cut(line, box_text_room);
      b.left = 0;
      b.right = 79;
    }
    const bool counter_ran = counter_on.load() != 0;
    // A running counter is hidden while the box is drawn and shown again only after its position
    // has been moved into the box.
    if (counter_ran) counter_shown = 0;
    MessageSetup(saved_area, b.top, b.left, b.bottom, b.right, 0, 1, 0);
    put_screen(0, b.top + 2, b.left + 2, line, message_border_color.load(), message_back_color.load());
    // The counter shares the text's row, starting 19 columns before the text's end. A text of 40
    // columns fills 20 to 59 and the counter starts at 41, so the text needs blanks there.
    const int counter_at = width_of(line) / 2 + 21;
    if (counter_off == 0) {
      if (counter_ran) {
        counter_row = static_cast<int16_t>(b.top + 2);
        counter_column = static_cast<int16_t>(counter_at);
        counter_shown = 1;
      } else {
        set_vx_counter_proc_hook(b.top + 2, counter_at);
      }
    } else if (counter_ran) {
      counter_on = 0;
    }
    mode_set(mb::please_wait_box_up);
    VXClearClock();
    mode_clear(mb::say_box_up);
    return;
  }
  if (action != 4) return;
  // During a tree build the wait flag and the counter are left as they are; only the screen area
  // is put back.
  if (!mode_on(mb::tree_build_running)) {
    if (counter_off == 2) {
      counter_on = 0;
      counter_shown = 0;
    }
    mode_clear(mb::please_wait_box_up);
  }
  put_back(saved_area);
}

void say_special(int show, const std::string& text) {
  TRACE_FUNC();
  Shown shown(show ? "special" : nullptr, text);
  say_special_impl(show, text);
}

// A small printf over typed arguments. They are taken in order, and a conversion with none left
// gives empty text instead of failing. Width and precision are capped at 255 and count display
// columns; length letters such as l are skipped. "%-8.3s" with "abcdef" gives "abc" and five
// blanks.
std::string message_format(const std::string& format, const std::vector<MessageArg>& args) {
  std::string out;
  size_t next = 0;
  auto take = [&]() -> const MessageArg* { return next < args.size() ? &args[next++] : nullptr; };
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    const size_t start = i++;
    bool left_align = false, zero = false;
    while (i < format.size() && std::string_view("-0 +#").find(format[i]) != std::string_view::npos) {
      if (format[i] == '-') left_align = true;
      if (format[i] == '0') zero = true;
      ++i;
    }
    int width = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') width = std::min(width * 10 + (format[i++] - '0'), 255);
    int precision = -1;
    if (i < format.size() && format[i] == '.') {
      precision = 0;
      ++i;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9')
        precision = std::min(precision * 10 + (format[i++] - '0'), 255);
    }
    while (i < format.size() && std::string_view("hlLqjzt").find(format[i]) != std::string_view::npos) ++i;
    // A conversion cut off by the end of the format is copied as it stands, from its percent sign
    // on.
    if (i >= format.size()) {
      out.append(format, start, std::string::npos);
      break;
    }
    const char conv = format[i];
    std::string piece;
    bool numeric = false;
    switch (conv) {
      // This continue goes on with the outer for loop, so no padding is applied and no argument is
      // used up; unknown conversions below do the same.
      case '%': out += '%'; continue;
      case 's': {
        const MessageArg* a = take();
        piece = a ? a->text : std::string();
        if (precision >= 0) piece = cut(piece, precision);
        break;
      }
      case 'd': case 'i': case 'u': {
        const MessageArg* a = take();
        // A text argument is accepted for a number and used unchanged; precision has no effect on
        // numbers.
        piece = a ? (a->is_number ? std::to_string(a->number) : a->text) : std::string();
        numeric = true;
        break;
      }
      case 'c': {
        const MessageArg* a = take();
        if (a) piece = a->is_number ? std::string(1, static_cast<char>(a->number)) : a->text.substr(0, 1);
        break;
      }
      default:
        out.append(format, start, i - start + 1);
        continue;
    }
    const int pad = width - width_of(piece);
    if (pad > 0) {
      if (left_align) {
        piece += blanks(pad);
      } else if (zero && numeric) {
        // Zeros go behind the sign: "%05d" with -42 gives "-0042", not "00-42".
        const bool negative = !piece.empty() && piece[0] == '-';
        piece.insert(negative ? 1 : 0, std::string(static_cast<size_t>(pad), '0'));
      } else {
        piece.insert(0, blanks(pad));
      }
    }
    out += piece;
  }
  return out;
}

// A count of 1 to 4 keeps that many arguments and any other value keeps all five. The buffer is
// cut to 76 columns only when it is not shown; when shown, say receives it whole. A null format
// counts as empty.
int special_sprintf(std::string& buffer, const char* format, int show, int count, const std::string& a1,
                    const std::string& a2, const std::string& a3, const std::string& a4, const std::string& a5) {
  TRACE_FUNC();
  std::vector<MessageArg> args{a1, a2, a3, a4, a5};
  if (count >= 1 && count <= 4) args.erase(args.begin() + count, args.end());
  buffer = message_format(format ? format : "", args);
  if (show) {
    say(buffer);
  } else {
    buffer = cut(buffer, box_text_room);
  }
  return 0;
}

// Writes the question and loops until it has an answer: 1 for yes, 0 for no, 27 for Escape or F3
// where allowed.
int ask_processing(int row, int column, int fore, int back, const std::string& text, int escape_allowed) {
  TRACE_FUNC();
  DisableMousePtr();
  put_screen(0, row, column, text, fore, back);
  const int length = width_of(text);
  yes_no_row = static_cast<int16_t>(row);
  // Counts on the text ending in "Y/N ". "Delete ? Y/N " is 13 columns wide, so at column 10 the Y
  // stands at 19 and the answer field at 23.
  yes_no_column = static_cast<int16_t>(column + length - 4);
  int answer = 0;
  if (next_test_answer(answer)) return answer;
  for (;;) {
    // Set afresh on each pass, so a bare Enter means no, even after a refused key.
    std::string field = "N";
    const int r = get_screen_e(field, 1, 0, fore, back, escape_allowed ? "yYnN\x1b" : "yYnN",
                               escape_allowed ? "=" : "", "", row, column + length);
    if (r == 'Y' || r == 'y') return 1;
    if (r == 'N' || r == 'n') return 0;
    if (r == key::enter) return !field.empty() && (field[0] == 'Y' || field[0] == 'y') ? 1 : 0;
    if ((r == key::esc || r == key::f3) && escape_allowed) return 27;
    // A question that does not take Escape is asked again.
    platform::refusal_beep();
  }
}

// Asks in a popup when the main view is visible and row is 2 or less, else on the given row, where
// the question and its answer letter stay. Either way the answer also goes to rc.
int ask(int row, const std::string& text, int escape_allowed) {
  TRACE_FUNC();
  Shown shown("ask", text);
  if (!main_view_hidden() && row <= 2) {
    int answer = ask_popup(row, text, escape_allowed, 0);
    rc = static_cast<int16_t>(answer);
    return answer;
  }
  mode_set(mb::ask_popup_up);
  const std::string question = with_yes_no(text);
  int column = message_column.load();
  std::string shown_question = question;
  framed_message_line(row, column, shown_question);
  if (!mode_on(mb::message_box_up)) put_screen(0, row, column, blanks(79 - column), question_color(), message_back);
  const int answer = ask_processing(row, column, question_color(), message_back, question, escape_allowed);
  write_question_line(row, question, answer, false);
  mode_clear(mb::ask_popup_up);
  rc = static_cast<int16_t>(answer);
  return answer;
}

// Asks in a centred box that is gone afterwards; with echo the question and answer are then
// written on the message row, if the view is hidden or that row is above 2.
int ask_popup(int row, const std::string& text, int escape_allowed, int echo) {
  TRACE_FUNC();
  Shown shown("ask", text);
  mode_set(mb::ask_popup_up);
  std::string question = with_yes_no(text);
  MiddleBox b = middle_box(width_of(question), 4);
  if (b.right > 79) {
    b.left = 0;
    b.right = 79;
    // The raw text is cut and the hint added anew, so cutting does not take the hint off. 69 and 7
    // columns fill 2 to 77, which leaves 78 for the answer and 79 for the frame.
    question = with_yes_no(cut(text, question_text_room));
  }
  std::unique_ptr<AreaBlock> area;
  MessageSetup(area, b.top, b.left, b.bottom, b.right, 0, 1, 1);
  const int answer = ask_processing(b.top + 2, b.left + 2, entry_fore_color.load(), entry_back_color.load(),
                                    question, escape_allowed);
  // Restored before the echo, so that the old screen content cannot cover the line just written.
  put_back(area);
  if (echo && (main_view_hidden() || row > 2)) write_question_line(row, question, answer, !mode_on(mb::message_box_up));
  mode_clear(mb::ask_popup_up);
  rc = static_cast<int16_t>(answer);
  return answer;
}

namespace {

// With a message line, 25 rows give row 23 and 50 rows give 47. Without one, variant_b gives the
// second row from the bottom counted as n - 2, else n - 3.
int bottom_prompt_row(bool variant_b) {
  const int n = num_rows.load();
  if (has_message_line()) return n == 25 ? n - 2 : n - 3;
  return variant_b ? n - 2 : n - 3;
}

// Overwrites its row and afterwards blanks the prompt in the same colours; what stood there before
// is not brought back. Answers the key itself.
int any_key_prompt(const std::string& text, int row, int column, int fore, int back) {
  DisableMousePtr();
  hide_cursor();
  put_screen(0, row, column, text, fore, back);
  const int key = read_box_key(false);
  put_screen(0, row, column, blanks(width_of(text)), fore, back);
  return key;
}

}  // namespace

int wait_key_entry_stop_exact_line(int back, int row) {
  TRACE_FUNC();
  // The prompt is 31 columns wide, so column 24 centres it on 80.
  return any_key_prompt(hit_any_key, row, 24, 15, back);
}

int wait_key_entry_exact_line(int back, int row, int end) {
  TRACE_FUNC();
  // Both texts are 74 columns wide, so column 3 centres either one; keep the widths equal when
  // rewording.
  return any_key_prompt(end ? hit_any_key_end_print : hit_any_key_print, row, 3, question_color(), back);
}

int wait_key_entry(int back) {
  TRACE_FUNC();
  return any_key_prompt(hit_any_key_print, bottom_prompt_row(true), 3, question_color(), back);
}

// Reports a program that could not be found, as an error box with the PATH advice below an empty
// line. Answers 27 for Escape or F3, else 0, like the popup it uses.
int message_128(const std::string& kind, const std::string& program) {
  TRACE_FUNC();
  const std::string first = message_format(message_table[MSG_PROGRAM_MISSING], {kind, program});
  Shown shown("missing", first);
  std::unique_ptr<AreaBlock> area;
  return message_popup(0, 0, 0, 0, first + "\n\n" + path_limit_note + "\n" + shorten_path, 0, 0, 0, MSG_BUTTON_BAR,
                       0, 1, area, 1);
}

// Holds back while inhibit_mode says so, then opens a system popup and waits there for a key.
// Answers the key, or 0 when the popup could not be opened; clock and flag are put back in both
// cases.
int notify(const std::string& text) {
  TRACE_FUNC();
  Shown shown("notify", text);
  while (inhibit_mode()) VXSleep(1000);
  mode_set(mb::thread_popup_active);
  const int16_t clock_was = clock_display.load();
  clock_display = 0;
  VXClearClock();
  int key = 0;
  if (platform::VioPopUp(platform::VP_WAIT) == 0) {
    const std::string line = cut(text, box_text_room);
    const std::string hint =
        text.find(message_table[MSG_TIMER_BEEPING]) != std::string::npos ? press_a_key_timer : press_a_key;
    // The box is as wide as the longer of text and hint, plus 4 for frame and blanks. With both at
    // most 24 columns it is 28 wide and starts at column 26.
    const int w = std::max(width_of(line), width_of(hint));
    auto glyphs = [](int c, int n) {
      std::string s;
      for (int i = 0; i < n; ++i) s += platform::cp437_char_text(c);
      return s;
    };
    auto centred = [&](const std::string& s) {
      // An odd remainder puts the extra blank on the right, so both text rows end on the same
      // column as the frame.
      const int pad = w + 2 - width_of(s);
      return platform::cp437_char_text(186) + blanks(pad / 2) + s + blanks(pad - pad / 2) +
             platform::cp437_char_text(186);
    };
    const int column = (80 - (w + 4)) / 2;
    const int fore = message_fore_color.load();
    const int back = message_back_color.load();
    put_screen(0, 10, column, platform::cp437_char_text(201) + glyphs(205, w + 2) + platform::cp437_char_text(187),
               fore, back);
    put_screen(0, 11, column, centred(line), fore, back);
    put_screen(0, 12, column, centred(hint), fore, back);
    put_screen(0, 13, column, platform::cp437_char_text(200) + glyphs(205, w + 2) + platform::cp437_char_text(188),
               fore, back);
    hide_cursor();
    if (!next_test_answer(key)) {
      // Keys typed before the box was drawn must not answer it. The hook is then called until a
      // key arrives, so a key is noticed only after the current call returns.
      key_slot_discard_typed();
      while (key_slot.load() == -1) play_notify_tune_hook();
      // Takes the key and empties the slot in one step, so no other reader sees it again.
      key = key_slot.exchange(-1);
    }
    platform::VioEndPopUp();
  }
  clock_display = clock_was;
  mode_clear(mb::thread_popup_active);
  return key;
}
