#pragma once
// Shared by the drive table and the file services of the platform layer.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform::detail {

struct ResolvedPath {
  char letter = 0;         // 0 for a Linux path given as such
  std::string drive_path;  // "X:\DIR\NAME"; the root as "X:\"
  std::string host;        // the Linux path
  bool root = false;       // the drive's root itself
};

// Resolves a program path against the drive table and the current
// directories: 0, 15 (no such drive), 21 (drive not ready), 3 (empty path).
int resolve(const std::string& path, ResolvedPath& out);

// Mount points a scan shows but never enters: pseudo file systems and the
// roots of other drives. `dev` and `ino` are those of the directory `host`,
// whose device differs from its parent's.
bool sealed_mount(uint64_t dev, uint64_t ino, const std::string& host);
// A directory on a pseudo file system (proc, sysfs, devtmpfs, cgroup ...).
bool pseudo_fs_device(uint64_t dev);
// The device and inode of every drive's root (network drives left out),
// for a scan to tell a directory that is another drive's root, whether a
// mount point or a bind mount of the same file system.
std::vector<std::pair<uint64_t, uint64_t>> drive_root_ids();

}  // namespace platform::detail
