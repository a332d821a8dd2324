#pragma once
// Stand-in for the beep until the platform has it: records every beep.
#include <utility>
#include <vector>

namespace platform {
int DosBeep(int hz, int ms);
}

std::vector<std::pair<int, int>> stub_beeps();
void stub_clear_beeps();
