// Stand-in for the jumps until they exist: each takes its request and goes on.
#include "language/stub_navigation.h"

#include "core/mode_bits.h"
#include "include/loop_results.h"

int vx_jump_ask_proc(int, StatementRef, int, int) {
  mode_clear(mb::jump_offer_pending);
  return LOOP_CONTINUE;
}

int vx_jump(int, StatementRef, int, int) {
  mode_clear(mb::jump_pending);
  return LOOP_CONTINUE;
}
