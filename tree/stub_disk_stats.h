#pragma once
// Stand-in for the disk statistics and size texts until they exist: the
// size and usage texts are complete (tree files carry them); the panel
// drawing does nothing.
#include <cstdint>
#include <string>

class TreeLine;

// Directory size text: the marker and at most six characters; padded to 7.
void set_tree_size(double bytes, std::string& text, char marker, int padded);
// Decimal text of a non-negative value.
void set_decimal(double value, int decimals, char* text);
// The disk's usage text after its root on the roots line: of the tree line
// grid, or of the given roots line of a build grid.
void stats_percent_proc(int disk, TreeLine* build_roots_line = nullptr);
void display_disk_stat_box_fill(int with_values);
void disk_stats_box_fillonly();
// Reads the disk's sizes again (tree window types only).
void get_disk_info_proc(int disk);
void refresh_disk_space_stats(int with_roots_line);
void check_for_lan_disks_exist();
extern int16_t lan_disks_exist_flag;
