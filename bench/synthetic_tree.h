#pragma once
// A synthetic directory tree for the benchmarks, generated once into a
// temporary directory and reused by later runs.
#include <cstdint>
#include <string>

struct SyntheticTree {
  std::string root;  // the tree's top directory
  int dirs = 0;      // directories below the top
  int files = 0;
  int64_t bytes = 0;  // apparent size of all files
};

// The tree of `dirs` directories and `files` files (sparse files of
// varied sizes), made when it does not exist yet.
SyntheticTree synthetic_tree(int dirs, int files);
