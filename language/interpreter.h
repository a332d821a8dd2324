#pragma once
// The runtime of the profile language: loading the compiled profile,
// running key programs, and the command table.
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
extern std::array<CommandHandler, command_table_size> command_table;

// The loaded compiled profile: its code area (code_buffer) and key table
// (key_table.h). Both are unchanged from the load to the exit.
const pro::CompiledProfile& loaded_profile();
extern std::vector<uint8_t>& code_buffer;
// The path the compiled profile was loaded from.
extern std::string loaded_profile_path;

// Loads the compiled profile, compiling it first with FOLXPRO when it is
// missing, back-level or damaged. 0 loaded; 1 no compiled profile and no
// text profile to compile (or the compile produced none); -1 unusable
// (back-level or damaged and not replaced).
int get_keys(const std::string& profile_name);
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
