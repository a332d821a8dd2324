/*
 * Builds the new file under a random name beside the target, then gives it its mode, syncs, closes
 * and renames it. The first error makes the later steps fall through to the cleanup.
 */
#include "platform/safe_write.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/file_system.h"

namespace platform {

int write_file_atomically(const std::string& host_path, const std::string& contents, mode_t mode) {
  // Every step goes through the file system in use, so that a test can make
  // any of them fail and see the old file survive.
  FileSystem& fs = file_system();
  std::string dir = ".";
  size_t slash = host_path.rfind('/');
  // "f" gives ".", "/f" gives "/" and "/a/f" gives "/a".
  if (slash != std::string::npos) dir = slash == 0 ? "/" : host_path.substr(0, slash);
  std::string stem = (dir == "/" ? std::string() : dir) + "/.foldrix-";
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  std::string temp;
  int fd = -1;
  int err = EEXIST;
  // Only a name already taken leads to another try; other errors end the loop.
  for (int tries = 0; tries < 100 && err == EEXIST; ++tries) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%06llx", static_cast<unsigned long long>(rng() & 0xFFFFFF));
    temp = stem + suffix;
    err = fs.open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, fd);
  }
  if (err) return err;
  size_t done = 0;
  while (done < contents.size() && err == 0) {
    size_t put = 0;
    err = fs.write(fd, contents.data() + done, contents.size() - done, put);
    // A write that takes nothing without an error would otherwise loop forever.
    if (err == 0 && put == 0) err = ENOSPC;
    done += put;
  }
  if (err == 0) err = fs.chmod(temp, mode);
  // Syncing before the rename keeps a crash from leaving the final name on unwritten data.
  if (err == 0) err = fs.sync(fd);
  int close_err = fs.close(fd);
  if (err == 0) err = close_err;
  if (err == 0) err = fs.rename(temp, host_path, true);
  if (err != 0) fs.unlink(temp);
  return err;
}

}  // namespace platform
