#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/file_system.h"

namespace platform {

namespace {

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Every byte of data to fd; a write that puts nothing counts as a full disk.
int write_whole(FileSystem& fs, int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    size_t put = 0;
    if (int err = fs.write(fd, data.data() + done, data.size() - done, put)) return err;
    if (put == 0) return ENOSPC;
    done += put;
  }
  return 0;
}

}  // namespace

int write_file_atomically(const std::string& host_path, const std::string& contents, mode_t mode) {
  FileSystem& fs = file_system();
  const std::string dir = directory_of(host_path);
  const std::string stem = (dir == "/" ? std::string() : dir) + "/.foldrix-";
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  std::string temp;
  int fd = -1;
  int err = EEXIST;
  for (int tries = 0; tries < 100 && err == EEXIST; ++tries) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%06llx", static_cast<unsigned long long>(rng() & 0xFFFFFF));
    temp = stem + suffix;
    err = fs.open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, fd);
  }
  if (err) return err;
  err = write_whole(fs, fd, contents);
  if (err == 0) err = fs.chmod(temp, mode);
  if (err == 0) err = fs.sync(fd);
  int close_err = fs.close(fd);
  if (err == 0) err = close_err;
  if (err == 0) err = fs.rename(temp, host_path, true);
  if (err != 0) fs.unlink(temp);
  return err;
}

int read_whole_file(const std::string& host_path, std::string& contents) {
  FileSystem& fs = file_system();
  contents.clear();
  int fd = -1;
  if (int err = fs.open(host_path, O_RDONLY, 0, fd)) return err;
  char buf[65536];
  int err = 0;
  for (;;) {
    size_t got = 0;
    err = fs.read(fd, buf, sizeof buf, got);
    if (err || got == 0) break;
    contents.append(buf, got);
  }
  const int close_err = fs.close(fd);
  return err ? err : close_err;
}

int copy_file_atomically(const std::string& source, const std::string& target) {
  FileSystem& fs = file_system();
  FileStat src;
  if (int err = fs.stat(source, true, src)) return err;
  if (!S_ISREG(src.mode)) return EACCES;
  std::string contents;
  if (int err = read_whole_file(source, contents)) return err;
  return write_file_atomically(target, contents, src.mode & 07777);
}

bool same_file(const std::string& a, const std::string& b) {
  FileStat sa, sb;
  return file_system().stat(a, true, sa) == 0 && file_system().stat(b, true, sb) == 0 && sa.dev == sb.dev &&
         sa.ino == sb.ino;
}

int rename_file(const std::string& from, const std::string& to, bool replace) {
  FileSystem& fs = file_system();
  const int err = fs.rename(from, to, replace);
  if (replace || (err != EINVAL && err != ENOSYS)) return err;
  // A file system without the no-replace rename: refuse an existing target
  // ourselves.
  FileStat st;
  if (fs.stat(to, false, st) == 0) return EEXIST;
  return fs.rename(from, to, true);
}

int link_file(const std::string& from, const std::string& to) { return file_system().link(from, to); }

int remove_file(const std::string& host_path) { return file_system().unlink(host_path); }

bool file_exists(const std::string& host_path, bool follow_links) {
  FileStat st;
  return file_system().stat(host_path, follow_links, st) == 0;
}

bool is_directory(const std::string& host_path) {
  FileStat st;
  return file_system().stat(host_path, true, st) == 0 && st.is_directory();
}

bool is_regular_file(const std::string& host_path) {
  FileStat st;
  return file_system().stat(host_path, true, st) == 0 && S_ISREG(st.mode);
}

bool is_executable_file(const std::string& host_path) {
  return is_regular_file(host_path) && ::access(host_path.c_str(), X_OK) == 0;
}

std::FILE* create_private_file(const std::string& host_path) {
  int fd = -1;
  if (file_system().open(host_path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600, fd) != 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "w");
  if (!f) file_system().close(fd);
  return f;
}

int append_private_file(const std::string& host_path, const std::string& data) {
  FileSystem& fs = file_system();
  int fd = -1;
  if (int err = fs.open(host_path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, 0600, fd)) return err;
  const int err = write_whole(fs, fd, data);
  const int close_err = fs.close(fd);
  return err ? err : close_err;
}

int write_new_private_file(const std::string& host_path, const std::string& data, bool& created) {
  FileSystem& fs = file_system();
  int fd = -1;
  created = false;
  if (int err = fs.open(host_path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, fd)) return err;
  created = true;
  int err = write_whole(fs, fd, data);
  const int close_err = fs.close(fd);
  if (err == 0) err = close_err;
  if (err != 0) fs.unlink(host_path);
  return err;
}

std::string program_directory() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return directory_of(std::string(buf, static_cast<size_t>(n)));
}

}  // namespace platform
