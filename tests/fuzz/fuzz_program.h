#pragma once
// The program around a fuzz target that reads a file: a headless 25-row
// screen, a scratch directory as drive T:, and every box answered at once
// with Escape (no key is ever waited for).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/probe.h"
#include "platform/drives.h"
#include "platform/video.h"
#include "state/settings.h"

namespace fuzz_program {

class EscapeEveryBox : public Probe {
 public:
  bool stand_in(const std::string&, int&, std::string*) override { return false; }
  void shown(const std::string&) override {}
  bool box_answer(int& answer) override {
    answer = 27;
    return true;
  }
  bool has_box_answer() override { return true; }
};

// Once per run: answers the scratch directory behind T:.
inline const std::string& scratch() {
  static const std::string dir = [] {
    ::setenv("FOLDRIX_HEADLESS", "1", 1);
    const std::filesystem::path d =
        std::filesystem::temp_directory_path() / ("foldrix-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    ::setenv("FOLDRIX_DRIVES", ("T=" + d.string()).c_str(), 1);
    platform::reload_drives();
    platform::video_reset(25);
    num_rows = 25;
    static EscapeEveryBox answers;
    probe.store(&answers);
    return d.string();
  }();
  return dir;
}

inline void write(const std::string& host, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(host.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace fuzz_program
