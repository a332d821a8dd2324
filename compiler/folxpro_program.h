#pragma once
// FOLXPRO's command line: FOLXPRO [text profile [compiled profile]].
#include <string>

#include "compiled_profile.h"

namespace folxpro {

// Writes the compiled profile through a temporary file in the same
// directory, checking every write and the close, and renames it over the
// old file only when all went well. 0 done, -1 failed (the old file stays).
int write_pro_file(const std::string& path, const pro::CompiledProfile& p);

// The name in the working directory that equals `name` without regard to
// case (an exact match first); `name` itself when there is none.
std::string find_without_case(const std::string& name);

// The status row (row 2) and the fatal message on it. On a terminal they go
// to the screen; headless the status row shows nothing, and a fatal message
// goes to the standard error stream as a line.
void show_status(int column, const std::string& text);
void show_compiler_message(const std::string& text);

// The whole program; answers the exit status (0, -1, 3 or 4).
int folxpro_main(int argc, char** argv);

}  // namespace folxpro
