// Stand-in until the profile loader exists: no key is bound.
#include "language/key_table.h"

uint16_t key_table[key_table_size] = {};
