#pragma once
// The one sandbox of the tests: a temporary directory for one test, and
// the drive table pointed into it while the object lives. At the end the
// drive table the test found is back and the directory is gone.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/drives.h"

class Sandbox {
 public:
  explicit Sandbox(const std::string& name = "sandbox") {
    static std::atomic<int> serial{0};
    if (const char* d = std::getenv("FOLDRIX_DRIVES")) found_drives_ = d;
    // The real path, as the drive table keeps its roots.
    base = std::filesystem::weakly_canonical(std::filesystem::temp_directory_path()) /
           ("foldrix-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
  }
  ~Sandbox() {
    if (drives_set_) {
      if (found_drives_) ::setenv("FOLDRIX_DRIVES", found_drives_->c_str(), 1);
      else ::unsetenv("FOLDRIX_DRIVES");
      platform::reload_drives();
    }
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // A directory of the sandbox, made when missing.
  std::filesystem::path dir(const std::string& name) const {
    std::filesystem::path p = base / name;
    std::filesystem::create_directories(p);
    return p;
  }
  // The drive table ("C=/path;E=/path:net"), in use at once.
  void drives(const std::string& table) {
    drives_set_ = true;
    ::setenv("FOLDRIX_DRIVES", table.c_str(), 1);
    platform::reload_drives();
  }
  // No drive table: the default drives.
  void default_drives() {
    drives_set_ = true;
    ::unsetenv("FOLDRIX_DRIVES");
    platform::reload_drives();
  }

  std::filesystem::path base;

 private:
  std::optional<std::string> found_drives_;
  bool drives_set_ = false;
};

// The common table: C: and D: exist, A: is a removable drive with nothing
// in it.
class TempDrives : public Sandbox {
 public:
  TempDrives() : Sandbox("drv"), c(dir("c")), d(dir("d")) {}
  std::string table() const {
    return "C=" + c.string() + ";D=" + d.string() + ";A=" + (base / "missing").string() + ":removable";
  }
  // The table with more drives ("" or ";X=..."); every drive starts at its
  // root and C: is current.
  void use(const std::string& extra = "") { drives(table() + extra); }

  std::filesystem::path c, d;
};
