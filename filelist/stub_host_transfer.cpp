// Stand-in for the host transfers until they exist: no texts are set, and
// a request is only reported; it answers as a missing program whose popup
// was left with a key (0), unless a test scripts otherwise.
#include "core/stand_in.h"
#include "filelist/host_transfer.h"

void commun_defaults() {}

int communicate(int kind, const std::string& pc, const std::string& fn, const std::string& ft,
                const std::string& fm) {
  return stand_in("communicate " + std::to_string(kind) + " " + pc + " " + fn + " " + ft + " " + fm);
}
