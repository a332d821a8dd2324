#pragma once
// The program-wide variables beside the settings: what the command line
// asked for, the places and texts every screen shares, and the tree file
// in use. The frame fills them at start-up; every layer reads them.
#include <array>
#include <atomic>
#include <cstdint>

#include "state/current_path.h"
#include "state/settings.h"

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
// The first installation was a quick one (set by the installation).
extern std::atomic<int16_t> quick_install;
// Nesting of the list turn; its value modulo 3 picks the window colour set.
extern std::atomic<int16_t> list_round_counter;
// True while the main loop runs (a confirmed Break leaves it).
extern std::atomic<bool> main_loop_running;

// The directory to return to at the end, the start date (weekday, month,
// day), the tree file in use and the host file id "FNAME FTYPE FMODE".
extern TextSetting return_directory;
extern TextSetting today_text;
extern TextSetting tree_file_path;
extern TextSetting host_file_id_text;
// The host file id parts from the command line.
extern TextSetting host_fname;
extern TextSetting host_ftype;
extern TextSetting host_fmode;
// Defaults of the print and date prompts.
extern TextSetting date_time_default;
extern TextSetting copies_default;
extern TextSetting printer_port_copy;
// One bit per popup code while that popup is shown (48 bits).
extern std::array<std::atomic<uint16_t>, 3> open_popup_set;
// The rows below the tree window: the statistics panel or the trailer.
extern std::atomic<int> tree_panel_rows;
// The status hint of the panel's INFO field (its first 22 characters show;
// the mouse mapping turns a click on one into its character).
extern TextSetting mini_string;

// The frame's close-downs, for the fatal errors of the layers below it (the
// frame sets them at start-up; until then they do nothing and the caller
// ends the program itself).
extern void (*vx_main_close_hook)();
extern void (*vx_main_close_mode_hook)();
