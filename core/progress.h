#pragma once
// The progress of a file function: the confirmation asked before each item.
#include <string>

// Asks whether item (named item_name, going to destination) is to be done by
// file function function_number when ask is non-zero, and with show_flag
// writes the progress line for it. Answers 0 go on, 1 skip the item, 27 stop.
int confirm_proc(int function_number, int item, int show_flag, int ask, const std::string& item_name,
                 const std::string& destination);
// Writes the progress line of one item of file function function_number.
void disp_confirm_proc(int function_number, int item, const std::string& item_name, const std::string& destination);
