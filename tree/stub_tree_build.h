#pragma once
// Stand-in for the tree build requests until they exist.

// 1 when LAN drives are part of the next build.
extern int tree_build_include_lan;
// A tree build (in the background with background non-zero); 0.
int update_tree(int background);
