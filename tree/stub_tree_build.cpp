// Stand-in for the tree build requests until they exist: no tree is built.
#include "tree/stub_tree_build.h"

int tree_build_include_lan = 1;
int update_tree(int) { return 0; }
