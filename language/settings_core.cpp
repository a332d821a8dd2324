/*
 * Defines the program-wide settings with their starting values, so that code can read them before
 * a profile has changed any. The numeric ones are atomics set from constants and are ready before
 * any constructor runs; the text ones are built by constructors at start-up, in the order written
 * here. A static constructor in another source file therefore cannot count on a text setting being
 * built yet. A helper object fills the colour table in that same phase.
 */
#include "language/settings.h"

#include "language/setting_defaults.h"

NumSetting trace_flag{0};
NumSetting trace_thread_flag{0};
NumSetting trace_malloc_only_flag{0};
TextSetting temp_disk{"C:\\"};

NumSetting mode{3};
NumSetting tree_box{1};
NumSetting show_file_contents_flag{0};

NumSetting n_queue{10};
NumSetting sort_dir{0};
TextSetting prm_file_name{"FOLDRIX.PRM"};
TextSetting help_file_name{"FOLDRIX.HLP"};
TextSetting editor_file_name{"EPM.EXE"};
TextSetting tiny_editor_file_name{"T2.EXE"};
TextSetting printer_port{"LPT1"};
NumSetting num_rows{25};

NumSetting list_screen_back_color{0};
NumSetting tree_back_color{11};
NumSetting tree_fore_color{12};
NumSetting upcase{1};
NumSetting mouseasciimode{1};
NumSetting mouseenabled{1};
NumSetting mouse_delay{200};
std::atomic<int32_t> thread_sleep{15};

NumSetting screen_columns{80};

TextSetting floppy_drives_list{"A:,B:"};
TextSetting system_drives_list{"C:,D:"};
TextSetting net_drives_list{"E:,F:,G:,H:,I:,J:,K:,L:,M:,N:,O:,P:,Q:,R:,S:,T:,U:,V:,W:,X:,Y:,Z:"};
// Holds the letters of system_drives_list and net_drives_list together, without the floppy
// letters. The lists are separate texts, so a letter added to one of those has to be added here by
// hand.
TextSetting legal_drives_list{"C:,D:,E:,F:,G:,H:,I:,J:,K:,L:,M:,N:,O:,P:,Q:,R:,S:,T:,U:,V:,W:,X:,Y:,Z:"};
TextSetting main_frame_name{"MF:"};
NumSetting check_floppy_disks_flag{0};

std::atomic<int32_t> cur_disk{0};
std::atomic<int32_t> cur_dir{0};
std::atomic<int32_t> v_off{0};
std::atomic<int32_t> h_off{0};
std::atomic<int32_t> left_disk{0};
std::atomic<int32_t> jump_cur_disk{-99};
std::atomic<int32_t> jump_cur_dir{-99};
std::atomic<int32_t> page_size{0};

NumSetting display_tree_roots_only{0};
NumSetting get_stats_build_flag{1};

NumSetting color_table[100];
namespace {
// Its constructor does the whole job while static objects are built; until then color_table holds
// zeros. The loop needs at least 100 entries in builtin_color_table.
struct NormalColors {
  NormalColors() {
    for (int k = 0; k < 100; ++k) color_table[k] = builtin_color_table[k].normal;
  }
} normal_colors;
}  // namespace

TextSetting tree_lst_file_name{"FOLDRIX.DAT"};
TextSetting tree_lst_file_oldname{"FOLDRIXO.DAT"};
NumSetting tree_compress_flag{0};
NumSetting max_maketree_line_width{514};
NumSetting max_maketree_num_lines{640};
NumSetting display_tree_structure{1};
NumSetting roots_first_level_flag{0};
NumSetting background_tree_make_flag{0};
TextSetting maketree_exclusion_list{"[]"};
NumSetting tree_stat{0};
NumSetting tree_percent{0};
NumSetting memory_conservative_mode{0};
NumSetting speed_delete_flag{0};
// A \x escape takes in every hex digit that follows, so the character after \x1b must not be one;
// here it is "&" or "(" each time.
TextSetting format_special_char1{"\x1b&k2S\x1b(10U\x1b&l8D"};
TextSetting format_special_land1{"\x1b&l1O\x1b(10U"};
TextSetting format_special_clear1{"\x1b&l0O\x1b(s10H\x1b(10U\x1b&l6D"};

NumSetting main_frame_tree_enabled{0};
NumSetting auto_update_tree{0};
NumSetting auto_a_tree{0};
NumSetting auto_b_tree{0};
NumSetting auto_c_tree{0};
NumSetting lan_check_flag{1};
NumSetting pulldown_mode1_flag{0};
NumSetting pulldown_mode2_flag{1};
NumSetting mono_flag{0};
NumSetting stat_separator{16};
NumSetting window_border_horizontal_t{223};
NumSetting window_border_horizontal_b{220};
NumSetting window_border_vertical{219};
NumSetting window_border_top_left{219};
NumSetting window_border_top_right{219};
NumSetting window_border_bot_left{219};
NumSetting window_border_bot_right{219};
// The pulldown texts are given at start-up.
TextSetting pulldown0;
// Built without a value, like pulldown0: get() answers an empty string, and only is_none() tells
// this from a text set to empty.
TextSetting pulldown1;
TextSetting pulldown2;
TextSetting pulldown3;
TextSetting pulldown4;
TextSetting mouse_key1_str{"VIEW"};
TextSetting mouse_key2_str{"EDIT"};
TextSetting mouse_key3_str{"COPY"};
TextSetting mouse_key4_str{"MOVE"};
TextSetting mouse_key5_str{"DEL"};
TextSetting mouse_key6_str{"LIST"};
TextSetting mouse_key7_str{"OS/2"};
TextSetting mouse_key8_str{"ESC"};
TextSetting mini_help_str{" F1=Help  ?=Commands  L=List  F3=Exit "};
