#pragma once
// A file system for tests: the real calls, with failures injected where a
// test asks for them (a full disk after N bytes, read errors, a busy file,
// no extended attributes, access errors), and a log of every call with its
// path, so a test can prove that a failure reaches the user and that nothing
// was touched that should not be.
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace platform {

class FaultyFileSystem : public RealFileSystem {
 public:
  // Calls of op whose path contains path_part (every path when empty) fail
  // with error: the first `skip` matching calls pass, then `times` calls fail
  // (-1: every one).
  void fail(FsOp op, const std::string& path_part, int error, int skip = 0, int times = -1);
  // Writes fail with ENOSPC once `bytes` have been written in all (the part
  // that still fits is written).
  void no_space_after(int64_t bytes);
  // Reads of files whose path contains path_part fail with EIO once `bytes`
  // of them have been read.
  void read_error_after(const std::string& path_part, int64_t bytes);
  // The file system keeps no extended attributes.
  void no_xattrs(bool on = true);
  // The file is in use: unlink, rename and open answer EBUSY.
  void busy(const std::string& path_part);
  // op on paths containing path_part answers EACCES.
  void deny(FsOp op, const std::string& path_part) { fail(op, path_part, EACCES); }
  // Removes every rule and the log.
  void clear();

  struct Call {
    FsOp op;
    std::string path;
  };
  std::vector<Call> calls() const;
  // Whether op was called on a path containing path_part.
  bool called(FsOp op, const std::string& path_part) const;
  int64_t bytes_written() const;

  int stat(const std::string& path, bool follow, FileStat& st) override;
  int stat_at(int dirfd, const std::string& dir, const std::string& name, FileStat& st) override;
  int fstat(int fd, FileStat& st) override;
  int statfs(const std::string& path, FsSpace& out) override;
  int open_dir(const std::string& path, int& fd) override;
  int read_dir(int fd, std::vector<DirName>& names) override;
  int mkdir(const std::string& path) override;
  int rmdir(const std::string& path) override;
  int unlink(const std::string& path) override;
  int rename(const std::string& from, const std::string& to, bool replace) override;
  int link(const std::string& from, const std::string& to) override;
  int open(const std::string& path, int flags, unsigned mode, int& fd) override;
  int read(int fd, void* buf, size_t n, size_t& got) override;
  int write(int fd, const void* buf, size_t n, size_t& put) override;
  int seek(int fd, int64_t offset, int whence, int64_t& pos) override;
  int close(int fd) override;
  int sync(int fd) override;
  int copy_range(int in_fd, int out_fd, size_t n, size_t& copied) override;
  int chmod(const std::string& path, unsigned mode) override;
  int set_times(int fd, int64_t atime_ns, int64_t mtime_ns) override;
  int get_xattr(const std::string& path, bool follow, const char* attr, std::string& value) override;
  int get_xattr_at(int dirfd, const std::string& dir, const std::string& name, const char* attr,
                   std::string& value) override;
  int set_xattr(const std::string& path, const char* attr, const std::string& value) override;

 private:
  struct Rule {
    FsOp op;
    std::string path_part;
    int error;
    int skip;
    int times;
  };
  // Logs the call and answers the error of the first matching rule, or 0.
  int check(FsOp op, const std::string& path);
  std::string path_of(int fd) const;

  mutable std::mutex m_;
  std::vector<Rule> rules_;
  std::vector<Call> calls_;
  std::map<int, std::string> fd_paths_;
  int64_t space_left_ = -1;
  int64_t written_ = 0;
  std::string read_error_part_;
  int64_t read_error_left_ = -1;
  bool no_xattrs_ = false;
};

}  // namespace platform
