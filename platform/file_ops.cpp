/*
 * Carries out whole-file jobs as short sequences of single steps on the current FileSystem, with a
 * few direct Linux calls beside them. Most functions fetch file_system() once, open a descriptor,
 * check it, move the data and close it again, keeping the first error they meet. AtomicFileWriter
 * holds the state of a replacement in progress: create() must come first, write() may follow
 * repeatedly, and commit() ends it by renaming the temporary file over the target. Its errors
 * stick until the next create(), and its destructor clears away what was not committed. The
 * temporary names carry a process id, which remove_abandoned_temporaries() reads back to find
 * leftovers.
 */
#include "platform/file_ops.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/file_system.h"

namespace platform {

namespace {

// Works on the text alone: "a/b/c" gives "a/b", "/etc" gives "/", and a bare "name" gives ".", so
// the result can be opened as a directory in each case.
std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Every byte of data to fd; a write that puts nothing counts as a full disk.
int write_whole(FileSystem& fs, int fd, const void* data, size_t size) {
  // The loop is needed because a FileSystem may accept fewer bytes than offered and still answer
  // 0; an error behind a short write then comes from the next round. Size 0 makes no write call
  // and answers 0.
  const char* p = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    size_t put = 0;
    if (int err = fs.write(fd, p + done, size - done, put)) return err;
    if (put == 0) return ENOSPC;
    done += put;
  }
  return 0;
}

}  // namespace

namespace {

constexpr const char* temporary_prefix = ".foldrix-";

// The writer's process id of a temporary name ".foldrix-PID-XXXXXX"; 0 for
// any other name.
long temporary_writer(const std::string& name) {
  const std::string prefix = temporary_prefix;
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  size_t i = prefix.size();
  long pid = 0;
  size_t digits = 0;
  // Ten digits at most keep the sum well inside a 64-bit long. With an eleventh digit the
  // character after the loop is no '-', so the name is turned down.
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && digits < 10) {
    pid = pid * 10 + (name[i++] - '0');
    ++digits;
  }
  // Exactly six characters must follow the second '-', matching the six hex digits that create()
  // writes: ".foldrix-1234-00ab3f" gives 1234, while a five-digit ending gives 0.
  if (digits == 0 || i >= name.size() || name[i] != '-' || name.size() - i - 1 != 6) return 0;
  for (size_t k = i + 1; k < name.size(); ++k)
    if (!std::isxdigit(static_cast<unsigned char>(name[k]))) return 0;
  return pid;
}

// Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH counts as gone;
// EPERM means a live process of another user, whose file must stay.
bool process_gone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

int AtomicFileWriter::create(const std::string& host_path) {
  // A writer can be used again: an unfinished temporary file is closed and removed before its name
  // is overwritten, and the sticky error starts afresh.
  abandon();
  error_ = 0;
  FileSystem& fs = file_system();
  const std::string dir = directory_of(host_path);
  // The writer's process id in the name tells a later writer whether a
  // temporary file left behind still has its writer.
  const std::string stem =
      (dir == "/" ? std::string() : dir) + "/" + temporary_prefix + std::to_string(static_cast<long>(::getpid())) + "-";
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  int err = EEXIST;
  // Only EEXIST, a name already taken, draws another suffix; success or any other error ends the
  // loop. After 100 taken names the caller gets EEXIST.
  for (int tries = 0; tries < 100 && err == EEXIST; ++tries) {
    char suffix[16];
    // The mask leaves 24 bits, so %06llx prints exactly six digits, for example 0xAB3F as
    // "00ab3f"; temporary_writer() depends on that length.
    std::snprintf(suffix, sizeof suffix, "%06llx", static_cast<unsigned long long>(rng() & 0xFFFFFF));
    temp_ = stem + suffix;
    err = fs.open(temp_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, fd_);
  }
  // Nothing was created here, so the members go back to the closed state and a later abandon() has
  // nothing to remove.
  if (err) {
    fd_ = -1;
    temp_.clear();
    return error_ = err;
  }
  target_ = host_path;
  return 0;
}

int AtomicFileWriter::write(const void* data, size_t size) {
  // The first failure is answered again without touching the file, so data after a gap is never
  // written and commit() sees the error even if the caller ignored it.
  if (error_) return error_;
  if (fd_ < 0) return error_ = EBADF;
  return error_ = write_whole(file_system(), fd_, data, size);
}

int AtomicFileWriter::commit(mode_t mode, bool flush) {
  if (fd_ < 0) return error_ ? error_ : (error_ = EBADF);
  FileSystem& fs = file_system();
  // Starting from the stored error lets a failed write skip the mode, the sync and the rename,
  // while the close and the removal of the temporary file still take place.
  int err = error_;
  if (err == 0) err = fs.chmod(temp_, mode);
  if (err == 0 && flush) err = fs.sync(fd_);
  const int close_err = fs.close(fd_);
  // Cleared right after the close, whatever it answered, so that the destructor's abandon() does
  // not close the same number a second time.
  fd_ = -1;
  if (err == 0) err = close_err;
  // Comes last because the rename is what makes the new contents visible under the target's name;
  // any earlier error leaves the target as it was.
  if (err == 0) err = fs.rename(temp_, target_, true);
  if (err != 0) fs.unlink(temp_);
  temp_.clear();
  return error_ = err;
}

void AtomicFileWriter::abandon() {
  if (fd_ < 0) return;
  FileSystem& fs = file_system();
  fs.close(fd_);
  fd_ = -1;
  fs.unlink(temp_);
  temp_.clear();
}

int write_file_atomically(const std::string& host_path, const std::string& contents, mode_t mode) {
  AtomicFileWriter out;
  // The early returns need no cleanup of their own: the destructor of out removes the temporary
  // file.
  if (int err = out.create(host_path)) return err;
  if (int err = out.write(contents.data(), contents.size())) return err;
  return out.commit(mode);
}

int remove_abandoned_temporaries(const std::string& host_path) {
  FileSystem& fs = file_system();
  const std::string dir = directory_of(host_path);
  int fd = -1;
  if (fs.open_dir(dir, fd) != 0) return 0;
  std::vector<DirName> names;
  fs.read_dir(fd, names);
  fs.close(fd);
  int removed = 0;
  for (const DirName& n : names) {
    long pid = temporary_writer(n.name);
    // This process's own id is skipped because another of its writers may still be at work. Names
    // that are no temporaries give 0 and drop out here too.
    if (pid <= 0 || pid == static_cast<long>(::getpid()) || !process_gone(pid)) continue;
    FileStat st;
    const std::string path = (dir == "/" ? std::string() : dir) + "/" + n.name;
    // The status is taken without following links, so a symbolic link or a directory that happens
    // to bear such a name is left alone.
    if (fs.stat(path, false, st) != 0 || !st.is_regular()) continue;
    if (fs.unlink(path) == 0) ++removed;
  }
  return removed;
}

namespace {

// Appends what is left of an open file to contents (unless err is already
// set) and closes it: the first error, else the close's.
int read_to_end_and_close(FileSystem& fs, int fd, std::string& contents, int err) {
  char buf[65536];
  while (!err) {
    size_t got = 0;
    err = fs.read(fd, buf, sizeof buf, got);
    if (err || got == 0) break;
    contents.append(buf, got);
  }
  const int close_err = fs.close(fd);
  return err ? err : close_err;
}

}  // namespace

int read_whole_file(const std::string& host_path, std::string& contents) {
  bool opened = false;
  return read_whole_file(host_path, contents, opened);
}

int read_whole_file(const std::string& host_path, std::string& contents, bool& opened) {
  FileSystem& fs = file_system();
  contents.clear();
  int fd = -1;
  opened = false;
  if (int err = fs.open(host_path, O_RDONLY, 0, fd)) return err;
  opened = true;
  return read_to_end_and_close(fs, fd, contents, 0);
}

// The owner and mode come from the open descriptor rather than from the name, so the file that is
// checked is the one that is read, even if the name is replaced meanwhile.
int read_own_file(const std::string& host_path, std::string& contents) {
  FileSystem& fs = file_system();
  contents.clear();
  int fd = -1;
  if (int err = open_for_reading(host_path, false, fd)) return err;
  struct stat st {};
  int err = ::fstat(fd, &st) != 0 ? errno : 0;
  if (!err && (st.st_uid != ::geteuid() || (st.st_mode & S_IWOTH))) err = EPERM;
  return read_to_end_and_close(fs, fd, contents, err);
}

int open_for_reading(const std::string& host_path, bool follow_links, int& fd) {
  FileStat st;
  return open_for_reading(host_path, follow_links, fd, st);
}

int open_for_reading(const std::string& host_path, bool follow_links, int& fd, FileStat& st) {
  FileSystem& fs = file_system();
  fd = -1;
  // Non-blocking, so that a FIFO put in the file's place cannot hang the open.
  const int flags = O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW);
  int h = -1;
  if (int err = fs.open(host_path, flags, 0, h)) return err;
  // Checked on the open handle, and fd is set only once everything has passed, so a caller that
  // gets an error holds no descriptor to close.
  int err = fs.fstat(h, st);
  if (err == 0 && !st.is_regular()) err = EACCES;
  if (err) {
    fs.close(h);
    return err;
  }
  // Of the status flags only O_NONBLOCK was set (the others are no status
  // flags): clearing them all clears it.
  ::fcntl(h, F_SETFL, 0);
  fd = h;
  return 0;
}

int open_for_overwrite(const std::string& host_path, int& fd) {
  FileSystem& fs = file_system();
  fd = -1;
  int h = -1;
  // There is no O_TRUNC: the old blocks have to stay with the file to be overwritten. O_NONBLOCK
  // makes a FIFO without a reader fail at once instead of waiting for one.
  if (int err = fs.open(host_path, O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0, h)) return err;
  FileStat st;
  int err = fs.fstat(h, st);
  if (err == 0 && !st.is_regular()) err = EACCES;
  if (err == 0 && st.nlink != 1) err = EMLINK;
  if (err) {
    fs.close(h);
    return err;
  }
  fd = h;
  return 0;
}

int copy_data(int in_fd, int out_fd, const CopyBetween& between, int64_t& done) {
  FileSystem& fs = file_system();
  constexpr size_t chunk = size_t(64) << 20;
  done = 0;
  bool kernel = true;
  std::vector<char> buf;
  for (;;) {
    if (kernel) {
      size_t copied = 0;
      // Both ways of copying move the descriptors' own positions, so after a switch the reads go
      // on where the kernel's copy stopped and done keeps counting.
      const int err = fs.copy_range(in_fd, out_fd, chunk, copied);
      if (err == ENOSYS || err == EXDEV || err == EINVAL || err == EOPNOTSUPP) {
        // Nothing of this call reached the output: go on by reads and writes.
        kernel = false;
        continue;
      }
      if (err) return err;
      if (copied == 0) return 0;
      done += int64_t(copied);
    } else {
      // The buffer is allocated only when the fallback is first used.
      if (buf.empty()) buf.resize(size_t(1) << 20);
      size_t got = 0;
      if (int err = fs.read(in_fd, buf.data(), buf.size(), got)) return err;
      if (got == 0) return 0;
      if (int err = write_whole(fs, out_fd, buf.data(), got)) return err;
      done += int64_t(got);
    }
    // Asked after the last chunk as well, since the end shows only in the next round; a false
    // there gives ECANCELED although all bytes have been copied.
    if (between && !between(done)) return ECANCELED;
  }
}

int copy_file_atomically(const std::string& source, const std::string& target) {
  FileSystem& fs = file_system();
  int in = -1;
  if (int err = open_for_reading(source, true, in)) return err;
  FileStat src;
  int err = fs.fstat(in, src);
  AtomicFileWriter out;
  if (err == 0) err = out.create(target);
  int64_t done = 0;
  if (err == 0) err = copy_data(in, out.fd(), nullptr, done);
  // The size was taken before the copy, so a source that grew or shrank meanwhile is refused: 1000
  // bytes expected and 900 copied gives EIO, and the target stays as it was.
  if (err == 0 && done != src.size) err = EIO;
  fs.close(in);
  if (err) return err;
  // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes
  // 0644.
  return out.commit(src.mode & 07777);
}

int flush_file(const std::string& host_path) {
  FileSystem& fs = file_system();
  int fd = -1;
  // A read-only descriptor is enough for a sync on Linux, so the file need not be writable.
  if (int err = fs.open(host_path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0, fd)) return err;
  const int err = fs.sync(fd);
  const int close_err = fs.close(fd);
  return err ? err : close_err;
}

bool same_file(const std::string& a, const std::string& b) {
  FileStat sa, sb;
  // Inode numbers are unique only within one file system, hence the device is compared too. A name
  // whose status cannot be had makes the answer false.
  return file_system().stat(a, true, sa) == 0 && file_system().stat(b, true, sb) == 0 && sa.dev == sb.dev &&
         sa.ino == sb.ino;
}

int rename_file(const std::string& from, const std::string& to, bool replace) {
  FileSystem& fs = file_system();
  const int err = fs.rename(from, to, replace);
  // EINVAL and ENOSYS are the answers of a file system or kernel without the no-replace flag.
  // EINVAL can also mean a directory moved into itself; the plain rename below then fails the same
  // way.
  if (replace || (err != EINVAL && err != ENOSYS)) return err;
  // A file system without the no-replace rename: refuse an existing target
  // ourselves.
  FileStat st;
  // Links are not followed, so a symbolic link that points nowhere still counts as an existing
  // target.
  if (fs.stat(to, false, st) == 0) return EEXIST;
  return fs.rename(from, to, true);
}

int link_file(const std::string& from, const std::string& to) { return file_system().link(from, to); }

int remove_file(const std::string& host_path) { return file_system().unlink(host_path); }

bool file_exists(const std::string& host_path, bool follow_links) {
  FileStat st;
  // Any failure of the status call reads as absent, including a directory on the way that may not
  // be searched.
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
  // The type is tested first because directories usually carry execute bits as well, which there
  // mean the right to search.
  return is_regular_file(host_path) && ::access(host_path.c_str(), X_OK) == 0;
}

std::FILE* create_private_file(const std::string& host_path) {
  int fd = -1;
  if (file_system().open(host_path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600, fd) != 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "w");
  // On success the stream owns the descriptor and fclose() closes it; when fdopen() fails it is
  // still open and has to be closed here.
  if (!f) file_system().close(fd);
  return f;
}

int append_private_file(const std::string& host_path, const std::string& data) {
  FileSystem& fs = file_system();
  int fd = -1;
  // O_APPEND puts each write at the current end of the file, so lines added by another process in
  // between are not overwritten.
  if (int err = fs.open(host_path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, 0600, fd)) return err;
  const int err = write_whole(fs, fd, data.data(), data.size());
  const int close_err = fs.close(fd);
  return err ? err : close_err;
}

int open_private_output(const std::string& host_path, bool append, int& fd) {
  fd = -1;
  return file_system().open(host_path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (append ? O_APPEND : O_TRUNC),
                            0600, fd);
}

int write_all(int fd, const void* data, size_t size) { return write_whole(file_system(), fd, data, size); }

int write_new_private_file(const std::string& host_path, const std::string& data, bool& created) {
  FileSystem& fs = file_system();
  int fd = -1;
  created = false;
  if (int err = fs.open(host_path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, fd)) return err;
  created = true;
  int err = write_whole(fs, fd, data.data(), data.size());
  const int close_err = fs.close(fd);
  if (err == 0) err = close_err;
  // Reached only when this call created the file; an existing one fails the exclusive open with
  // EEXIST above and is not removed.
  if (err != 0) fs.unlink(host_path);
  return err;
}

std::string program_directory() {
  char buf[4096];
  // readlink() adds no terminating zero, so the string is built from the length it returns.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return directory_of(std::string(buf, static_cast<size_t>(n)));
}

}  // namespace platform
