// Stand-in for the profile interpreter until it exists: get_keys binds only
// F3, whose program quits; every command beeps and goes on.
#include "include/key_codes.h"
#include "include/loop_results.h"
#include "language/interpreter.h"
#include "language/key_table.h"
#include "platform/beep.h"

namespace {
constexpr int quit_program = 1;

int beep_and_continue(int, StatementRef, int, int) {
  platform::DosBeep(1000, 100);
  return LOOP_CONTINUE;
}

struct FillTable {
  FillTable() {
    for (auto& h : command_table) h = beep_and_continue;
  }
} fill_table;
}  // namespace

CommandHandler command_table[command_table_size];
std::vector<uint8_t> code_buffer;
int16_t parm[10] = {};

int get_keys(const std::string&) {
  key_table[key::f3] = quit_program;
  return 0;
}

int do_it(int offset, int, int) { return offset == quit_program ? LOOP_QUIT : LOOP_CONTINUE; }
int do_cmd(int, int, int, StatementRef) { return LOOP_CONTINUE; }
int set_parm(int, StatementRef) { return 1; }
