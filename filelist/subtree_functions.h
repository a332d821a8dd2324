#pragma once
// The marked-files functions over a whole directory tree: COPY, MOVE and
// SPECIAL COPY mirror the cursor directory's subtree below a destination,
// directory by directory, and run the file function on each directory's
// files; MOVE and DELETE then remove the emptied source directories from
// the bottom up. Failures go to the error log (filelist/error_log.h).
#include <cstdint>
#include <string>

// The speed-delete answer is speed_delete_flag (state/settings.h).

// 1 when each directory is confirmed before it is processed.
extern int16_t confirm_each_directory;
// The disk and line of the destination directory in the tree once found,
// later the directory made last (-1, -1: none).
struct DestinationPosition {
  int32_t disk = -1;
  int32_t dir = -1;
};
extern DestinationPosition destination_position;

// Runs file function code (37 COPY, 38 DELETE, 50 SPECIAL COPY, 53 MOVE)
// over the cursor directory's subtree: LOOP_REFRESH when the run ended
// normally, 27 when it was cancelled or stopped.
int tree_function_tree_all(int code, int window_type);
// Counts the files, bytes and directories of the cursor directory and the
// lines below it whose paths begin with prefix into tree_totals: 0, or 27
// when Escape waits in key_slot. Code 92 shows no box.
int tree_function_tree_all_total(int code, const std::string& prefix);

struct FileFunctionRequest;
// The engine the walk runs on the files of each directory (window_cmd;
// the walk's tests put a recording one in).
extern int (*subtree_window_cmd)(FileFunctionRequest& request);
