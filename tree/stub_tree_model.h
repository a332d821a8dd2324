#pragma once
// Stand-ins for the parts of the tree that the drive services and the
// directory scans call, until the tree model, the tree screen and the tree
// builder exist: a small tree of entries per disk that inserts directories
// and moves its cursor, size texts, and no-op screen updates. Tests set the
// tree up and read it back through the stub_ functions.
#include <atomic>
#include <string>
#include <vector>

// Tree screen and disk statistics.
void tree_current(int on, int disk, int dir, int h_off, int v_off);
void stats_percent_proc(int disk, int into_build_grid);
void redraw_tree_top_line(int whole);
void disk_stats_box_fillonly();
void get_disk_info_proc(int disk);
void refresh_disk_space_stats(int with_roots_line);
// A directory size text: the marker and at most six characters, padded with
// blanks to seven when asked.
void set_tree_size(double bytes, std::string& text, char marker, int padded);

// Tree model: the disk records' size figures and the directory entries.
void tree_disk_clear_sizes(int disk);
int tree_disk_entry_count(int disk);
std::string tree_entry_path(int disk, int dir);
void tree_entry_set_level_mark(int disk, int dir, char mark);
void tree_entry_set_size_text(int disk, int dir, const std::string& text);
// Inserts a directory below entry `parent`; the new index, or minus the
// index of an existing child of that name.
int VXTreeInsertDir(const std::string& name, int disk, int parent, int highlight, int mark, int tell, int redraw);
// Moves the cursor (`cur_dir`) by count lines in the direction of the key
// (Up 328, Down 336); -1 when the line did not change.
int tree_move(int draw, int highlight, int key, int count, int shadow);
// How deep a directory insert reads: 1 one level, 2 all levels.
extern int insert_depth_choice;
// Rows of the tree statistics panel.
extern int tree_panel_rows;

// Tree builder: the build running on the background worker, and a
// roots-only build that also reads the first level.
extern std::atomic<int> background_tree_make_flag;
extern std::atomic<int> roots_first_level_flag;
void make_update_msg_proc(const std::string& percent, const std::string& path);
[[noreturn]] void maketree_malloc_error();

// Test access to the stand-in tree.
struct StubTreeEntry {
  std::string path;
  int name_column = 0;
  char level_mark = '\xC4';
  std::string size_text;
};
// One disk per root path ("C:\"), each holding only its root.
void stub_tree_reset(const std::vector<std::string>& roots);
std::vector<StubTreeEntry> stub_tree_entries(int disk);
// The progress texts make_update_msg_proc was given, in order.
std::vector<std::string> stub_update_messages();
