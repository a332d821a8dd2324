// The internal viewer opening a 1 GB text file (lines of 60 to 100
// characters): the time to its first page on the headless screen, and the
// bytes it read for it, against the goal of 0.05 s and less than 1 MiB.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/input.h"
#include "core/mode_bits.h"
#include "filelist/view_box.h"
#include "frame/hooks.h"
#include "include/key_codes.h"
#include "platform/file_system.h"
#include "platform/terminal.h"
#include "platform/threads.h"
#include "platform/video.h"
#include "state/settings.h"

namespace {

constexpr double target_seconds = 0.05;
constexpr int64_t file_bytes = int64_t(1) << 30;

// The real file system, counting the bytes read.
class CountingFileSystem : public platform::RealFileSystem {
 public:
  int read(int fd, void* buf, size_t n, size_t& got) override {
    const int e = platform::RealFileSystem::read(fd, buf, n, got);
    bytes += static_cast<int64_t>(got);
    return e;
  }
  std::atomic<int64_t> bytes{0};
};

// 1 GB of text lines, written in blocks of 4 MiB.
bool write_text_file(const std::string& path) {
  std::string block;
  unsigned seed = 12345;
  int number = 0;
  while (block.size() < (size_t(4) << 20)) {
    seed = seed * 1103515245u + 12345u;
    const size_t length = 60 + (seed >> 16) % 41;
    std::string line = "Line " + std::to_string(number++) + ":";
    while (line.size() < length) line += static_cast<char>('a' + (line.size() * 7 + number) % 26);
    block += line + "\n";
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  int64_t written = 0;
  bool ok = true;
  while (ok && written < file_bytes) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(block.size()), file_bytes - written));
    ok = std::fwrite(block.data(), 1, n, f) == n;
    written += static_cast<int64_t>(n);
  }
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("foldrix-bench-viewer-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "big.txt").string();
  if (!write_text_file(file)) {
    std::fprintf(stderr, "viewer_open: the text file could not be written\n");
    std::filesystem::remove_all(dir);
    return 1;
  }

  ::setenv("FOLDRIX_HEADLESS", "1", 1);
  install_hooks();
  mode_bits_reset();
  platform::video_reset(25);
  num_rows = 25;

  CountingFileSystem fs;
  platform::set_file_system(&fs);
  // The worst of a few openings; each stops at once at the Escape typed ahead.
  double worst = 0;
  int64_t bytes = 0;
  for (int run = 0; run < 5; ++run) {
    fs.bytes = 0;
    platform::input_pipe().write({static_cast<uint16_t>(key::esc), 0, 0});
    const auto t0 = std::chrono::steady_clock::now();
    foldrix_viewer(file);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    worst = std::max(worst, s);
    bytes = std::max<int64_t>(bytes, fs.bytes.load());
  }
  platform::set_file_system(nullptr);
  std::filesystem::remove_all(dir);
  // The viewer's page is still on the screen: the file's first line on row 1.
  const std::string screen = platform::screen_dump_text();
  const bool shown = screen.find("\nLine 0:") != std::string::npos;

  std::printf("viewer_open: ratio %.3f (ours %.4f s, target %.2f s) %lld bytes read%s\n", worst / target_seconds,
              worst, target_seconds, static_cast<long long>(bytes), shown ? "" : " NOT SHOWN");
  return shown ? 0 : 1;
}
