/*
 * Passes file operations on to RealFileSystem after giving the rules set by a test the chance to
 * fail them. Every override goes through check(), which logs the call and may answer an errno;
 * except in close, that answer returns before the real call is made. Calls that take a descriptor
 * get their path from fd_paths_, filled by open and open_dir and emptied by close. read, write and
 * copy_range also draw on byte budgets, where -1 means no limit. m_ guards all this state and is
 * not held during the real calls.
 */
#include "platform/faulty_file_system.h"

#include <cerrno>

namespace platform {

// Rules are tried in the order they were added, so an earlier one wins. With skip 2 and times 1,
// calls one and two pass, the third fails and later ones pass again.
void FaultyFileSystem::fail(FsOp op, const std::string& path_part, int error, int skip, int times) {
  std::lock_guard<std::mutex> lock(m_);
  rules_.push_back({op, path_part, error, skip, times});
}

// The budget counts from this call, not from what was written before; 0 makes the next write fail
// at once and a negative value lifts the limit.
void FaultyFileSystem::no_space_after(int64_t bytes) {
  std::lock_guard<std::mutex> lock(m_);
  space_left_ = bytes;
}

// There is one read limit at a time: a second call replaces the first, and all matching files
// share the same budget.
void FaultyFileSystem::read_error_after(const std::string& path_part, int64_t bytes) {
  std::lock_guard<std::mutex> lock(m_);
  read_error_part_ = path_part;
  read_error_left_ = bytes;
}

void FaultyFileSystem::no_xattrs(bool on) {
  std::lock_guard<std::mutex> lock(m_);
  no_xattrs_ = on;
}

// fail() takes m_ itself and std::mutex is not recursive, so the lock must not be held here.
void FaultyFileSystem::busy(const std::string& path_part) {
  fail(FsOp::unlink, path_part, EBUSY);
  fail(FsOp::rename, path_part, EBUSY);
  fail(FsOp::open, path_part, EBUSY);
}

// fd_paths_ is kept on purpose of matching: descriptors still open can be found by path under
// rules added afterwards.
void FaultyFileSystem::clear() {
  std::lock_guard<std::mutex> lock(m_);
  rules_.clear();
  calls_.clear();
  space_left_ = -1;
  written_ = 0;
  read_error_part_.clear();
  read_error_left_ = -1;
  no_xattrs_ = false;
}

std::vector<FaultyFileSystem::Call> FaultyFileSystem::calls() const {
  std::lock_guard<std::mutex> lock(m_);
  return calls_;
}

// Calls that were made to fail count too, because check() logs before it decides.
bool FaultyFileSystem::called(FsOp op, const std::string& path_part) const {
  std::lock_guard<std::mutex> lock(m_);
  for (const Call& c : calls_)
    if (c.op == op && c.path.find(path_part) != std::string::npos) return true;
  return false;
}

int64_t FaultyFileSystem::bytes_written() const {
  std::lock_guard<std::mutex> lock(m_);
  return written_;
}

int FaultyFileSystem::check(FsOp op, const std::string& path) {
  std::lock_guard<std::mutex> lock(m_);
  calls_.push_back({op, path});
  // This answer comes before the rules, so xattr calls refused here use up no rule's skip or
  // times.
  if (no_xattrs_ && (op == FsOp::get_xattr || op == FsOp::set_xattr)) return ENOTSUP;
  for (Rule& r : rules_) {
    // A rule whose times has counted down to 0 is spent but stays in the list; a negative times
    // never counts down.
    if (r.op != op || r.times == 0) continue;
    if (!r.path_part.empty() && path.find(r.path_part) == std::string::npos) continue;
    if (r.skip > 0) {
      --r.skip;
      // A skipped call still goes on to the later rules, so another rule may fail it.
      continue;
    }
    if (r.times > 0) --r.times;
    return r.error;
  }
  return 0;
}

// Answers an empty path for an unknown descriptor, which then matches only rules with an empty
// path_part. The lock is released on return, so check() can take it next.
std::string FaultyFileSystem::path_of(int fd) const {
  std::lock_guard<std::mutex> lock(m_);
  auto it = fd_paths_.find(fd);
  return it == fd_paths_.end() ? std::string() : it->second;
}

namespace {
std::string join(const std::string& dir, const std::string& name) {
  // The root already ends in a slash: "/" and "a" give "/a", while "/d" and "a" give "/d/a".
  return dir == "/" ? "/" + name : dir + "/" + name;
}
}  // namespace

int FaultyFileSystem::stat(const std::string& path, bool follow, FileStat& st) {
  if (int e = check(FsOp::stat, path)) return e;
  return RealFileSystem::stat(path, follow, st);
}

int FaultyFileSystem::stat_at(int dirfd, const std::string& dir, const std::string& name, FileStat& st) {
  if (int e = check(FsOp::stat, join(dir, name))) return e;
  return RealFileSystem::stat_at(dirfd, dir, name, st);
}

int FaultyFileSystem::fstat(int fd, FileStat& st) {
  if (int e = check(FsOp::stat, path_of(fd))) return e;
  return RealFileSystem::fstat(fd, st);
}

int FaultyFileSystem::statfs(const std::string& path, FsSpace& out) {
  if (int e = check(FsOp::statfs, path)) return e;
  return RealFileSystem::statfs(path, out);
}

int FaultyFileSystem::open_dir(const std::string& path, int& fd) {
  if (int e = check(FsOp::open_dir, path)) return e;
  int e = RealFileSystem::open_dir(path, fd);
  if (!e) {
    std::lock_guard<std::mutex> lock(m_);
    // Recorded only on success, when fd is valid; assignment replaces any older path under a
    // reused number.
    fd_paths_[fd] = path;
  }
  return e;
}

int FaultyFileSystem::read_dir(int fd, std::vector<DirName>& names) {
  if (int e = check(FsOp::read_dir, path_of(fd))) return e;
  return RealFileSystem::read_dir(fd, names);
}

int FaultyFileSystem::mkdir(const std::string& path) {
  if (int e = check(FsOp::mkdir, path)) return e;
  return RealFileSystem::mkdir(path);
}

int FaultyFileSystem::rmdir(const std::string& path) {
  if (int e = check(FsOp::rmdir, path)) return e;
  return RealFileSystem::rmdir(path);
}

int FaultyFileSystem::unlink(const std::string& path) {
  if (int e = check(FsOp::unlink, path)) return e;
  return RealFileSystem::unlink(path);
}

int FaultyFileSystem::rename(const std::string& from, const std::string& to, bool replace) {
  if (int e = check(FsOp::rename, from)) return e;
  // Both names are checked, so a rule matching both is counted twice: with skip 1 the source
  // passes and the target fails. If the source fails, the target is not logged.
  if (int e = check(FsOp::rename, to)) return e;
  return RealFileSystem::rename(from, to, replace);
}

int FaultyFileSystem::link(const std::string& from, const std::string& to) {
  if (int e = check(FsOp::link, from)) return e;
  if (int e = check(FsOp::link, to)) return e;
  return RealFileSystem::link(from, to);
}

int FaultyFileSystem::open(const std::string& path, int flags, unsigned mode, int& fd) {
  if (int e = check(FsOp::open, path)) return e;
  int e = RealFileSystem::open(path, flags, mode, fd);
  if (!e) {
    std::lock_guard<std::mutex> lock(m_);
    fd_paths_[fd] = path;
  }
  return e;
}

int FaultyFileSystem::read(int fd, void* buf, size_t n, size_t& got) {
  std::string path = path_of(fd);
  got = 0;
  if (int e = check(FsOp::read, path)) return e;
  size_t want = n;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (read_error_left_ >= 0 && path.find(read_error_part_) != std::string::npos) {
      if (read_error_left_ == 0) return EIO;
      // Shortens the read so the error falls exactly at the limit. With 10 bytes left, reads of 8
      // get 8, then at most 2, then EIO.
      if (int64_t(want) > read_error_left_) want = size_t(read_error_left_);
    }
  }
  int e = RealFileSystem::read(fd, buf, want, got);
  std::lock_guard<std::mutex> lock(m_);
  // Charges what was really read, which may be less than was asked for.
  if (read_error_left_ >= 0 && path.find(read_error_part_) != std::string::npos) read_error_left_ -= int64_t(got);
  return e;
}

int FaultyFileSystem::write(int fd, const void* buf, size_t n, size_t& put) {
  put = 0;
  if (int e = check(FsOp::write, path_of(fd))) return e;
  size_t want = n;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (space_left_ >= 0) {
      if (space_left_ == 0) return ENOSPC;
      // A write that only partly fits succeeds with a small put, as on a real disk; ENOSPC comes
      // with the next call, so callers must look at put.
      if (int64_t(want) > space_left_) want = size_t(space_left_);
    }
  }
  int e = RealFileSystem::write(fd, buf, want, put);
  std::lock_guard<std::mutex> lock(m_);
  // Counted even with no limit set, since bytes_written() reports it.
  written_ += int64_t(put);
  if (space_left_ >= 0) space_left_ -= int64_t(put);
  return e;
}

int FaultyFileSystem::seek(int fd, int64_t offset, int whence, int64_t& pos) {
  if (int e = check(FsOp::seek, path_of(fd))) return e;
  return RealFileSystem::seek(fd, offset, whence, pos);
}

int FaultyFileSystem::close(int fd) {
  std::string path = path_of(fd);
  {
    std::lock_guard<std::mutex> lock(m_);
    // Erased before the real close: once the kernel frees the number, another thread's open may
    // get it and record its path, which a later erase would remove.
    fd_paths_.erase(fd);
  }
  int injected = check(FsOp::close, path);
  int e = RealFileSystem::close(fd);  // the descriptor is released in any case
  // An injected error hides the real result.
  return injected ? injected : e;
}

int FaultyFileSystem::sync(int fd) {
  if (int e = check(FsOp::sync, path_of(fd))) return e;
  return RealFileSystem::sync(fd);
}

int FaultyFileSystem::copy_range(int in_fd, int out_fd, size_t n, size_t& copied) {
  copied = 0;
  const std::string in_path = path_of(in_fd);
  if (int e = check(FsOp::copy_range, in_path)) return e;
  if (int e = check(FsOp::copy_range, path_of(out_fd))) return e;
  // The read-error and full-disk rules hold for the kernel's copy too.
  size_t want = n;
  // These note which budgets applied to this copy, so that only those are charged afterwards.
  bool read_limited = false, space_limited = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (read_error_left_ >= 0 && in_path.find(read_error_part_) != std::string::npos) {
      if (read_error_left_ == 0) return EIO;
      if (int64_t(want) > read_error_left_) want = size_t(read_error_left_);
      read_limited = true;
    }
    if (space_left_ >= 0) {
      if (space_left_ == 0) return ENOSPC;
      // The smaller budget wins: for n 10 with 6 bytes readable and 4 bytes of space, 4 are
      // requested. When both are used up, EIO is answered first.
      if (int64_t(want) > space_left_) want = size_t(space_left_);
      space_limited = true;
    }
  }
  int e = RealFileSystem::copy_range(in_fd, out_fd, want, copied);
  std::lock_guard<std::mutex> lock(m_);
  written_ += int64_t(copied);
  if (read_limited) read_error_left_ -= int64_t(copied);
  if (space_limited) space_left_ -= int64_t(copied);
  return e;
}

int FaultyFileSystem::chmod(const std::string& path, unsigned mode) {
  if (int e = check(FsOp::chmod, path)) return e;
  return RealFileSystem::chmod(path, mode);
}

int FaultyFileSystem::set_times(int fd, int64_t atime_ns, int64_t mtime_ns) {
  if (int e = check(FsOp::set_times, path_of(fd))) return e;
  return RealFileSystem::set_times(fd, atime_ns, mtime_ns);
}

int FaultyFileSystem::get_xattr(const std::string& path, bool follow, const char* attr, std::string& value) {
  if (int e = check(FsOp::get_xattr, path)) return e;
  return RealFileSystem::get_xattr(path, follow, attr, value);
}

int FaultyFileSystem::get_xattr_at(int dirfd, const std::string& dir, const std::string& name, const char* attr,
                                   std::string& value) {
  if (int e = check(FsOp::get_xattr, join(dir, name))) return e;
  return RealFileSystem::get_xattr_at(dirfd, dir, name, attr, value);
}

int FaultyFileSystem::set_xattr(const std::string& path, const char* attr, const std::string& value) {
  if (int e = check(FsOp::set_xattr, path)) return e;
  return RealFileSystem::set_xattr(path, attr, value);
}

}  // namespace platform
