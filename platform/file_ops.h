#pragma once
// The file operations the program builds on, on Linux paths: every step goes
// through the file system in use (platform/file_system.h), so that a test can
// make any of them fail and see what survives. Each answers 0 or the errno of
// the failing step (os2_error turns it into a result code).
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/file_system.h"

namespace platform {

// Rewrites a file safely: the new contents go to a temporary file in the
// same directory (named with the writer's process id), every write and the
// close are checked, and only then is it renamed over the old file. On
// failure the old file is untouched.
int write_file_atomically(const std::string& host_path, const std::string& contents, mode_t mode = 0644);
// Removes the temporary files that writers which are gone left in the
// directory of host_path (a write killed half-way); answers how many.
int remove_abandoned_temporaries(const std::string& host_path);
// The whole file.
int read_whole_file(const std::string& host_path, std::string& contents);
// The same; opened tells a file that cannot be opened from one whose
// reading failed.
int read_whole_file(const std::string& host_path, std::string& contents, bool& opened);
// The same for a file that is written while it grows: create() makes the
// temporary file beside the target (afresh, never through a symbolic link,
// owner only), write() appends to it, commit() sets the mode, checks the
// sync and the close and only then renames it over the target; abandon()
// (and the destructor) removes it. Each answers 0 or an errno; after a
// failure every later step answers the first error.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter() { abandon(); }
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  int create(const std::string& host_path);
  int write(const void* data, size_t size);
  // flush false leaves the data to the system's write-back (a copy whose
  // source stays; the rename still comes only after a checked close).
  int commit(mode_t mode, bool flush = true);
  void abandon();
  bool is_open() const { return fd_ >= 0; }
  int error() const { return error_; }
  // The temporary file's descriptor and path (for data copied into it and
  // its times and attributes set before commit).
  int fd() const { return fd_; }
  const std::string& temporary_path() const { return temp_; }

 private:
  std::string target_, temp_;
  int fd_ = -1;
  int error_ = 0;
};
// Reads a regular file that only its owner may change and that is the
// caller's own (a file of commands to run): 0, EPERM when it is another's
// or others may write it, ELOOP for a symbolic link, else the open's or the
// read's errno.
int read_own_file(const std::string& host_path, std::string& contents);
// Opens a regular file for reading (read it with file_system().read, close
// it with file_system().close): 0 with fd, EACCES for anything but a
// regular file (never opening a FIFO or a device), ELOOP for a symbolic
// link when follow_links is false.
int open_for_reading(const std::string& host_path, bool follow_links, int& fd);
// The same, with the open file's status in st.
int open_for_reading(const std::string& host_path, bool follow_links, int& fd, FileStat& st);
// Opens a file to be overwritten in place (the secure delete): write-only,
// never through a symbolic link (ELOOP), only a regular file (EACCES) with
// no other name (EMLINK), so that no copy of the data lives on elsewhere.
int open_for_overwrite(const std::string& host_path, int& fd);
// Asked between the chunks of a copy with the bytes copied so far; false
// stops the copy.
using CopyBetween = std::function<bool(int64_t done)>;
// The one data copier: everything from the current place of in_fd to
// out_fd, by the kernel's copy in chunks of 64 MiB where the pair allows
// it, else by reads and writes through a 1 MiB buffer. between (when set)
// is asked after each chunk. Answers 0, ECANCELED when between stopped it,
// or the errno of the failing step (ENOSPC for a write that puts nothing);
// done holds the bytes copied.
int copy_data(int in_fd, int out_fd, const CopyBetween& between, int64_t& done);
// Copies source to target the same safe way, with the source's permission
// bits. A source that is no regular file answers EACCES.
int copy_file_atomically(const std::string& source, const std::string& target);
// Puts a file's data on the disk (before a move deletes its source).
int flush_file(const std::string& host_path);
// Whether two names are one file.
bool same_file(const std::string& a, const std::string& b);

// A rename; without replace an existing target answers EEXIST, also where
// the file system cannot refuse it itself.
int rename_file(const std::string& from, const std::string& to, bool replace);
// A second name for a file (a hard link); an existing target answers EEXIST.
int link_file(const std::string& from, const std::string& to);
int remove_file(const std::string& host_path);

// Whether a name exists: what a symbolic link points to, or with
// follow_links false the link itself.
bool file_exists(const std::string& host_path, bool follow_links = true);
// Whether a name is a directory or a regular file (following links), and
// a file its user may run.
bool is_directory(const std::string& host_path);
bool is_regular_file(const std::string& host_path);
bool is_executable_file(const std::string& host_path);

// A fixed-name file in a shared place (trace, error log): created afresh,
// never through a symbolic link, readable by its owner only. Null on failure.
std::FILE* create_private_file(const std::string& host_path);
// Appends data to such a file (a log), creating it when missing the same
// way. Answers 0 or the errno of the failing step.
int append_private_file(const std::string& host_path, const std::string& data);

// A fixed-name output file in a shared place (the grep output) opened for
// writing: emptied, or with append added to, created owner-only when
// missing, never through a symbolic link. 0 with fd (write it with
// write_all, close it with file_system().close), or the errno.
int open_private_output(const std::string& host_path, bool append, int& fd);
// Every byte of data to fd: 0, or the errno (ENOSPC when the disk took
// nothing more).
int write_all(int fd, const void* data, size_t size);

// A file that must not exist yet (a hand-over file in a shared place):
// created exclusively, never through a symbolic link, readable by its owner
// only, and data written into it, every write and the close checked. A file
// that cannot be written whole is removed again. Answers 0 or the errno of
// the failing step; created tells whether the creation itself succeeded.
int write_new_private_file(const std::string& host_path, const std::string& data, bool& created);

// The directory of the running program ("" when it cannot be told).
std::string program_directory();

}  // namespace platform
