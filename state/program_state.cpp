/*
 * Defines the program-wide variables with the values they have before start-up code runs. Single
 * flags and counters are atomic, so each can be read from another thread, but nothing here ties
 * two of them together.
 */
#include "state/program_state.h"

#include "state/key_table.h"

uint16_t key_table[key_table_size] = {};
std::string loaded_profile_path;

std::atomic<int16_t> original_rows{25};
// Fits the default mode of platform/video.h: 400 scan lines over 25 rows give 16.
std::atomic<int16_t> cell_height{16};
std::atomic<int16_t> trace_switch{0};
std::atomic<int16_t> thread_trace_switch{0};
std::atomic<int16_t> rows_switch_given{0};
std::atomic<int16_t> tree_build_switch_given{0};
std::atomic<int16_t> profile_store_request{0};
std::atomic<int16_t> auto_setup{0};
std::atomic<int16_t> auto_torvane{0};
std::atomic<int16_t> new_pc_list{0};
std::atomic<int16_t> mf_refresh_flag{0};
std::atomic<int16_t> ask_new_mf_list{1};
std::atomic<int16_t> skip_dates_reminder{0};
std::atomic<int16_t> update_keys_def{0};
std::atomic<int16_t> quick_install{0};
std::atomic<int16_t> list_round_counter{0};
std::atomic<bool> main_loop_running{false};

TextSetting current_path{""};
TextSetting return_directory{""};
TextSetting today_text{""};
TextSetting tree_file_path{""};
TextSetting host_file_id_text{""};
TextSetting host_fname{"*"};
TextSetting host_ftype{"*"};
TextSetting host_fmode{"A1"};
TextSetting date_time_default{""};
TextSetting copies_default{""};
TextSetting printer_port_copy{""};
// Three words of 16 bits make the 48; each word is atomic, the set as a whole is not.
std::array<std::atomic<uint16_t>, 3> open_popup_set{};
std::atomic<int> tree_panel_rows{6};
TextSetting mini_string;

namespace {
void nothing() {}
}  // namespace
// Starting at an empty function lets callers call through the hook without a null test.
void (*vx_main_close_hook)() = nothing;
void (*vx_main_close_mode_hook)() = nothing;
