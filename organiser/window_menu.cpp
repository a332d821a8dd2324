// The window menu: each of its fifty rows opens an organiser or option
// list, runs a list-window, tree or clock command, or one of the system
// tools (documentation, tree listing, cursor speed, system level report,
// host-session maintenance).
#include "organiser/window_menu.h"

#include <memory>
#include <string>

#include "core/interpreter.h"
#include "core/input.h"
#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/queue.h"
#include "core/screen.h"
#include "filelist/batch_print.h"
#include "include/loop_results.h"
#include "organiser/list_items.h"
#include "organiser/popups.h"
#include "platform/beep.h"
#include "platform/file_ops.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/sessions.h"
#include "platform/temp_files.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/settings_store.h"
#include "state/trace.h"
#include "tree/build_requests.h"
#include "tree/tree_render.h"
#include "tree/tree_workers.h"

// Also decides the next step in cursor_speed_step, so a value stored here from elsewhere shifts
// the cycle.
std::atomic<int16_t> menu_cursor_speed{-1};
int (*window_menu_display_list)(int code, StatementRef statement, int item, int window_type) = case_display_list;
int (*process_clear_queue_proc_hook)() = [] { return 0; };

namespace {

// The popup each of rows 0 to 13 opens.
constexpr int list_rows[] = {192, 191, 194, 200, 193, 198, 199, 196, 195, 189, 201, 197, 190, 245};
// The show-all command of each of rows 14 to 19.
constexpr int show_all_rows[] = {208, 209, 210, 207, 244, 211};

// A directory name followed by a file name, with a "\" between them.
std::string in_directory(const std::string& dir, const std::string& name) {
  // Either separator at the end is accepted, and an empty directory leaves the bare file name. So
  // "C:\tmp" and "tree.lst" give "C:\tmp\tree.lst", while "C:\" gives "C:\tree.lst".
  if (dir.empty() || dir.back() == '\\' || dir.back() == '/') return dir + name;
  return dir + "\\" + name;
}

// Only a real open decides the answer, and the descriptor is closed at once because the viewer and
// the printer are given the name, not the descriptor.
bool readable(const std::string& file) {
  int fd = -1;
  if (platform::open_for_reading(host_file(file), true, fd) != 0) return false;
  platform::file_system().close(fd);
  return true;
}

// Shows the file in the viewer, or prints it under a please-stand-by box.
void view_or_print(const std::string& file, bool printing) {
  // Checked before either branch, so a file that an earlier step failed to produce ends in a
  // message instead of an empty viewer or print job.
  if (file.empty() || !readable(file)) {
    say_time_cleanup(message_format("Can't find file %s to %s", {file, printing ? "PRINT!" : "BROWSE!"}), 2000);
    return;
  }
  if (!printing) {
    view(file);
    return;
  }
  // The box stays up until the matching call with 0 below; a return put between the two would
  // leave it on the screen.
  say_special(1, message_format("%s is printing.  Please stand by!", {file}));
  platform::print_file(host_file(file), print_device.get(), host_file(temp_disk.get()));
  say_special(0, "");
}

// Each run lowers the speed by one and wraps from 1 back to 15. The first run starts at 15,
// because the speed before it is not known: -1, 15, 14, down to 1, then 15 again.
void cursor_speed_step() {
  const int old = menu_cursor_speed.load();
  const int speed = old == -1 || old <= 1 ? 15 : old - 1;
  menu_cursor_speed = static_cast<int16_t>(speed);
  speed_cursor(speed);
  if (old == -1) {
    say_time_cleanup(message_format("Cursor speed (max=15) changed from ?? to %d", {speed}), 1000);
  } else {
    say_time_cleanup(message_format("Cursor speed changed from %d to %d (max=15)", {old, speed}), 1000);
  }
}

// Serves row 38 (store the tree in its file) and row 39 (rebuild it for the screen). Both are
// refused outside tree mode before anything is drawn or written.
int store_or_redraw_tree(int n) {
  if (display_mode.load() != display_tree) {
    say_time_cleanup("This function only available when in TREE MODE!!", 2000);
    return LOOP_CONTINUE;
  }
  std::unique_ptr<AreaBlock> area;
  // Row 38 leaves the window open, since only the tree file is rewritten. The modified mark is
  // cleared after the rebuild has run, not before.
  if (n == 38) {
    say_middle(area, "Please wait.  Storing updated TREE STRUCTURE..." + std::string(20, ' '), 3, 0);
    rebuild_tree(tree_file_path.get(), rebuild_all_disks, 0);
    say_middle(area, "", 4, 0);
    mode_clear(mb::tree_modified);
    return LOOP_CONTINUE;
  }
  // During a bulk insert the rebuild is skipped, but the row still closes the menu and asks for a
  // refresh below.
  if (!mode_on(mb::tree_bulk_insert)) {
    say_middle(area, "Rebuilding TREE to SCREEN!  Please wait.." + std::string(20, ' '), 3, 0);
    rebuild_tree("", rebuild_all_disks, 0);
    say_middle(area, "", 4, 0);
  }
  return LOOP_CLOSE_REFRESH;
}

// The report FOLDRIX writes where no SYSLEVEL program is found.
std::string own_system_report() {
  std::string report = "Kernel: " + platform::kernel_name_release() + "\r\n";
  const std::string distribution = platform::distribution_name();
  report += "Distribution: " + (distribution.empty() ? std::string("unknown") : distribution) + "\r\n";
  report += "FOLDRIX VERSION: 1.95\r\n";
  return report;
}

// SYSLEVEL's output (its errors dropped), or FOLDRIX's own report without
// it, into the report file: 0, or an errno.
int write_system_report(const std::string& host) {
  // Without the program the report is built in memory and written directly; no child process or
  // temporary file is involved.
  if (platform::find_program("SYSLEVEL").empty()) return platform::write_file_atomically(host, own_system_report());
  const size_t slash = host.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : host.substr(0, slash);
  std::string temp;
  int fd = -1;
  // The unique file is made beside the report: for "/tmp/FOLDRIX.SYS" the directory is "/tmp". Its
  // descriptor is closed at once because the child gets the file by name, through output_append.
  if (int e = platform::create_unique_file(dir, ".FOLDRIX.SYS", temp, fd); e != 0) return e;
  platform::file_system().close(fd);
  platform::ChildOptions options;
  options.null_input = true;
  options.output_append = temp;
  options.null_errors = true;
  platform::run_program({"SYSLEVEL"}, options);
  std::string output;
  // The temporary file is removed before the read error is looked at, so it goes away on both
  // outcomes.
  int e = platform::read_whole_file(temp, output);
  platform::remove_file(temp);
  return e != 0 ? e : platform::write_file_atomically(host, output);
}

// Uses the report's name in two forms: host_file's form for writing, the program's own form for
// the viewer and the messages.
void system_level_report() {
  const std::string file = in_directory(temp_disk.get(), "FOLDRIX.SYS");
  std::unique_ptr<AreaBlock> area;
  say_middle(area, "SYSLEVEL is being run.  Please wait.." + std::string(20, ' '), 3, 0);
  const int e = write_system_report(host_file(file));
  // The wait box is taken down before the result is examined, so neither the error message nor the
  // viewer appears with it still up.
  say_middle(area, "", 4, 0);
  if (e != 0) {
    say_time_cleanup("Can't open output file: " + file, 2000);
    return;
  }
  view(file);
  Say_time_confirm_cleanup(message_format("SYSLEVEL output has been stored in %s", {file}), 2, 1);
}

void start_torvane() {
  say_special(1, "     TORVANE is being run.  Please stand by!     ");
  torvane();
  say_special(0, "");
  Say_time_confirm_cleanup("TORVANE has completed.  Please REMEMBER TO LOGOFF before you leave!", 2, 1);
}

// Ends the process whose id is in the torvane file. It answers LOOP_CONTINUE on each path, so the
// menu stays open whether or not the kill worked.
int stop_torvane() {
  say_special(1, "KILL TORVANE is being run.  Please stand by!");
  std::string pid_text;
  const int answer = get_torvane_process_id(pid_text);
  say_special(0, "");
  // get_torvane_process_id has already shown its own message when it answers non-zero, so nothing
  // more is said here.
  if (answer != 0) return LOOP_CONTINUE;
  // Only the program TORVANE's start left running is ended.
  const int pid = pid_text.empty() ? 0 : std::stoi(pid_text);
  const std::string program = platform::find_program("torvane");
  // The tests run left to right and the kill comes last. An id of 0 means the file held no digits,
  // and 1 is the init process. The program check matters because the system may have given a
  // finished process's number to another program.
  if (pid > 1 && !program.empty() && platform::process_runs_program(pid, program) && platform::end_process(pid) == 0) {
    say_time_cleanup("TORVANE has been KILLED!", 1000);
    // Removed only after a successful kill; otherwise a later stop would read the id of a process
    // that has ended.
    platform::remove_file(host_file(torvane_file_name.get()));
  } else {
    say_time_cleanup("ERROR:  KILL could not uninstall TORVANE!", 3000);
  }
  return LOOP_CONTINUE;
}

// Calls a command through the table without a statement. An empty table slot counts as done and
// keeps the window open. The number is used as an index directly, so callers must pass one the
// table covers.
int run_command(int command, int window_type) {
  CommandHandler handler = command_table[static_cast<size_t>(command)];
  return handler ? handler(command, no_statement, 0, window_type) : LOOP_CONTINUE;
}

// Maps a row number to its action and answers the window loop's result. The ranges are handled
// first, the single rows in the switch; the row arrays above are indexed by these ranges and must
// keep the same lengths.
int run_row(int n, int w) {
  if (n >= 0 && n <= 13) {
    const int result = window_menu_display_list(list_rows[n], no_statement, 0, w);
    // Closing the popup must not close the menu beneath it, so LOOP_CLOSE is turned into
    // LOOP_CONTINUE; other results pass through unchanged.
    return result == LOOP_CLOSE ? LOOP_CONTINUE : result;
  }
  if (n >= 14 && n <= 19) {
    // Set before the command runs, so the command and what follows it already see the pending
    // redraw. The command's own result is dropped and the menu stays open.
    mode_set(mb::tree_redraw_pending);
    run_command(show_all_rows[n - 14], w);
    return LOOP_CONTINUE;
  }
  if (n >= 20 && n <= 23) {
    // Rows 20 and 21 take the profile document, 22 and 23 the installation document; in each pair
    // the odd row prints and the even one shows.
    const std::string& name = n <= 21 ? profile_doc_file_name.get() : install_doc_file_name.get();
    view_or_print(find_product_file(name), n == 21 || n == 23);
    return LOOP_CONTINUE;
  }
  // The row number itself is handed on, so the called function depends on these rows keeping their
  // numbers.
  if (n >= 24 && n <= 30) return case_make_proc(n);
  switch (n) {
    case 31: cursor_speed_step(); return LOOP_CONTINUE;
    case 32: return window_menu_display_list(151, no_statement, 0, w);
    case 33: store_vx_def_hook(0, 0); return LOOP_CONTINUE;
    case 34:
      process_clear_queue_proc_hook();
      say_time_cleanup("Prompt queues have been cleared successfully.", 1000);
      return LOOP_CONTINUE;
    case 35:
    case 36: {
      const std::string file = in_directory(temp_disk.get(), "tree.lst");
      // The listing is written afresh for both rows before it is shown (35) or printed (36), so an
      // older tree.lst is not what the user should get.
      rebuild_tree(file, rebuild_nothing, 1);
      view_or_print(file, n == 36);
      return LOOP_CONTINUE;
    }
    case 37: tree_checklan_thread(); return LOOP_CONTINUE;
    case 38:
    case 39: return store_or_redraw_tree(n);
    case 40: say_time_cleanup("Future BATCH processing coming soon....", 2000); return LOOP_CONTINUE;
    case 41: return run_command(246, w);
    case 42: return run_command(247, w);
    case 43:
    case 44:
    case 45:
      // Row 43 empties queue 'T', row 44 'N' and row 45 'O'. A queue that does not exist is passed
      // over, and the message is shown either way.
      if (Queue* q = history_queue(n == 43 ? 'T' : n == 44 ? 'N' : 'O')) q_free(*q);
      say_time_cleanup(n == 43 ? "All Files have been removed from TAG QUEUE!"
                               : "All Files have been removed from BACKUP QUEUES!",
                       1000);
      return LOOP_CONTINUE;
    case 46: return tcase_print_file_list(252, no_statement, 0, w);
    case 47: system_level_report(); return LOOP_CONTINUE;
    case 48: start_torvane(); return LOOP_CONTINUE;
    case 49: return stop_torvane();
    // Reached by a row number outside 0 to 49, a negative one included.
    default: platform::refusal_beep(); return LOOP_CONTINUE;
  }
}

}  // namespace

int process_window_proc(int window_type, int) {
  TRACE_FUNC();
  // The row is read once and put back afterwards, because the popups and lists a row opens may
  // move the shared cursor; the menu then finds it where the user left it.
  const int n = file_no.load();
  const int result = run_row(n, window_type);
  file_no = static_cast<int16_t>(n);
  return result;
}
