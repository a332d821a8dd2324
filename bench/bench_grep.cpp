// GREP of 200 text files (1 GB, lines of 60 to 100 characters, the string
// in one line of 10,000) into FOLDRIX.GRP, case-sensitive and not, against
// `LC_ALL=C grep -F -n -H STRING FILES >out` and the same with -i.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/synthetic_tree.h"
#include "core/mode_bits.h"
#include "filelist/grep.h"
#include "frame/hooks.h"
#include "include/window_types.h"
#include "platform/drives.h"
#include "platform/video.h"
#include "state/program_state.h"
#include "state/settings.h"

namespace fs = std::filesystem;

namespace {

constexpr int file_count = 200;
constexpr size_t file_bytes = size_t(5) << 20;  // 200 x 5 MiB = 1 GiB
// The digit in it matters: the generated lines hold only letters and spaces, so the string can
// occur only where it is planted.
constexpr const char* needle = "Quokka7Marmot";

// The files, made once and reused by later runs.
fs::path grep_files_dir() {
  // An empty TMPDIR counts as unset.
  const char* tmp = std::getenv("TMPDIR");
  const fs::path base = fs::path(tmp && *tmp ? tmp : "/tmp") / "foldrix-bench-grep";
  const fs::path dir = base / "TEXT";
  // The marker is written after the last file. A generation that was broken off leaves none, and
  // the next run deletes the remains and starts again.
  if (fs::exists(base / "complete")) return dir;
  std::fprintf(stderr, "generating %d files of %zu bytes in %s ...\n", file_count, file_bytes, dir.c_str());
  fs::remove_all(base);
  fs::create_directories(dir);
  uint64_t seed = 4242;
  // Counts on across the files, so the planted lines are spread over the whole set and do not
  // start anew in each file.
  long line_no = 0;
  for (int f = 0; f < file_count; ++f) {
    std::string text;
    text.reserve(file_bytes + 128);
    while (text.size() < file_bytes) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      // 60 + (0 to 40), so 60 to 100 characters before the newline.
      const size_t length = 60 + (seed >> 33) % 41;
      std::string line;
      line.reserve(length + 1);
      while (line.size() < length) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const unsigned r = static_cast<unsigned>(seed >> 40);
        line += (r % 7 == 0) ? ' ' : static_cast<char>((r & 32 ? 'a' : 'A') + r % 26);
      }
      // Replaces as many characters as the string has, so the line keeps its length. In a line of
      // 60 the 13 characters go to offsets 20 to 32.
      if (++line_no % 10000 == 0) line.replace(length / 3, std::string(needle).size(), needle);
      text += line;
      text += '\n';
    }
    char name[32];
    // main builds the same names again from the same pattern; the two must change together.
    std::snprintf(name, sizeof name, "text%03d.txt", f);
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  std::ofstream(base / "complete") << file_count << "\n";
  return dir;
}

// The line numbers of the hits: "  (00042) ..." lines of FOLDRIX.GRP, or
// "FILE:42:..." lines of grep's output.
std::vector<long> hit_numbers(const fs::path& p, bool ours) {
  std::ifstream in(p, std::ios::binary);
  std::vector<long> v;
  std::string line;
  while (std::getline(in, line)) {
    if (ours) {
      // The prefix must stand at the very start of the line. The number begins at offset 3, and
      // atol reads 00042 as 42.
      if (line.rfind("  (", 0) == 0) v.push_back(std::atol(line.c_str() + 3));
    } else {
      // Takes the first colon as the end of the file name, so the path of the files must not
      // contain one itself.
      const size_t a = line.find(':');
      if (a != std::string::npos) v.push_back(std::atol(line.c_str() + a + 1));
    }
  }
  return v;
}

}  // namespace

int main() {
  ::setenv("FOLDRIX_HEADLESS", "1", 1);
  const fs::path dir = grep_files_dir();
  // Lies beside TEXT, under the directory that becomes C:, so the program reaches it as C:\OUT.
  const fs::path out_dir = dir.parent_path() / "OUT";
  fs::create_directories(out_dir);
  ::setenv("FOLDRIX_DRIVES", ("C=" + dir.parent_path().string()).c_str(), 1);
  platform::reload_drives();
  install_hooks();
  mode_bits_reset();
  platform::video_reset(25);
  num_rows = 25;
  display_mode = display_pc_list;
  grep_file_directory.set("C:\\OUT");

  std::vector<std::string> names;
  std::string quoted;
  for (int f = 0; f < file_count; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "text%03d.txt", f);
    // Each file gets two names in the same order, a C: path for this program and a quoted host
    // path for grep. The hits can be compared one by one only because the orders match.
    names.push_back(std::string("C:\\TEXT\\") + name);
    quoted += " '" + (dir / name).string() + "'";
  }
  const fs::path out = out_dir / "FOLDRIX.GRP";
  int status = 0;
  for (int fold = 0; fold < 2; ++fold) {
    grep_string = needle;
    // The first pass has the flag at 1 and is case-sensitive; the second has it at 0 and matches
    // grep -i.
    grep_case_flag = static_cast<int16_t>(!fold);
    grep_replace_flag = 0;
    // The pattern is made from the string and the flag, so it is built again for each pass,
    // outside the timed part.
    VXGrepGetPattern(grep_string, grep_pattern, grep_case_flag);
    int hits = 0;
    auto ours = [&] {
      // Removes the last run's output, so hit_numbers cannot read old hits.
      fs::remove(out);
      if (grep_init_proc() != 0) return;
      for (const std::string& n : names) grep_files(n);
      grep_close_output();
      general_box_restore(1);
      hits = grep_hit_count;
    };
    const std::string peer_out = (out_dir / "grep.out").string();
    const std::string line = std::string("LC_ALL=C grep -F ") + (fold ? "-i " : "") + "-n -H '" + needle + "'" +
                             quoted + " >'" + peer_out + "'";
    auto peer = [&] {
      // grep also answers non-zero when it finds nothing. The message is only a hint; the
      // comparison below decides the result.
      const int r = std::system(line.c_str());
      if (r != 0) std::fprintf(stderr, "grep failed (%d)\n", r);
    };
    ours();  // warm the caches for both alike
    peer();
    const double o = best_of(3, ours);
    const double p = best_of(3, peer);
    const std::vector<long> mine = hit_numbers(out, true);
    // Three things must match: the program's own counter, the lines in its output file, and the
    // sequence of line numbers from grep. File names and text are not compared.
    const bool agree = static_cast<size_t>(hits) == mine.size() && mine == hit_numbers(peer_out, false);
    std::printf("%s: ratio %.2f (ours %.3f s, grep %.3f s) %d hits %s\n", fold ? "grep_literal_nocase" : "grep_literal",
                o / p, o, p, hits, agree ? "agree" : "DIFFER");
    if (!agree) status = 1;
  }
  return status;
}
