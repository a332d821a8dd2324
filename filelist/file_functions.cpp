#include "filelist/file_functions.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/progress.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "filelist/batch_print.h"
#include "filelist/copy.h"
#include "filelist/editor_launch.h"
#include "filelist/file_list.h"
#include "filelist/grep.h"
#include "filelist/host_transfer.h"
#include "filelist/item_paths.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "filelist/marks.h"
#include "filelist/rename_delete.h"
#include "filelist/tree_function_all.h"
#include "filelist/upload_download.h"
#include "include/file_functions.h"
#include "platform/beep.h"
#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/name_case.h"
#include "platform/paths.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/popup_items.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/destination.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

// Bytes of the items to process, used for the disk space check. window_cmd zeroes it only for a
// request with space_check; otherwise marked sizes add to what is already there, except that a
// single-item mark replaces the total.
double function_total_size = 0;
// Size of the item at hand in a run over several items, which the thermometer adds after it; 0 for
// functions other than delete, copy, move and grep.
double item_size = 0;
// The last answer to "Confirm each": 1 means ask per item. It outlives the call because later
// directories of an ENTIRE SYSTEM run reuse it instead of asking again.
int16_t confirm_each_answer = 0;
// 1 when an ENTIRE SYSTEM copy or move rebuilds the source paths below the destination; kept
// between calls because only the first directory asks.
int16_t build_matching_paths = 0;
// Copied into destination_text before the destination prompt, so typing there does not change the
// default itself.
std::string destination_default;
std::string rename_pattern_default;
// Text because the prompt edits it. It is converted for each printed item, and a text that does
// not start with a number counts as 0 copies.
std::string print_copies = "1";

namespace {

// The confirm verb as the per-item routines take it: a question flag, or a
// text that is null when no item is confirmed.
int32_t asks(const std::string& verb) { return verb.empty() ? 0 : 1; }
// The pointer looks into the caller's string, so it is good only while that string lives
// unchanged.
const char* verb_text(const std::string& verb) { return verb.empty() ? nullptr : verb.c_str(); }

bool valid(int n) { return n >= 0 && n < static_cast<int>(file_list.size()); }
// The size is parsed from the entry's display text; an item outside the list counts as 0 bytes.
double size_of(int n) { return valid(n) ? std::atof(file_list[static_cast<size_t>(n)].size_text.c_str()) : 0.0; }
// False for an index outside the list, so callers must still check the range themselves before
// using the entry.
bool is_dir_entry(int n) { return valid(n) && (file_list[static_cast<size_t>(n)].attrib & platform::ATTR_DIRECTORY); }
// Empty for a number outside the table, and an empty confirm verb means no question per item.
std::string name_of(int f) { return f >= 0 && f < file_function_count ? file_function_names[f] : ""; }
bool is_list_kind(int w) { return w == 0 || w == 1 || w == 2 || w == 4; }
bool thermometer_kind(int f, int w) { return is_files_cmd_with_target(f, w); }

// A path compared as the file system sees it: upper case for the drive,
// no trailing '\' (the root keeps its own).
std::string normalised(std::string p) {
  while (p.size() > 3 && p.back() == '\\') p.pop_back();
  // A bare drive gets its root: "c:" becomes "C:\", while "c:\docs\" becomes "C:\DOCS". The loop
  // above stops at three characters, so "C:\" keeps its backslash.
  if (p.size() == 2 && p[1] == ':') p += '\\';
  return platform::upper(p);
}

// Whether the destination names the directory the items come from: the
// same text, or the same directory by another name (a second drive
// letter, a link).
bool same_directory(const std::string& source_dir, const std::string& destination) {
  // The text comparison settles the plain case without touching the disk.
  if (normalised(source_dir) == normalised(destination)) return true;
  // Different texts can still name one directory. The destination has to exist as a directory for
  // this test; one that is yet to be made counts as different.
  const std::string a = platform::host_path(source_dir), b = platform::host_path(destination);
  return !a.empty() && !b.empty() && platform::is_directory(b) && platform::same_file(a, b);
}

// The row of item n on the screen, -1 when not shown.
int row_of(const WindowRecord* w, int n) {
  // The null test lets callers pass a run without a window; its rows are then simply not redrawn.
  if (!w || n < w->first_shown || n > w->last_shown) return -1;
  // With first_shown 20 and first_data_row 5, item 23 is on row 8.
  return w->first_data_row + (n - w->first_shown);
}

// Redraws one item after its mark, name or attributes changed; an item scrolled out of view is
// skipped.
void redraw_row(WindowRecord* w, int n, int window_type) {
  const int row = row_of(w, n);
  if (row >= 0 && valid(n)) show_row(0, row, n, window_type, n == file_no.load());
}

// The cursor of a list follows the item being processed.
void follow(WindowRecord* w, int n) {
  if (!w || n < 0 || (!valid(n) && !is_todo_popup_type(mode.load()))) return;
  // An item out of view needs the window moved to it; one already shown needs only the cursor
  // adjusted.
  if (n < w->first_shown || n > w->last_shown)
    move_window_index(n, w);
  else
    function_adjust(n, w);
}

// The in-process speed delete of one directory: its regular files that
// match the list's filespec and are not read-only, hidden or system.
int speed_delete(const std::string& dir) {
  // An empty filespec stands for all names, as "*.*".
  std::string pattern;
  join_dir_path(pattern, dir, pc_filespec.empty() ? "*.*" : pc_filespec);
  platform::HDir h = platform::HDIR_CREATE;
  // One entry is fetched per call, so buf[0] is the only one to look at.
  std::vector<platform::FileFindBuf> buf(1);
  uint16_t count = 1;
  int rc = platform::DosFindFirst(pattern, h, platform::ATTR_NORMAL, buf, count);
  // The names are gathered first and deleted only after the search is closed, so that the
  // directory does not change under the running search.
  std::vector<std::string> names;
  while (rc == 0 && count > 0) {
    const platform::FileFindBuf& f = buf[0];
    // The mask 0170000 keeps the file type bits of the mode and 0100000 is a regular file, so an
    // entry of another type stays even when its attributes look ordinary.
    if ((f.attrib & (platform::ATTR_READONLY | platform::ATTR_DIRECTORY | platform::ATTR_HIDDEN |
                     platform::ATTR_SYSTEM)) == 0 &&
        (f.file_mode & 0170000) == 0100000)
      names.push_back(f.name);
    // The count is both input and output of the search, so it is set to 1 again before each
    // further call.
    count = 1;
    rc = platform::DosFindNext(h, buf, count);
  }
  platform::DosFindClose(h);
  for (const std::string& n : names) {
    // The key is looked at before each delete; files already deleted by then stay deleted.
    if (key_slot.load() == 27) return 27;
    std::string path;
    join_dir_path(path, dir, n);
    platform::DosDelete(path);
  }
  // A cancel key that came during the last delete is still reported as 27.
  return key_slot.load() == 27 ? 27 : 0;
}

// The prompts of a function run with ask_flag 1: 1 goes on, anything else
// cancels.
int ask_prompts(FileFunctionRequest& r, int count, int first, const WindowRecord*) {
  // The branches are tried in order and the first matching kind of function returns. Answers go to
  // the shared texts such as destination_text and entry_text, not to the return value.
  int f = r.function_number;
  const int w = r.window_type;
  const bool host = mode_on(mb::host_mode);
  const std::string name = name_of(f);
  // In host mode a copy becomes a download: 6 turns into 24 and 37 into 52. The new number is
  // stored in the request too, and window_cmd reads it back after the prompts.
  if (host && (f == 6 || f == 37)) r.function_number = static_cast<int16_t>(f = f == 6 ? 24 : 52);
  if (is_single_cmd_with_destination(f) || is_files_cmd_with_destination(f) || is_cmd_rename(f)) {
    // Uploads run only outside host mode and downloads only inside it; the wrong side is refused
    // with a beep and counts as cancelled.
    if ((is_cmd_upload(f) && host) || (is_cmd_download(f) && !host)) {
      platform::refusal_beep();
      return 27;
    }
    if (is_cmd_upload(f) || is_cmd_download(f)) {
      if (get_mainframe_session() == 27) return 27;
      // A download asks for no destination here: it takes the directory of the first item.
      if (is_cmd_download(f)) setup_path(first, destination_text);
      return 1;
    }
    if (is_cmd_rename(f)) {
      if (is_todo_popup_type(w)) {
        platform::refusal_beep();
        return 27;
      }
      // Function 41, or more than one item, needs a pattern that fits all names. A single item of
      // another rename function goes on without one, and re_name is then called with empty texts.
      if (f == 41 || count > 1) {
        destination_text = rename_pattern_default;
        return get_tree_destination(message_format("%s TO: ", {name}), destination_text, first, 41, w, 0, nullptr);
      }
      return 1;
    }
    destination_text = destination_default;
    // The destination chooser draws over the screen. The saved screen comes back before the answer
    // is returned, so a cancelled choice leaves no trace either.
    auto screen = save_screen();
    const int answer =
        get_tree_destination(message_format("%s TO: ", {name}), destination_text, first, f, w, 0, nullptr);
    restore_screen(screen.get());
    return answer;
  }
  if (f == 5 || f == 64) {
    std::string q = "Do you want to 'DETACH' the Executable ";
    // The text ends in a blank, which is overwritten: "Executable " becomes "Executables".
    if (f == 64) q.back() = 's';
    const int a = ask(message_row.load(), q, 1);
    if (a == 27) return 27;
    // Only 27 cancels; an answer other than 1 goes on without detaching.
    detach_answer = static_cast<int16_t>(a == 1);
    return 1;
  }
  if (is_cmd_send(f)) {
    if (!host) {
      platform::refusal_beep();
      return 27;
    }
    // Static, so that names entered earlier are still in the prompt's history on the next run.
    static Queue send_history;
    return get_destination_req("Enter name of person to receive files: ", destination_text, send_history, 0, 0, 2, 0);
  }
  if (is_cmd_set_date_time(f) || is_cmd_touch(f) || is_cmd_switch_attr(f) || is_cmd_switch_attr_files(f)) {
    if (host) {
      platform::refusal_beep();
      return 27;
    }
    if (is_cmd_touch(f)) entry_text.clear();
    if (is_cmd_set_date_time(f)) {
      // Function 61, or a missing item, starts from the bare mask. Otherwise the prompt starts
      // from the first item's own date and time, laid out in the same order.
      if (f == 61 || !valid(first)) {
        entry_text = "MM/DD/YR HH:MM:SS";
      } else {
        const FileListEntry& e = file_list[static_cast<size_t>(first)];
        entry_text = std::string(e.month_text, 2) + "/" + std::string(e.day_text, 2) + "/" +
                     std::string(e.year_text, 2) + " " + std::string(e.time_text, 8);
      }
      static Queue date_history;
      // The shared 'T' history may not exist; the prompt then falls back on the local queue above.
      Queue* q = history_queue('T');
      return get_destination_req(message_format("Enter %s to change TO: ", {name}), entry_text, q ? *q : date_history,
                                 0, 0, 2, 0);
    }
    return 1;
  }
  if (is_cmd_print(f)) {
    static Queue copies_history, port_history;
    // Only function 63 asks for copies; the port question below is common to the print functions.
    if (f == 63 &&
        get_destination_req("Please enter the number of Copies you desire to Print: ", print_copies, copies_history,
                            0, 0, 2, 0) != 1)
      return 27;
    // A working copy: the device setting changes only after the answer is 1, so a cancelled prompt
    // keeps the old port.
    std::string port = print_device.get();
    if (get_destination_req("Please confirm/re-enter desired PRINTER PORT: ", port, port_history, 0, 0, 2, 0) != 1)
      return 27;
    print_device.set(port);
    return 1;
  }
  if (is_cmd_grep(f)) return vx_request_grep_proc(f);
  if (is_cmd_format(f) || is_cmd_join(f)) {
    std::string base;
    if (valid(first)) base = file_list[static_cast<size_t>(first)].name;
    format_output_name = (is_todo_popup_type(w) ? "#TODO" : base) + (is_cmd_join(f) ? ".ALL" : ".FMT");
    if (is_cmd_join(f)) {
      static Queue join_history;
      // upcase is switched off for this one prompt and put back before the answer is returned, so
      // a cancel cannot leave it off.
      const int16_t up = upcase.load();
      upcase = 0;
      const int a = get_destination_req(message_format("Enter %s destination file name: ", {name}),
                                        format_output_name, join_history, 0, 0, 2, 0);
      upcase = up;
      destination_text = format_output_name;
      return a;
    }
    // The formatter's options popup starts the run; until it did, nothing
    // is formatted.
    if (!mode_on(mb::format_running)) return 27;
    destination_text = format_output_name;
    return 1;
  }
  // Functions without a question of their own, such as delete, go straight on; window_cmd asks its
  // confirmation later.
  return 1;
}

}  // namespace

namespace {

// A todo popup's rows keep their marks in the popup engine's records;
// every other list in its entries.
int marked_item_count(int window_type) {
  // A missing popup counts as empty, and that is what keeps mark_word from using a null
  // popup_items.
  if (is_todo_popup_type(window_type)) return popup_items ? static_cast<int>(popup_items->size()) : 0;
  return static_cast<int>(file_list.size());
}

// Gives the place of the mark so that it can be changed: 0 is unmarked, 1 marked, 2 chosen alone
// while unmarked, 3 chosen alone while marked. Null for an index out of range. Look it up again
// after items were processed, since the pointer goes stale when the records move.
int16_t* mark_word(int n, int window_type) {
  if (n < 0 || n >= marked_item_count(window_type)) return nullptr;
  if (is_todo_popup_type(window_type)) return &(*popup_items)[static_cast<size_t>(n)].mark;
  return &file_list[static_cast<size_t>(n)].mark;
}

// An index out of range reads as unmarked, so loops need no check of their own.
int mark_of(int n, int window_type) {
  const int16_t* m = mark_word(n, window_type);
  return m ? *m : 0;
}

// A todo row's size is that of the file it names.
double marked_item_size(int n, int window_type) {
  if (!is_todo_popup_type(window_type)) return size_of(n);
  std::string name;
  // A row without a path, or one whose file name cannot be set up, adds 0 bytes instead of
  // stopping the count.
  if (!popup_items || n < 0 || n >= marked_item_count(window_type) ||
      (*popup_items)[static_cast<size_t>(n)].path.empty() || setup_filename(n, name, 1) != 0)
    return 0.0;
  return get_special_edit_file_size(name);
}

}  // namespace

// Only the plain mark counts; an item marked 3 answers 0 here and 1 in file_special_marked_proc.
int file_marked_proc(int item, int window_type) { return mark_of(item, window_type) == 1 ? 1 : 0; }

// True for both single-item marks, whether or not the item was marked before the run.
int file_special_marked_proc(int item, int window_type) {
  const int m = mark_of(item, window_type);
  return m == 2 || m == 3 ? 1 : 0;
}

// Repairs what the run's progress lines overwrote. The function number is not used; the display
// and window type decide what is redrawn.
void window_cmd_refresh(int, int window_type) {
  TRACE_FUNC();
  // In the tree display no list needs repair: updating the disk information with forced header
  // sizes is enough, and the function returns early.
  if (display_mode.load() == 3 && window_type == 3) {
    mode_set(mb::header_sizes_forced);
    update_disk_info(1);
    mode_clear(mb::header_sizes_forced);
    return;
  }
  if (file_list.empty() || !current_window) return;
  // The run's progress lines stood over the header and the first two rows.
  WindowRecord* w = current_window;
  header(current_path.get(), window_type);
  const int count = static_cast<int>(file_list.size());
  const int first_row = w->first_data_row;
  // Just the two covered rows are drawn now, with the cursor row highlighted.
  for (int k = 0; k < 2; ++k) {
    const int n = static_cast<int>(w->first_shown) + k;
    if (n < count) {
      show_row(k == 0, first_row + k, n, window_type, n == file_no.load() ? 1 : 0);
    } else if (k == 1 && count == 1) {
      // A list of one file has no second row to draw, so the line is blanked with the list's
      // colors.
      put_screen(0, first_row + 1, 0, std::string(80, ' '), list_screen_fore_color.load(),
                 list_screen_back_color.load());
    }
  }
  // The two flags leave the header and rows due for a redraw beyond the rows drawn here.
  w->set(win_redraw_header);
  w->set(win_redraw_rows);
}

// Runs the function on one item and returns the routine's result. It relies on window_cmd having
// filled the destination, confirm verb and move answers in run. Directory entries in a list are
// passed over with 0.
int window_process(int function_number, int item, WindowRecord* list_window, int item_count, FileFunctionRun& run,
                   int window_type, int single_question) {
  TRACE_FUNC();
  const int f = function_number;
  if (is_list_kind(window_type) && is_dir_entry(item)) return 0;
  // Keeps the top rows, three for the tree's files and five elsewhere, so that progress text can
  // be wiped after a cancel or a skipped item.
  auto rows = VXSaveScreenArea(0, 0, window_type == 3 ? 2 : 4, 79);
  const std::string& verb = run.confirm_verb;
  int result = 0;
  switch (f) {
    case 1:
    case 3:
    case 42:
    case 44:
      // State 16 marks a run of one item: phases 1 and 2 are both done here. In a longer run the
      // items go through with phase 1, and window_cmd makes the phase 2 call after the last.
      if (run.format_state == 16) {
        result = tdo_format(item, destination_text, asks(verb), 0, 0, 1, f, window_type, std::string());
        if (result != 27) result = tdo_format(item, destination_text, asks(verb), 0, 0, 2, f, window_type, std::string());
        run.format_state = 0;
      } else {
        if (run.format_state == 0) run.format_state = 1;
        result = tdo_format(item, destination_text, asks(verb), 0, 0, run.format_state, f, window_type, std::string());
      }
      break;
    case 4:
    case 43:
      if (run.format_state == 16) {
        // The grep must be set up once before the first search; a refusal ends the run before
        // anything is searched.
        if (grep_init_proc() == 27) return 27;
        const int first = tdo_grep(item, verb_text(verb), 0, 0, 1, f, window_type);
        // Unlike the formatter, grep makes its phase 2 call even after a cancelled phase 1; the 27
        // is still what is returned.
        const int second = tdo_grep(item, verb_text(verb), 0, 0, 2, f, window_type);
        run.format_state = 0;
        result = first == 27 ? 27 : second;
      } else {
        if (run.format_state == 0) {
          if (grep_init_proc() == 27) return 27;
          run.format_state = 1;
        }
        result = tdo_grep(item, verb_text(verb), 0, 0, run.format_state, f, window_type);
      }
      break;
    case 5:
    case 19:
    case 64: result = do_print_oper_exe_on(f, item, destination_text, verb, window_type); break;
    case 63: {
      // Copies are printed one after another, and the first result other than 0 ends them.
      const int copies = std::atoi(print_copies.c_str());
      for (int i = 0; i < copies && result == 0; ++i)
        result = do_print_oper_exe_on(f, item, destination_text, verb, window_type);
      break;
    }
    case 6:
    case 18:
    case 37:
    case 50:
      result = tdo_copy(item, destination_text, verb, run.first_item_flag, 0, run.move_by_rename, f, window_type);
      break;
    case 7:
    case 53:
      // A move by rename goes in as function 14 instead of its own number.
      result = tdo_copy(item, destination_text, verb, run.first_item_flag, 1, run.move_by_rename,
                        run.move_by_rename ? 14 : f, window_type);
      // The source is touched only after the copy returned 0; a failed, declined or cancelled copy
      // leaves it in place.
      if (result == 0) {
        if (run.move_by_rename) {
          // After a rename the file is no longer at its old place, so delete_update is called
          // instead of delete_proc.
          delete_update(f, item, 0);
        } else {
          // The move's secure and delete questions were asked at its start.
          result = delete_proc(15, item, "", run.secure_answer, 1, window_type, 0);
        }
        if (result == 0) redraw_row(list_window, item, window_type);
      }
      break;
    case 8:
    case 9:
    case 54:
    case 55:
      result = do_tag(f, item, verb.empty() ? 0 : 1, window_type);
      if (result == 0) redraw_row(list_window, item, window_type);
      break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 56:
    case 57:
    case 58:
    case 59:
      result = do_backup(f, item, verb.empty() ? 0 : 1, window_type);
      if (result == 0) redraw_row(list_window, item, window_type);
      break;
    case 14:
      result = re_name(item, 0, "", "");
      // Redrawn whatever the result, unlike the tag and attribute cases, which redraw only after
      // 0.
      redraw_row(list_window, item, window_type);
      break;
    case 41:
      result = re_name(item, 1, verb, destination_text);
      redraw_row(list_window, item, window_type);
      break;
    case 15:
    case 38:
      result = delete_proc(f, item, verb, run.secure_answer, 1, window_type, single_question);
      if (result == 0 || result == 2) redraw_row(list_window, item, window_type);
      break;
    case 16:
    case 17:
    case 39:
    // These pass a fixed 1 where 15 and 38 pass the stored secure answer, and the row is not
    // redrawn here.
    case 40: result = delete_proc(f, item, verb, 1, 0, window_type, single_question); break;
    case 20:
    case 60: result = do_send(f, item, destination_text, verb); break;
    case 21:
    case 22:
    case 61:
    case 62:
      result = do_touch(f, item, verb, window_type);
      if (result == 0) redraw_row(list_window, item, window_type);
      break;
    case 23:
    case 51: {
      std::string line;
      result = upload(item, verb, 13, line);
      break;
    }
    case 24:
    case 52: {
      std::string line;
      result = download(item, run.package_follow_up, verb, 12, line);
      break;
    }
    default:
      // 29 to 36 are the attribute functions; a number handled nowhere in the switch does nothing
      // and returns 0.
      if (f >= 29 && f <= 36) {
        result = do_attributes(item, verb, f, 0);
        if (result == 0) redraw_row(list_window, item, window_type);
      }
      break;
  }
  const bool grep_like = is_cmd_grep(f) || is_cmd_format(f) || is_cmd_join(f);
  // A cancel puts the top rows back, and so does a -1 among several items. Grep, format and join
  // keep their rows on -1.
  if (result == 27 || (result == -1 && item_count > 1 && !grep_like)) VXRestoreScreenArea(rows.get());
  if (result == 27) {
    // The stop switch ends the item loop in window_cmd.
    run.stop = 1;
    run.format_state = 3;
  }
  return result;
}

// Runs the request from counting to clean-up and returns the last result: 0, 27 when cancelled,
// 207 when Enter ended a search, or -1, for example when a directory of a walk had nothing marked.
// From the counting on, a cancel only sets a flag, so the clean-up at the end is still reached.
int window_cmd(FileFunctionRequest& r) {
  TRACE_FUNC();
  // The list cursor follows the items during the run, so its place is kept and put back at the
  // end.
  const int saved_file_no = file_no.load();
  const int w = r.window_type;
  int f = r.function_number;
  // Both may be null, which is why later uses test win first.
  WindowRecord* win = r.list_window ? r.list_window : current_window;
  mode_set(mb::file_function_running);
  mode_set(mb::record_progress_box);
  item_path_suppressed = 0;
  int result = 0;
  bool cancelled = false;
  int single_marked = -1;

  // The current item alone: a single-item mark on it.
  const bool todo = is_todo_popup_type(w);
  // The chosen item gets mark 3 if it was marked and 2 if not, so that the end of the run can tell
  // which mark to put back. A missing row or a directory is refused.
  if (r.current_item_only) {
    const int n = file_no.load();
    int16_t* mark = mark_word(n, w);
    if (!mark || (!todo && is_dir_entry(n))) {
      platform::refusal_beep();
      mode_clear(mb::file_function_running);
      return 27;
    }
    *mark = static_cast<int16_t>(*mark == 1 ? 3 : 2);
    single_marked = n;
  }

  // Counting.
  int count = 0, first = -1;
  if (w == 3 && !mode_on(mb::host_mode) && win) win->marked_bytes = 0;
  if (r.space_check) function_total_size = 0;
  for (int i = 0; i < marked_item_count(w); ++i) {
    const int m = mark_of(i, w);
    if (!todo && is_dir_entry(i)) continue;
    // A single-item mark overrides the rest: with marks 1, 1 and 3 the count is 1, first is 2 and
    // the total is the third item's size alone.
    if (m == 2 || m == 3) {
      count = 1;
      first = i;
      function_total_size = marked_item_size(i, w);
      break;
    }
    if (m == 1) {
      if (first < 0) first = i;
      ++count;
      const double size = marked_item_size(i, w);
      function_total_size += size;
      if (w == 3 && win) win->marked_bytes += size;
    }
  }
  if (w == 3 && win && !mode_on(mb::host_mode)) win->marked_count = count;
  if (count == 0) {
    // In a walk over many directories an empty one is normal: it returns -1 without a message. A
    // run on its own tells the user and returns 27.
    if (mode_on(mb::entire_mode) || mode_on(mb::subtree_function_running)) {
      result = -1;
    } else {
      say_time_cleanup(w == 3 ? "NO FILES EXIST FOR THE SELECTED DIRECTORY!!"
                              : "NO MARKED FILES.  PLEASE MARK DESIRED FILES FIRST!!!!!",
                       1000);
      result = 27;
    }
    cancelled = true;
  } else if (count == 1 && check_deleted_renamed_proc(f, first) != 0) {
    result = 27;
    cancelled = true;
  }

  // Prompts.
  if (!cancelled) {
    if (count > 1 && !mode_on(mb::entire_mode) && display_mode.load() == 3)
      mode_put(mb::jump_offer_pending, is_cmd_copy_move_special(f));
    if (r.ask_flag) {
      const int answer = ask_prompts(r, count, first, win);
      // Read again because the prompts may have turned a copy into a download.
      f = r.function_number;
      if (answer != 1) {
        cancelled = true;
        result = 27;
      }
      if (!cancelled && upcase.load() && is_cmd_copy_move_special(f)) destination_text = typed_path_case(destination_text);
      // The answer is kept in the request, so a later call without ask_flag can run with the same
      // destination.
      r.destination = destination_text;
    } else {
      destination_text = r.destination;
    }
  }
  if (cancelled && result == 27) window_cmd_refresh(f, w);

  // The destination chooser drew over the tree: the tree comes back, and a
  // window over it is drawn again whole, frame and all.
  if (!cancelled && display_mode.load() == display_tree &&
      (is_cmd_copy_move_special(f) || is_cmd_upload(f) || is_cmd_download(f))) {
    // The earlier setting is remembered and put back, since a caller may already have forced the
    // sizes.
    const bool forced = mode_on(mb::header_sizes_forced);
    mode_set(mb::header_sizes_forced);
    tree_display(1, 1, 1, tree_mode);
    mode_put(mb::header_sizes_forced, forced);
    if ((w == 2 || w == 4 || w == 6) && win) {
      win->set(win_full_redraw);
      win->set(win_draw_frame);
      show_files();
    }
  }

  // Set before the items because Enter stops the loop only in this mode or in show-all mode;
  // cleared again at the end.
  if (!cancelled && is_cmd_grep(f)) mode_set(mb::grep_mode);
  if (!cancelled && (count > 0 || mode_on(mb::entire_mode))) {
    if (is_cmd_copy_move_special(f)) {
      std::string dir;
      setup_path(first, dir);
      // The same match means two things: a walk skips this directory quietly with 0, while a
      // single run shows the message and returns 27.
      if (same_directory(dir, destination_text) && mode_on(mb::entire_mode)) {
        // The ENTIRE SYSTEM walk passes over the destination itself.
        cancelled = true;
        result = 0;
      } else if (same_directory(dir, destination_text)) {
        say_time_cleanup(same_paths_text, 3000);
        cancelled = true;
        result = 27;
      } else if (r.space_check) {
        std::unique_ptr<AreaBlock> box;
        const bool floppy = IsFloppy(destination_text) == 0;
        if (floppy)
          say_middle(box, "Please wait...  Checking for SUFFICIENT DISK SPACE.                    ", 3, 0);
        // Checked with the counted total before the first item is handled, so a shortage stops the
        // run before files are written.
        if (vx_required_space_proc(f, function_total_size, destination_text) == 27) {
          cancelled = true;
          result = 27;
        }
        if (floppy) say_middle(box, "", 4, 0);
      }
    }
    if (!cancelled && r.ask_flag) {
      const std::string name = name_of(f);
      // One item is asked about here only for a delete; several items, or a walk, get the question
      // for the other functions too.
      if (is_cmd_delete(f) || count > 1 || mode_on(mb::entire_mode)) {
        int answer = 0;
        // Tagging, the backup functions, touch and date changes skip the question: their answer
        // stays 0, which leaves the confirm verb empty.
        const bool quiet_kind = is_cmd_tag(f) || is_cmd_untag(f) || (f >= 10 && f <= 13) || (f >= 56 && f <= 59) ||
                                is_cmd_touch(f) || is_cmd_set_date_time(f);
        // In a walk only the first directory's pass asks; the others take the stored answer.
        if (!mode_on(mb::entire_mode) || mode_on(mb::show_all_pass)) {
          if (!quiet_kind)
            answer = ask(message_row.load(),
                         message_format(w == 3 ? "%s ALL Files. Confirm each %s" : "%s Marked Files. Confirm each %s",
                                        {name, name}),
                         1);
          confirm_each_answer = static_cast<int16_t>(answer);
        } else {
          answer = confirm_each_answer;
        }
        if (answer == 27) {
          cancelled = true;
          result = 27;
        } else {
          // The verb doubles as the switch: a name makes the item routines ask, an empty text lets
          // them run through.
          r.confirm_verb = answer == 1 ? name : "";
        }
        // The first directory of an ENTIRE SYSTEM copy or move also asks
        // whether each directory is copied into one of its own name.
        if (!cancelled && mode_on(mb::entire_mode) && mode_on(mb::show_all_pass) && (f == 37 || f == 50 || f == 53)) {
          const int paths = ask(message_row.load(), "Do you wish to build matching PATHS", 1);
          if (paths == 27) {
            cancelled = true;
            result = 27;
          } else {
            build_matching_paths = static_cast<int16_t>(paths == 1 ? 1 : 0);
          }
        }
      } else {
        r.confirm_verb = (f == 16 || f == 17) ? name : "";
      }
    } else if (!cancelled && mode_on(mb::entire_mode)) {
      // Without prompts a walk rebuilds the verb from the stored answer; outside a walk the
      // request's own verb stands.
      r.confirm_verb = confirm_each_answer == 1 ? name_of(f) : "";
    }
  }

  // An ENTIRE SYSTEM run never copies a directory into itself, and with
  // matching paths each directory goes to one of its own name below the
  // destination.
  if (!cancelled && mode_on(mb::entire_mode) && count > 0) {
    // For the tree's files the source directory comes from the tree cursor; a list uses the
    // current path.
    const std::string list_dir = w == 3 ? tree_entry_path(cur_disk.load(), cur_dir.load()) : current_path.get();
    if (same_directory(list_dir, destination_text)) {
      cancelled = true;
      result = 0;
    } else if (build_matching_paths == 1 && cur_disk.load() != 0 && list_dir.size() > 3) {
      // The source path without its drive goes below the destination: "C:\WORK\SRC" copied to
      // "D:\BACK" ends in "D:\BACK\WORK\SRC". Only destination_text grows; the request keeps the
      // plain destination, so the next directory does not nest below this one.
      if (destination_text.empty() || destination_text.back() != '\\') destination_text += '\\';
      destination_text += list_dir.substr(3);
      const bool floppy = IsFloppy(destination_text) == 0;
      int made = MakeDirectory(destination_text);
      // Code 2 on a floppy is taken as a full disk: the user can change disks and retry until it
      // works or 27 is answered. Another failure gives -1 instead of a cancel.
      while (made == 2 && floppy) {
        if (Say_time_confirm_cleanup("Floppy Disk is FULL.  Please insert another FLOPPY!", 0, 0) == 27) break;
        made = MakeDirectory(destination_text);
      }
      if (made == 2 && floppy) {
        cancelled = true;
        result = 27;
      } else if (made != 0) {
        cancelled = true;
        result = -1;
      }
    }
  }

  // Made only now because the confirm verb is final after the prompts.
  FileFunctionRun run;
  run.confirm_verb = r.confirm_verb;
  if (!cancelled && count > 0 && is_cmd_delete(f) && speed_delete_flag.load() == 1) {
    std::string dir;
    setup_path(first, dir);
    result = key_slot.load() == 27 ? 27 : speed_delete(dir);
    // Speed delete has handled the whole directory, so the flag is set merely to pass over the
    // item runs below; result keeps the true outcome.
    cancelled = true;
  }

  const bool own_thermometer = w != 0 && w != 1 && thermometer_kind(f, w);
  if (!cancelled && count == 1) {
    run.first_item_flag = 0;
    // Has window_process do both format or grep phases in its one call.
    run.format_state = 16;
    int single_question = 0;
    if (r.ask_flag) {
      if (is_cmd_move(f)) {
        // The move's questions come before the item is touched; the answers are then copied into
        // run for window_process.
        if (test_move_rename(f, destination_text, r.move_by_rename, r.secure_answer) == 27) {
          cancelled = true;
          result = 27;
        }
      } else {
        r.move_by_rename = 0;
        r.secure_answer = 0;
        // Tells the delete routine that it has a lone item from a prompted run.
        single_question = 1;
      }
    }
    if (!cancelled) {
      run.move_by_rename = r.move_by_rename;
      run.secure_answer = r.secure_answer;
      mode_set(mb::mouse_pointer_suppressed);
      if (is_list_or_popup_type(w)) follow(win, first);
      if (w == 3 && own_thermometer) thermom_popup(f, -1, 0, w, r.secure_answer, r.thermometer_flag);
      result = window_process(f, first, win, 1, run, w, single_question);
      if (w == 3 && own_thermometer && result != 27) thermom_popup(f, -3, 0, w, r.secure_answer, r.thermometer_flag);
      mode_clear(mb::mouse_pointer_suppressed);
    }
  } else if (!cancelled && count > 1) {
    result = 0;
    run.first_item_flag = 1;
    if ((is_cmd_upload(f) || is_cmd_download(f)) && commun_protocol.load() == 5) {
      std::string work, question;
      // With this protocol the whole batch goes through one call, and the item loop is not
      // entered.
      result = upload_download_proc(run.confirm_verb, 0, destination_text, work, question);
    } else {
      if (own_thermometer) thermom_popup(f, -1, 0, w, r.secure_answer, r.thermometer_flag);
      if (is_cmd_special_copy(f)) say("Processing ...........");
      if (r.ask_flag) {
        if (is_cmd_move(f)) {
          if (test_move_rename(f, destination_text, r.move_by_rename, r.secure_answer) == 27) result = 27;
        } else {
          r.move_by_rename = 0;
        }
      }
      run.move_by_rename = r.move_by_rename;
      run.secure_answer = r.secure_answer;
      mode_set(mb::mouse_pointer_suppressed);
      // Marks and count are read afresh on each pass, since processing an item may change them.
      // Results 27, 207 and 244 end the loop; others, -1 included, go on with the next item.
      for (int i = 0; i < marked_item_count(w) && !run.stop && result != 27 && result != 207 && result != 244; ++i) {
        const int m = mark_of(i, w);
        if (m < 1 || m > 3) continue;
        if (is_list_or_popup_type(w)) follow(win, i);
        // Looked at between items, so a key press lets the current item finish first.
        const int key = key_slot.load();
        if (key == 27) {
          result = 27;
          run.stop = 1;
        } else if (key == 13 && (mode_on(mb::grep_mode) || mode_on(mb::show_all_mode))) {
          result = 207;
          run.stop = 1;
        }
        if (result == 27) {
          if (w == 3 && !mode_on(mb::tag_list_mode)) update_disk_info(1);
          break;
        }
        if (result == 207) break;
        item_size = (is_cmd_delete(f) || is_cmd_copy(f) || is_cmd_special_copy(f) || is_cmd_move(f) || is_cmd_grep(f))
                        ? size_of(i)
                        : 0;
        result = window_process(f, i, win, count, run, w, 0);
        // The thermometer gets -1 before the items, -2 with the size after each item of the tree's
        // files, and -3 after the last.
        if (w == 3 && result != 27 && thermometer_kind(f, w)) thermom_popup(f, -2, item_size, w, 0, r.thermometer_flag);
        // Only the first processed item sees the flag set.
        run.first_item_flag = 0;
      }
      mode_clear(mb::mouse_pointer_suppressed);
      if (own_thermometer) thermom_popup(f, -3, 0, w, r.secure_answer, r.thermometer_flag);
      if (is_cmd_grep(f) || is_cmd_format(f) || is_cmd_join(f)) {
        run.format_state = 2;
        if (is_cmd_grep(f)) {
          // Item -1 is the closing call with phase 2. Grep leaves it out after a cancel, while
          // format and join make it even then.
          if (result != 27) tdo_grep(-1, verb_text(run.confirm_verb), 0, 0, 2, f, w);
        } else {
          tdo_format(-1, destination_text, asks(run.confirm_verb), 0, 0, 2, f, w, std::string());
        }
        if (result == 27) {
          window_cmd_refresh(f, w);
          Say_time_confirm_cleanup(message_format("User Aborted %s!  Please note: A 'PARTIAL' %s result may exist in file: %s!",
                                                  {name_of(f), name_of(f), destination_text}),
                                   0, 0);
        }
      }
    }
  }

  // The end of every run.
  window_cmd_refresh(f, w);
  // Puts the cursor back where it stood before the items were followed.
  if (file_no.load() != saved_file_no && is_list_or_popup_type(w)) file_no = static_cast<int16_t>(saved_file_no);
  if (is_cmd_grep(f)) mode_clear(mb::grep_mode);
  mode_clear(mb::file_function_running);
  mode_clear(mb::record_progress_box);
  // The mark is looked up again because the list may have changed during the run. Only a 3 or 2
  // still there is turned back into 1 or 0; a mark the function itself changed stays.
  if (int16_t* mark = single_marked >= 0 ? mark_word(single_marked, w) : nullptr) {
    if (*mark == 3) *mark = 1;
    else if (*mark == 2) *mark = 0;
  }
  return result;
}
