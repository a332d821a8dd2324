#pragma once
// Stand-in for the host name conversion and the host file fetch until the
// host transfers exist.
#include <string>
#include <vector>

// Sets rs to the PC name of a host name and type, rc to the binary flag,
// which it answers.
int convert_mf_to_pc_name(const std::string& text);
// Fetches one host file whose name is typed: 0, the answer, or the status.
int get_mf_file_proc();

// Test access: the texts converted and the fetches, in order.
std::vector<std::string> stub_host_file_calls();
void stub_clear_host_file_calls();
