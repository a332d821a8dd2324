#pragma once
// Window types: the values of the profile variable `mode`.
#include <cstdint>

enum WindowType : int16_t {
  pc_mode = 0,            // full-screen PC file list
  mf_mode = 1,            // full-screen host file list
  window_pc_mode = 2,     // PC file list in a window over the tree
  tree_mode = 3,          // the directory tree screen
  window_mf_mode = 4,     // host file list in a window over the tree
  tree_edit_mode = 5,     // the tree used to choose a destination
  special_edit_mode = 6,  // a list popup window
  external_mode = 7,      // an outside program runs; background drawing stays away
};

// display_mode: the kind of full-screen view now shown.
enum DisplayMode : int16_t {
  display_pc_list = 0,
  display_host_list = 1,
  display_tree = 3,
};
