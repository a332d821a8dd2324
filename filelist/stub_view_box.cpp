// Stand-in for the viewer and the view box until they exist: what they
// are asked to show is only reported.
#include <string>

#include "core/stand_in.h"
#include "filelist/view_box.h"

ViewerLineBuffer viewer_line_buffer;

void display_view_contents(int n, int key, int new_file, int keep, int window_type) {
  stand_in("display_view_contents " + std::to_string(n) + " " + std::to_string(key) + " " +
           std::to_string(new_file) + " " + std::to_string(keep) + " " + std::to_string(window_type));
}

void free_showlines() {}
void free_view_box_area() {}

int foldrix_viewer(const std::string& name) { return stand_in("foldrix_viewer " + name); }
