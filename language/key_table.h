#pragma once
// The key programs of the loaded profile: entry k is the code offset of the
// program bound to key code k (0: the key is unbound; entry 0 is startup).
#include <cstdint>

#include "include/key_codes.h"

extern uint16_t key_table[key_table_size];
