// Stand-in until the program frame owns the current directory of the lists.
#include "core/current_path.h"

std::string current_path;
