#pragma once
// The progress of a file function over many items: the confirmation asked
// before each item.
#include <cstdint>
#include <string>

// Asks whether the function goes on with this item (ask non-zero asks):
// 0 go on, 1 skip the item, 27 stop the run. With show set the progress
// line of the item is written when it goes on.
int confirm_proc(int command, int item, int show, int32_t ask, const std::string& name,
                 const std::string& destination);
