#pragma once
// The runtime of the profile language: the loaded compiled profile, running
// key programs, the command parameters and the command table. It sits in the
// toolkit because the command handlers of every layer read their arguments
// through it; language/command_table.cpp fills the table at start-up.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "include/compiled_profile.h"

// A statement is named by its offset in code_buffer; 0 is "no statement"
// (a command run from a pending command, a pulldown or the window menu).
using StatementRef = int;
inline constexpr StatementRef no_statement = 0;

// Every command handler: (command number, statement or none, current item
// index, window type) -> window-loop result.
using CommandHandler = int (*)(int command, StatementRef statement, int item, int window_type);
inline constexpr int command_table_size = 254;
// Empty (every command does nothing) until install_command_table
// (language/command_table.h) fills it.
extern std::array<CommandHandler, command_table_size> command_table;

// The loaded compiled profile: its code area (code_buffer) and key table
// (state/key_table.h, with the path it was loaded from). Both are unchanged
// from the load to the exit; get_keys (language/profile_loader.h) loads it.
const pro::CompiledProfile& loaded_profile();
extern std::vector<uint8_t>& code_buffer;
// Takes a profile as the loaded one when it passes the check (what get_keys
// does after reading); answers the check's status (pro::profile_ok ...).
int install_compiled_profile(pro::CompiledProfile profile);

// Runs the statement list at offset: the last statement's result, -800 when
// none ran, or the first loop-ending result.
int do_it(int offset, int window_type, int run_flag);
int do_cmd(int item, int window_type, int run_flag, StatementRef statement);
// Expressions: a 16-bit number, or a new text.
int16_t eval(int expression);
std::string eval_string(int expression, int item);

// The ten numeric command parameters filled by set_parm.
extern int16_t parm[10];
// Evaluates the statement's first count + 1 arguments (count at most 9) into
// parm; answers the number evaluated plus 1.
int set_parm(int count, StatementRef statement);

// Set when the tree cursor moved to another directory without making it
// current; the next command that needs the directory enters it first.
extern std::atomic<int16_t> tree_dir_change_pending;
// Enters the pending directory (the tree cursor's on the tree screen, else
// the current path): false when that failed. The frame points it at the
// drive services at start-up; until then the command runs where it is.
extern bool (*enter_pending_directory_hook)();
