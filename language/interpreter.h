#pragma once
// The runtime of the profile language: loading the compiled profile,
// running key programs, and the command table.
#include <cstdint>
#include <string>
#include <vector>

// A statement is named by its offset in code_buffer; 0 is "no statement"
// (a command run from a pending command, a pulldown or the window menu).
using StatementRef = int;
inline constexpr StatementRef no_statement = 0;

// Every command handler: (command number, statement or none, current item
// index, window type) -> window-loop result.
using CommandHandler = int (*)(int command, StatementRef statement, int item, int window_type);
inline constexpr int command_table_size = 254;
extern CommandHandler command_table[command_table_size];

// The code area of the loaded compiled profile (unchanged from start to exit).
extern std::vector<uint8_t> code_buffer;

// 0 loaded; 1 no compiled profile and no text profile to compile (or the
// compile produced none); -1 unusable (back-level and not replaced, or a
// read failed).
int get_keys(const std::string& profile_name);
// Runs the statement list at offset: the last statement's result, -800 when
// none ran, or the first loop-ending result.
int do_it(int offset, int window_type, int run_flag);
int do_cmd(int item, int window_type, int run_flag, StatementRef statement);
// The ten numeric command parameters filled by set_parm.
extern int16_t parm[10];
int set_parm(int count, StatementRef statement);
