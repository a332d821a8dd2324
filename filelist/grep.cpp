/*
 * Searches files line by line for a typed string or a small regular expression, writes the
 * matching lines to one output file and shows the latest of them in a box; in replace mode it also
 * rewrites the files. A run has a fixed order: vx_request_grep_proc takes the string and compiles
 * the pattern, grep_init_proc opens the output and clears the counters, tdo_grep handles one item
 * per call through grep_files and search_file, and tdo_grep with state 2 closes the output and
 * ends the run. The steps pass their data through the globals below, so two runs cannot overlap.
 */
#include "filelist/grep.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/interpreter.h"
#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "filelist/item_paths.h"
#include "filelist/token_substitution.h"
#include "include/file_functions.h"
#include "include/window_types.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/name_case.h"
#include "platform/paths.h"
#include "platform/text_width.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/drives.h"
#include "tree/tree_cursor.h"
#include "tree/tree_model.h"

// The text as typed. VXGrepSpecialChars and VXGrep read it directly, so it must not change between
// compiling grep_pattern and the end of the run.
std::string grep_string;
// The compiled form of grep_string. The case folding is done while compiling, so a new string or a
// new case flag needs a new VXGrepGetPattern call.
std::string grep_pattern;
// Not 0 compares byte for byte; 0 compares ASCII letters of the line in upper case with an
// upper-cased string.
int16_t grep_case_flag = 1;
int16_t grep_replace_flag = 0;
std::string grep_replacement;
std::string grep_output_path;
// Also numbers the files in the output, as in "(003) path" for the third file with a match.
int32_t grep_files_with_hits = 0;
int32_t grep_files_searched = 0;
int32_t grep_hit_count = 0;
int32_t grep_display_count = 0;

namespace {

// The first value of edit_hook, so that grep_close_proc can call through the pointer without a
// null test.
int no_edit(const std::string&, const std::string&) { return -1; }

// The popup code the request found, put back at the end of the run.
int16_t saved_popup_code = 0;

// The open output file.
int output_fd = -1;
// Text not yet written. output_flush empties it, and grep_close_output must run or the last part
// is lost.
std::string output_buffer;
// The first error of the output file, 0 while there is none. It is kept until grep_close_output
// reports it, so a full disk gives one message and not one for each line.
int output_error = 0;

// The box: its saved screens and the row of the next hit line.
std::unique_ptr<AreaBlock> grep_box_area;
// A set pointer means that the box is up and holds the screen beneath it.
std::unique_ptr<AreaBlock> error_log_box_area;
// 2 or 3 is the next free row; 4 means both rows are used and the next hit scrolls them.
int hit_row = 2;
std::string shown_hits[2];

// Output is gathered up to this size, so that a hit does not cost a write call of its own.
constexpr size_t output_flush_size = 64 * 1024;
constexpr size_t read_block = 128 * 1024;
// Two border rows, the file line and two hit lines.
constexpr int box_rows = 5;
// Columns 2 to 77, which leaves a blank column inside each border at 0 and 79.
constexpr int box_text_width = 76;

// ASCII upper case of n bytes from `from` into `to` (branch-free, so that
// the compiler runs it over whole vectors).
void upper_copy(const char* from, char* to, size_t n) {
  const auto* f = reinterpret_cast<const unsigned char*>(from);
  auto* t = reinterpret_cast<unsigned char*>(to);
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = f[i];
    // The cast to unsigned char makes one comparison test both ends of a-z. 'c' gives 99 - 97 = 2,
    // below 26, and becomes 67, 'C'; 'A' gives 65 - 97, which wraps to 224, and stays. Bytes from
    // 128 up stay too.
    t[i] = static_cast<unsigned char>(c - (static_cast<unsigned char>(c - 'a') < 26 ? 32 : 0));
  }
}

// Source and target may be the same here because each byte is read before its own place is
// written.
void upper_in_place(char* p, size_t n) { upper_copy(p, p, n); }

// The line without its line end (LF, or CR LF).
std::string_view without_line_end(std::string_view line) {
  // The LF has to go first, since the CR stands before it: "ab\r\n" becomes "ab\r", then "ab". A
  // CR at the end without an LF is removed as well.
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

void output_flush() {
  if (output_fd < 0 || output_buffer.empty()) return;
  // After a first error nothing more is written, but the buffer is still cleared below so that it
  // cannot grow through the rest of the run.
  if (output_error == 0) output_error = platform::write_all(output_fd, output_buffer.data(), output_buffer.size());
  output_buffer.clear();
}

void output_write(std::string_view text) {
  if (output_fd < 0) return;
  output_buffer.append(text);
  if (output_buffer.size() >= output_flush_size) output_flush();
}

void message_colours(int& fore, int& back) {
  fore = message_fore_color.load();
  back = message_back_color.load();
}

// One text row inside the box, cut to the box's width.
void box_text(int row, const std::string& text) {
  int fore = 0, back = 0;
  message_colours(fore, back);
  std::string cut = platform::fit_to_width(text, box_text_width);
  put_screen(0, general_box_top() + row, 2, cut, fore, back);
}

void box_show_file(const std::string& path) {
  box_text(1, path);
  box_text(2, "");
  box_text(3, "");
  hit_row = 2;
  shown_hits[0].clear();
  shown_hits[1].clear();
}

// The latest hits below the file line, scrolling within two rows.
void box_show_hit(std::string_view line) {
  std::string text(without_line_end(line));
  // Rows 2 and 3 map to shown_hits[0] and [1]. Once both are filled, the older line drops out and
  // the newer moves up.
  if (hit_row <= 3) {
    shown_hits[hit_row - 2] = text;
    box_text(hit_row, text);
    ++hit_row;
    return;
  }
  shown_hits[0] = std::move(shown_hits[1]);
  shown_hits[1] = std::move(text);
  box_text(2, shown_hits[0]);
  box_text(3, shown_hits[1]);
}

// The key typed during the search: 0 none, 27 Escape, 244 another key.
int typed_stop() {
  // -1 marks an empty slot. The key is taken out of it, so that the key that stops the search does
  // not answer the next question as well.
  const int16_t k = key_slot.load();
  if (k == -1) return 0;
  key_slot.store(-1);
  return k == 27 ? 27 : 244;
}

// In this view the progress line shows the counters and grep_init_proc draws no box.
bool tree_grep_all() { return display_mode.load() == display_tree && mode_on(mb::show_all_mode); }

// The GREP ALL counters on the progress line of the tree view.
void show_tree_counts(bool hits) {
  if (!tree_grep_all()) return;
  const int fore = tree_fore_color.load(), back = tree_back_color.load();
  if (hits) {
    put_screen(0, 1, 54, message_format("%3d", {grep_hit_count}), fore, back);
    return;
  }
  put_screen(0, 1, 26, message_format("%4d", {grep_files_searched}), fore, back);
  if (grep_display_count != 0) put_screen(0, 1, 31, message_format("%d", {grep_display_count}), fore, back);
}

// The rename error texts by error number.
std::string rename_error_text(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
      return "RENAME ERROR: ERROR ACCESSING NEW OR OLD PATH";
    case ENOENT:
      return "RENAME ERROR: OLD PATH NO LONGER EXISTS.  REMAKE THE TREE!!";
    case EXDEV:
      return "RENAME ERROR: CAN NOT MOVE A FILE TO A DIFFERENT DEVICE";
    default:
      return "ERROR: RENAME FAILED!!!";
  }
}

void file_error(const std::string& text) {
  platform::refusal_beep();
  say_time_cleanup(text, 2000);
}

// Replace mode: the searched file's new contents, written beside it and put
// in its place only when complete and when a line changed.
class ReplaceWriter {
 public:
  // A failed create is only remembered here. grep_files reports it when the file turns out to have
  // a hit, so files without one cause no message.
  ReplaceWriter(const std::string& host, uint32_t mode) : mode_(mode) {
    error_ = writer_.create(host);
    created_ = error_ == 0;
  }
  void add(std::string_view data) {
    // After the first error further data is dropped; commit then returns that error and abandons
    // the new file.
    if (error_ != 0) return;
    buffer_.append(data);
    if (buffer_.size() >= output_flush_size) flush();
  }
  void flush() {
    if (error_ == 0 && !buffer_.empty()) error_ = writer_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
  }
  // 0, or the errno of the failing step; the original stays then.
  int commit() {
    // The rest of the buffer must be written before the error test, because this last write can
    // fail too.
    flush();
    if (error_ != 0) {
      writer_.abandon();
      return error_;
    }
    // The mask keeps the permission bits and drops the file type: 0100644 gives 0644.
    return writer_.commit(mode_ & 07777);
  }
  void abandon() { writer_.abandon(); }
  bool created() const { return created_; }
  int error() const { return error_; }

 private:
  platform::AtomicFileWriter writer_;
  uint32_t mode_;
  std::string buffer_;
  int error_ = 0;
  bool created_ = false;
};

// The read-only question of a file about to be replaced: 1 go on, 0 leave
// it, 27 stop.
int read_only_answer(const std::string& path) {
  uint16_t attr = 0;
  // A file whose attributes cannot be read is treated like a writable one, and no question is
  // asked.
  if (platform::DosQFileMode(path, attr) != 0 || (attr & platform::ATTR_READONLY) == 0) return 1;
  if (override_readonly_ask_flag.load()) return 1;
  const size_t slash = path.find_last_of('\\');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const int a = ask(message_row.load(), message_format("%s is READ_ONLY!  Do you still want to %s IT",
                                                       {name, file_function_names[4]}),
                    1);
  return a;
}

// Searches one open file: the hits go to the output; in replace mode every
// line goes to out, changed where it holds the string. 0, 27 or 244; hits
// counts the matching lines.
int search_file(int fd, const std::string& shown_path, ReplaceWriter* out, int& hits) {
  platform::FileSystem& fs = platform::file_system();
  // A plain string without replacement can be sought across a whole buffer at once; a pattern or a
  // replacement needs the slower way, line by line.
  const bool literal = VXGrepSpecialChars() == 0;
  const bool fold = grep_case_flag == 0;
  // Folded once for the file, to be compared with the folded copy of each buffer.
  std::string needle = fold ? platform::upper(grep_string) : grep_string;
  std::vector<char> buf;
  std::vector<char> folded;
  size_t filled = 0;     // bytes in buf
  size_t no_lf_upto = 0;  // buf[0, no_lf_upto) holds no line feed
  int64_t line_no = 0;   // lines before the buffer's start
  bool at_end = false;
  int stop = 0;
  hits = 0;

  // Called once for each matching line. The first hit of a file also writes the file's heading, so
  // files without hits leave no trace in the output.
  auto hit = [&](std::string_view line, int64_t number) {
    ++grep_hit_count;
    if (++hits == 1) {
      ++grep_files_with_hits;
      const std::string file_line = message_format("(%03d) %s", {grep_files_with_hits, shown_path});
      output_write(file_line + "\n");
      box_show_file(file_line);
    }
    std::string head = message_format("  (%05d) ", {static_cast<int>(number)});
    output_write(head);
    output_write(line);
    // The last line of a file may lack its line feed; one is added so that the next entry starts
    // on a line of its own.
    if (line.empty() || line.back() != '\n') output_write("\n");
    box_show_hit(head + std::string(line));
    show_tree_counts(true);
  };

  while (stop == 0) {
    // Fill: the partial line at the front is kept; the buffer grows when a
    // line is longer than it.
    if (!at_end) {
      // Leaves room for at least one full block behind the kept bytes: with 100 bytes kept, the
      // buffer must hold 131072 + 100.
      if (buf.size() < filled + read_block) buf.resize(filled + read_block);
      size_t got = 0;
      if (fs.read(fd, buf.data() + filled, buf.size() - filled, got) != 0 || got == 0) at_end = true;
      filled += got;
    }
    // The whole lines in the buffer (at the end all that is left).
    size_t complete = filled;
    if (!at_end) {
      // Looks for the last line feed in the new bytes only. The part before no_lf_upto is known to
      // have none, so a very long line is not scanned again with each block.
      const void* lf = ::memrchr(buf.data() + no_lf_upto, '\n', filled - no_lf_upto);
      if (!lf) {  // one line longer than the buffer: read on
        no_lf_upto = filled;
        continue;
      }
      // The offset just past the last line feed. "ab\ncd" has 5 bytes and its line feed at 2, so 3
      // bytes are searched now and "cd" waits for the next read.
      complete = static_cast<size_t>(static_cast<const char*>(lf) - buf.data()) + 1;
    }
    const char* base = buf.data();
    // An empty needle must stay out of this branch, because memmem finds it at every position.
    if (literal && out == nullptr && !needle.empty()) {
      const char* hay = base;
      if (fold) {
        if (folded.size() < complete) folded.resize(complete);
        // The copy has the same length as the original, so a position found in it is also valid in
        // base, from which the line is shown in its own case.
        upper_copy(base, folded.data(), complete);
        hay = folded.data();
      }
      size_t counted = 0;  // line numbers are counted up to here
      int64_t number = line_no;
      size_t at = 0;
      while (at < complete) {
        const void* m = ::memmem(hay + at, complete - at, needle.data(), needle.size());
        if (!m) break;
        const size_t pos = static_cast<size_t>(static_cast<const char*>(m) - hay);
        // The bounds of the line are looked up only around a match, back to the line feed before
        // it and on to the one after it.
        const void* prev = pos ? ::memrchr(base, '\n', pos) : nullptr;
        const size_t start = prev ? static_cast<size_t>(static_cast<const char*>(prev) - base) + 1 : 0;
        const void* next = ::memchr(base + pos, '\n', complete - pos);
        const size_t end = next ? static_cast<size_t>(static_cast<const char*>(next) - base) + 1 : complete;
        // Adds only the lines since the previous hit. With 10 lines before this buffer and a match
        // in its third line, two line feeds are counted, number becomes 12 and the line is
        // reported as 13.
        number += std::count(base + counted, base + start, '\n');
        counted = start;
        hit(std::string_view(base + start, end - start), number + 1);
        // Going on behind the line gives one hit per line, however often the string occurs in it.
        at = end;
      }
      // Counts the lines after the last hit too, so that the next buffer starts with the right
      // number.
      line_no = number + std::count(base + counted, base + complete, '\n');
      if (complete > 0 && base[complete - 1] != '\n') ++line_no;
    } else {
      size_t start = 0;
      while (start < complete && stop == 0) {
        const void* next = ::memchr(base + start, '\n', complete - start);
        const size_t end = next ? static_cast<size_t>(static_cast<const char*>(next) - base) + 1 : complete;
        const std::string_view line(base + start, end - start);
        ++line_no;
        // The line end is left out of the match, so that "$" fits directly after the last visible
        // character.
        if (VXGrep(grep_pattern, without_line_end(line), grep_case_flag) != nullptr) {
          hit(line, line_no);
          if (out) {
            // The copy is made from the line with its line end, so LF and CR LF files keep their
            // own form.
            std::string changed(line);
            token_substitution(changed, grep_string, grep_replacement, token_no_cut);
            out->add(changed);
          }
        } else if (out) {
          // Lines without a match have to be copied as well, because the new file takes the place
          // of the whole old one.
          out->add(line);
        }
        start = end;
        // Pattern matching is slow, so a key is looked for after each line; a plain string needs
        // only the test after each buffer.
        if (!literal) stop = typed_stop();
      }
    }
    // The partial line moves to the front.
    std::memmove(buf.data(), buf.data() + complete, filled - complete);
    filled -= complete;
    // What is left comes after the last line feed, so it contains none, and the next search for
    // one can begin behind it.
    no_lf_upto = filled;
    if (stop == 0) stop = typed_stop();
    if (at_end && filled == 0) break;
  }
  return stop;
}

}  // namespace

// Called by grep_close_proc with the output file and the editor's name; its result is not used
// there.
int (*edit_hook)(const std::string& file, const std::string& program) = no_edit;

// ---------------------------------------------------------------- the box

int general_box_top() { return std::max(1, num_rows.load() - 1 - box_rows); }

// A grep_box of 0 draws the error log box, any other value the search box. Each has its own saved
// area, so one can be restored without the other.
void general_box_prep(int grep_box) {
  TRACE_FUNC();
  const int top = general_box_top();
  const int bottom = top + box_rows - 1;
  std::unique_ptr<AreaBlock>& area = grep_box ? grep_box_area : error_log_box_area;
  // Saved only when the box is not up yet. A second save would take the box itself as the
  // background and leave it on the screen after the restore.
  if (!area) area = VXSaveScreenArea(top, 0, bottom, 79);
  int fore = 0, back = 0;
  message_colours(fore, back);
  // Drawn over a full-screen list too, as a message box is.
  const bool box_was_up = mode_on(mb::message_box_up);
  mode_set(mb::message_box_up);
  window_border(top, 0, bottom, 79, fore, back, 205, 205, 186, 186, 201, 187, 200, 188, 1);
  // Put back to its former value and not simply cleared, since a message box may already have been
  // up.
  mode_put(mb::message_box_up, box_was_up);
  std::string title;
  std::string bottom_title;
  if (!grep_box) {
    title = " ERROR LOG ";
  } else {
    title = grep_replace_flag ? message_format(" REPLACE STRINGS: \"%s\" -> \"%s\" ", {grep_string, grep_replacement})
                              : message_format(" GREP STRING: \"%s\" ", {grep_string});
    bottom_title = grep_replace_flag  ? " GREP REPLACE SEARCH "
                   : grep_case_flag   ? " CASE SENSITIVE SEARCH "
                                      : " CASE INSENSITIVE SEARCH ";
  }
  // The " ERROR LOG " title is 11 columns wide: (76 - 11) / 2 is 32, so it starts in column 34.
  auto centred = [&](int row, const std::string& text) {
    const std::string cut = platform::cut_to_width(text, box_text_width);
    const int w = platform::display_width(cut);
    put_screen(0, row, 2 + (box_text_width - w) / 2, cut, fore, back);
  };
  centred(top, title);
  if (!bottom_title.empty()) centred(bottom, bottom_title);
  hit_row = 2;
}

void general_box_restore(int grep_box) {
  std::unique_ptr<AreaBlock>& area = grep_box ? grep_box_area : error_log_box_area;
  if (!area) return;
  VXRestoreScreenArea(area.get());
  // Releasing the area marks the box as down, so the next general_box_prep saves the screen
  // afresh.
  area.reset();
}

// ---------------------------------------------------------------- the pattern

int VXGrepSpecialChars() {
  // A single special character anywhere turns the whole string into a pattern. The answer is also
  // left in rc.
  const int r = grep_string.find_first_of(grep_special_chars) != std::string::npos ? 1 : 0;
  rc = r;
  return r;
}

// Expects at on the first character of the class and leaves it on the closing "]". It appends a
// count byte and then the members: "a-cx]" adds 4 and "abcx". It returns 1 for a class that is not
// closed, ends in the middle of a range or has a range running backwards.
int GetCharClass(const std::string& source, size_t& at, std::string& compiled) {
  bool in[256] = {};
  const size_t n = source.size();
  for (;;) {
    if (at >= n) return 1;
    unsigned char c = static_cast<unsigned char>(source[at]);
    if (c == ']') break;
    // A backslash takes the next character as it is, so that "]", "-" or the backslash itself can
    // be a member.
    if (c == '\\') {
      if (at + 1 >= n) return 1;
      c = static_cast<unsigned char>(source[at + 1]);
      at += 2;
    } else {
      ++at;
    }
    // A character, "-" and a second character: the range between them.
    if (at < n && source[at] == '-') {
      if (at + 1 >= n) return 1;
      unsigned char hi = static_cast<unsigned char>(source[at + 1]);
      if (hi == '\\') {
        if (at + 2 >= n) return 1;
        hi = static_cast<unsigned char>(source[at + 2]);
        at += 3;
      } else {
        at += 2;
      }
      if (hi < c) return 1;
      // k is an int because an unsigned char could not pass 255, and a range ending there would
      // not stop.
      for (int k = c; k <= hi; ++k) in[k] = true;
    } else {
      in[c] = true;
    }
  }
  std::string chars;
  // The members come out in byte order and without repeats. Byte 0 is left out, so at most 255
  // remain and the count fits into one byte.
  for (int k = 1; k < 256; ++k)
    if (in[k]) chars += static_cast<char>(k);
  if (chars.size() > 255) return 1;
  compiled += static_cast<char>(chars.size());
  compiled += chars;
  return 0;
}

// Builds a 0xFF mark, the elements and a closing 0. "ab*$" becomes 0xFF, "aa", "*ab", "$", 0,
// where 'a' announces a literal character and '*' stands before the element it repeats. Returns 1,
// or 27 after a message when the pattern is malformed.
int VXGrepGetPattern(const std::string& source_text, std::string& compiled, int case_flag) {
  TRACE_FUNC();
  // Folding comes before compiling so that classes are folded too: [a-z] becomes [A-Z] and fits
  // the upper-cased line.
  const std::string source = case_flag ? source_text : platform::upper(source_text);
  compiled.assign(1, '\xFF');
  size_t previous = std::string::npos;  // where the previous element begins
  const size_t n = source.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = source[i];
    if (c == '*') {
      // "*" needs an element to repeat, so it is refused at the start, after a leading "^" and
      // after another "*".
      if (previous == std::string::npos || compiled[previous] == '^' || compiled[previous] == '*') {
        say_time_cleanup("Improperly formed pattern: closure.", 3000);
        return 27;
      }
      // previous stays where it is and now points at the '*', which is how a second "*" in a row
      // is noticed.
      compiled.insert(previous, 1, '*');
      continue;
    }
    const size_t here = compiled.size();
    if (c == '.') {
      compiled += '.';
    } else if (c == '^' && i == 0) {
      // "^" is an anchor only as the first character and "$" only as the last; elsewhere both fall
      // through to ordinary characters.
      compiled += '^';
    } else if (c == '$' && i + 1 == n) {
      compiled += '$';
    } else if (c == '[') {
      size_t at = i + 1;
      if (at < n && source[at] == '^') {
        compiled += 'n';
        ++at;
      } else {
        compiled += '[';
      }
      if (GetCharClass(source, at, compiled) != 0) {
        say_time_cleanup("Improperly formed pattern: character class.", 3000);
        return 27;
      }
      // at is on the "]", and the loop's own step moves past it.
      i = at;
    } else if (c == '\\') {
      compiled += 'a';
      // A backslash at the very end has nothing to quote and stands for itself.
      if (i + 1 < n) ++i;
      compiled += source[i];
    } else {
      compiled += 'a';
      compiled += c;
    }
    previous = here;
  }
  compiled += '\0';
  return 1;
}

// The length of one element in bytes, by which RegMatch steps through the pattern: 2 for a
// literal, the members plus 2 for a class, and one more than its element for a closure, so "*ab"
// has 3.
int SizePat(const char* element) {
  switch (*element) {
    case 'a':
      return 2;
    case '[':
    case 'n':
      // Without the cast a class of more than 127 members could give a negative length.
      return static_cast<unsigned char>(element[1]) + 2;
    case '*':
      return 1 + SizePat(element + 1);
    default:
      return 1;
  }
}

// character is a byte from 0 to 255, or -1 for the end of the text. Only '$' accepts -1.
int CharMatch(int character, const char* element) {
  const auto in_class = [&] {
    const int count = static_cast<unsigned char>(element[1]);
    return std::memchr(element + 2, character, static_cast<size_t>(count)) != nullptr;
  };
  switch (*element) {
    case 'a':
      return character == static_cast<unsigned char>(element[1]);
    case '.':
      return character != -1;
    case '$':
      return character == -1;
    case '[':
      return character != -1 && in_class();
    case 'n':
      // The end of the text is in no class, so it has to be excluded by name, or "[^x]" would
      // match past the last character.
      return character != -1 && !in_class();
    default:
      return 0;
  }
}

// Matches only at the start of text and returns the number of characters used, which can be 0, or
// -1. Finding the place in the line is left to VXGrep.
int RegMatch(std::string_view text, const char* elements) {
  size_t pos = 0;
  const auto at = [&](size_t p) { return p < text.size() ? static_cast<unsigned char>(text[p]) : -1; };
  while (*elements) {
    if (*elements == '*') {
      const char* element = elements + 1;
      const char* rest = element + SizePat(element);
      // A closure first takes all it can and then gives back one character at a time until the
      // rest fits. With "a*ab" on "aab" it takes 2, the rest "ab" fails on "b", it gives one back,
      // the rest matches 2 characters, and the result is 1 + 2 = 3.
      const size_t start = pos;
      while (pos < text.size() && CharMatch(at(pos), element)) ++pos;
      for (;;) {
        const int r = RegMatch(text.substr(pos), rest);
        if (r >= 0) return static_cast<int>(pos) + r;
        if (pos == start) return -1;
        --pos;
      }
    }
    if (!CharMatch(at(pos), elements)) return -1;
    // '$' tests the position and uses up no character.
    if (*elements != '$') ++pos;
    elements += SizePat(elements);
  }
  return static_cast<int>(pos);
}

// Returns where the match begins inside line, or null. For a plain string pattern is not looked
// at; grep_string is used instead.
const char* VXGrep(const std::string& pattern, std::string_view line, int case_flag) {
  if (VXGrepSpecialChars() == 0) {
    if (grep_string.empty()) return nullptr;
    if (case_flag) {
      const size_t at = line.find(grep_string);
      return at == std::string_view::npos ? nullptr : line.data() + at;
    }
    std::string copy(line);
    upper_in_place(copy.data(), copy.size());
    const size_t at = copy.find(platform::upper(grep_string));
    // The position is carried over to line, because the folded copy ends with this function and a
    // pointer into it would dangle.
    return at == std::string::npos ? nullptr : line.data() + at;
  }
  // Without the leading mark the pattern was not compiled, and nothing matches.
  if (pattern.empty() || pattern[0] != '\xFF') return nullptr;
  const char* elements = pattern.c_str() + 1;
  std::string copy;
  std::string_view text = line;
  if (!case_flag) {
    copy.assign(line);
    upper_in_place(copy.data(), copy.size());
    text = copy;
  }
  // An anchored pattern gets one try at the start of the line; others are tried from each
  // character in turn, so the leftmost match wins.
  if (*elements == '^') return RegMatch(text, elements + 1) >= 0 ? line.data() : nullptr;
  for (size_t i = 0; i < text.size(); ++i)
    if (RegMatch(text.substr(i), elements) >= 0) return line.data() + i;
  return nullptr;
}

// ---------------------------------------------------------------- the request

int vx_request_grep_proc(int function_number) {
  TRACE_FUNC();
  // Kept for the whole run: grep_close_proc puts it back, or cancelled does when the request ends
  // early.
  saved_popup_code = current_popup_code.load();
  current_popup_code = static_cast<int16_t>(function_number);
  const auto cancelled = [] {
    current_popup_code = saved_popup_code;
    return 27;
  };
  static Queue no_history = nullptr;
  Queue* history = history_queue('G');
  {
    UpcaseOff typed_as_is;
    if (get_destination_req("Enter GREP string: ", grep_string, history ? *history : no_history, 1, 1, 2, 0) == 27)
      return cancelled();
  }
  if (grep_string.empty()) {
    say_time_cleanup("ERROR: NO \"string\" to GREP with!", 3000);
    return cancelled();
  }
  const int replace = ask(message_row.load(), "Do you want \"STRING REPLACEMENT\" Grep - changes SOURCE FILES!", 1);
  if (replace == 27) return cancelled();
  grep_replace_flag = static_cast<int16_t>(replace == 1);
  // The replacement works with grep_string itself and not with the compiled pattern, so special
  // characters are refused here.
  if (grep_replace_flag && VXGrepSpecialChars()) {
    say_time_cleanup("GREP REPLACE can not have \"Special Chars in string\"!", 3000);
    return cancelled();
  }
  if (grep_replace_flag) {
    // Replacement is always case sensitive, so that question is left out.
    grep_case_flag = 1;
    UpcaseOff typed_as_is;
    if (get_destination_req("Enter GREP REPLACE string: ", grep_replacement, history ? *history : no_history, 1, 1, 2,
                            0) == 27)
      return cancelled();
  } else if (grep_case_sensitive_flag.load()) {
    const int a = ask(message_row.load(), "Do you want \"Case Sensitive\" Grep", 1);
    if (a == 27) return cancelled();
    grep_case_flag = static_cast<int16_t>(a == 1);
  } else {
    grep_case_flag = 0;
  }
  // Must follow the questions, because the case flag decides how the pattern is folded.
  const int r = VXGrepGetPattern(grep_string, grep_pattern, grep_case_flag);
  if (r == 27) return cancelled();
  return r;
}

// ---------------------------------------------------------------- the run

int grep_init_proc() {
  TRACE_FUNC();
  if (!tree_grep_all()) general_box_prep(1);
  const bool tree_view = display_mode.load() == display_tree;
  // A configured directory comes first, then the temporary disk in the tree view, else the current
  // directory of the tree.
  const std::string dir = !grep_file_directory.get().empty() ? grep_file_directory.get()
                          : tree_view                        ? temp_disk.get()
                                                             : tree_current_entry_path();
  join_dir_path(grep_output_path, dir, grep_output_name);
  const std::string host = platform::host_path(grep_output_path);
  bool append = false;
  // Replace mode starts a new output file without asking.
  if (!grep_replace_flag && !host.empty() && platform::file_exists(host, false)) {
    const int a = ask(message_row.load(), "Do you want to concatenate the GREP OUTPUT", 1);
    if (a == 27) return 27;
    append = a == 1;
  }
  // An output still open from an earlier run is closed first. Only then is the error cleared,
  // since that closing may set it.
  grep_close_output();
  output_error = 0;
  int fd = -1;
  if (host.empty() || platform::open_private_output(host, append, fd) != 0) {
    counter_on = 0;
    say_time_cleanup(message_format("Can't open output file: %s\n%s IS UNAVAILABLE OR DOES NOT EXIST!!",
                                    {grep_output_path, dir}),
                     2000);
    return 27;
  }
  output_fd = fd;
  if (append) output_write("\n");
  output_write(message_format("GREP STRING: \"%s\"  OUTPUT DATE: %s\n", {grep_string, asctime_text(platform::local_time())}));
  grep_files_with_hits = 0;
  grep_files_searched = 0;
  grep_hit_count = 0;
  grep_display_count = 0;
  hit_row = 2;
  return 0;
}

void grep_close_output() {
  if (output_fd < 0) return;
  output_flush();
  // The close result counts too, since a write error may only show up there; an earlier error
  // takes precedence.
  const int close_err = platform::file_system().close(output_fd);
  if (output_error == 0) output_error = close_err;
  output_fd = -1;
  if (output_error != 0)
    say_time_cleanup(message_format("Can't write output file: %s", {grep_output_path}), 2000);
}

// Returns 0 to go on with the next file, also after an error with this one; 27 or 244 ends the
// run.
int grep_files(const std::string& full_path) {
  TRACE_FUNC();
  const std::string shown = platform::upper(full_path);
  // Counted before any test, so files that are skipped or cannot be opened are included.
  ++grep_files_searched;
  show_tree_counts(false);
  // Never the output itself: it grows while it is read.
  if (shown.find(grep_output_name) != std::string::npos) return 0;
  const std::string host = platform::host_path(full_path);
  int fd = -1;
  if (host.empty() || platform::open_for_reading(host, true, fd) != 0) {
    file_error(message_format("Can't open input file: %s", {shown}));
    return 0;
  }
  platform::FileSystem& fs = platform::file_system();
  std::unique_ptr<ReplaceWriter> out;
  if (grep_replace_flag) {
    platform::FileStat st;
    const int lerr = fs.stat(host, false, st);
    // 0170000 masks the file type and 0120000 is a symbolic link. Putting a new file in the place
    // of a link would cut it off from its target, or from the other names of the same file.
    if (lerr != 0 || (st.mode & 0170000) == 0120000 || st.nlink > 1) {
      fs.close(fd);
      say_time_cleanup(message_format("GREP REPLACE will not change a linked file: %s", {shown}), 2000);
      return 0;
    }
    out = std::make_unique<ReplaceWriter>(host, st.mode);
  }
  int hits = 0;
  const int stop = search_file(fd, shown, out.get(), hits);
  fs.close(fd);
  if (!out) return stop;
  // A stopped replace, or a file without a hit, stays as it is.
  if (stop != 0 || hits == 0) {
    // The new file was written all along, since a hit may come on the last line; here it is thrown
    // away.
    out->abandon();
    return stop;
  }
  if (!out->created()) {
    out->abandon();
    file_error(message_format("Can't open output file: %s", {shown}));
    return 0;
  }
  // Asked only once a change is certain, and before the original is touched.
  const int answer = read_only_answer(full_path);
  if (answer != 1) {
    out->abandon();
    return answer == 27 ? 27 : 0;
  }
  // Read before commit to tell a write that failed during the search from an error of the commit
  // itself, which may come from the rename.
  const int write_err = out->error();
  const int err = out->commit();
  if (err != 0) {
    const std::string text = write_err != 0 || err == ENOSPC || err == EIO || err == EDQUOT
                                 ? message_format("Can't write output file: %s", {shown})
                                 : rename_error_text(err);
    say_time_cleanup(text, 2000);
  }
  return 0;
}

// state 2 is the closing call and uses no item; in other states the item is searched, and a result
// other than 0 is handed back to the caller.
int tdo_grep(int item, const char* confirm_verb, int, int, int state, int function_number, int window_type) {
  TRACE_FUNC();
  if (state == 2) {
    // The output must be flushed and closed before grep_close_proc opens it in the viewer or
    // editor.
    grep_close_output();
    counter_on = 0;
    VXClearClock();
    grep_close_proc();
    if (display_mode.load() == display_tree)
      set_vxtree_display(0, 0, 0, 0, 0, 0, 0);
    else
      set_vx_display(0, 0, 0, 0, 0, 0, 0);
    return 0;
  }
  std::string buffer;
  std::string path = grep_output_path;
  const int setup = general_setup_proc(function_number, item, confirm_verb != nullptr, buffer, path, window_type);
  if (setup != 0) return setup;
  const std::string shown = platform::upper(buffer);
  if (shown.find(grep_output_name) != std::string::npos) return 0;
  if (is_file_list_type(window_type)) {
    const size_t slash = shown.find_last_of('\\');
    const size_t dot = shown.find_last_of('.');
    // The dot must come after the last backslash, else it belongs to a directory: "C:\X.OLD\MAKE"
    // has no extension.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
      // The brackets make the comparison cover the whole extension: "A.C" looks for "[C]", which
      // "[CPP]" in the list does not satisfy.
      std::string ext = "[";
      ext.append(shown, dot + 1, std::string::npos);
      ext += ']';
      if (platform::upper(grep_exclusion_list.get()).find(ext) != std::string::npos) return 0;
    }
  }
  return grep_files(buffer);
}

int grep_close_proc() {
  TRACE_FUNC();
  int result = 0;
  // Only a search shows its output or reports that nothing was found; a replace run ends without
  // either.
  if (!grep_replace_flag) {
    if (grep_hit_count > 0) {
      const std::string program = grep_editor_file_name.get();
      if (platform::upper(program) == "FOLDRIX_VIEWER")
        view(grep_output_path);
      else
        edit_hook(grep_output_path, program);
    } else {
      say_time_cleanup(message_format("No Matches found for GREP string: \"%s\"", {grep_string}), 2000);
    }
  }
  // Does nothing when no box was drawn, as in GREP ALL from the tree.
  general_box_restore(1);
  current_popup_code = saved_popup_code;
  return result;
}
