// COPY against cp on the same input, within one file system: one file of
// 1 GB (copy_big), and a marked COPY of 10,000 files of 100 KB into an
// empty directory (copy_small, against cp -r keeping the dates, as ours
// does). Best of 3, the runs alternating.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/mode_bits.h"
#include "core/window.h"
#include "filelist/copy.h"
#include "filelist/file_functions.h"
#include "filelist/file_list.h"
#include "frame/hooks.h"
#include "include/window_types.h"
#include "platform/drives.h"
#include "platform/paths.h"
#include "platform/video.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "timing.h"
#include "tree/drives.h"

namespace fs = std::filesystem;

namespace {

constexpr int runs = 3;
constexpr int64_t big_bytes = int64_t(1) << 30;
constexpr int small_files = 10000;
constexpr size_t small_bytes = 100 * 1024;

// A block of pseudo-random bytes (real data: nothing sparse, nothing that
// compresses to nothing).
std::string random_block(size_t n, unsigned seed) {
  // A fixed seed makes the block the same in each run, so timings of different runs copy the same
  // bytes.
  std::mt19937_64 rng(seed);
  std::string s(n, '\0');
  // Only whole groups of 8 bytes are filled; a length that is no multiple of 8 would keep up to 7
  // zero bytes at its end. The lengths used here, 4 MiB and 102,400, both divide by 8.
  for (size_t i = 0; i + 8 <= n; i += 8) {
    const uint64_t v = rng();
    std::memcpy(&s[i], &v, 8);
  }
  return s;
}

// Repeats the block until the length is reached, and flips bits in one byte before each write so
// that the pieces differ. The block must not be empty, because its size is a divisor below.
bool write_file(const fs::path& p, const std::string& block, int64_t bytes, unsigned salt) {
  std::ofstream out(p, std::ios::binary);
  std::string b = block;
  for (int64_t done = 0; done < bytes && out;) {
    // The byte to change moves on by one per piece, and earlier changes stay in b. For the 1 GB
    // file that is bytes 0 to 255 over 256 pieces of 4 MiB. A small file is a single piece, so
    // only its byte 0 changes, by the low 8 bits of salt + 1.
    b[static_cast<size_t>(done / static_cast<int64_t>(b.size())) % b.size()] ^= static_cast<char>(salt + 1);
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(b.size()), bytes - done);
    out.write(b.data(), n);
    done += n;
  }
  return static_cast<bool>(out);
}

// Callers test the result only against zero; it is the raw status of system(), not the exit code
// of the command.
int shell(const std::string& line) { return std::system(line.c_str()); }

}  // namespace

int main() {
  // The process id in the name keeps two runs at the same time out of each other's files.
  const fs::path base = fs::temp_directory_path() / ("foldrix-bench-copy-" + std::to_string(::getpid()));
  fs::create_directories(base / "src");
  ::setenv("FOLDRIX_HEADLESS", "1", 1);
  ::setenv("FOLDRIX_DRIVES", ("C=" + base.string()).c_str(), 1);
  // Has to follow the setenv above, which makes C: stand for the base directory: C:\big.bin and
  // base/big.bin are then one file.
  platform::reload_drives();
  install_hooks();
  mode_bits_reset();
  platform::video_reset(25);
  num_rows = 25;
  mode = pc_mode;
  WindowRecord record;
  set_win_defaults(&record, 0, 0, 79, 22, nullptr, nullptr, 0);
  record.first_data_row = 3;
  // Both globals point at a local of main, so nothing may use them after main returns.
  current_window = main_window = &record;
  int status = 0;

  // copy_big.
  const std::string block = random_block(size_t(4) << 20, 7);
  if (!write_file(base / "big.bin", block, big_bytes, 0)) {
    std::fprintf(stderr, "copy_big: the input could not be written\n");
    fs::remove_all(base);
    return 1;
  }
  // A start value far above a real time, so the first run replaces it.
  double ours = 1e9, peer = 1e9;
  for (int run = 0; run < runs; ++run) {
    // The old target goes before the clock starts, so each run creates its file anew and the
    // deletion is not timed.
    fs::remove(base / "ours.bin");
    ours = std::min(ours, seconds_of([&] {
                      // A failed copy does not stop the loop. The times are still printed, and
                      // only the exit code tells of the failure.
                      if (copy_files("C:\\big.bin", "C:\\ours.bin", 0) != 0) status = 1;
                    }));
    fs::remove(base / "cp.bin");
    peer = std::min(peer, seconds_of([&] {
                      if (shell("cp '" + (base / "big.bin").string() + "' '" + (base / "cp.bin").string() + "'"))
                        status = 1;
                    }));
  }
  // Checks the length alone; the contents are not compared.
  if (fs::file_size(base / "ours.bin") != static_cast<uintmax_t>(big_bytes)) status = 1;
  std::printf("copy_big: ratio %.3f (ours %.3f s, cp %.3f s)\n", ours / peer, ours, peer);
  // Gives back about 3 GB before the small files are written.
  fs::remove(base / "big.bin");
  fs::remove(base / "ours.bin");
  fs::remove(base / "cp.bin");

  // copy_small.
  const std::string small = random_block(small_bytes, 11);
  for (int i = 0; i < small_files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%05d.dat", i);
    if (!write_file(base / "src" / name, small, static_cast<int64_t>(small_bytes), static_cast<unsigned>(i))) {
      std::fprintf(stderr, "copy_small: the input could not be written\n");
      fs::remove_all(base);
      return 1;
    }
  }
  std::string path = "C:\\src";
  set_path(path, 0);
  current_path.set("C:\\src");
  pc_filespec = "*.*";
  ours = peer = 1e9;
  for (int run = 0; run < runs; ++run) {
    fs::remove_all(base / "ours");
    fs::create_directories(base / "ours");
    // The list is read and marked again in each run, outside the timed part, so the time covers
    // only the command itself.
    file_list.clear();
    if (get_files_list(1, 0, 1, 1, pc_mode, 0) != 0) status = 1;
    int marked = 0;
    // Entries with bit 0x10 in attrib stay unmarked, and marked counts just the others.
    for (FileListEntry& e : file_list)
      if (!(e.attrib & 0x10)) {
        e.mark = 1;
        ++marked;
      }
    // The marks were set by hand here, so the window's two counts have to be brought in line with
    // the list before the command gets the window.
    record.item_count = static_cast<int32_t>(file_list.size());
    record.marked_count = marked;
    ours = std::min(ours, seconds_of([&] {
                      FileFunctionRequest r;
                      r.window_type = pc_mode;
                      r.function_number = 37;
                      r.ask_flag = 0;
                      r.destination = "C:\\ours";
                      r.list_window = &record;
                      r.space_check = 0;
                      if (window_cmd(r) != 0) status = 1;
                    }));
    // cp -r must not find its target: if base/cp existed, the copy would land in base/cp/src
    // instead of becoming base/cp.
    fs::remove_all(base / "cp");
    peer = std::min(peer, seconds_of([&] {
                      if (shell("cp -r --preserve=timestamps '" + (base / "src").string() + "' '" +
                                (base / "cp").string() + "'"))
                        status = 1;
                    }));
  }
  // The target is emptied in each run, so this counts what the last run copied.
  size_t copied = 0;
  for (const auto& e : fs::directory_iterator(base / "ours")) copied += e.is_regular_file() ? 1 : 0;
  if (copied != static_cast<size_t>(small_files)) status = 1;
  std::printf("copy_small: ratio %.3f (ours %.3f s, cp -r %.3f s) %zu files\n", ours / peer, ours, peer, copied);
  fs::remove_all(base);
  return status;
}
