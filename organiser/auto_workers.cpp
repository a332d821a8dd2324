// The automatic execute and backup runs and their threads. The runs read
// the user's lists and files, never the screen; only the timer thread pops
// up, through notify.
#include "organiser/auto_workers.h"


#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/timer_threads.h"
#include "include/loop_results.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/threads.h"
#include "state/list_state.h"
#include "state/popup_items.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/drives.h"

// Runs the command file's lines through the shell and copies the files of two backup lists, either
// on the calling thread or on a background thread. The starters claim auto_backup_busy_flag, which
// both kinds of background run share, and the thread clears it when its run returns. Inside, each
// run claims its own running word, so a second entry returns at once. Backup progress passes
// through one mutex-guarded text, and the timer thread separately works through the timer table.
// join_auto_workers waits for all three threads.
std::atomic<int16_t> auto_execute_running{0};
std::atomic<int16_t> auto_backup_running{0};
std::atomic<int16_t> auto_backup_busy_flag{0};

namespace {

constexpr size_t work_list_limit = 20000;
constexpr const char progress_start[] = "    BACKING UP:  0%        ";
constexpr const char progress_empty[] = "BACKUP QUEUE IS EMPTY!     ";

std::mutex progress_mutex;
std::string progress_text = progress_start;

platform::Thread execute_thread;
platform::Thread backup_thread;
platform::Thread timer_thread;

// The dynamic and permanent backup lists of the parameter file.
constexpr char dynamic_backup_key = 'O';
constexpr char permanent_backup_key = 'N';

// The progress text, and the statistics panel's text too when shown.
void set_progress(const std::string& text, bool shown) {
  // The lock covers both texts, so the panel's text cannot fall behind progress_text when two
  // callers overlap.
  std::lock_guard<std::mutex> lock(progress_mutex);
  progress_text = text;
  if (shown) mini_string.set(text.substr(0, 22));
}

bool flag_on(const NumSetting& s) { return s.load() != 0; }

// Claims a busy word: true when it was 0 and is now 1.
bool claim(std::atomic<int16_t>& word) {
  // The compare and the store are one atomic step, so of two threads arriving together just one
  // gets true. Whoever gets true must set the word back to 0, or later claims fail.
  int16_t expected = 0;
  return word.compare_exchange_strong(expected, 1);
}

std::string upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // characters above 127 can be.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// One word for /bin/sh, whatever it holds.
std::string shell_word(const std::string& s) {
  // Inside single quotes the shell takes everything literally except the quote itself, so each
  // quote closes the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A drive path's Linux path; empty when no drive holds it.
std::string linux_path(const std::string& name) { return platform::host_path(name); }

// A line in the error log of the temporary disk.
void log_error(const std::string& text) {
  std::string path;
  join_dir_path(path, temp_disk.get(), "FOLDRIX.ERR");
  // When the temporary disk has no Linux path the line is dropped without notice.
  const std::string host = linux_path(path);
  if (!host.empty()) platform::append_private_file(host, text + "\n");
}

bool blank_line(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The command file's lines, when it is the user's own and nobody else may
// write it. A missing file has no lines.
bool read_command_file(const std::string& name, std::vector<std::string>& lines) {
  const std::string host = linux_path(name);
  std::string contents;
  // Only the three permission errors refuse the run. Other errors, such as ENOENT for a name
  // without a Linux path, go on to the splitting and still answer true.
  const int err = host.empty() ? ENOENT : platform::read_own_file(host, contents);
  if (err == EPERM || err == ELOOP || err == EACCES) {
    log_error("Auto execute file " + name + " is not your own or is writable by others: not run!");
    return false;
  }
  // Splits at line feeds and drops one carriage return before each. A last line without a line
  // feed still counts, and a final line feed adds no empty line.
  size_t at = 0;
  while (at < contents.size()) {
    size_t end = contents.find('\n', at);
    if (end == std::string::npos) end = contents.size();
    std::string line = contents.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return true;
}

// Asks for another floppy: false on Escape, and when the question cannot
// be shown (boxes wait for keys only while the clock thread runs).
bool insert_another_floppy() {
  // Answering false here makes the backup stop instead of waiting for a key that would not arrive.
  if (clock_thread_run.load() == 0) return false;
  return Say_time_confirm_cleanup("Floppy Disk is FULL.  Please insert another FLOPPY!", 2, 0) != 27;
}

// The starter has already claimed the busy flag; it is released here only after the run has
// returned.
void VXTreeAutoExecuteThread() {
  process_auto_execute_proc(73, no_statement, 0, 0);
  auto_backup_busy_flag = 0;
}

void VXTreeAutoBackupThread() {
  process_auto_backup_proc(75, no_statement, 0, 0);
  auto_backup_busy_flag = 0;
}

// Makes one pass over the table and ends, so a timer that starts beeping behind the pass waits for
// the next start of the thread.
void VXTreeTimerProc() {
  for (OrganiserTimer& t : timer_table) {
    if (t.state.load() != TIMER_BEEPING) continue;
    std::string message;
    {
      // The message is copied under the lock, which is released before notify, so the table is not
      // held while the user makes up their mind.
      std::lock_guard<std::mutex> lock(timer_table_mutex);
      message = t.beep_message;
    }
    // Escape (27) stops the timer; another answer sets it running again.
    t.state = notify(message) == 27 ? TIMER_STOP : TIMER_RUNNING;
  }
}

// Clears the backup marks of the list now shown, as a backup with the clear
// flag starts (the dynamic backup list itself keeps its own).
void clear_shown_backup_marks() {
  // In a to-do popup the marks belong to the popup's items, so the file list behind it keeps its
  // own.
  if (is_todo_popup_type(mode.load())) {
    if (popup_items)
      for (PopupItem& item : *popup_items) item.backup = 0;
    return;
  }
  if (mode_on(mb::dynamic_backup_list_mode)) return;
  for (FileListEntry& e : file_list) e.backup = 0;
}

}  // namespace

// Works in whole percent, rounded down: 2 of 7 gives 28. A count of 0 reads as 100%, which also
// avoids the division by zero.
std::string backup_progress_step(std::string text, uint32_t copied, uint32_t count) {
  const uint32_t p = count ? copied * 100 / count : 100;
  char pct[8];
  if (p >= 100) std::snprintf(pct, sizeof pct, "100%%");
  else if (p >= 10) std::snprintf(pct, sizeof pct, " %02u%%", static_cast<unsigned>(p));
  else std::snprintf(pct, sizeof pct, "  %u%%", static_cast<unsigned>(p));
  // Each form of pct is four characters wide, so the text needs at least 19 for the replacement to
  // stay within columns 15 to 18 and keep its length.
  if (text.size() < 19) text.resize(19, ' ');
  text.replace(15, 4, pct);
  return text;
}

std::string backup_progress_text() {
  std::lock_guard<std::mutex> lock(progress_mutex);
  return progress_text;
}

void get_file_name(std::string& out, int kind) {
  static constexpr const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::tm t = platform::local_time();
  const int month = t.tm_mon + 1;
  // A single character per month: 1 to 9 for January to September, then A, B and C for October to
  // December.
  const char month_code = month <= 9 ? static_cast<char>('0' + month) : static_cast<char>('A' + month - 10);
  // Days 1 to 26 become A to Z and days 27 to 31 become 1 to 5, so the 3rd is C and the 29th is 3.
  const char day_code = t.tm_mday <= 26 ? static_cast<char>('A' + t.tm_mday - 1) : static_cast<char>('1' + t.tm_mday - 27);
  // tm_year counts from 1900, so 2024 is 124 and prints as three digits; %02u sets only a minimum
  // width.
  const unsigned year = static_cast<unsigned>(t.tm_year);
  const unsigned day = static_cast<unsigned>(t.tm_mday), hour = static_cast<unsigned>(t.tm_hour);
  const unsigned minute = static_cast<unsigned>(t.tm_min), second = static_cast<unsigned>(t.tm_sec);
  char buf[64] = "";
  switch (kind) {
    case 0: std::snprintf(buf, sizeof buf, "%c%02u", month_code, year); break;
    case 1: std::snprintf(buf, sizeof buf, "%c%02u%02u", month_code, day, year); break;
    case 2: std::snprintf(buf, sizeof buf, "%c%c%02u%02u%02u", month_code, day_code, hour, minute, year); break;
    case 3:
      std::snprintf(buf, sizeof buf, "%c%c%02u%02u%02u.%02u", month_code, day_code, hour, minute, year, second);
      break;
    case 4:
      // The hour is a letter from A for 0 to X for 23, which keeps the part after the dot at three
      // characters: 14:05 gives O05.
      std::snprintf(buf, sizeof buf, "%s%02u%02u.%c%02u", months[t.tm_mon], day, year,
                    static_cast<char>('A' + hour), minute);
      break;
    default: return;
  }
  out = buf;
}

std::string replace_date_tokens(std::string text) {
  static constexpr struct {
    const char* token;
    int kind;
  } tokens[] = {{"&MONTH", 0}, {"&DAY", 1}, {"&TIME", 2}, {"&FULLTIME", 4}};
  for (const auto& t : tokens) {
    size_t at;
    // A stem holds no '&', so each replacement removes a token and the loop ends. The clock is
    // read again for each one, so two tokens in one text can differ when the time moves on between
    // them.
    while ((at = text.find(t.token)) != std::string::npos) {
      std::string stem;
      get_file_name(stem, t.kind);
      text.replace(at, std::char_traits<char>::length(t.token), stem);
    }
  }
  return text;
}

int process_auto_execute_proc(int, StatementRef, int, int) {
  TRACE_FUNC();
  // A run already under way makes this call do nothing, yet it still answers LOOP_CONTINUE.
  if (!claim(auto_execute_running)) return LOOP_CONTINUE;
  if (flag_on(chime_flag)) VXSleep(2000);  // a chime may be playing
  std::vector<std::string> lines;
  if (read_command_file(auto_execute_file_name.get(), lines)) {
    const std::string out_name = auto_execute_file_name_out.get();
    // Without an output name, or with one that has no Linux path, the output goes to /dev/null.
    std::string output = out_name.empty() ? std::string() : linux_path(out_name);
    if (output.empty()) output = "/dev/null";
    platform::ChildOptions options;
    options.null_input = true;
    for (const std::string& line : lines) {
      if (blank_line(line) || upper(line).find("REM") != std::string::npos) continue;
      // Tokens are replaced just before their line runs, so a later line gets a later time. This
      // must precede the shell, which would take a remaining '&' as its background operator. The
      // output is appended, so the lines of one run and of earlier runs add up in one file.
      platform::run_shell(replace_date_tokens(line) + " >> " + shell_word(output) + " 2>/dev/null", options);
    }
  }
  auto_execute_running = 0;
  return LOOP_CONTINUE;
}

int process_auto_backup_proc(int, StatementRef, int, int) {
  TRACE_FUNC();
  if (!claim(auto_backup_running)) return LOOP_CONTINUE;
  // The run's own merged copy of both lists: the main thread may change
  // them meanwhile.
  std::vector<std::string> work;
  // A name on both lists is copied once, at its place in the dynamic list, which is read first.
  std::unordered_set<std::string> seen;
  for (char key : {dynamic_backup_key, permanent_backup_key}) {
    Queue* q = history_queue(key);
    if (!q || !*q) continue;
    // The limit holds for both lists together; names beyond it are left out of this run.
    for (QueueNode* n = (*q)->head; n && work.size() < work_list_limit; n = n->next) {
      std::string name = q_text(n);
      if (seen.insert(name).second) work.push_back(name);
    }
  }
  const bool clear_dynamic = flag_on(auto_backup_clear_flag);
  // The statistics panel shows a background run's progress unless a tree
  // build has it.
  const bool show_progress = !flag_on(background_tree_make_flag) && auto_backup_busy_flag.load() != 0;
  std::vector<std::string> copied;
  if (work.empty()) {
    if (show_progress) {
      set_progress(progress_empty, true);
      VXSleep(5000);
    }
  } else {
    if (flag_on(chime_flag)) VXSleep(2000);
    // Puts the label back to 0%, since the loop below builds each new text from the last one
    // stored.
    set_progress(progress_start, show_progress);
    uint32_t done = 0;
    const uint32_t count = static_cast<uint32_t>(work.size());
    for (const std::string& name : work) {
      const size_t cut = name.find_last_of('\\');
      const std::string dir = cut == std::string::npos ? std::string() : name.substr(0, cut);
      const std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
      // Replaced anew for each file, so a destination with &TIME can change its directory during a
      // long run.
      std::string target = replace_date_tokens(backup_destination.get());
      // Rebuilds the source directory below the destination without its drive: C:\A\X.TXT with
      // destination D:\BK goes to D:\BK\A. A file in the root has the directory C:, too short to
      // add, and goes into D:\BK itself; a trailing backslash is removed there because one is
      // added before the file name.
      if (dir.size() > 3) {
        if (target.empty() || target.back() != '\\') target += '\\';
        target += dir.substr(3);
      } else if (!target.empty() && target.back() == '\\') {
        target.pop_back();
      }
      int made;
      bool stopped = false;
      // Answer 2 on a floppy is taken as a full disk, and the same directory is tried again after
      // each change of floppy until it succeeds or the user gives up.
      while ((made = MakeDirectory(target)) == 2 && IsFloppy(target) == 0) {
        if (!insert_another_floppy()) {
          stopped = true;
          break;
        }
      }
      // A directory that cannot be made ends the whole run, but the names copied so far still
      // leave the dynamic list below.
      if (stopped || made != 0) break;
      const std::string destination = target + "\\" + file;
      const std::string from = linux_path(name), to = linux_path(destination);
      const int err = from.empty() || to.empty() ? ENOENT : platform::copy_file_atomically(from, to);
      // A failed copy is logged and the run goes on. The name stays out of copied, so the dynamic
      // list keeps it for the next run.
      if (err) {
        log_error("AUTO BACKUP: " + name + " -> " + destination + ": " + std::strerror(err));
      } else {
        copied.push_back(name);
      }
      // Failures count too, so a run that reaches its last file ends at 100%.
      ++done;
      VXSleep(int64_t{thread_sleep.load()} * 5);
      const std::string text = backup_progress_step(backup_progress_text(), done, count);
      set_progress(text, show_progress);
    }
  }
  // With the clear flag only the names copied leave the dynamic list.
  if (clear_dynamic && !copied.empty()) {
    // The list is read again instead of using work, so names added during the run are kept.
    if (Queue* q = history_queue(dynamic_backup_key)) {
      std::unordered_set<std::string> gone(copied.begin(), copied.end());
      Queue kept = nullptr;
      for (QueueNode* n = *q ? (*q)->head : nullptr; n; n = n->next) {
        std::string name = q_text(n);
        if (!gone.count(name)) add_q(kept, 1 << 30, name);
      }
      q_free(*q);
      *q = kept;
    }
  }
  auto_backup_running = 0;
  // Gives the panel its help text back, unless a tree build is using it.
  if (!flag_on(background_tree_make_flag)) mini_string.set(mini_help_str.get());
  return LOOP_CONTINUE;
}

int tree_auto_execute_thread() {
  TRACE_FUNC();
  // Execute and backup share this flag, so one kind also refuses the other.
  if (!claim(auto_backup_busy_flag)) {
    say_time_cleanup("**  Unable to run Auto execute procedure because BACKUP already in Progress!", 2000);
    return 0;
  }
  // The flag was free, so an earlier thread is past its run; it is joined before the object is
  // started again.
  execute_thread.join_for(-1);
  // If the thread cannot start, nothing else would release the flag and later starts would be
  // refused.
  if (!execute_thread.start("auto execute", [](const std::atomic<bool>&) { VXTreeAutoExecuteThread(); }))
    auto_backup_busy_flag = 0;
  return 0;
}

int tree_auto_backup_thread() {
  TRACE_FUNC();
  if (!claim(auto_backup_busy_flag)) {
    say_time_cleanup("**  Unable to run Backup procedure because BACKUP already in Progress!", 2000);
    return 0;
  }
  // Done on the caller's thread before the worker starts, and only once the claim has succeeded,
  // so a refused start leaves the marks alone.
  if (flag_on(auto_backup_clear_flag)) clear_shown_backup_marks();
  backup_thread.join_for(-1);
  if (!backup_thread.start("auto backup", [](const std::atomic<bool>&) { VXTreeAutoBackupThread(); }))
    auto_backup_busy_flag = 0;
  return 0;
}

int tree_timer_thread() {
  TRACE_FUNC();
  // A thread still at work is left to finish; joining it here would block the caller while a
  // message waits for its answer.
  if (timer_thread.running()) return 0;
  timer_thread.join_for(-1);
  timer_thread.start("timer beeps", [](const std::atomic<bool>&) { VXTreeTimerProc(); });
  return 0;
}

void join_auto_workers() {
  execute_thread.join_for(-1);
  backup_thread.join_for(-1);
  timer_thread.join_for(-1);
}
