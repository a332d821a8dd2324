// Any parameter file loads into the histories, the lists and the sort
// order, and what was loaded is stored again. Never a crash, a hang or an
// access out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/prompts.h"
#include "core/queue.h"
#include "language/parm_file.h"
#include "platform/file_ops.h"
#include "tests/fuzz/fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = fuzz_program::scratch();
  fuzz_program::write(dir + "/FOLDRIX.PRM", data, size);
  parm_load("T:\\FOLDRIX.PRM");
  parm_store("T:\\STORED.PRM");
  if (!platform::file_exists(dir + "/STORED.PRM")) {
    std::fprintf(stderr, "fuzz: the loaded parameters were not stored\n");
    std::abort();
  }
  for (const char* key = parm_queue_keys; *key; ++key) q_free(*history_queue(*key));
  return 0;
}
