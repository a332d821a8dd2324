// folxdump: prints a compiled profile as readable nodes.
//   folxdump FILE.PRO
#include <cstdio>

#include "compiled_profile.h"

// Prints the dump of the one compiled profile named on the command line, exiting with 2 on a wrong
// argument count and 1, with the reason, when reading fails.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: folxdump FILE.PRO\n");
    return 2;
  }
  pro::CompiledProfile p;
  std::string why;
  const int rc = pro::read_compiled_profile(argv[1], p, &why);
  if (rc != pro::profile_ok) {
    std::fprintf(stderr, "%s: unusable compiled profile: %s\n", argv[1], why.c_str());
    return 1;
  }
  std::fputs(pro::dump_compiled_profile(p).c_str(), stdout);
  return 0;
}
