// Stand-in for the subtree file functions until they exist: a beep.
#include "core/stand_in.h"
#include "filelist/subtree_functions.h"
#include "platform/beep.h"

int tree_function_tree_all(int code, int window_type) {
  platform::refusal_beep();
  return stand_in("tree_function_tree_all " + std::to_string(code) + " " + std::to_string(window_type), 27);
}
