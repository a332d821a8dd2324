#pragma once
// The key programs of the loaded profile: entry k is the code offset of the
// program bound to key code k (0: the key is unbound; entry 0 is startup).
#include <cstdint>
#include <string>

#include "include/key_codes.h"

extern uint16_t key_table[key_table_size];
// The path the compiled profile was loaded from.
extern std::string loaded_profile_path;
