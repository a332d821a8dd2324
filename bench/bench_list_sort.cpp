// The sort of a loaded list of 100,000 entries by the default keys (name,
// extension, date, size), duplicate removal included, against
// `LC_ALL=C sort -f` of the same 100,000 names (name.ext per line).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "core/mode_bits.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/sort_find.h"
#include "frame/hooks.h"
#include "include/window_types.h"
#include "platform/video.h"
#include "state/list_state.h"
#include "state/settings.h"

namespace fs = std::filesystem;

namespace {

constexpr int names = 100000;

// Entries as the loader leaves them: names, extensions, date texts and
// stamps, sizes, in the order a directory search gives them.
std::vector<FileListEntry> make_entries() {
  std::vector<FileListEntry> v;
  v.reserve(names);
  uint64_t seed = 4242;
  for (int i = 0; i < names; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    FileListEntry e;
    char name[32];
    std::snprintf(name, sizeof name, (i % 3) ? "report_%06u" : "Data%06u", static_cast<unsigned>((seed >> 20) % 1000000));
    e.name = name;
    e.ext = (i % 4) ? "txt" : "BIN";
    const unsigned year = 80 + static_cast<unsigned>((seed >> 40) % 45);
    e.write_date = static_cast<uint16_t>(((year - 80) << 9) | (((seed >> 8) % 12 + 1) << 5) | ((seed >> 12) % 28 + 1));
    e.write_time = static_cast<uint16_t>((seed >> 16) & 0xBF7F);
    char size[16];
    std::snprintf(size, sizeof size, "%8u", static_cast<unsigned>((seed >> 33) % 10000000));
    e.size_text = size;
    e.location = "C:\\BIG";
    v.push_back(std::move(e));
  }
  return v;
}

}  // namespace

int main() {
  ::setenv("FOLDRIX_HEADLESS", "1", 1);
  install_hooks();
  mode_bits_reset();
  platform::video_reset(25);
  static WindowRecord record;
  current_window = main_window = &record;
  mode = pc_mode;
  // The pause that lets a user read the please-wait box is no sorting work.
  confirm_error_msgs_flag = 0;
  sort_key_text = "ntdsmp";
  sort_dir = 0;

  const std::vector<FileListEntry> entries = make_entries();
  const char* tmp = std::getenv("TMPDIR");
  const fs::path input = fs::path(tmp && *tmp ? tmp : "/tmp") / ("foldrix-bench-sort-" + std::to_string(::getpid()));
  {
    std::ofstream out(input);
    for (const FileListEntry& e : entries) out << e.name << '.' << e.ext << '\n';
  }
  size_t sorted = 0;
  // Each run sorts a fresh copy of the unsorted list; the copy is not timed.
  auto ours_once = [&] {
    file_list = entries;
    file_list_count = names;
    record.item_count = names;
    const double s = seconds_of([] { do_sort(names); });
    sorted = file_list.size();
    return s;
  };
  const std::string command = "LC_ALL=C sort -f '" + input.string() + "' >/dev/null";
  auto peer = [&] {
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "list_sort: sort failed\n");
  };
  ours_once();
  peer();
  double mine = 1e9;
  for (int run = 0; run < 3; ++run) mine = std::min(mine, ours_once());
  const double theirs = best_of(3, peer);
  fs::remove(input);
  std::printf("list_sort: ratio %.2f (ours %.3f s, sort -f %.3f s) %d names\n", mine / theirs, mine, theirs, names);
  return sorted > 0 ? 0 : 1;
}
