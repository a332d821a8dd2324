#pragma once
// The destination choice: a directory picked with the tree cursor (the tree
// screen running as a chooser, window type tree_edit_mode) and then edited
// on a line of its own with the history of parameter-file key 'Z'; the
// result is split into a directory name and path for the jump offer and
// the tree list command.
#include <atomic>
#include <cstdint>
#include <string>

#include "core/interpreter.h"
#include "core/window.h"

// The item index that names no item: edit_copy appends no name.
inline constexpr int no_destination_item = -965;

// Set to 1 whenever the destination choice returns.
extern std::atomic<int16_t> destination_chosen;
// Set by the tree directory commands and the subtree functions when they
// changed the tree; cleared when a file function starts.
extern std::atomic<int16_t> tree_edited;
// The disk picked with edit_select (-1 none), and the cursor (disk and
// line) when the choice started: the directory a destination is chosen for.
extern int32_t destination_disk;
extern int32_t destination_origin_disk;
extern int32_t destination_origin_dir;
// The split destination, and the split tree cursor directory.
extern std::string destination_dir_name;
extern std::string destination_dir_path;
extern std::string list_origin_name;
extern std::string list_origin_path;

// Asks for a destination directory into destination (emptied first): 1
// when a directory was picked with edit_select, otherwise the edit line's
// answer (1 on Enter); 27 when cancelled or when the result cannot be used.
// item names the list entry (or todo item) whose name edit_copy appends
// (no_destination_item: none); command 41 (GLOBAL RENAME) and the
// full-screen lists never use the tree cursor. draw draws the tree as a
// chooser first; the chooser's window loop runs on window (none: the
// current window).
int get_tree_destination(const std::string& prompt, std::string& destination, int item, int command,
                         int window_type, int draw, WindowRecord* window);

// Splits a destination into destination_dir_name and destination_dir_path:
// 0, or 27 when its drive is not ready. Without a text (only on the tree
// screen; elsewhere a beep) the tree cursor directory is split.
int save_before(const std::string& destination);
int save_before();
// Records the tree cursor directory in list_origin_name and
// list_origin_path while the tree screen is shown.
void save_list_before();

// Commands 116 .. 122: in the chooser the answer edit_bad .. edit_copy that
// ends its window loop; refused (a beep and 116) for 122, for the host
// disk outside missing_dir_mode, and in every other window type.
int case_edit_tree(int command, StatementRef statement, int item, int window_type);

// What the chooser reaches of the file lists, set by the frame at start-up:
// the release of the view box's file (free_showlines) when the chooser
// replaces the view box by the panel. Until then nothing is released.
extern void (*free_showlines_hook)();
