#pragma once
// The file-list model and loader. The entries themselves, the list
// filespecs and the columns of a row are in state/list_state.h, where the
// layers below the lists read them.
#include <string>

#include "platform/files.h"
#include "state/list_state.h"

// Loads the list of the current directory: 0 loaded, -2 empty or
// unreadable, -3 cancelled.
int get_files_list(int sort, int interactive, int reset, int forget_position, int view_type, int walk_position);
// Frees every entry and the list.
void clear_memory();
// Frees the texts of entry n (its location only with the flag).
void clear_memory_item(int n, int with_location);
// Fills entry n from one search record; 0, or -1 when no entry is made.
int set_pc_structure(const platform::FileFindBuf& record, int n);
// The start directory and the list filespecs enter their histories.
void store_current_dir_filespec();
// The five list filespecs.
void set_list_filespecs(const std::string& filespec);
