// Stand-in for the disk statistics until they exist: nothing is measured.
#include "tree/stub_disk_sizes.h"

TextSetting mini_string;
void update_current_disk_info(int) {}
