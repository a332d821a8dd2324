#pragma once
// The document formatter and the joiner. The formatter pages text files
// into printed sheets (header and trailer lines, line numbers, a frame, two
// pages on one sheet, a cover page, a table of contents at the end of a run)
// written with the chosen printer's control strings to a file or a printer;
// the joiner copies text files one after the other into one file. A run is
// one call in state 1 per document and one closing call in state 2; the
// options and the run's two shared counters are in state/settings.h.
//
// The output bytes are the printer's: the frame and the centre character are
// code-page 437 bytes, the control strings go out as they stand. A file is
// written beside itself and put in place by the closing call, so a run that
// fails or is stopped leaves the old file; a printer (LPT1..LPT9, PRN) gets
// the whole output through the printer map at the close.
#include <array>
#include <string>
#include <vector>

// A text file read a byte at a time, through the file system in use.
class FormatInput {
 public:
  FormatInput() = default;
  ~FormatInput() { close(); }
  FormatInput(const FormatInput&) = delete;
  FormatInput& operator=(const FormatInput&) = delete;

  // 0, or the errno of the open; only regular files are opened.
  int open(const std::string& host_path, bool follow_links = true);
  void close();
  // The next byte, -1 at the end (or after a read error).
  int get() { return pos_ < end_ ? static_cast<unsigned char>(buffer_[pos_++]) : refill(); }
  // The next byte without taking it.
  int peek() {
    if (pos_ < end_) return static_cast<unsigned char>(buffer_[pos_]);
    int c = refill();
    if (c >= 0) --pos_;
    return c;
  }
  bool read_failed() const { return failed_; }

 private:
  int refill();
  int fd_ = -1;
  std::vector<char> buffer_;
  size_t pos_ = 0, end_ = 0;
  bool failed_ = false;
};

// The texts of one page: the document's short name and the date, and the
// page number between hyphens and alone.
struct FormatTexts {
  std::string short_name;
  std::string date;
  std::string page_hyphens;
  std::string page_number;
};

// The run state.
extern int format_page;           // the page being formatted; -99 for the table of contents
extern int format_line_counter;   // the next line number (the FORMAT FILES and JOIN FILES commands set 1)
extern int format_lines_on_page;  // body lines collected for the current sheet
extern int format_page_length;    // lines per sheet
extern int format_width;          // body line width of the current document
extern int format_read_width;     // the line reader's limit
extern int format_margin;
extern std::string format_margin_blanks;
extern std::array<std::string, 6> format_header_text, format_trailer_text;
extern std::string format_toc_name;  // the table of contents work file, in temp_disk
extern bool format_toc_active;
extern bool format_wrap_pending;  // the last line read was wrapped

// State 1 formats one document into the run's output (opened with the
// first); state 2 closes the run. 0; 27 when stopped with Escape or when a
// failure message was left with Escape; -1 on a failure.
int format_files(const std::string& file, const std::string& destination, int state);
// The same for joining.
int join_files(const std::string& file, const std::string& destination, int state);

// Reads one line for the formatter into buffer, which always ends with a
// line feed: the characters counted for it with its line feed (so that an
// empty line answers 1), 0 at the end of the file.
int file_get_line(std::string& buffer, int limit, FormatInput& stream, int first);
// Writes one sheet of count body lines from the page buffer.
void format_print_page(FormatTexts& texts, int cover, int table, int count);
// Writes one line of a sheet (nothing for an empty template), framed with a
// border to width + extra columns.
void format_print_line(const std::string& templ, const std::string& text, int width, int extra);
// Makes the page texts of the page format_page.
void format_setup(FormatTexts& texts, int cover, int table);
// Expands one header or trailer template into result (unchanged for an
// empty template).
void format_sub_headtrail(const std::string& templ, std::string& result, int table, const FormatTexts& texts);
// The usable line width of the layout, less the margin.
int set_read_line_length();
// Centres line in width columns (blanks before it, none after).
void center_buffer(std::string& line, int width);
// The characters of text that belong to printer escape sequences.
int VXCountHPPPrintCodes(const std::string& text);

// The formatter layouts popup's selection: row n's layout (the last row
// opens the options dialog); a window-loop result.
int process_format_proc(int item, int window_type);
