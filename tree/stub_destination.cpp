// Stand-in for the destination choice until it exists.
#include "tree/destination.h"

std::atomic<int16_t> destination_chosen{0};
void save_list_before() {}
