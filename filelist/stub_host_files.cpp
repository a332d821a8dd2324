// Stand-in for the host name conversion and the host file fetch.
#include "filelist/stub_host_files.h"

#include "core/stub_call_log.h"

namespace {
StubCallLog call_log;
}

int convert_mf_to_pc_name(const std::string& text) {
  call_log.record("convert_mf_to_pc_name " + text);
  return 0;
}
int get_mf_file_proc() {
  call_log.record("get_mf_file_proc");
  return 0;
}

std::vector<std::string> stub_host_file_calls() { return call_log.calls(); }
void stub_clear_host_file_calls() { call_log.clear(); }
