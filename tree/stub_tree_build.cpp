// Stand-in for the tree build requests until they exist: a request builds
// the tree file in the foreground with the builder, as the start-up needs.
#include "tree/stub_tree_build.h"

#include "core/startup.h"
#include "tree/mktree.h"

int tree_build_include_lan = 1;

int update_tree(int) { return mktree({"MKTREE", tree_file_path.get()}); }
