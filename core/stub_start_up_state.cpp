// Stand-in for the start-up state until the program frame defines it.
#include "core/start_up_state.h"

std::atomic<int16_t> profile_store_request{0};
std::atomic<int16_t> rows_switch_given{0};
std::atomic<int16_t> cell_height{16};
