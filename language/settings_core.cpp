#include "language/settings.h"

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

NumSetting confirm_error_msgs_flag{1};
NumSetting mono_flag{0};
NumSetting first_time_in_flag{1};
NumSetting page_size{0};
NumSetting message_back_color{1};
NumSetting message_border_color{14};
NumSetting message_fore_color{14};
NumSetting message_title_color{15};
NumSetting message_trailer_color{3};
NumSetting entry_back_color{4};
NumSetting entry_fore_color{14};
NumSetting error_fore_color{14};
NumSetting tree_edit_border_fore_color{1};
NumSetting clock_back_color{4};
NumSetting clock_fore_color{14};
NumSetting tree_clock_back_color{4};
NumSetting tree_clock_fore_color{11};
NumSetting window_border_horizontal_t{223};
NumSetting window_border_horizontal_b{220};
NumSetting window_border_vertical{219};
NumSetting window_border_top_left{219};
NumSetting window_border_top_right{219};
NumSetting window_border_bot_left{219};
NumSetting window_border_bot_right{219};
