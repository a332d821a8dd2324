// Stand-in for the host name conversion and the host file fetch.
#include "filelist/stub_host_files.h"

namespace {
std::vector<std::string> calls;
}

int convert_mf_to_pc_name(const std::string& text) {
  calls.push_back("convert_mf_to_pc_name " + text);
  return 0;
}
int get_mf_file_proc() {
  calls.push_back("get_mf_file_proc");
  return 0;
}

std::vector<std::string> stub_host_file_calls() { return calls; }
void stub_clear_host_file_calls() { calls.clear(); }
