#pragma once
// A synthetic directory tree for the benchmarks, generated once into a
// temporary directory and reused by later runs.
#include <cstdint>
#include <functional>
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

// Drives for a benchmark on the tree: C: is the tree, T: a directory of its
// own (outside the build) for the tree file; the program's layers are wired
// as at start-up and the builder's console is quiet.
// Answers the tree file's name on T:.
std::string use_tree_drives(const SyntheticTree& tree, const std::string& out_dir_name);

// The next window loop ends with `result`: one key, bound to a key program
// that answers it, waits in the input pipe.
void end_next_window_loop_with(int result);

// The shortest of `runs` runs of f, in seconds.
double best_of(int runs, const std::function<void()>& f);
