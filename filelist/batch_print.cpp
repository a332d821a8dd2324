#include "filelist/batch_print.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/window.h"
#include "core/clock_thread.h"
#include "filelist/file_list.h"
#include "filelist/item_paths.h"
#include "filelist/list_rows.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/name_case.h"
#include "platform/paths.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/destination.h"
#include "tree/drives.h"
#include "tree/tree_model.h"

std::string batch_file_name;
std::string line_mask;
std::string format_destination;
std::string format_output_name;
std::string format_status_text;

int (*popup_item_mark_hook)(int item) = [](int) { return 0; };
// The format and join hooks answer -1 until they are set.
int (*format_files_hook)(const std::string& file, const std::string& destination, int state) =
    [](const std::string&, const std::string&, int) { return -1; };
int (*join_files_hook)(const std::string& file, const std::string& destination, int state) =
    [](const std::string&, const std::string&, int) { return -1; };

namespace {

constexpr const char* no_marked_files = "NO MARKED FILES.  PLEASE MARK DESIRED FILES FIRST!!!!!";
constexpr const char* cannot_open_output = "Can't open output file: %s";

// The run-time library's date-and-time text, with its own newline.
std::string date_and_time_text() {
  const std::tm t = platform::local_time();
  char buf[64];
  // The day is padded with a blank, so day 5 takes two columns. If the text cannot be built, a
  // bare newline is returned, so that callers can still rely on the line being ended.
  if (std::strftime(buf, sizeof buf, "%a %b %e %H:%M:%S %Y\n", &t) == 0) return "\n";
  return buf;
}

// Characters a value may hold and stay unquoted on a command line.
bool plain_value_char(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  for (const char* p = "._-+=@,:\\~%^"; *p; ++p)
    if (c == static_cast<unsigned char>(*p)) return true;
  return false;
}

// Quotes a value only when it holds a character outside the plain set, so C:\DOCS\A.TXT stays as
// it is. A name such as MY FILE gets double quotes or single quotes, as double_quotes says. An
// empty value counts as plain and stays empty.
std::string quoted_value(const std::string& value, bool double_quotes) {
  bool plain = true;
  for (unsigned char c : value)
    if (!plain_value_char(c)) plain = false;
  if (plain) return value;
  if (double_quotes) return "\"" + value + "\"";
  std::string out = "'";
  // A single quote cannot stand inside single quotes, so each one closes the text, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : value) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The output file of a command: written beside itself and put in place on
// success, an appended file starting from a copy of its old text.
class OutputFile {
 public:
  // 0, or an errno.
  int open(const std::string& name, bool append) {
    host_ = name.empty() ? std::string() : platform::host_path(name);
    // An empty name and one with no host path give the same error.
    if (host_.empty()) return ENOENT;
    platform::FileStat st;
    if (platform::file_system().stat(host_, true, st) == 0) {
      if (!st.is_regular()) return EISDIR;
      // The old file is replaced, not written into, so its read-only state has to be tested here.
      // Mode 0444 has no write bit and is refused.
      if ((st.mode & 0222) == 0) return EACCES;
      // commit gives the new file the permission bits of the old one; a file that did not exist
      // gets 0644.
      mode_ = st.mode & 07777;
      if (append) {
        // The old text becomes the head of text_, so later writes land behind it. A failed read
        // returns before the writer has created anything.
        if (int err = platform::read_whole_file(host_, text_)) return err;
      }
    }
    return writer_.create(host_);
  }
  // Text only gathers in memory, so there is no error to test here; a failed disk write shows up
  // in commit.
  void write(const std::string& s) { text_ += s; }
  // 0, or an errno; the old file stays on failure.
  int commit() {
    if (int err = writer_.write(text_.data(), text_.size())) return err;
    return writer_.commit(mode_);
  }

 private:
  std::string host_;
  std::string text_;
  platform::AtomicFileWriter writer_;
  unsigned mode_ = 0644;
};

// Whether an existing output is added to: 1 yes, 0 no (also when there is
// none yet), 27 Escape.
int concatenate_answer(const std::string& name, const char* question) {
  // Callers test the answer for 1 and 27 only; any other value means starting a new file.
  const std::string host = platform::host_path(name);
  if (host.empty() || !platform::file_exists(host)) return 0;
  return ask_popup(message_row.load(), question, 1, 0);
}

bool is_directory_entry(const FileListEntry& e) { return (e.attrib & platform::ATTR_DIRECTORY) != 0; }

// Makes the tree cursor's directory current and loads its files: true when
// a list with entries was loaded.
bool load_tree_cursor_directory() {
  // The path is changed before the load. False covers a failed change, a failed load and an empty
  // directory alike.
  std::string dir = tree_entry_path(cur_disk.load(), cur_dir.load());
  if (set_path(dir, 0) != 0) return false;
  return get_files_list(1, 1, 1, 0, tree_mode, 0) == 0 && !file_list.empty();
}

// Holds current_popup_code and upcase for the run of a command.
class CommandRun {
 public:
  // The old values are saved in the initialiser list, before the body overwrites them, and the
  // destructor puts them back on every return of the command.
  explicit CommandRun(int command) : popup_code_(current_popup_code.load()), upcase_(upcase.load()) {
    current_popup_code = static_cast<int16_t>(command);
    upcase = 0;
  }
  ~CommandRun() {
    upcase = upcase_;
    current_popup_code = popup_code_;
  }
  // A copy would restore the saved values a second time, perhaps over newer ones.
  CommandRun(const CommandRun&) = delete;
  CommandRun& operator=(const CommandRun&) = delete;
  // The code of the window the command was started from, which current_popup_code no longer holds
  // during the run.
  int16_t popup_code() const { return popup_code_; }

 private:
  int16_t popup_code_;
  int16_t upcase_;
};

// The texts of item n for the mask; a todo popup's item by its own file name.
BatchItemTexts item_texts(int n, bool todo, int16_t window_popup_code) {
  BatchItemTexts t;
  // The item paths judge the window by its own popup code.
  const int16_t run_code = current_popup_code.load();
  current_popup_code = window_popup_code;
  setup_filename(n, t.full_name, 1);
  std::string dir;
  setup_path(n, dir);
  // Put back at once, since the rest of the run expects the command's own code.
  current_popup_code = run_code;
  // The drive is cut off: C:\DOCS gives \DOCS. A path of three characters or fewer, such as C:\,
  // gives a single backslash.
  t.directory = dir.size() > 3 ? dir.substr(2) : std::string("\\");
  std::string base;
  if (todo) {
    // Splitting at a colon too handles a name with a drive but no directory, such as C:A.TXT.
    const size_t cut = t.full_name.find_last_of("\\:");
    base = cut == std::string::npos ? t.full_name : t.full_name.substr(cut + 1);
  } else if (n >= 0 && n < static_cast<int>(file_list.size())) {
    // List entries already hold name and extension apart, so nothing is parsed for them.
    const FileListEntry& e = file_list[static_cast<size_t>(n)];
    t.name = e.name;
    t.ext = e.ext;
    return t;
  }
  // The first dot divides the name: READ.ME.TXT gives READ and ME.TXT. A list item out of range
  // arrives here with an empty base, and both parts stay empty.
  const size_t dot = base.find('.');
  t.name = base.substr(0, dot);
  t.ext = dot == std::string::npos ? std::string() : base.substr(dot + 1);
  return t;
}

}  // namespace

// Copies the mask and replaces each percent code with a text of the item. For C:\DOCS\A.TXT the
// mask COPY %1 "%3\%6" gives COPY C:\DOCS\A.TXT "\DOCS\A.TXT".
std::string expand_line_mask(const std::string& mask, const BatchItemTexts& item, bool double_quotes) {
  std::string out;
  char open_quote = 0;
  for (size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    if (c != '%') {
      if (c == '"' || c == '\'') {
        // Only the same character closes a quotation, so an apostrophe between double quotes does
        // not end it.
        if (open_quote == 0) open_quote = c;
        else if (open_quote == c) open_quote = 0;
      }
      out += c;
      continue;
    }
    // A percent sign at the very end has no code after it and is kept as text.
    if (i + 1 >= mask.size()) {
      out += '%';
      break;
    }
    const char p = mask[++i];
    std::string value;
    // The continue statements belong to the for loop, so those cases skip the append below. A
    // doubled percent gives one, and an unknown code vanishes whole: A%9B becomes AB.
    switch (p) {
      case '1': value = item.full_name; break;
      case '2': value = item.full_name.substr(0, 1); break;
      case '3': value = item.directory; break;
      case '4': value = item.name; break;
      case '5': value = item.ext; break;
      case '6': value = item.ext.empty() ? item.name : item.name + "." + item.ext; break;
      case '%': out += '%'; continue;
      default: continue;
    }
    // Inside quotes written in the mask the value goes in bare, since it would otherwise be quoted
    // twice.
    out += open_quote ? value : quoted_value(value, double_quotes);
  }
  return out;
}

// The unit changes at 10240 and 1048576 bytes: 10239 is shown as 10239 B, 10240 as 10.00 KB and
// 1048576 as 1.00 MB. The padding keeps the figures in a column.
std::string print_list_size_text(double bytes) {
  char buf[64];
  if (bytes < 10240) std::snprintf(buf, sizeof buf, "%6.0f B ", bytes);
  else if (bytes < 1048576) std::snprintf(buf, sizeof buf, "%7.2f KB", bytes / 1024);
  else std::snprintf(buf, sizeof buf, "%6.2f MB", bytes / 1048576);
  return buf;
}

// Functions 3 and 42 are the format runs; any other number is reported as a join.
std::string format_run_status_text(int function, const std::string& destination) {
  const bool format = function == 3 || function == 42;
  std::string text;
  if (format) {
    const std::string d = platform::upper(destination);
    // The size test guards the read of d[3]. LPT1 to LPT9 count as printers in either letter case,
    // LPT0 does not.
    const bool printer = d.size() >= 4 && d.compare(0, 3, "LPT") == 0 && d[3] >= '1' && d[3] <= '9';
    text = message_format(printer ? "FORMATTED file printing at %s" : "FORMATTED file stored in %s", {destination});
  } else {
    text = message_format("JOINED file stored in %s", {destination});
  }
  // Centres a short text in 44 columns. A text of 32 gets 6 blanks on each side; one of 31 also
  // gets 6 and ends up 43 wide, because the division rounds down.
  if (text.size() < 44) {
    const std::string blanks((44 - text.size()) / 2, ' ');
    text = blanks + text + blanks;
  }
  return text;
}

// Writes one mask line per item: each file of the directory when run from the tree, only marked
// items elsewhere. Other window types are refused with a beep.
int tcase_batch(int command, StatementRef, int, int window_type) {
  TRACE_FUNC();
  CommandRun run(command);
  const bool tree = window_type == tree_mode;
  // Must ask the run object for the popup code, since its constructor has already put the command
  // number into current_popup_code.
  const bool todo = window_type == special_edit_mode && (run.popup_code() == 194 || run.popup_code() == 200);
  if (tree) {
    if (!load_tree_cursor_directory()) {
      clear_memory();
      return LOOP_CONTINUE;
    }
  } else if (is_any_file_list_type(window_type) || todo) {
    // Besides refusing an empty selection, this guarantees a current window for the item_count
    // read further down.
    if (!current_window || current_window->marked_count == 0) {
      Say_time_confirm_cleanup(no_marked_files, 1, 1);
      return LOOP_CONTINUE;
    }
  } else {
    platform::refusal_beep();
    return LOOP_CONTINUE;
  }

  // Exits after this point go through here, so the list loaded for the tree is released; a list
  // window keeps its own.
  auto finish = [&] {
    if (tree) clear_memory();
    return LOOP_CONTINUE;
  };
  Queue* names = history_queue('B');
  if (!names || get_destination_req("Enter BATCH file name: ", batch_file_name, *names, 0, 0, 2, 0) != 1)
    return finish();
  const int append = concatenate_answer(batch_file_name, "Do you want to concatenate BATCH FILE");
  if (append == 27) return finish();
  // Opened before the mask is asked for, so an unusable file is reported before the user types
  // one.
  OutputFile out;
  if (out.open(batch_file_name, append == 1) != 0) {
    Say_time_confirm_cleanup(message_format(cannot_open_output, {batch_file_name}), 2, 0);
    return finish();
  }
  // Keeps the new text off the last line of the old file if that line has no newline of its own.
  if (append == 1) out.write("\n");
  save_before(batch_file_name);
  const std::string upper_name = platform::upper(batch_file_name);
  // The name decides two things: whether a REM line heads the text and whether values are quoted
  // with double or single quotes.
  const bool command_file =
      upper_name.find(".BAT") != std::string::npos || upper_name.find(".CMD") != std::string::npos;
  if (command_file) out.write("REM - BATCH FILE CREATION DATE: " + date_and_time_text());

  Queue* masks = history_queue('E');
  bool done = false;
  if (masks && get_destination_req("Enter LINE MASK: ", line_mask, *masks, 0, 0, 2, 0) == 1) {
    const int count = tree ? static_cast<int>(file_list.size()) : current_window->item_count;
    for (int n = 0; n < count; ++n) {
      bool used;
      if (tree) used = !is_directory_entry(file_list[static_cast<size_t>(n)]);
      else if (todo) used = popup_item_mark_hook(n) != 0;
      else used = n < static_cast<int>(file_list.size()) && file_list[static_cast<size_t>(n)].mark != 0;
      if (!used) continue;
      out.write(expand_line_mask(line_mask, item_texts(n, todo, run.popup_code()), command_file) + "\n");
    }
    done = true;
  }
  if (out.commit() != 0) {
    Say_time_confirm_cleanup(message_format(cannot_open_output, {batch_file_name}), 2, 0);
  } else if (done) {
    Say_time_confirm_cleanup("BATCH FILE successful completed.", 1, 1);
  }
  return finish();
}

// Writes the rows to FOLDRIX.PRT on the temp disk and offers to print them. The current window may
// be missing, so each use of w is guarded.
int tcase_print_file_list(int, StatementRef, int, int window_type) {
  TRACE_FUNC();
  const bool tree = window_type == tree_mode;
  const bool list = is_any_file_list_type(window_type);
  WindowRecord* w = current_window;
  // Remembers the directories marked only for this run. finish unmarks exactly these, so marks the
  // user had set stay.
  std::vector<size_t> marked_directories;
  auto finish = [&] {
    for (size_t i : marked_directories)
      if (i < file_list.size()) file_list[i].mark = 0;
    if (tree) clear_memory();
    return LOOP_CONTINUE;
  };

  if (tree) {
    if (!load_tree_cursor_directory()) {
      // The load gave nothing, so the window's counts are zeroed rather than left describing an
      // earlier list.
      if (w) {
        w->item_count = 0;
        w->marked_count = 0;
        w->marked_bytes = 0;
        w->total_bytes = 0;
      }
      return finish();
    }
    set_display_variables(2);
  } else if (list) {
    // Stays -1 when the list holds no directory and no question was asked; the run then needs
    // marked files, just as after a No.
    int answer = -1;
    for (const FileListEntry& e : file_list) {
      if (!is_directory_entry(e)) continue;
      answer = ask_popup(message_row.load(), "Do you want to include DIRECTORIES", 1, 0);
      break;
    }
    if (answer == 27) return finish();
    if (answer == 1) {
      for (size_t i = 0; i < file_list.size(); ++i) {
        // A directory already marked is passed over, otherwise finish would take away the user's
        // own mark.
        if (!is_directory_entry(file_list[i]) || file_list[i].mark != 0) continue;
        file_list[i].mark = 1;
        marked_directories.push_back(i);
      }
    } else if (!w || w->marked_count == 0) {
      Say_time_confirm_cleanup(no_marked_files, 1, 1);
      return finish();
    }
  }
  if (!tree && !list && !mode_on(mb::show_all_mode)) {
    platform::refusal_beep();
    return finish();
  }

  std::string name = temp_disk.get();
  if (name.empty() || name.back() != '\\') name += '\\';
  name += "FOLDRIX.PRT";
  const int append = concatenate_answer(name, "Do you want to concatenate the DIRECTORY LISTINGS");
  if (append == 27) return finish();
  OutputFile out;
  // Carries the first error of either open or commit, so the single message below serves both.
  int opened = out.open(name, append == 1);
  if (opened == 0) {
    if (append == 1) out.write("\n");
    const std::string date = date_and_time_text();
    // The date brings its own newline, so the path lands on the next line; in show_all_mode each
    // row gets its own path line instead.
    if (mode_on(mb::show_all_mode)) out.write(" OUTPUT DATE: " + date + "\n");
    else out.write(" OUTPUT DATE: " + date + "        PATH: " + current_path.get() + "\n");
    const int marked = w ? w->marked_count : 0;
    if (marked != 0) {
      out.write(message_format(" MARKED FILES: %d SIZE:%s\n\n", {marked, print_list_size_text(w->marked_bytes)}));
    } else {
      const int count = w ? w->item_count : static_cast<int>(file_list.size());
      out.write(
          message_format(" TOTAL FILES: %d SIZE:%s\n\n", {count, print_list_size_text(w ? w->total_bytes : 0)}));
    }
    const bool narrow = window_type == window_pc_mode || window_type == window_mf_mode ||
                        window_type == special_edit_mode;
    const int width = narrow && w ? w->text_width : 80;
    ListRow row;
    for (size_t i = 0; i < file_list.size(); ++i) {
      const FileListEntry& e = file_list[i];
      // Entries loaded for the tree carry no selection and are all written; elsewhere only marked
      // ones are.
      if (!tree && e.mark == 0) continue;
      if (mode_on(mb::show_all_mode)) out.write(" PATH: " + e.location + "\n");
      build_main_line(static_cast<int>(i), row, width, 1, window_type);
      out.write(list_row_text(row) + "\n");
    }
    opened = out.commit();
  }
  if (opened != 0) {
    Say_time_confirm_cleanup(message_format(cannot_open_output, {name}) +
                                 "\nMost likely Insufficient space on Default FOLDRIX Temp Disk!!",
                             2, 0);
    return finish();
  }
  // Asked only after commit succeeded, so the file to print is complete. Escape counts as No.
  if (ask_popup(message_row.load(), "Do you want to print DIRECTORY LISTING", 1, 0) == 1) {
    print(name);
  } else {
    Say_time_confirm_cleanup(message_format("DIRECTORY LISTING output to %s", {name}), 2, 1);
  }
  save_before(name);
  return finish();
}

// Settles the file name and destination, then passes them to the format or join hook. A named file
// comes straight from file_name; otherwise general_setup_proc supplies the name, except in state
// 2, where that step is skipped.
int tdo_format(int item, std::string& destination, int32_t confirm_verb, int, int, int state, int function,
               int window_type, const std::string& file_name) {
  TRACE_FUNC();
  std::string name;
  if (item == format_named_file_item) name = file_name;
  if (state != 2 && item != format_named_file_item) {
    // A nonzero answer from the setup ends the run and goes back to the caller before any hook is
    // called.
    if (int answer = general_setup_proc(function, item, confirm_verb, name, destination, window_type)) return answer;
  }
  const bool format = function == 3 || function == 42;
  const int answer =
      format ? format_files_hook(name, destination, state) : join_files_hook(name, destination, state);
  // The status names the output the run really wrote.
  if (state == 2) format_status_text = format_run_status_text(function, destination);
  return answer;
}
