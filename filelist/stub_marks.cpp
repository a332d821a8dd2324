// Stand-in for the tag and backup marks until they exist: nothing is marked.
#include "filelist/marks.h"

void check_tag_all(int) {}
void check_backup_all(int) {}
