#pragma once
// Stand-in for the organiser tools the commands start until they exist:
// the host-session maintenance program, the note player and the two
// timed workers. The calls are recorded.
#include <string>
#include <vector>

#include "core/queue.h"

// Starts the host-session maintenance program.
void torvane();
// Plays a note text; returns when the last note has ended.
void play_notes_proc(const std::string& notes);
// Start the auto-execute and auto-backup workers; 0.
int tree_auto_execute_thread();
int tree_auto_backup_thread();
// The auto-backup worker's queue of files to copy.
extern Queue auto_backup_queue;

// Test access: "torvane", "play_notes_proc TEXT", "tree_auto_execute_thread",
// "tree_auto_backup_thread", in order.
std::vector<std::string> stub_organiser_calls();
void stub_clear_organiser_calls();
