// The important dates and the special list: loading, display lines,
// storing, the hand-over to the cheque-writing program, and the reminder.
#include "organiser/dates.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/probe.h"
#include "core/timer_threads.h"
#include "include/loop_results.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/text_width.h"
#include "platform/threads.h"
#include "platform/video.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/tree_file.h"

// Recursive because the loaders hold it while they call set_dates_string or set_special_string,
// which lock it again; a plain mutex would deadlock there.
std::recursive_mutex organiser_dates_mutex;
std::array<ImportantDateRecord, dates_list_capacity> important_dates;
std::array<std::string, dates_list_capacity> dates_display_table;
std::atomic<int16_t> dates_count{0};
std::array<SpecialListRecord, special_list_capacity> special_list;
std::array<std::string, special_list_capacity> special_display_table;
std::atomic<int16_t> special_count{0};

namespace {

using DatesLock = std::lock_guard<std::recursive_mutex>;

// The longest line the loaders read; the rest of a longer one is the next line.
constexpr size_t list_line_size = 180;
constexpr const char* list_full_message = "Max %s list size (%d) reached!";

// Days before the first of each month in a year without a leap day: January 0, March 59.
// vx_date_converter adds the leap day itself, from March on.
constexpr int month_starts[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The number the digits at the start of the two characters at pos make; 0
// when there are none.
int two_digit_number(const std::string& s, size_t pos) {
  // Reading stops at the first character that is no digit, so "7/" gives 7 and "xx" gives 0. The
  // size test lets pos lie past the end of a short text.
  int n = 0;
  for (size_t i = pos; i < pos + 2 && i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) n = n * 10 + (s[i] - '0');
  return n;
}

// Builds the MM/DD/YY form that vx_date_converter reads, with leading zeros so that the month is
// at 0 and the day at 3. tm_year counts from 1900, so 125 becomes 25.
std::string today_text() {
  const std::tm t = platform::local_time();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", (t.tm_mon + 1) % 100, t.tm_mday % 100, t.tm_year % 100);
  return buf;
}

// A dates line read the way "%10s %8s %[^\n]" reads it: the fields found
// (0 to 3) and their texts.
struct DateLine {
  int fields = 0;
  std::string date, time, text;
};

// The lambdas share the position p, so the order of the calls is the order of the fields. A
// missing field ends the reading early, and fields then tells the loader how far it came.
DateLine read_date_line(const std::string& line) {
  DateLine out;
  size_t p = 0;
  auto skip_blanks = [&] {
    while (p < line.size() && is_blank(line[p])) ++p;
  };
  auto word = [&](size_t most, std::string& into) {
    skip_blanks();
    const size_t start = p;
    while (p < line.size() && p - start < most && !is_blank(line[p])) ++p;
    into = line.substr(start, p - start);
    return !into.empty();
  };
  // A word ends at a blank or at its limit. What goes beyond 10 characters starts the next field:
  // "12/25/1991x" gives the date "12/25/1991" and the time "x".
  if (!word(10, out.date)) return out;
  out.fields = 1;
  if (!word(8, out.time)) return out;
  out.fields = 2;
  // Newlines count as blanks here, so a line that ends after the time leaves an empty text and the
  // count stays at 2.
  skip_blanks();
  const size_t end = line.find('\n', p);
  out.text = line.substr(p, end == std::string::npos ? std::string::npos : end - p);
  if (!out.text.empty()) out.fields = 3;
  return out;
}

// The lines of a list file as the line reader gives them.
std::vector<std::string> list_file_lines(const std::string& contents) {
  std::vector<std::string> lines;
  if (contents.empty()) return lines;
  // The cast only satisfies the signature: the stream is opened for reading and never writes to
  // contents. It reads straight from that buffer, so it is closed before the function returns.
  std::FILE* f = ::fmemopen(const_cast<char*>(contents.data()), contents.size(), "r");
  if (!f) return lines;
  for (std::string line; vx_ffgets(line, list_line_size, f);) lines.push_back(line);
  std::fclose(f);
  return lines;
}

// A list file's contents; false when it cannot be read.
bool read_list_file(const std::string& name, std::string& contents) {
  return platform::read_whole_file(host_file(name), contents) == 0;
}

// Removes spaces only, not tabs or newlines; a text of nothing but spaces becomes empty.
std::string without_trailing_blanks(std::string s) {
  const size_t end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}

// The lines of the slots given, in that order, each without its trailing
// blanks and ended by a newline.
template <size_t N>
std::string list_text(const std::array<std::string, N>& display, const std::vector<int>& slots) {
  std::string text;
  // Held over the whole loop so that all the lines come from one state of the table.
  DatesLock lock(organiser_dates_mutex);
  for (int slot : slots) {
    // A slot may have been emptied since the caller collected the numbers. Such slots, and numbers
    // outside the table, are left out instead of giving a blank line.
    if (slot < 0 || slot >= static_cast<int>(N) || display[static_cast<size_t>(slot)].empty()) continue;
    text += without_trailing_blanks(display[static_cast<size_t>(slot)]) + "\n";
  }
  return text;
}

// The name of a list file's backup: the part after the last dot of its
// file name replaced by BAC, or .BAC added.
std::string backup_name(const std::string& name) {
  // The dot must lie in the last part of the path. "C:\X.Y\DATES" has its dot in the directory and
  // gives "C:\X.Y\DATES.BAC", while "DATES.DAT" gives "DATES.BAC".
  const size_t part = name.find_last_of("\\/:");
  const size_t start = part == std::string::npos ? 0 : part + 1;
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot >= start) return name.substr(0, dot + 1) + "BAC";
  return name + ".BAC";
}

// Copies the old file to its backup and writes the new text in its place;
// false when either step failed (the old file is then as it was).
bool store_list_file(const std::string& name, const std::string& text) {
  const std::string host = host_file(name);
  // The backup comes first, and its failure ends the function before the list file is touched.
  // With no old file there is nothing to copy and the text is written at once.
  if (platform::file_exists(host) && platform::copy_file_atomically(host, host_file(backup_name(name))) != 0)
    return false;
  return platform::write_file_atomically(host, text) == 0;
}

void show_list_full(const char* list) {
  say_time_cleanup(message_format(list_full_message, {list, dates_list_capacity}), 1250);
}

// ---------------------------------------------------------------- reminder

struct Reminder {
  std::string date;
  std::string text;
};
// One reminder at a time; the list of the first attempt is kept while
// the reminder is held back.
std::mutex reminder_mutex;
// Guarded by reminder_mutex, which check_dates_popup holds from start to end; show_reminders reads
// the list without a lock of its own because it is called from there.
std::vector<Reminder> reminders;

// One of these modes is enough to hold the box back. check_dates_popup then sets
// dates_reminder_pending, and its next call counts as a retry.
bool reminder_held_back() {
  for (mb::Flag f : {mb::file_function_running, mb::show_all_mode, mb::tree_build_running,
                     mb::subtree_function_running, mb::tree_dirs_changing, mb::main_view_hidden, mb::starting_up,
                     mb::jump_offer_pending})
    if (mode_on(f)) return true;
  return false;
}

// Characters only, so that the box keeps its colours.
void write_centred(const std::string& text, int row, int left, int right) {
  // For the 27 columns of the heading between 5 and 75 this gives 5 + 35 - 13 = 27.
  const int column = left + (right - left) / 2 - platform::display_width(text) / 2;
  platform::VioWrtCharStr(text, row, column);
}

// One key for the pop-up: the keyboard thread puts it into key_slot while
// thread_popup_active is set.
void wait_for_a_key() {
  // When the probe supplies an answer it stands for the key, and key_slot is not touched.
  if (Probe* p = probe.load()) {
    int answer = 0;
    if (p->box_answer(answer)) return;
  }
  // An empty slot holds -1. A key already in it would end the loop at once, so the discard has to
  // come before the wait. The sleep is at least 10 even when thread_sleep is 0, which keeps the
  // loop from spinning.
  key_slot_discard_typed();
  while (key_slot.load() == -1) VXSleep(std::max<int64_t>(thread_sleep.load(), 10));
  // Marks the key as used, so that the next reader of the slot does not take it again.
  key_slot.store(-1);
}

// Draws into the open pop-up: the border first, then the entries and the fixed lines inside it.
// The caller must hold reminder_mutex.
void show_reminders(int top, int left, int bottom, int right) {
  window_border(top, left, bottom, right, 15, 0, window_border_horizontal_t.load(), window_border_horizontal_b.load(),
                window_border_vertical.load(), window_border_vertical.load(), window_border_top_left.load(),
                window_border_top_right.load(), window_border_bot_left.load(), window_border_bot_right.load(), 1);
  // The text starts at left + 17. With 5 and 75 the room is 75 - 17 - 5 - 1 = 52 columns, so it
  // ends at column 73, clear of the border.
  const int text_room = right - 17 - left - 1;
  for (size_t k = 0; k < reminders.size(); ++k) {
    const int row = top + 3 + static_cast<int>(k);
    // Keeps the rows above the bottom prompt free of entries. With 3 reminders bottom is 10 and
    // rows 5 to 7 all fit; when the screen height has capped bottom, the entries beyond the room
    // are not shown.
    if (row >= bottom - 2) break;
    platform::VioWrtCharStr(reminders[k].date, row, left + 5);
    platform::VioWrtCharStr(platform::cut_to_width(reminders[k].text, text_room), row, left + 17);
  }
  write_centred("IMPORTANT DATES OF INTEREST", top + 1, left, right);
  write_centred("---------------------------", top + 2, left, right);
  write_centred("HIT ANY KEY TO CONTINUE or PRINT SCREEN TO PRINT", bottom - 1, left, right);
  hide_cursor();
}

}  // namespace

// ---------------------------------------------------------------- slots

std::vector<int> filled_dates_slots() {
  // The result is a snapshot: once the lock is released a slot in it can be emptied, which
  // list_text allows for.
  DatesLock lock(organiser_dates_mutex);
  std::vector<int> slots;
  for (int i = 0; i < dates_list_capacity; ++i)
    if (!dates_display_table[static_cast<size_t>(i)].empty()) slots.push_back(i);
  return slots;
}

std::vector<int> filled_special_slots() {
  DatesLock lock(organiser_dates_mutex);
  std::vector<int> slots;
  for (int i = 0; i < special_list_capacity; ++i)
    if (!special_display_table[static_cast<size_t>(i)].empty()) slots.push_back(i);
  return slots;
}

// ---------------------------------------------------------------- days

int vx_date_converter(const std::string& date) {
  // The leap year is that of the current clock, not of the date's own year, because each date is
  // taken as recurring this year.
  const int leap = platform::local_time().tm_year % 100 % 4 == 0 ? 1 : 0;
  // Month and day are read at fixed positions, so a date needs its leading zeros.
  const int m = two_digit_number(date, 0);
  const int d = two_digit_number(date, 3);
  // Keeps the index inside month_starts. A month that is unreadable or above 12 leaves the day
  // alone, so such a date counts as a day of January.
  if (m < 1 || m > 12) return d;
  // 03/01 gives 1 + 59 = 60, or 61 in a leap year; 02/29 gives 29 + 31 = 60 in either.
  return d + month_starts[m - 1] + (m >= 3 ? leap : 0);
}

// With today 12/30 (day 364) and 5 days the window is 359 to 369, so 12/28 (362) matches and 01/02
// (2) does not. A negative number of days matches nothing.
int vx_date_compare(const std::string& date, const std::string& today, int days) {
  const int t = vx_date_converter(today);
  const int x = vx_date_converter(date);
  return t - days <= x && x <= t + days ? 1 : 0;
}

// ---------------------------------------------------------------- display lines

void set_dates_string(int record, int slot) {
  // Numbers outside the table are ignored without a message. The function changes the display line
  // only; dates_count is left to the caller.
  if (record < 0 || record >= dates_list_capacity || slot < 0 || slot >= dates_list_capacity) return;
  DatesLock lock(organiser_dates_mutex);
  const ImportantDateRecord& r = important_dates[static_cast<size_t>(record)];
  // The widths add up to 11 + 9 + 47 = 67. The text is cut to 45 columns before it is fitted into
  // 47, which leaves two blank columns at the end. This line is also what store_dates_popup
  // writes, and its blanks part the fields for read_date_line.
  dates_display_table[static_cast<size_t>(slot)] =
      platform::fit_to_width(r.date, 11) + platform::fit_to_width(r.time, 9) +
      platform::fit_to_width(platform::cut_to_width(r.text, dates_text_width), dates_display_width - 20);
}

void set_special_string(int record, int slot) {
  if (record < 0 || record >= special_list_capacity || slot < 0 || slot >= special_list_capacity) return;
  DatesLock lock(organiser_dates_mutex);
  special_display_table[static_cast<size_t>(slot)] =
      platform::fit_to_width(special_list[static_cast<size_t>(record)].text, special_display_width);
}

// ---------------------------------------------------------------- loaders

int setup_dates_popup() {
  TRACE_FUNC();
  std::string contents;
  // The file is read before the lock is taken, so other threads do not wait for the disk.
  const bool readable = read_list_file(dates_popup_file_name.get(), contents);
  bool full = false;
  {
    DatesLock lock(organiser_dates_mutex);
    important_dates.fill({});
    // An empty display line is what marks a slot as free, so this clearing frees them all.
    dates_display_table.fill({});
    int n = 0;
    auto add = [&](const std::string& date, const std::string& time, const std::string& text) {
      // Fills the next slot in turn, and the caller makes sure there is room. The 1 is the active
      // value check_dates_popup asks for.
      important_dates[static_cast<size_t>(n++)] = {text, date, time, 1};
    };
    if (readable) {
      for (const std::string& line : list_file_lines(contents)) {
        const DateLine fields = read_date_line(line);
        // Lines of blanks are dropped before the capacity test, so they neither take a slot nor
        // set off the message.
        if (fields.fields == 0) continue;
        // The 200th entry still goes into slot 199; only a further one sets full. A file with
        // exactly 200 entries loads without a message.
        if (n == dates_list_capacity) {
          full = true;
          break;
        }
        // The second word is taken as the time whatever it holds, so an entry without a time needs
        // 99:99:99 before its text. Only a line with nothing but a date gets that value here.
        add(fields.date, fields.fields == 1 ? no_date_time : fields.time, fields.text);
      }
    } else {
      // Used only when the read failed; a file that is readable but empty leaves the list empty.
      add("01/01/91", no_date_time, "EXAMPLE - FOLDRIX PRODUCT BIRTHDAY 1991");
      add("01/01/92", no_date_time, "EXAMPLE - FOLDRIX PRODUCT BIRTHDAY 1991");
    }
    for (int i = 0; i < n; ++i) set_dates_string(i, i);
    dates_count = static_cast<int16_t>(n);
  }
  // Shown after the block has released the lock, so the list stays usable while the message is up.
  if (full) show_list_full("DATES");
  return 0;
}

int setup_special_popup() {
  TRACE_FUNC();
  std::string contents;
  const bool readable = read_list_file(special_popup_file_name.get(), contents);
  bool full = false;
  {
    DatesLock lock(organiser_dates_mutex);
    special_list.fill({});
    special_display_table.fill({});
    int n = 0;
    if (readable) {
      for (const std::string& line : list_file_lines(contents)) {
        // Only a line of length zero is skipped; one made of blanks takes a slot.
        if (line.empty()) continue;
        if (n == special_list_capacity) {
          full = true;
          break;
        }
        // The record keeps the line whole, while its display line is limited to 74 columns. The
        // display line is what store_special_popup and execute_special_popup write out.
        special_list[static_cast<size_t>(n++)] = {line, 1};
      }
    } else {
      special_list[static_cast<size_t>(n++)] = {
          "xx/xx/92   MASTERCARD0 PAYMENT CENTER" + std::string(28, ' ') + "0000.00", 1};
    }
    for (int i = 0; i < n; ++i) set_special_string(i, i);
    special_count = static_cast<int16_t>(n);
  }
  if (full) show_list_full("SPECIALS");
  return 0;
}

// ---------------------------------------------------------------- stores

int store_dates_popup(const std::vector<int>& slots) {
  // The file takes the order of slots, not of the table. A later load puts the entries into slots
  // 0, 1, 2 and so on in that order, which closes the holes.
  TRACE_FUNC();
  const std::string name = dates_popup_file_name.get();
  if (store_list_file(name, list_text(dates_display_table, slots))) return 0;
  say(message_format("IMPORTANT DATES save failed!  Unable to Open: %s", {name}));
  VXSleep(2000);
  return -1;
}

int store_special_popup(const std::vector<int>& slots) {
  TRACE_FUNC();
  const std::string name = special_popup_file_name.get();
  if (store_list_file(name, list_text(special_display_table, slots))) return 0;
  Say_time_confirm_cleanup(message_format("SPECIAL LIST save failed!  Unable to Open: %s", {name}), 2, 0);
  return -1;
}

int execute_special_popup(const std::vector<int>& slots) {
  TRACE_FUNC();
  std::string path = temp_disk.get();
  // Adds a separator only when the setting lacks one; an empty setting gives "\special.out".
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += "\\";
  path += "special.out";
  const std::string host = host_file(path);
  // A file left by an earlier run is never written through.
  platform::remove_file(host);
  bool created = false;
  // created tells the two failures apart: the file could not be made, or it was made and the
  // writing failed.
  if (platform::write_new_private_file(host, list_text(special_display_table, slots), created) != 0) {
    Say_time_confirm_cleanup(message_format(created ? "Unable to EXECUTE: OUTPUT FILE write FAILED: %s!"
                                                    : "Unable to EXECUTE: OUTPUT FILE creation FAILED: %s!",
                                            {path}),
                             2, 0);
    return -1;
  }
  const std::string program = special_pgm_file_name.get();
  // Taken before the start so that its duration counts towards the two seconds of the message: a
  // start of 500 ms leaves 1500 to sleep, and one of 3 seconds leaves none.
  const int64_t shown_at = platform::now_ms();
  say_special(1, "start " + program + " " + path);
  // The callback holds its own copy of host because it may run after this function has returned.
  // The file must not be removed here, as the started program is given its name.
  start_session({host_file(program), host}, "Executing", program, [host] { platform::remove_file(host); });
  const int64_t left = 2000 - (platform::now_ms() - shown_at);
  if (left > 0) VXSleep(left);
  say_special(0, "");
  return 0;
}

// ---------------------------------------------------------------- reminder

int check_dates_popup(int, StatementRef, int, int) {
  TRACE_FUNC();
  // Held until the key has come, so a second call waits until the box is gone. The mutex is not
  // recursive: nothing called from here may call this function again.
  std::lock_guard<std::mutex> one_at_a_time(reminder_mutex);
  platform::DosSemWait(date_sem, platform::SEM_INDEFINITE_WAIT);
  const bool retry = mode_on(mb::dates_reminder_pending);
  if (!retry) {
    const std::string today = today_text();
    const int days = dates_popup_warning_time.load();
    reminders.clear();
    // Covers the scan only. The matches are copied into reminders, so the list is not locked while
    // the box waits for its key.
    DatesLock lock(organiser_dates_mutex);
    for (int i = 0; i < dates_list_capacity; ++i) {
      const ImportantDateRecord& r = important_dates[static_cast<size_t>(i)];
      if (dates_display_table[static_cast<size_t>(i)].empty() || r.active != 1) continue;
      if (vx_date_compare(r.date, today, days)) reminders.push_back({r.date, r.text});
    }
  }
  if (reminders.empty() || !display_dates_reminder_flag.load()) return LOOP_CONTINUE;

  const int top = 2;
  const int left = 5;
  const int right = 75;
  // One reminder gives 2 + 1 + 5 = 8: headings on rows 3 and 4, the entry on 5, a free row, the
  // prompt on 7 and the border on 8. The limit keeps the box on the screen.
  const int bottom = std::min(top + static_cast<int>(reminders.size()) + 5, num_rows.load() - 1);
  // A chime may be playing on the clock thread; a retry runs on that thread
  // after it.
  if (chime_flag.load() && !retry) VXSleep(2000);
  // Tested after the sleep above, so that a mode which came on meanwhile is still seen.
  if (reminder_held_back()) {
    mode_set(mb::dates_reminder_pending);
    return LOOP_CONTINUE;
  }
  if (retry) {
    VXSleep(1000);
    mode_clear(mb::dates_reminder_pending);
  }

  const int16_t clock_was = clock_display.load();
  clock_display = 0;
  // Both marks are set before the pop-up opens: the first sends keys to key_slot, the second makes
  // the message boxes wait.
  mode_set(mb::thread_popup_active);
  platform::DosSemSet(dates_popup_sem);
  // If the pop-up cannot be opened nothing is drawn or ended, but the steps after this block still
  // run.
  if (platform::VioPopUp(platform::VP_WAIT) == 0) {
    show_reminders(top, left, bottom, right);
    wait_for_a_key();
    platform::VioEndPopUp();
  }
  // Needed in both cases: a semaphore left set would keep the boxes waiting.
  platform::DosSemClear(dates_popup_sem);
  mode_clear(mb::thread_popup_active);
  reset_screen_color(0, mode.load());
  clock_display = clock_was;
  return LOOP_CONTINUE;
}
