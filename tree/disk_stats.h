#pragma once
// Disk statistics of the tree screen: the byte figures of the tree disk
// records, the usage text after each root on the roots line, the value
// fields of the statistics panel, the directory size texts, and the probe
// for LAN drives. Byte figures are 64-bit; a text whose amount would not
// fit its width in one unit takes the next (MB, GB, TB) in the same width.
#include <cstdint>
#include <string>

#include "state/program_state.h"
#include "state/settings.h"

class TreeLine;

// Directory entries of all disks, roots included, counted for the DIRS field.
extern int32_t tree_entry_total;
// Set once a LAN drive has been found; never cleared.
extern int16_t lan_disks_exist_flag;

// Refreshes disk's byte figures (tree views only): a floppy drive only when
// asking it cannot spin a diskette needlessly, the host disk never, any
// other drive when it exists; a drive not asked shows 0.
void update_disk(int disk);
// update_disk for every disk / for the current disk, then the panel's
// drive-group texts and value fields (with_roots_line: the roots line too).
void update_disk_info(int with_roots_line);
void update_current_disk_info(int with_roots_line);
// Reads the drive's figures and, unless the tree is loading, remakes its
// usage text.
void get_disk_info_proc(int disk);
void refresh_disk_space_stats(int with_roots_line);
// The sums of a drive group and its panel text: 1 the system drives, 0 the
// network drives.
void disk_space(int which);
void display_total_disk_space();
void display_net_disk_space();
// The current disk's three value fields and both group texts.
void disk_stats_box_fillonly();
void display_disk_stats_box_fillonly();
// The panel's values: with_values the value fields, then MEM and DIRS.
void display_disk_stat_box_fill(int with_values);
void display_disk_stat_box_dirs();
void display_avail_memory();
// The INFO field.
void refresh_mini_string();
int reset_disk_values(int window_type, int with_roots_line);
// After tree_percent changed: the usage texts and the roots line anew.
void reset_tree_percent();

// The disk's usage text after its root on the roots line: of the tree line
// grid, or of the given roots line of a build grid.
void stats_percent_proc(int disk, TreeLine* build_roots_line = nullptr);
// The usage text itself, exactly as many characters as the roots line gets.
std::string disk_usage_text(int64_t used, int64_t total, int64_t free, bool last_or_with_dirs);
// One value field of the current disk (11 characters) at row, column.
void set_size_proc(int64_t bytes, int row, int column);
// Its text for the current disk.
std::string disk_value_text(int64_t bytes);
// Directory size text: the marker and at most six characters (seven in
// all); padded fills it with blanks to seven.
void set_tree_size(double bytes, std::string& text, char marker, int padded);
// Decimal text of a non-negative value, rounded half away from zero.
void set_decimal(double value, int decimals, std::string& text);
// The free-memory text of the MEM field (7 characters); code is the
// query's answer.
std::string avail_memory_text(int code, int64_t bytes);

// Probes the drives for LAN drives and sets lan_disks_exist_flag.
void check_for_lan_disks_exist();
