/*
 * Lets the probe answer a fake's call; unset or declining, fallback stands.
 */
#include "core/probe.h"

std::atomic<Probe*> probe{nullptr};

int stand_in(const std::string& call, int fallback, std::string* text) {
  Probe* p = probe.load();
  int answer = fallback;
  if (p && p->stand_in(call, answer, text)) return answer;
  return fallback;
}
