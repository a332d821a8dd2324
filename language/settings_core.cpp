#include "language/settings.h"

NumSetting trace_flag{0};
NumSetting trace_thread_flag{0};
NumSetting trace_malloc_only_flag{0};
TextSetting temp_disk{"C:\\"};

NumSetting mode{3};
NumSetting tree_box{1};
NumSetting show_file_contents_flag{0};

NumSetting num_rows{25};

NumSetting list_screen_back_color{0};
NumSetting tree_back_color{11};
NumSetting tree_fore_color{12};
