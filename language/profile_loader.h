#pragma once
// Loading the compiled profile: finding the product files and running the
// profile compiler FOLXPRO.
#include <string>

// Loads the compiled profile, compiling it first with FOLXPRO when it is
// missing, back-level or damaged. 0 loaded; 1 no compiled profile and no
// text profile to compile (or the compile produced none); -1 unusable
// (back-level or damaged and not replaced).
int get_keys(const std::string& profile_name);

// The file a product file name stands for: the host path itself when it
// exists, else a name in the same directory that differs only in case,
// else the path unchanged.
std::string find_product_host_file(const std::string& host_path);

// The profile compiler for a configured name (pro_exe_file_name): the name
// itself (a path, or along PATH, with or without .EXE), then in the
// directory the name gives in any case, then beside the running program.
// "" when there is none.
std::string find_profile_compiler(const std::string& name);

// Runs FOLXPRO by argument vector on def_file_name and pro_file_name and
// waits; its messages (both output streams) land in output. Answers its exit
// status, -1 when it could not start, compiler_missing when it was not found.
inline constexpr int compiler_missing = -2;
int run_profile_compiler(std::string& output);
