#pragma once
// Finding and running the profile compiler FOLXPRO. (Product files are
// found without regard to case by find_product_file, organiser/launch.h.)
#include <string>

// FOLXPRO (pro_exe_file_name) found along PATH, with or without .EXE and in
// lower case, or beside the running program; "" when there is none.
std::string find_profile_compiler();

// Runs FOLXPRO by argument vector on def_file_name and pro_file_name and
// waits; its messages (both output streams) land in output. Answers its exit
// status, -1 when it could not start, compiler_missing when it was not found.
inline constexpr int compiler_missing = -2;
int run_profile_compiler(std::string& output);
