// Stand-in for the list header and trailer until they exist: nothing is drawn.
#include "filelist/stub_list_rows.h"

void header(const std::string&, int) {}
void trailer(int) {}
