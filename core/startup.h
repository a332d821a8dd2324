#pragma once
// The program frame: start-up, the main loop over the tree screen and the
// full-screen lists, one list turn, the save offer and the close-down.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "core/queue.h"
#include "language/settings.h"

// Rows found at start, and the character cell height in scan lines.
extern std::atomic<int16_t> original_rows;
extern std::atomic<int16_t> cell_height;
// Set by the trace switches of the command line.
extern std::atomic<int16_t> trace_switch;
extern std::atomic<int16_t> thread_trace_switch;
// A row-count switch was applied by the first command-line pass.
extern std::atomic<int16_t> rows_switch_given;
extern std::atomic<int16_t> tree_build_switch_given;
// The first-time screens asked to rewrite the text profile.
extern std::atomic<int16_t> profile_store_request;
// Command-line requests: automatic set-up (-I), host-session maintenance
// (-M), a fresh host list (-N), no dates reminder (-S), key rewrite (-U).
extern std::atomic<int16_t> auto_setup;
extern std::atomic<int16_t> auto_torvane;
extern std::atomic<int16_t> new_pc_list;
extern std::atomic<int16_t> mf_refresh_flag;
extern std::atomic<int16_t> ask_new_mf_list;
extern std::atomic<int16_t> skip_dates_reminder;
extern std::atomic<int16_t> update_keys_def;
// Nesting of the list turn; its value modulo 3 picks the window colour set.
extern std::atomic<int16_t> list_round_counter;
// True while the main loop runs (a confirmed Break leaves it).
extern std::atomic<bool> main_loop_running;

// The current directory of the lists, the directory to return to at the
// end, the start date (weekday, month, day), the tree file in use and the
// host file id "FNAME FTYPE FMODE".
#include "core/current_path.h"
extern TextSetting return_directory;
extern TextSetting today_text;
extern TextSetting tree_file_path;
extern TextSetting host_file_id_text;
// The host file id parts from the command line.
extern TextSetting host_fname;
extern TextSetting host_ftype;
extern TextSetting host_fmode;
// Defaults of the print and date prompts, and the printer history.
extern TextSetting date_time_default;
extern TextSetting copies_default;
extern TextSetting printer_port_copy;
extern Queue printer_history;
// One bit per popup code while that popup is shown (48 bits).
extern std::array<std::atomic<uint16_t>, 3> open_popup_set;

// The built-in trailer and pulldown lines (80 columns each).
extern const char* const builtin_trailer_lines[3];
extern const std::string builtin_pulldown_lines[5];

// The program; answers its exit code (early ends leave through end_program).
int foldrix_main(int argc, char** argv);

int vx_main_processing_proc();
int vx_display();
void reset_list_window_counts();
void tree_processing();
void vx_main_close();
void vx_main_close_mode();

// The Break question (on the main thread, from a key reader): true when
// the Break was confirmed inside the main loop. Confirmed outside it (or
// during the installation) the program ends with exit code 1.
bool break_signal_handler(int request);

// The one close-down routine every end passes: threads stopped, the screen
// state given back, the trace closed, the terminal restored. Runs once.
void close_down();
[[noreturn]] void end_program(int code);
