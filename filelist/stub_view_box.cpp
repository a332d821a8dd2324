// Stand-in for the view box until it exists: nothing is shown or kept.
#include "filelist/stub_view_box.h"

void display_view_contents(int, int, int, int, int) {}
void free_showlines() {}
void free_view_box_area() {}
