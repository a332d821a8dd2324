// Stand-in for the destination choice until it exists.
#include "tree/stub_destination.h"

void save_list_before() {}
