#pragma once
// Test view of the stand-in blanker: the keys handed to VXBlankerProcess.
#include <utility>
#include <vector>

std::vector<std::pair<int, int>> stub_blanker_calls();
void stub_clear_blanker_calls();
