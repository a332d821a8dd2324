// Stand-in for the list popups' remembered places until the popup engine
// exists: there is nothing to reset.
#include "organiser/popup_positions.h"

std::atomic<int16_t> wanted_rows{25};

void reset_remembered_popup_positions() {}
