/*
 * Loads the directory tree from its text file, keeps it in memory between screens and writes it
 * back. The file is a header line with line count and width, an empty line, the roots line and
 * then one line per tree row, each optionally run-length packed. Loading checks the text before it
 * replaces the lines in memory, then derives entries, paths and sizes from the branch characters.
 * Writing takes the text under the tree lock and hands it to a writer that touches the target at
 * commit. The "kept" flag set on leaving the screen decides whether the next display loads again.
 */
#include "tree/tree_file.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/file_ops.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/name_case.h"
#include "platform/paths.h"
#include "platform/result_codes.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_builder.h"
#include "tree/tree_cursor.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

// Set for as long as VXTreeOutputProc runs.
platform::RamSem tree_output_sem;

// ---------------------------------------------------------------- header and compression

void VxSetHeaderLine(std::string& buffer, int line_count, int width) {
  TRACE_FUNC();
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm t = platform::local_time();
  char text[160];
  // The two numbers stand in the fields parse_tree_header reads. The second line end produces the
  // empty line that the loader reads and drops before the roots line.
  std::snprintf(text, sizeof text, "%-3d %-3d FOLDRIX  Ver: 1.00   Tree created %s %s %2d %04d %02d:%02d:%02d\n\n",
                line_count, width, days[(t.tm_wday % 7 + 7) % 7], months[(t.tm_mon % 12 + 12) % 12], t.tm_mday,
                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  buffer = text;
}

namespace {
// Starts a run (escape, count byte, unit); doubled, it stands for itself.
constexpr char run_escape = '\x01';
// Follows the escape at the very start of packed text. As a count byte it could not occur, since
// those begin at 48.
constexpr char compressed_tag = '\x08';
constexpr int longest_run = 79;
// Added to the run length to make the count byte. Runs of 3 to 79 give 48 to 124, so a count byte
// can't be mistaken for a line end or the escape, and packed text can still be split at its line
// ends.
constexpr int run_bias = 45;
}  // namespace

// Works on whole UTF-8 characters, so a run of ten three-byte line-drawing characters shrinks from
// 30 bytes to 5. Longer runs are split: 100 blanks become a run of 79 and one of 21. Empty input
// gives empty output without the tag.
int VXCompressBuffer(std::string_view source, std::string& destination) {
  TRACE_FUNC();
  destination.clear();
  if (source.empty()) return 0;
  destination.reserve(source.size() + 2);
  destination += run_escape;
  destination += compressed_tag;
  for (size_t i = 0; i < source.size();) {
    size_t n = utf8_unit_length(source, i);
    std::string_view unit = source.substr(i, n);
    int run = 1;
    size_t j = i + n;
    // The length test at j keeps a match from being just the front part of a longer character.
    while (run < longest_run && j + n <= source.size() && source.substr(j, n) == unit &&
           utf8_unit_length(source, j) == n) {
      ++run;
      j += n;
    }
    // A run costs two bytes plus the unit, so two single bytes are shorter written out.
    if (run >= 3) {
      destination += run_escape;
      destination += static_cast<char>(run + run_bias);
      destination += unit;
    } else {
      for (int k = 0; k < run; ++k) {
        destination += unit;
        // A lone escape would be read as the start of a run. Inside a run the unit is not doubled,
        // because the decoder takes it by position.
        if (unit.size() == 1 && unit[0] == run_escape) destination += run_escape;
      }
    }
    i = j;
  }
  return 0;
}

// Text without the tag is copied unchanged and gives 1, so callers may pass plain lines as well;
// expanded text gives 0.
int VXDecompressBuffer(std::string_view source, std::string& destination) {
  TRACE_FUNC();
  destination.clear();
  if (source.size() < 2 || source[0] != run_escape || source[1] != compressed_tag) {
    destination.assign(source);
    return 1;
  }
  destination.reserve(source.size() * 2);
  for (size_t i = 2; i < source.size();) {
    // An escape that is the very last byte has no count after it and is copied as it stands.
    if (source[i] != run_escape || i + 1 >= source.size()) {
      destination += source[i++];
      continue;
    }
    if (source[i + 1] == run_escape) {
      destination += run_escape;
      i += 2;
      continue;
    }
    // A count byte of 45 or less gives no repetitions, so its unit is skipped.
    int count = static_cast<unsigned char>(source[i + 1]) - run_bias;
    // The text ends before the unit of this run, so the run is dropped.
    if (i + 2 >= source.size()) {
      i += 2;
      continue;
    }
    size_t n = utf8_unit_length(source, i + 2);
    std::string_view unit = source.substr(i + 2, n);
    for (int k = 0; k < count; ++k) destination += unit;
    i += 2 + n;
  }
  return 0;
}

// "120 81  FOLDRIX" gives 120 and 81 and a title starting at the F. If either number is missing,
// zero or too large, both come back as 0 and the title is the whole line.
bool parse_tree_header(std::string_view line, int& line_count, int& width, std::string& title) {
  // Each number stands in a field of at least three characters followed by
  // one blank; a longer number widens its field.
  size_t pos = 0;
  auto number = [&](int& out) {
    size_t start = pos;
    int64_t v = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
      // Digits are still consumed after the value passes 1000000000, but no longer added, so v
      // can't overflow. Such a number is then returned as 0, which the check for positive numbers
      // refuses.
      if (v <= 1000000000) v = v * 10 + (line[pos] - '0');
      ++pos;
    }
    out = v > 1000000000 ? 0 : static_cast<int>(v);
    if (pos == start) return false;
    while (pos < start + 3 && pos < line.size() && line[pos] == ' ') ++pos;
    if (pos < line.size() && line[pos] == ' ') ++pos;
    return true;
  };
  line_count = width = 0;
  bool numbers = number(line_count) && number(width) && line_count > 0 && width > 0;
  title.assign(numbers ? line.substr(pos) : line);
  if (!numbers) line_count = width = 0;
  return numbers;
}

// With size 0 a line of any length is read, otherwise at most size - 1 bytes, and the rest of a
// long line comes with the next call. The result is expanded and has no line end, except in
// grep_mode, where the bytes are returned as read. False means end of file, a null file or nothing
// read.
bool vx_ffgets(std::string& line, size_t size, std::FILE* file) {
  TRACE_FUNC();
  line.clear();
  if (!file) return false;
  if (size == 0) {
    char* buf = nullptr;
    size_t cap = 0;
    ssize_t got = ::getline(&buf, &cap, file);
    if (got < 0) {
      // getline may have allocated the buffer even when it fails, so it is freed on both paths.
      std::free(buf);
      return false;
    }
    line.assign(buf, static_cast<size_t>(got));
    std::free(buf);
  } else {
    int c;
    // The size is tested before fgetc, so no byte is taken from the file and then lost.
    while (line.size() + 1 < size && (c = std::fgetc(file)) != EOF) {
      line += static_cast<char>(c);
      if (c == '\n') break;
    }
    if (line.empty()) return false;
  }
  if (mode_on(mb::grep_mode)) return true;
  // Drops just the CR; the LF goes after the expansion.
  if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n') line.erase(line.size() - 2, 1);
  std::string expanded;
  VXDecompressBuffer(line, expanded);
  // Only a line end is dropped: a line cut by the size keeps its last byte.
  if (!expanded.empty() && expanded.back() == '\n') expanded.pop_back();
  line.swap(expanded);
  return true;
}

// ---------------------------------------------------------------- safe writes

bool TreeFileWriter::open(const std::string& drive_path) {
  // Open only checks that the directory exists and that the target is not itself a directory. The
  // target stays untouched until commit, so opening and then giving up leaves the old file as it
  // was.
  abandon();
  error_ = 0;
  final_path_ = platform::host_path(drive_path);
  size_t slash = final_path_.rfind('/');
  // A path without a slash lies in the working directory, and "/name" lies in the root, where
  // cutting at the slash would leave an empty string.
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : final_path_.substr(0, slash));
  platform::FileStat st;
  int err = platform::file_system().stat(dir, true, st);
  if (err == 0 && !st.is_directory()) err = ENOTDIR;
  // A target that does not exist yet is no error, so a failing stat is ignored here.
  if (err == 0 && platform::file_system().stat(final_path_, true, st) == 0 && st.is_directory()) err = EISDIR;
  if (err) {
    error_ = platform::os2_error(err);
    return false;
  }
  open_ = true;
  return true;
}

bool TreeFileWriter::write(std::string_view data) {
  // The first error sticks: later writes fail as well and commit returns it. Writing without an
  // open sets WRITE_FAULT.
  if (!open_ || error_) {
    if (!error_) error_ = rc_os::WRITE_FAULT;
    return false;
  }
  contents_.append(data);
  return true;
}

int TreeFileWriter::commit() {
  // Each open allows one commit. A second one, or one after abandon, returns the stored error or
  // else WRITE_FAULT.
  if (!open_) return error_ ? error_ : rc_os::WRITE_FAULT;
  open_ = false;
  if (!error_) {
    platform::FileStat st;
    // An existing file keeps its permission bits; a new one gets 0644.
    unsigned perm = platform::file_system().stat(final_path_, true, st) == 0 ? (st.mode & 07777) : 0644;
    int err = platform::write_file_atomically(final_path_, contents_, perm);
    if (err) error_ = platform::os2_error(err);
  }
  contents_.clear();
  contents_.shrink_to_fit();
  return error_;
}

// The error is left standing so that the caller can still ask for it; open clears it.
void TreeFileWriter::abandon() {
  open_ = false;
  contents_.clear();
}

// Returns 0 or an OS/2 error code. The writer holds the whole copy in memory until commit, so a
// failed read leaves the target unchanged.
int copy_tree_file(const std::string& from_drive_path, const std::string& to_drive_path) {
  std::FILE* in = std::fopen(platform::host_path(from_drive_path).c_str(), "rb");
  if (!in) return platform::os2_error(errno);
  TreeFileWriter out;
  if (!out.open(to_drive_path)) {
    std::fclose(in);
    return out.error();
  }
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
    if (!out.write(std::string_view(buf, n))) break;
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and has
  // to be asked before the file is closed.
  bool read_failed = std::ferror(in) != 0;
  std::fclose(in);
  if (read_failed) {
    out.abandon();
    return rc_os::READ_FAULT;
  }
  return out.commit();
}

// The file handed to vxtree_display, or the configured name while none has been set.
std::string current_tree_file() {
  TreeLock lock = lock_tree();
  const std::string& p = tree_model().tree_file_path;
  return p.empty() ? tree_lst_file_name.get() : p;
}

namespace {
bool file_exists(const std::string& drive_path) { return platform::file_exists(platform::host_path(drive_path)); }
}  // namespace

// Saves a copy of the current tree file under the old name, from which switch_trees_back restores
// it. Without a tree file nothing is copied and an older copy stays.
void switch_trees() {
  TRACE_FUNC();
  std::string tree = current_tree_file();
  if (file_exists(tree)) copy_tree_file(tree, tree_lst_file_oldname.get());
}

int switch_trees_back() {
  TRACE_FUNC();
  return copy_tree_file(tree_lst_file_oldname.get(), current_tree_file());
}

// ---------------------------------------------------------------- writer

void VXTreeOutputProc() {
  TRACE_FUNC();
  platform::DosSemSet(tree_output_sem);
  // The destructor clears the semaphore on each return path, including the early ones below.
  struct SemClear {
    ~SemClear() { platform::DosSemClear(tree_output_sem); }
  } sem_clear;
  if (display_mode != display_tree) return;

  // The text is taken under the lock so that editing can go on while it is
  // written; "modified" is given back unless the file was written.
  std::string text, path;
  {
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    path = m.tree_file_path;
    // Cleared while the lock is held and before the text is taken, so a change marked during the
    // write is not wiped out afterwards.
    mode_clear(mb::tree_modified);
    bool compress = tree_compress_flag != 0;
    std::string header, packed;
    VxSetHeaderLine(header, m.tree_line_count, m.tree_line_width);
    if (compress) {
      VXCompressBuffer(header, packed);
      header.swap(packed);
    }
    text = header;
    for (int l = 0; l < m.tree_line_count && l < static_cast<int>(m.lines.size()); ++l) {
      TreeLine line = m.lines[static_cast<size_t>(l)];
      if (l > 0 && !tree_stat) m.lay_size_texts(line, l);
      std::string s = line.text() + "\n";
      if (compress) {
        // Each line is packed by itself with its own tag, so a reader can expand it without the
        // lines before it. Its single line end is never part of a run and stays readable.
        VXCompressBuffer(s, packed);
        s.swap(packed);
      }
      text += s;
    }
  }
  TreeFileWriter out;
  if (!out.open(path)) {
    mode_set(mb::tree_modified);
    return;
  }
  // A failed write skips the commit, so the old file remains and the tree counts as modified
  // again.
  if (!out.write(text) || out.commit() != 0) {
    out.abandon();
    mode_set(mb::tree_modified);
    say_time_cleanup("Error writing file: " + path, 2000);
  }
}

// ---------------------------------------------------------------- clean_up

void clean_up(int restore_mode, int release, int loop_result) {
  TRACE_FUNC();
  set_screen_color(15, list_screen_back_color);
  // The results listed below leave the tree in memory, and vxtree_display then skips the load. In
  // memory_conservative_mode the tree is never kept.
  bool keep = false;
  if (!memory_conservative_mode) {
    switch (loop_result) {
      case 13:
      case LOOP_CLOSE_REFRESH:
      case LOOP_CLOSE_REDRAW:
      case LOOP_CLOSE:
      case LOOP_TO_HOST_LIST_2:
      case LOOP_TOGGLE_VIEW:
      case LOOP_TO_HOST_LIST: keep = true; break;
      default: break;
    }
  }
  {
    TreeLock lock = lock_tree();
    tree_model().tree_kept = keep;
  }
  if (!keep) {
    // An unsaved tree is stored before it may be freed below; a kept tree is not stored here and
    // keeps its modified mark.
    if (mode_on(mb::tree_modified)) {
      std::unique_ptr<AreaBlock> area;
      say_middle(area, "Please wait.  Storing updated TREE STRUCTURE...", 3, 0);
      std::string path = current_tree_file();
      // The tree is written only over an existing file; a missing one is reported and not created.
      if (!file_exists(path)) {
        say_time_cleanup("Failed updating tree!! Unable to open file: " + path, 1000);
      } else {
        VXTreeOutputProc();
      }
      say_middle(area, "", 4, 2);
    }
    // On a requested exit the memory is left allocated.
    if (!mode_on(mb::exit_requested) && release) {
      TreeLock lock = lock_tree();
      free_tree();
      release_tree_records();
    }
  }
  if (restore_mode) {
    // Undoes the switch made at the start of vxtree_display, which saved the caller's mode in
    // previous_window_type.
    mode = previous_window_type.load();
    previous_window_type = tree_mode;
  }
}

// ---------------------------------------------------------------- loader

namespace {

void show_status(const std::string& text) {
  // The mode bit is on just around this one output, so other screen writes keep their colours.
  mode_set(mb::status_in_message_colours);
  put_screen(0, num_rows / 2 + middle_box_offset - 2, 4, text, message_fore_color, message_back_color);
  mode_clear(mb::status_in_message_colours);
}

// Ends the program after the message. load_tree_file calls it before taking the lock under which
// the tree is replaced.
[[noreturn]] void tree_file_unavailable(const std::string& path) {
  vx_build_border_proc();
  mode_set(mb::starting_up);
  message_popup(0, 0, 0, 0,
                path + " IS UNAVAILABLE OR DOES NOT EXIST!!\n\nSERIOUS PROBLEM: FOLDRIX ERROR ENCOUNTERED!!\n\n"
                       "FOLDRIX is probably being built.  Try again when FOLDRIX exists!",
                0, 0, 0, MSG_BUTTON_BAR, 0, 1, nullptr, 0);
  clean_up(1, 0, LOOP_QUIT);
  vx_main_close_mode_hook();
  std::exit(1);
}

// The lines of a tree file held whole: each without its line end (LF or
// CR LF) and expanded when compressed.
class TreeFileLines {
 public:
  // Holds just a view, so the text must outlive this object and stay unchanged while lines are
  // read.
  explicit TreeFileLines(std::string_view text) : text_(text) {}
  // The next line; it stays valid until the next call.
  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    // A last line without a line end is still delivered.
    if (end == std::string_view::npos) end = text_.size();
    std::string_view raw = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Plain lines are returned as views into the text without a copy; expanded_ is used for packed
    // ones alone.
    if (raw.size() >= 2 && raw[0] == run_escape && raw[1] == compressed_tag) {
      VXDecompressBuffer(raw, expanded_);
      if (!expanded_.empty() && expanded_.back() == '\n') expanded_.pop_back();
      line = expanded_;
    } else {
      line = raw;
    }
    return true;
  }
  // Copies the line, so it outlasts the following calls.
  bool next(std::string& line) {
    std::string_view v;
    if (!next(v)) return false;
    line.assign(v);
    return true;
  }
  // An unfinished last line counts too: "a\nb" holds one line end and gives 2.
  size_t remaining_lines() const {
    if (pos_ >= text_.size()) return 0;
    size_t n = static_cast<size_t>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(pos_), text_.end(), '\n'));
    return text_.back() == '\n' ? n : n + 1;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  std::string expanded_;
};

char size_char_of_cell(TreeCell c) {
  if (c == tree_cell::size_marker) return size_marker_char;
  // Cells outside ASCII become '?', so each cell gives exactly one byte of the size text.
  return c < 0x80 ? static_cast<char>(c) : '?';
}

TreeCell upper_cell(TreeCell c) { return c < 0x80 ? static_cast<TreeCell>(std::toupper(static_cast<int>(c))) : c; }

// Parses entry i of disk d from its line, continuing from entry i - 1.
struct DiskParse {
  int n = 0;                // name column of the previous entry
  std::string parent_path;  // of the previous entry, ending in a backslash
  std::vector<TreeCell> cells;  // the name being read
};

// An entry's branch character stands at its name column less 2 and its mark at less 1. A branch
// under the previous name therefore means a child of the previous entry. If the previous entry was
// the last of its siblings, the level goes up; otherwise the entry is a sibling and the parent
// path stays. Entries must be parsed in order, because st carries the level and parent path along.
void parse_entry(TreeModel& m, int d, int i, DiskParse& st) {
  TreeDisk& disk = m.disk(d);
  int s = disk.start_column;
  const TreeLine& line = m.lines[static_cast<size_t>(i)];
  const TreeLine& prev = m.lines[static_cast<size_t>(i - 1)];
  int n = st.n;
  TreeCell here = line.at(s + n);
  if (here == tree_cell::tee || here == tree_cell::last) {
    st.parent_path = disk.entries[static_cast<size_t>(i - 1)].path + "\\";
    n += 2;
  } else if (n >= 4 && prev.at(s + n - 2) == tree_cell::last) {
    int steps = 1;
    n -= 2;
    // Goes on up until the previous line shows a bar, which marks a level where more siblings
    // follow, or until the first level.
    while (n > 2 && prev.at(s + n - 2) != tree_cell::bar) {
      n -= 2;
      ++steps;
    }
    std::string& p = st.parent_path;
    // One cut removes the trailing backslash and one more each level. After C:\A\B\X with one
    // step, "C:\A\B\" becomes "C:\A\B", then "C:\A", and the backslash added below makes "C:\A\".
    for (int k = 0; k <= steps; ++k) {
      size_t cut = p.rfind('\\');
      if (cut == std::string::npos) break;
      p.erase(cut);
    }
    p += "\\";
  }
  // Without a branch character under the root, n could still be 0, and the mark would be looked up
  // to the left of the disk's column.
  if (n < 2) n = 2;
  st.n = n;

  TreeDirEntry& e = disk.entries[static_cast<size_t>(i)];
  e.name_column = n;
  e.mark = line.at(s + n - 1) == tree_cell::plus ? tree_cell::plus : tree_cell::dash;
  // The size field is the last marker within the disk's column, so that a
  // name holding the marker character still reads whole.
  int window_end = d + 1 < m.tree_disk_count ? m.disk(d + 1).start_column : line.length();
  window_end = std::min(window_end, line.length());
  int first = s + n;
  int marker = -1;
  for (int c = window_end - 1; c >= first; --c) {
    if (line.at(c) == tree_cell::size_marker) {
      marker = c;
      break;
    }
  }
  int name_end = marker;
  // Without a size field the name runs to the last cell that is not blank, and the size text stays
  // empty.
  if (name_end < 0) {
    name_end = window_end;
    while (name_end > first && line.at(name_end - 1) == tree_cell::blank) --name_end;
  }
  st.cells.clear();
  for (int c = first; c < name_end; ++c) st.cells.push_back(line.at(c));
  e.name_length = static_cast<int>(st.cells.size());
  e.name = name_from_cells(st.cells.data(), st.cells.size());
  e.path.reserve(st.parent_path.size() + e.name.size());
  e.path = st.parent_path;
  e.path += e.name;
  char size[8] = {0};
  if (marker >= 0)
    for (int k = 0; k < 7; ++k) size[k] = size_char_of_cell(line.at(marker + k));
  e.set_size_text(size);
  // Only ever widens the column: name column 4 and a name of 10 cells need 20.
  if (n + e.name_length + 6 > disk.column_width) disk.column_width = n + e.name_length + 6;
}

// The loading of one pass: 0, or the result that ends the tree screen.
int load_tree_file() {
  TreeModel& m = tree_model();
  {
    // The lock is held just for this reset. Reading, checking and the messages run without it, and
    // it is taken again once the new lines are known to be usable.
    TreeLock lock = lock_tree();
    cur_disk = 0;
    cur_dir = 0;
    v_off = 1;
    h_off = 0;
    left_disk = 0;
    m.tree_line_count = 0;
    tree_panel_rows = tree_box ? 6 : 0;
    // With 25 rows and the panel shown, 25 - 6 - 4 leaves 15 tree lines.
    page_size = num_rows - tree_panel_rows - 4;
  }
  set_avail_disks(0);

  std::string path = current_tree_file();
  const std::string host = platform::host_path(path);
  // The whole file at once; a read that fails leaves it cut, which the line
  // count below refuses.
  std::string contents;
  bool opened = false;
  if (host.empty()) tree_file_unavailable(path);
  if (platform::read_whole_file(host, contents, opened) != 0) {
    if (!opened) tree_file_unavailable(path);
    // A half-read file is treated as empty, so it ends in the "BACK LEVEL or BAD" message below.
    contents.clear();
  }

  std::unique_ptr<AreaBlock> area;
  say_middle(area, std::string(72, ' '), 3, 0);
  show_status("FOLDRIX initialization in progress!  Please Wait...");
  if (mode_on(mb::main_view_hidden)) {
    update_vx_tree_clock_colors_hook(message_back_color, message_fore_color);
    mode_set(mb::screen_framed);
    clock_display = 1;
  } else {
    clock_display = 0;
  }

  TreeFileLines file(contents);

  std::string first, second;
  bool have_header = file.next(first);
  file.next(second);
  int count = 0, width = 0;
  std::string title;
  bool numbers = have_header && parse_tree_header(first, count, width, title);
  // count is raised to the screen height below. Checked against that, a tree of 10 lines on a
  // 25-row screen would be refused as cut short.
  const int header_count = count;
  if (!numbers) {
    count = max_maketree_num_lines;
    width = max_maketree_line_width;
    title = first;
  }
  count = std::max<int>(count, num_rows);
  width = std::max(width, 81);
  // 18 characters are just the length of "FOLDRIX  Ver: 1.00", so the creation date is cut off.
  if (title.size() > 18) title.resize(18);
  title += "      ";
  size_t ver = title.find("Ver: 1");

  // Lines are read as far as the file holds them, at most the header's count.
  std::vector<TreeLine> lines;
  if (numbers && ver != std::string::npos) {
    // Limited by the lines really present, so a huge count in the header can't reserve memory the
    // file does not need.
    lines.reserve(std::min<size_t>(static_cast<size_t>(count), file.remaining_lines()));
    std::string_view raw;
    while (static_cast<int>(lines.size()) < count && file.next(raw)) {
      if (lines.empty()) {
        std::vector<TreeCell> cells = cells_from_text(raw);
        // Upper-casing is for the roots line alone; directory names keep their case.
        for (TreeCell& c : cells) c = upper_cell(c);
        lines.emplace_back(std::move(cells));
      } else {
        lines.push_back(TreeLine::from_text(raw));
      }
    }
  }
  // A file cut short (after its header, or with fewer lines than its
  // header counts) is as bad as one without numbers.
  bool cut = static_cast<int>(lines.size()) < header_count;
  if (ver == std::string::npos || !numbers || cut) {
    say_middle(area, "", 4, 2);
    // The popup and clean_up run with starting_up set, and the bit then gets back its earlier
    // value.
    bool was_starting = mode_on(mb::starting_up);
    mode_set(mb::starting_up);
    message_popup(0, 0, 0, 0, "    Your FOLDRIX.DAT is BACK LEVEL or BAD!!", 0, 0, 0, MSG_BUTTON_BAR, 0, 1, nullptr, 0);
    clean_up(1, 0, LOOP_NO_TREE_FILE);
    mode_put(mb::starting_up, was_starting);
    return LOOP_NO_TREE_FILE;
  }
  // Any title with "Ver: 1" is accepted and shown as 1.00.
  title.replace(ver, std::min<size_t>(9, title.size() - ver), "Ver: 1.00");
  // The lines have been converted to cells by now, and file, which looks into this text, is not
  // read again.
  contents.clear();
  contents.shrink_to_fit();

  // Held until the return, so other holders of the lock don't see a half-built tree.
  TreeLock lock = lock_tree();
  m.tree_title = title;
  free_tree();
  release_tree_records();
  m.lines = std::move(lines);
  m.grid_allocated = true;
  m.tree_line_count = static_cast<int>(m.lines.size());
  m.tree_line_width = width;

  // Roots line: one token per disk column.
  show_status("READING Tree Structure from STORAGE! Please Wait...");
  const TreeLine& roots = m.lines[0];
  std::vector<std::string> tokens;
  std::string mf = main_frame_name.get();
  int p = 0;
  m.disk(0).start_column = 0;
  m.tree_drive_mask = 0;
  while (p < roots.length() && m.tree_disk_count < max_tree_disks) {
    int d = m.tree_disk_count;
    TreeDisk& disk = m.disk(d);
    disk.capacity = disk.used = disk.total = disk.free = 0;
    std::string token = cells_to_text(roots.cells(disk.start_column, 2));
    tokens.push_back(token);
    bool host = is_host_disk_root(token);
    // C gives 2 and sets bit 2 (value 4) in the drive mask. A host disk sets no bit.
    int drive = std::toupper(static_cast<unsigned char>(token[0])) - 'A';
    if (!host && drive >= 0 && drive < 26) {
      if (IsSystem(token) == 0 || (IsFloppy(token) == 0 && check_floppy_disks_flag))
        get_disk_info(drive, &disk.capacity, &disk.free, &disk.used, &disk.total);
      m.tree_drive_mask |= 1u << drive;
    }
    while (p < roots.length() && roots.at(p) != tree_cell::blank) ++p;
    while (p < roots.length() && roots.at(p) == tree_cell::blank) ++p;
    ++m.tree_disk_count;
    // Also written for the slot behind the last disk, since a disk's column ends where the next
    // one starts. The disk table needs that extra slot even at max_tree_disks.
    m.disk(m.tree_disk_count).start_column = p;
  }

  // Entry counts: a disk ends on the first line where its column is blank.
  std::vector<int> counts(static_cast<size_t>(m.tree_disk_count), 0);
  for (int i = 1; i < m.tree_line_count; ++i) {
    const TreeLine& line = m.lines[static_cast<size_t>(i)];
    for (int d = 0; d < m.tree_disk_count; ++d) {
      if (counts[static_cast<size_t>(d)]) continue;
      int s = m.disk(d).start_column;
      if (line.length() <= s || line.is_blank_range(s, m.disk(d + 1).start_column)) counts[static_cast<size_t>(d)] = i;
    }
  }
  // From here on the last disk's column reaches to the right edge instead of the end of the roots
  // line.
  m.disk(m.tree_disk_count).start_column = m.tree_line_width - 1;
  for (int& c : counts)
    if (c == 0) c = m.tree_line_count;

  // Records.
  int deepest = 0;
  try {
    for (int d = 0; d < m.tree_disk_count; ++d) {
      TreeDisk& disk = m.disk(d);
      disk.entries.assign(static_cast<size_t>(counts[static_cast<size_t>(d)]), TreeDirEntry{});
      deepest = std::max(deepest, disk.entry_count());
      TreeDirEntry& root = disk.entries[0];
      root.name_column = 0;
      root.name_length = 3;
      root.mark = tree_cell::dash;
      // Still without a backslash, because parse_entry adds one when it goes down from the root.
      root.path = platform::upper(tokens[static_cast<size_t>(d)]);
      char size[8] = {0};
      for (int k = 0; k < 7; ++k) size[k] = size_char_of_cell(m.lines[0].at(disk.start_column + 3 + k));
      root.set_size_text(size);
      disk.column_width = m.disk(d + 1).start_column - disk.start_column;
    }
    show_status("BUILDING Tree Data Structure!        Please Wait...");

    // One state per disk: the loop goes line by line across all disks, and each continues from its
    // own previous entry.
    std::vector<DiskParse> parse(static_cast<size_t>(m.tree_disk_count));
    for (int i = 1; i < deepest; ++i)
      for (int d = 0; d < m.tree_disk_count; ++d)
        if (i < m.disk(d).entry_count()) parse_entry(m, d, i, parse[static_cast<size_t>(d)]);
  } catch (const std::bad_alloc&) {
    maketree_calloc_error();
  }
  for (int d = 0; d < m.tree_disk_count; ++d) stats_percent_proc(d);

  // Has to come after the parsing, or first-level paths would get two backslashes. An A or B disk
  // with nothing but its root keeps the bare "A:" form.
  for (int d = 0; d < m.tree_disk_count; ++d) {
    TreeDirEntry& root = m.entry(d, 0);
    bool floppy = !root.path.empty() && (root.path[0] == 'A' || root.path[0] == 'B');
    if (!(floppy && m.disk(d).entry_count() <= 1)) root.path += "\\";
  }
  tree_find_text = std::string(12, ' ');
  set_mfname_proc(mf);
  say_middle(area, "", 4, 2);
  return 0;
}

}  // namespace

// Repeats while the screen asks for a refresh and returns any other result. Each pass loads the
// file unless clean_up kept the tree.
int vxtree_display(const std::string& tree_file_name) {
  TRACE_FUNC();
  previous_window_type = mode.load();
  mode = external_mode;
  {
    TreeLock lock = lock_tree();
    tree_model().tree_file_path = tree_file_name;
  }
  int result = LOOP_REFRESH;
  DisableMousePtr();
  while (result == LOOP_REFRESH) {
    mode_set(mb::mouse_pointer_suppressed);
    mode_set(mb::tree_loading);
    mode_clear(mb::window_loop_active);
    bool kept;
    {
      TreeLock lock = lock_tree();
      TreeModel& m = tree_model();
      // Jump positions from an earlier tree are dropped, since they may not fit the one shown
      // next.
      jump_cur_disk = no_jump_position;
      jump_cur_dir = no_jump_position;
      kept = m.tree_kept;
    }
    if (!kept) {
      int r;
      try {
        r = load_tree_file();
      } catch (const std::bad_alloc&) {
        maketree_malloc_error();
      }
      // load_tree_file has already run clean_up on this path, so the caller's mode is back in
      // place.
      if (r != 0) return r;
    }
    result = vxtree_display_screen();
  }
  return result;
}
