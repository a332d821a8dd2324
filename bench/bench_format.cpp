// FORMAT of a 20 MB text file into a file (portrait, header lines, 60 lines
// a sheet) against `pr -l 60` of the same file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/timing.h"
#include "core/mode_bits.h"
#include "frame/hooks.h"
#include "organiser/formatter.h"
#include "platform/drives.h"
#include "state/settings.h"

namespace {

namespace fs = std::filesystem;

// Lines of words, 20 MB in all, made once.
void make_text(const fs::path& file, size_t bytes) {
  // An input left by an earlier run is used again if it is long enough, which is why main does not
  // delete it.
  if (fs::exists(file) && fs::file_size(file) >= bytes) return;
  static const char* words[] = {"the", "formatter", "pages", "plain", "text", "into", "sheets", "with",
                                "header", "and", "trailer", "lines", "of", "a", "document", "printed"};
  std::mt19937 rng(7);
  std::string text;
  // The spare 128 bytes hold the last line, which may start one byte short of the limit. The
  // longest line is 12 words of 9 letters, 11 spaces, the 7 bytes of the tab and its word, and the
  // newline: 127 bytes.
  text.reserve(bytes + 128);
  while (text.size() < bytes) {
    // Gives 4 to 12 words a line.
    const int n = 4 + static_cast<int>(rng() % 9);
    for (int w = 0; w < n; ++w) {
      if (w) text += ' ';
      text += words[rng() % 16];
    }
    if (rng() % 11 == 0) text += "\tcolumn";
    text += '\n';
  }
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

int main() {
  // Named by user, not by process, so later runs find the same input.
  const fs::path dir = fs::temp_directory_path() / ("foldrix-bench-format-" + std::to_string(::getuid()));
  fs::create_directories(dir);
  const fs::path input = dir / "INPUT.TXT";
  make_text(input, 20u << 20);
  ::setenv("FOLDRIX_DRIVES", ("C=" + dir.string()).c_str(), 1);
  platform::reload_drives();
  install_hooks();
  mode_bits_reset();
  temp_disk.set("C:\\");

  // The ready layout "portrait with header and trailer lines".
  format_header_lines[0].set(format_dheader1.get());
  format_header_lines[1].set(format_dheader2.get());
  format_header_lines[2].set(format_dheader3.get());
  // The same sheet length that pr gets with -l 60.
  format_page_length_text1.set("60");
  format_margin_text.set("0");
  format_center_flag = 1;

  bool ok = true;
  // The output state is global, so each pass sets it back before formatting. Both calls must
  // answer 0, and the second is skipped if the first fails.
  auto ours = [&] {
    format_output_open = 0;
    format_file_count = 0;
    format_page = 1;
    ok = format_files("C:\\INPUT.TXT", "C:\\OUTPUT.PRN", 1) == 0 && format_files("", "C:\\OUTPUT.PRN", 2) == 0 && ok;
  };
  const std::string pr = "pr -l 60 '" + input.string() + "' > '" + (dir / "pr.out").string() + "'";
  // With ok tested last, the command runs even after an earlier failure, and a failure once noted
  // is never lost.
  auto peer = [&] { ok = std::system(pr.c_str()) == 0 && ok; };
  ours();  // warm the caches for both alike
  peer();
  const double ours_s = best_of(3, ours);
  const double peer_s = best_of(3, peer);
  const auto out_bytes = fs::file_size(dir / "OUTPUT.PRN");
  std::printf("format: ratio %.2f (ours %.3f s, pr %.3f s) input %.1f MB, output %.1f MB%s\n", ours_s / peer_s,
              ours_s, peer_s, static_cast<double>(fs::file_size(input)) / (1 << 20),
              static_cast<double>(out_bytes) / (1 << 20), ok ? "" : " FAILED");
  fs::remove(dir / "OUTPUT.PRN");
  fs::remove(dir / "pr.out");
  return ok ? 0 : 1;
}
