// The full-screen list of a directory of 99,999 files (with ".." the list
// is full): read, sorted, without duplicates and with its first screen
// drawn, against `LC_ALL=C ls -l DIR >/dev/null`, which stats, sorts and
// formats every file too; and the memory a loaded entry takes.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/synthetic_tree.h"
#include "core/mode_bits.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "frame/hooks.h"
#include "include/window_types.h"
#include "platform/drives.h"
#include "platform/video.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "tree/drives.h"

namespace fs = std::filesystem;

namespace {

constexpr int files = 99999;

// The directory, made once and reused by later runs.
fs::path big_directory() {
  const char* tmp = std::getenv("TMPDIR");
  // The count is part of the name, so a changed count gets a new directory and does not reuse one
  // of the wrong size.
  const fs::path base = fs::path(tmp && *tmp ? tmp : "/tmp") / ("foldrix-bench-list-" + std::to_string(files));
  const fs::path dir = base / "BIG";
  if (fs::exists(base / "complete")) return dir;
  std::fprintf(stderr, "generating %d files in %s ...\n", files, dir.c_str());
  fs::remove_all(base);
  fs::create_directories(dir);
  uint64_t seed = 777;
  for (int i = 0; i < files; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    char name[40];
    // One name in four has the other form: 0 gives Data00000.BIN, 1 to 3 give report_00001.txt to
    // report_00003.txt.
    std::snprintf(name, sizeof name, (i % 4) ? "report_%05d.txt" : "Data%05d.BIN", i);
    const fs::path p = dir / name;
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Sets a length of 0 to 99,999 bytes without writing data. Both sides read only names and
    // attributes, so the contents do not matter.
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>((seed >> 33) % 100000)) != 0) {
      std::perror(p.c_str());
      // Leaves without writing the marker, so the next run builds the directory from the start.
      std::exit(1);
    }
    ::close(fd);
  }
  std::ofstream(base / "complete") << files << "\n";
  return dir;
}

// Bytes handed out by malloc and not yet freed, as glibc counts them; only the difference of two
// readings is of use here.
size_t heap_in_use() { return mallinfo2().uordblks; }

}  // namespace

int main() {
  ::setenv("FOLDRIX_HEADLESS", "1", 1);
  const fs::path dir = big_directory();
  ::setenv("FOLDRIX_DRIVES", ("C=" + dir.parent_path().string()).c_str(), 1);
  // Reads the drive setting made just above, so it must come after it and before C:\BIG is made
  // current.
  platform::reload_drives();
  install_hooks();
  mode_bits_reset();
  platform::video_reset(25);
  directories_enabled = 1;  // ".." is the 100,000th entry
  std::string path = "C:\\BIG";
  if (set_path(path, 0) != 0) {
    std::fprintf(stderr, "list_load: C:\\BIG cannot be made current\n");
    return 1;
  }
  current_path.set(path);
  // Static, so the two global pointers stay valid for the whole life of the program.
  static WindowRecord record;
  current_window = main_window = &record;
  mode = pc_mode;
  display_mode = display_pc_list;
  trailer_line_count = 3;

  size_t entries = 0;
  size_t bytes = 0;
  // One full load from an empty list to the drawn screen. Clearing the previous list is part of
  // the call, so it is timed too.
  auto load = [&] {
    clear_memory();
    // With num_rows at 25 the last row passed is 25 - 3 - 1 = 21. A bottom of 21 and a first data
    // row of 3 then give 21 - 3 + 1 = 19 rows shown.
    set_win_defaults(&record, 0, 0, 79, num_rows.load() - trailer_line_count.load() - 1, nullptr, nullptr, 0);
    record.first_data_row = 3;
    record.rows_shown = static_cast<int16_t>(record.bottom - record.first_data_row + 1);
    // Read after the old list is cleared and just before the new one is loaded, so the difference
    // covers the load alone.
    const size_t before = heap_in_use();
    if (get_files_list(1, 0, 1, 1, pc_mode, 0) != 0) return;
    // Taken before the drawing below, so memory used by the screen does not count towards the
    // entries.
    bytes = heap_in_use() - before;
    entries = file_list.size();
    // The window is set up anew in each pass, so a full redraw is asked for before the rows are
    // shown.
    record.set(win_full_redraw);
    vx_find_move_proc(&record, 0);
    show_files();
    header(current_path.get(), pc_mode);
    trailer(pc_mode);
  };
  const std::string ls = "LC_ALL=C ls -l '" + dir.string() + "' >/dev/null";
  auto peer = [&] {
    if (std::system(ls.c_str()) != 0) std::fprintf(stderr, "list_load: ls failed\n");
  };
  load();  // warm the caches for both alike
  peer();
  const double ours = best_of(3, load);
  const double theirs = best_of(3, peer);
  // An empty list gives 0 here, not a division by zero.
  const double per_entry = entries ? static_cast<double>(bytes) / static_cast<double>(entries) : 0;
  // The exit code depends only on the list being full; a slow ratio or more bytes than the target
  // does not fail the run.
  const bool full = entries == static_cast<size_t>(file_list_limit);
  std::printf("list_load: ratio %.2f (ours %.3f s, ls -l %.3f s) %zu entries, %.0f bytes per entry (target 320)\n",
              ours / theirs, ours, theirs, entries, per_entry);
  if (!full) std::fprintf(stderr, "list_load: %zu entries, not %d\n", entries, file_list_limit);
  return full ? 0 : 1;
}
