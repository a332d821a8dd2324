// Stand-in for the destination choice until it exists.
#include "tree/destination.h"

std::atomic<int16_t> destination_chosen{0};
std::string destination_dir_path;
void save_list_before() {}
