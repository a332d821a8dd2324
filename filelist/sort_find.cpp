/*
 * Sorts the file list by an order the user types and finds entries by text in lists, popups and
 * the directory tree. new_sort merges the typed letters into sort_key_text, and do_sort turns them
 * into key codes before it compares anything, so compare depends on the codes of the latest sort.
 * tcase_find is the entry to searching: it gets the text, hands trees to tcase_find_proc and sends
 * other windows through a hook. find_next_name gives one match per call and keeps its place in
 * name_search, so a new search has to be started before it can be continued.
 */
#include "filelist/sort_find.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "core/field_editor.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "filelist/view_box.h"
#include "include/command_numbers.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/beep.h"
#include "platform/name_case.h"
#include "state/current_path.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/tree_cursor.h"
#include "tree/tree_screen.h"

// One letter per key, the most important first. Only the first sort_key_count letters are used,
// and key_of decides what each means in the present kind of list.
std::string sort_key_text = "ntdsmp";
int16_t sort_key_count = 5;
int16_t sort_key_list[6] = {0, 0, 0, 0, 0, 0};
std::string popup_find_text;
std::string tree_find_name;
std::string tree_find_path;
// Set when a Find Next comes to its end without a match; the next Find Next then starts over
// instead of resuming.
int16_t tree_find_exhausted = 0;

namespace {

enum SortKey : int16_t { key_fn, key_ft, key_fm, key_name, key_ext, key_location, key_date, key_size };

int16_t key_count_for_list() {
  return mode_on(mb::host_mode) || mode_on(mb::show_all_mode) ? 6 : 5;
}

// The key code of one letter, or -1 when it sets none.
int key_of(char letter, bool host) {
  // Setting bit 0x20 makes an ASCII capital small: 'E' (0x45) becomes 'e' (0x65). 'e' and 't' both
  // stand for the extension.
  switch (letter | 0x20) {
    case 'n': return host ? key_fn : key_name;
    case 'e':
    case 't': return host ? key_ft : key_ext;
    case 'm': return host ? key_fm : -1;
    case 'd': return key_date;
    case 'p': return key_location;
    case 's': return key_size;
    default: return -1;
  }
}

// Empty and deleted entries stay behind all others, whether the order is ascending or descending.
bool goes_last(const FileListEntry& e) {
  return (e.name.empty() && e.ext.empty()) || e.name == "*DELETED" || e.name == "*SDELETED";
}

const std::string& text_of(const FileListEntry& e, int key) {
  switch (key) {
    case key_fn: return e.fn;
    case key_ft: return e.ft;
    case key_fm: return e.fm;
    case key_name: return e.name;
    case key_ext: return e.ext;
    default: return e.location;
  }
}

// Folds ASCII letters only ('a' 97 becomes 65). The unsigned type makes bytes above 127 sort after
// the letters; as negative numbers they would come first.
unsigned char folded(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 32) : u;
}

// The whole time stamp as one number: the packed stamp of the file system,
// else (a host list) the texts, two-digit years 00-79 meaning 2000-2079.
int64_t date_key(const FileListEntry& e) {
  // The date lies above the 16 bits of the time, so a later day wins whatever the hour: date 1
  // with time 0 gives 65536, date 0 with time 65535 stays below it.
  if (e.write_date != 0 || e.write_time != 0) return (int64_t{e.write_date} << 16) | e.write_time;
  auto two = [](const char* t) {
    int v = 0;
    // A character that is not a digit counts as 0, so " 7" reads as 7 and a blank field as 0.
    for (int i = 0; i < 2; ++i) v = v * 10 + (t[i] >= '0' && t[i] <= '9' ? t[i] - '0' : 0);
    return v;
  };
  int year = two(e.year_text);
  year += year < 80 ? 2000 : 1900;
  int64_t seconds = 0;
  // The parts start at places 0, 3 and 6, which steps over the separators: 01:02:03 gives 3723
  // seconds.
  for (int part = 0; part < 3; ++part) seconds = seconds * 60 + two(e.time_text + part * 3);
  // Five decimal places are kept for the seconds, enough for the 86399 of a full day. March 5,
  // 2024 at 01:02:03 becomes 2024030503723.
  return ((int64_t{year} * 100 + two(e.month_text)) * 100 + two(e.day_text)) * 100000 + seconds;
}

// A size text as a number (its separators skipped); -1 when it holds no
// number (a directory's text), so that those come first, equal.
int64_t size_key(const std::string& text) {
  int64_t v = 0;
  bool digits = false;
  for (char c : text) {
    // "1,234" gives 1234. A letter or bracket, as in "<DIR>", ends the reading with -1, and an
    // empty text gives -1 as well.
    if (c >= '0' && c <= '9') {
      v = v * 10 + (c - '0');
      digits = true;
    } else if (c != ' ' && c != ',' && c != '.') {
      return -1;
    }
  }
  return digits ? v : -1;
}

// Brings a 64-bit difference down to -1, 0 or 1. Returned as an int directly it could lose its
// high bits, and a difference of 2 to the 32nd would look equal.
int sign(int64_t d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

// One key: the difference, or 0 when the next key decides.
int compare_key(const FileListEntry& a, const FileListEntry& b, int key) {
  if (key == key_date) return sign(date_key(a) - date_key(b));
  if (key == key_size) return sign(size_key(a.size_text) - size_key(b.size_text));
  const std::string& x = text_of(a, key);
  const std::string& y = text_of(b, key);
  const size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) {
    const int d = folded(x[i]) - folded(y[i]);
    if (d != 0) return d;
  }
  if (key == key_location) return 0;
  // Texts equal over their common length are ordered by length, the shorter first: "AB" before
  // "ABC".
  return sign(static_cast<int64_t>(x.size()) - static_cast<int64_t>(y.size()));
}

// Run at every sort, because the same letter means another field in a host list: 'n' is key_fn
// there and key_name elsewhere.
void fill_sort_keys() {
  sort_key_count = key_count_for_list();
  const bool host = mode_on(mb::host_mode);
  for (int i = 0; i < sort_key_count && i < static_cast<int>(sort_key_text.size()); ++i) {
    const int key = key_of(sort_key_text[static_cast<size_t>(i)], host);
    if (key >= 0) sort_key_list[i] = static_cast<int16_t>(key);
  }
}

void wait_box(std::unique_ptr<AreaBlock>& area, const std::string& text, int action, int counter_off = 1) {
  // The offset is changed for this one call and put back after it. A box put up with action 3 has
  // to be taken down with action 4 and the same area.
  const int16_t offset = middle_box_offset.load();
  middle_box_offset = 1;
  say_middle(area, text, action, counter_off);
  middle_box_offset = offset;
}

std::string order_words(bool host, bool show_all) {
  std::string words;
  for (int i = 0; i < sort_key_count && i < static_cast<int>(sort_key_text.size()); ++i) {
    const char c = static_cast<char>(sort_key_text[static_cast<size_t>(i)] | 0x20);
    const char* w = c == 'n'               ? "NAME"
                    : c == 'e' || c == 't' ? "EXT"
                    : c == 'd'             ? "DATE"
                    : c == 's'             ? "SIZE"
                    : c == 'm' && host     ? "MODE"
                    : c == 'p' && show_all ? "PATH"
                                           : nullptr;
    // A letter without meaning in this list is left out: 'm' outside a host list, 'p' outside SHOW
    // ALL. "ntds" reads NAME EXT DATE SIZE.
    if (!w) continue;
    if (!words.empty()) words += ' ';
    words += w;
  }
  return words;
}

// The sixteen list popups that keep a search text of their own.
bool own_find_text(int code) {
  static constexpr int codes[] = {151, 171, 180, 181, 182, 183, 184, 185, 186, 187, 188, 194, 195, 198, 200, 245};
  return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}
std::map<int, std::string>& popup_own_texts() {
  static std::map<int, std::string> texts;
  return texts;
}

// The name-search position between calls of find_next_name.
struct NameSearch {
  // Pass 3 means that no search is under way: find_next_name answers -1 until a new one is
  // started. start is the entry from which the search began.
  int pass = 3;
  int next = 0;
  int start = 0;
} name_search;

bool upper_contains(const std::string& row, const std::string& text) {
  // Only the row is folded here, so text must already be in upper case. Characters after the first
  // 255 of a row are not searched.
  return platform::upper(row.substr(0, 255)).find(text) != std::string::npos;
}

int dir_name_of(const std::string& path) {
  // Gives the place of the last '\', or -1 when there is none; the caller tests for that.
  return static_cast<int>(path.find_last_of('\\'));
}

// An index to sort and the first 16 bytes of its first key (folded text,
// or the number of the date and size keys); 0 where the entries decide.
struct SortItem {
  uint64_t head = 0;
  uint64_t tail = 0;
  int32_t index = 0;
  bool last = false;
};

SortItem sort_item(int i) {
  const FileListEntry& e = file_list[static_cast<size_t>(i)];
  SortItem item;
  item.index = i;
  item.last = goes_last(e);
  // Both numbers stay 0 here: the comparison settles such entries by the last flag before it looks
  // at them.
  if (item.last || sort_key_count < 1) return item;
  const int key = sort_key_list[0];
  if (key == key_date) {
    // Flipping the top bit keeps the signed order in an unsigned comparison: -1 becomes 0x7FFF...,
    // just below 0, which becomes 0x8000....
    item.head = static_cast<uint64_t>(date_key(e)) ^ (uint64_t{1} << 63);
  } else if (key == key_size) {
    // The added 1 lifts the -1 of a text without a number to 0, so it stays below a size of 0,
    // which becomes 1. Without it -1 would turn into the largest unsigned number.
    item.head = static_cast<uint64_t>(size_key(e.size_text) + 1);
  } else if (key != key_location) {
    // A shorter text padded with 0 comes first, as the comparison has it.
    const std::string& t = text_of(e, key);
    for (size_t k = 0; k < 16; ++k) {
      // The first character goes into the highest byte, so comparing the numbers compares the
      // texts: "AB" puts 0x41 in the top byte and 0x42 in the next.
      const uint64_t byte = k < t.size() ? folded(t[k]) : 0;
      (k < 8 ? item.head : item.tail) |= byte << (8 * (7 - (k % 8)));
    }
  }
  return item;
}

}  // namespace

// Puts the typed letters first and fills up with the old ones not typed, in their old order. Typed
// "s" over "ntdsmp" with count 5 first cuts the old order to "ntdsm" and gives "sntdm". The limit
// holds back only old letters, not typed ones.
std::string merge_sort_keys(const std::string& typed, const std::string& old, int count) {
  std::string rest = old.substr(0, std::min<size_t>(old.size(), static_cast<size_t>(std::max(count, 0))));
  std::string merged;
  for (char c : typed) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    merged += lower;
    const size_t at = rest.find(lower);
    // A used letter is blanked out, not erased; the loop below skips the zero.
    if (at != std::string::npos) rest[at] = '\0';
  }
  for (char c : rest) {
    if (static_cast<int>(merged.size()) >= count) break;
    if (c) merged += c;
  }
  // Each key once; t is the extension's old letter and stays.
  std::string result;
  for (size_t i = 0; i < merged.size(); ++i) {
    const char c = merged[i];
    // Of a repeated letter the last one stays: "nsn" becomes "sn".
    if (c != 't' && std::strchr("demnps", c) && merged.find(c, i + 1) != std::string::npos) continue;
    result += c;
  }
  return result;
}

// Returns 0 once the new order is stored and 27 when it was refused or given up. The order and the
// direction change only after the questions that belong to them are answered, so Escape at either
// question leaves both as they were.
int new_sort() {
  TRACE_FUNC();
  const int t = mode.load();
  if (!is_any_file_list_type(t) && t != tree_mode) {
    platform::refusal_beep();
    return 27;
  }
  sort_key_count = key_count_for_list();
  const bool host = mode_on(mb::host_mode);
  const bool show_all = mode_on(mb::show_all_mode);
  const int top = num_rows.load() / 2 + middle_box_offset.load() - 4;
  std::unique_ptr<AreaBlock> area;
  MessageSetup(area, top, 15, top + 8, 64, 0, 1, 0);
  const int mb_back = message_back_color.load();
  const std::string title = "SORTING ORDER POPUP";
  put_screen(0, top + 1, 40 - static_cast<int>(title.size()) / 2, title, message_border_color.load(), mb_back);
  const std::string current = "Current sort order: ";
  put_screen(0, top + 3, 17, current, prompt_fore_color.load(), mb_back);
  put_screen(0, top + 3, 17 + static_cast<int>(current.size()), order_words(host, show_all), pc_files_color.load(),
             mb_back);
  const std::string ask_new = "New sort order ";
  put_screen(0, top + 4, 17, ask_new, prompt_fore_color.load(), mb_back);
  const std::string reset = "'*' Resets Sort Order to DEFAULT ";
  put_screen(0, top + 7, 19, reset + (host ? "(NTMDS)" : show_all ? "(NEPDS)" : "(NEDS)"), prompt_fore_color.load(),
             mb_back);
  // Every return after the box has been drawn must go through here, so that the screen under it
  // comes back.
  auto finish = [&](int result) {
    if (area) VXRestoreScreenArea(area.get());
    return result;
  };
  std::string letters(static_cast<size_t>(sort_key_count), ' ');
  const char* accepted = host ? "nedsmNEDSM" : show_all ? "nedspNEDSP" : "nedsNEDS";
  const int end = get_screen_e(letters, sort_key_count, 0, entry_fore_color.load(), entry_back_color.load(), "\x1b*",
                               "=", accepted, top + 4, 17 + static_cast<int>(ask_new.size()), 0);
  if (end == 27 || end == 256 + '=') return finish(27);
  // The reset also sets ascending order and therefore skips the question about the direction.
  if (end == '*') {
    letters = host ? "ntmds" : show_all ? "nepds" : "neds";
    sort_dir = 0;
  } else {
    const std::string question = "Sort ascending or descending? ";
    put_screen(0, top + 5, 17, question, prompt_fore_color.load(), mb_back);
    std::string direction = "A";
    const int column = 17 + static_cast<int>(question.size());
    const int key = get_screen_e(direction, 1, 0, entry_fore_color.load(), entry_back_color.load(), "\x1b\radAD", "=",
                                 "", top + 5, column, 0);
    if (key == 27 || key == 256 + '=') return finish(27);
    // Enter keeps the "A" the field starts with; the keys A and D end the field themselves and
    // replace it.
    if (key != '\r' && key != 13) direction = std::string(1, static_cast<char>(key));
    direction = platform::upper(direction.substr(0, 1));
    put_screen(0, top + 5, column, direction, pc_files_color.load(), mb_back);
    sort_dir = direction == "D" ? 1 : 0;
  }
  std::string typed;
  for (char c : letters) {
    if (c != ' ') typed += c;
  }
  sort_key_text = merge_sort_keys(typed, sort_key_text, sort_key_count);
  // From the tree only the order is stored; there is no list window to sort.
  if (t != tree_mode) {
    const bool was_show_all = mode_on(mb::show_all_mode);
    // With the bit off, fill_sort_keys counts five keys outside a host list, not six. The bit is
    // put back after the sort.
    mode_clear(mb::show_all_mode);
    do_sort(current_window ? current_window->item_count : 0);
    mode_put(mb::show_all_mode, was_show_all);
  }
  return finish(0);
}

int do_sort(int count) {
  TRACE_FUNC();
  // Never goes beyond the entries there are. Entries from count on stay where they are.
  count = std::min<int>(count, static_cast<int>(file_list.size()));
  if (count <= 0) return 0;
  std::unique_ptr<AreaBlock> area;
  const bool boxed = count > num_files_sort_search_msg.load();
  if (boxed) {
    wait_box(area, "Files are being sorted.  Please wait...          ", 3);
    if (confirm_error_msgs_flag.load()) VXSleep(count < 50 ? 300 : count < 100 ? 200 : 150);
  }
  // Has to come before the items are built, because sort_item reads the first key code and the
  // number of keys.
  fill_sort_keys();
  // The order is found on the indices, then the entries are moved into it
  // in place, cycle by cycle: a record is moved once, not at every swap.
  // Each index carries the start of its first key, so that most
  // comparisons need not reach the entries.
  std::vector<SortItem> items(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) items[static_cast<size_t>(i)] = sort_item(i);
  const bool descending = sort_dir.load() == 1;
  std::sort(items.begin(), items.end(), [descending](const SortItem& a, const SortItem& b) {
    // Decided before the direction is looked at. Two such entries must both answer false, since
    // std::sort needs equal items to be less in neither order.
    if (a.last != b.last) return b.last;
    if (a.last) return false;
    // Here a descending order swaps the two sides. The call of compare below is not swapped,
    // because compare applies the direction itself.
    if (a.head != b.head) return descending ? b.head < a.head : a.head < b.head;
    if (a.tail != b.tail) return descending ? b.tail < a.tail : a.tail < b.tail;
    return compare(file_list[static_cast<size_t>(a.index)], file_list[static_cast<size_t>(b.index)]) < 0;
  });
  std::vector<int32_t> order(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = items[static_cast<size_t>(i)].index;
  items = {};
  for (int i = 0; i < count; ++i) {
    // order[i] names the entry that belongs in place i. For X Y Z with order 2, 0, 1: X is held,
    // place 0 takes Z, place 2 takes Y, and place 1 gets the held X, giving Z X Y.
    if (order[static_cast<size_t>(i)] == i) continue;
    FileListEntry held = std::move(file_list[static_cast<size_t>(i)]);
    int at = i;
    for (;;) {
      const int from = order[static_cast<size_t>(at)];
      // Marks the place as done, so that the outer loop does not run through the same cycle again.
      order[static_cast<size_t>(at)] = at;
      if (from == i) {
        file_list[static_cast<size_t>(at)] = std::move(held);
        break;
      }
      file_list[static_cast<size_t>(at)] = std::move(file_list[static_cast<size_t>(from)]);
      at = from;
    }
  }
  // Left out while SHOW ALL is still collecting; otherwise it runs once the entries are in order.
  if (!mode_on(mb::show_all_collecting)) do_eliminate_dups();
  if (boxed) wait_box(area, "", 4);
  return 0;
}

// Works with the key codes do_sort filled in, so these must be set first. Deleted and empty
// entries are settled before the sign is turned, which keeps them at the end in a descending order
// too. 0 means that no key tells the two apart.
int compare(const FileListEntry& a, const FileListEntry& b) {
  const bool a_last = goes_last(a);
  const bool b_last = goes_last(b);
  if (a_last || b_last) return a_last == b_last ? 0 : a_last ? 1 : -1;
  const bool descending = sort_dir.load() == 1;
  for (int i = 0; i < sort_key_count && i < 6; ++i) {
    const int d = compare_key(a, b, sort_key_list[i]);
    if (d != 0) return descending ? -d : d;
  }
  return 0;
}

int window_compare(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int d = folded(a[i]) - folded(b[i]);
    if (d != 0) return d;
  }
  return sign(static_cast<int64_t>(a.size()) - static_cast<int64_t>(b.size()));
}

// Tries the entries after current, then those from the top up to current, both with the stricter
// test, and at last all of them with the looser one. With 5 entries and current 2 the order is 3,
// 4, then 0, 1, 2, then 0 to 4.
int find_next_name(const std::string& text, int, int count, int current, int new_search) {
  TRACE_FUNC();
  if (new_search) name_search = {0, current + 1, current};
  count = std::min<int>(count, static_cast<int>(file_list.size()));
  if (count <= 0) return -1;
  NameSearch& s = name_search;
  if (s.pass == 0) {
    while (s.next < count) {
      // Moved on before the test, so that the next call continues behind the match just returned.
      const int i = s.next++;
      if (find_name_pos(text, i, 1, 1, nullptr) >= 0) return i;
    }
    s.pass = 1;
    s.next = 0;
  }
  if (s.pass == 1) {
    while (s.next <= s.start && s.next < count) {
      const int i = s.next++;
      if (find_name_pos(text, i, 1, 1, nullptr) >= 0) return i;
    }
    s.pass = 2;
    s.next = 0;
  }
  if (s.pass == 2) {
    while (s.next < count) {
      const int i = s.next++;
      // Matches of the stricter test were returned by the first two passes and are left out here,
      // so no entry comes up twice.
      if (find_name_pos(text, i, 1, 0, nullptr) >= 0 && find_name_pos(text, i, 1, 1, nullptr) < 0) return i;
    }
    s.pass = 3;
  }
  return -1;
}

// Starts behind current and wraps around, coming to current itself last: with 4 rows and current 2
// it tries 3, 0, 1, 2. The first sweep takes only a row as long as the text, which is a whole
// match; the second takes any row that contains it. current must be -1 or more, or the index would
// be negative.
int vx_find_search_string_proc(WindowRecord* w, const std::string& text, int current) {
  TRACE_FUNC();
  if (!w || !w->items || w->items->empty()) return -1;
  const std::string wanted = platform::upper(text);
  const int n = static_cast<int>(w->items->size());
  for (int sweep = 0; sweep < 2; ++sweep) {
    for (int k = 1; k <= n; ++k) {
      const int i = (current + k) % n;
      const std::string& row = (*w->items)[static_cast<size_t>(i)];
      if (!upper_contains(row, wanted)) continue;
      if (sweep == 1 || row.size() == wanted.size()) return i;
    }
  }
  return -1;
}

int find_name(const std::string& prompt, std::string& out, int width) {
  TRACE_FUNC();
  out.clear();
  const int t = mode.load();
  const bool popup = t == special_edit_mode;
  if (!popup && t != pc_mode && t != window_pc_mode) width += 3;
  const int top = num_rows.load() / 2 + middle_box_offset.load() - 4;
  const int bottom = top + 4;
  const int e = static_cast<int>(prompt.size()) + width;
  // Centres the box: a prompt of 15 and a field of 20 give e 35, left 21 and right 59.
  int left = 38 - e / 2;
  int right = left + e + 3;
  // Too wide for a centred box: it takes columns 0 to 79 and the field is cut to what the prompt
  // leaves, 61 places after a prompt of 15.
  if (e > 75) {
    left = 0;
    right = 79;
    width = 76 - static_cast<int>(prompt.size());
  }
  std::unique_ptr<AreaBlock> area;
  MessageSetup(area, top, left, bottom, right, 0, 1, 0);
  static const char accepted[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .\\`~_+-=!@#$%^&*()[]{}?<>;':";
  Queue* history = history_queue(popup ? '6' : '5');
  // Stands in when there is no history queue. It is static because the reference below needs a
  // queue that exists either way.
  static Queue none = nullptr;
  Queue& queue = history ? *history : none;
  const int code = popup ? 89 : 88;
  const int16_t saved_upcase = upcase.load();
  upcase = 0;
  int status = 0;
  // A status of 0 opens the field again with the text as it then stands.
  while (status == 0) {
    status = get_screen_queue(queue, n_queue.load(), out, prompt, width, 0, entry_fore_color.load(),
                              entry_back_color.load(), accepted, top + 2, left + 2, 0, code);
    process_gen_popup_proc(code, out, queue, status);
  }
  upcase = saved_upcase;
  // Only an accepted text is remembered, and popups and file lists keep theirs apart. A cancelled
  // entry stores nothing.
  if (status == 1) (popup ? popup_find_text : list_find_text) = out;
  if (area) VXRestoreScreenArea(area.get());
  return status;
}

// Returns 1 when the cursor is on the wanted directory and 0 when not. name and path are changed
// in place when split is set; Find Next later passes the same two strings with split 0, so they
// are not taken apart twice.
int tcase_find_proc(int split, int command, int report, std::string& name, std::string& path, int resume, int draw,
                    int window_type) {
  TRACE_FUNC();
  static_cast<void>(window_type);
  const int old_h = h_off.load();
  const int old_v = v_off.load();
  // "DOS\" becomes "DOS". A drive typed as "C:\" becomes "C:" and gets its '\' back below.
  if (path.empty() && !name.empty() && name.back() == '\\') name.pop_back();
  if (split) {
    // Tested before the search for a '\', because "C:\" holds one too but has no directory name
    // after it.
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       (name.size() == 2 || (name.size() == 3 && name[2] == '\\'));
    if (drive) {
      path = name.size() == 2 ? name + "\\" : name;
      name.clear();
    } else if (name.find('\\') != std::string::npos && name.size() > 3) {
      // "C:\A\B" keeps the whole text as path and leaves "B" as name.
      path = name;
      name = name.substr(name.find_last_of('\\') + 1);
    } else if (!name.empty()) {
      path.clear();
    }
  }
  if (draw) tree_current(0, cur_disk.load(), cur_dir.load(), h_off.load(), v_off.load());
  if (command == cmd_find_next && report && tree_find_exhausted) resume = 0;
  const int found = find_tree_dir(name, path, resume, 0, draw);
  if (found != 0) {
    int result = 0;
    std::string message;
    if (report && command == cmd_find_next) {
      message = "All occurrences of the directory you requested have been found!";
      tree_find_exhausted = 1;
    } else {
      if (report) message = "ERROR:  Directory does not exist!  Please BUILD A NEW TREE!";
      tree_find_exhausted = 0;
    }
    // The search may find no other directory while the cursor already stands on one of that name.
    // For a plain Find this counts as found, and the error message is not shown.
    if (command == cmd_find) {
      const std::string here = tree_current_entry_path();
      const int cut = dir_name_of(here);
      const std::string here_name = cut >= 0 ? here.substr(static_cast<size_t>(cut) + 1) : here;
      if (!name.empty() && platform::upper(here_name) == platform::upper(name)) result = 1;
    }
    if (draw) tree_current(1, cur_disk.load(), cur_dir.load(), h_off.load(), v_off.load());
    if (result == 0 && !message.empty()) say_time_cleanup(message, 2000);
    return result;
  }
  tree_find_exhausted = 0;
  // When both offsets are unchanged the same part of the tree is on the screen, and drawing the
  // cursor again is enough.
  const bool moved = old_h != h_off.load() || old_v != v_off.load();
  if (draw) {
    if (moved) {
      tree_display(1, 1, 0, tree_mode);
      update_disk_info(0);
    } else {
      tree_current(1, cur_disk.load(), cur_dir.load(), h_off.load(), v_off.load());
    }
  } else if (moved) {
    tree_display(0, 1, 0, tree_mode);
    update_disk_info(0);
  }
  const std::string here = tree_current_entry_path();
  if (!here.empty()) current_path.set(here);
  return 1;
}

// A tree window searches directories and any other window its own items. Except in one case, where
// LOOP_FIND_PASS hands the command back, the answer is LOOP_CONTINUE whether or not something was
// found.
int tcase_find(int command, StatementRef, int item, int window_type) {
  TRACE_FUNC();
  if (is_tree_type(window_type)) {
    const bool alt = command == cmd_alt_find;
    // The alternate command does the opposite of the auto_directory_list setting. When a list is
    // to open, the search does not draw the tree, and the cursor is redrawn here after it.
    const bool open_list = window_type == tree_mode && (alt ? !auto_directory_list.load() : auto_directory_list.load());
    const int draw = open_list ? 0 : 1;
    if (open_list) tree_current(0, cur_disk.load(), cur_dir.load(), h_off.load(), v_off.load());
    int found = 0;
    if (command == cmd_find || alt) {
      if (get_find_tree_dir(tree_find_name) == 1) {
        // Cleared so that the path of an earlier search does not narrow the new name.
        tree_find_path.clear();
        found = tcase_find_proc(1, command, 1, tree_find_name, tree_find_path, 0, draw, window_type);
      }
    } else {
      found = tcase_find_proc(0, command, 1, tree_find_name, tree_find_path, 1, draw, window_type);
    }
    if (open_list) {
      tree_current(1, cur_disk.load(), cur_dir.load(), h_off.load(), v_off.load());
      if (found == 1) {
        // The list is not opened here; the command is left pending, and only when a directory was
        // found.
        mode_bits->pending_command = cmd_tree_list;
        mode_set(mb::tree_find_moved);
      }
    }
    return LOOP_CONTINUE;
  }
  WindowRecord* w = current_window;
  if (!w || w->item_count <= 0 || !(w->has(win_list_items) || w->has(win_find_by_text))) {
    platform::refusal_beep();
    return LOOP_CONTINUE;
  }
  const bool popup = window_type == special_edit_mode;
  const int code = current_popup_code.load();
  std::string text;
  if (command == cmd_find_next) {
    if (popup) {
      // A popup not searched before gets an empty text here, which the test further down answers
      // with a beep.
      text = own_find_text(code) ? popup_own_texts()[code] : popup_find_text;
    } else if (mode_on(mb::find_string_set)) {
      text = list_find_text;
    } else if (window_type == window_pc_mode) {
      return LOOP_FIND_PASS;
    } else {
      platform::refusal_beep();
      return LOOP_CONTINUE;
    }
  } else if (command == cmd_find_save) {
    if (saved_find_text.empty()) {
      platform::refusal_beep();
      return LOOP_CONTINUE;
    }
    text = saved_find_text;
  } else {
    mode_set(mb::find_string_set);
    int status;
    if (popup) {
      popup_find_text.assign(popup_find_text.size(), ' ');
      const std::string prompt = "Search String: ";
      // The prompt and the field have to fit in 80 columns, so after this prompt of 15 the field
      // has at most 65.
      const int width = std::min<int>(std::max(0, w->last_text_column - w->first_text_column + 1),
                                      80 - static_cast<int>(prompt.size()));
      status = find_name(prompt, text, width);
    } else {
      const std::string prompt = "Find Filename: ";
      status = find_name(prompt, text, 76 - static_cast<int>(prompt.size()));
    }
    if (status != 1) return LOOP_CONTINUE;
    if (popup && own_find_text(code)) popup_own_texts()[code] = text;
  }
  if (text.empty()) {
    platform::refusal_beep();
    return LOOP_CONTINUE;
  }
  const int32_t first = w->first_shown;
  const int32_t last = w->last_shown;
  show_current_option(w, 0);
  std::unique_ptr<AreaBlock> area;
  const bool boxed = file_list_count > num_files_sort_search_msg.load();
  if (boxed) say_middle(area, "Searching... ", 3, 0);
  // The saved text is searched from the first entry, the others from the current one.
  const int start = command == cmd_find_save ? 0 : item;
  const int old_no = file_no.load();
  // Set to the start of the search; put back by hand only when nothing is found.
  file_no = start;
  const int found = set_win_element_proc_hook(text, 0, start, 0, window_type, command == cmd_find_next ? 0 : 1);
  if (boxed) say_middle(area, "", 4, 0);
  if (found >= 0) {
    if (command != cmd_find_save) {
      // The same rows are still on the screen, so only the option bar is drawn. Otherwise the rows
      // have to be drawn first, as they would cover the bar.
      if (first == w->first_shown && last == w->last_shown) {
        show_current_option(w, 1);
      } else {
        w->set(win_redraw_rows);
        const bool full = is_file_list_type(window_type);
        const int top = full ? 3 : w->first_data_row;
        const int bottom = full ? num_rows.load() - trailer_line_count.load() - 1 : w->first_data_row + w->rows_shown - 1;
        show_rows(top, w->first_shown, bottom, w->item_count - 1, window_type);
        show_current_option(w, 1);
      }
    }
    display_view_contents(found, 0, 1, 0, window_type);
  } else {
    file_no = old_no;
    show_current_option(w, 1);
    Say_time_confirm_cleanup("NO MATCH FOUND!", 1, 1);
  }
  return LOOP_CONTINUE;
}
