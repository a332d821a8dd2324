// Stand-in for the view box (see the header).
#include "filelist/stub_view_box.h"

#include "core/stub_call_log.h"

ViewerLineBuffer viewer_line_buffer;

namespace {
StubCallLog call_log;
}

void display_view_contents(int n, int key, int new_file, int keep, int window_type) {
  call_log.record("display_view_contents " + std::to_string(n) + " " + std::to_string(key) + " " +
             std::to_string(new_file) + " " + std::to_string(keep) + " " + std::to_string(window_type));
}

std::vector<std::string> stub_view_box_calls() { return call_log.calls(); }
void stub_clear_view_box() {
  call_log.clear();
  viewer_line_buffer = ViewerLineBuffer{};
}

void free_showlines() {}
void free_view_box_area() {}
