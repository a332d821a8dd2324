#pragma once
// The Linux calls under the file services, behind one interface, so that a
// test can put a fault-injecting file system in place of the real one and
// prove that no failure is lost on the way up. Every call answers 0 or an
// errno value; the file services turn those into the system's result codes
// through one table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct FileStat {
  uint32_t mode = 0;  // file type and permission bits
  uint64_t dev = 0;
  uint64_t ino = 0;
  uint64_t nlink = 0;
  int64_t size = 0;
  int64_t blocks = 0;  // 512-byte units allocated
  int64_t atime_ns = 0;
  int64_t mtime_ns = 0;
  int64_t btime_ns = 0;  // 0 when the file system does not keep it

  bool is_directory() const { return (mode & 0170000) == 0040000; }
  bool is_regular() const { return (mode & 0170000) == 0100000; }
};

struct FsSpace {
  uint64_t unit_bytes = 0;  // fragment size
  uint64_t units = 0;
  uint64_t units_free = 0;    // free for an ordinary user
  uint64_t units_unused = 0;  // not in use, the blocks kept for the system included
  uint64_t fs_type = 0;     // the file system's magic number
};

struct DirName {
  std::string name;
  unsigned char type = 0;  // DT_* of the directory entry, DT_UNKNOWN when not known
};

enum class FsOp {
  stat,
  statfs,
  open_dir,
  read_dir,
  mkdir,
  rmdir,
  unlink,
  rename,
  link,
  open,
  read,
  write,
  seek,
  close,
  chmod,
  set_times,
  get_xattr,
  set_xattr,
  sync,
  copy_range,
};
const char* fs_op_name(FsOp op);

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int stat(const std::string& path, bool follow, FileStat& st) = 0;
  // The entry `name` of the open directory dirfd (whose path is dir); never
  // follows a symbolic link.
  virtual int stat_at(int dirfd, const std::string& dir, const std::string& name, FileStat& st) = 0;
  virtual int fstat(int fd, FileStat& st) = 0;
  virtual int statfs(const std::string& path, FsSpace& out) = 0;
  // A directory opened for reading its names (the path itself may be a link).
  virtual int open_dir(const std::string& path, int& fd) = 0;
  // Every name of the directory but "." and "..".
  virtual int read_dir(int fd, std::vector<DirName>& names) = 0;
  virtual int mkdir(const std::string& path) = 0;
  virtual int rmdir(const std::string& path) = 0;
  virtual int unlink(const std::string& path) = 0;
  // Without replace an existing target answers EEXIST.
  virtual int rename(const std::string& from, const std::string& to, bool replace) = 0;
  // A hard link; an existing target answers EEXIST.
  virtual int link(const std::string& from, const std::string& to) = 0;
  virtual int open(const std::string& path, int flags, unsigned mode, int& fd) = 0;
  virtual int read(int fd, void* buf, size_t n, size_t& got) = 0;
  // Writes as much as it can; an error after part of the data answers 0 with
  // the short count, the next call answers the error.
  virtual int write(int fd, const void* buf, size_t n, size_t& put) = 0;
  virtual int seek(int fd, int64_t offset, int whence, int64_t& pos) = 0;
  virtual int close(int fd) = 0;
  // Puts the file's data on the disk.
  virtual int sync(int fd) = 0;
  // Copies up to n bytes from the current place of in_fd to the current
  // place of out_fd inside the kernel; copied 0 with answer 0 is the end of
  // the input. ENOSYS, EXDEV, EINVAL, EOPNOTSUPP: the pair cannot be copied
  // this way (read and write instead).
  virtual int copy_range(int in_fd, int out_fd, size_t n, size_t& copied) = 0;
  virtual int chmod(const std::string& path, unsigned mode) = 0;
  // Times in nanoseconds since the epoch; a negative time is left unchanged.
  virtual int set_times(int fd, int64_t atime_ns, int64_t mtime_ns) = 0;
  virtual int get_xattr(const std::string& path, bool follow, const char* attr, std::string& value) = 0;
  virtual int get_xattr_at(int dirfd, const std::string& dir, const std::string& name, const char* attr,
                           std::string& value) = 0;
  // Follows a link; an empty value removes the attribute.
  virtual int set_xattr(const std::string& path, const char* attr, const std::string& value) = 0;
};

// The real calls.
class RealFileSystem : public FileSystem {
 public:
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
};

// The file system every file service uses.
FileSystem& file_system();
// Installs fs (nullptr puts the real one back). Tests switch while no
// worker runs.
void set_file_system(FileSystem* fs);

// Installs a file system for the life of the object.
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystem& fs) { set_file_system(&fs); }
  ~ScopedFileSystem() { set_file_system(nullptr); }
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;
};

}  // namespace platform
