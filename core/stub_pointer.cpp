// Stand-in pointer switches until the input threads exist: the pointer is
// never drawn, so there is nothing to take off.
#include "core/pointer.h"

void EnableMousePtr() {}
void DisableMousePtr() {}
void DisableMousePtrPos(int, int, int, int) {}
