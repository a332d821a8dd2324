// Stand-in for the mouse mapping until it exists: no record means anything.
#include <string>

#include "core/mouse_mapping.h"
#include "core/stand_in.h"

int VXDoMouse(const InputRecord& record, int act) {
  return stand_in("VXDoMouse " + std::to_string(record.code) + " " + std::to_string(record.row) + " " +
                      std::to_string(record.column) + " " + std::to_string(act),
                  -1);
}
