#pragma once
// The counts and sums of a run over a directory tree (or over the files of
// one directory): the subtree functions fill the totals, the progress
// thermometer adds each finished file and shows the ratios done / total.
// The counts are 32-bit: a tree holds more than 32767 files.
#include <cstdint>

struct TreeTotals {
  int32_t tt_dirs = 0;         // directories counted
  int32_t tt_dir_ordinal = 1;  // the directory being processed, from 1
  int32_t tt_files = 0;        // files counted
  int32_t tt_files_done = 0;   // files finished so far
  double tt_dir_bytes = 0;     // bytes of the files of the directory being processed
  double tt_total_bytes = 0;   // all files, plus 1024 for every directory
  double tt_bytes_done = 0;    // bytes of the files finished so far
};

extern TreeTotals tree_totals;
