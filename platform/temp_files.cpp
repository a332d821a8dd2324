/*
 * Makes files and directories under random names, and removes such a directory again. Both
 * creators hand unique_name a callback that does the creating itself, so finding a name free and
 * claiming it are one step. A name in use leads to another try; any other error ends the search.
 */
#include "platform/temp_files.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "platform/file_system.h"

namespace platform {

namespace {

// Tries names until one is free: make answers EEXIST for a name in use.
int unique_name(const std::string& host_dir, const std::string& stem, std::string& host_path,
                const std::function<int(const std::string&)>& make) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::string base = (host_dir.empty() || host_dir.back() == '/' ? host_dir : host_dir + "/") + stem;
  int err = EEXIST;
  // After 100 taken names the answer is EEXIST. host_path is written only on success.
  for (int tries = 0; tries < 100 && err == EEXIST; ++tries) {
    std::string name = base;
    for (int i = 0; i < 6; ++i) name += letters[rng() % (sizeof letters - 1)];
    err = make(name);
    if (err == 0) host_path = name;
  }
  return err;
}

}  // namespace

int create_unique_file(const std::string& host_dir, const std::string& stem, std::string& host_path, int& fd) {
  FileSystem& fs = file_system();
  return unique_name(host_dir, stem, host_path, [&](const std::string& name) {
    return fs.open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, fd);
  });
}

int create_unique_directory(const std::string& host_dir, const std::string& stem, std::string& host_path) {
  FileSystem& fs = file_system();
  return unique_name(host_dir, stem, host_path, [&](const std::string& name) {
    int err = fs.mkdir(name);
    // The mode is set in a second step; if that fails, the new directory is taken away again and
    // the chmod error is returned.
    if (err == 0 && (err = fs.chmod(name, 0700)) != 0) fs.rmdir(name);
    return err;
  });
}

int remove_private_directory(const std::string& host_path) {
  FileSystem& fs = file_system();
  int fd = -1;
  if (int err = fs.open_dir(host_path, fd)) return err;
  std::vector<DirName> names;
  int err = fs.read_dir(fd, names);
  fs.close(fd);
  // Unlink results are not kept: a leftover, such as a subdirectory, makes rmdir fail instead. An
  // earlier read_dir error takes precedence over that one.
  for (const DirName& n : names)
    if (n.name != "." && n.name != "..") fs.unlink(host_path + "/" + n.name);
  if (int rm = fs.rmdir(host_path)) err = err ? err : rm;
  return err;
}

}  // namespace platform
