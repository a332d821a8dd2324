/*
 * Starts other programs and puts the screen, clock, mouse, keyboard and mode back afterwards. The
 * full path is run_in_frame: check_proc prepares, the child runs with the keyboard semaphore held,
 * and check_error takes the terminal back and redraws. check_proc must come first, because it
 * saves the screen and clock that check_error restores; it also changes mode, which its caller has
 * to save. Inside tmux, start_session opens a new window instead and leaves the current screen in
 * use.
 */
#include "core/launch.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/screen_modes.h"
#include "include/file_functions.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/name_case.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/result_codes.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "state/trace.h"

namespace {

constexpr int box_width = 76;

bool is_drive_path(const std::string& s) {
  return s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
}

// Words separated by blanks; with keep_last the piece after the last blank
// is kept even when empty (an editor text ending in a blank).
std::vector<std::string> blank_words(const std::string& s, bool keep_last) {
  std::vector<std::string> out;
  size_t pos = 0;
  for (;;) {
    size_t end = s.find(' ', pos);
    std::string piece = s.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    bool last = end == std::string::npos;
    // Runs of blanks leave no empty pieces. With keep_last, "vi " gives "vi" and "", while a text
    // of blanks alone still gives nothing because out is empty.
    if (!piece.empty() || (last && keep_last && !out.empty())) out.push_back(piece);
    if (last) break;
    pos = end + 1;
  }
  return out;
}

std::string first_word(const std::string& line) {
  std::vector<std::string> w = blank_words(line, false);
  return w.empty() ? std::string() : w[0];
}

std::string directory_of(const std::string& path) {
  // The root keeps its slash: "/ls" gives "/", "a/b" gives "a", and a bare name gives an empty
  // text.
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool is_executable_file(const std::string& path) { return platform::is_executable_file(path); }

// How one launcher brackets its child.
struct ChildFrame {
  // The launchers fill this struct by position, so moving a field changes what their initializers
  // mean.
  std::string proc_name;     // name check_proc tests
  int default_colors = 1;    // check_proc's colours flag
  int stop_clock = 1;        // check_proc's stop clock flag
  // Borrowed, not copied: the text must live until run_in_frame returns.
  const char* label = "";    // category of the missing-program report
  std::string report_name;   // program named in that report
  int pause_code = 0;
};

// The keyboard held while run() runs.
int run_held(const std::function<int()>& run) {
  hold_keyboard();
  int result = run();
  hide_cursor();
  // Released before the callers go on to check_error, which may wait for a key.
  platform::DosSemClear(kbd_sem);
  return result;
}

// The child run of execute and edit_system: mouse off, screen prepared,
// keyboard held while run() runs, then check_error and everything back.
int run_in_frame(const ChildFrame& frame, const std::function<int()>& run) {
  // check_proc overwrites mode with external_mode, so the old value is kept here and put back
  // last, after check_error has used the changed one for its colours.
  int16_t saved_mode = mode.load();
  bool mouse_was_on = VXDisableMouse() == 0;
  check_proc(1, frame.default_colors, 1, frame.proc_name, frame.stop_clock);
  int result = run_held(run);
  rc.store(static_cast<int16_t>(result));
  check_error(result, frame.label, frame.report_name, 1, frame.pause_code, 1, 1, 1, 1);
  if (mouse_was_on) VXEnableMouse();
  mode.store(saved_mode);
  return result;
}

platform::ChildOptions with_terminal(const std::string& cwd = {}) {
  platform::ChildOptions o;
  o.cwd = cwd;
  o.hand_over_terminal = true;
  return o;
}

}  // namespace

namespace {
int no_name(int, std::string& buffer, int) {
  buffer.clear();
  return 0;
}
int no_viewer(const std::string&) { return 0; }
}  // namespace

// The keyboard thread must not be inside a poll when the child starts
// reading, so the semaphore is claimed, not just set; a holder that does not
// let go in time is the caller itself.
void hold_keyboard() {
  // Waits at most 250 ms for the claim; in both cases run_held clears the semaphore after the
  // child.
  if (platform::DosSemRequest(kbd_sem, 250) != 0) platform::DosSemSet(kbd_sem);
}

int (*setup_filename_hook)(int n, std::string& buffer, int with_path) = no_name;
int (*foldrix_viewer_hook)(const std::string& name) = no_viewer;

std::string host_file(const std::string& name) { return is_drive_path(name) ? platform::host_path(name) : name; }

// The flags choose what is saved or changed, and check_error needs matching ones to undo it. mode
// is left at external_mode whatever the flags are, so the caller has to save and restore it.
void check_proc(int save_screen_flag, int default_colors_flag, int clock_flag, const std::string& program_name,
                int stop_clock_flag) {
  TRACE_FUNC();
  // An outer caller such as execute_proc may already hold this bit, so its old state is put back
  // at the end instead of being cleared.
  bool lent_before = mode_on(mb::screen_lent);
  mode_set(mb::screen_lent);
  VXClearClock();
  if (save_screen_flag) save();
  if (default_colors_flag) reset_screen_color_default(1);
  // Must come before clock_display is set to 0 below, or check_error would restore that 0.
  if (clock_flag) clock_display_save.store(clock_display.load());
  std::string name = platform::upper(program_name);
  if (name == "E" || name == "B" || name == "E.EXE" || name == "B.EXE") {
    if (!default_colors_flag) clear_screen(1);
    say("Program is being loaded.  Please stand by!");
  }
  if (stop_clock_flag) clock_display.store(0);
  if (stop_clock_flag || clock_flag) VXClearClock();
  mode.store(external_mode);
  mode_put(mb::screen_lent, lent_before);
}

// A code without a case of its own waits for a key. The terminal is still lent at this point,
// hence lent_terminal_prompt.
void child_pause(int pause_code) {
  TRACE_FUNC();
  switch (pause_code) {
    case PAUSE_NONE: return;
    case PAUSE_HALF_SECOND: platform::DosSleep(500); return;
    case PAUSE_ONE_SECOND: platform::DosSleep(1000); return;
    case PAUSE_TWO_SECONDS: platform::DosSleep(2000); return;
    case PAUSE_THREE_SECONDS: platform::DosSleep(3000); return;
    default: platform::lent_terminal_prompt("\nPress any key to continue", [] { KbdIn(); });
  }
}

// Undoes what check_proc did and reports a missing program. The answer is that of message_128, or
// 0 when no message was shown; it is not the child's result.
int check_error(int result, const std::string& label, const std::string& program_name, int restore_flag,
                int pause_code, int colors_flag, int clock_flag, int rows_flag, int report_flag) {
  TRACE_FUNC();
  int answer = 0;
  // Both tests are needed: -1 with another error takes the ordinary path. A program that was not
  // found has no output to read, so it gets no pause.
  if (result == -1 && platform::last_run_error() == rc_os::FILE_NOT_FOUND) {
    platform::take_back_terminal();
    if (report_flag) answer = message_128(label, program_name);
  } else {
    // The pause is read under the child's output, before the screen comes back.
    child_pause(pause_code);
    platform::take_back_terminal();
  }
  if (clock_flag) {
    // Relies on an earlier check_proc with clock_flag set; without one the saved value is out of
    // date.
    clock_display.store(clock_display_save.load());
    VXClearClock();
  }
  hide_cursor();
  if (colors_flag) reset_screen_color(0, mode.load());
  if (restore_flag) restore();
  if (rows_flag) reset_mode(num_rows.load());
  return answer;
}

int special_system(const std::string& line) {
  TRACE_FUNC();
  return platform::run_shell(line);
}

// With direct_flag the whole line is a single argument vector element, so "ls -l" would be taken
// as one program name; otherwise the shell parses it. The missing-program report names only the
// first word.
int execute(const std::string& line, int pause_code, int default_colors_flag, int direct_flag) {
  TRACE_FUNC();
  ChildFrame frame{line, default_colors_flag, 1, "Executing", first_word(line), pause_code};
  return run_in_frame(frame, [&] {
    return direct_flag ? platform::run_program({line}, with_terminal()) : platform::run_shell(line, with_terminal());
  });
}

// check_proc is not called here, so check_error gets 0 for each part it would restore and only
// reports a missing program. The message's answer comes back through answer, the child's result as
// the return value.
int run_on_screen(const std::vector<std::string>& argv, const std::string& label, const std::string& report_name,
                  int& answer) {
  TRACE_FUNC();
  bool mouse_was_on = VXDisableMouse() == 0;
  int result = run_held([&] { return platform::run_program(argv, with_terminal()); });
  answer = check_error(result, label, report_name, 0, PAUSE_NONE, 0, 0, 0, 1);
  if (mouse_was_on) VXEnableMouse();
  return result;
}

int execute_program(const std::string& line, int pause_code, int default_colors_flag) {
  TRACE_FUNC();
  ChildFrame frame{line, default_colors_flag, 1, "Executing", first_word(line), pause_code};
  // Unlike execute, this splits the line into arguments and does not use run_shell.
  return run_in_frame(frame, [&] { return platform::run_program(platform::split_words(line), with_terminal()); });
}

namespace {

// How often the end of a program started in a tmux window is looked for.
constexpr int tmux_watch_ms = 250;

// The program runs in a new tmux window: its pane's process is watched
// until it ends.
int start_in_tmux_window(const std::vector<std::string>& argv, const std::string& label,
                         const std::string& report_name, const std::function<void()>& on_end) {
  // argv must not be empty, which start_session sees to. on_end is handed on only after a
  // successful start; on -1 the caller still has to call it.
  const std::string cwd = platform::child_working_directory();
  const std::string path = platform::find_program(argv[0], cwd);
  if (path.empty()) {
    message_128(label, report_name);
    return -1;
  }
  // With -P and this format tmux prints the process id of the new pane, which the watcher needs.
  std::vector<std::string> command = {"tmux", "new-window", "-P", "-F", "#{pane_pid}"};
  if (!cwd.empty()) {
    command.push_back("-c");
    command.push_back(cwd);
  }
  // A single word would be taken for a shell line: the program goes to a
  // fixed shell line as its first argument instead.
  if (argv.size() == 1) {
    // exec replaces the shell, so the pane's process id becomes that of the program, and the
    // quotes keep a path with blanks whole.
    command.insert(command.end(), {"/bin/sh", "-c", "exec \"$0\"", path});
  } else {
    command.push_back(path);
    command.insert(command.end(), argv.begin() + 1, argv.end());
  }
  std::string output;
  if (platform::run_capture(command, output) != 0) {
    say_time_cleanup("Unable to START " + report_name + " in a new tmux window!", 2000);
    return -1;
  }
  const int pid = std::atoi(output.c_str());
  // The thread outlives this call, so pid and on_end are copied. on_end runs on that thread, up to
  // about 250 ms after the program ends.
  std::thread([pid, on_end] {
    while (platform::process_running(pid)) std::this_thread::sleep_for(std::chrono::milliseconds(tmux_watch_ms));
    if (on_end) on_end();
  }).detach();
  return 0;
}

}  // namespace

// A successful tmux start answers 0 without waiting and leaves on_end to the watcher. On the other
// paths on_end is called here before returning, even when nothing was started. Outside tmux the
// call lasts until the program ends.
int start_session(const std::vector<std::string>& argv, const std::string& label, const std::string& report_name,
                  const std::function<void()>& on_end) {
  TRACE_FUNC();
  int result = -1;
  if (argv.empty()) {
    platform::refusal_beep();
  } else if (platform::inside_tmux()) {
    result = start_in_tmux_window(argv, label, report_name, on_end);
    if (result == 0) return 0;
  } else {
    ChildFrame frame{"START " + report_name, 1, 1, label.c_str(), report_name, PAUSE_NONE};
    result = run_in_frame(frame, [&] { return platform::run_program(argv, with_terminal()); });
  }
  if (on_end) on_end();
  return result;
}

int start_session_line(const std::string& line) {
  TRACE_FUNC();
  return start_session({"/bin/sh", "-c", line}, "Executing", line);
}

std::vector<std::string> fallback_editor() {
  // VISUAL wins over EDITOR. A value may carry arguments, "emacs -nw" giving two words; unset,
  // empty and all-blank values are passed over.
  for (const char* var : {"VISUAL", "EDITOR"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      std::vector<std::string> w = blank_words(v, false);
      if (!w.empty()) return w;
    }
  }
  return {"vi"};
}

std::vector<std::string> editor_command(const std::string& editor, const std::string& file) {
  std::string name = host_file(file);
  std::vector<std::string> argv = blank_words(editor, true);
  // The last piece takes the file name: "vi " gives "vi" and "notes", "ed /f=" gives "ed" and
  // "/f=notes". A single word has no piece to take it and goes to the fallback, as does a program
  // that can't be found.
  if (argv.size() > 1 && !platform::find_program(argv[0]).empty()) {
    argv.back() += name;
    return argv;
  }
  argv = fallback_editor();
  argv.push_back(name);
  return argv;
}

int edit_system(const std::string& file, const std::string& editor) {
  TRACE_FUNC();
  ChildFrame frame{editor, 1, 0, "Edit", editor, PAUSE_NONE};
  return run_in_frame(frame, [&] { return platform::run_program(editor_command(editor, file), with_terminal()); });
}

int print(const std::string& file) {
  TRACE_FUNC();
  std::string text = "File: " + file + " is being Printed.  Please stand by!";
  // Only the notice is cut; print_file gets the full name.
  if (text.size() > box_width) text.resize(box_width);
  say_special(1, text);
  int result = platform::print_file(host_file(file), print_device.get(), host_file(temp_disk.get()));
  say_special(0, "");
  return result;
}

int view(const std::string& file) {
  TRACE_FUNC();
  int16_t saved_mode = mode.load();
  // Tested before check_proc, so this return has no screen or mode to put back.
  if (file.empty() || !platform::file_exists(host_file(file))) {
    std::unique_ptr<AreaBlock> area;
    message_popup(0, 0, 0, 0, "Requested File: " + file + " was not found!", 0, 0, 0, MSG_BUTTON_BAR, 0, 0,
                  area, 1);
    return -1;
  }
  check_proc(1, 0, 1, "", 1);
  // The viewer is a plain function call, so there is no child result; the 0 given to check_error
  // keeps it off the missing-program path.
  foldrix_viewer_hook(file);
  check_error(0, "", "", 1, PAUSE_NONE, 1, 1, 0, 0);
  mode.store(saved_mode);
  return 0;
}

// The exact name wins; only then is the last part looked for without regard to case. The given
// prefix is kept: with "help.txt" on disk, "/doc/HELP.TXT" gives "/doc/help.txt". Without a match
// name comes back unchanged, for the caller to report.
std::string find_product_file(const std::string& name) {
  std::string host = host_file(name);
  if (name.empty() || platform::file_exists(host)) return name;
  // A Linux path may hold ":" and "\\" in its names; only "/" separates.
  size_t cut = name.find_last_of(is_drive_path(name) ? "\\/:" : "/");
  std::string prefix = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
  std::string dir = directory_of(host);
  std::string found = platform::find_name_without_case(dir.empty() ? "." : dir, name.substr(prefix.size()));
  return found.empty() ? name : prefix + found;
}

int help() {
  TRACE_FUNC();
  return view(find_product_file(help_file_name.get()));
}

// Answers 0 once a start was tried and 1 when it was refused. How the program itself ended is left
// in rc by run_in_frame.
int execute_proc(int item, std::string& buffer, int window_type) {
  TRACE_FUNC();
  (void)buffer;
  bool lent_before = mode_on(mb::screen_lent);
  mode_set(mb::screen_lent);
  VXClearClock();
  int result = 1;
  int current = file_no.load();
  int count = static_cast<int>(file_list.size());
  bool eligible = window_type == pc_mode || window_type == mf_mode ||
                  (window_type == window_pc_mode && current >= 0 && current < count &&
                   file_list[static_cast<size_t>(current)].name != "*DELETED" &&
                   file_list[static_cast<size_t>(current)].name != "*SDELETED");
  // item is checked before it is used as an index; an empty list refuses them all.
  if (!eligible || item < 0 || item >= count) {
    platform::refusal_beep();
  } else {
    std::string full;
    setup_filename_hook(item, full, 1);
    std::string path = host_file(full);
    // Never a bare name: that would be searched along PATH.
    if (path.find('/') == std::string::npos) path = "./" + path;
    std::string ext = platform::upper(file_list[static_cast<size_t>(item)].ext);
    // Scripts are handed to /bin/sh, so they need no execute permission of their own.
    bool script = ext == "BAT" || ext == "CMD";
    bool program = ext == "EXE" || ext == "COM";
    bool gone = is_gone_name(file_list[static_cast<size_t>(item)].name);
    if (gone || (!script && !program && !is_executable_file(path))) {
      platform::refusal_beep();
      say_time_cleanup("Can't EXECUTE a non_executable File!!", 1000);
    } else {
      std::vector<std::string> argv = script ? std::vector<std::string>{"/bin/sh", path}
                                             : std::vector<std::string>{path};
      std::string dir = directory_of(path);
      if (detach_answer.load() == 1) {
        ChildFrame frame{"START " + full, 1, 1, "Executing", full, PAUSE_NONE};
        run_in_frame(frame, [&] { return platform::start_detached(argv, dir); });
      } else {
        // An attached program ends with a key press, so its output can be read before the screen
        // comes back.
        ChildFrame frame{full, 1, 1, "Executing", full, PAUSE_KEY};
        run_in_frame(frame, [&] { return platform::run_program(argv, with_terminal(dir)); });
      }
      result = 0;
    }
  }
  mode_put(mb::screen_lent, lent_before);
  return result;
}

// Answers 0 when the command may go on, which includes other modes, an index outside the list and
// an empty name; -1 for a deleted or untagged entry, -2 for a renamed one.
int check_deleted_renamed_proc(int command, int item) {
  TRACE_FUNC();
  int16_t m = mode.load();
  if (m != pc_mode && m != mf_mode) return 0;
  if (item < 0 || item >= static_cast<int>(file_list.size())) return 0;
  const FileListEntry& e = file_list[static_cast<size_t>(item)];
  if (e.name.empty()) return 0;
  const char* text = nullptr;
  int result = -1;
  if (e.name == "*SDELETED") {
    text = "This file has been SECURE DELETED and you can't %s it!";
  } else if (e.name == "*DELETED" || e.fn == "*DELETED") {
    text = "This file has been DELETED and you can't %s it!";
  } else if (e.name == "*REMOVED" || e.fn == "*REMOVED") {
    text = "This file has been UNTAGGED and you can't %s it!";
  } else if (e.name == "*RENAMED" || e.fn == "*RENAMED") {
    text = "You cannot %s a RENAMED file UNTIL a REFRESH is performed!";
    result = -2;
  } else {
    return 0;
  }
  platform::refusal_beep();
  // toggle_mark, and the toggles past the end of the name table, only beep.
  if (command < 0 || command >= file_function_count) return -1;
  std::string message = text;
  // Each text above must contain %s: without it find gives npos and replace throws.
  message.replace(message.find("%s"), 2, file_function_names[command]);
  Say_time_confirm_cleanup(message, 2, 1);
  return result;
}
