/*
 * Builds two real directories before each test, describes them in FOLDRIX_DRIVES and has the
 * platform layer reload its drive table; teardown undoes this. Derived fixtures add drives by
 * overriding extra_drives, and one with its own SetUp must run this one before it uses a drive
 * path.
 */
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

class DriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> serial{0};
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side apart, and the counter separates
    // the tests within one process.
    base_ = fs::temp_directory_path() /
            ("foldrix-drv-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    fs::remove_all(base_);
    fs::create_directories(base_ / "c");
    fs::create_directories(base_ / "d");
    c_ = base_ / "c";
    d_ = base_ / "d";
    ::setenv("FOLDRIX_DRIVES", (drives_text() + extra_drives()).c_str(), 1);
    platform::reload_drives();
    clear_shown_messages();
  }
  void TearDown() override {
    ::unsetenv("FOLDRIX_DRIVES");
    // The reload follows the unset, so the table stops naming directories that are about to be
    // removed.
    platform::reload_drives();
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
    clear_shown_messages();
  }
  std::string drives_text() const {
    return "C=" + c_.string() + ";D=" + d_.string() + ";A=" + (base_ / "missing").string() + ":removable";
  }
  // More drives for a test ("" or ";X=...").
  virtual std::string extra_drives() const { return ""; }

  static void write_file(const std::filesystem::path& p, const std::string& contents) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << contents;
  }

  std::filesystem::path base_, c_, d_;
};
