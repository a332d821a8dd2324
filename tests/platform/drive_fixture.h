#pragma once
// A drive table of temporary directories for tests: C: and D: exist, A: is
// a removable drive with nothing in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/stub_message_boxes.h"
#include "core/message_boxes.h"
#include "platform/drives.h"

// The directories live as long as the object; the table is in use from
// use() until the object goes (then the default table is back).
class TempDrives {
 public:
  TempDrives() {
    static std::atomic<int> serial{0};
    namespace fs = std::filesystem;
    base = fs::temp_directory_path() / ("foldrix-drv-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    fs::remove_all(base);
    c = base / "c";
    d = base / "d";
    fs::create_directories(c);
    fs::create_directories(d);
  }
  ~TempDrives() {
    ::unsetenv("FOLDRIX_DRIVES");
    platform::reload_drives();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
  }
  TempDrives(const TempDrives&) = delete;
  TempDrives& operator=(const TempDrives&) = delete;

  std::string table() const {
    return "C=" + c.string() + ";D=" + d.string() + ";A=" + (base / "missing").string() + ":removable";
  }
  // The table with more drives ("" or ";X=..."); every drive starts at its
  // root and C: is current.
  void use(const std::string& extra = "") const { use_table(table() + extra); }
  static void use_table(const std::string& text) {
    ::setenv("FOLDRIX_DRIVES", text.c_str(), 1);
    platform::reload_drives();
  }

  std::filesystem::path base, c, d;
};

class DriveTest : public ::testing::Test {
 protected:
  DriveTest() : base_(drives_.base), c_(drives_.c), d_(drives_.d) {}
  void SetUp() override {
    drives_.use(extra_drives());
    clear_shown_messages();
  }
  void TearDown() override { clear_shown_messages(); }
  std::string drives_text() const { return drives_.table(); }
  // More drives for a test ("" or ";X=...").
  virtual std::string extra_drives() const { return ""; }

  static void write_file(const std::filesystem::path& p, const std::string& contents) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << contents;
  }

 private:
  TempDrives drives_;

 protected:
  std::filesystem::path base_, c_, d_;
};
