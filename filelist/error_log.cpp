#include "filelist/error_log.h"

#include <cerrno>
#include <memory>
#include <string>

#include "core/clock_thread.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "filelist/file_functions.h"
#include "filelist/grep.h"
#include "include/file_functions.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/text_width.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/tree_cursor.h"

std::string error_log_path;
int error_log_count = 0;

namespace {

// More errors than this stop the run.
constexpr int error_log_limit = 50;

bool box_shown = false;
// The clock's switch while the box covers the clock's place.
int16_t clock_display_before = 0;

// The box is the grep box's place at the bottom of the screen.
bool box_fits() { return tree_panel_rows > 0; }

// The box's two text rows show one error; each line is cut to 76 columns.
void show_in_box(const std::string& path_line, const std::string& message_line) {
  if (!box_shown) return;
  const int row = general_box_top() + 1;
  const std::string lines[2] = {path_line, message_line};
  for (int k = 0; k < 2; ++k) put_screen(0, row + k, 2, platform::fit_to_width(lines[k], 76), message_fore, message_back);
}

// The host name of the open log ("" while none is open). Every write
// appends through the file system seam, never through a link.
std::string open_log;

bool write_line(const std::string& text) {
  return !open_log.empty() && platform::append_private_file(open_log, text) == 0;
}

}  // namespace

int elog_init_proc(int code) {
  TRACE_FUNC();
  mode_set(mb::error_log_active);
  if (box_fits() && !box_shown) {
    // The clock stays off the box until it goes, so that it never writes
    // over an error.
    clock_display_before = clock_display.exchange(0);
    VXClearClock();
    general_box_prep(0);
    box_shown = true;
  } else {
    VXClearClock();
  }
  std::string path = temp_disk.get();
  if (path.empty() || path.back() != '\\') path += "\\";
  path += "FOLDRIX.ERR";
  error_log_path = path;
  error_log_count = 0;
  // Each run starts the log afresh: a file of its own, made new (what had
  // the name before, a link too, goes; a link is never followed).
  const std::string host = platform::host_path(path);
  open_log.clear();
  const int removed = host.empty() ? ENOENT : platform::remove_file(host);
  if (!host.empty() && (removed == 0 || removed == ENOENT)) open_log = host;
  const char* name = code >= 0 && code < file_function_count ? file_function_names[code] : "";
  if (!write_line(message_format("FUNCTION: %s        OUTPUT DATE: %s\n", {name, asctime_text(platform::local_time())}))) {
    if (!open_log.empty()) platform::remove_file(open_log);
    open_log.clear();
    say_time_cleanup(message_format("Can't open output file: %s", {path}) + "\n" +
                         "Most likely Insufficient space on Default FOLDRIX Temp Disk!!",
                     2000);
    return 27;
  }
  return 0;
}

int elog_proc(const std::string& message) {
  TRACE_FUNC();
  const std::string path_line = message_format("Error in PATH: %s", {tree_current_entry_path()});
  const std::string message_line = message_format("  %s", {message});
  // An error the log cannot hold stops the run rather than go unrecorded.
  const bool written = write_line(path_line + "\n" + message_line + "\n");
  show_in_box(path_line, message_line);
  ++error_log_count;
  return !written || error_log_count > error_log_limit ? 27 : 0;
}

bool elog_close_proc() {
  TRACE_FUNC();
  const bool kept = !open_log.empty() && error_log_count > 0;
  if (!open_log.empty() && !kept) platform::remove_file(open_log);
  open_log.clear();
  if (box_shown) {
    general_box_restore(0);
    box_shown = false;
    clock_display = clock_display_before;
  }
  mode_clear(mb::error_log_active);
  return kept;
}
