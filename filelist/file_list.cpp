// The file-list model and loader: the directory search with its patterns,
// exclusions and date filters, the multi-directory lists from the tag,
// backup and SHOW ALL queues, the host list file, and the freeing of a list.
#include "filelist/file_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/clock_thread.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/queue.h"
#include "core/window.h"
#include "filelist/item_paths.h"
#include "filelist/list_rows.h"
#include "filelist/marks.h"
#include "filelist/show_all.h"
#include "filelist/sort_find.h"
#include "platform/file_ops.h"
#include "platform/name_case.h"
#include "platform/paths.h"
#include "platform/text_width.h"
#include "state/current_path.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/dir_scans.h"
#include "tree/drives.h"
#include "tree/tree_cursor.h"
#include "tree/tree_model.h"

int32_t file_list_allocated = 0;
// Counts additions across a whole SHOW ALL walk: load_directory raises it but never zeroes it,
// load_from_queue zeroes it on a reset, and array_size_error_proc prints it.
int32_t list_added_count = 0;

namespace {

// Records of one directory-search call.
constexpr uint16_t search_batch = 300;
// The queues of full file names hold at most this many.
constexpr int queue_limit = 20000;
// The host list file's lines are read this far.
constexpr size_t host_line_width = 255;
constexpr int no_files_message_ms = 500;
constexpr int search_error_ms = 2000;
constexpr int wait_box_pause_ms = 125;

// The no-files message of get_files_list is not shown after a load that
// reported its own failure.
bool load_failure_reported = false;

// May be null when no list window exists, so each helper below tests the pointer before it touches
// the counts.
WindowRecord* window() { return current_window; }

void reset_window_counts() {
  if (WindowRecord* w = window()) {
    w->item_count = 0;
    w->marked_count = 0;
    w->marked_bytes = 0;
    w->total_bytes = 0;
  }
}

// Called once an entry has passed its filters, so the total covers listed files alone. atof skips
// the blanks that right-align size_text, and a double holds sums beyond 32 bits.
void add_total_bytes(const FileListEntry& e) {
  if (WindowRecord* w = window()) w->total_bytes += std::atof(e.size_text.c_str());
}

void set_window_count(int count) {
  if (WindowRecord* w = window()) w->item_count = count;
}

// Upper-case comparison of two ASCII texts.
bool equal_ignoring_case(const std::string& a, const std::string& b) {
  // Only a-z is folded; other bytes must be identical, so two accented letters that differ in case
  // count as different.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Writes exactly two characters and no terminator, so 7 gives "07". The extra % 10 drops the
// hundreds: 123 gives "23" instead of a character outside the digits.
void put2(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10 % 10);
  out[1] = static_cast<char>('0' + value % 10);
}

// The date and time texts of a packed stamp.
void set_date_texts(FileListEntry& e, uint16_t date, uint16_t time) {
  // The date word holds the years since 1980 in its top 7 bits, then 4 bits of month and 5 of day:
  // 23151 is 45 * 512 + 3 * 32 + 15, so 2025, March, 15.
  const int year = 1980 + (date >> 9);
  const int month = (date >> 5) & 0x0F;
  const int day = date & 0x1F;
  const int hours = time >> 11;
  const int minutes = (time >> 5) & 0x3F;
  // The time word keeps seconds in steps of two, so an odd second cannot come out of it.
  const int seconds = (time & 0x1F) * 2;
  put2(e.year_text, year % 100);
  put2(e.month_text, month);
  // Month and hour show a blank for a leading zero (" 3"), while day, minutes and seconds keep
  // theirs ("05").
  if (month < 10) e.month_text[0] = ' ';
  put2(e.day_text, day);
  put2(e.time_text, hours);
  if (hours < 10) e.time_text[0] = ' ';
  // time_text is eight fixed columns, hh:mm:ss, filled in place.
  e.time_text[2] = ':';
  put2(e.time_text + 3, minutes);
  e.time_text[5] = ':';
  put2(e.time_text + 6, seconds);
  e.write_date = date;
  e.write_time = time;
}

// A two-digit year of a text: 00-79 are 2000-2079.
int full_year(int two_digits) { return two_digits < 80 ? 2000 + two_digits : 1900 + two_digits; }

// The moment a date filter compares: year, month, day, hours, minutes, seconds.
struct Stamp {
  // The most significant field comes first, so date_filter_answer can compare by index and stop at
  // the first difference.
  int field[6] = {0, 0, 0, 0, 0, 0};
};

// Unpacks the same bit layout as set_date_texts, but into numbers with the full year, for
// comparing instead of showing.
Stamp stamp_of(uint16_t date, uint16_t time) {
  Stamp s;
  s.field[0] = 1980 + (date >> 9);
  s.field[1] = (date >> 5) & 0x0F;
  s.field[2] = date & 0x1F;
  s.field[3] = time >> 11;
  s.field[4] = (time >> 5) & 0x3F;
  s.field[5] = (time & 0x1F) * 2;
  return s;
}

// Columns [from, from + n) of a line, as far as it goes.
std::string columns(const std::string& line, size_t from, size_t n) {
  // substr throws when its start lies beyond the end, so a short line has to be caught here; it
  // gives empty text instead.
  return from < line.size() ? line.substr(from, n) : std::string();
}

// atoi skips leading blanks and answers 0 when there are no digits, so " 3" is 3 and blank columns
// are 0.
int number_of(const std::string& text) { return std::atoi(text.c_str()); }

// The stamp of a host list file line (month 63, day 66, year 69, time 72).
Stamp stamp_of_host_line(const std::string& line) {
  Stamp s;
  // The line carries two year digits: "97" becomes 1997, "05" becomes 2005.
  s.field[0] = full_year(number_of(columns(line, 69, 2)));
  s.field[1] = number_of(columns(line, 63, 2));
  s.field[2] = number_of(columns(line, 66, 2));
  s.field[3] = number_of(columns(line, 72, 2));
  s.field[4] = number_of(columns(line, 75, 2));
  s.field[5] = number_of(columns(line, 78, 2));
  return s;
}

// 0 when the stamp is later than the filter, else 1 (also for a malformed filter).
int date_filter_answer(const Stamp& subject, const std::string& filter) {
  // The filter is cut at any of the separators, and runs of them count as one, so "03/15/25 14:30"
  // gives five fields: month, day, year, hours, minutes.
  std::vector<std::string> fields;
  std::string field;
  for (char c : filter) {
    if (std::string(" /,;:-").find(c) != std::string::npos) {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  if (fields.size() < 3) return 1;
  for (int k = 0; k < 3; ++k) {
    // A date field longer than two characters makes the filter malformed, so "3/15/2025" lets no
    // file through.
    if (fields[static_cast<size_t>(k)].size() > 2) return 1;
  }
  // Reorders month, day, year into the year-first order of Stamp; time fields that were not given
  // stand as 0 here and are handled in the loop.
  const int wanted[6] = {full_year(number_of(fields[2])), number_of(fields[0]), number_of(fields[1]),
                         fields.size() > 3 ? number_of(fields[3]) : 0, fields.size() > 4 ? number_of(fields[4]) : 0,
                         fields.size() > 5 ? number_of(fields[5]) : 0};
  // The first field that differs decides. If all given fields are equal and some time field was
  // left out, the answer is 1: "3/15/25" rejects a file of 3/15/25 at any hour and accepts one of
  // 3/16/25. With all six fields given, an equal stamp passes.
  for (int k = 0; k < 6; ++k) {
    if (k >= 3 && fields.size() <= static_cast<size_t>(k)) return 1;
    if (subject.field[k] > wanted[k]) return 0;
    if (subject.field[k] < wanted[k]) return 1;
    if (k == 5) return 0;
  }
  return 1;
}

// Name and extension of a PC subject: the extension after the last '.',
// the name between the last '\' and it.
void split_pc_subject(const std::string& subject, std::string& name, std::string& ext) {
  const size_t slash = subject.find_last_of('\\');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = subject.find_last_of('.');
  // A '.' before the last '\' belongs to a directory, so "C:\A.B\README" has the name "README" and
  // no extension.
  if (dot == std::string::npos || dot < start) {
    name = subject.substr(start);
    ext.clear();
  } else {
    // The last '.' splits here, so "A.TAR.GZ" gives "A.TAR" and "GZ"; set_pc_structure splits the
    // same name at its first '.'.
    name = subject.substr(start, dot - start);
    ext = subject.substr(dot + 1);
  }
}

// Takes up to three blank-separated words, so "PROFILE EXEC A1" fills all three parts. Missing
// words leave their part empty and anything after the third is ignored.
void split_host_text(const std::string& text, std::string& name, std::string& type, std::string& host_mode) {
  std::string* part[3] = {&name, &type, &host_mode};
  for (std::string* p : part) p->clear();
  size_t i = 0;
  for (std::string* p : part) {
    while (i < text.size() && text[i] == ' ') ++i;
    while (i < text.size() && text[i] != ' ') *p += text[i++];
  }
}

// The directory part of a queued full name (before its last '\').
std::string directory_part(const std::string& full) {
  // The '\' itself is dropped, so "C:\X.TXT" gives "C:"; a name without one gives empty text.
  const size_t slash = full.find_last_of('\\');
  return slash == std::string::npos ? std::string() : full.substr(0, slash);
}

bool excluded(const FilespecParts& parts, const std::string& subject) {
  for (const std::string& x : parts.exclusions) {
    // With a subject given, the 0 is no list index: find_name_pos merely hands it back on a match,
    // which makes >= 0 the test for a hit.
    if (find_name_pos(x, 0, 1, 1, &subject) >= 0) return true;
  }
  return false;
}

// Whether a queued name or host file matches a pattern and no exclusion,
// and its file (or host list line) passes every date filter.
bool listed(const FilespecParts& parts, const std::string& subject, const std::string& dated) {
  // A filespec without patterns matches nothing, even when it has exclusions or date filters.
  bool matched = false;
  for (const std::string& p : parts.patterns) {
    if (find_name_pos(p, 0, 1, 1, &subject) >= 0) {
      matched = true;
      break;
    }
  }
  if (!matched || excluded(parts, subject)) return false;
  // The dates are tested last because outside host mode each test searches the disk for the file.
  for (const std::string& f : parts.date_filters) {
    if (test_file_timestamp(dated, f) != 0) return false;
  }
  return true;
}

std::string padded(const std::string& text, int width) { return platform::fit_to_width(text, width); }

void load_message(const std::string& text, int interactive) {
  // A running collection uses the flash popup. Elsewhere the message shows if the load is
  // interactive or belongs to SHOW ALL; a plain silent load reports through its return value
  // alone.
  if (mode_on(mb::show_all_collecting)) {
    say_flash_popup(text, search_error_ms);
  } else if (interactive || mode_on(mb::show_all_mode)) {
    say_time_cleanup(text, search_error_ms);
  }
}

std::string first_search_error(int rc) {
  if (rc == 3 || rc == 206) return "BAD FILESPEC encountered!  Please change filespec.";
  if (rc == 26) return "BAD DISC: This diskette/disc is not formatted for a DOS-OS/2 MACHINE!";
  return message_format("ATTENTION:  DosFindFirst error (rc=%d)", {rc});
}

// The list is full: in a SHOW ALL collection it starts again empty (the
// collection goes on filling the queue); otherwise the message, and the
// entries stay unless it was left with Escape. Answers -5 (full), -3
// (Escape) or 0 (restarted).
int list_full() {
  if (mode_on(mb::show_all_collecting)) {
    // The flag outlives this restart: load_from_queue finds it later, tells the user and rebuilds
    // the list from the queue.
    mode_set(mb::list_overflow_seen);
    clear_memory();
    reset_window_counts();
    return 0;
  }
  // The -5 passed in comes back unless the message was left with Escape, which answers 27.
  return array_size_error_proc(nullptr, nullptr, -5) == 27 ? -3 : -5;
}

// Where the entries of a plain load come from: the tree cursor, or the
// SHOW ALL walk position.
struct ItemDirectory {
  int32_t disk = 0;
  int32_t dir = 0;
  std::string location;
};

ItemDirectory item_directory(int walk_position) {
  ItemDirectory d;
  // A walk moves its own shadow position, so the entries belong to that directory and not to the
  // one under the tree cursor.
  d.disk = walk_position ? shadow_disk.load() : cur_disk.load();
  d.dir = walk_position ? shadow_dir.load() : cur_dir.load();
  if (mode_on(mb::show_all_mode)) {
    d.location = tree_entry_path(d.disk, d.dir);
  } else {
    // Outside SHOW ALL the location is a number in text form, disk * 100 + dir: disk 2 and
    // directory 37 give "237". The 64-bit product cannot overflow.
    d.location = std::to_string(static_cast<int64_t>(d.disk) * 100 + d.dir);
  }
  return d;
}

// One directory: every pattern searched in the current directory.
int load_directory(int reset, int interactive, int walk_position) {
  // Without reset the entries are appended to the list, which is how a walk gathers many
  // directories. The answer is the size of the whole list, -1 when a first search fails, -3 on
  // Escape, or -5 when the list is full and its entries stay.
  if (reset) {
    reset_window_counts();
    file_list_count = 0;
    file_list_allocated = 0;
    file_list.clear();
  }
  std::string text = pc_filespec;
  if (mode_on(mb::show_all_mode)) {
    // Several SHOW ALL modes can be on together, so the order matters: grep is tested before
    // entire, and plain SHOW ALL is what remains.
    text = mode_on(mb::grep_mode) ? grep_filespec : mode_on(mb::entire_mode) ? entire_filespec : show_all_filespec;
  }
  const FilespecParts parts = parse_filespec(text, false);

  // The mask widens the search to further kinds of entry. An exclusive kind must be in it too, or
  // the search might not return the entries that the exclusive test then keeps.
  uint16_t attr = 0;
  if (readonly_enabled.load() || readonly_exclusive.load()) attr |= platform::ATTR_READONLY;
  if (hidden_enabled.load() || hidden_exclusive.load()) attr |= platform::ATTR_HIDDEN;
  if (system_enabled.load()) attr |= platform::ATTR_SYSTEM;
  if (directories_enabled.load() || directories_exclusive.load()) attr |= platform::ATTR_DIRECTORY;
  if (archive_enabled.load()) attr |= platform::ATTR_ARCHIVE;
  // Holds at most one bit: read-only wins over hidden, and hidden over directories. 0 means no
  // restriction.
  uint16_t exclusive = 0;
  if (readonly_exclusive.load()) exclusive = platform::ATTR_READONLY;
  else if (hidden_exclusive.load()) exclusive = platform::ATTR_HIDDEN;
  else if (directories_exclusive.load()) exclusive = platform::ATTR_DIRECTORY;

  const ItemDirectory where = item_directory(walk_position);
  const bool collecting = mode_on(mb::show_all_collecting);
  std::vector<platform::FileFindBuf> buf;
  int result = 0;
  for (const std::string& pattern : parts.patterns) {
    platform::HDir h = platform::HDIR_CREATE;
    uint16_t n = search_batch;
    int rc = platform::DosFindFirst2(pattern, h, attr, buf, n, platform::FIND_LEVEL_STANDARD);
    // 18 means that no file matched this pattern, which is no error; the next pattern is still
    // searched.
    if (rc != 0 && rc != 18) {
      load_message(first_search_error(rc), interactive);
      // A real error drops everything in the list, including entries of earlier patterns and, when
      // appending, of earlier directories.
      clear_memory();
      reset_window_counts();
      return -1;
    }
    // One pass handles one batch of up to 300 records. A nonzero result (-3 or -5 from list_full)
    // ends both loops.
    while (rc == 0 && result == 0) {
      for (uint16_t i = 0; i < n && result == 0; ++i) {
        const platform::FileFindBuf& r = buf[i];
        if (exclusive && !(r.attrib & exclusive)) continue;
        // Tested before the append, so the list does not grow past the limit. In a collection
        // list_full empties the list and answers 0, and this record becomes the first of the new
        // one.
        if (static_cast<int32_t>(file_list.size()) >= file_list_limit) {
          result = list_full();
          if (result != 0) break;
        }
        // Must be read after the limit check, since list_full may just have emptied the list.
        const int index = static_cast<int>(file_list.size());
        // set_pc_structure fills an entry by its index, so the entry has to exist first; each
        // refusal below must pop it again.
        file_list.emplace_back();
        if (set_pc_structure(r, index) != 0) {
          file_list.pop_back();
          continue;
        }
        FileListEntry& e = file_list.back();
        bool kept = true;
        if (!parts.exclusions.empty() || !parts.date_filters.empty()) {
          const std::string subject = e.name + "." + e.ext;
          kept = !excluded(parts, subject);
          for (size_t f = 0; kept && f < parts.date_filters.size(); ++f) {
            // The search record already carries the stamp, so no second search through
            // test_file_timestamp is needed.
            kept = date_filter_answer(stamp_of(r.write_date, r.write_time), parts.date_filters[f]) == 0;
          }
        }
        if (!kept) {
          file_list.pop_back();
          continue;
        }
        e.location = where.location;
        // In SHOW ALL the location holds the path itself; a plain list also needs the tree
        // indexes.
        if (!mode_on(mb::show_all_mode)) {
          e.dir_index = where.dir;
          e.disk_index = where.disk;
        }
        add_total_bytes(e);
        // The queue of full names is what lasts from a collection, as the list may restart at any
        // time. The statistics are refreshed at every tenth file.
        if (collecting) {
          std::string full;
          join_dir_path(full, where.location, entry_file_name(e));
          add_q_unique(show_all_queue, queue_limit, full);
          ++list_added_count;
          if (list_added_count % 10 == 0) show_all_stats();
        }
      }
      if (result != 0) break;
      // The call uses n both ways: it takes the room for records and gives back how many came, so
      // it must be set again before each call.
      n = search_batch;
      rc = platform::DosFindNext(h, buf, n);
      // A failure in mid-search keeps the entries read so far; the test after DosFindClose then
      // skips the remaining patterns.
      if (rc != 0 && rc != 18 && interactive) {
        say_time_cleanup(message_format("ATTENTION:  DosFindNext error (rc=%d)", {rc}), search_error_ms);
      }
    }
    // Comes before the exits below so that the search handle is released on each of them.
    platform::DosFindClose(h);
    file_list_allocated = static_cast<int32_t>(file_list.size());
    if (rc != 0 && rc != 18) break;
    if (result == -3) {
      clear_memory();
      reset_window_counts();
      return -3;
    }
    if (result != 0) break;
  }
  // A SHOW ALL collection appends directory after directory: trimming
  // after each would copy the whole list every time.
  if (!collecting) file_list.shrink_to_fit();
  file_list_allocated = static_cast<int32_t>(file_list.size());
  show_all_stats();
  set_window_count(static_cast<int>(file_list.size()));
  return result == -5 ? -5 : static_cast<int>(file_list.size());
}

const char* building_text() {
  if (mode_on(mb::tag_list_mode)) return "Building requested Tag Files list.    Please wait...";
  if (mode_on(mb::dynamic_backup_list_mode)) return "Building requested Backup Files list.  Please wait...";
  if (mode_on(mb::permanent_backup_list_mode)) return "Building Permanent Backup Files list.  Please wait...";
  return "Building requested Showall Files list.   Please wait...";
}

// The queue and filespec of the multi-directory list kind.
Queue* list_queue() {
  // building_text, list_queue and list_filespec test the modes in the same order, which keeps wait
  // text, queue and filespec of one kind together. A new list kind has to go into all three.
  if (mode_on(mb::tag_list_mode)) return history_queue('T');
  if (mode_on(mb::dynamic_backup_list_mode)) return history_queue('O');
  if (mode_on(mb::permanent_backup_list_mode)) return history_queue('N');
  return &show_all_queue;
}

const std::string& list_filespec() {
  if (mode_on(mb::tag_list_mode)) return tag_filespec;
  if (mode_on(mb::dynamic_backup_list_mode) || mode_on(mb::permanent_backup_list_mode)) return backup_filespec;
  return show_all_filespec;
}

// A TAG, BACKUP or SHOW ALL list from the files of its queue.
int load_from_queue(int reset, int interactive) {
  static_cast<void>(interactive);
  if (mode_on(mb::show_all_list_mode)) {
    // An earlier collection overflowed and left only its last part in the list. The flag is
    // cleared so that this is reported once; Escape, or any answer but 1 from
    // new_filespec_tree_test, cancels. Going on forces a reset, so the partial list is replaced
    // from the queue.
    if (mode_on(mb::list_overflow_seen)) {
      mode_clear(mb::list_overflow_seen);
      if (array_size_error_proc(nullptr, nullptr, 0) == 27) return -3;
      if (new_filespec_tree_test() != 1) return -3;
      reset = 1;
    }
    // While the hold is on, the list in memory is answered as it stands and the queue is not read.
    if (mode_on(mb::show_all_hold)) return static_cast<int>(file_list.size());
  }
  if (reset) {
    reset_window_counts();
    file_list.clear();
    file_list_count = 0;
    list_added_count = 0;
  }
  const FilespecParts parts = parse_filespec(list_filespec(), false);
  const bool tag_list = mode_on(mb::tag_list_mode);
  const bool backup_list = mode_on(mb::dynamic_backup_list_mode) || mode_on(mb::permanent_backup_list_mode);
  Queue* q = list_queue();
  std::unique_ptr<AreaBlock> box;
  bool box_shown = false;
  bool full = false;
  // Both the pointer and the queue behind it may be null; the loop then runs zero times and the
  // list stays as it was.
  for (QueueNode* node = q && *q ? (*q)->head : nullptr; node; node = node->next) {
    const std::string name = q_text(node);
    // A queued full name serves twice: as the text for the patterns and as the file whose date is
    // looked up.
    if (!listed(parts, name, name)) continue;
    if (static_cast<int32_t>(file_list.size()) >= file_list_limit) {
      // Only noted here, so that the message appears after the wait box has been dealt with.
      full = true;
      continue;
    }
    // The box waits for the first name that passes, so a queue without a match shows none.
    if (!box_shown) {
      say_middle(box, padded(building_text(), 60), 3, 0);
      box_shown = true;
    }
    const int index = static_cast<int>(file_list.size());
    file_list.emplace_back();
    // The queue holds just names, so size, date and attributes are scanned now. A name for which
    // the scan fails is dropped from the list but stays in the queue.
    if (set_edit_item(name, index) != 0) {
      file_list.pop_back();
      continue;
    }
    FileListEntry& e = file_list.back();
    e.location = directory_part(name);
    add_total_bytes(e);
    e.mark = 0;
    // The flags follow from the list's kind: everything in a tag list is tagged, everything in a
    // backup list is a backup.
    e.tag = tag_list ? 1 : 0;
    e.backup = backup_list ? 1 : 0;
    ++list_added_count;
  }
  if (box_shown) say_middle(box, "", 4, 0);
  file_list.shrink_to_fit();
  set_window_count(static_cast<int>(file_list.size()));
  // The answer is ignored: even after Escape the entries loaded up to the limit are kept and
  // counted.
  if (full) array_size_error_proc(nullptr, nullptr, 0);
  return static_cast<int>(file_list.size());
}

// nstrncpy over the columns of a host list line.
std::string host_field(const std::string& line, size_t from, size_t width) {
  std::string out;
  nstrncpy(out, columns(line, from, width), static_cast<int>(width));
  return out;
}

// The host list from the host list file.
int load_host_list() {
  reset_window_counts();
  file_no = 0;
  file_list_allocated = 0;
  file_list.clear();
  std::string contents;
  const std::string file = lst_file_name.get();
  if (platform::read_whole_file(platform::host_path(file), contents) != 0) {
    say_time_cleanup(message_format("Can't open a NEW MF FILE list file: %s", {file}), search_error_ms);
    // The failure has been shown, so get_files_list must not add its no-files message to the 0
    // returned here.
    load_failure_reported = true;
    return 0;
  }
  const FilespecParts parts = parse_filespec(host_filespec, true);
  size_t at = 0;
  while (at < contents.size()) {
    size_t end = contents.find('\n', at);
    if (end == std::string::npos) end = contents.size();
    std::string line = contents.substr(at, std::min(end - at, host_line_width));
    // Moves on from the true line end, not from the cut at 255 columns, so the tail of an overlong
    // line is not read as a line of its own.
    at = end + 1;
    // Lines are split at '\n' alone, so a file with CR LF endings leaves a '\r' to remove.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Columns count from 0, so this looks at the second and third character; such lines are not
    // file entries.
    if (columns(line, 1, 2) == "##") continue;
    const std::string fn = host_field(line, 7, 9);
    const std::string ft = host_field(line, 16, 9);
    const std::string fm = host_field(line, 25, 9);
    if (fn.empty()) continue;  // a line that names no file (a blank line)
    // Rebuilds the blank-separated form that split_host_text takes apart again inside
    // find_name_pos.
    const std::string subject = fn + " " + ft + " " + fm;
    if (!listed(parts, subject, line) || static_cast<int32_t>(file_list.size()) >= file_list_limit) continue;
    FileListEntry& e = file_list.emplace_back();
    e.fn = fn;
    e.name = fn;
    e.ft = ft;
    e.fm = fm;
    e.binary = static_cast<int16_t>(set_type(ft, e.ext, static_cast<int>(file_list.size()) - 1));
    std::string size = columns(line, 55, 8);
    // A blank size becomes 0, right-aligned in the same eight columns as a real one.
    e.size_text = size.find_first_not_of(' ') == std::string::npos ? "       0" : size;
    const std::string time = columns(line, 72, 8);
    // copy_n reads a fixed number of characters, so blanks are appended first; without them a
    // short line would be read past its end.
    std::copy_n((time + std::string(8, ' ')).begin(), 8, e.time_text);
    std::copy_n((columns(line, 66, 2) + "  ").begin(), 2, e.day_text);
    std::copy_n((columns(line, 63, 2) + "  ").begin(), 2, e.month_text);
    std::copy_n((columns(line, 69, 2) + "  ").begin(), 2, e.year_text);
    const Stamp s = stamp_of_host_line(line);
    // The packed year has 7 bits, which covers 1980 to 2107. Outside that range the entry keeps
    // its texts and its initial packed stamp.
    if (s.field[0] >= 1980 && s.field[0] <= 2107) {
      // The reverse of stamp_of: 03/15/25 becomes 45 * 512 + 3 * 32 + 15 = 23151. The masks keep a
      // bad column from spilling into its neighbour's bits.
      e.write_date = static_cast<uint16_t>(((s.field[0] - 1980) << 9) | ((s.field[1] & 0x0F) << 5) | (s.field[2] & 0x1F));
      // Seconds are halved to fit 5 bits, so 21 is stored as 10 and reads back as 20.
      e.write_time = static_cast<uint16_t>(((s.field[3] & 0x1F) << 11) | ((s.field[4] & 0x3F) << 5) | ((s.field[5] / 2) & 0x1F));
    }
    add_total_bytes(e);
  }
  file_list.shrink_to_fit();
  set_window_count(static_cast<int>(file_list.size()));
  file_list_count = static_cast<int32_t>(file_list.size());
  return static_cast<int>(file_list.size());
}

std::string no_files_text() {
  if (mode_on(mb::tag_list_mode))
    return message_format("No Files exist in TAG FILE QUEUE for file spec: %s!", {tag_filespec});
  if (mode_on(mb::dynamic_backup_list_mode))
    return message_format("No Files exist in DYNAMIC BACKUP FILE QUEUE for file spec: %s!", {backup_filespec});
  if (mode_on(mb::permanent_backup_list_mode))
    return message_format("No Files exist in PERMANENT BACKUP FILE QUEUE for file spec: %s!", {backup_filespec});
  if (mode_on(mb::show_all_list_mode))
    return message_format("No Files exist in SHOW ALL FILE QUEUE for file spec: %s!", {show_all_filespec});
  const bool host = mode_on(mb::host_mode);
  return message_format("Generating %s filename list..\n\n   NO FILES found for filespec: [%s]!",
                        {host ? host_disk_display_name() : current_path.get(), host ? host_filespec : pc_filespec});
}

}  // namespace

bool multi_directory_list() {
  // pc_load sends exactly these kinds to load_from_queue; in host mode it does not ask.
  return mode_on(mb::tag_list_mode) || mode_on(mb::dynamic_backup_list_mode) ||
         mode_on(mb::permanent_backup_list_mode) || mode_on(mb::show_all_list_mode);
}

FilespecParts parse_filespec(const std::string& text, bool host) {
  // Works in two passes: patterns up to the first bracketed token, then every bracketed group.
  // "*.C *.H {TEST*.*} [1/1/25]" gives the patterns "*.C" and "*.H", the exclusion "TEST*.*" and
  // the date filter "1/1/25".
  FilespecParts parts;
  // A blank separates PC patterns but is part of a host one: "PROFILE EXEC,MY* *" is two host
  // patterns of two words each.
  const std::string separators = host ? "(),;:-" : "(),;:- ";
  bool patterns_open = true;
  size_t i = 0;
  while (patterns_open && i < text.size()) {
    while (i < text.size() && separators.find(text[i]) != std::string::npos) ++i;
    size_t end = i;
    while (end < text.size() && separators.find(text[end]) == std::string::npos) ++end;
    std::string token = text.substr(i, end - i);
    i = end;
    if (host) {
      const size_t first = token.find_first_not_of(' ');
      const size_t last = token.find_last_not_of(' ');
      token = first == std::string::npos ? std::string() : token.substr(first, last - first + 1);
    }
    // Separators at the end of the text leave an empty token, which must not become a pattern.
    if (token.empty()) continue;
    if (token[0] == '{' || token[0] == '[') {
      patterns_open = false;
      break;
    }
    // A bracket may follow a pattern directly: "*.C{A.C}" leaves the pattern "*.C", and the second
    // pass picks up the exclusion.
    token = token.substr(0, token.find_first_of("{["));
    if (host) token = token.substr(0, token.find_last_not_of(' ') + 1);
    parts.patterns.push_back(token);
  }
  // Starts again from the beginning, since the first pass may have stopped at or cut through a
  // bracket.
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '{' && text[k] != '[') continue;
    const char close = text[k] == '{' ? '}' : ']';
    const size_t end = text.find(close, k + 1);
    // A group is kept whole as one item, blanks included. Without its closing bracket it runs to
    // the end of the text.
    std::string part = text.substr(k + 1, end == std::string::npos ? std::string::npos : end - k - 1);
    (text[k] == '{' ? parts.exclusions : parts.date_filters).push_back(part);
  }
  return parts;
}

int get_files_list(int sort, int interactive, int reset, int forget_position, int view_type, int walk_position) {
  TRACE_FUNC();
  // The flag is off while loading and is put back just before the one return; an added early
  // return would have to restore it too.
  const bool box_was_shown = view_box_shown.exchange(false);
  set_display_variables(view_type);
  const bool host = mode_on(mb::host_mode);
  std::unique_ptr<AreaBlock> wait_box;
  bool waited = false;
  if (interactive && IsFloppy(current_path.get()) == 0 && !(host && (host_refresh_pending || query.load()))) {
    if (file_list.empty()) {
      std::string text = message_format("Generating %s filename list.  Please wait...",
                                        {host ? host_disk_display_name() : current_path.get()});
      // A long path would make the box too wide, so past 75 columns the text goes without it.
      if (platform::display_width(text) > 75) text = "Generating filename list.  Please wait...";
      say_middle(wait_box, text, 3, 0);
      waited = true;
    }
  }
  int result;
  load_failure_reported = false;
  // An ENTIRE list already in memory is not searched again, whatever reset says; it is just
  // counted and, if asked for, sorted anew.
  if (!file_list.empty() && mode_on(mb::show_all_mode) && mode_on(mb::entire_mode)) {
    set_window_count(file_list_count);
    result = file_list_count;
  } else {
    // The mark, tag and backup toggles describe the old entries, so a new load starts them over.
    toggle_mark_all_state = 0;
    toggle_tag_all_state = 0;
    toggle_backup_all_state = 0;
    if (forget_position) reset_list_position();
    result = host ? list_mf_files(interactive) : pc_load(reset, interactive, walk_position);
  }
  if (waited) {
    say_middle(wait_box, "", 4, 0);
    VXSleep(wait_box_pause_ms);
  }
  // A full list is still usable, so -5 turns into its number of entries and counts as success.
  if (result == -5) result = static_cast<int>(file_list.size());
  if (result < 1) {
    if (interactive && !mode_on(mb::show_all_mode)) VXClearClock();
    // Has to be read before result is overwritten with -2, or an Escape during the load would look
    // like an empty list.
    const bool cancelled = result == -3;
    result = -2;
    if (cancelled) {
      result = -3;
    } else if (interactive && !load_failure_reported) {
      // Leaving the message with Escape also turns "no files" (-2) into "cancelled" (-3).
      if (Say_time_confirm_cleanup(no_files_text(), no_files_message_ms / 1000, 1) == 27) result = -3;
    }
    clear_memory();
  } else {
    if (sort) do_sort(result);
    result = 0;
  }
  view_box_shown.store(box_was_shown);
  return result;
}

int pc_load(int reset, int interactive, int walk_position) {
  TRACE_FUNC();
  int count;
  try {
    if (mode_on(mb::host_mode)) {
      count = load_host_list();
    } else if (multi_directory_list()) {
      count = load_from_queue(reset, interactive);
    } else {
      count = load_directory(reset, interactive, walk_position);
    }
  } catch (const std::bad_alloc&) {
    // The list is released before the message is built, because memory has just run out and the
    // message text needs some.
    clear_memory();
    reset_window_counts();
    array_size_error_proc(nullptr, nullptr, 0);
    load_failure_reported = true;
    return -2;
  }
  // The entries stay in the list, so the count must be set here as well.
  if (count == -5) {
    file_list_count = static_cast<int32_t>(file_list.size());
    return -5;
  }
  if (count <= 0) {
    clear_memory();
    return count < 0 ? count : 0;
  }
  file_list_count = count;
  return count;
}

void clear_memory() {
  TRACE_FUNC();
  // Swapping with an empty vector gives the memory back, which clear() would not do. References
  // and indexes into the list are invalid afterwards, and the window's counts are left to
  // reset_window_counts.
  std::vector<FileListEntry>().swap(file_list);
  file_list_count = 0;
}

void clear_memory_item(int n, int with_location) {
  TRACE_FUNC();
  if (n < 0 || n >= static_cast<int>(file_list.size())) return;
  FileListEntry& e = file_list[static_cast<size_t>(n)];
  if (with_location) e.location.clear();
  for (std::string* t : {&e.name, &e.ext, &e.fn, &e.ft, &e.fm, &e.size_text, &e.real_name}) t->clear();
  // These are fixed columns without a terminator, so they are emptied with blanks.
  std::fill(std::begin(e.time_text), std::end(e.time_text), ' ');
  std::fill(std::begin(e.day_text), std::end(e.day_text), ' ');
  std::fill(std::begin(e.month_text), std::end(e.month_text), ' ');
  std::fill(std::begin(e.year_text), std::end(e.year_text), ' ');
}

int set_pc_structure(const platform::FileFindBuf& record, int n) {
  if (n < 0 || n >= static_cast<int>(file_list.size())) return -1;
  FileListEntry& e = file_list[static_cast<size_t>(n)];
  // The first '.' splits: "A.TAR.GZ" becomes "A" and "TAR.GZ".
  const size_t dot = record.name.find('.');
  if (dot == std::string::npos) {
    e.name = record.name;
    e.ext.clear();
  } else {
    e.name.assign(record.name, 0, dot);
    e.ext.assign(record.name, dot + 1, std::string::npos);
  }
  // Refuses "." since both of its parts are empty, but not "..", whose extension is ".". The
  // nonzero answer tells load_directory to pop the entry.
  if ((e.name.empty() || e.name[0] == ' ') && e.ext.empty()) {
    clear_memory_item(n, 0);
    return -1;
  }
  // Only a name that ends in '.' is not given back by its two parts.
  if (dot != std::string::npos && e.ext.empty()) e.real_name = record.name;
  else e.real_name.clear();
  set_date_texts(e, record.write_date, record.write_time);
  char size[24];
  // Right-aligned in eight columns; a larger size simply takes more, and 24 characters hold any
  // 64-bit number.
  std::snprintf(size, sizeof size, "%8lld", static_cast<long long>(record.size));
  e.size_text = size;
  e.attrib = static_cast<int16_t>(record.attrib);
  set_MF_name(n);
  return 0;
}

int set_edit_item(const std::string& path, int n) {
  TRACE_FUNC();
  // The shared scan wants a count and a sum; neither is used here, as the result goes into entry
  // n.
  int count = 0;
  double sum = 0;
  return VXGenGetFilesDirs(SCAN_REFRESH_ENTRY, path, count, sum, n, 0);
}

double get_special_edit_file_size(const std::string& path) {
  TRACE_FUNC();
  static double size = 0;
  int count = 0;
  // The variable is static, so without this a scan that stores nothing would answer with the
  // previous file's size.
  size = 0;
  VXGenGetFilesDirs(SCAN_FILE_SIZE, path, count, size, 0, 0);
  return size;
}

int test_file_timestamp(const std::string& subject, const std::string& filter) {
  TRACE_FUNC();
  if (mode_on(mb::host_mode)) {
    // A line too short to hold its date has none to compare.
    if (subject.size() < 71) return 1;
    return date_filter_answer(stamp_of_host_line(subject), filter);
  }
  std::vector<platform::FileFindBuf> buf;
  platform::HDir h = platform::HDIR_CREATE;
  uint16_t n = 1;
  // Every kind of entry the list shows is dated, not only normal files.
  const uint16_t every_kind = platform::ATTR_HIDDEN | platform::ATTR_SYSTEM | platform::ATTR_DIRECTORY;
  const int rc = platform::DosFindFirst(subject, h, every_kind, buf, n);
  if (rc == 0) platform::DosFindClose(h);
  // A file that cannot be found has no date and fails the filter, so listed leaves it out.
  if (rc != 0 || n == 0) return 1;
  return date_filter_answer(stamp_of(buf[0].write_date, buf[0].write_time), filter);
}

int find_match(const std::string& subject, const std::string& pattern, int exact) {
  std::string result;
  // DosEditName applies the pattern to the subject as an edit, and the pattern matches if the
  // subject comes out unchanged. "READ*" turns "README" into "README", a match, but "WRITER" into
  // "READER", no match.
  if (platform::DosEditName(1, subject, pattern, result, 80) == 0 && equal_ignoring_case(result, subject)) return 0;
  if (exact) return -1;
  // Without exact the pattern may match anywhere: each tail is edited, and the result need only be
  // the start of that tail. "EAD" is found in "README" at the tail "EADME".
  for (size_t start = 0; start < subject.size(); ++start) {
    const std::string tail = subject.substr(start);
    if (platform::DosEditName(1, tail, pattern, result, 80) != 0) continue;
    if (result.size() <= tail.size() && equal_ignoring_case(result, tail.substr(0, result.size()))) return 0;
  }
  return -1;
}

int find_name_pos(const std::string& pattern, int n, int split_at_dot, int exact, const std::string* subject) {
  std::string name, ext, pattern_name, pattern_ext;
  if (mode_on(mb::host_mode)) {
    std::string unused;
    // Only the first two words are compared in host mode; the third word of subject and pattern is
    // split off and ignored.
    if (subject) {
      split_host_text(*subject, name, ext, unused);
    } else if (n >= 0 && n < static_cast<int>(file_list.size())) {
      name = file_list[static_cast<size_t>(n)].fn;
      ext = file_list[static_cast<size_t>(n)].ft;
    }
    split_host_text(pattern, pattern_name, pattern_ext, unused);
  } else {
    if (subject) {
      split_pc_subject(*subject, name, ext);
    } else if (n >= 0 && n < static_cast<int>(file_list.size())) {
      name = file_list[static_cast<size_t>(n)].name;
      ext = file_list[static_cast<size_t>(n)].ext;
    }
    // The pattern splits at its first '.', the subject at its last.
    const size_t dot = pattern.find('.');
    if (split_at_dot && dot != std::string::npos) {
      pattern_name = pattern.substr(0, dot);
      pattern_ext = pattern.substr(dot + 1);
    } else {
      // Without a split the pattern's first 8 characters stand for the name and the extension
      // stays open, so "README" also matches "README.TXT".
      pattern_name = pattern.substr(0, 8);
    }
  }
  bool match;
  if (exact) {
    // An empty half of the pattern accepts anything. If both halves are empty, an exact search
    // matches nothing, while the search below matches every entry.
    match = !(pattern_name.empty() && pattern_ext.empty()) &&
            (pattern_name.empty() || find_match(name, pattern_name, 1) == 0) &&
            (pattern_ext.empty() || find_match(ext, pattern_ext, 1) == 0);
  } else {
    match = (pattern_name.empty() || find_match(name, pattern_name, 0) == 0) &&
            (pattern_ext.empty() || find_match(ext, pattern_ext, 0) == 0);
  }
  // The index is returned as given, and 0 is a valid hit, so the result has to be tested with >=
  // 0.
  return match ? n : -1;
}

int array_size_error_proc(const char* head, const char* tail, int result) {
  TRACE_FUNC();
  std::string text;
  if (head) {
    text = head;
  } else if (mode_on(mb::show_all_mode)) {
    text = message_format("File List too LARGE.  Can't display all %d files!", {list_added_count});
  } else {
    text = "File List too LARGE.  Can't display all the files!";
  }
  text += "\n\n\n" + message_format("Memory (64K segments) size limitation %d items!", {file_list_limit}) + "\n\n\n";
  text += tail ? tail : "     Change filespec to minimize list size!     ";
  text += "\n";
  // Callers choose what going on means by the result they pass in, such as -5 in list_full; Escape
  // overrides it with 27.
  return Say_time_confirm_cleanup(text, 2, 0) == 27 ? 27 : result;
}

void do_eliminate_dups() {
  TRACE_FUNC();
  if (mode_on(mb::host_mode) || mode.load() == special_edit_mode) return;
  // Equal names meet after the sort, whatever their case; among the
  // entries equal without regard to case only the byte-equal ones go.
  auto same_folded = [](const FileListEntry& a, const FileListEntry& b) {
    return equal_ignoring_case(a.name, b.name) && equal_ignoring_case(a.ext, b.ext) &&
           equal_ignoring_case(a.location, b.location);
  };
  auto same = [](const FileListEntry& a, const FileListEntry& b) {
    return a.name == b.name && a.ext == b.ext && a.location == b.location && a.real_name == b.real_name;
  };
  // kept is where the next surviving entry goes, and run is the start of the current group of
  // names equal but for case.
  size_t kept = 0;
  size_t run = 0;
  const size_t count = file_list.size();
  for (size_t i = 0; i < count; ++i) {
    FileListEntry& e = file_list[i];
    if (kept > 0 && same_folded(file_list[kept - 1], e)) {
      bool duplicate = false;
      // The whole group is searched because byte-equal names need not be adjacent: of readme,
      // README, readme the third equals the first and goes, and two remain.
      for (size_t k = run; k < kept && !duplicate; ++k) duplicate = same(file_list[k], e);
      if (duplicate) continue;
    } else {
      run = kept;
    }
    // Skipped while nothing has been removed yet, since an entry must not be moved onto itself.
    if (kept != i) file_list[kept] = std::move(e);
    ++kept;
  }
  const int removed = static_cast<int>(count - kept);
  file_list.resize(kept);
  if (removed > 0) {
    if (WindowRecord* w = window()) w->item_count = std::max(0, w->item_count - removed);
    file_list_count = std::max(0, file_list_count - removed);
  }
}

void store_current_dir_filespec() {
  TRACE_FUNC();
  const int cap = n_queue.load();
  auto add = [cap](char key, const std::string& text) {
    // history_queue may answer null, in which case that text is not stored.
    if (Queue* q = history_queue(key)) add_q_unique(*q, cap, text);
  };
  add('D', current_path.get());
  for (const std::string* text : {&entire_filespec, &show_all_filespec, &grep_filespec, &tag_filespec,
                                  &backup_filespec}) {
    // The five filespecs share one queue, so equal ones are offered to it repeatedly and
    // add_q_unique has to sort that out.
    add('X', *text);
  }
  add('F', pc_filespec);
  add('V', host_filespec);
}

void set_list_filespecs(const std::string& filespec) {
  TRACE_FUNC();
  pc_filespec = filespec;
  for (std::string* kept : {&tag_filespec, &backup_filespec, &show_all_filespec, &grep_filespec, &entire_filespec}) {
    *kept = filespec;
  }
  // The host filespec does not come from the argument but from the three host name fields, joined
  // by blanks as split_host_text expects them.
  host_filespec = host_fname.get() + " " + host_ftype.get() + " " + host_fmode.get();
}
