// Stand-in for the tree directory commands until they exist.
#include "tree/tree_commands.h"

#include "core/mode_bits.h"
#include "state/settings.h"
#include "tree/disk_stats.h"
#include "tree/tree_model.h"

// Holds the rescan depth choice and redraws the size fields in the tree's lines. tree_cmd_stats
// refreshes the disk figures before taking the tree lock, then rewrites each disk's usage text and
// directory sizes.
int insert_depth_choice = 2;

void tree_cmd_stats() {
  if (!mode_on(mb::tree_loading)) update_disk_info(0);
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  for (int d = 0; d < m.tree_disk_count; ++d) {
    stats_percent_proc(d);
    TreeDisk& disk = m.disk(d);
    // Entry 0 is the root, whose line stats_percent_proc has just written.
    for (int l = 1; l < disk.entry_count() && l < static_cast<int>(m.lines.size()); ++l) {
      const TreeDirEntry& e = disk.entries[static_cast<size_t>(l)];
      TreeLine& line = m.lines[static_cast<size_t>(l)];
      int at = disk.start_column + e.name_column + e.name_length;
      for (int k = 0; k < 7; ++k) {
        char c = tree_stat && e.size_text[static_cast<size_t>(k)] ? e.size_text[static_cast<size_t>(k)] : ' ';
        line.put(at + k, cell_from_size_char(c));
      }
    }
  }
}
