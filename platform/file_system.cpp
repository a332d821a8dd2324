/*
 * Puts Linux system calls behind the FileSystem interface: each RealFileSystem method answers 0 or
 * an errno and hands its results back through reference parameters. Methods that take a path first
 * pass it through PathAt, which turns an overlong one into a directory handle and a shorter rest.
 * Calls that work on a descriptor leave its ownership with the caller. The pointer current_fs
 * decides which implementation file_system() returns; it starts at the real one and
 * set_file_system() can exchange it while the program runs.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

// The switch has no default, so a compiler with switch warnings can point out an operation that
// was added without a name. A value outside the list gives "?".
const char* fs_op_name(FsOp op) {
  switch (op) {
    case FsOp::stat: return "stat";
    case FsOp::statfs: return "statfs";
    case FsOp::open_dir: return "open_dir";
    case FsOp::read_dir: return "read_dir";
    case FsOp::mkdir: return "mkdir";
    case FsOp::rmdir: return "rmdir";
    case FsOp::unlink: return "unlink";
    case FsOp::rename: return "rename";
    case FsOp::link: return "link";
    case FsOp::open: return "open";
    case FsOp::read: return "read";
    case FsOp::write: return "write";
    case FsOp::seek: return "seek";
    case FsOp::close: return "close";
    case FsOp::chmod: return "chmod";
    case FsOp::set_times: return "set_times";
    case FsOp::get_xattr: return "get_xattr";
    case FsOp::set_xattr: return "set_xattr";
    case FsOp::sync: return "sync";
    case FsOp::copy_range: return "copy_range";
  }
  return "?";
}

namespace {

// Nanoseconds since 1970 in one number: 2 s and 5 ns give 2000000005.
int64_t ns_of(const struct statx_timestamp& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

void fill(const struct statx& sx, FileStat& st) {
  st.mode = sx.stx_mode;
  st.dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  st.ino = sx.stx_ino;
  st.nlink = sx.stx_nlink;
  st.size = int64_t(sx.stx_size);
  st.blocks = int64_t(sx.stx_blocks);
  st.atime_ns = ns_of(sx.stx_atime);
  st.mtime_ns = ns_of(sx.stx_mtime);
  // Not every file system records a birth time; the returned mask tells whether the field was
  // filled, and 0 stands for unknown.
  st.btime_ns = (sx.stx_mask & STATX_BTIME) ? ns_of(sx.stx_btime) : 0;
}

constexpr unsigned statx_mask = STATX_BASIC_STATS | STATX_BTIME;

// st is written only on success, so after an error it still holds what the caller had in it.
int do_statx(int dirfd, const char* path, int flags, FileStat& st) {
  struct statx sx;
  if (::statx(dirfd, path, flags | AT_STATX_SYNC_AS_STAT, statx_mask, &sx) != 0) return errno;
  fill(sx, st);
  return 0;
}

// getxattrat() exists from Linux 6.13 on; older kernels take the full path.
#if defined(__x86_64__)
constexpr long getxattrat_nr = 464;
// The argument block the system call reads, passed together with its size; the buffer's address
// travels as a 64-bit integer.
struct XattrArgs {
  uint64_t value;
  uint32_t size;
  uint32_t flags;
};
// Goes from false to true only and is shared by all threads. Relaxed order is enough because no
// other data depends on it: a thread that sees the old value merely tries the call once more.
std::atomic<bool> getxattrat_missing{false};
#endif

// Reads errno, so nothing that may change it can come between the system call and this. A count of
// 0 is a present but empty value, not an error.
int value_of(ssize_t n, std::string& value, const char* buf) {
  if (n < 0) return errno;
  value.assign(buf, size_t(n));
  return 0;
}

// A path as one system call can take it: one shorter than the system's
// limit as it is; a longer one (a directory deeper than the limit) from a
// handle on a directory part of the way down, opened a step at a time, and
// the rest of the path from there. The steps are short enough that the rest
// can also be named through /proc for the calls that take no handle.
class PathAt {
 public:
  explicit PathAt(const std::string& path) : rest_(path) {
    constexpr size_t step = 3800;
    while (rest_.size() >= step && error_ == 0) {
      // Cuts at the last slash at or before position 3800. For a path of 5000 bytes with that
      // slash at 3795, the first 3795 bytes are opened as a directory and the remaining 1204 fit
      // in one call, so the loop ends.
      size_t cut = rest_.rfind('/', step);
      // No usable slash means a single component longer than a step, which cannot be divided.
      if (cut == std::string::npos || cut == 0) {
        error_ = ENAMETOOLONG;
        break;
      }
      std::string head = rest_.substr(0, cut);
      // O_PATH gives a handle that serves only as a starting point, so the directory need not be
      // readable. The first head of an absolute path ignores the current directory; later ones
      // start from the handle before.
      int fd = ::openat(fd_, head.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) {
        error_ = errno;
        break;
      }
      // The old handle is closed only now because the new one was opened relative to it.
      if (fd_ != AT_FDCWD) ::close(fd_);
      fd_ = fd;
      rest_.erase(0, cut + 1);
    }
  }
  ~PathAt() {
    if (fd_ != AT_FDCWD) ::close(fd_);
  }
  PathAt(const PathAt&) = delete;
  PathAt& operator=(const PathAt&) = delete;

  int error() const { return error_; }
  int fd() const { return fd_; }
  const char* name() const { return rest_.c_str(); }
  // The whole path as a path name for the calls without a handle.
  std::string path() const {
    // Good only while this object lives, since the text names its descriptor. The prefix adds some
    // 25 bytes at most to a rest below 3800, which stays under the limit of 4096.
    return fd_ == AT_FDCWD ? rest_ : "/proc/self/fd/" + std::to_string(fd_) + "/" + rest_;
  }

 private:
  int fd_ = AT_FDCWD;
  std::string rest_;
  int error_ = 0;
};

// Takes the call's result as its argument, so errno is read straight after it; the PathAt objects
// of the caller close their handles only once the answer has been computed.
int result_of(int r) { return r == 0 ? 0 : errno; }

}  // namespace

int RealFileSystem::stat(const std::string& path, bool follow, FileStat& st) {
  PathAt at(path);
  if (at.error()) return at.error();
  return do_statx(at.fd(), at.name(), follow ? 0 : AT_SYMLINK_NOFOLLOW, st);
}

// The handle and the name are enough here, so the directory's path goes unused. A symbolic link is
// described itself, not followed.
int RealFileSystem::stat_at(int dirfd, const std::string&, const std::string& name, FileStat& st) {
  return do_statx(dirfd, name.c_str(), AT_SYMLINK_NOFOLLOW, st);
}

// With AT_EMPTY_PATH an empty name means the descriptor itself.
int RealFileSystem::fstat(int fd, FileStat& st) { return do_statx(fd, "", AT_EMPTY_PATH, st); }

int RealFileSystem::statfs(const std::string& path, FsSpace& out) {
  struct statfs sf;
  PathAt at(path);
  if (at.error()) return at.error();
  // statfs() takes no directory handle, so the path form of PathAt is used.
  if (::statfs(at.path().c_str(), &sf) != 0) return errno;
  // The block counts are in units of f_frsize; where that is reported as 0, f_bsize takes its
  // place.
  out.unit_bytes = sf.f_frsize ? uint64_t(sf.f_frsize) : uint64_t(sf.f_bsize);
  out.units = sf.f_blocks;
  // f_bavail is what ordinary users may still fill, while f_bfree also counts the blocks reserved
  // for the superuser.
  out.units_free = sf.f_bavail;
  out.units_unused = sf.f_bfree;
  out.fs_type = uint64_t(sf.f_type);
  return 0;
}

int RealFileSystem::open_dir(const std::string& path, int& fd) {
  PathAt at(path);
  if (at.error()) return at.error();
  fd = ::openat(at.fd(), at.name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  return fd < 0 ? errno : 0;
}

// Appends to names without clearing it, and what was read before an error stays there. Reading
// moves the directory's position, so a second call on the same descriptor finds nothing more.
int RealFileSystem::read_dir(int fd, std::vector<DirName>& names) {
  // getdents64 straight into a large buffer: one call per 32 KB of names.
  alignas(8) char buf[32768];
  for (;;) {
    long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    for (long pos = 0; pos < n;) {
      struct Dirent64 {
        uint64_t d_ino;
        int64_t d_off;
        unsigned short d_reclen;
        unsigned char d_type;
        // Stands for a name of any length that ends in a zero byte. It begins at offset 19,
        // whereas sizeof the struct is padded to 24, hence the offsetof below.
        char d_name[1];
      };
      const auto* d = reinterpret_cast<const Dirent64*>(buf + pos);
      const char* nm = buf + pos + offsetof(Dirent64, d_name);
      // Leaves out "." and "..", but keeps other names with a leading dot. The type byte is passed
      // on as it comes; some file systems report it as unknown.
      if (!(nm[0] == '.' && (nm[1] == 0 || (nm[1] == '.' && nm[2] == 0)))) names.push_back({nm, d->d_type});
      // Records differ in length, so the step is the one the kernel gives, padding included.
      pos += d->d_reclen;
    }
  }
}

int RealFileSystem::mkdir(const std::string& path) {
  PathAt at(path);
  // The process's umask takes its bits away from 0777.
  return at.error() ? at.error() : result_of(::mkdirat(at.fd(), at.name(), 0777));
}

int RealFileSystem::rmdir(const std::string& path) {
  PathAt at(path);
  return at.error() ? at.error() : result_of(::unlinkat(at.fd(), at.name(), AT_REMOVEDIR));
}

int RealFileSystem::unlink(const std::string& path) {
  PathAt at(path);
  return at.error() ? at.error() : result_of(::unlinkat(at.fd(), at.name(), 0));
}

int RealFileSystem::rename(const std::string& from, const std::string& to, bool replace) {
  PathAt a(from), b(to);
  if (a.error() || b.error()) return a.error() ? a.error() : b.error();
  if (replace) return result_of(::renameat(a.fd(), a.name(), b.fd(), b.name()));
  // The kernel tests and renames in one step and answers EEXIST for a taken name. A file system
  // that lacks the flag answers EINVAL, which rename_file() handles.
  return result_of(::renameat2(a.fd(), a.name(), b.fd(), b.name(), RENAME_NOREPLACE));
}

int RealFileSystem::link(const std::string& from, const std::string& to) {
  PathAt a(from), b(to);
  if (a.error() || b.error()) return a.error() ? a.error() : b.error();
  // With flags 0 a symbolic link gets the second name itself, not the file it points to.
  return result_of(::linkat(a.fd(), a.name(), b.fd(), b.name(), 0));
}

int RealFileSystem::open(const std::string& path, int flags, unsigned mode, int& fd) {
  PathAt at(path);
  if (at.error()) return at.error();
  do {
    // O_CLOEXEC is added for every caller, so descriptors opened here do not pass to programs
    // started later.
    fd = ::openat(at.fd(), at.name(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? errno : 0;
}

int RealFileSystem::read(int fd, void* buf, size_t n, size_t& got) {
  got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, static_cast<char*>(buf) + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      // An error after some bytes is held back: with 4096 bytes read before it the answer is 0 and
      // got is 4096, and the next call runs into the error. Therefore only got 0 with answer 0
      // means the end, not a short count.
      return got ? 0 : errno;
    }
    if (r == 0) break;
    got += size_t(r);
  }
  return 0;
}

int RealFileSystem::write(int fd, const void* buf, size_t n, size_t& put) {
  put = 0;
  while (put < n) {
    ssize_t w = ::write(fd, static_cast<const char*>(buf) + put, n - put);
    if (w < 0) {
      if (errno == EINTR) continue;
      // As in read(), bytes already written are reported first, so the caller has to compare put
      // with n and call again for the rest, as write_whole() does.
      return put ? 0 : errno;
    }
    put += size_t(w);
  }
  return 0;
}

int RealFileSystem::seek(int fd, int64_t offset, int whence, int64_t& pos) {
  off_t r = ::lseek(fd, off_t(offset), whence);
  if (r < 0) return errno;
  pos = int64_t(r);
  return 0;
}

int RealFileSystem::close(int fd) {
  // A close that fails still releases the descriptor; its error is reported.
  return ::close(fd) == 0 ? 0 : (errno == EINTR ? 0 : errno);
}

int RealFileSystem::sync(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int RealFileSystem::copy_range(int in_fd, int out_fd, size_t n, size_t& copied) {
  copied = 0;
  for (;;) {
    // Null offsets make the call use and advance both files' own positions, on which copy_data()
    // relies. One call may copy less than n; 0 with no error means the end of the input.
    const ssize_t r = ::copy_file_range(in_fd, nullptr, out_fd, nullptr, n, 0);
    if (r >= 0) {
      copied = static_cast<size_t>(r);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int RealFileSystem::chmod(const std::string& path, unsigned mode) {
  PathAt at(path);
  // Flags 0 follows a symbolic link, so the mode of its target is changed.
  return at.error() ? at.error() : result_of(::fchmodat(at.fd(), at.name(), mode, 0));
}

int RealFileSystem::set_times(int fd, int64_t atime_ns, int64_t mtime_ns) {
  struct timespec ts[2];
  auto put = [](struct timespec& t, int64_t ns) {
    // A negative time means leave this one as it is. Otherwise the number is split: 1500000000
    // becomes 1 s and 500000000 ns.
    if (ns < 0) {
      t.tv_sec = 0;
      t.tv_nsec = UTIME_OMIT;
    } else {
      t.tv_sec = time_t(ns / 1000000000);
      t.tv_nsec = long(ns % 1000000000);
    }
  };
  put(ts[0], atime_ns);
  put(ts[1], mtime_ns);
  return ::futimens(fd, ts) == 0 ? 0 : errno;
}

int RealFileSystem::get_xattr(const std::string& path, bool follow, const char* attr, std::string& value) {
  char buf[256];
  PathAt at(path);
  if (at.error()) return at.error();
  const std::string p = at.path();
  // A value longer than the 256-byte buffer is not cut short but answers ERANGE.
  ssize_t n = follow ? ::getxattr(p.c_str(), attr, buf, sizeof buf) : ::lgetxattr(p.c_str(), attr, buf, sizeof buf);
  return value_of(n, value, buf);
}

int RealFileSystem::get_xattr_at(int dirfd, const std::string& dir, const std::string& name, const char* attr,
                                 std::string& value) {
  char buf[256];
  // Reports failure the way a system call does, by -1 and errno, so that value_of() can treat both
  // routes alike.
  auto by_path = [&]() -> ssize_t {
    PathAt at(dir == "/" ? "/" + name : dir + "/" + name);
    if (at.error()) {
      errno = at.error();
      return -1;
    }
    return ::lgetxattr(at.path().c_str(), attr, buf, sizeof buf);
  };
#if defined(__x86_64__)
  if (!getxattrat_missing.load(std::memory_order_relaxed)) {
    XattrArgs args{reinterpret_cast<uint64_t>(buf), sizeof buf, 0};
    long n = ::syscall(getxattrat_nr, dirfd, name.c_str(), AT_SYMLINK_NOFOLLOW, attr, &args, sizeof args);
    if (n >= 0) return value_of(ssize_t(n), value, buf);
    int e = errno;
    // Any other error, such as ENODATA for a missing attribute, is the real answer and needs no
    // second try.
    if (e != ENOSYS && e != EPERM && e != EINVAL) return e;
    // An old kernel, or a filter that refuses the call: the path form
    // answers, and is used from now on when it answers otherwise.
    ssize_t m = by_path();
    // EPERM or EINVAL may also be the file's own answer. If the path form fails with the same
    // error the call is kept; if it succeeds or fails differently, the call itself was refused and
    // is not tried again.
    if (e == ENOSYS || m >= 0 || errno != e) getxattrat_missing.store(true, std::memory_order_relaxed);
    return value_of(m, value, buf);
  }
#else
  (void)dirfd;
#endif
  return value_of(by_path(), value, buf);
}

int RealFileSystem::set_xattr(const std::string& path, const char* attr, const std::string& value) {
  PathAt at(path);
  if (at.error()) return at.error();
  const std::string p = at.path();
  // An empty value stands for no attribute at all: it is removed, and one that was not there
  // counts as done.
  if (value.empty()) {
    if (::removexattr(p.c_str(), attr) == 0 || errno == ENODATA) return 0;
    return errno;
  }
  return ::setxattr(p.c_str(), attr, value.data(), value.size(), 0) == 0 ? 0 : errno;
}

namespace {
RealFileSystem real_fs;
std::atomic<FileSystem*> current_fs{&real_fs};
}  // namespace

// The acquire here pairs with the release in set_file_system(), so a thread that sees a new
// pointer also sees the object as it was set up before the switch.
FileSystem& file_system() { return *current_fs.load(std::memory_order_acquire); }

// Null brings the real file system back. Only the pointer is kept, so the object must outlive its
// use, including operations that fetched the reference before a switch and go on with it.
void set_file_system(FileSystem* fs) { current_fs.store(fs ? fs : &real_fs, std::memory_order_release); }

}  // namespace platform
