// Any tree file loads into the tree of all disks and is drawn, or is
// refused as back level or bad. Never a crash, a hang or an access out of
// bounds.
#include <cstdint>

#include "core/mode_bits.h"
#include "core/window.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "state/settings.h"
#include "tests/fuzz/fuzz_program.h"
#include "tree/tree_file.h"

namespace {
// The tree screen's window loop ends at once; the tree is released.
int quit_at_once(int, WindowRecord*, int, StatementRef) { return LOOP_QUIT; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = [] {
    const std::string dir = fuzz_program::scratch();
    vx_edit_hook = quit_at_once;
    tree_lst_file_name.set("T:\\FOLDRIX.DAT");
    return dir + "/FOLDRIX.DAT";
  }();
  fuzz_program::write(file, data, size);
  mode = tree_mode;
  display_mode = display_tree;
  vxtree_display("T:\\FOLDRIX.DAT");
  return 0;
}
