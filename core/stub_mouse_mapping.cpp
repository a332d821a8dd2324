// Stand-in for the mouse mapping until it exists: no record means anything.
#include <atomic>

#include "core/mouse_mapping.h"
#include "core/stub_mouse_mapping.h"

namespace {
std::atomic<StubMouseMapping> mapping{nullptr};
}

void stub_set_mouse_mapping(StubMouseMapping m) { mapping.store(m); }

int VXDoMouse(const InputRecord& record, int act) {
  StubMouseMapping m = mapping.load();
  return m ? m(record, act) : -1;
}
