/*
 * Lays text files out as sheets with headers, trailers and optional frames for a file or printer,
 * and can also join files unformatted. format_files is called once per file: the first call opens
 * the shared output, later ones add to it, and a call with state 2 appends any table of contents
 * and closes. Within a call, file_get_line cuts the input into lines, page_buffer gathers them and
 * format_print_page writes the full sheet. Page number, widths and output state are globals that
 * outlive a call. join_files uses the same format_output, so a run must be closed before the other
 * kind starts.
 */
#include "organiser/formatter.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "filelist/token_substitution.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/file_system.h"
#include "platform/name_case.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "state/settings.h"
#include "state/trace.h"

// Counts on from file to file. The table of contents uses negative values: it starts at -99, and
// format_setup adds 100 to get the length of its run of "i".
int format_page = 1;
int format_line_counter = 1;
// Index of the next free slot in page_buffer; it has to be 0 again before another sheet is filled.
int format_lines_on_page = 0;
int format_page_length = 0;
int format_width = 0;
// The limit given to file_get_line, which stops at limit - 1 characters; hence format_width + 1
// when long lines are wrapped.
int format_read_width = 0;
int format_margin = 0;
std::string format_margin_blanks;
std::array<std::string, 6> format_header_text, format_trailer_text;
std::string format_toc_name;
bool format_toc_active = false;
// Links one file_get_line call to the next: the last line was ended without reading its line feed,
// so a feed met first belongs to it and is skipped.
bool format_wrap_pending = false;

// Returns 0 or an errno. The previous file is closed first, so after a failed open the object
// holds no file and refill gives -1.
int FormatInput::open(const std::string& host_path, bool follow_links) {
  close();
  failed_ = false;
  pos_ = end_ = 0;
  if (host_path.empty()) return ENOENT;
  int fd = -1;
  if (int err = platform::open_for_reading(host_path, follow_links, fd)) return err;
  fd_ = fd;
  buffer_.resize(65536);
  return 0;
}

void FormatInput::close() {
  if (fd_ >= 0) platform::file_system().close(fd_);
  fd_ = -1;
  pos_ = end_ = 0;
}

// Loads the next block and consumes its first byte, returned as 0 to 255 so that -1 can only mean
// no more data. A read error also gives -1; failed_ records it, which lets the caller tell it from
// a true end.
int FormatInput::refill() {
  if (fd_ < 0 || failed_) return -1;
  size_t got = 0;
  if (platform::file_system().read(fd_, buffer_.data(), buffer_.size(), got) != 0) {
    failed_ = true;
    got = 0;
  }
  pos_ = 0;
  end_ = got;
  if (got == 0) return -1;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

namespace {

// A line of the page buffer and of the header and trailer texts holds at
// most this many characters.
constexpr size_t line_cap = 258;
constexpr char box_vertical = '\xB3';
constexpr int toc_width = 80;

// Lower-case letters, digits and punctuation do not end a sequence. The readers and the counters
// of escape codes all rely on this one test, so they agree on where a sequence stops.
bool is_escape_final(int c) { return (c >= 'A' && c <= 'Z') || c == '@'; }

// Cuts a line to the cap, keeping its line feed.
void cut_line(std::string& s) {
  if (s.size() <= line_cap) return;
  const bool feed = s.back() == '\n';
  s.resize(feed ? line_cap - 1 : line_cap);
  if (feed) s += '\n';
}

// The number a text begins with (blanks, a sign, digits), 0 for none,
// held to 16 bits as the option texts always were.
int number_in(const std::string& text) {
  const long v = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(v, SHRT_MIN, SHRT_MAX));
}

// Writes text over s from column col on, blank-padding s to reach it.
void put_at(std::string& s, int col, std::string_view text) {
  // A text wider than its line can work out to a negative column; it then starts at the left edge.
  if (col < 0) col = 0;
  const size_t at = static_cast<size_t>(col);
  if (s.size() < at + text.size()) s.resize(at + text.size(), ' ');
  s.replace(at, text.size(), text);
}

void put_char(std::string& s, int col, char c) { put_at(s, col, std::string_view(&c, 1)); }

void feeds_to_blanks(std::string& s) { std::replace(s.begin(), s.end(), '\n', ' '); }

std::string date_text() {
  const std::tm t = platform::local_time();
  char buf[16];
  // tm_mon counts from 0 and tm_year from 1900, so March 2005 (2 and 105) gives "03" and "05".
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", (t.tm_mon + 1) % 100, t.tm_mday % 100, t.tm_year % 100);
  return buf;
}

std::string short_name_of(const std::string& file) {
  const size_t slash = file.find_last_of("\\/");
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

// An empty name matches nothing, so a cover or table name that is not set cannot claim a document.
bool same_name(const std::string& a, const std::string& b) {
  return !a.empty() && platform::upper(a) == platform::upper(b);
}

std::string toc_file_name() {
  std::string dir = temp_disk.get();
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir + "OS2FORMT.FMT";
}

std::string host_of(const std::string& name) { return name.empty() ? std::string() : platform::host_path(name); }

// The control strings of the chosen printer.
struct PrinterStrings {
  std::string chars, land, clear, reset, border;
};

PrinterStrings chosen_printer() {
  if (format_printer_two.load())
    return {format_special_char2.get(), format_special_land2.get(), format_special_clear2.get(),
            format_special_reset2.get(), format_special_border2.get()};
  return {format_special_char1.get(), format_special_land1.get(), format_special_clear1.get(),
          format_special_reset1.get(), format_special_border1.get()};
}

// Where a run's bytes go: a file written beside itself and renamed into
// place at the close, or a printer that gets them all at the close. The
// last byte is always held back, so that the closing reset string can take
// its place.
class FormatOutput {
 public:
  // 0, or an errno.
  int open(const std::string& destination, unsigned new_mode) {
    // Drops whatever an earlier run left behind, so the write position and the error state start
    // clean.
    abandon();
    failed_ = 0;
    pending_.clear();
    name_ = destination;
    if (platform::printer_number(destination) >= 0) {
      printer_ = true;
      return 0;
    }
    printer_ = false;
    const std::string host = host_of(destination);
    if (host.empty()) return ENOENT;
    mode_ = new_mode;
    platform::FileStat st;
    if (platform::file_system().stat(host, true, st) == 0) {
      if (st.is_directory()) return EISDIR;
      // The finished file is renamed over the old one, and a rename does not look at the old
      // file's own write permission; a read-only file has to be refused here.
      if ((st.mode & 0222) == 0) return EACCES;
      // The replacement takes over the permission bits of the file it replaces; new_mode counts
      // only for a new file.
      mode_ = st.mode & 07777;
    }
    return file_.create(host);
  }
  bool is_open() const { return printer_ || file_.is_open(); }
  void write(std::string_view data) {
    if (!is_open()) return;
    // Keeps memory bounded for files, writing out about a megabyte at a time. A printer's data
    // stays in pending_ until close.
    pending_.append(data);
    if (!printer_ && pending_.size() >= flush_size) flush(pending_.size() - 1);
  }
  // Writes data over the last byte written.
  void overwrite_last(std::string_view data) {
    // Relies on flush never taking the last byte before close; otherwise the old byte would
    // already be in the file and data would only be added after it.
    if (!pending_.empty()) pending_.pop_back();
    write(data);
  }
  bool failed() const { return failed_ != 0 || file_.error() != 0; }
  // Puts the output in place: 0, or an error code.
  int close() {
    int rc = 0;
    if (printer_) {
      rc = platform::print_data(pending_, name_, host_of(temp_disk.get()));
      printer_ = false;
    } else if (file_.is_open()) {
      // No more data can follow, so the held-back byte goes out too.
      flush(pending_.size());
      if (failed_) {
        rc = failed_;
        file_.abandon();
      } else {
        rc = file_.commit(mode_);
      }
    }
    pending_.clear();
    pending_.shrink_to_fit();
    return rc;
  }
  void abandon() {
    printer_ = false;
    file_.abandon();
    pending_.clear();
    pending_.shrink_to_fit();
  }

 private:
  static constexpr size_t flush_size = 1 << 20;
  void flush(size_t n) {
    if (n == 0) return;
    // The error sticks even if a later write succeeds, and the data is dropped either way so that
    // pending_ cannot grow. close then abandons the file instead of putting a damaged one in
    // place.
    if (int err = file_.write(pending_.data(), n)) failed_ = err;
    pending_.erase(0, n);
  }
  platform::AtomicFileWriter file_;
  std::string pending_;
  std::string name_;
  unsigned mode_ = 0644;
  bool printer_ = false;
  int failed_ = 0;
};

FormatOutput format_output;
FormatOutput format_toc_file;

// The body lines of one sheet, blank (empty) until filled.
std::vector<std::string> page_buffer;

void allocate_page_buffer(int lines) {
  page_buffer.assign(static_cast<size_t>(lines), std::string());
  format_lines_on_page = 0;
}

// Clears the lines but keeps their number, which format_print_page uses as the bound for its
// indexes.
void blank_page_buffer() {
  for (std::string& l : page_buffer) l.clear();
}

void release_page_buffer() {
  page_buffer.clear();
  page_buffer.shrink_to_fit();
}

// A stopped or failed run leaves the old output file and no work file.
void abandon_run() {
  format_output.abandon();
  format_toc_file.abandon();
  format_toc_active = false;
  format_output_open = 0;
}

// Escape at the message (27) stops the run; another answer becomes -1, a failure without a request
// to stop.
int message_answer(int shown) { return shown == 27 ? 27 : -1; }

void set_widths(bool plain) {
  // The margin must be set before set_read_line_length is called, because that method subtracts
  // it.
  format_margin = std::max(number_in(format_margin_text.get()), 0);
  format_margin_blanks.assign(static_cast<size_t>(std::min<int>(format_margin, line_cap)), ' ');
  format_width = set_read_line_length() - (plain && format_line_numbers.load() ? 6 : 0);
  // Truncation reads far past the width so that the rest of a long line is consumed and can be
  // thrown away; wrapping stops at the width and leaves the rest for the next call.
  format_read_width = format_truncate.load() ? 256 : format_width + 1;
}

// The width of a single page: the frame of a landscape or special-mode
// page holds its long lines.
int single_page_width() {
  if (format_landscape.load()) return 162;
  if (format_special_mode.load()) return 130;
  return 80;
}

void write_toc_heading() {
  std::string title = "Table of Contents";
  center_buffer(title, toc_width);
  std::string columns(54, ' ');
  put_at(columns, 2, "Filename");
  put_at(columns, 46, "Page #");
  center_buffer(columns, toc_width);
  std::string rule(54, '-');
  center_buffer(rule, toc_width);
  format_toc_file.write(title + "\n\n\n" + columns + "\n" + rule + "\n");
}

void write_toc_entry(const std::string& short_name, int start_page) {
  static const std::string dots = "...............................................";
  // Name and dots together fill 45 columns, so the page numbers line up: a name of 12 characters
  // gets 33 dots. A name longer than 45 gets none and pushes its number to the right.
  const int room = std::clamp(45 - static_cast<int>(short_name.size()), 0, static_cast<int>(dots.size()));
  char page[16];
  std::snprintf(page, sizeof page, "%4d", start_page);
  std::string line = short_name + " " + dots.substr(0, static_cast<size_t>(room)) + " " + page;
  center_buffer(line, toc_width);
  format_toc_file.write(line + "\n");
}

// Calls of format_files in progress: the cover page and the table of
// contents are formatted from inside a call.
int format_depth = 0;
// Counts by construction and destruction, so that each return path of format_files takes its level
// off again.
struct Depth {
  Depth() { ++format_depth; }
  ~Depth() { --format_depth; }
};

void show_toc_failure() {
  counter_on = 0;
  Say_time_confirm_cleanup("Can't open output file: " + format_toc_name, 2, 2);
  Say_time_confirm_cleanup("Most likely Insufficient space on Default FOLDRIX Temp Disk!!", 2, 2);
}

// Gives up the run and returns 27 whatever key answered the message, since an output with a hole
// in it is not worth continuing.
int show_write_failure() {
  counter_on = 0;
  Say_time_confirm_cleanup("Error writing file.", 2, 2);
  abandon_run();
  return 27;
}

// Ends a run: formats the table of contents as a last document, adds the printer reset and puts
// the output in place. Returns 0, 27 when stopped, or -1 when the output could not be written.
int close_run() {
  int answer = 0;
  if (format_toc_file.is_open()) {
    // The count includes a cover page as well as documents, since format_files raises it for both.
    if (format_toc_active && format_file_count.load() > 1) {
      format_toc_active = false;
      if (format_toc_file.close() == 0) {
        // The table must be closed before it is read back. The destination may be empty because
        // the output is still open, and format_files knows the table by its name.
        answer = format_files(format_toc_name, std::string(), 1);
        platform::remove_file(host_of(format_toc_name));
      } else {
        show_toc_failure();
      }
    } else {
      format_toc_file.abandon();
    }
  }
  format_toc_active = false;
  if (answer == 27) {
    // Stopped in the table of contents: the run is given up.
    abandon_run();
    release_page_buffer();
    return 27;
  }
  if (!format_output.is_open()) {
    release_page_buffer();
    format_output_open = 0;
    return 0;
  }
  // These modes sent control strings to the printer. The last byte is replaced by the reset string
  // and a new line feed, so the reset stands before the final feed and adds no line.
  if (format_border.load() || format_special_mode.load() || format_dual_page.load())
    format_output.overwrite_last(chosen_printer().reset + "\n");
  // Asked before close, which ends the output the answer refers to.
  const bool failed = format_output.failed();
  const int rc = format_output.close();
  release_page_buffer();
  format_output_open = 0;
  if (failed || rc != 0) {
    counter_on = 0;
    return message_answer(Say_time_confirm_cleanup("Error writing file.", 2, 2));
  }
  return 0;
}

}  // namespace

// Counts the bytes of complete escape sequences, from the escape to its final character: ESC & l 1
// O counts 5. Callers add the result to column positions, since these bytes lengthen the string
// but take no room on paper. A sequence without an end is not counted.
int VXCountHPPPrintCodes(const std::string& text) {
  int count = 0;
  size_t i = 0;
  while ((i = text.find('\x1b', i)) != std::string::npos) {
    size_t j = i + 1;
    while (j < text.size() && !is_escape_final(static_cast<unsigned char>(text[j]))) ++j;
    if (j >= text.size()) break;
    count += static_cast<int>(j - i + 1);
    i = j + 1;
  }
  return count;
}

// Centres by printed width, one column left of the exact middle: a title of 17 characters in 80
// columns gets 63 / 2 - 1 = 30 blanks. A line whose bytes already reach the width stays as it is.
void center_buffer(std::string& line, int width) {
  if (static_cast<int>(line.size()) >= width) return;
  const int visible = static_cast<int>(line.size()) - VXCountHPPPrintCodes(line);
  const int blanks = std::max((width - visible) / 2 - 1, 0);
  line.insert(0, static_cast<size_t>(blanks), ' ');
}

// The columns left for text on one page, or on one half of a dual sheet, after frame and margin.
// The result can be zero or negative with a large margin; callers have to allow for that. A
// portrait dual half with a frame and a margin of 5 has 63 - 5 = 58.
int set_read_line_length() {
  int width;
  if (format_dual_page.load()) {
    width = format_landscape_dual.load() ? 81 : (format_border.load() ? 63 : 65);
  } else {
    width = single_page_width();
    if (format_border.load()) width -= 4;
  }
  return width - format_margin;
}

// Reads one output line, ended by a line feed whether or not the input had one there. Returns 0 at
// the end of input, else at least 1. With a limit of 81, a line of 100 characters comes back as 80
// and then 20; one of exactly 80 comes back once, and its own feed is skipped by the next call.
int file_get_line(std::string& buffer, int limit, FormatInput& stream, int first) {
  buffer.clear();
  if (first) format_wrap_pending = false;
  // At least one character per line, so that every call moves on.
  const int stop = std::max(limit, 2) - 1;
  int count = 0;
  bool escape = false, first_char = true, fed = false;
  while (buffer.size() < line_cap - 1) {
    const int c = stream.get();
    if (c < 0) break;
    if (c == '\r') continue;
    if (first_char) {
      first_char = false;
      if (c == '\n' && format_wrap_pending) {
        format_wrap_pending = false;
        continue;
      }
    }
    // Escape bytes are kept but not counted against the limit, except the final character, which
    // falls through and counts as one.
    if (c == 27) escape = true;
    if (escape) {
      if (!is_escape_final(c)) {
        buffer += static_cast<char>(c);
        continue;
      }
      escape = false;
    }
    if (c == '\t') {
      // A tab is three blanks, not a move to a tab stop. Where they would not fit, the tab is
      // dropped, but count still rises past stop and ends the line.
      if (count + 3 < stop) buffer.append(3, ' ');
      count += 3;
    } else if (c == '\n') {
      buffer += '\n';
      fed = true;
      break;
    } else {
      buffer += static_cast<char>(c);
      ++count;
    }
    if (count >= stop) break;
  }
  if (buffer.empty()) {
    format_wrap_pending = false;
    return 0;
  }
  // Room for the line feed (a tab's blanks may have gone past it).
  if (!fed && buffer.size() > line_cap - 1) buffer.resize(line_cap - 1);
  bool wrapped = false;
  if (count > 0) {
    // The characters of the line outside escape sequences, and where the
    // one after the first format_width + 1 of them stands.
    const int keep = std::max(format_width + 1, 1);
    int visible = 0;
    size_t cut = std::string::npos;
    bool in_escape = false;
    for (size_t i = 0; i < buffer.size(); ++i) {
      const int c = static_cast<unsigned char>(buffer[i]);
      if (c == 27) in_escape = true;
      if (in_escape) {
        if (!is_escape_final(c)) continue;
        in_escape = false;
      }
      if (++visible == keep) cut = i + 1;
    }
    // Mostly the truncating case. The line feed counts as visible, so format_width + 1 characters
    // survive: at width 80 a line of 100 is cut to 81 and given a new feed. Its own feed was read
    // with it, so the rest is gone and nothing is pending.
    if (visible > format_width) {
      if (cut < buffer.size() && buffer[cut] != '\n') buffer.resize(cut);
      if (buffer.back() != '\n') buffer += '\n';
      // Cut before its end: the line feed that ends the rest is no line.
      wrapped = !fed;
    } else if (buffer.back() != '\n') {
      buffer += '\n';
      wrapped = true;
    }
  } else if (buffer.back() != '\n') {
    buffer += '\n';
  }
  format_wrap_pending = wrapped;
  // An empty input line holds just its feed and returns 1, so it is not mistaken for the end of
  // input.
  return std::max(count + (fed ? 1 : 0), 1);
}

// Sets the page number texts for the current format_page, so it must be called again whenever that
// changes. A document gets "7" and "-7-", a cover no number, and the table a run of "i": page -99
// gives "i", -98 gives "ii".
void format_setup(FormatTexts& texts, int cover, int table) {
  if (table) {
    const std::string run(static_cast<size_t>(std::clamp(format_page + 100, 0, 200)), 'i');
    texts.page_hyphens = "-" + run + "-";
    texts.page_number = run;
  } else if (cover) {
    texts.page_hyphens.clear();
    texts.page_number.clear();
    if (!format_cover_header.load()) {
      for (std::string& l : format_header_text) l.clear();
      for (std::string& l : format_trailer_text) l.clear();
    }
  } else {
    texts.page_number = std::to_string(format_page);
    texts.page_hyphens = "-" + texts.page_number + "-";
  }
}

// Expands one header or trailer template into a finished line with margin and feed. An empty
// template leaves result untouched, which does no harm because format_print_line skips the same
// line. %DEFAULT% and %UNDERLINE% replace the whole line, in that order of precedence; other text
// has its tokens filled in.
void format_sub_headtrail(const std::string& templ, std::string& result, int table, const FormatTexts& texts) {
  if (templ.empty()) return;
  int w = set_read_line_length();
  if (format_dual_page.load() && format_landscape_dual.load()) --w;
  w = std::clamp<int>(w, 0, line_cap);
  // Tokens are found in any case this way, but the template's own text is printed in capitals too.
  const std::string copy = platform::upper(templ.substr(0, line_cap));
  std::string line;
  if (copy.find("%DEFAULT%") != std::string::npos) {
    line.assign(static_cast<size_t>(w), ' ');
    put_at(line, 0, texts.date);
    const std::string page = "Page " + texts.page_number;
    put_at(line, w - static_cast<int>(page.size()), page);
    const std::string name = "Filename: " + (table ? std::string(10, ' ') : texts.short_name);
    // Written last, so a long name covers the date or page text where they meet. At width 80
    // without margin, "Filename: A.TXT" (15 characters) starts at 40 - 7 = 33.
    put_at(line, w / 2 - static_cast<int>(name.size()) / 2 - format_margin, name);
  } else if (copy.find("%UNDERLINE%") != std::string::npos) {
    line.assign(static_cast<size_t>(w), '-');
  } else {
    line = copy;
    token_substitution(line, "%FILENAME%", table ? std::string() : texts.short_name);
    token_substitution(line, "%DATE%", texts.date);
    token_substitution(line, "%PAGE#%", texts.page_hyphens);
    token_substitution(line, "%PAGE%", texts.page_number);
    if (format_center_flag.load()) center_buffer(line, w);
  }
  result = format_margin_blanks + line + "\n";
  cut_line(result);
}

// templ only decides whether the line exists: an empty one prints nothing, not even a blank line,
// matching the count of kept lines in format_files. With a frame, text is padded by its escape
// bytes as well, so that the right-hand bar lands in the same printed column on every line.
void format_print_line(const std::string& templ, const std::string& text, int width, int extra) {
  if (templ.empty()) return;
  if (!format_border.load()) {
    format_output.write(text);
    return;
  }
  const int codes = VXCountHPPPrintCodes(text);
  std::string line = "\xB3 " + text;
  feeds_to_blanks(line);
  line.resize(static_cast<size_t>(std::max(width + extra + codes - 1, 1)), ' ');
  line += box_vertical;
  line += '\n';
  format_output.write(line);
}

// Writes one sheet from page_buffer and empties it. Header and trailer texts are made first; for a
// dual sheet the two halves are then joined into single rows, and last come frame, headers, body
// and trailers. A dual sheet uses up two page numbers, of which the first is advanced here and the
// second by the caller.
void format_print_page(FormatTexts& texts, int cover, int table, int count) {
  const bool dual = format_dual_page.load() != 0;
  const bool landscape = dual && format_landscape_dual.load();
  const bool border = format_border.load() != 0;
  const bool plain = !cover && !table;
  int width = dual ? (landscape ? 160 : 128) : single_page_width();
  if (border) width -= 4;

  format_setup(texts, cover, table);
  for (size_t i = 0; i < 6; ++i) {
    format_sub_headtrail(format_header_lines[i].get(), format_header_text[i], table, texts);
    format_sub_headtrail(format_trailer_lines[i].get(), format_trailer_text[i], table, texts);
  }
  count = std::clamp(count, 0, static_cast<int>(page_buffer.size()));

  int pad = 0, gap1 = 0, gap2 = 0, tail = 0, centre = 0, body = count;
  if (dual) {
    pad = landscape ? 4 : 0;
    gap1 = landscape ? 6 : 2;
    gap2 = landscape ? 4 : 2;
    tail = landscape ? 2 : 0;
    // The printed column of the dividing character: 128 / 2 + 0 + 2 = 66 for a portrait sheet, 160
    // / 2 + 4 + 4 = 88 for landscape. The right half starts gap1 columns further on.
    centre = width / 2 + pad + gap2;
    // The first half of the buffer is the left page, the second half the right one. Row i takes
    // lines i and i + body; with 5 lines, body is 3 and the last row has no right-hand partner.
    body = (count + 1) / 2;
    const char centre_char = static_cast<char>(format_dualpage_center_char.load());
    for (int i = 0; i < body; ++i) {
      std::string line(static_cast<size_t>(pad), ' ');
      line += page_buffer[static_cast<size_t>(i)];
      feeds_to_blanks(line);
      if (line.size() < 256) line.resize(256, ' ');
      int codes = VXCountHPPPrintCodes(line);
      // The escape bytes before the divider shift its place in the string: with 5 of them, printed
      // column 66 is index 71.
      put_char(line, centre + codes, centre_char);
      const size_t right_index = static_cast<size_t>(i + body);
      const bool has_right = right_index < page_buffer.size() && !(count % 2 == 1 && i == body - 1);
      if (right_index < page_buffer.size()) codes += VXCountHPPPrintCodes(page_buffer[right_index]);
      int end = width + gap1 + pad + codes + gap2 + tail;
      if (has_right) {
        std::string right = page_buffer[right_index];
        if (!right.empty() && right.back() == '\n') right.pop_back();
        feeds_to_blanks(right);
        const int at = width / 2 + gap1 + pad + codes + gap2;
        put_at(line, at, right);
        // A full right-hand line keeps its last character.
        end = std::max(end, at + static_cast<int>(right.size()));
      }
      line.resize(static_cast<size_t>(end));
      line += '\n';
      // Joining in place works because results go only to the first half, while right-hand lines
      // are read only from the second.
      page_buffer[static_cast<size_t>(i)] = std::move(line);
    }

    // The left texts already hold the first page's number. The right ones are expanded after this
    // step, so they show the next.
    ++format_page;
    format_setup(texts, cover, table);
    const int room = std::max(format_read_width - 1, 0);
    auto join_halves = [&](const TextSetting& templ_setting, std::string& text) {
      const std::string templ = templ_setting.get();
      if (templ.empty()) return;
      std::string line = text.substr(0, static_cast<size_t>(room));
      feeds_to_blanks(line);
      line.insert(0, static_cast<size_t>(pad), ' ');
      if (line.size() < 256) line.resize(256, ' ');
      const int codes = VXCountHPPPrintCodes(line);
      std::string right;
      format_sub_headtrail(templ, right, table, texts);
      put_char(line, centre + codes - 1, ' ');
      put_char(line, centre + codes, centre_char);
      if (!right.empty()) right.pop_back();
      if (right.size() > static_cast<size_t>(room)) right.resize(static_cast<size_t>(room));
      feeds_to_blanks(right);
      put_at(line, centre + gap1 + codes, right);
      // Both halves come from one template, so the right one is taken to hold as many escape bytes
      // as the left; hence twice codes.
      line.resize(static_cast<size_t>(width + 2 * codes + gap1 + pad + tail + gap2 + 1));
      line += '\n';
      text = std::move(line);
    };
    for (size_t i = 0; i < 6; ++i) join_halves(format_header_lines[i], format_header_text[i]);
    for (size_t i = 0; i < 6; ++i) join_halves(format_trailer_lines[i], format_trailer_text[i]);
  }

  // What a framed line needs beyond width. A framed portrait sheet has 124 + 4 + 2 + 2 + 1 = 133
  // columns, a single framed page 76 + 4 = 80.
  const int extra = dual ? 4 + gap1 + pad + tail + gap2 + (border && !landscape ? 1 : 0) : 4;
  auto frame_line = [&](char first, char middle, char last) {
    std::string line(static_cast<size_t>(width + extra), '\xC4');
    line.front() = first;
    line.back() = last;
    // Framed body lines begin with a bar and a blank, so the divider stands two columns further
    // right than in the joined row.
    if (dual) put_char(line, 2 + centre, middle);
    format_output.write(line + "\n");
  };
  if (border) frame_line('\xDA', '\xC2', '\xBF');

  // Hidden headers are still printed as blank lines, because the sheet must keep its full number
  // of lines.
  const bool headers_shown = table || (plain && !format_no_first_header.load()) || (cover && format_cover_header.load());
  for (size_t i = 0; i < 6; ++i)
    format_print_line(format_header_lines[i].get(), headers_shown ? format_header_text[i] : "\n", width, extra);
  // Only the first sheet of a document goes without headers; a cover page does not use this up.
  if (plain) format_no_first_header = 0;
  // "-" stands for a template that is not empty, so body lines are always printed.
  for (int i = 0; i < body; ++i) format_print_line("-", page_buffer[static_cast<size_t>(i)], width, extra);
  const bool trailers_shown = !cover || format_cover_header.load();
  for (size_t i = 0; i < 6; ++i)
    format_print_line(format_trailer_lines[i].get(), trailers_shown ? format_trailer_text[i] : "\n", width, extra);

  if (border) frame_line('\xC0', '\xC1', '\xD9');
  format_lines_on_page = 0;
  blank_page_buffer();
}

// Formats one file into the run's output, or ends the run when state is 2. Returns 0 when done, 27
// when the run is to stop and -1 for a failure. It calls itself for the cover page and, through
// close_run, for the table of contents; those inner calls find the output already open.
int format_files(const std::string& file, const std::string& destination, int state) {
  TRACE_FUNC();
  Depth depth;
  // 1. The sheet: header and trailer lines, body lines.
  int kept = 0;
  for (size_t i = 0; i < 6; ++i) kept += !format_header_lines[i].is_empty() + !format_trailer_lines[i].is_empty();
  format_page_length =
      number_in(format_printer_two.load() ? format_page_length_text2.get() : format_page_length_text1.get());
  // No form feeds are written between sheets, so headers, trailers, frame and body must add up to
  // the page length exactly. Length 60 with three kept lines and a frame leaves 55 body lines, or
  // 110 for a dual sheet.
  int lines = format_page_length - kept - (format_border.load() ? 2 : 0);
  if (format_dual_page.load()) lines *= 2;
  lines = std::max(lines, 1);
  allocate_page_buffer(lines);
  const PrinterStrings strings = chosen_printer();
  int start_page = format_page;

  if (state == 2) return close_run();

  // 2. The document's kind.
  const bool table = same_name(format_toc_name, file);
  const bool cover = !table && same_name(format_cover_name.get(), file);
  const bool plain = !table && !cover;
  // Chosen so that format_setup numbers the table's first page "i".
  if (table) format_page = -99;
  FormatTexts texts;
  texts.short_name = plain ? short_name_of(file) : " ";
  texts.date = date_text();
  // A run given up on the way keeps the old output (only the outermost call
  // gives it up: the cover and the table answer to it).
  auto answer = [&](int result) {
    if (result == 27 && format_depth == 1) abandon_run();
    if (format_depth == 1) release_page_buffer();
    return result;
  };

  set_widths(plain);
  FormatInput in;
  // The table is a file this run wrote itself, so a link standing in its place is not followed.
  if (in.open(host_of(file), !table) != 0) {
    counter_on = 0;
    return answer(message_answer(Say_time_confirm_cleanup("Can't open input file: " + file, 3, 2)));
  }

  // Done once per run, by the first file. Later calls skip it and add their sheets to the open
  // output.
  if (!format_output_open.load()) {
    std::string failure;
    if (mode_on(mb::show_all_mode)) {
      const std::string d = platform::upper(destination);
      if (!(d.size() >= 2 && d[1] == ':') && d.rfind("LPT", 0) != 0)
        failure = "Must specify the PATH for the OUTPUT FILE when in the SHOWALL MODE!";
    }
    if (failure.empty()) {
      format_toc_file.abandon();
      format_toc_active = false;
      if (format_output.open(destination, 0644) != 0) {
        counter_on = 0;
        failure = "Can't open output file: " + destination;
      }
    }
    if (!failure.empty()) {
      const int shown = Say_time_confirm_cleanup(failure, 2, 2);
      in.close();
      return answer(message_answer(shown));
    }
    format_output_open = 1;
    // The printer is cleared before anything else is sent, and a cover page comes before the
    // strings that choose the document's character set or orientation.
    format_output.write(strings.clear);
    if (format_border.load()) format_output.write(strings.border);

    const std::string cover_name = format_cover_name.get();
    if (!cover_name.empty() && platform::is_regular_file(host_of(cover_name))) {
      std::string notice = "Inserting cover page from file: " + cover_name;
      if (notice.size() > 80) notice.resize(80);
      say_flash_popup(notice, 500);
      format_files(cover_name, std::string(), 1);
      say_flash_popup(message_format("%s %s to %s", {"FORMAT", file, destination}), 500);
      // The cover's call had widths and a page buffer of its own.
      set_widths(plain);
      allocate_page_buffer(lines);
      // The document begins after the cover's pages.
      start_page = format_page;
    }

    if (format_special_mode.load() || format_dual_page.load()) {
      if (format_dual_page.load() && format_landscape_dual.load()) format_output.write(strings.land);
      format_output.write(strings.chars);
    } else if (format_landscape.load()) {
      format_output.write(strings.land);
    }
    format_output.write("\f");

    format_toc_name = toc_file_name();
    if (format_toc_file.open(format_toc_name, 0600) != 0) {
      show_toc_failure();
      in.close();
      return answer(-1);
    }
    // A run that starts on a negative page gets no table: the work file stays open but inactive,
    // and close_run throws it away.
    if (format_page >= 0) {
      format_toc_active = true;
      write_toc_heading();
    }
  }

  // 3. The lines.
  std::string line;
  int got = file_get_line(line, format_read_width, in, 1);
  // An empty document writes no sheet, gets no table entry and is not counted.
  if (got == 0 && !in.read_failed()) {
    in.close();
    return answer(0);
  }
  while (got > 0) {
    // Escape is looked for before each line, so even a long document stops promptly; the partly
    // filled sheet is dropped.
    if (key_slot.load() == 27) {
      in.close();
      blank_page_buffer();
      format_lines_on_page = 0;
      return answer(27);
    }
    // A line with a form feed is not printed itself. It fills the rest of the sheet with blank
    // lines, both halves of a dual one, and so brings about the page change by line count.
    if (line.find('\f') != std::string::npos) {
      while (format_lines_on_page < lines) page_buffer[static_cast<size_t>(format_lines_on_page++)] = "\n";
    } else {
      std::string& slot = page_buffer[static_cast<size_t>(format_lines_on_page)];
      if (plain && format_line_numbers.load()) {
        char number[16];
        std::snprintf(number, sizeof number, "%04d ", format_line_counter++);
        slot = number;
      } else {
        slot.clear();
      }
      slot += format_margin_blanks;
      slot += line;
      cut_line(slot);
      ++format_lines_on_page;
    }
    if (format_lines_on_page >= lines) {
      format_print_page(texts, cover, table, lines);
      // On a dual sheet format_print_page has already advanced once, so the next sheet starts two
      // pages on: 1 and 2, then 3.
      if (plain) ++format_page;
      if (format_output.failed()) {
        in.close();
        return answer(show_write_failure());
      }
    }
    got = file_get_line(line, format_read_width, in, 0);
  }
  const bool read_failed = in.read_failed();
  in.close();
  if (read_failed) {
    counter_on = 0;
    return answer(message_answer(Say_time_confirm_cleanup("Error reading file.", 2, 2)));
  }

  // 4. The last sheet; a document that ended with a full sheet has none
  // left to write.
  const bool last_sheet = format_lines_on_page > 0;
  if (last_sheet) {
    while (format_lines_on_page < lines) page_buffer[static_cast<size_t>(format_lines_on_page++)] = "\n";
    format_print_page(texts, cover, table, lines);
  }
  if (format_output.failed()) return answer(show_write_failure());

  // Uses the page the document began on, saved before its sheets moved format_page.
  if (plain && format_page >= 0 && format_toc_active) write_toc_entry(texts.short_name, start_page);
  format_file_count = static_cast<int16_t>(format_file_count.load() + 1);
  // A document that ended on a full sheet had its page advanced in the loop; advancing again would
  // skip a number.
  if (!plain || last_sheet) ++format_page;
  return answer(0);
}

// Appends one file to the output without layout, dropping lines that hold a form feed. As in
// format_files, the first call opens the output and state 2 closes it.
int join_files(const std::string& file, const std::string& destination, int state) {
  TRACE_FUNC();
  if (state == 2) {
    // Both are read before close, which resets them. Closing a run that never opened an output is
    // no error.
    const bool opened = format_output.is_open();
    const bool failed = format_output.failed();
    const int rc = format_output.close();
    format_output_open = 0;
    if (opened && (failed || rc != 0)) return message_answer(Say_time_confirm_cleanup("Error writing file.", 2, 2));
    return 0;
  }
  FormatInput in;
  if (in.open(host_of(file)) != 0) {
    const int shown = Say_time_confirm_cleanup("Can't open input file: " + file, 2, 2);
    if (shown == 27) abandon_run();
    return message_answer(shown);
  }
  if (!format_output_open.load()) {
    bool ok = !mode_on(mb::show_all_mode) || (destination.size() > 2 && destination.find('\\', 2) != std::string::npos);
    if (ok) ok = format_output.open(destination, 0644) == 0;
    if (!ok) {
      Say_time_confirm_cleanup("Can't open output file: " + destination, 2, 2);
      in.close();
      return -1;
    }
    format_output_open = 1;
  }
  // Lines of up to 999 characters, a carriage return before a line feed
  // dropped as text mode does.
  std::string piece;
  for (;;) {
    piece.clear();
    int c = 0;
    // The length is tested before get is called, so a full piece does not swallow a byte that
    // belongs to the next one.
    while (piece.size() < 999 && (c = in.get()) >= 0) {
      // Only the return of a line end is dropped; one inside a line is kept. The feed that follows
      // is still read into this piece, so an empty piece can only mean the end of input.
      if (c == '\r' && in.peek() == '\n') continue;
      piece += static_cast<char>(c);
      if (c == '\n') break;
    }
    if (piece.empty()) break;
    if (key_slot.load() == 27) {
      in.close();
      abandon_run();
      return 27;
    }
    // Works by piece: of a line longer than 999 characters only the part with the form feed is
    // left out.
    if (piece.find('\f') == std::string::npos) format_output.write(piece);
  }
  const bool read_failed = in.read_failed();
  in.close();
  if (read_failed) return message_answer(Say_time_confirm_cleanup("Error reading file.", 2, 2));
  if (format_output.failed()) {
    Say_time_confirm_cleanup("Error writing file.", 2, 2);
    abandon_run();
    return 27;
  }
  return 0;
}
