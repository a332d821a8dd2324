// Stand-in for the disk size refresh (see the header).
#include "tree/stub_disk_info.h"

#include "core/stub_call_log.h"

namespace {
StubCallLog call_log;
}

void update_disk_info(int with_roots_line) { call_log.record("update_disk_info " + std::to_string(with_roots_line)); }
void display_disk_stat_box_dirs() { call_log.record("display_disk_stat_box_dirs"); }

std::vector<std::string> stub_disk_info_calls() { return call_log.calls(); }
void stub_clear_disk_info_calls() { call_log.clear(); }
