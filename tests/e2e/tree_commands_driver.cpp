// Test driver for the tree directory commands end to end: the program as it
// starts, except that the profile commands delete_dir, insert_dir and
// rename_dir reach the directory commands directly, as their command
// handler will, so that a real terminal can drive them.
#include <string>

#include "core/interpreter.h"
#include "frame/startup.h"
#include "frame/window_loop.h"
#include "include/command_numbers.h"
#include "include/loop_results.h"
#include "tree/tree_commands.h"

namespace {

int delete_dir(int command, StatementRef, int, int) {
  tree_cmd_delete(command, 1, 1, 1);
  return LOOP_CONTINUE;
}

int insert_dir(int, StatementRef, int, int) {
  std::string name;
  tree_cmd_insert(1, 1, name, 1, 1, 0);
  return LOOP_CONTINUE;
}

int rename_dir(int, StatementRef, int, int) {
  tree_cmd_rename();
  return LOOP_CONTINUE;
}

// The first key program finds the command table filled by the start-up.
int wired_key_program(int offset, int window_type, int run_flag) {
  command_table[cmd_delete_dir] = delete_dir;
  command_table[cmd_insert_dir] = insert_dir;
  command_table[cmd_rename_dir] = rename_dir;
  return do_it(offset, window_type, run_flag);
}

}  // namespace

int main(int argc, char** argv) {
  set_key_program_runner(wired_key_program);
  return foldrix_main(argc, argv);
}
