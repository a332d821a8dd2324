#include "language/settings.h"

NumSetting trace_flag{0};
NumSetting trace_thread_flag{0};
NumSetting trace_malloc_only_flag{0};
TextSetting temp_disk{"C:\\"};

NumSetting mode{3};
NumSetting tree_box{1};
NumSetting show_file_contents_flag{0};

NumSetting upcase{1};
NumSetting mouseasciimode{1};
NumSetting mouseenabled{1};
NumSetting mouse_delay{200};
std::atomic<int32_t> thread_sleep{15};

NumSetting num_rows{25};
NumSetting screen_columns{80};
