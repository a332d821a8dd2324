#include "language/settings.h"

NumSetting trace_flag{0};
NumSetting trace_thread_flag{0};
NumSetting trace_malloc_only_flag{0};
TextSetting temp_disk{"C:\\"};

NumSetting mode{3};
NumSetting tree_box{1};
NumSetting show_file_contents_flag{0};
