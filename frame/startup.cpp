// Start-up in the order the subsystems need, and the one close-down every
// end passes through.
#include "frame/startup.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/interpreter.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "core/screen_modes.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/host_transfer.h"
#include "frame/command_line.h"
#include "frame/first_time.h"
#include "frame/hooks.h"
#include "include/setting_ids.h"
#include "language/install.h"
#include "language/parm_file.h"
#include "language/profile_loader.h"
#include "language/profile_writer.h"
#include "organiser/task_list.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/keyboard.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "platform/threads.h"
#include "platform/video.h"
#include "state/key_table.h"
#include "state/program_state.h"
#include "state/setting_access.h"
#include "state/settings_store.h"
#include "state/trace.h"
#include "tree/build_requests.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"

const char* const builtin_trailer_lines[3] = {
    "N=new dir   U=up/download    F=new filespec    H=HOST toggle     B=binary toggle",
    "SPACE=mark  alt-C/D/R/M=copy/delete/rename/move Marked Files    F1=help   F3=end",
    "T/E/V editors  cntl-E/W:editline/window    ENTER = TREE   F9=colors  F10=refresh",
};

namespace {

// The eight menu words and the columns of their framed forms.
struct PulldownSpan {
  const char* word;
  const char* hot_key;
  int first;
  int last;
};
constexpr PulldownSpan pulldown_spans[8] = {
    {"FILE", "A_L", 0, 5},    {"DISK", "C_D", 8, 13},    {"DIRECTORY", "A_I", 17, 27}, {"FILES", "A_F", 31, 37},
    {"WINDOW", "C_W", 41, 48}, {"OPTION", "C_O", 52, 59}, {"COMMAND", "?", 63, 71},     {"HELP", "F1", 74, 79},
};
constexpr char frame_left = '\xDD';   // 221
constexpr char frame_right = '\xDE';  // 222
constexpr char lower_half = '\xDC';   // 220
constexpr char upper_half = '\xDF';   // 223

std::string pulldown_line(int kind) {
  std::string line(80, ' ');
  for (const PulldownSpan& s : pulldown_spans) {
    const int width = s.last - s.first + 1;
    if (kind == 2 || kind == 4) {
      line.replace(static_cast<size_t>(s.first), static_cast<size_t>(width), static_cast<size_t>(width),
                   kind == 2 ? lower_half : upper_half);
      continue;
    }
    const std::string text = kind == 3 ? s.word : s.hot_key;
    const int inner = width - 2;
    const int lead = (inner - static_cast<int>(text.size())) / 2;
    line[static_cast<size_t>(s.first)] = frame_left;
    line.replace(static_cast<size_t>(s.first + 1 + lead), text.size(), text);
    line[static_cast<size_t>(s.last)] = frame_right;
  }
  return line;
}

}  // namespace

const std::string builtin_pulldown_lines[5] = {
    " FILE    DISK     DIRECTORY     FILES     WINDOW     OPTION     COMMAND    HELP ",
    pulldown_line(1),
    pulldown_line(2),
    pulldown_line(3),
    pulldown_line(4),
};

namespace {

// Screen state found at start, given back at the end.
platform::VioCursorInfo saved_cursor;
platform::VioIntensity saved_blink;
bool screen_state_saved = false;

void set_start_colour() {
  const uint8_t a = start_attribute.load();
  set_screen_color(a & 0x0F, a >> 4);
}

void trace_main_entry() {
  trace_open();
  trace_entry("main");
}

bool file_exists(const std::string& drive_path) {
  return platform::file_exists(platform::host_path(drive_path));
}

// The setting ids of the help lines, the two todo lists and the program
// starter list: first id and entry count.
struct ListIds {
  int first;
  int count;
  std::atomic<int16_t>* in_use;
};
const ListIds list_ids[] = {
    {setting_id::help0, 50, &help_line_count},
    {setting_id::todo0, 50, &personal_todo_count},
    {setting_id::generic0, 50, &work_todo_count},
    {setting_id::task_req0, 10, &program_starter_count},
};

void clear_list_tables() {
  for (const ListIds& l : list_ids)
    for (int i = 0; i < l.count; ++i) set_text_setting_none(l.first + i);
}

void count_list_tables() {
  for (const ListIds& l : list_ids) {
    int16_t n = 0;
    for (int i = 0; i < l.count; ++i) {
      std::string text;
      if (get_text_setting(l.first + i, text) && !text.empty()) ++n;
    }
    l.in_use->store(n);
  }
}

int16_t count_trailer_lines() {
  int16_t n = 3;
  for (TextSetting* t : {&trailer0, &trailer1, &trailer2})
    if (t->get().empty()) --n;
  return n;
}

std::string current_directory() {
  std::string path;
  get_path(path);
  return path;
}

// Break, the used-up script and the lost terminal arrive as flags; SIGINT
// only raises one, and a hang-up is a lost terminal.
void sigint_to_break(int) { break_pending.store(break_request_key); }
void sighup_to_lost_terminal(int) { platform::note_terminal_hangup(); }

void script_end_close_down();
void terminal_lost_close_down();

void install_break_handling() {
  set_break_handler(break_signal_handler);
  platform::set_terminal_lost_hook(terminal_lost_close_down);
  struct sigaction sa {};
  sa.sa_handler = sigint_to_break;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &sa, nullptr);
  sa.sa_handler = sighup_to_lost_terminal;
  ::sigaction(SIGHUP, &sa, nullptr);
}

std::atomic<bool> close_down_begun{false};

// An end that cannot wait (the script used up, the terminal gone), found on
// any thread: the program ends with code through the close-down, the screen
// dumped first when dump is set. Only the main thread closes down; another
// thread hands the request to the main thread's key reader (or the key
// program it runs), and ends the program itself only when the main thread
// does not take it.
void close_down_at_once(int request, int code, bool dump) {
  if (platform::current_thread_id() == 1) {
    if (dump) platform::screen_dump_append();
    close_down();
    std::_Exit(code);
  }
  break_pending.store(request);
  for (int waited = 0; waited < 2000; waited += 10) {
    // Returning lets this thread be stopped by the close-down.
    if (close_down_begun.load()) return;
    platform::DosSleep(10);
  }
  if (dump) platform::screen_dump_append();
  platform::terminal_close();
  std::_Exit(code);
}

// The script is used up: the screen is dumped and the program ends with
// exit code 2.
void script_end_close_down() { close_down_at_once(break_request_script_end, 2, true); }

// The terminal is gone: nobody can answer the save offer any more, and the
// close-down writes nothing the user did not ask for (no parameter file).
void terminal_lost_close_down() { close_down_at_once(break_request_terminal_lost, 1, false); }

std::atomic<bool> asking_break{false};

}  // namespace

bool break_signal_handler(int request) {
  if (request == break_request_script_end) script_end_close_down();
  if (request == break_request_terminal_lost) terminal_lost_close_down();
  if (request == break_request_keeps_reading) {
    // A reader that goes on after the Break (a loop that does not end on
    // Escape): the program ends here through the close-down.
    close_down();
    std::exit(0);
  }
  if (asking_break.exchange(true)) return false;
  TRACE_FUNC();
  const int16_t clock_was = clock_display.load();
  const int16_t counter_was = counter_on.load();
  clock_display.store(0);
  counter_on.store(0);
  VXClearClock();
  platform::KbdFlushBuffer();
  const bool installing = mode_on(mb::install_mode);
  const int answer = ask_popup(0,
                               installing ? "Are you sure you want to \"BREAK OUT\" of the FOLDRIX INSTALL PROCESS"
                                          : "Are you sure you want to \"BREAK OUT\" of FOLDRIX",
                               1, 0);
  asking_break.store(false);
  if (answer == 1) {
    if (installing || !main_loop_running.load()) {
      mouseasciimode.store(1);
      DisableMousePtr();
      set_start_colour();
      clear_screen(0);
      end_program(1);
    }
    mode_set(mb::break_requested);
    return true;
  }
  clock_display.store(clock_was);
  counter_on.store(counter_was);
  return false;
}

void vx_main_close_mode() {
  TRACE_FUNC();
  hide_cursor();
  reset_mode(original_rows.load());
  if (screen_state_saved) {
    platform::VioSetCurType(saved_cursor);
    platform::VioSetState(saved_blink);
  }
  set_start_colour();
  mouseasciimode.store(1);
  DisableMousePtr();
  clear_screen(0);
  std::string back = return_directory.get();
  if (return_directory_flag.load() && !back.empty() && IsFloppy(back) == 0) set_path(back, 0);
}

void close_down() {
  static std::mutex once_mutex;
  static bool done = false;
  {
    std::lock_guard<std::mutex> lock(once_mutex);
    if (done) return;
    done = true;
  }
  close_down_begun.store(true);
  VXCloseMouseKeyBoard();
  vx_main_close_mode();
  trace_flag.store(0);
  trace_thread_flag.store(0);
  trace_open();
  platform::terminal_close();
}

void end_program(int code) {
  close_down();
  std::exit(code);
}

int foldrix_main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  install_hooks();

  // 1-3: window types, built-in settings, the state flags (zero from the start).
  mode.store(pc_mode);
  previous_window_type.store(mf_mode);
  set_builtin_defaults();
  mode_bits_reset();

  // 4: the terminal, then the input threads that read it.
  platform::terminal_open();
  platform::set_script_end_hook(script_end_close_down);
  start_input_threads();

  // 5: the screen state to give back at the end.
  platform::VioGetCurType(saved_cursor);
  platform::VioSetCurType({0, 0, 0, 0xFC0E});
  std::vector<platform::VioCell> corner;
  platform::VioReadCellStr(corner, 1, 0, 0);
  if (!corner.empty()) start_attribute.store(corner[0].attr);
  platform::VioGetState(saved_blink);
  screen_state_saved = true;
  platform::VioIntensity bright;
  bright.state = 1;
  platform::VioSetState(bright);

  // 6: the screen mode.
  platform::VioModeInfo mi;
  if (int rc_mode = platform::VioGetMode(mi); rc_mode != 0) {
    std::printf("ViogetMode failed with RC = %d\n", rc_mode);
    std::fflush(stdout);
    wait_key_entry_exact_line(message_back, num_rows.load() - 3, 1);
    set_start_colour();
    mouseasciimode.store(1);
    DisableMousePtr();
    clear_screen(0);
    end_program(1);
  }
  cell_height.store(static_cast<int16_t>(mi.rows > 0 ? mi.vres / mi.rows : 16));
  num_rows.store(static_cast<int16_t>(mi.rows));
  screen_columns.store(static_cast<int16_t>(mi.columns));
  original_rows.store(static_cast<int16_t>(mi.rows));
  show_file_number_lines.store(mi.rows >= 50 ? 8 : mi.rows >= 43 ? 5 : 3);
  page_size.store(static_cast<int16_t>(num_rows.load() - trailer_line_count.load() - 1 - 3 + 1));
  for (auto& w : open_popup_set) w.store(0);

  // 7-8: trace and row switches; the trace files.
  command_line_first_pass(arguments);
  // The start-up screens carry the frame: their clock is on its bottom line,
  // whatever the rows.
  clock_row.store(static_cast<int16_t>(num_rows.load() - 1));
  if (trace_flag.load() || trace_thread_flag.load()) trace_main_entry();

  // 9-12: empty lists, the built-in hint and menu lines, host transfer defaults.
  clear_list_tables();
  trailer0.set(builtin_trailer_lines[0]);
  trailer1.set(builtin_trailer_lines[1]);
  trailer2.set(builtin_trailer_lines[2]);
  for (int i = 0; TextSetting* p : {&pulldown0, &pulldown1, &pulldown2, &pulldown3, &pulldown4})
    p->set(builtin_pulldown_lines[i++]);
  commun_defaults();
  mode_set(mb::main_view_hidden);
  mode_set(mb::starting_up);

  // 13-14: the clock thread and normal colours; Break handling.
  start_clock_thread();
  set_mono_normal_colors(0);
  install_break_handling();

  // 15: the compiled profile, or the first installation without one.
  int loaded = get_keys("FOLDRIX.PRO");
  if (loaded == 1) {
    start_timer_threads();
    vx_build_border_proc();
    set_vx_display(1, 0, num_rows.load() - 1, 29, 1, 15, 1);
    clock_display.store(1);
    mode_set(mb::install_mode);
    setup_help(0);
    setup_todo();
    int result = store_vx_def(1, 0) != 0 ? 27 : 0;
    if (result == 0 && get_keys(pro_file_name.get()) == 1) {
      result = 27;
      if (mode_on(mb::install_mode))
        message_row.fetch_add(1);
      else if (mode_on(mb::main_view_hidden))
        message_row.fetch_sub(1);
      const std::string first = "SEVERE ERROR:  Could not find FOLDRIX.PRO in ROOT PATH or DPATH!";
      Say_time_confirm_cleanup(first + "\nMost likely because FOLXPRO.EXE was not found!  Please verify that" +
                                   "\nFOLXPRO.EXE was properly installed into the INSTALLATION Directory.",
                               3, 0);
      say_position(first, message_row.load(), message_column.load());
      wait_key_entry_exact_line(message_back, num_rows.load() - 3, 1);
    }
    if (result == 27) end_program(1);
  } else if (loaded == -1) {
    end_program(1);
  } else {
    start_timer_threads();
  }

  // 16-17: memory switches; the first window record.
  if (!commun_cmd_enter.is_none() && commun_cmd_enter.get() == "(null)") memory_conservative_mode.store(0);
  free_oper_system_memory.store(0);
  static WindowRecord first_window;
  main_window = &first_window;
  current_window = main_window;
  main_window->item_count = 0;
  main_window->trailer = nullptr;
  set_win_inits(main_window, 0, 0, 0, 0);

  // 18-21: the startup program, then trace, help and colour choices.
  do_it(key_table[0], display_mode.load(), 0);
  mini_string.set(mini_help_str.get());
  if (trace_switch.load() || thread_trace_switch.load()) {
    trace_flag.store(trace_switch.load());
    trace_thread_flag.store(thread_trace_switch.load());
  }
  if ((trace_flag.load() && !trace_switch.load()) || (trace_thread_flag.load() && !thread_trace_switch.load()))
    trace_main_entry();
  if (default_help_flag.load()) setup_help(1);
  if (default_mono_colors_flag.load()) set_mono_normal_colors(1);

  // 22-25: the rest of the command line; clock places; the frame.
  if (command_line_second_pass(arguments) != 0) end_program(1);
  if (mode_on(mb::install_mode) && !quick_install.load())
    wait_key_entry_exact_line(message_back, num_rows.load() - 3, 0);
  list_clock_row.store(1);
  list_clock_column.store(37);
  tree_clock_row.store(static_cast<int16_t>(num_rows.load() - 4));
  tree_clock_column.store(40);
  vx_build_border_proc();
  set_vx_display(1, 0, num_rows.load() - 1, 29, 1, 15, 1);
  clock_display.store(1);

  // 26-28: first-time screens, the current directory, the file-name set-up.
  if (!quick_install.load() && first_time_in_flag.load() && vx_first_time_msg_proc() == 27) end_program(1);
  set_mfdisp_proc(main_frame_name.get());
  current_path.set(current_directory());
  return_directory.set(current_path.get());
  if (auto_setup.load()) {
    auto_setup_and_store();
    end_program(1);
  }
  normal_setup_proc();

  // 29-31: derived texts and counts; list colours.
  {
    std::time_t now = std::time(nullptr);
    char text[32] = {};
    ctime_r(&now, text);
    today_text.set(std::string(text, 10));
  }
  tree_file_path.set(tree_lst_file_name.get());
  trailer_line_count.store(count_trailer_lines());
  count_list_tables();
  commun_defaults();
  clear_memory();
  set_list_filespecs(host_fname.get() + "." + host_ftype.get());
  host_file_id_text.set(host_fname.get() + " " + host_ftype.get() + " " + host_fmode.get());
  set_screen_color(list_screen_fore_color.load(), list_screen_back_color.load());

  // 32: the tree file.
  if (auto_update_tree.load() || !file_exists(tree_file_path.get())) {
    if (!tree_build_switch_given.load()) {
      display_tree_roots_only.store(1);
      roots_first_level_flag.store(1);
    }
    update_tree(0);
    auto_update_tree.store(0);
  }

  // 33-36: the parameter file and the start directory.
  clock_column.store(29);
  parm_load(prm_file_name.get());
  current_path.set(current_directory());
  return_directory.set(current_path.get());
  if (last_directory.load() && prm_loaded == 1) {
    Queue* directories = history_queue('D');
    if (directories && q_current(*directories)) return_directory.set(q_current(*directories));
    std::string back = return_directory.get();
    if (set_path(back, 0) == 0)
      current_path.set(return_directory.get());
    else
      return_directory.set(current_path.get());
  }
  if (auto_torvane.load()) torvane();
  store_current_dir_filespec();

  // 37-39: the start view; profile rewrites asked for.
  if (display_tree_structure.load() == 1 && display_structure.load() == 0) {
    mode.store(tree_mode);
    previous_window_type.store(pc_mode);
    mode_clear(mb::host_mode);
  }
  if (update_keys_def.load()) {
    vx_build_border_proc();
    say("PLEASE WAIT...  UPDATING \"FOLDRIX.DEF\" WITH DEFAULT KEY ASSIGNMENTS.");
    store_vx_def(0, 1);
    if (get_keys("FOLDRIX.PRO") != 0) end_program(1);
  }
  if (profile_store_request.load()) store_vx_def(0, 0);

  // 40-41: the main loop and the close-down.
  tree_processing();
  if (trace_flag.load() || trace_thread_flag.load()) trace_exit();
  trace_flag.store(0);
  trace_thread_flag.store(0);
  trace_open();
  vx_main_close();
  return 0;
}
