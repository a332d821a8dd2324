#pragma once
// A test on the common temporary drives (tests/support/sandbox.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/sandbox.h"
#include "tests/support/stand_ins.h"

class DriveTest : public ::testing::Test {
 protected:
  DriveTest() : base_(drives_.base), c_(drives_.c), d_(drives_.d) {}
  void SetUp() override { drives_.use(extra_drives()); }
  std::string drives_text() const { return drives_.table(); }
  // More drives for a test ("" or ";X=...").
  virtual std::string extra_drives() const { return ""; }

  static void write_file(const std::filesystem::path& p, const std::string& contents) {
    test_files::spit(p, contents);
  }

 private:
  TempDrives drives_;

 protected:
  std::filesystem::path base_, c_, d_;
};
