/*
 * Carries out delete, secure delete, rename, touch and attribute changes on list items and keeps
 * the matching file_list entry in step with the disk. The per-item functions check and confirm
 * first, then hand a file name to a lower function that makes the system call and returns its
 * code. Entries are changed in place, never erased, so item numbers stay usable after a delete or
 * rename. In host mode delete and rename go through an outside communication program instead and
 * set ask_new_mf_list. A result of 27 from a question ends the operation and is passed up to the
 * caller.
 */
#include "filelist/rename_delete.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/progress.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "core/window.h"
#include "filelist/copy.h"
#include "filelist/error_log.h"
#include "filelist/host_transfer.h"
#include "filelist/item_paths.h"
#include "filelist/list_rows.h"
#include "filelist/marks.h"
#include "include/file_functions.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/drives.h"

// Shared input text: touch_files reads the date and time from it, so it must be filled before
// do_touch runs. get_pc_file_proc offers it as the default file name and stores the accepted
// answer in it.
std::string entry_text;

namespace {

// Guards each use of an item number as an index; touch_files and re_name_proc accept a number
// outside the list and then just leave the entries alone.
bool valid(int n) { return n >= 0 && n < static_cast<int>(file_list.size()); }

// Blank text gives 0, so an entry already wiped by delete_update takes nothing from the byte
// totals.
double size_of(const FileListEntry& e) { return std::atof(e.size_text.c_str()); }

// The remainder keeps a non-negative value to exactly two characters, which stamp_entry relies on
// when it takes [0] and [1]: 7 gives "07".
std::string two_digits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v % 100);
  return buf;
}

// The attribute's wording for messages, paired with its bit in the file mode.
struct AttributeRow {
  const char* name;
  uint16_t bit;
};
// Function numbers 29 to 36 form two runs of four in the same order, so 29 and 33 both give
// ARCHIVE and 36 gives (36 - 29) % 4 = 3, READ ONLY. The range itself is checked in
// get_pc_file_proc.
AttributeRow attribute_of(int f) {
  switch ((f - 29) % 4) {
    case 0: return {"ARCHIVE", platform::ATTR_ARCHIVE};
    case 1: return {"SYSTEM", platform::ATTR_SYSTEM};
    case 2: return {"HIDDEN", platform::ATTR_HIDDEN};
    default: return {"READ ONLY", platform::ATTR_READONLY};
  }
}

// The entry's date and time texts from a packed stamp.
void stamp_entry(FileListEntry& e, uint16_t date, uint16_t time) {
  // DOS date layout: five bits of day, four of month, seven of years since 1980. 0x5A21 splits
  // into day 1, month 1 and 45 years, so 1 January 2025.
  const int day = date & 0x1F, month = (date >> 5) & 0x0F, years = (date >> 9) & 0x7F;
  const std::string d = two_digits(day);
  e.day_text[0] = d[0];
  e.day_text[1] = d[1];
  // A month below 10 gets a leading blank, while the day gets a leading zero.
  e.month_text[0] = month >= 10 ? '1' : ' ';
  e.month_text[1] = static_cast<char>('0' + month % 10);
  // The year's own last two digits, as the list shows them (the tens
  // counted on from '8' would run past '9' after 1999).
  const std::string y = two_digits((1980 + years) % 100);
  e.year_text[0] = y[0];
  e.year_text[1] = y[1];
  // The packed time holds seconds in steps of two, so the shown second is always even.
  const int hour = (time >> 11) & 0x1F, minute = (time >> 5) & 0x3F, second = (time & 0x1F) * 2;
  char buf[16];
  // The masks above cap each number at two digits, so the text is exactly the eight characters
  // copied into time_text.
  std::snprintf(buf, sizeof buf, "%2d:%02d:%02d", hour, minute, second);
  for (int i = 0; i < 8; ++i) e.time_text[i] = buf[i];
  e.write_date = date;
  e.write_time = time;
}

}  // namespace

// Returns 0 when the file is gone, 2 when it was not there to begin with, otherwise whatever
// check_if_readonly_prob makes of the error. The message is left empty on success and holds the
// text to show or log on failure; showing it is up to the caller.
int do_delete(const std::string& path, std::string& message) {
  TRACE_FUNC();
  const std::string failed = "DELETE FAILED: ";
  int rc = platform::DosDelete(path);
  message.clear();
  switch (rc) {
    case 0: return 0;
    case 2: message = message_format("%s%s not found!", {"DELETE FAILED: Error - ", path}); return 2;
    case 3: message = message_format("%s%s Path not found!", {"DELETE FAILED: Error - ", path}); break;
    case 5: message = message_format("%sAccess to File: %s was denied!", {"DELETE FAILED: Error - ", path}); break;
    case 26:
      message = message_format("%s%c is not a DOS Disk!", {failed, path.empty() ? std::string("?") : path.substr(0, 1)});
      break;
    case 32:
    // Each round opens and closes the file for reading, deletes again and waits 125 ms if it is
    // still in use, so twenty rounds give up after about two and a half seconds.
    case 36: {
      // The file is in use: a few more tries before giving up.
      for (int tries = 0; tries < 20 && (rc == 32 || rc == 36); ++tries) {
        int fd = -1;
        if (platform::open_for_reading(platform::host_path(path), false, fd) == 0) platform::file_system().close(fd);
        rc = platform::DosDelete(path);
        if (rc == 32 || rc == 36) platform::DosSleep(125);
      }
      if (rc == 0) return 0;
      // The file vanished between two tries, which is what was wanted, so this counts as success,
      // unlike a 2 on the very first try.
      if (rc == 2) return 0;
      message = message_format(rc == 36 ? "%sFILE: %s SHARING buffer error!" : "%sFILE: %s SHARING error!", {failed, path});
      break;
    }
    case 206:
      // The name is too long for DosDelete, so the file is removed directly by its host path
      // before this is called a failure.
      if (platform::remove_file(platform::host_path(path)) == 0) return 0;
      message = message_format("%sFILENAME: %s exceeded range!", {failed, path});
      break;
    default: message = message_format("%sFILENAME: %s unknown error!!", {failed, path}); break;
  }
  // The remaining errors get a second chance here. A 0 means nothing is left to report, so the
  // text prepared above must be dropped.
  const int retried = check_if_readonly_prob(rc, 15, -1, "DELETE", path, "");
  if (retried == 0) message.clear();
  return retried;
}

// Turns the entry into a placeholder row: a starred word as its name, blank texts and no marks.
// The entry stays in file_list, because erasing it would shift the number of every later item.
void delete_update(int function_number, int item, int secure) {
  if (!valid(item)) return;
  FileListEntry& e = file_list[static_cast<size_t>(item)];
  const int f = function_number;
  // In the show-all list the untag and unbackup functions get a different word, so that such a row
  // is not taken for a deleted file.
  if (mode_on(mb::show_all_mode) && (is_cmd_untag(f) || is_cmd_unbackup_dynamic(f) || is_cmd_unbackup_permanent(f)))
    e.name = "*REMOVED";
  else
    e.name = secure ? "*SDELETED" : "*DELETED";
  e.ext.clear();
  e.fn.clear();
  e.ft.clear();
  e.fm.clear();
  e.real_name.clear();
  e.location = "0";
  e.size_text = std::string(8, ' ');
  for (char& c : e.time_text) c = ' ';
  e.time_text[5] = e.time_text[6] = e.time_text[7] = ' ';
  e.year_text[0] = e.year_text[1] = e.month_text[0] = e.month_text[1] = e.day_text[0] = e.day_text[1] = ' ';
  // With the marks at 0 the row no longer counts as marked, tagged or backed up.
  e.mark = e.tag = e.backup = e.binary = 0;
}

// With secure set, copy_proc first works over the file, and a failure there stops the delete. With
// delete_flag 0 that pass is the whole job and the entry stays as it is. Returns 0 when done (also
// for a directory or a bad item number, which are skipped), 2 when the file was already gone, 27
// when stopped, -1 on failure, or the refusal code of general_setup_proc.
int delete_proc(int function_number, int item, const std::string& confirm_verb, int secure, int delete_flag,
                int window_type, int single_question) {
  TRACE_FUNC();
  if (!valid(item) || (file_list[static_cast<size_t>(item)].attrib & platform::ATTR_DIRECTORY)) return 0;
  std::string name, path;
  if (int r = general_setup_proc(function_number, item, confirm_verb.empty() ? 0 : 1, name, path, window_type))
    return r;
  // The question can change the secure choice passed in, so it has to come before the first use of
  // secure. The by_rename answer is not used here.
  if (single_question && is_cmd_delete(function_number)) {
    int16_t by_rename = 0, secure_answer = static_cast<int16_t>(secure);
    if (test_move_rename(function_number, "", by_rename, secure_answer) == 27) return 27;
    secure = secure_answer;
  }
  // The host command and the totals below read this copy; delete_update blanks the live entry.
  const FileListEntry before = file_list[static_cast<size_t>(item)];
  int result = 0;
  std::string text;
  if (secure) {
    disp_confirm_proc(16, item, name, "");
    const int r = copy_proc(16, name, "");
    if (r == 27) return 27;
    if (r != 0) {
      // A non-zero result keeps the delete below from running, so a file whose secure pass failed
      // stays on the disk.
      result = 1;
      text = delete_flag ? "DELETE FAILED due to SECURE delete procedure problems!!"
                         : "SECURE FAILED due to FILE READING/WRITING problems!!";
    }
  }
  if (delete_flag && result == 0) {
    if (mode_on(mb::host_mode)) {
      // The communication program may draw over the display, so the screen is kept and put back
      // around the call.
      auto screen = save_screen();
      const int r = communicate(8, host_session_delete.get(), before.fn, before.ft, before.fm);
      restore_screen(screen.get());
      if (r != 0) {
        text = "Delete Failed!";
        result = -1;
      }
    } else {
      disp_confirm_proc(15, item, name, "");
      result = do_delete(name, text);
    }
  }
  // Failures other than 27 are reduced to -1 here, so a caller never sees the system's own number.
  // With the error log active the text goes to the log, where an answer of 27 stops the run;
  // otherwise it is shown for two seconds, except for error 5, which gets no message at this
  // point.
  if (result != 0 && result != 2 && result != 27) {
    if (mode_on(mb::error_log_active)) {
      result = elog_proc(text) == 27 ? 27 : -1;
    } else {
      if (result != 5 && !text.empty()) say_time_cleanup(text, 2000);
      result = -1;
    }
    return result;
  }
  // A file that was already missing is handled like a deleted one, since its entry has to go as
  // well; the user is only told about it when no error log is active.
  if ((result == 0 || result == 2) && delete_flag) {
    if (result == 2 && !mode_on(mb::error_log_active)) say_time_cleanup(text, 2000);
    WindowRecord* w = current_window;
    const double size = size_of(before);
    if (w) {
      if (before.mark == 1 || before.mark == 3) {
        if (--w->marked_count <= 0) {
          w->marked_count = 0;
          w->marked_bytes = 0;
        }
      } else {
        w->marked_bytes -= size;
      }
      w->total_bytes -= size;
    }
    // A gone file keeps no tag or backup.
    if (!mode_on(mb::host_mode)) unqueue_marks(name);
    delete_update(function_number, item, secure);
    if (mode_on(mb::host_mode)) ask_new_mf_list = 1;
  }
  return result;
}

// Builds a name from a pattern, position by position: '?' keeps the old character, '*' keeps the
// rest of the old name and ends the work, anything else replaces the character. "REPORT" with
// "A?C*" gives A, E, C and then "ORT", so "AECORT". The text is appended, so result must start
// empty.
void parse_name(std::string& result, const std::string& old_name, const std::string& pattern) {
  size_t at = 0;
  for (char c : pattern) {
    if (c == '*') {
      if (at < old_name.size()) result += old_name.substr(at);
      return;
    }
    if (c == '?') {
      if (at < old_name.size()) result += old_name[at];
    } else {
      result += c;
    }
    if (at < old_name.size()) ++at;
  }
}

// The numbers are C errno values (2 no entry, 13 no access, 18 other device), not DOS return
// codes; re_name_proc translates before calling. Any other number, such as its -1, gives the
// general text.
void re_name_error(int error_number, std::string& text) {
  switch (error_number) {
    case 13: text = "RENAME ERROR: ERROR ACCESSING NEW OR OLD PATH"; break;
    case 2: text = "RENAME ERROR: OLD PATH NO LONGER EXISTS.  REMAKE THE TREE!!"; break;
    case 18: text = "RENAME ERROR: CAN NOT MOVE A FILE TO A DIFFERENT DEVICE"; break;
    default: text = "ERROR: RENAME FAILED!!!"; break;
  }
}

// Does the rename proper. Returns 0 when done, -5 when old and new name are the same, -1 with
// error_text filled on failure; in host mode it may return the answer from run_on_screen. It does
// not restore the entry after a failure, which is left to re_name.
int re_name_proc(int, int item, const std::string& old_name, const std::string& new_name, std::string& error_text) {
  TRACE_FUNC();
  if (mode_on(mb::host_mode)) {
    if (old_name == new_name || new_name == "* *") return -5;
    // The host command program renames: clear, the rename command with the
    // old and the new fn ft fm, Enter; an empty text is no argument.
    std::vector<std::string> argv{commun_cmd_prog.get()};
    for (const std::string& word : std::vector<std::string>{commun_cmd_clear.get(), host_session_rename.get()})
      if (!word.empty()) argv.push_back(word);
    // A host name is "fn ft fm", and each of the three words has to be an argument of its own.
    for (const std::string& name : {old_name, new_name})
      for (const std::string& word : platform::split_words(name)) argv.push_back(word);
    if (!commun_cmd_enter.get().empty()) argv.push_back(commun_cmd_enter.get());
    auto screen = save_screen();
    int answer = 0;
    const int rc = run_on_screen(argv, "Communication", argv[0], answer);
    restore_screen(screen.get());
    // Only a program that could not be found leaves the entry alone. After every other outcome the
    // row is marked *RENAMED, whatever the exit code was.
    if (rc == -1 && platform::last_run_error() == rc_os::FILE_NOT_FOUND) return answer;
    if (valid(item)) {
      file_list[static_cast<size_t>(item)].name = "*RENAMED";
      file_list[static_cast<size_t>(item)].ext.clear();
    }
    ask_new_mf_list = 1;
    return 0;
  }
  // Cuts after the last backslash or colon: "C:\DIR\A.TXT" gives the directory "C:\DIR\" and the
  // bare name "A.TXT".
  const size_t cut = new_name.find_last_of("\\:");
  const std::string bare = cut == std::string::npos ? new_name : new_name.substr(cut + 1);
  if (old_name == new_name || bare == "*.*") return -5;
  // The new name is one name in the same directory.
  const size_t old_cut = old_name.find_last_of("\\:");
  const std::string old_dir = old_cut == std::string::npos ? "" : old_name.substr(0, old_cut + 1);
  const std::string new_dir = cut == std::string::npos ? "" : new_name.substr(0, cut + 1);
  // The directory parts are compared as text, so both names must carry the same lead or both must
  // have none. A different lead would make this a move.
  if (bare.empty() || bare.find_first_of("/\\:") != std::string::npos || old_dir != new_dir) {
    re_name_error(-1, error_text);
    return -1;
  }
  std::string from = old_name, to = new_name;
  // Bare names are completed from the current directory. The tag and backup queues hold full
  // names, so rename_queued below would not find a bare one.
  if (old_dir.empty()) join_dir_path(from, current_path.get(), old_name);
  if (new_dir.empty()) join_dir_path(to, current_path.get(), new_name);
  // A rename never replaces a file (only a change of case of one name).
  if (platform::file_exists(platform::host_path(to), false) && !same_file_paths(from, to)) {
    re_name_error(-1, error_text);
    return -1;
  }
  const int rc = platform::DosMove(from, to);
  if (rc != 0) {
    // DOS codes become the errno numbers that re_name_error knows.
    re_name_error(rc == rc_os::FILE_NOT_FOUND ? 2 : rc == rc_os::NOT_SAME_DEVICE ? 18 : rc == rc_os::ACCESS_DENIED ? 13 : rc,
                  error_text);
    return -1;
  }
  if (valid(item)) set_MF_name(item);
  // The shown TAG or BACKUP list keeps the file under its new name.
  if (mode_on(mb::tag_list_mode)) rename_queued(tag_queue(), from, to);
  // A name can be in both backup queues at once, so both are updated; a queue without the name is
  // left as it was.
  if (mode_on(mb::dynamic_backup_list_mode)) {
    rename_queued(dynamic_backup_queue(), from, to);
    rename_queued(permanent_backup_queue(), from, to);
  }
  return 0;
}

// Renames one item, either by a pattern or by letting the user edit the name on its row. The entry
// itself is changed first and serves as the source of the new name, so a refused edit, a refused
// confirmation or a failed rename must put the saved copy back.
int re_name(int item, int pattern_flag, const std::string& confirm_verb, const std::string& pattern) {
  TRACE_FUNC();
  if (!valid(item)) return -1;
  FileListEntry& e = file_list[static_cast<size_t>(item)];
  const FileListEntry saved = e;
  const bool host = mode_on(mb::host_mode);
  std::string old_name;
  if (host) {
    old_name = e.fn + " " + e.ft + " " + e.fm;
  } else {
    std::string path = current_path.get();
    if (int r = check_os2_disk_drive(path, 1)) return r;
    old_name = entry_file_name(e);
  }
  const char sep = host ? ' ' : '.';
  if (pattern_flag) {
    // Splits at the last separator, so "A.B.TXT" has the type "TXT". A pattern without one gives
    // an empty type and drops the extension: "NEW*" turns OLDFILE.TXT into NEWFILE.
    const size_t at = pattern.rfind(sep);
    const std::string name_part = at == std::string::npos ? pattern : pattern.substr(0, at);
    const std::string type_part = at == std::string::npos ? "" : pattern.substr(at + 1);
    std::string a, b;
    if (host) {
      // Both parts are built from the saved copy, so changing the entry cannot disturb the source.
      // The host's fm has no pattern and stays.
      parse_name(a, saved.fn, name_part);
      parse_name(b, saved.ft, type_part);
      e.fn = a;
      e.ft = b;
    } else {
      parse_name(a, saved.name, name_part);
      parse_name(b, saved.ext, type_part);
      e.name = a;
      e.ext = b;
      e.real_name.clear();
    }
  } else {
    // The editor needs the screen row of the item: the window's first data row plus the cursor
    // row, or row 3 when there is no window.
    const int row = (current_window ? current_window->first_data_row : 3) + (current_window ? current_window->cursor_row : 0);
    const int r = host ? edit_mf_name(row, item) : edit_pc_name(row, item);
    if (r != 0) {
      file_list[static_cast<size_t>(item)] = saved;
      return r;
    }
  }
  FileListEntry& now = file_list[static_cast<size_t>(item)];
  std::string new_name = host ? now.fn + " " + now.ft + " " + now.fm
                              : now.name + (now.ext.empty() ? "" : ".") + now.ext;
  if (int r = confirm_proc(14, item, 1, confirm_verb.empty() ? 0 : 1, old_name, new_name)) {
    file_list[static_cast<size_t>(item)] = saved;
    return r;
  }
  // In these two lists the directory comes from the item rather than from current_path, so it is
  // put before both names. Without it re_name_proc would look in the current directory. This
  // follows the confirmation, which therefore shows the short names.
  if (!host && (mode_on(mb::show_all_mode) || mode_on(mb::missing_dir_mode))) {
    std::string dir;
    setup_path(item, dir);
    const std::string lead = dir.empty() || dir.back() == '\\' ? dir : dir + "\\";
    old_name = lead + old_name;
    new_name = lead + new_name;
  }
  std::string text;
  const int r = re_name_proc(0, item, old_name, new_name, text);
  // Both kinds of failure reach the caller as -1; only the message tells them apart.
  if (r != 0 && r != 27) {
    say_time_cleanup(r == -5 ? "ERROR: ATTEMPTING TO RENAME TO THE SAME FILE NAME!!!!!" : text, 2000);
    file_list[static_cast<size_t>(item)] = saved;
    return -1;
  }
  return r;
}

// Reads a date and time typed over the template MM/DD/YR HH:MM:SS, in either order. The caller
// must set all six fields to 999, which means "not given" on the way in and "leave this part of
// the stamp alone" on the way out. Returns 1 for a wrong separator or trailing characters,
// otherwise 0.
int convert_date(const std::string& text, int& month, int& day, int& year, int& hour, int& minute, int& second) {
  TRACE_FUNC();
  const std::string up = [&] {
    std::string u = text;
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
  }();
  auto sep_ok = [](char c) { return c == '/' || c == '-' || c == ':'; };
  bool bad = false;
  bool time_first = false;
  // The date half still shows its template, so only the time is read, from offset 9. "MM/DD/YR
  // 10:30" sets hour and minute and leaves the rest at 999.
  const bool time_only = up.rfind("MM/DD/YR ", 0) == 0;
  if (time_only) {
    int a = 999, b = 999, c = 999;
    char s1 = 0, s2 = 0, s3 = 0;
    const int n = std::sscanf(text.c_str() + 9, "%2d%c%2d%c%2d%c", &a, &s1, &b, &s2, &c, &s3);
    if (n >= 1) hour = a;
    if (n >= 3) minute = b;
    if (n >= 5) second = c;
    if ((n >= 2 && !sep_ok(s1)) || (n >= 4 && !sep_ok(s2)) || n >= 6) bad = true;
  } else if (!text.empty()) {
    int v[6] = {999, 999, 999, 999, 999, 999};
    char s[5] = {0, 0, 0, 0, 0};
    const int n = std::sscanf(text.c_str(), "%2d%c%2d%c%2d %2d%c%2d%c%2d%c", &v[0], &s[0], &v[1], &s[1], &v[2], &v[3],
                              &s[2], &v[4], &s[3], &v[5], &s[4]);
    time_first = text.size() > 2 && text[2] == ':';
    // A single number is taken as the day: "15" means the 15th of the current month, with the
    // clock filling in the rest.
    if (n == 1) {
      day = v[0];
    } else if (n > 1) {
      int* order[6] = {&month, &day, &year, &hour, &minute, &second};
      // A colon as the third character means the time comes first, as in "10:30:00 12/25/24", so
      // the same six values go to the fields in the other order.
      if (time_first) {
        int* t[6] = {&hour, &minute, &second, &month, &day, &year};
        for (int i = 0; i < 6; ++i) order[i] = t[i];
      }
      for (int i = 0; i < 6; ++i)
        if (v[i] != 999) *order[i] = v[i];
      // The 2nd, 4th, 7th and 9th conversions are separators, so the count n tells how many of
      // them were really read and can be checked.
      const int seps = n >= 11 ? 4 : n >= 9 ? 4 : n >= 7 ? 3 : n >= 4 ? 2 : 1;
      for (int i = 0; i < seps && i < 4; ++i)
        if (s[i] && !sep_ok(s[i])) bad = true;
      if (n >= 11) bad = true;  // a character after the last number
    }
  }
  // Fields by position where the scan stopped early.
  auto at = [&](int pos, int& field, const char* placeholder, bool ok) {
    // Handles text where a template word stopped the scan. A field is read only if it is still
    // unset, its template word is gone and the expected separator follows. In "MM/15/YR HH:MM:SS"
    // the scan reads nothing, but the day is found at offset 3.
    if (field != 999 || up.find(placeholder) != std::string::npos || !ok) return;
    if (pos < static_cast<int>(text.size()) && std::isdigit(static_cast<unsigned char>(text[pos])))
      field = std::atoi(text.c_str() + pos);
  };
  auto ch = [&](size_t i, char c) { return i < text.size() && text[i] == c; };
  if (!time_only && !text.empty()) {
    if (!time_first) {
      at(0, month, "MM", ch(2, '/'));
      at(3, day, "DD", ch(5, '/'));
      at(6, year, "YR", ch(8, '/'));
      at(0, hour, "HH", ch(2, ':'));
      at(3, minute, "MM", ch(5, ':'));
      at(6, second, "SS", ch(8, ':'));
    } else {
      at(9, month, "MM", ch(11, '/'));
      at(12, day, "DD", ch(14, '/'));
      at(15, year, "YR", text.size() > 16);
      at(9, hour, "HH", ch(11, ':'));
      at(12, minute, "MM", ch(14, ':'));
      at(15, second, "SS", text.size() > 16);
    }
  }
  if (bad) return 1;
  std::time_t now = platform::clock().wall_time();
  std::tm t{};
  localtime_r(&now, &t);
  const bool nothing = month == 999 && day == 999 && year == 999 && hour == 999 && minute == 999 && second == 999;
  // Empty text or the untouched template means the current time. Other text in which no number was
  // found leaves all fields at 999, so the touch writes back the date and time the file had.
  if (text.empty() || up == "MM/DD/YR HH:MM:SS" || nothing) {
    if (text.empty() || up == "MM/DD/YR HH:MM:SS") {
      month = t.tm_mon + 1;
      day = t.tm_mday;
      // This counts from 1900, so 2025 is 125; touch_files accepts that form as well as two
      // digits.
      year = t.tm_year;
      hour = t.tm_hour;
      minute = t.tm_min;
      second = t.tm_sec;
    }
    return 0;
  }
  // Missing fields come from the clock unless one half still shows its template. "12/25/24" gets
  // the present time, while "12/25/24 HH:MM:SS" keeps the file's own time.
  if (!time_only && !(up.size() >= 17 && up.compare(9, 8, "HH:MM:SS") == 0)) {
    if (month == 999) month = t.tm_mon + 1;
    if (day == 999) day = t.tm_mday;
    if (year == 999) year = t.tm_year;
    if (hour == 999) hour = t.tm_hour;
    if (minute == 999) minute = t.tm_min;
    if (second == 999) second = t.tm_sec;
  }
  return 0;
}

// Sets the file's write stamp from entry_text and then the entry's texts. Returns 0 also when the
// source check refuses the file or the typed stamp is bad; other results are error codes that
// do_touch passes on to check_if_readonly_prob.
int touch_files(const std::string& path, int item) {
  TRACE_FUNC();
  if (check_stat_source(path, nullptr) != 0) return 0;
  platform::HFile h = -1;
  uint16_t action = 0;
  // Opens only an existing file and shuts out other users while the stamp is read and rewritten.
  // From here on every way out has to close the handle.
  int rc = platform::DosOpen(path, h, action, 0, 0, platform::OPEN_ACTION_OPEN_IF_EXISTS,
                             platform::OPEN_ACCESS_WRITEONLY | platform::OPEN_SHARE_DENYREADWRITE);
  if (rc != 0) return test_os2_open_error(rc, path);
  int month = 999, day = 999, year = 999, hour = 999, minute = 999, second = 999;
  platform::FileStatus info;
  platform::DosQFileInfo(h, 1, info);
  if (convert_date(entry_text, month, day, year, hour, minute, second) != 0) {
    platform::DosClose(h);
    Say_time_confirm_cleanup("BAD time/date Stamp!  Can't perform TOUCH Feature! ", 0, 0);
    return 0;
  }
  // Starts from the file's present stamp; each given field replaces just its own bits, so the
  // fields left at 999 keep their old value.
  uint16_t date = info.write_date, time = info.write_time;
  if (day != 999) date = static_cast<uint16_t>((date & ~0x1F) | (day & 0x1F));
  if (month != 999) date = static_cast<uint16_t>((date & ~0x1E0) | ((month & 0x0F) << 5));
  if (year != 999) {
    // Two-digit years 00-79 are 2000-2079; a full year less 1900 as well.
    int full = year >= 100 ? 1900 + year : year < 80 ? 2000 + year : 1900 + year;
    // An entry of 24 becomes 2024 and is stored as 44; 125 from the clock becomes 2025 and is
    // stored as 45.
    date = static_cast<uint16_t>((date & 0x1FF) | (((full - 1980) & 0x7F) << 9));
  }
  if (hour != 999) time = static_cast<uint16_t>((time & 0x07FF) | ((hour & 0x1F) << 11));
  if (minute != 999) time = static_cast<uint16_t>((time & ~0x07E0) | ((minute & 0x3F) << 5));
  // Halved to fit five bits, so 31 is stored as 15 and shows as 30.
  if (second != 999) time = static_cast<uint16_t>((time & ~0x1F) | ((second / 2) & 0x1F));
  platform::FileStatus out = info;
  out.write_date = date;
  out.write_time = time;
  // The copied status still carries the old write_ns, which does not belong to the new time.
  out.write_ns = 0;
  rc = platform::DosSetFileInfo(h, 1, out);
  // The close runs even when setting the stamp failed, and its own error counts only if there was
  // none before.
  const int close_rc = platform::DosClose(h);
  if (rc == 0) rc = close_rc;
  if (rc != 0) {
    Say_time_confirm_cleanup(message_format("DosSetFileInfo error!! %d ", {rc}), 0, 0);
    return rc;
  }
  // The list shows the new stamp only after both calls have succeeded.
  if (valid(item)) stamp_entry(file_list[static_cast<size_t>(item)], date, time);
  return 0;
}

int do_touch(int function_number, int item, const std::string& confirm_verb, int window_type) {
  TRACE_FUNC();
  std::string name, path;
  if (int r = general_setup_proc(function_number, item, confirm_verb.empty() ? 0 : 1, name, path, window_type))
    return r;
  const int r = touch_files(name, item);
  const std::string fname = file_function_names[function_number];
  return check_if_readonly_prob(r, function_number, item, fname, name, "");
}

// Flips one attribute of a file: the name comes from a prompt when ask_flag is set, and path is
// then not used. Returns 0 when done, -1 for a function number outside 29 to 36, the prompt's
// status when it is not 1, or the system's error code.
int get_pc_file_proc(int function_number, int ask_flag, const std::string& path) {
  TRACE_FUNC();
  if (function_number < 29 || function_number > 36) return -1;
  const AttributeRow a = attribute_of(function_number);
  std::string name = path;
  if (ask_flag) {
    // Stands in when there is no 'N' history; being static, it lasts from call to call.
    static Queue own_history;
    Queue* history = history_queue('N');
    std::string buffer = entry_text;
    const int status = get_destination_req(message_format("Enter PC FILE name to set/toggle %s ATTRIBUTE: ", {a.name}),
                                           buffer, history ? *history : own_history, 0, 0, 2, 0);
    if (status != 1) return status;
    entry_text = buffer;
    name = buffer;
  }
  uint16_t attr = 0;
  if (int rc = platform::DosQFileMode(name, attr)) return rc;
  // The present state on the disk decides the direction, so the same command sets the attribute
  // one time and removes it the next.
  const bool on = (attr & a.bit) != 0;
  attr = static_cast<uint16_t>(on ? attr & ~a.bit : attr | a.bit);
  if (ask_flag)
    say_time_cleanup(message_format("%s %s", {message_format(on ? "Removing %s ATTRIBUTE for file: "
                                                                 : " Setting %s ATTRIBUTE for file: ",
                                                              {a.name}),
                                              name}),
                     500);
  // The mode that was read can include the directory bit, which is taken out of the value written
  // back.
  const int rc = platform::DosSetFileMode(name, static_cast<uint16_t>(attr & ~platform::ATTR_DIRECTORY));
  if (rc != 0) {
    std::string text;
    switch (rc) {
      case 2: text = message_format("Error: Can't find file: %s !", {name}); break;
      case 3: text = message_format("Error: Bad file path: %s !", {name}); break;
      case 5: text = message_format("Error: file access denied for: %s !", {name}); break;
      case 32: text = message_format("Error: file sharing violation for: %s !", {name}); break;
      case 108: text = message_format("Error: drive locked for file: %s !", {name}); break;
      default: text = message_format("Error: Can't Set %s ATTRIBUTE for file: %s !", {a.name, name}); break;
    }
    if (mode_on(mb::error_log_active))
      elog_proc(text);
    else
      say_time_cleanup(text, ask_flag ? 2000 : 1000);
  }
  vx_clear_messages();
  return rc;
}

// Changes the attribute of a list item after refusing deleted or renamed rows and asking for
// confirmation.
int do_attributes(int item, const std::string& confirm_verb, int function_number, int) {
  TRACE_FUNC();
  if (int refused = check_deleted_renamed_proc(function_number, item)) return refused;
  std::string name;
  setup_filename(item, name, 1);
  if (int r = confirm_proc(function_number, item, 1, confirm_verb.empty() ? 0 : 1, name, "")) return r;
  const int rc = get_pc_file_proc(function_number, 0, name);
  // The disk bit was flipped, so the same bit is flipped in the entry. This relies on the two
  // having agreed beforehand.
  if (rc == 0 && valid(item)) file_list[static_cast<size_t>(item)].attrib ^= static_cast<int16_t>(attribute_of(function_number).bit);
  return rc;
}

// Shows the item's name in the progress box and does nothing when no box is up.
void display_filename(int item) {
  if (!progress_box_shown()) return;
  // Raised only around setup_filename and put back at once, because the setting is global and
  // other name lookups would see it too.
  item_path_suppressed = 1;
  std::string name;
  setup_filename(item, name, 0);
  item_path_suppressed = 0;
  // Cut or padded to exactly 23 characters, so a short name fully covers a longer one shown before
  // it.
  if (name.size() > 23) name.resize(23);
  name.resize(23, ' ');
  put_screen(0, progress_box_position.current_dir_row, progress_box_position.current_dir_column, name,
             message_fore_color.load(), message_back_color.load());
}
