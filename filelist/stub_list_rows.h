#pragma once
// Stand-in for the list layout and the message clearing of the list rows,
// and the lists' current directory, until they exist.
#include <atomic>
#include <cstdint>
#include <string>

// Columns of the PC name and of the host file name in a list row.
extern std::atomic<int16_t> pc_name_col;
extern std::atomic<int16_t> host_name_col;
// The current directory of the lists.
#include "core/current_path.h"

// Restores what messages covered on the message line.
void vx_clear_messages();
// Test access: how often the messages were cleared.
int stub_messages_cleared();
void stub_clear_list_rows();
// Stand-in for the list header and trailer until they exist.
#include <string>

#include "filelist/stub_list_window.h"  // header, trailer
