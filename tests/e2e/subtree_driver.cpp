// Test driver for the file functions over a directory tree end to end: the
// program as it starts, except that the profile commands copy_mark and
// move_mark on the tree screen reach the subtree functions directly, as
// the marked-files entry does after its Directory and Sub Directory Tree
// question, so that a real terminal can answer them.
#include "core/interpreter.h"
#include "filelist/subtree_functions.h"
#include "frame/startup.h"
#include "frame/window_loop.h"
#include "include/command_numbers.h"
#include "include/loop_results.h"

namespace {

int subtree_function(int command, StatementRef, int, int window_type) {
  tree_function_tree_all(command, window_type);
  return LOOP_REFRESH;
}

// The first key program finds the command table filled by the start-up.
int wired_key_program(int offset, int window_type, int run_flag) {
  command_table[cmd_copy_mark] = subtree_function;
  command_table[cmd_move_mark] = subtree_function;
  return do_it(offset, window_type, run_flag);
}

}  // namespace

int main(int argc, char** argv) {
  set_key_program_runner(wired_key_program);
  return foldrix_main(argc, argv);
}
