/*
 * Lets a registered probe answer a call, using the caller's fallback when there is none or it
 * declines, and refuses commands with a beep.
 */
#include "core/stand_in.h"

#include "include/loop_results.h"
#include "platform/beep.h"

std::atomic<Probe*> probe{nullptr};

int stand_in(const std::string& call, int fallback, std::string* text) {
  Probe* p = probe.load();
  int answer = fallback;
  if (p && p->stand_in(call, answer, text)) return answer;
  return fallback;
}

int refused_command(int, StatementRef, int, int) {
  platform::refusal_beep();
  return LOOP_CONTINUE;
}
