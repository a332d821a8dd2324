/*
 * Copies, moves, compares and overwrites single files, and turns what goes wrong into questions or
 * texts on the screen. For one item, tdo_copy works out target and source, lets VXCompareFiles
 * filter a special copy, then calls copy_proc, which wraps copy_files in the retry for a full
 * floppy and in the question about read-only files. Results travel upward as small numbers: 0
 * done, 27 Escape, -10 a full floppy, other values skipped or failed. Escape is polled in the
 * shared key_slot during long work, and special_copy_done carries state from one item to the next,
 * so items have to be handled in order.
 */
#include "filelist/copy.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/progress.h"
#include "core/screen.h"
#include "filelist/error_log.h"
#include "filelist/file_list.h"
#include "filelist/item_paths.h"
#include "filelist/rename_delete.h"
#include "include/file_functions.h"
#include "platform/file_ops.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/name_case.h"
#include "platform/paths.h"
#include "platform/result_codes.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/drives.h"
#include "tree/tree_cursor.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

std::atomic<int16_t> copy_running{0};
// Tells a skipped item whether a copy was tried just before it. The first item of a special copy
// clears it, a copy sets it and a skip clears it, so in a row of skipped files only the first one
// after a copy rewrites the progress text.
int16_t special_copy_done = 0;

namespace {

// Upper limit of one write in the overwrite: a file of 100000 bytes goes out as three blocks of
// 32768 and a last one of 1696.
constexpr size_t secure_block = 32768;

// A failure text: to the error log while it is open (-1, or 27 when the log
// stops the run), else shown until a key (-1, 27 on Escape); nothing shown
// without interactive.
int report(const std::string& text, int interactive) {
  // The quiet case is decided first, so a caller that passes interactive 0 gets -1 even while the
  // error log is open, and nothing is logged.
  if (!interactive) return -1;
  if (mode_on(mb::error_log_active)) return elog_proc(text) == 27 ? 27 : -1;
  return Say_time_confirm_cleanup(text, 0, 0) == 27 ? 27 : -1;
}

// IsFloppy answers 0 for a floppy. A path without a drive letter is judged by the drive of the
// current path.
bool floppy_path(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return IsFloppy(path) == 0;
  return IsFloppy(current_path.get()) == 0;
}

// The colon counts as a separator too, so both "C:\DOCS\A.TXT" and "C:A.TXT" give "A.TXT".
std::string base_name(const std::string& path) {
  const size_t cut = path.find_last_of("\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A file whose attributes can't be read counts as not read-only, which lets a destination that
// doesn't exist yet pass.
bool read_only(const std::string& path) {
  uint16_t attr = 0;
  return platform::DosQFileMode(path, attr) == 0 && (attr & platform::ATTR_READONLY) != 0;
}

// Only looks at the slot: the key stays there, so later checks see the same Escape.
bool escape_waits() { return key_slot.load() == 27; }

std::string fixed(int width, int precision, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, precision, v);
  return buf;
}

std::string two(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", v);
  return buf;
}

// The progress line of one copy.
class CopyProgress {
 public:
  CopyProgress(bool on, double size) : on_(on), size_(size) {}
  ~CopyProgress() { close(); }
  // Draws in one of two places: on the line above the thermometer when mode is 3 and its frame is
  // saved, else in a box that the first call opens. What was used is noted in line_written_ and
  // box_open_ so that close can undo exactly that.
  void show(double copied) {
    if (!on_) return;
    // An empty file counts as 100 percent, which avoids dividing by zero. With 51200 of 204800
    // bytes copied the result is 25.
    int percent = size_ > 0 ? static_cast<int>(copied / size_ * 100.0) : 100;
    // A file that grows during the copy could pass its first size; both numbers are held at the
    // full size then.
    if (percent >= 100) {
      percent = 100;
      copied = size_;
    }
    const int w = mode.load();
    if (w == 3 && thermometer.frame_saved) {
      // Below 102400 the line counts bytes, from there on megabytes with three decimals: 1572864
      // bytes appear as 1.500.
      const std::string text = size_ < 102400
                                   ? "COPYING [" + fixed(6, 0, copied) + "/" + fixed(6, 0, size_) + "] BYTES - " +
                                         two(percent) + "%  "
                                   : "COPYING [" + fixed(6, 3, copied / 1048576.0) + "/" +
                                         fixed(6, 3, size_ / 1048576.0) + "] MB    - " + two(percent) + "%  ";
      row_ = std::max(0, thermometer.top - 1);
      column_ = std::max(0, (progress_box_shown() ? progress_box_position.current_dir_column : thermometer.column) - 11);
      put_screen(0, row_, column_, text, message_fore_color.load(), message_back_color.load());
      line_written_ = true;
      return;
    }
    if (!box_open_) {
      say_middle(area_, std::string(36, ' '), 3, 1);
      box_open_ = true;
    }
    const std::string text =
        size_ < 1048576
            ? "[" + fixed(6, 0, copied) + "/" + fixed(0, 0, size_) + "] BYTES  PERCENT: " + two(percent) + "%"
            : "[" + fixed(6, 3, copied / 1048576.0) + "/" + fixed(0, 3, size_ / 1048576.0) +
                  "] MB     PERCENT: " + two(percent) + "%";
    put_screen(0, (w == 0 || w == 1) ? 6 : 5, 22, text, message_fore_color.load(), message_back_color.load());
  }
  // Each flag is cleared after its part is undone, so a second call, such as the destructor's,
  // draws nothing.
  void close() {
    if (box_open_) say_middle(area_, "", 4, 0);
    box_open_ = false;
    // The blanks must cover the longest text. With numbers of six characters that is 37 columns,
    // and 38 once the percentage has three digits.
    if (line_written_) put_screen(0, row_, column_, std::string(38, ' '), message_fore_color.load(),
                                  message_back_color.load());
    line_written_ = false;
  }

 private:
  bool on_;
  double size_;
  bool box_open_ = false;
  bool line_written_ = false;
  int row_ = 0, column_ = 0;
  std::unique_ptr<AreaBlock> area_;
};

// Holds copy_running at 1 for the whole of copy_files; the destructor clears it on every return
// path, early failures included.
struct RunningFlag {
  RunningFlag() { copy_running = 1; }
  ~RunningFlag() { copy_running = 0; }
};

// The errno of a failed copy step that lies on the writing side.
bool write_side(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG || err == EROFS; }

// Overwrites the open file fd of size bytes num_secure_writes times, each
// pass put on the disk: 0, -1 or 27.
int secure_passes(int fd, int64_t size, int interactive) {
  platform::FileSystem& fs = platform::file_system();
  int64_t pos = 0;
  if (fs.seek(fd, 0, 0 /* from the start */, pos) != 0) return report("Error writing file! (move file ptr failed)", interactive);
  // At least one byte, so the buffer is never empty even for a file of size 0, and at most
  // secure_block.
  std::vector<unsigned char> buf(static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(size, 1), secure_block)));
  // A setting of 0 or less still gives one pass.
  const int passes = std::max<int>(1, num_secure_writes.load());
  for (int pass = 1; pass <= passes; ++pass) {
    // From the third pass on the fill no longer changes: with five passes set, passes 3, 4 and 5
    // write the same byte.
    std::fill(buf.begin(), buf.end(), static_cast<unsigned char>(pass == 1 ? 0xFF : pass == 2 ? 0x40 : 0x58));
    for (int64_t done = 0; done < size;) {
      // Checked before each block. What has been written by then stays written, so 27 can leave
      // the file partly overwritten.
      if (escape_waits()) return 27;
      const size_t n = static_cast<size_t>(std::min<int64_t>(size - done, static_cast<int64_t>(buf.size())));
      size_t put = 0, all = 0;
      int err = 0;
      // A write may take fewer bytes than asked; the loop goes on from where it stopped. A write
      // that reports success with 0 bytes is turned into ENOSPC, as the loop would otherwise never
      // end.
      while (all < n && err == 0) {
        err = fs.write(fd, buf.data() + all, n - all, put);
        if (err == 0 && put == 0) err = ENOSPC;
        all += put;
      }
      if (err) return report("Error performing secure delete file write!", interactive);
      done += static_cast<int64_t>(n);
    }
    // Without a sync after each pass the system could keep the passes in its cache and put only
    // the last one on the disk.
    if (fs.sync(fd) != 0) return report("Error performing secure delete file write!", interactive);
    if (fs.seek(fd, 0, 0 /* from the start */, pos) != 0) return report("Error moving file pointer for secure Delete function!",
                                                            interactive);
  }
  return 0;
}

// Reached from copy_files when the destination is empty. The data is replaced in place over the
// file's length; nothing here deletes, shortens or renames the file.
int secure_overwrite(const std::string& source, int interactive) {
  platform::FileSystem& fs = platform::file_system();
  const std::string host = platform::host_path(source);
  // The overwrite never goes through a link, nor into a file that has other
  // names (the data would live on under them).
  if (read_only(source)) return test_os2_open_error(rc_os::ACCESS_DENIED, source);
  int fd = -1;
  if (int err = platform::open_for_overwrite(host, fd)) {
    // These two answers give a bare -1 with no text, unlike other open failures, which are
    // explained on the screen or in the log.
    if (err == ELOOP || err == EMLINK) return -1;
    return test_os2_open_error(platform::os2_error(err), source);
  }
  platform::FileStat st;
  int result = fs.fstat(fd, st) != 0 ? -1 : 0;
  if (result == 0) result = secure_passes(fd, st.size, interactive);
  // A delayed write error may only surface at close, so its result counts too, but it doesn't hide
  // an earlier failure or a 27.
  const int close_err = fs.close(fd);
  if (result == 0 && close_err != 0) result = report("Error performing secure delete file write!", interactive);
  return result;
}

// The source's stored attribute bits carried over to the copy.
void copy_stored_attributes(const std::string& source_host, const std::string& temp) {
  // Returns nothing on purpose for its caller: a file system without extended attributes doesn't
  // make the copy fail. The bits go onto the temporary file, so they are in place before it takes
  // the target's name.
  std::string value;
  platform::FileSystem& fs = platform::file_system();
  if (fs.get_xattr(source_host, true, platform::attrib_xattr, value) == 0 && !value.empty())
    fs.set_xattr(temp, platform::attrib_xattr, value);
}

// Whether the copy of a move is there whole and on the disk: the source
// goes only then.
bool whole_on_disk(const std::string& source, const std::string& target) {
  platform::FileStat a, b;
  platform::FileSystem& fs = platform::file_system();
  // Compares sizes, not contents, and flushes the target last, so the disk is only forced when
  // both files exist with equal length.
  return fs.stat(platform::host_path(source), true, a) == 0 && fs.stat(platform::host_path(target), true, b) == 0 &&
         a.size == b.size && platform::flush_file(platform::host_path(target)) == 0;
}

}  // namespace

bool same_file_paths(const std::string& source, const std::string& destination) {
  return platform::same_file(platform::host_path(source), platform::host_path(destination));
}

// Writes into a temporary file that takes the destination's name only at commit, so Escape or an
// error before that leaves an existing destination as it was. An empty destination asks for the
// secure overwrite of the source instead.
int copy_files(const std::string& source, const std::string& destination, int interactive) {
  TRACE_FUNC();
  RunningFlag running;
  platform::FileSystem& fs = platform::file_system();
  const std::string src_host = platform::host_path(source);
  platform::FileStat st;
  if (fs.stat(src_host, true, st) != 0) return report("Can't open input file: " + source, interactive);
  if (destination.empty()) return secure_overwrite(source, interactive);

  // One look at the destination serves both checks below.
  const std::string dst_host = platform::host_path(destination);
  platform::FileStat old;
  const bool dst_exists = fs.stat(dst_host, true, old) == 0;
  // Device and inode tell whether both paths lead to one file, which comparing the texts would
  // miss for links or another spelling.
  if (dst_exists && old.dev == st.dev && old.ino == st.ino) {
    if (interactive) say_time_cleanup(same_paths_text, 3000);
    return -1;
  }
  int in = -1;
  // The size is the open file's.
  if (int err = platform::open_for_reading(src_host, true, in, st))
    return test_os2_open_error(platform::os2_error(err), source);
  // Two separate questions: only a floppy as destination can give -10, while a floppy on either
  // side lowers the size from which progress is shown.
  const bool dst_floppy = floppy_path(destination);
  const bool floppy = dst_floppy || floppy_path(source);
  const int w = mode.load();
  // A file of 50000 bytes shows progress when a floppy is involved, but not between other drives,
  // where more than 102400 bytes are needed.
  const bool progress_on = static_cast<double>(st.size) > (floppy ? 30720.0 : 102400.0) &&
                           (w == 3 || w == 0 || w == 2 || is_todo_popup_type(w));
  // Has to be tested by hand: the data goes to a separate temporary file, and creating that says
  // nothing about the attributes of the old one. The failure then leads copy_proc to the read-only
  // question.
  if (dst_exists && (old.is_directory() || read_only(destination))) {
    fs.close(in);
    return test_os2_open_error(rc_os::ACCESS_DENIED, destination);
  }

  platform::AtomicFileWriter out;
  if (int err = out.create(dst_host)) {
    fs.close(in);
    // No room on a floppy is a request for another disk, which copy_proc handles; on other drives
    // the same error is an ordinary failure.
    if (dst_floppy && write_side(err)) return -10;
    return test_os2_open_error(platform::os2_error(err), destination);
  }
  CopyProgress progress(progress_on, static_cast<double>(st.size));
  progress.show(0);
  int64_t done = 0;
  // The callback runs as data arrives. When it returns false on Escape, the copy ends with
  // ECANCELED, which becomes 27 below.
  int err = platform::copy_data(
      in, out.fd(),
      [&](int64_t copied) {
        if (escape_waits()) return false;
        progress.show(static_cast<double>(copied));
        return true;
      },
      done);
  fs.close(in);
  // If 1000 bytes were expected and 900 came, the error is EIO, which lies outside write_side, so
  // the user reads of a reading error.
  if (err == 0 && done != st.size) err = EIO;  // the file changed while it was copied
  if (err == ECANCELED) {
    out.abandon();
    return 27;
  }
  if (err) {
    out.abandon();
    if (dst_floppy && write_side(err)) return -10;
    return report(write_side(err) || err == EBADF ? "Error writing file." : "Error reading file.", interactive);
  }
  // Times, stored attributes and commit follow each other only while err is 0. The times are set
  // on the open temporary file, after its last write, since a later write would change them again.
  err = fs.set_times(out.fd(), st.atime_ns, st.mtime_ns);
  if (err == 0) copy_stored_attributes(src_host, out.temporary_path());
  // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type
  // that st.mode also holds.
  if (err == 0) err = out.commit(st.mode & 07777, false);
  out.abandon();
  if (err) {
    if (dst_floppy && write_side(err)) return -10;
    return report("Error writing file.", interactive);
  }
  return 0;
}

// Runs copy_files with messages on, repeats it for each new floppy while the disk is full, and
// passes the final result through check_if_readonly_prob, which returns 0 unchanged.
int copy_proc(int function_number, const std::string& source, const std::string& destination) {
  TRACE_FUNC();
  int result = copy_files(source, destination, 1);
  if (result == 27) return 27;
  while (result == -10) {
    if (Say_time_confirm_cleanup("Floppy Disk is FULL.  Please insert another FLOPPY!", 0, 0) == 27) return 27;
    // A fresh floppy lacks the destination directory, so it is made before the next try. An answer
    // of 2 asks for a disk again, since result is still -10; 1 gives up; others try the copy
    // again.
    const int made = MakeDirectory(destination_text);
    if (made == 2) continue;
    if (made == 1) {
      result = 1;
      break;
    }
    result = copy_files(source, destination, 1);
  }
  // A number outside the table gives an empty name instead of reading past its end.
  const std::string name =
      function_number >= 0 && function_number < file_function_count ? file_function_names[function_number] : "";
  return check_if_readonly_prob(result, function_number, -1, name, source, destination);
}

// Called after a failure as well as a success. It returns the result it was given unless the file
// is read-only and the user, or the override setting, agrees to go on; then the bit is taken off
// and the work is done again.
int check_if_readonly_prob(int result, int function_number, int item, const std::string& function_name,
                           const std::string& source, const std::string& destination) {
  TRACE_FUNC();
  if (result == 0) return 0;
  // For a copy the destination is what stands in the way; work on one file passes no destination,
  // so the source is meant.
  const std::string concerned = destination.empty() ? source : destination;
  uint16_t attr = 0;
  if (platform::DosQFileMode(concerned, attr) != 0 || (attr & platform::ATTR_READONLY) == 0) return result;
  // Starts as yes, so the override setting skips the question.
  int yes = 1;
  if (!override_readonly_ask_flag.load())
    yes = ask(message_row.load(),
              message_format("%s is READ_ONLY!  Do you still want to %s IT", {base_name(concerned), function_name}), 1);
  if (yes == 27) return 27;
  if (yes != 1) return result;
  if (is_any_file_list_type(mode.load())) {
    if (is_cmd_delete(function_number))
      say(message_format("Deleting READ_ONLY file: %s", {source}));
    else if (is_cmd_set_date_time(function_number))
      say(message_format("Setting date for READ_ONLY file: %s", {concerned}));
    else
      say(message_format("Removing READ_ONLY attribute from file: %s", {concerned}));
  }
  // Clears only the read-only bit. The old value stays in attr for putting it back after a change
  // of date.
  if (platform::DosSetFileMode(concerned, static_cast<uint16_t>(attr & ~(platform::ATTR_READONLY))) != 0)
    return result;
  // A delete is finished here by DosDelete; if that fails too, the caller gets its first result.
  if (is_cmd_delete(function_number)) return platform::DosDelete(concerned) == 0 ? 0 : result;
  int redo = 0;
  if (is_cmd_secure_wipe(function_number) || destination.empty()) {
    redo = copy_files(source, "", 1);
  } else if (is_cmd_set_date_time(function_number) || is_cmd_touch(function_number)) {
    redo = touch_files(concerned, item);
  } else {
    redo = copy_files(source, destination, 1);
  }
  // The file gets its read-only bit back after the redone work.
  uint16_t now = 0;
  // With a destination, the bits come from the source as it stands now, not from the destination's
  // old value. Without one, a dated or touched file gets back its own saved bits.
  if (redo == 0 && platform::DosQFileMode(source, now) == 0 && !destination.empty())
    platform::DosSetFileMode(concerned, now);
  else if (redo == 0 && (is_cmd_set_date_time(function_number) || is_cmd_touch(function_number)))
    platform::DosSetFileMode(concerned, attr);
  return redo;
}

// Explains a failed open by the class DosErrClass gives, and shows it in one of two ways. With
// message_row below 3 and the main view not hidden, the text goes to the log or a timed box and
// the answer is -1, or 27 from the log. Otherwise it is written on the screen and the class itself
// is returned, so callers must expect positive values too.
int test_os2_open_error(int code, const std::string& name) {
  TRACE_FUNC();
  uint16_t cls = 0, action = 0, locus = 0;
  platform::DosErrClass(code, cls, action, locus);
  const char* why = cls == 1 ? "Out of Resources!" : cls == 3 ? "Authorization Failed!" : cls == 10 ? "Resource/Data Locked!"
                                                               : cls == 15 ? "System Timeout!" : nullptr;
  const std::string head = "Can't OPEN the File: " + name;
  const std::string text = why ? message_format("%s : %s", {head, why}) : message_format("%s : Likely due to Bad Directory!", {head});
  if (message_row.load() < 3 && !mode_on(mb::main_view_hidden)) {
    const bool override = override_readonly_ask_flag.load() != 0;
    // With the override on, a copy through copy_proc goes on to remove the read-only bit without
    // asking, so a message here would only hold up the run.
    if (cls == 3 && override && !mode_on(mb::error_log_active)) return -1;
    if (mode_on(mb::error_log_active)) return elog_proc(text) == 27 ? 27 : -1;
    say_time_cleanup(text, 2000);
    return -1;
  }
  // Class 10 reuses the present row; for other classes the text moves three rows down, from 5 to 8
  // for example, and message_row keeps the new value.
  if (cls != 10) message_row = static_cast<int16_t>(message_row.load() + 3);
  put_screen(0, message_row.load(), 0, text, 15, 1);
  return cls;
}

// Answers 1 to skip the file and 0 to copy it. The enabled options are tried in turn, and the
// first that finds a reason to skip ends the test.
int VXCompareFiles(const std::string& source, const std::string& destination) {
  TRACE_FUNC();
  platform::FileSystem& fs = platform::file_system();
  const std::string src_host = platform::host_path(source), dst_host = platform::host_path(destination);
  platform::FileStat s, d;
  if (fs.stat(src_host, true, s) != 0) return 1;
  const bool dest_exists = fs.stat(dst_host, true, d) == 0;
  // Comes before the look at the destination, so a source that fails this date test is skipped
  // even where no copy exists.
  if (spcopy_after_ts_enabled.load() && test_file_timestamp(source, spcopy_timestamp.get()) != 0) return 1;
  if (!dest_exists) return 0;
  if (spcopy_ts_enabled.load()) {
    // Times compare in the two-second steps of the stored stamps.
    const int64_t step = 2000000000LL;
    // Rounds down for times before 1970 as well: -1 ns gives step -1, where plain division would
    // give 0 and make it equal to the first step after 1970. A source at 5.0 s and a destination
    // at 4.1 s both fall in step 2, so the file counts as not newer and is skipped.
    const int64_t a = s.mtime_ns >= 0 ? s.mtime_ns / step : (s.mtime_ns - step + 1) / step;
    const int64_t b = d.mtime_ns >= 0 ? d.mtime_ns / step : (d.mtime_ns - step + 1) / step;
    if (a <= b) return 1;
  }
  // The size option shares its setting with the date option.
  if (spcopy_date_enabled.load() && s.size == d.size) return 1;
  if (spcopy_exact_enabled.load()) {
    // A destination of another length differs.
    if (s.size != d.size) return 0;
    int a = -1, b = -1;
    // The two failures differ: a source that can't be opened can't be copied, so it is skipped,
    // while an unreadable destination is taken as different.
    if (platform::open_for_reading(src_host, true, a) != 0) return 1;
    if (platform::open_for_reading(dst_host, true, b) != 0) {
      fs.close(a);
      return 0;
    }
    char x[512], y[512];
    int differ = 0;
    for (;;) {
      size_t got_a = 0, got_b = 0;
      if (fs.read(a, x, sizeof x, got_a) != 0 || got_a == 0) break;
      // Lengths are equal here, so a failed read or another count on the destination side is
      // treated as a difference and leads to a copy.
      if (fs.read(b, y, sizeof y, got_b) != 0 || got_b != got_a || std::memcmp(x, y, got_a) != 0) {
        differ = 1;
        break;
      }
    }
    fs.close(a);
    fs.close(b);
    return differ ? 0 : 1;
  }
  return 0;
}

// The comparison comes first, so the user isn't asked to confirm files that would be skipped
// anyway. A non-zero answer from confirm_proc also means no copy.
int vx_compare_copy_proc(int function_number, int item, const std::string& confirm_verb, const std::string& source,
                         const std::string& destination) {
  if (VXCompareFiles(source, destination)) return 1;
  return confirm_proc(function_number, item, 1, confirm_verb.empty() ? 0 : 1, source, destination);
}

// Asks the questions that hold for a whole move or delete and returns the answers through the two
// references; 27 means Escape. In host mode both are left untouched.
int test_move_rename(int function_number, const std::string& destination, int16_t& move_by_rename,
                     int16_t& secure_answer) {
  TRACE_FUNC();
  if (mode_on(mb::host_mode)) return 0;
  if (is_cmd_move(function_number)) {
    move_by_rename = 0;
    std::string source;
    if (mode_on(mb::subtree_function_running))
      source = tree_entry_path(cur_disk.load(), cur_dir.load());
    else
      setup_filename(0, source, 1);
    // A rename is offered only when both paths name the same drive, whatever the case of the
    // letter: "c:\A" and "C:\B" match.
    if (source.size() >= 2 && destination.size() >= 2 && source[1] == ':' &&
        platform::upper(source.substr(0, 2)) == platform::upper(destination.substr(0, 2))) {
      const int a = ask(message_row.load(), "Do you want to use RENAME for efficiency (Same Disk-no delete!)", 1);
      if (a == 27) return 27;
      if (a == 1) {
        // Returns before the question about secure deletion, since a rename leaves no source to
        // delete; secure_answer keeps the caller's value.
        move_by_rename = 1;
        return 0;
      }
    }
  }
  if (is_cmd_move(function_number) || is_cmd_delete(function_number)) {
    secure_answer = 0;
    if (secure_delete_enabled.load() && speed_delete_flag.load() == 0) {
      const int a = ask(message_row.load(), "Normal DELETE is the default!  Do you want to SECURE DELETE", 1);
      if (a == 27) return 27;
      secure_answer = a == 1 ? 1 : 0;
    }
  }
  return 0;
}

// Handles one item of a copy, move or special copy: 0 done, 1 skipped, 27 stopped, or another
// value for a failure. The target is built before general_setup_proc, which takes it along with
// the source, and a non-zero answer from either ends the item.
int tdo_copy(int item, const std::string& destination, const std::string& confirm_verb, int first_item_flag,
             int move, int16_t move_by_rename, int function_number, int window_type) {
  TRACE_FUNC();
  const bool special = is_cmd_special_copy(function_number);
  if (special && first_item_flag) special_copy_done = 0;
  std::string target;
  if (int r = check_build_tree_dest_path(item, destination, target, 1, 1)) return r;
  std::string source;
  if (int r = general_setup_proc(function_number, item, confirm_verb.empty() ? 0 : 1, source, target, window_type))
    return r;
  if (special) {
    if (vx_compare_copy_proc(function_number, item, confirm_verb, source, target) != 0) {
      if (special_copy_done == 1) {
        std::string name;
        setup_filename(item, name, 0);
        if (window_type == 3 && progress_box_shown()) {
          std::string text = message_format("Processing %s...........", {name});
          // Fills exactly 22 columns. "Processing " and the dots are 11 characters each, so even a
          // short name covers the one shown before it: ABC makes 25, cut to 22.
          if (text.size() > 22) text.resize(22);
          put_screen(0, progress_box_position.current_dir_row, progress_box_position.current_dir_column, text,
                     message_fore_color.load(), message_back_color.load());
        } else {
          say("Processing ...........");
        }
      }
      special_copy_done = 0;
      return 1;
    }
  }
  int result = 0;
  if (move && move_by_rename) {
    // (copy_files refuses one file as both itself; a rename onto itself
    // would answer done.)
    if (same_file_paths(source, target)) {
      say_time_cleanup(same_paths_text, 3000);
      return -1;
    }
    // A move by rename never replaces a file.
    int rc = platform::file_exists(platform::host_path(target), false) ? rc_os::ACCESS_DENIED
                                                                      : platform::DosMove(source, target);
    if (rc == 0) return 0;
    // One drive letter can still span two file systems, where a rename is impossible. The move
    // then becomes copy, check and delete, and the source is deleted only after whole_on_disk
    // agrees.
    if (rc == rc_os::NOT_SAME_DEVICE) {
      result = copy_proc(function_number, source, target);
      if (result == 0) {
        if (!whole_on_disk(source, target)) {
          say_time_cleanup("COPY VERIFICATION FAILED!!  MOVE HALTED!!", 2000);
          return -1;
        }
        std::string message;
        if (do_delete(source, message) != 0) {
          say_time_cleanup(message, 2000);
          return -1;
        }
      }
      return result;
    }
    std::string text;
    re_name_error(rc == rc_os::FILE_NOT_FOUND ? 2 : rc == rc_os::ACCESS_DENIED ? 13 : -1, text);
    return Say_time_confirm_cleanup(text, 2, 1) == 27 ? 27 : -1;
  }
  // The ordinary path, also for a move not done by rename. It copies and checks but doesn't remove
  // the source itself; a failed check turns the result into -1, so 0 means the copy was found
  // whole.
  result = copy_proc(function_number, source, target);
  if (move && result == 0) {
    // The setting governs only this message, which also gives a chance to stop; the check below
    // runs either way.
    if (move_verification.load() &&
        Say_time_confirm_cleanup("VERIFYING COPY before deletion... ", 0, 1) == 27)
      return 27;
    if (!whole_on_disk(source, target)) {
      say_time_cleanup("COPY VERIFICATION FAILED!!  MOVE HALTED!!", 2000);
      result = -1;
    }
  }
  if (special) special_copy_done = 1;
  return result;
}

// Gives typed directory and file names the case they have on the disk, part by part from the root
// of the drive. If only DOCS exists, "C:\docs\new.txt" becomes "C:\DOCS\new.txt". Paths without a
// drive and root come back unchanged.
std::string typed_path_case(const std::string& path) {
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return path;
  std::string done = path.substr(0, 3);
  size_t at = 3;
  while (at < path.size()) {
    size_t end = path.find('\\', at);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(at, end - at);
    std::string next = done + part;
    // A name that exists exactly as typed wins at once; the directory is read only when it
    // doesn't.
    if (!part.empty() && !platform::file_exists(platform::host_path(next), false)) {
      const std::string dir = platform::host_path(done);
      platform::FileSystem& fs = platform::file_system();
      int fd = -1;
      std::vector<platform::DirName> names;
      if (fs.open_dir(dir, fd) == 0) {
        fs.read_dir(fd, names);
        fs.close(fd);
      }
      std::string found;
      int matches = 0;
      for (const platform::DirName& n : names) {
        const std::string shown = platform::program_name(n.name);
        if (platform::upper(shown) == platform::upper(part)) {
          found = shown;
          ++matches;
        }
      }
      // With no match, or several such as Docs and DOCS for "docs", the choice is open, so the
      // rest stays as typed. A directory that can't be read ends here too, with no names.
      if (matches != 1) return done + path.substr(at);
      next = done + found;
    }
    done = next;
    // The separator is added only where the typed path had one, which keeps a trailing backslash
    // and adds none.
    if (end < path.size()) done += '\\';
    at = end + 1;
  }
  return done;
}

// Tests that a source exists and, if st isn't null, fills it with size, times and attributes. A
// missing file is logged or shown here, so the caller only has to act on -1 or 27.
int check_stat_source(const std::string& name, platform::FileStatus* st) {
  platform::FileStat s;
  if (platform::file_system().stat(platform::host_path(name), true, s) == 0) {
    if (st) {
      st->size = s.size;
      st->write_date = platform::pack_date(s.mtime_ns);
      st->write_time = platform::pack_time(s.mtime_ns);
      st->write_ns = s.mtime_ns;
      platform::DosQFileMode(name, st->attrib);
    }
    return 0;
  }
  const std::string text = "Can't open input file: " + name;
  if (mode_on(mb::error_log_active)) return elog_proc(text) == 27 ? 27 : -1;
  say_time_cleanup(text, 2000);
  return -1;
}

// Answers 0 when the file can be opened for reading, else 1. With search_flag the directories of
// DPATH are tried first, and a hit rewrites name to the full drive path; without a hit the name is
// tried as it was given.
int check_file_exist(std::string& name, int search_flag) {
  if (search_flag) {
    const char* dpath = std::getenv("DPATH");
    std::string list = dpath ? dpath : "";
    size_t start = 0;
    while (start <= list.size()) {
      // Colon and semicolon both separate, so "/a:/b;/c" is three directories. Empty entries are
      // passed over.
      size_t end = list.find_first_of(":;", start);
      if (end == std::string::npos) end = list.size();
      std::string dir = list.substr(start, end - start);
      if (!dir.empty()) {
        const std::string host = dir + (dir.back() == '/' ? "" : "/") + platform::linux_name(name);
        if (platform::is_regular_file(host)) {
          name = platform::drive_path(host);
          break;
        }
      }
      start = end + 1;
    }
  }
  int fd = -1;
  if (platform::open_for_reading(platform::host_path(name), true, fd) != 0) return 1;
  platform::file_system().close(fd);
  return 0;
}

int check_path(const std::string& destination) {
  size_t cut = destination.find_last_of("\\:");
  std::string dir = cut == std::string::npos ? std::string() : destination.substr(0, cut + 1);
  // Nothing to test for a bare name or for a drive alone, such as "A:FILE"; these pass.
  // IsDirectory answers 0 for a directory that exists.
  if (dir.empty() || (dir.size() == 2 && dir[1] == ':') || IsDirectory(dir) == 0) return 0;
  const std::string text = "Destination: " + destination + " is not an EXISTING PATH!!";
  // While the log is open the text is only recorded and the answer stays 0, so the run isn't
  // stopped here.
  if (mode_on(mb::error_log_active)) {
    elog_proc(text);
    return 0;
  }
  say_time_cleanup(text, 1000);
  return 27;
}
