// Stand-in for the destination choice's result flag.
#include "tree/stub_destination.h"

std::atomic<int16_t> destination_chosen{0};
